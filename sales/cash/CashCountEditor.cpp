/*
 * Lets the user type the cash, payments and card amounts of a cash count. The count is either new,
 * with its row created through SalesMainWindow::startCashCount, or an existing one being edited.
 * acceptChanges parses and checks the amounts, saves them as new or as an edit, and reports a
 * duplicate or a row changed or removed elsewhere. On success it emits saved, prints the count
 * report and closes. closeEvent discards a generated row that was never saved and emits closed
 * once.
 */
#include "CashCountEditor.h"

#include "CashCountReport.h"
#include "SalesMainWindow.h"
#include "frame/AcceptCancelRow.h"
#include "frame/DbError.h"
#include "frame/Helpers.h"
#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"
#include "invoicing/AmountInput.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

// An id of 0 means startCashCount refused and already told the user. The editor is opened tied to
// the entry, and Delivery1 is disabled once it is open.
CashCountEditor *CashCountEditor::generate(SalesMainWindow &main, QAction *entry)
{
    std::optional<CashCountRow> row;
    const qint64 id = main.startCashCount();
    if (id == 0)
        return nullptr;
    try {
        row = CashCountStore::load(main.database(), id);
    } catch (const DbError &e) {
        Messages::error(&main, e.userText());
        return nullptr;
    }
    if (!row)
        return nullptr;
    auto *editor = new CashCountEditor(main, *row, true);
    main.openTied(entry, editor);
    if (QAction *delivery = main.entry(u"Delivery1"_s))
        delivery->setEnabled(false);
    return editor;
}

// A DbError from load is not caught here. The row is stamped with the current user as changedBy,
// and the editor is returned unopened for the caller to show.
CashCountEditor *CashCountEditor::edit(SalesMainWindow &main, qint64 countId)
{
    std::optional<CashCountRow> row = CashCountStore::load(main.database(), countId);
    if (!row)
        return nullptr;
    row->changedBy = main.IDU_Act;
    return new CashCountEditor(main, *row, false);
}

// Code, date, shift and register are read-only. The three amounts are editable and right-aligned.
// Focus starts on the cash amount with its text selected, so typing replaces it.
CashCountEditor::CashCountEditor(SalesMainWindow &main, CashCountRow row, bool generating)
    : m_main(main), m_row(std::move(row)), m_generating(generating)
{
    setObjectName(u"TfrmMan_CDE2"_s);
    setWindowTitle(generating ? u"Generar - Cuadre de Efectivo"_s
                              : u"Cuadres de Efectivo - Edicion"_s);
    auto field = [this](const QString &name, const QString &text, bool readOnly) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        edit->setReadOnly(readOnly);
        if (!readOnly)
            edit->setAlignment(Qt::AlignRight);
        return edit;
    };
    txtCodigo = field(u"txtCodigo"_s, QString::number(m_row.id), true);
    txtFecha = field(u"txtFecha"_s, fecha_corta(m_row.shift.date), true);
    txtTurno = field(u"txtTurno"_s, m_row.shiftName, true);
    txtCaja = field(u"txtCaja"_s, m_row.registerName, true);
    txtMontoEfec = field(u"txtMontoEfec"_s, m_row.cash.toDisplayString(), false);
    txtMontodePag = field(u"txtMontodePag"_s, m_row.payments.toDisplayString(), false);
    txtMontoTarj = field(u"txtMontoTarj"_s, m_row.card.toDisplayString(), false);
    const AcceptCancelRow buttons =
        acceptCancelRow(this, &CashCountEditor::acceptChanges, &CashCountEditor::cancelChanges);
    cmdAceptar = buttons.accept;
    cmdCancelar = buttons.cancel;

    auto *form = new QFormLayout;
    form->addRow(u"Codigo:"_s, txtCodigo);
    form->addRow(u"Fecha:"_s, txtFecha);
    form->addRow(u"Turno:"_s, txtTurno);
    form->addRow(u"Caja:"_s, txtCaja);
    form->addRow(u"Monto en Efectivo:"_s, txtMontoEfec);
    form->addRow(u"Monto de Pagos:"_s, txtMontodePag);
    form->addRow(u"Monto con Tarjeta:"_s, txtMontoTarj);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.layout);
    resize(420, 360);
    txtMontoEfec->setFocus();
    txtMontoEfec->selectAll();
}

// Parses with the default QLocale. On failure it shows the parser's message, puts focus and
// selection back on the field, and returns nullopt.
std::optional<Money> CashCountEditor::typedAmount(QLineEdit *field)
{
    QString error;
    const std::optional<Money> amount =
        invoicing::AmountInput::money(field->text(), QLocale(), &error);
    if (!amount) {
        Messages::error(this, error);
        field->setFocus();
        field->selectAll();
    }
    return amount;
}

// At least one amount must be above zero: 0, 0, 0 is refused, while 0, 0, 150 passes. The count's
// shift must also still exist.
bool CashCountEditor::refusedBeforeSave(const CashCountRow &row)
{
    if (!row.shiftKnown) {
        Messages::error(this, u"El Turno de este Cuadre de Efectivo ya no existe; "
                              "no se puede guardar."_s);
        return true;
    }
    if (row.cash <= Money() && row.payments <= Money() && row.card <= Money()) {
        Messages::error(this,
                        u"Tiene que seleccionar un Monto en Efectivo y/o un Monto con Tarjeta"_s);
        return true;
    }
    return false;
}

// m_saved blocks a second save. Work happens on a copy, so a refused or failed attempt leaves
// m_row as it was. An unknown shift is reported before any parsing.
void CashCountEditor::acceptChanges()
{
    if (m_saved)
        return;
    CashCountRow row = m_row;
    if (!row.shiftKnown) {
        refusedBeforeSave(row);
        return;
    }
    // Parsed in the order cash, payments, card. The first bad field stops the save, and later
    // fields are not parsed.
    for (const auto &[field, amount] :
         {std::pair{txtMontoEfec, &row.cash}, std::pair{txtMontodePag, &row.payments},
          std::pair{txtMontoTarj, &row.card}}) {
        const std::optional<Money> typed = typedAmount(field);
        if (!typed)
            return;
        *amount = *typed;
    }
    if (refusedBeforeSave(row))
        return;
    CashCountStore::SaveResult result = CashCountStore::SaveResult::Saved;
    try {
        result = row.unsaved() ? CashCountStore::saveNew(m_main.database(), row)
                               : CashCountStore::saveEdit(m_main.database(), row, m_main.IDU_Act);
    } catch (const DbError &e) {
        // The typed amounts stay for another try.
        Messages::error(this, e.userText());
        return;
    }
    switch (result) {
    case CashCountStore::SaveResult::Saved:
        break;
    // A duplicate keeps the window open so the amounts can be changed.
    case CashCountStore::SaveResult::Duplicate:
        Messages::error(this, u"Ya existe un Cuadre de Efectivo de Fecha: "_s +
                                  fecha_corta(row.shift.date) + u" del Turno: "_s + row.shiftName);
        return;
    case CashCountStore::SaveResult::Changed:
        Messages::warning(this,
                          u"Este Cuadre de Efectivo fue modificado o anulado en otra estacion "
                          "mientras lo editaba; no se guardo."_s);
        // Closing unsaved means closeEvent discards a generated count.
        closeWindow(this);
        return;
    case CashCountStore::SaveResult::Gone:
        Messages::warning(this, u"Este Cuadre de Efectivo fue eliminado en otra estacion."_s);
        closeWindow(this);
        return;
    }
    // m_saved is set before the close, so closeEvent keeps the stored row.
    m_row = row;
    m_saved = true;
    emit saved(m_row.id);
    CashCountReport::print(m_main, this, m_row.id);
    closeWindow(this);
}

void CashCountEditor::cancelChanges()
{
    closeWindow(this);
}

// The base handler runs first. m_closedSignalled makes the discard and the closed signal happen at
// most once, even over repeated close events. A failed discard is shown, but closed is still
// emitted.
void CashCountEditor::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (m_closedSignalled)
        return;
    m_closedSignalled = true;
    // A generated count never saved gives its shift back.
    if (m_generating && !m_saved) {
        try {
            CashCountStore::discardUnsaved(m_main.database(), m_row.id);
        } catch (const DbError &e) {
            Messages::error(this, e.userText());
        }
    }
    emit closed();
}

} // namespace quendra
