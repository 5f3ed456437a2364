#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quendra {

// A unit of measure (DAT_UND).
struct UnitRow
{
    int ID_UND = 0;
    QString NOM_UND;
    QString SBL_UND;
    QString DSC_UND;
    int COD_EDM = 0;
};

// Units are the one catalog list that is freely added to and deleted from.
class UnitStore
{
public:
    // Inserts a new unit (ID_UND 0) or updates one, with a new stamp and its log entry.
    static void save(const QSqlDatabase &db, UnitRow &row, int userId);
    static bool usedByProducts(const QSqlDatabase &db, int unitId);
    // Logs the deletion, then deletes the row.
    static void remove(const QSqlDatabase &db, int unitId, int userId);
};

} // namespace quendra
