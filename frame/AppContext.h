#pragma once

#include "InstallSettings.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <memory>

namespace quendra {

class WorkingSession;

// What start-up has opened for the program's screens.
struct AppContext
{
    QString wdir;
    QString dataSourceName;
    InstallSettings settings;
    QSqlDatabase db;    // SIS_BD
    QSqlDatabase local; // SIS_BD_LPM, when the program has one
    QHash<QString, QSqlRecord> firstRows;
    // This program as other stations see it (heartbeat, its working rows).
    std::shared_ptr<WorkingSession> session;
};

} // namespace quendra
