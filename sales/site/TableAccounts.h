#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace quendra {

// The ten accounts every dining-room table owns (DAT_FAC2), created with the
// table and deleted with it, and their button names (DAT_CUENTA).
class TableAccounts
{
public:
    static constexpr int PerTable = 10;

    // Inside the table's save: ten free accounts "Cuenta A" … "Cuenta J".
    static void create(const QSqlDatabase &db, int table, const QDate &workingDate);
    // An account of the table is open at a station or holds a pending order.
    static bool anyInUse(const QSqlDatabase &db, int table);
    // Inside the table's deletion: its free accounts, their names and its
    // kitchen routes go; an account in use (taken meanwhile by another station)
    // throws RowRefusal, and the transaction puts back what went.
    static void remove(const QSqlDatabase &db, int table);
    static QString inUseRefusal();
};

} // namespace quendra
