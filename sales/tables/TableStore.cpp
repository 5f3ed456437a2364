/*
 * Reads tables and accounts for the table screen. Each table is read together with a count of its
 * free accounts, which decides whether it is shown as available. Accounts are read through
 * AccountStore's column list and record reader, so both stores build rows the same way.
 */
#include "TableStore.h"

#include "frame/Db.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Tables come back ordered by position between first and last, both included. Callers map
// positions to buttons, so the ordering keeps the layout stable.
QList<TableRow> tablesBetween(const QSqlDatabase &db, int first, int last)
{
    QSqlQuery q =
        run(db,
            u"SELECT DAT_MSS.ID_MSS, DAT_MSS.NOM_MSS, DAT_MSS.APL_MSS, "
            "(SELECT COUNT(*) FROM DAT_FAC2 WHERE DAT_FAC2.COD_MSS = DAT_MSS.ID_MSS "
            "AND DAT_FAC2.EST_FAC = 'FC') AS FREE_MSS, DAT_MSS.POS_MSS "
            "FROM DAT_MSS WHERE DAT_MSS.POS_MSS BETWEEN ? AND ? ORDER BY DAT_MSS.POS_MSS"_s,
            {first, last});
    QList<TableRow> tables;
    while (q.next()) {
        tables.append({.id = q.value(0).toInt(),
                       .position = q.value(4).toInt(),
                       .name = q.value(1).toString(),
                       .listed = q.value(2).toBool(),
                       .available = q.value(3).toInt() == TableStore::AccountsPerTable});
    }
    return tables;
}

} // namespace

QList<TableRow> TableStore::tablesOfZone(const QSqlDatabase &db, int zone)
{
    // Example: with 20 tables per zone, zone 3 covers positions 41 to 60.
    const int first = (zone - 1) * TablesPerZone + 1;
    return tablesBetween(db, first, first + TablesPerZone - 1);
}

QList<TableRow> TableStore::allTables(const QSqlDatabase &db)
{
    // The full int range takes in every position, negative ones included.
    return tablesBetween(db, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

bool TableStore::anyTableExists(const QSqlDatabase &db)
{
    return exists(db, u"SELECT 1 FROM DAT_MSS"_s);
}

QList<AccountRow> TableStore::accountsOf(const QSqlDatabase &db, int table)
{
    // Rows are ordered by account number, and the screen places them on buttons by their index in
    // this list.
    QSqlQuery q = run(db,
                      u"SELECT "_s + AccountStore::rowColumns() +
                          u" FROM DAT_FAC2 WHERE COD_MSS = ? ORDER BY COD_CTA"_s,
                      {table});
    QList<AccountRow> accounts;
    while (q.next())
        accounts.append(AccountStore::fromRecord(q.record()));
    return accounts;
}

bool TableStore::anyAccountOpen(const QSqlDatabase &db)
{
    // Counts open accounts across every table.
    return exists(db, u"SELECT 1 FROM DAT_FAC2 WHERE EST_FAC = 'TB'"_s);
}

QString TableStore::tableName(const QSqlDatabase &db, int table)
{
    return scalar(db, u"SELECT NOM_MSS FROM DAT_MSS WHERE ID_MSS = ?"_s, {table}).toString();
}

} // namespace quendra
