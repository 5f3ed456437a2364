#pragma once

#include "frame/Db.h"

#include <QStringList>

namespace quendra::schema {

// The triggers that keep PDT_MOV (and MOV_PEN) exact under every writer: on
// insert, update and delete of each stock history's headers and lines
// (invoices and their lines, counts, adjustments), inside the writer's own
// statement and transaction, whichever program or tool writes. A change is
// applied as "take out what the old row moved, add what the new row moves";
// rows that move nothing (a count's fresh lines, unchanged columns) skip it.
class StockTriggers
{
public:
    explicit StockTriggers(Engine engine);

    // DROP + CREATE for every trigger, so a later version replaces them.
    QStringList create() const;
    QStringList drop() const;

private:
    struct Trigger
    {
        QString name;
        QString event; // INSERT, UPDATE or DELETE
        QString table;
        QString guard;
        QStringList body;
        // The columns an UPDATE trigger watches. SQLite compiles a table's
        // triggers into every statement that may fire them, so an UPDATE of
        // other columns (a total, a dispatch) stays as cheap as without them.
        QStringList columns = {};
    };
    QList<Trigger> triggers() const;
    QString render(const Trigger &t) const;
    QString changed(const QString &column) const;

    Engine m_engine;
};

} // namespace quendra::schema
