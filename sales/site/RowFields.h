#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace quendra {

class RecordBuffer;

// The controls of a window bound to the columns of the row it shows: filled
// from the row, read back into it on saving, and editable only while the row
// is being edited (a control can stay locked, e.g. for a user's group).
class RowFields
{
public:
    void text(const QString &column, QLineEdit *edit);
    // A box with an input mask; its caption names it when it is half typed.
    void masked(const QString &column, QLineEdit *edit, const QString &caption);
    void check(const QString &column, QCheckBox *box);
    // The combo offers the first column of `sql` and stores the second; a
    // value it does not offer shows as no choice (and reads back as 0).
    void lookup(const QString &column, QComboBox *combo, const QSqlDatabase &db,
                const QString &sql);
    void memo(const QString &column, QPlainTextEdit *memo);
    // Reads the lookups' lists again (rows other windows added meanwhile).
    void reloadLookups();
    void date(const QString &column, QDateEdit *edit);

    void show(const RecordBuffer &row) const;
    void readInto(RecordBuffer &row) const;
    void setEditable(bool editable);
    // A locked control stays read-only in edit mode too.
    void setLocked(QWidget *control, bool locked);
    // The caption of the first masked box typed only in part; empty when none.
    QString firstIncomplete() const;

private:
    struct Binding
    {
        QString column;
        QWidget *control;
        std::function<void(const QVariant &)> show;
        std::function<QVariant()> read;
        std::function<void(bool)> setEditable;
        std::function<bool()> complete; // masked boxes only
        QString caption;
        std::function<void()> reload; // lookups only
        bool locked = false;
    };
    void add(Binding binding);

    std::vector<Binding> m_bindings;
    bool m_editable = false;
};

} // namespace quendra
