#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace quendra {

// Deleting a master row: refused with a message while other rows use it,
// otherwise confirmed, then the rows that belong to it and the row itself go in
// one transaction, where the refusal is asked again so a use that appeared
// after the question still stops it.
struct RowDeletion
{
    QString table;     // DAT_CLT
    QString keyColumn; // ID_CLT
    QVariant key;
    QString question; // the Yes/No confirmation
    // Why the row cannot go, or empty.
    std::function<QString()> refusal;
    // Inside the transaction, before the row goes: its dependent rows. May
    // throw RowRefusal.
    std::function<void()> dependents;

    // True when the row was deleted; refusals and errors are shown.
    bool run(QWidget *parent, const QSqlDatabase &db) const;
};

} // namespace quendra
