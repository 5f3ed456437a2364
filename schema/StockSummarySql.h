#pragma once

#include "StockMovementFamily.h"
#include "frame/Db.h"

#include <QString>

namespace quendra::schema {

// The statements around the stock summary. PDT_MOV holds, per product and period
// (1 a day, 2 a month, 3 a year, each keyed by its first day) the quantities
// sold (voided invoices left out), entered and taken out by counts, and
// adjusted, with EXT_MOV their net effect on stock. Stock on D is then
// BLI_PDT plus EXT_MOV over D's day rows from the first of its month, its
// month rows from the first of its year and every earlier year: a few dozen
// rows per product however long the history.
//
// A "movement source" is a SELECT giving COD_PDT, FCH (the history's own date
// value, unchanged: day rows compare with a date exactly as the history does),
// VTA, ENT, SEP and AJT.
class StockSummarySql
{
public:
    explicit StockSummarySql(Engine engine);

    // The first day of the period of `level` (an SQL expression: 1, 2 or 3)
    // holding the date expression `date`.
    QString periodStart(const QString &level, const QString &date) const;

    // Adds the source's quantities to the day, month and year rows they fall
    // in, creating missing rows. Quantities are added, never set, so stations
    // writing the same product at once only queue on the row, never undo each other.
    QString addMovements(const QString &source) const;

    // One line of a family as a source, `row` naming the line (NEW or OLD in a
    // trigger); `sign` is "" or "-". It yields no row when the line's header is missing,
    // undated or voided.
    static QString lineSource(const StockMovementFamily &family, const QString &row,
                              const QString &sign);
    // Every line of one header (`row` names the header), summed per product.
    static QString headerSource(const StockMovementFamily &family, const QString &row,
                                const QString &sign);
    // Whether a header row moves stock at all; empty for families without voids.
    static QString counted(const StockMovementFamily &family, const QString &row);
    // Whether a line can move stock: a product and some quantity.
    static QString moving(const StockMovementFamily &family, const QString &row);

    // MOV_PEN counts, per line table and header key, the moving lines whose
    // header does not exist (yet): lines written before their header, or left
    // by a deleted one. A new header looks its key up there by primary key
    // instead of scanning the line table's newest keys, which on MariaDB would
    // lock the gap every other station's new lines go into.
    //
    // One more pending line under `row`'s key when `row` moves and has no header.
    QString addPending(const StockMovementFamily &family, const QString &row) const;
    // One less when `row` moved; its count is dropped once it reaches zero.
    static QStringList takePending(const StockMovementFamily &family, const QString &row);
    // Every moving line under `key` (an expression) as pending, when `condition` holds.
    QString pendLinesOf(const StockMovementFamily &family, const QString &key,
                        const QString &condition) const;
    // The pending count under `key` dropped, when `condition` holds.
    static QString dropPending(const StockMovementFamily &family, const QString &key,
                               const QString &condition);
    // The pending counts recomputed: TBL_PEN, COD_PEN, CNT_PEN.
    static QString expectedPending();

    // The summary rows recomputed from the whole history: COD_PDT, PER_MOV,
    // FCH_MOV, VTA, ENT, SEP, AJT.
    QString expectedRows() const;

private:
    bool sqlite() const { return m_engine == Engine::Sqlite; }
    // "ON CONFLICT ... DO UPDATE" or "ON DUPLICATE KEY UPDATE" adding to each column.
    QString addOnConflict(const QString &key, const QStringList &columns) const;
    Engine m_engine;
};

} // namespace quendra::schema
