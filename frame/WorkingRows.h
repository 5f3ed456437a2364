#pragma once

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace quendra {

// Rows a window creates under a negative working id (count lines, invoice
// lines being taken) until it saves or cancels. Each working id is claimed in
// SIS_WRK for the session that draws it, with the time it was drawn, before any
// row carries it; a program killed half way leaves rows whose session is gone,
// and the next start of a program (or quendra-db) removes them. A live
// session's rows are never touched.
class WorkingRows
{
public:
    struct Table
    {
        const char *name;      // ICT_DTA
        const char *keyColumn; // the column holding the working id
    };
    static constexpr Table CountLines{"ICT_DTA", "COD_ICT"};
    static constexpr Table AdjustmentLines{"ACT_DTA", "COD_ACT"};
    // A customer's sub-customers added while the customer is being edited.
    static constexpr Table SubCustomers{"CLT_DTA", "COD_CLT"};
    // The lines of a delivery order or an invoice being edited (a table
    // account's lines outlive sessions while it is pending, and are not claimed).
    static constexpr Table OrderLines{"FAC_DTA12", "COD_FAC"};
    // A table account open at a station (DAT_FAC2 in "TB"), held under its
    // working id. It is no working row: a gone station's account is left
    // pending, with its lines, never removed.
    static constexpr Table OpenAccounts{"DAT_FAC2", "ID_FAC"};
    // Every table that holds working rows; a program adds its own here.
    static const std::vector<Table> &tables();

    // Draws a working id that no other window holds and claims it for the
    // session. Without a session (sessionId 0) the id is drawn but not claimed.
    static int claimNew(const QSqlDatabase &db, qint64 sessionId, const Table &table);
    // Holds an id the caller already owns (an account it set to "TB") for the
    // session, replacing what a gone session may have left under it.
    static void hold(const QSqlDatabase &db, qint64 sessionId, const Table &table, int workingId);
    // The window saved or dropped its rows: the claim goes.
    static void release(const QSqlDatabase &db, const Table &table, int workingId);
    static bool isClaimed(const QSqlDatabase &db, const Table &table, int workingId);

    // Removes the rows and claims of every session that is gone (its open
    // accounts become pending), and the gone sessions themselves; returns how
    // many working ids were cleared.
    static int removeAbandoned(const QSqlDatabase &db);
};

} // namespace quendra
