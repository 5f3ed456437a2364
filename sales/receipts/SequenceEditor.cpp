/*
 * Edits one DAT_NCF receipt sequence through RecordEditor's hooks, which share m_draft:
 * checkRecord validates the fields and fills m_draft, and beforePost writes it to the row.
 * afterSave stores the first slice of a new sequence's numbers, and afterCommit then expands the
 * rest. An edited sequence never touches NCF_CTL here.
 */
#include "SequenceEditor.h"

#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/UppercaseEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The validator is parented to the edit. It matches the whole text, so "[0-9]{0,7}" allows at most
// seven digits and nothing else.
QLineEdit *numberField(QWidget *parent, const QString &name, const QString &pattern)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

} // namespace

SequenceEditor::SequenceEditor(MainWindowBase *main, QWidget *parent)
    : RecordEditor(main->database(), u"DAT_NCF"_s, u"ID_NCF"_s, parent)
{
    setObjectName(u"TfrmMan_NCF2"_s);
    setActingUser(main->IDU_Act);
    // Every form a receipt number comes in: a letter, then digits.
    txtInicio = numberField(body(), u"txtInicio"_s, u"[A-Za-z][0-9]{0,18}"_s);
    forceUppercase(txtInicio);
    txtInicio->setPlaceholderText(u"B0100000001"_s);
    // Seven digits cap both quantity and minimum at 9999999, which the draft's qint64 and int
    // hold.
    txtCantidad = numberField(body(), u"txtCantidad"_s, u"[0-9]{0,7}"_s);
    txtMinimo = numberField(body(), u"txtMinimo"_s, u"[0-9]{0,7}"_s);
    cbxTipo = new QComboBox(body());
    cbxTipo->setObjectName(u"cbxTipo"_s);
    auto *form = new QFormLayout(body());
    form->addRow(u"Inicio:"_s, txtInicio);
    form->addRow(u"Cantidad:"_s, txtCantidad);
    form->addRow(u"Minimo:"_s, txtMinimo);
    form->addRow(u"Tipo:"_s, cbxTipo);
    bindText(u"INC_NCF"_s, txtInicio);
    bindText(u"CNT_NCF"_s, txtCantidad);
    bindText(u"MIN_NCF"_s, txtMinimo);
    // typedDraft takes the chosen entry's data as the receipt type; ID_TNCF 5 is never offered.
    bindLookup(u"COD_TIP"_s, cbxTipo,
               u"SELECT DSC_TNCF, ID_TNCF FROM NCF_TIP WHERE ID_TNCF <> 5 ORDER BY ID_TNCF"_s);
    resize(360, 190);
}

void SequenceEditor::startCreation()
{
    setWindowTitle(u"Numero de Comprobante Fiscal - Creacion"_s);
    // With start, quantity, minimum and type blank, each required check in checkRecord fires until
    // it is filled; USD_NCF and COD_EDM start at 0.
    startNew({{u"INC_NCF"_s, QString()},
              {u"CNT_NCF"_s, QVariant()},
              {u"MIN_NCF"_s, QVariant()},
              {u"COD_TIP"_s, QVariant()},
              {u"USD_NCF"_s, 0},
              {u"COD_EDM"_s, 0}});
}

bool SequenceEditor::startEditing(const QVariant &sequenceId)
{
    setWindowTitle(u"Numero de Comprobante Fiscal - Edicion"_s);
    return startEdit(sequenceId);
}

SequenceDraft SequenceEditor::typedDraft() const
{
    return {.start = txtInicio->text().trimmed(),
            .quantity = txtCantidad->text().toLongLong(),
            .minimum = txtMinimo->text().toInt(),
            .receiptType = cbxTipo->currentData().toInt()};
}

bool SequenceEditor::checkRecord()
{
    // The checks run in form order, and only the first missing field is reported.
    const QList<QPair<bool, QString>> required = {
        {txtInicio->text().trimmed().isEmpty(),
         u"Tiene que especificar el Incio de la Secuencia"_s},
        {txtCantidad->text().isEmpty(), u"Tiene que especificar la Cantidad"_s},
        {txtMinimo->text().isEmpty(), u"Tiene que especificar el Minimo"_s},
        {cbxTipo->currentIndex() < 0, u"Tiene que especificar el Tipo"_s},
    };
    for (const auto &[missing, text] : required) {
        if (missing) {
            Messages::error(this, text);
            return false;
        }
    }
    // The draft is taken only once every field is present; the later hooks read this copy, not the
    // widgets.
    m_draft = typedDraft();
    // A sequence stored before these checks keeps its minimum editable.
    const RecordBuffer &row = record();
    // Changing only the minimum of an edited row, say from 50 to 20, saves without SequenceStore
    // being asked; any change of start, quantity or type is checked.
    if (!isNew() && m_draft.start == row.original(u"INC_NCF"_s).toString() &&
        m_draft.quantity == row.original(u"CNT_NCF"_s).toLongLong() &&
        m_draft.receiptType == row.original(u"COD_TIP"_s).toInt())
        return true;
    try {
        // generates is isNew(), so only a new sequence is compared with the numbers already in
        // NCF_CTL.
        const QString refused = SequenceStore::refusal(database(), m_draft, isNew());
        if (!refused.isEmpty()) {
            Messages::error(this, refused);
            return false;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    return true;
}

void SequenceEditor::beforePost(RecordBuffer &record)
{
    // The parsed number's own text replaces what was typed; a start that does not parse keeps its
    // bound value.
    if (const auto start = ReceiptNumber::parse(m_draft.start))
        record.set(u"INC_NCF"_s, start->text());
    // A new sequence counts the numbers stored with it; the rest follow.
    record.set(u"CNT_NCF"_s, isNew()
                                 ? std::min(m_draft.quantity, SequenceStore::NumbersPerTransaction)
                                 : m_draft.quantity);
    record.set(u"MIN_NCF"_s, m_draft.minimum);
}

void SequenceEditor::afterSave(const QVariant &key)
{
    // Still the row as it started: only a new sequence is expanded.
    if (isNew())
        SequenceStore::generateNumbers(database(), key.toLongLong(), m_draft, 0,
                                       SequenceStore::NumbersPerTransaction);
}

void SequenceEditor::afterCommit(const QVariant &key)
{
    // Example: for quantity 25000, the save stored CNT_NCF 10000 with its numbers, and expand adds
    // numbers 10000 to 20000, then 20000 to 25000. For quantity 8000, first is 8000 and the method
    // returns here.
    const qint64 first = std::min(m_draft.quantity, SequenceStore::NumbersPerTransaction);
    if (!isNew() || first >= m_draft.quantity)
        return;
    QProgressDialog progress(u"Generando los numeros de la secuencia..."_s, u"&Cancelar"_s, 0, 100,
                             this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Since first is below quantity, quantity exceeds 10000 here and the division never sees zero;
    // 10000 stored of 25000 shows 40.
    const auto percent = [this](qint64 done) { return int(done * 100 / m_draft.quantity); };
    progress.setValue(percent(first));
    qint64 stored = first;
    QString failure;
    try {
        stored =
            SequenceStore::expand(database(), key.toLongLong(), m_draft, first, [&](qint64 done) {
                // stored is updated as each slice commits, so if a later slice throws and expand's
                // return value is lost, stored still counts what was written.
                stored = done;
                progress.setValue(percent(done));
                // A cancel takes effect after the current slice commits, never inside it.
                return !progress.wasCanceled();
            });
    } catch (const DbError &e) {
        failure = e.userText() + u"\r\n"_s;
    }
    progress.close();
    // After a cancel or a failure, the warning offers the number that lies stored places after the
    // start as the next sequence's first number.
    if (stored < m_draft.quantity) {
        const auto next = ReceiptNumber::parse(m_draft.start)->advanced(stored);
        Messages::warning(this,
                          failure + u"La secuencia quedo con %1 de los %2 numeros; los demas "
                                    "pueden agregarse con otra secuencia que empiece en %3."_s.arg(
                                        QString::number(stored), QString::number(m_draft.quantity),
                                        next ? next->text() : QString()));
    }
}

QString SequenceEditor::logText(bool, const QVariant &) const
{
    return {};
}

} // namespace quendra
