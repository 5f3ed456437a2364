/*
 * Generates or edits a shift count. startNew builds a count for the working date and fills its
 * lines with expected stock; editCount loads an existing count. Lines are held under a
 * working-rows code, DTA_COD, which the constructor claims. addLine and modifyLine open a
 * CountLineEditor, removeLine deletes a line, and reloadLines rebuilds the grid from
 * CountStore::lines after each change. acceptChanges validates the shift, saves the count with
 * DTA_COD, may close the count, and shows the short-products list for a closed count. Closing
 * without saving discards the working lines, and closed(saved) is emitted once.
 */
#include "count/CountEditor.h"
#include "frame/AcceptCancelRow.h"

#include "count/CountLineEditor.h"
#include "count/CountStore.h"
#include "count/ShortProductsList.h"
#include "frame/Clock.h"
#include "frame/DbError.h"
#include "frame/Helpers.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/WorkingRows.h"
#include "frame/WorkingSession.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/WindowOpener.h"
#include "stock/StockQuery.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

CountEditor *CountEditor::startNew(MainWindowBase *main)
{
    const QSqlDatabase db = main->database();
    try {
        CountRow count;
        // The working date comes from the parameters. Without a valid one no count is created.
        count.FCH_ICT = CountStore::workingDate(db);
        if (!count.FCH_ICT.isValid()) {
            Messages::error(main, u"No hay una fecha de trabajo registrada en los parametros "
                                  "(DAT_PMT); no se puede generar el Cuadre de Turno"_s);
            return nullptr;
        }
        // COD_USR1 records the creator and COD_USR2 the editor; acceptChanges picks between them
        // using m_new.
        count.COD_USR1 = main->IDU_Act;
        auto *window = new CountEditor(main, count, true);
        window->setWindowTitle(u"Generar - Cuadre de Turno"_s);
        // The expected stock is taken on the workstation's calendar date.
        StockQuery::insertCountLines(db, window->DTA_COD, main->IDU_Act, Clock::today());
        window->reloadLines();
        return window;
    } catch (const DbError &e) {
        Messages::error(main, e.userText());
        return nullptr;
    }
}

CountEditor *CountEditor::editCount(MainWindowBase *main, int countId)
{
    try {
        std::optional<CountRow> count = CountStore::count(main->database(), countId);
        // A missing count returns nullptr without a message.
        if (!count)
            return nullptr;
        count->COD_USR2 = main->IDU_Act;
        auto *window = new CountEditor(main, *count, false);
        window->setWindowTitle(u"Cuadre de Turno - Edicion"_s);
        return window;
    } catch (const DbError &e) {
        Messages::error(main, e.userText());
        return nullptr;
    }
}

CountEditor::CountEditor(MainWindowBase *main, const CountRow &count, bool isNew)
    : m_main(main), m_count(count), m_new(isNew), m_model(new QStandardItemModel(this))
{
    setObjectName(u"TfrmMan_ICT2"_s);
    setWindowTitle(u"Cuadre de Turno"_s);
    // Claimed for this program's session before any line carries it, so the
    // lines go if the program dies with the window open.
    const WorkingSession *session = main->context().session.get();
    // Without a session the claim is made with id 0.
    DTA_COD = WorkingRows::claimNew(main->database(), session ? session->id() : 0,
                                    WorkingRows::CountLines);
    // TRN_Ant keeps the shift the count had when opened, so checkChosenShift lets an edited count
    // keep its own shift without a lookup.
    TRN_Ant = count.COD_TRN;
    buildWindow();
    buildShortcuts();
    fillShifts();
    // A new count has ID_ICT 0 and shows an empty code.
    txtCodigo->setText(count.ID_ICT ? QString::number(count.ID_ICT) : QString());
    txtFecha->setText(fecha_corta(count.FCH_ICT));
    showShift(count.COD_TRN);
    // activated fires only on user choice, so the setCurrentIndex calls made by code never trigger
    // the duplicate check.
    connect(cbxTurno, &QComboBox::activated, this, [this] {
        m_count.COD_TRN = cbxTurno->currentData().toInt();
        showShift(m_count.COD_TRN);
        checkChosenShift();
    });
    // The id and the name show the same shift; the check runs once the id is typed.
    connect(txtIDTurno, &QSpinBox::valueChanged, this,
            [this](int id) { cbxTurno->setCurrentIndex(cbxTurno->findData(id)); });
    connect(txtIDTurno, &QSpinBox::editingFinished, this, &CountEditor::checkChosenShift);
    reloadLines();
}

void CountEditor::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(u"txtCodigo"_s);
    txtCodigo->setReadOnly(true);
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(u"txtFecha"_s);
    txtFecha->setReadOnly(true);
    cbxTurno = new QComboBox(this);
    cbxTurno->setObjectName(u"cbxTurno"_s);
    txtIDTurno = new QSpinBox(this);
    txtIDTurno->setObjectName(u"txtIDTurno"_s);
    txtIDTurno->setRange(0, 999999999);
    form->addRow(u"Codigo:"_s, txtCodigo);
    form->addRow(u"Fecha:"_s, txtFecha);
    form->addRow(u"Turno:"_s, cbxTurno);
    form->addRow(u"ID. Turno:"_s, txtIDTurno);
    layout->addLayout(form);

    grdProductos = new QTableView(this);
    grdProductos->setObjectName(u"grdProductos"_s);
    setUpGrid(*grdProductos);
    grdProductos->setModel(m_model);
    m_model->setHorizontalHeaderLabels(
        {u"Producto"_s, u"Recepcion"_s, u"Entrada"_s, u"Salida"_s, u"Cuadre"_s});
    auto *middle = new QHBoxLayout;
    middle->addWidget(grdProductos, 1);
    auto *lineButtons = new QVBoxLayout;
    // Each entry holds the member that receives the button, its object name, its caption (also
    // used as the tooltip) and the slot it triggers.
    const QList<std::tuple<QPushButton **, QString, QString, void (CountEditor::*)()>> picture = {
        {&cmdAnadir, u"cmdAnadir"_s, u"Añadir"_s, &CountEditor::addLine},
        {&cmdRemover, u"cmdRemover"_s, u"Remover"_s, &CountEditor::removeLine},
        {&cmdModificar, u"cmdModificar"_s, u"Modificar"_s, &CountEditor::modifyLine},
    };
    for (const auto &[slot, name, hint, handler] : picture) {
        *slot = new QPushButton(hint, this);
        (*slot)->setObjectName(name);
        (*slot)->setToolTip(hint);
        connect(*slot, &QPushButton::clicked, this, handler);
        lineButtons->addWidget(*slot);
    }
    lineButtons->addStretch(1);
    middle->addLayout(lineButtons);
    layout->addLayout(middle, 1);

    const AcceptCancelRow buttons =
        acceptCancelRow(this, &CountEditor::acceptChanges, &CountEditor::cancelChanges);
    cmdAceptar = buttons.accept;
    cmdCancelar = buttons.cancel;
    layout->addLayout(buttons.layout);
    resize(560, 420);
}

void CountEditor::buildShortcuts()
{
    const QList<std::pair<QKeySequence, std::function<void()>>> keys = {
        {QKeySequence(Qt::SHIFT | Qt::Key_Backtab), [this] { txtIDTurno->setFocus(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { cmdAceptar->setFocus(); }},
        {QKeySequence(Qt::Key_F5), [this] { addLine(); }},
        {QKeySequence(Qt::Key_F6), [this] { removeLine(); }},
        {QKeySequence(Qt::Key_F7), [this] { modifyLine(); }},
    };
    for (const auto &[sequence, action] : keys) {
        auto *shortcut = new QShortcut(sequence, this);
        // The shortcuts work while focus is anywhere inside this window. F5 to F7 call the same
        // slots as the buttons, so the same guards apply.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    }
}

void CountEditor::fillShifts()
{
    try {
        for (const ShiftRow &shift : CountStore::shifts(m_main->database()))
            cbxTurno->addItem(shift.NOM_TRN, shift.ID_TRN);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

void CountEditor::showShift(int shiftId)
{
    cbxTurno->setCurrentIndex(cbxTurno->findData(shiftId));
    txtIDTurno->setValue(shiftId);
}

bool CountEditor::checkChosenShift()
{
    // The spin box, not the combo box, is the source of the shift. For example, if count 12 is
    // moved to shift 4 while count 15 already has that date and shift, the check is refused; 0 or
    // the original shift pass without a query.
    m_count.COD_TRN = txtIDTurno->value();
    if (m_count.COD_TRN == 0 || m_count.COD_TRN == TRN_Ant)
        return true;
    try {
        if (!CountStore::otherCountExists(m_main->database(), m_count.FCH_ICT, m_count.COD_TRN,
                                          m_count.ID_ICT))
            return true;
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        Guard = false;
        return false;
    }
    refuseShift();
    return false;
}

void CountEditor::refuseShift()
{
    Guard = false;
    QString name;
    try {
        name = CountStore::shiftName(m_main->database(), m_count.COD_TRN);
    } catch (const DbError &) {
        // If the name lookup fails, the message shows the shift number instead.
        name = QString::number(m_count.COD_TRN);
    }
    Messages::error(this, u"Ya existe un Cuadre de Turno de fecha: "_s +
                              fecha_corta(m_count.FCH_ICT) + u", y del turno: "_s + name);
}

void CountEditor::refuseUnknownShift()
{
    Guard = false;
    Messages::error(this,
                    u"No existe un Turno con el ID#: %1. Seleccione un Turno de la lista"_s.arg(
                        m_count.COD_TRN));
}

void CountEditor::reloadLines()
{
    // Remembers the current line's ID_DTA so the same line is selected after the reload. If it is
    // gone, row 0 is selected.
    const int keep = currentLine() >= 0 ? m_lines.at(currentLine()).ID_DTA : 0;
    try {
        // Reads the lines of count ID_ICT together with those under the working code DTA_COD.
        m_lines = CountStore::lines(m_main->database(), m_count.ID_ICT, DTA_COD);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_model->setRowCount(0);
    int selected = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        const CountLineRow &line = m_lines.at(i);
        QList<QStandardItem *> cells{new QStandardItem(line.PRO_ICT)};
        // The four numbers fill the Recepcion, Entrada, Salida and Cuadre columns, in header
        // order.
        for (int value : {line.RCP_ICT, line.ENT_ICT, line.SEP_ICT, line.CDR_ICT})
            cells << new QStandardItem(QString::number(value));
        m_model->appendRow(cells);
        if (line.ID_DTA == keep)
            selected = i;
    }
    selectLine(selected);
}

CountLineEditor *CountEditor::lineEditor() const
{
    return m_lineEditor;
}

void CountEditor::selectLine(int row)
{
    // An out-of-range row, such as 0 on an empty grid, is ignored.
    if (row >= 0 && row < m_model->rowCount())
        grdProductos->setCurrentIndex(m_model->index(row, 0));
}

int CountEditor::currentLine() const
{
    const QModelIndex index = grdProductos->currentIndex();
    // Returns -1 when there is no current index, or when the row has no matching entry in m_lines.
    return index.isValid() && index.row() < m_lines.size() ? index.row() : -1;
}

void CountEditor::openLineEditor(const CountLineRow &line, bool adding)
{
    auto *editor = new CountLineEditor(this, line, adding);
    m_lineEditor = editor;
    // The count window stays disabled until lineEditorClosed re-enables it and reloads the lines.
    setEnabled(false);
    connect(editor, &CountLineEditor::closed, this, &CountEditor::lineEditorClosed);
    openTiedWindow(this, nullptr, editor);
}

void CountEditor::lineEditorClosed()
{
    setEnabled(true);
    reloadLines();
}

void CountEditor::addLine()
{
    if (m_lineEditor)
        return;
    CountLineRow line;
    // A new line is tied to the working code, not to the count's id, until the count is saved.
    line.COD_ICT = DTA_COD;
    line.COD_USR1 = m_main->IDU_Act;
    openLineEditor(line, true);
}

void CountEditor::modifyLine()
{
    if (m_lineEditor)
        return;
    if (m_lines.isEmpty() || currentLine() < 0) {
        Messages::error(this, u"No hay Productos para MODIFICAR"_s);
        return;
    }
    // Works on a copy of the line; the editor's user goes into COD_USR2.
    CountLineRow line = m_lines.at(currentLine());
    line.COD_USR2 = m_main->IDU_Act;
    openLineEditor(line, false);
}

void CountEditor::removeLine()
{
    if (m_lineEditor)
        return;
    if (m_lines.isEmpty() || currentLine() < 0) {
        Messages::error(this, u"No hay Productos para REMOVER"_s);
        return;
    }
    const CountLineRow &line = m_lines.at(currentLine());
    if (!Messages::confirm(this,
                           u"Esta seguro que quiere eleminar este Producto?\r\n"_s + line.PRO_ICT))
        return;
    try {
        // The grid is reloaded even when the delete fails, so it matches the database.
        CountStore::removeLine(m_main->database(), line.ID_DTA);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    reloadLines();
}

void CountEditor::acceptChanges()
{
    Guard = true;
    // Validation runs in this order: at least one line, a shift chosen, the shift exists, and no
    // other count uses that date and shift.
    if (m_lines.isEmpty()) {
        Messages::error(this, u"No se han Detallado Productos para Registrar"_s);
        return;
    }
    m_count.COD_TRN = txtIDTurno->value();
    if (m_count.COD_TRN == 0) {
        Messages::error(this, u"Tiene que seleccionar el Turno"_s);
        return;
    }
    try {
        if (!CountStore::shiftExists(m_main->database(), m_count.COD_TRN)) {
            refuseUnknownShift();
            return;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    if (!checkChosenShift())
        return;
    // The copy leaves m_count untouched if the save fails. Only an existing count in state PR can
    // be switched to CE, and only after the user confirms.
    CountRow attempt = m_count;
    if (!m_new && attempt.EST_ICT == u"PR"_s &&
        Messages::confirm(this, u"Este Cuadre de Turno esta en Proceso,\r\n"
                                "desea Cerrarlo Definitivamente)"_s))
        attempt.EST_ICT = u"CE"_s;
    // A new count is saved under its creator, an existing one under its editor.
    const int user = m_new ? attempt.COD_USR1 : attempt.COD_USR2;
    try {
        // The save reports a taken or missing shift itself, so those cases are handled even though
        // they were checked just above.
        switch (CountStore::save(m_main->database(), attempt, DTA_COD, user)) {
        case CountStore::SaveResult::ShiftTaken:
            refuseShift();
            return;
        case CountStore::SaveResult::NoSuchShift:
            refuseUnknownShift();
            return;
        case CountStore::SaveResult::Saved:
            break;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_count = attempt;
    // m_saved stops closeEvent from discarding the working lines that were just saved.
    m_saved = true;
    txtCodigo->setText(QString::number(m_count.ID_ICT));
    reloadLines();
    // Only a count saved in state CE opens the short-products list.
    if (m_count.EST_ICT == u"CE"_s)
        ShortProductsList::showFor(m_main, m_count.ID_ICT);
    closeWindow(this);
}

void CountEditor::cancelChanges()
{
    closeWindow(this);
}

void CountEditor::closeEvent(QCloseEvent *event)
{
    // The open line editor is closed first, so nothing is posted after the count window closes.
    if (m_lineEditor) {
        // The line being edited goes first, so nothing is posted after the count closes.
        closeWindow(m_lineEditor);
    }
    // Unsaved working lines are discarded only on the first close.
    if (!m_saved && !m_closedSignalled) {
        try {
            CountStore::discardWorkingLines(m_main->database(), DTA_COD);
        } catch (const DbError &e) {
            Messages::error(this, e.userText());
        }
    }
    QWidget::closeEvent(event);
    // closed is emitted once, carrying whether the count was saved.
    if (!m_closedSignalled) {
        m_closedSignalled = true;
        emit closed(m_saved);
    }
}

} // namespace quendra
