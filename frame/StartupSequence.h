#pragma once

#include "AppContext.h"
#include "ProgramInfo.h"

namespace quendra {

class ProgressWindow;

// Reads the configuration, connects, checks the schema version, opens the
// local shift file and the program's datasets, advancing the progress window.
// Throws ConfigError or DbError at the first step that fails; nothing is written.
class StartupSequence
{
public:
    static AppContext run(const ProgramInfo &program, const QString &wdir,
                          ProgressWindow *progress);

    static void checkSchemaVersion(const QSqlDatabase &db, const QString &dataSourceName);
    static QSqlDatabase openLocalShiftFile(const QString &path);
};

} // namespace quendra
