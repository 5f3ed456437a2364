/*
 * Edits one shift adjustment: a date, a shift and a grid of product lines. On opening, the window
 * claims a working id (DTA_COD) from WorkingRows for its session. Each product dialog it opens
 * writes new lines under that id, next to the stored adjustment's lines. Accepting saves the
 * header, lets save take the working lines into the adjustment, then releases the id. Closing
 * without saving deletes the lines still under the id and releases it, while removals are written
 * to the database at once.
 */
#include "ShiftAdjustmentEditor.h"

#include "frame/AcceptCancelRow.h"

#include "adjustments/AdjustmentLineDialog.h"
#include "adjustments/AdjustmentTexts.h"
#include "adjustments/ShiftChoice.h"
#include "common/RowListModel.h"
#include "frame/Clock.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/WorkingRows.h"
#include "frame/WorkingSession.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/WindowOpener.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr WorkingRows::Table AdjustmentLines = WorkingRows::AdjustmentLines;

// A window without a session claims its working id under session 0.
qint64 sessionOf(MainWindowBase &main)
{
    return main.context().session ? main.context().session->id() : 0;
}

} // namespace

ShiftAdjustmentEditor *ShiftAdjustmentEditor::startNew(MainWindowBase &main)
{
    return new ShiftAdjustmentEditor(main, AdjustmentStore::startNew(main.IDU_Act), true);
}

ShiftAdjustmentEditor *ShiftAdjustmentEditor::editExisting(MainWindowBase &main, int id)
{
    const auto row = AdjustmentStore::loadForChange(main.database(), AdjustmentStore::Kind::Shift,
                                                    id, main.IDU_Act);
    return row ? new ShiftAdjustmentEditor(main, *row, false) : nullptr;
}

ShiftAdjustmentEditor::ShiftAdjustmentEditor(MainWindowBase &main, AdjustmentRow row, bool isNew)
    : m_main(main), m_row(std::move(row)), m_new(isNew),
      m_model(new RowListModel({u"IDN_PDT"_s, u"PRO_ACT"_s, u"CTD_ACT"_s, u"OBS_ACT"_s}, this))
{
    setObjectName(u"TfrmMan_ACT2"_s);
    setWindowTitle(isNew ? u"Generar - Ajuste de Cuadre de Turno"_s
                         : u"Ajuste de Cuadre de Turno - Edicion"_s);
    TRN_Ant = m_row.shift;
    // The id is claimed before reloadLines runs, because the lines query reads DTA_COD; an
    // existing adjustment gets one too, since new lines can be added to it.
    DTA_COD = WorkingRows::claimNew(main.database(), sessionOf(main), AdjustmentLines);

    m_code = new QLineEdit(isNew ? QString() : QString::number(m_row.id));
    m_code->setObjectName(u"txtCodigo"_s);
    m_code->setReadOnly(true);
    m_date = new QDateEdit(m_row.date);
    m_date->setObjectName(u"dtpFecha"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"dd/MM/yyyy"_s);
    m_shift = new ShiftChoice(main.database());
    m_shift->setShift(m_row.shift);
    connect(m_shift, &QComboBox::activated, this, [this] { checkDuplicate(); });
    m_grid = new QTableView;
    m_grid->setObjectName(u"grdProductos"_s);
    setUpGrid(*m_grid);
    m_grid->setModel(m_model);
    m_model->setCaptions({{u"IDN_PDT"_s, u"Codigo"_s},
                          {u"PRO_ACT"_s, u"Producto"_s},
                          {u"CTD_ACT"_s, u"Cantidad"_s},
                          {u"OBS_ACT"_s, u"Observaciones"_s}});
    const auto button = [this](const QString &name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        b->setToolTip(hint);
        return b;
    };
    m_add = button(u"cmdAnadir"_s, u"Añadir"_s, u"Añadir un producto (F5)"_s);
    m_remove = button(u"cmdRemover"_s, u"Remover"_s, u"Remover el producto (F6)"_s);
    m_modify = button(u"cmdModificar"_s, u"Modificar"_s, u"Modificar el producto (F7)"_s);
    const AcceptCancelRow decision = makeAcceptCancelRow(this);
    m_accept = decision.accept;
    m_cancel = decision.cancel;
    connect(m_add, &QPushButton::clicked, this, &ShiftAdjustmentEditor::addLine);
    connect(m_remove, &QPushButton::clicked, this, &ShiftAdjustmentEditor::removeLine);
    connect(m_modify, &QPushButton::clicked, this, &ShiftAdjustmentEditor::modifyLine);
    connect(m_accept, &QPushButton::clicked, this, &ShiftAdjustmentEditor::acceptChanges);
    connect(m_cancel, &QPushButton::clicked, this, &ShiftAdjustmentEditor::cancelChanges);
    // F5, F6 and F7 work while focus is anywhere inside this window, matching the button tooltips.
    for (const auto &[key, slot] : {std::pair{Qt::Key_F5, &ShiftAdjustmentEditor::addLine},
                                    std::pair{Qt::Key_F6, &ShiftAdjustmentEditor::removeLine},
                                    std::pair{Qt::Key_F7, &ShiftAdjustmentEditor::modifyLine}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    }

    auto *form = new QFormLayout;
    form->addRow(u"Codigo:"_s, m_code);
    form->addRow(u"Fecha:"_s, m_date);
    form->addRow(u"Turno:"_s, m_shift);
    auto *lineButtons = new QHBoxLayout;
    lineButtons->addWidget(m_add);
    lineButtons->addWidget(m_remove);
    lineButtons->addWidget(m_modify);
    lineButtons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid);
    layout->addLayout(lineButtons);
    layout->addLayout(decision.layout);
    resize(560, 420);
    // Fills the grid at once, so an existing adjustment shows its stored lines.
    reloadLines();
}

ShiftAdjustmentEditor::~ShiftAdjustmentEditor() = default;

void ShiftAdjustmentEditor::reloadLines()
{
    try {
        // On a failed query the old list and grid are kept, so m_lines and the model still match.
        m_lines = AdjustmentStore::lines(m_main.database(), m_row.id, DTA_COD);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    QList<QVariantMap> rows;
    for (const AdjustmentLine &l : m_lines) {
        // The model rows are built from m_lines in the same order, which lets modifyLine and
        // removeLine index m_lines by grid row; the IDN_PDT column shows the product code, not the
        // product number.
        rows << QVariantMap{{u"IDN_PDT"_s, l.productCode},
                            {u"PRO_ACT"_s, l.productName},
                            {u"CTD_ACT"_s, l.quantity},
                            {u"OBS_ACT"_s, l.reasons}};
    }
    m_model->setRows(rows);
    // Selecting the first row gives Modificar and Remover a current line without a click.
    if (!rows.isEmpty())
        m_grid->selectRow(0);
}

void ShiftAdjustmentEditor::selectLine(int row)
{
    m_grid->selectRow(row);
}

void ShiftAdjustmentEditor::openDialog(const AdjustmentLine &line)
{
    // Only one product dialog at a time. m_dialog is a QPointer, so it turns null once the dialog
    // is destroyed and a new one can open.
    if (m_dialog)
        return;
    m_dialog = new AdjustmentLineDialog(m_main, line, m_row.id, DTA_COD);
    // The editor stays disabled while the dialog is open, so its lines cannot change underneath;
    // the reload on close shows what the dialog wrote.
    setEnabled(false);
    connect(m_dialog, &AdjustmentLineDialog::closed, this, [this] {
        setEnabled(true);
        reloadLines();
    });
    openTiedWindow(this, nullptr, m_dialog);
}

void ShiftAdjustmentEditor::addLine()
{
    openDialog(AdjustmentLine{});
}

void ShiftAdjustmentEditor::modifyLine()
{
    // No current index gives -1, which is refused below with the same message as an empty list.
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    if (m_lines.isEmpty() || row < 0) {
        Messages::error(this, u"No hay Productos para MODIFICAR"_s);
        return;
    }
    openDialog(m_lines.at(row));
}

void ShiftAdjustmentEditor::removeLine()
{
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    if (m_lines.isEmpty() || row < 0) {
        Messages::error(this, u"No hay Productos para REMOVER"_s);
        return;
    }
    // The reference is used only before reloadLines replaces m_lines.
    const AdjustmentLine &line = m_lines.at(row);
    if (!Messages::confirm(this, u"Esta seguro que quiere eleminar este Producto?\n"_s +
                                     line.productName))
        return;
    try {
        // The line is deleted from the database now; cancelling the editor later does not bring it
        // back.
        AdjustmentStore::removeLine(m_main.database(), line.lineId);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    // Reloaded even after a failure, so the grid shows what the database holds.
    reloadLines();
}

bool ShiftAdjustmentEditor::checkDuplicate()
{
    const int shift = m_shift->shift();
    try {
        // An empty shift passes. The row's own id is excluded, and a new row's id 0 excludes
        // nothing.
        if (shift == 0 ||
            AdjustmentStore::duplicateOf(m_main.database(), AdjustmentStore::Kind::Shift,
                                         m_date->date(), shift, m_row.id) == 0)
            return true;
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        Guard = false;
        return false;
    }
    Guard = false;
    Messages::error(this,
                    adjustmenttexts::duplicate(u"Turno"_s, m_date->date(), m_shift->currentText()));
    return false;
}

void ShiftAdjustmentEditor::acceptChanges()
{
    Guard = true;
    // m_lines holds stored and working lines together, so an existing adjustment with stored lines
    // passes even when nothing was added.
    if (m_lines.isEmpty()) {
        Messages::error(this, u"No se han Detallado Productos para Registrar"_s);
        return;
    }
    if (m_shift->shift() == 0) {
        Messages::error(this, adjustmenttexts::NoShift);
        return;
    }
    // This check only warns early; save checks again inside its transaction and reports a clash
    // from another station as Duplicate.
    if (!checkDuplicate())
        return;
    // Changes go into a copy, so a refused save leaves m_row untouched.
    AdjustmentRow row = m_row;
    row.date = m_date->date();
    row.shift = m_shift->shift();
    const bool created = m_new;
    try {
        const auto result = AdjustmentStore::save(
            m_main.database(), AdjustmentStore::Kind::Shift, row, DTA_COD,
            created ? row.createdBy : row.changedBy, [created](int id) {
                return (created ? u"Creacion del Ajuste de Cuadre de Turno de Codigo: "_s
                                : u"Modificacion del Ajuste de Cuadre de Turno de Codigo: "_s) +
                       QString::number(id);
            });
        if (result == AdjustmentStore::SaveResult::Duplicate) {
            Guard = false;
            Messages::error(
                this, adjustmenttexts::duplicate(u"Turno"_s, row.date, m_shift->currentText()));
            return;
        }
        // Reached only after a Saved result, once save has taken the lines under DTA_COD into the
        // adjustment; the working id is then handed back.
        WorkingRows::release(m_main.database(), AdjustmentLines, DTA_COD);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_row = row;
    m_saved = true;
    // Reloads under the saved id before closing.
    reloadLines();
    close();
}

void ShiftAdjustmentEditor::cancelChanges()
{
    close();
}

void ShiftAdjustmentEditor::dropWorkingLines()
{
    try {
        // Lines go first and the id after, so the id is not handed back while rows still carry it;
        // a failure is only reported, and closing goes on.
        AdjustmentStore::dropWorkingLines(m_main.database(), DTA_COD);
        WorkingRows::release(m_main.database(), AdjustmentLines, DTA_COD);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

void ShiftAdjustmentEditor::closeEvent(QCloseEvent *event)
{
    // An open product dialog drops its unsaved line first.
    if (m_dialog)
        closeWindow(m_dialog);
    if (!m_closedSignalled) {
        m_closedSignalled = true;
        // A saved editor has already released its id in acceptChanges; only an unsaved one still
        // has working lines to drop.
        if (!m_saved)
            dropWorkingLines();
        emit closed(m_saved);
    }
    QWidget::closeEvent(event);
}

} // namespace quendra
