#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace quendra {

class RecordBuffer;

// The controls the master-data windows are made of, named as the forms name
// them and as wide as their columns, and the masks of their boxes.
class FormFields
{
public:
    static QString phoneMask() { return QStringLiteral("(999)999-9999;_"); }
    static QString birthdayMask() { return QStringLiteral("99/99;_"); }
    static QString cedulaMask() { return QStringLiteral("999-9999999-9;_"); }
    static QString extensionMask() { return QStringLiteral("9999;_"); }

    static QLineEdit *text(QWidget *parent, const QString &name, int maxLength,
                           bool upperCase = false);
    static QLineEdit *masked(QWidget *parent, const QString &name, const QString &mask);
    static QPlainTextEdit *memo(QWidget *parent, const QString &name, int maxLength);
    static QCheckBox *check(QWidget *parent, const QString &name, const QString &caption);
    static QComboBox *combo(QWidget *parent, const QString &name);

    // Chooses the item whose data is that number (none when no item has it).
    static void choose(QComboBox *combo, qint64 value);

    // A masked box's text as stored: the literals kept, unfilled places as spaces.
    static QString maskedText(const QLineEdit *edit);
    // Shows a stored masked value: the mask puts its literals back around the
    // letters and digits.
    static void showMasked(QLineEdit *edit, const QString &stored);
    // Either nothing typed or every place of the mask filled.
    static bool blankOrComplete(const QLineEdit *edit);
    // Text columns stored without surrounding spaces, so one of spaces only is empty.
    static void trimTexts(RecordBuffer &record, const QStringList &columns);
};

} // namespace quendra
