/*
 * Edits one cash-count adjustment: a date, a shift, an amount and its reasons. The static makers
 * build the window from AdjustmentStore::startNew or loadForChange. acceptChanges checks the form,
 * runs checkDuplicate as an early check on the date and shift, then hands a copy of the row to
 * AdjustmentStore::save, and copies it back only on success. Closing by any path emits closed
 * once, carrying whether a save happened.
 */
#include "CashAdjustmentEditor.h"

#include "frame/AcceptCancelRow.h"

#include "adjustments/AdjustmentTexts.h"
#include "adjustments/ShiftChoice.h"
#include "frame/Clock.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/TypedAmount.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace quendra {

CashAdjustmentEditor *CashAdjustmentEditor::startNew(MainWindowBase &main)
{
    return new CashAdjustmentEditor(main, AdjustmentStore::startNew(main.IDU_Act), true);
}

CashAdjustmentEditor *CashAdjustmentEditor::editExisting(MainWindowBase &main, int id)
{
    const auto row = AdjustmentStore::loadForChange(main.database(), AdjustmentStore::Kind::Cash,
                                                    id, main.IDU_Act);
    // A null result from loadForChange means the adjustment no longer exists, so the caller gets
    // nullptr instead of a window.
    return row ? new CashAdjustmentEditor(main, *row, false) : nullptr;
}

CashAdjustmentEditor::CashAdjustmentEditor(MainWindowBase &main, AdjustmentRow row, bool isNew)
    : m_main(main), m_row(std::move(row)), m_new(isNew)
{
    setObjectName(u"TfrmMan_ACE2"_s);
    setWindowTitle(isNew ? u"Generar - Ajuste de Cuadre de Efectivo"_s
                         : u"Ajuste de Cuadre de Efectivo - Edicion"_s);
    TRN_Ant = m_row.shift;
    // A new row has id 0, so the code field stays blank until the adjustment is saved.
    m_code = new QLineEdit(isNew ? QString() : QString::number(m_row.id));
    m_code->setObjectName(u"txtCodigo"_s);
    m_code->setReadOnly(true);
    m_date = new QDateEdit(m_row.date);
    m_date->setObjectName(u"dtpFecha"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"dd/MM/yyyy"_s);
    m_amount = new QLineEdit(m_row.amount.toDisplayString());
    m_amount->setObjectName(u"txtMonto"_s);
    // Digits, thousands separators, a sign and up to four decimals; nothing else.
    m_amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"-?[0-9,]{0,19}(\\.[0-9]{0,4})?"_s), m_amount));
    m_reasons = new QPlainTextEdit(m_row.reasons);
    m_reasons->setObjectName(u"txtObservaciones"_s);
    m_shift = new ShiftChoice(main.database());
    m_shift->setShift(m_row.shift);
    // Choosing a shift runs the duplicate check at once, so the user learns that the date and
    // shift are taken before pressing accept.
    connect(m_shift, &QComboBox::activated, this, [this] { checkDuplicate(); });
    const AcceptCancelRow decision = acceptCancelRow(this, &CashAdjustmentEditor::acceptChanges,
                                                     &CashAdjustmentEditor::cancelChanges);
    m_accept = decision.accept;
    m_cancel = decision.cancel;

    auto *form = new QFormLayout;
    form->addRow(u"Codigo:"_s, m_code);
    form->addRow(u"Fecha:"_s, m_date);
    form->addRow(u"Turno:"_s, m_shift);
    form->addRow(u"Monto:"_s, m_amount);
    form->addRow(u"Observaciones"_s, m_reasons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(decision.layout);
    resize(420, 320);
}

bool CashAdjustmentEditor::checkDuplicate()
{
    const int shift = m_shift->shift();
    try {
        // No shift chosen counts as no clash, and acceptChanges refuses that case on its own. The
        // row's own id is excluded, and a new row's id 0 excludes nothing.
        if (shift == 0 ||
            AdjustmentStore::duplicateOf(m_main.database(), AdjustmentStore::Kind::Cash,
                                         m_date->date(), shift, m_row.id) == 0)
            return true;
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        Guard = false;
        return false;
    }
    Guard = false;
    Messages::error(
        this, adjustmenttexts::duplicate(u"Efectivo"_s, m_date->date(), m_shift->currentText()));
    return false;
}

void CashAdjustmentEditor::acceptChanges()
{
    Guard = true;
    if (m_reasons->toPlainText().trimmed().isEmpty()) {
        Messages::error(this, adjustmenttexts::NoReasons);
        return;
    }
    if (m_shift->shift() == 0) {
        Messages::error(this, adjustmenttexts::NoShift);
        return;
    }
    QString why;
    const std::optional<Money> typed = TypedAmount::parse(m_amount->text(), QLocale(), &why);
    if (!typed) {
        Messages::error(this,
                        adjustmenttexts::BadAmount + u"\n"_s + TypedAmount::howToType(QLocale()));
        return;
    }
    const Money amount = *typed;
    // This check only warns early: save repeats it inside its transaction, and a station that
    // saved in between is caught by the Duplicate result below.
    if (!checkDuplicate())
        return;
    // Edits go into a copy, so a refused or failed save leaves m_row as it was and the user can
    // try again.
    AdjustmentRow row = m_row;
    row.date = m_date->date();
    row.shift = m_shift->shift();
    row.amount = amount;
    row.reasons = m_reasons->toPlainText();
    const bool created = m_new;
    // The row carries its own log user: createdBy for a new row, changedBy for one loaded for
    // change.
    const int logUser = created ? row.createdBy : row.changedBy;
    try {
        const auto result = AdjustmentStore::save(
            m_main.database(), AdjustmentStore::Kind::Cash, row, 0, logUser, [created](int id) {
                return (created ? u"Creacion del Ajuste de Cuadre de Efectivo de Codigo: "_s
                                : u"Modificacion del Ajuste de Cuadre de Efectivo de Codigo: "_s) +
                       QString::number(id);
            });
        if (result == AdjustmentStore::SaveResult::Duplicate) {
            Guard = false;
            Messages::error(
                this, adjustmenttexts::duplicate(u"Efectivo"_s, row.date, m_shift->currentText()));
            return;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Only a successful save reaches here; m_saved then tells closeEvent what to report.
    m_row = row;
    m_saved = true;
    close();
}

void CashAdjustmentEditor::cancelChanges()
{
    close();
}

void CashAdjustmentEditor::closeEvent(QCloseEvent *event)
{
    // The flag keeps closed to a single emission if the widget gets more than one close event.
    if (!m_closedSignalled) {
        m_closedSignalled = true;
        emit closed(m_saved);
    }
    QWidget::closeEvent(event);
}

} // namespace quendra
