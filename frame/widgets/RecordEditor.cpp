/*
 * Edits one table row through a RecordBuffer. Each bind call registers a Binding whose show
 * function fills a control and whose read function returns its value; an optional complete
 * function checks a masked field. Bindings show the row when they are added and again on startNew
 * or startEdit. acceptChanges checks the input, fills a copy of the buffer from every binding and
 * runs the hooks. It then saves, writes the log entry and commits in one transaction, then runs
 * afterCommit, emits posted and closes. closed is emitted once per window.
 */
#include "RecordEditor.h"
#include "frame/AcceptCancelRow.h"

#include "WindowOpener.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "frame/Money.h"
#include "frame/Random.h"
#include "frame/UserLog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

RecordEditor::RecordEditor(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                           QWidget *parent)
    : QWidget(parent), m_db(db), m_record(table, keyColumn)
{
    auto *layout = new QVBoxLayout(this);
    m_body = new QWidget(this);
    layout->addWidget(m_body, 1);
    const AcceptCancelRow buttons =
        acceptCancelRow(this, &RecordEditor::acceptChanges, &RecordEditor::cancelChanges);
    m_accept = buttons.accept;
    m_accept->setDefault(true);
    m_cancel = buttons.cancel;
    layout->addLayout(buttons.layout);
}

void RecordEditor::startNew(const QVariantMap &defaults)
{
    m_record.startNew(defaults);
    showRecord();
}

bool RecordEditor::startEdit(const QVariant &key)
{
    if (!m_record.load(m_db, key))
        return false;
    showRecord();
    return true;
}

void RecordEditor::showRecord()
{
    for (const Binding &binding : m_bindings)
        binding.show(m_record.value(binding.column));
}

void RecordEditor::addBinding(Binding binding)
{
    // Shows the current value at once, so bindings added after startNew or startEdit still display
    // the row.
    binding.show(m_record.value(binding.column));
    m_bindings.push_back(std::move(binding));
}

void RecordEditor::bindText(const QString &column, QLineEdit *edit)
{
    addBinding({column,
                [edit](const QVariant &v) { edit->setText(v.toString()); },
                [edit] { return QVariant(edit->text()); },
                {},
                {}});
}

void RecordEditor::bindMasked(const QString &column, QLineEdit *edit, const QString &qtMask,
                              const QString &caption)
{
    edit->setInputMask(qtMask);
    // For "999-9999999-9;_" the blank is '_'; a mask without ';' uses a space.
    const QChar blank = qtMask.contains(u';') ? qtMask.back() : QChar(u' ');
    // With nothing typed, the example mask's "___-_______-_" is stored as "   -       - ".
    auto stored = [edit, blank] { return edit->displayText().replace(blank, u' '); };
    addBinding({column,
                [edit](const QVariant &v) {
                    // The mask puts its own literals back around the typed places.
                    QString typed;
                    // Keeps only letters and digits: "001-1234567-8" becomes "00112345678".
                    for (QChar c : v.toString()) {
                        if (c.isLetterOrNumber())
                            typed.append(c);
                    }
                    edit->setText(typed);
                },
                [stored] { return QVariant(stored()); },
                [edit] {
                    // Either nothing typed or every place filled.
                    const QString text = edit->text();
                    // An empty field passes even though the mask rejects it as input.
                    return edit->hasAcceptableInput() ||
                           std::none_of(text.cbegin(), text.cend(),
                                        [](QChar c) { return c.isLetterOrNumber(); });
                },
                caption});
}

void RecordEditor::bindCheck(const QString &column, QCheckBox *box)
{
    addBinding({column,
                [box](const QVariant &v) { box->setChecked(v.toInt() != 0); },
                [box] { return QVariant(box->isChecked() ? 1 : 0); },
                {},
                {}});
}

void RecordEditor::bindLookup(const QString &column, QComboBox *combo, const QString &sql)
{
    // The list is read once, at bind time; items show column 0 and carry column 1 as data.
    combo->clear();
    QSqlQuery query = run(m_db, sql);
    while (query.next())
        combo->addItem(query.value(0).toString(), query.value(1));
    addBinding({column,
                [combo](const QVariant &v) {
                    int index = -1;
                    for (int i = 0; i < combo->count(); ++i) {
                        // Matches as 64-bit integers and the last match wins. No match gives -1,
                        // which clears the selection. A null value reads as 0.
                        if (combo->itemData(i).toLongLong() == v.toLongLong())
                            index = i;
                    }
                    combo->setCurrentIndex(index);
                },
                [combo] { return combo->currentData(); },
                {},
                {}});
}

void RecordEditor::bindMemo(const QString &column, QPlainTextEdit *memo)
{
    addBinding({column,
                [memo](const QVariant &v) { memo->setPlainText(v.toString()); },
                [memo] { return QVariant(memo->toPlainText()); },
                {},
                {}});
}

void RecordEditor::bindNumber(const QString &column, QSpinBox *spin)
{
    addBinding({column,
                [spin](const QVariant &v) { spin->setValue(v.toInt()); },
                [spin] { return QVariant(spin->value()); },
                {},
                {}});
}

void RecordEditor::bindMoney(const QString &column, QDoubleSpinBox *spin)
{
    addBinding({column,
                [spin](const QVariant &v) { spin->setValue(Money::fromVariant(v).toDouble()); },
                [spin] { return Money::fromDouble(spin->value()).toVariant(); },
                {},
                {}});
}

bool RecordEditor::checkMasks()
{
    for (const Binding &binding : m_bindings) {
        // Bindings without a complete check are skipped; the first incomplete one stops the accept
        // with its caption.
        if (binding.complete && !binding.complete()) {
            Messages::error(this, u"El campo %1 esta incompleto"_s.arg(binding.caption));
            return false;
        }
    }
    return true;
}

void RecordEditor::acceptChanges()
{
    if (!checkRecord() || !checkMasks())
        return;
    // Work on a copy so a failed save leaves the window's row as it was.
    RecordBuffer attempt = m_record;
    for (const Binding &binding : m_bindings)
        attempt.set(binding.column, binding.read());
    // Read before save, which clears the new flag.
    const bool created = attempt.isNew();
    QVariant key;
    try {
        beforePost(attempt);
        if (!m_stampColumn.isEmpty())
            attempt.set(m_stampColumn,
                        Random::changeStamp(attempt.original(m_stampColumn).toInt()));
        Transaction transaction(m_db);
        key = attempt.save(m_db);
        afterSave(key);
        const QString action = logText(created, key);
        if (!action.isEmpty())
            registrar_bitacora(m_db, m_actingUser, action);
        transaction.commit();
    } catch (const DbError &e) {
        // A DbError from any step before commit skips the commit, keeps m_record as it was and
        // leaves the window open.
        Messages::error(this, e.userText());
        return;
    }
    // The window's buffer adopts the saved row only after the commit.
    m_record = attempt;
    afterCommit(key);
    emit posted(key);
    closeWindow(this);
}

void RecordEditor::cancelChanges()
{
    closeWindow(this);
}

void RecordEditor::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The flag stops closed from being emitted a second time if close events repeat.
    if (!m_closedSignalled) {
        m_closedSignalled = true;
        emit closed();
    }
}

} // namespace quendra
