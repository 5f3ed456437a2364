/*
 * Writes units of measure. Each change runs inside a Transaction and adds a log entry through
 * registrar_bitacora, so both are committed together by commit.
 */
#include "units/UnitStore.h"

#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserLog.h"

using namespace Qt::StringLiterals;

namespace quendra {

void UnitStore::save(const QSqlDatabase &db, UnitRow &row, int userId)
{
    Transaction tx(db);
    // Every save stores a new change stamp derived from the previous one.
    row.COD_EDM = Random::changeStamp(row.COD_EDM);
    QString action;
    if (row.ID_UND == 0) {
        // The generated id is written back into the caller's row, and UnitList uses it to select
        // the new unit.
        row.ID_UND = int(insertedId(run(db,
                                        u"INSERT INTO DAT_UND (NOM_UND, SBL_UND, DSC_UND, COD_EDM)"
                                        " VALUES (?, ?, ?, ?)"_s,
                                        {row.NOM_UND, row.SBL_UND, row.DSC_UND, row.COD_EDM})));
        action = u"Creacion de la Unidad de ID#: "_s;
    } else {
        run(db,
            u"UPDATE DAT_UND SET NOM_UND = ?, SBL_UND = ?, DSC_UND = ?, COD_EDM = ?"
            " WHERE ID_UND = ?"_s,
            {row.NOM_UND, row.SBL_UND, row.DSC_UND, row.COD_EDM, row.ID_UND});
        action = u"Modificacion de la Unidad de ID#: "_s;
    }
    registrar_bitacora(db, userId, action + QString::number(row.ID_UND));
    tx.commit();
}

bool UnitStore::usedByProducts(const QSqlDatabase &db, int unitId)
{
    // True when any product references the unit.
    return exists(db, u"SELECT COD_UND FROM DAT_PDT WHERE COD_UND = ?"_s, {unitId});
}

void UnitStore::remove(const QSqlDatabase &db, int unitId, int userId)
{
    Transaction tx(db);
    // The log entry is written before the row it names is deleted, in the same transaction.
    registrar_bitacora(db, userId, u"Eliminacion de la Unidad ID#: "_s + QString::number(unitId));
    run(db, u"DELETE FROM DAT_UND WHERE ID_UND = ?"_s, {unitId});
    tx.commit();
}

} // namespace quendra
