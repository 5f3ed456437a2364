#pragma once

#include "ProgramFolder.h"

#include "frame/Db.h"

#include <QString>

// The dining room the waiter's terminal tests work in: table 1 "MESA 1" with
// its ten free accounts, and the inactivity time of the parameters.
namespace WaiterTerminalSetup {

inline void addTable(const QSqlDatabase &db, int table, const QString &name)
{
    using namespace Qt::StringLiterals;
    quendra::run(db,
                 u"INSERT INTO DAT_MSS (ID_MSS, NOM_MSS, APL_MSS, PDP_MSS, POS_MSS) "
                 "VALUES (?, ?, 1, 0, ?)"_s,
                 {table, name, table});
    for (int account = 0; account < 10; ++account) {
        const QString accountName = u"Cuenta %1"_s.arg(account);
        quendra::run(db,
                     u"INSERT INTO DAT_FAC2 (ID_FAC, COD_MSS, COD_CTA, EST_FAC, NOM_TEMP, "
                     "NOM_ORG, COD_EDM) VALUES (0, ?, ?, 'FC', ?, ?, 0)"_s,
                     {table, account, accountName, accountName});
    }
}

} // namespace WaiterTerminalSetup
