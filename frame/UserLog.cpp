/*
 * Inserts one USR_BTR row with the user, the action, Clock::now()'s date and its time formatted by
 * hora_texto.
 */
#include "UserLog.h"

#include "Clock.h"
#include "Db.h"
#include "Helpers.h"

using namespace Qt::StringLiterals;

namespace quendra {

void registrar_bitacora(const QSqlDatabase &db, int userId, const QString &action)
{
    const QDateTime now = Clock::now();
    run(db, u"INSERT INTO USR_BTR (COD_USR, ACC_BTR, FCH_BTR, HRA_BTR) VALUES (?, ?, ?, ?)"_s,
        {userId, action, now.date(), hora_texto(now.time())});
}

} // namespace quendra
