#pragma once

#include "AccountStore.h"

#include <QList>

namespace quendra {

// A dining-room table as its button shows it.
struct TableRow
{
    int id = 0;       // ID_MSS
    int position = 0; // POS_MSS: its button, zone after zone
    QString name;
    bool listed = false;    // APL_MSS: hidden when false
    bool available = false; // all ten accounts free
};

// What the table screen reads: the tables of a zone and the accounts of one.
class TableStore
{
public:
    static constexpr int TablesPerZone = 20;
    static constexpr int AccountsPerTable = 10;

    // The tables whose ids fall in the zone (zone 1: 1..20, zone 2: 21..40, ...).
    static QList<TableRow> tablesOfZone(const QSqlDatabase &db, int zone);
    // Every placed table of the dining room, in the order of their places
    // (the waiters' list).
    static QList<TableRow> allTables(const QSqlDatabase &db);
    static bool anyTableExists(const QSqlDatabase &db);
    static QList<AccountRow> accountsOf(const QSqlDatabase &db, int table);
    static bool anyAccountOpen(const QSqlDatabase &db);
    static QString tableName(const QSqlDatabase &db, int table);
};

} // namespace quendra
