/*
 * Builds the plain controls of the master-data forms and converts between a masked box's display
 * and its stored text. The factory methods only create a widget under its parent, name it and, for
 * text and memo boxes, limit its length. The helpers below them are what RowFields' bindings call
 * to show a stored masked value (showMasked), read it back (maskedText) and check it
 * (blankOrComplete). choose selects a combo item by its numeric data.
 */
#include "FormFields.h"

#include "FieldChecks.h"
#include "frame/TextLimit.h"
#include "frame/UppercaseEdit.h"
#include "frame/widgets/RecordBuffer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace quendra {

QLineEdit *FormFields::text(QWidget *parent, const QString &name, int maxLength, bool upperCase)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    if (upperCase)
        forceUppercase(edit);
    return edit;
}

QLineEdit *FormFields::masked(QWidget *parent, const QString &name, const QString &mask)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setInputMask(mask);
    return edit;
}

QPlainTextEdit *FormFields::memo(QWidget *parent, const QString &name, int maxLength)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    limitLength(memo, maxLength);
    memo->setTabChangesFocus(true);
    memo->setMaximumHeight(72);
    return memo;
}

QCheckBox *FormFields::check(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QComboBox *FormFields::combo(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

void FormFields::choose(QComboBox *combo, qint64 value)
{
    // The loop stops at the first match, so with duplicate data the earliest item wins. index
    // stays -1 when nothing matches, and setCurrentIndex(-1) leaves the combo with no current
    // item.
    int index = -1;
    for (int i = 0; i < combo->count() && index < 0; ++i) {
        if (combo->itemData(i).toLongLong() == value)
            index = i;
    }
    combo->setCurrentIndex(index);
}

QString FormFields::maskedText(const QLineEdit *edit)
{
    const QString mask = edit->inputMask();
    // The blank is the last character of a mask with a ';', e.g. '_' for "99/99;_", or Qt's
    // default space otherwise. Replacing it turns a birthday box with only the day typed into "12/
    // ".
    const QChar blank = mask.contains(u';') ? mask.back() : QChar(u' ');
    return edit->displayText().replace(blank, u' ');
}

void FormFields::showMasked(QLineEdit *edit, const QString &stored)
{
    QString typed;
    // Only letters and digits go to setText, and the mask lays them into its input places. A
    // stored "(809)555-1234" becomes "8095551234" and shows with its literals again, while a
    // stored "  /  " gives empty text.
    for (QChar c : stored) {
        if (c.isLetterOrNumber())
            typed.append(c);
    }
    edit->setText(typed);
}

bool FormFields::blankOrComplete(const QLineEdit *edit)
{
    // Acceptable input means every required mask place is filled. Otherwise the box passes only
    // when isBlank finds no letter or digit, so a half-typed phone fails.
    return edit->hasAcceptableInput() || FieldChecks::isBlank(edit->text());
}

void FormFields::trimTexts(RecordBuffer &record, const QStringList &columns)
{
    // Each value goes through toString, so it is written back as trimmed text whatever its stored
    // type.
    for (const QString &column : columns)
        record.set(column, record.value(column).toString().trimmed());
}

} // namespace quendra
