#pragma once

#include "InstallSettings.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace quendra {

// What start-up has opened for the program's screens.
struct AppContext
{
    QString wdir;
    QString dataSourceName;
    InstallSettings settings;
    QSqlDatabase db;    // SIS_BD
    QSqlDatabase local; // SIS_BD_LPM, when the program has one
    QHash<QString, QSqlRecord> firstRows;
};

} // namespace quendra
