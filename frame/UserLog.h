#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quendra {

// One user-log row under the acting user, dated by the workstation's clock.
void registrar_bitacora(const QSqlDatabase &db, int userId, const QString &action);

} // namespace quendra
