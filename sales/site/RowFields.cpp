/*
 * Binds record columns to form controls through a list of Binding entries. Each entry holds
 * functions to show a value, read it back and switch editability, and optionally to check
 * completeness and reload choices. The typed adders build those functions for each kind of
 * control, and show, readInto, setEditable and firstIncomplete walk the list in the order the
 * bindings were added. Whether a control is editable combines the window-wide flag with a
 * per-control lock.
 */
#include "RowFields.h"

#include "FormFields.h"
#include "frame/Db.h"
#include "frame/widgets/RecordBuffer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

std::function<void(bool)> readOnlySwitch(QLineEdit *edit)
{
    return [edit](bool editable) { edit->setReadOnly(!editable); };
}

std::function<void(bool)> enabledSwitch(QWidget *control)
{
    return [control](bool editable) { control->setEnabled(editable); };
}

} // namespace

void RowFields::add(Binding binding)
{
    // A new binding takes the current editable state at once, so controls added after setEditable
    // match the rest.
    binding.setEditable(m_editable);
    m_bindings.push_back(std::move(binding));
}

void RowFields::text(const QString &column, QLineEdit *edit)
{
    // Text is trimmed on reading. Read-only keeps the box selectable while it cannot be edited.
    add({column,
         edit,
         [edit](const QVariant &v) { edit->setText(v.toString()); },
         [edit] { return QVariant(edit->text().trimmed()); },
         readOnlySwitch(edit),
         {},
         {}});
}

void RowFields::masked(const QString &column, QLineEdit *edit, const QString &caption)
{
    // Only masked bindings carry a completeness check and a caption, which firstIncomplete uses.
    add({column, edit, [edit](const QVariant &v) { FormFields::showMasked(edit, v.toString()); },
         [edit] { return QVariant(FormFields::maskedText(edit)); }, readOnlySwitch(edit),
         [edit] { return FormFields::blankOrComplete(edit); }, caption});
}

void RowFields::check(const QString &column, QCheckBox *box)
{
    // Any nonzero stored value checks the box, and reading gives 1 or 0.
    add({column,
         box,
         [box](const QVariant &v) { box->setChecked(v.toInt() != 0); },
         [box] { return QVariant(box->isChecked() ? 1 : 0); },
         enabledSwitch(box),
         {},
         {}});
}

void RowFields::lookup(const QString &column, QComboBox *combo, const QSqlDatabase &db,
                       const QString &sql)
{
    // fill keeps the current choice across a reload by its data. Passing -1 chooses nothing when
    // there was no current item.
    auto fill = [combo, db, sql] {
        const QVariant chosen = combo->currentData();
        combo->clear();
        QSqlQuery query = run(db, sql);
        while (query.next())
            combo->addItem(query.value(0).toString(), query.value(1));
        FormFields::choose(combo, chosen.isValid() ? chosen.toLongLong() : -1);
    };
    // Filled once here so the first show() finds its items; the same fill is the binding's reload.
    fill();
    // Nothing chosen reads back as 0, not null.
    add({column,
         combo,
         [combo](const QVariant &v) {
             // A null column shows no choice.
             FormFields::choose(combo, v.isNull() ? -1 : v.toLongLong());
         },
         [combo] { return combo->currentIndex() < 0 ? QVariant(0) : combo->currentData(); },
         enabledSwitch(combo),
         {},
         {},
         fill});
}

void RowFields::memo(const QString &column, QPlainTextEdit *memo)
{
    add({column,
         memo,
         [memo](const QVariant &v) { memo->setPlainText(v.toString()); },
         [memo] { return QVariant(memo->toPlainText().trimmed()); },
         [memo](bool editable) { memo->setReadOnly(!editable); },
         {},
         {}});
}

void RowFields::date(const QString &column, QDateEdit *edit)
{
    add({column,
         edit,
         [edit](const QVariant &v) { edit->setDate(v.toDate()); },
         [edit] { return QVariant(edit->date()); },
         [edit](bool editable) {
             // A read-only date edit also loses its calendar popup.
             edit->setReadOnly(!editable);
             edit->setCalendarPopup(editable);
         },
         {},
         {}});
}

void RowFields::reloadLookups()
{
    for (const Binding &b : m_bindings) {
        if (b.reload)
            b.reload();
    }
}

void RowFields::show(const RecordBuffer &row) const
{
    for (const Binding &b : m_bindings)
        b.show(row.value(b.column));
}

void RowFields::readInto(RecordBuffer &row) const
{
    for (const Binding &b : m_bindings)
        row.set(b.column, b.read());
}

void RowFields::setEditable(bool editable)
{
    m_editable = editable;
    // A locked control stays read-only even when the window is editable.
    for (const Binding &b : m_bindings)
        b.setEditable(editable && !b.locked);
}

void RowFields::setLocked(QWidget *control, bool locked)
{
    // Every binding on that control is updated, and the lock holds through later setEditable
    // calls.
    for (Binding &b : m_bindings) {
        if (b.control == control) {
            b.locked = locked;
            b.setEditable(m_editable && !locked);
        }
    }
}

QString RowFields::firstIncomplete() const
{
    // The first failing binding in order wins, so the earliest incomplete box is named; empty
    // means every box is complete.
    for (const Binding &b : m_bindings) {
        if (b.complete && !b.complete())
            return b.caption;
    }
    return {};
}

} // namespace quendra
