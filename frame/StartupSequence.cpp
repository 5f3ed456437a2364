/*
 * Builds the AppContext a program starts from. It reads the settings and data source name from the
 * working folder, opens the shared connection, checks its schema against kSchemaVersion, sets the
 * installation key file and begins the working session. When the program asks for it, it also
 * opens the local shift file. Each dataset table is then probed with a one-row SELECT, keeping its
 * first row when asked, while the program's progress calls are spread over the datasets.
 */
#include "StartupSequence.h"

#include "Connection.h"
#include "DbError.h"
#include "InstallationKey.h"
#include "ProgressWindow.h"
#include "SchemaVersion.h"
#include "WorkingSession.h"

#include <QFileInfo>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Several frames can live in one process (tests); each gets its own connections.
QString uniqueConnectionName(const QString &base)
{
    // Appends #2, #3 and so on until Qt knows no connection of that name, e.g. a taken "SIS_BD"
    // becomes "SIS_BD#2".
    QString name = base;
    for (int i = 2; QSqlDatabase::contains(name); ++i)
        name = base + u'#' + QString::number(i);
    return name;
}

// Spreads the program's number of progress steps over its datasets.
void advance(ProgressWindow *progress, int steps)
{
    if (!progress)
        return;
    for (int i = 0; i < steps; ++i)
        progress->Progreso();
}

} // namespace

void StartupSequence::checkSchemaVersion(const QSqlDatabase &db, const QString &dataSourceName)
{
    int version = 0;
    try {
        // Any DbError here, such as a missing SIS_VER table, is reported as an uninitialised
        // database, and the driver's text is dropped.
        version = scalar(db, u"SELECT VER_SIS FROM SIS_VER"_s).toInt();
    } catch (const DbError &) {
        throw DbError(u"La base de datos \"%1\" no esta inicializada. Creela con: "
                      u"quendra-db init"_s.arg(dataSourceName));
    }
    // A newer schema and an older one are refused separately so each message names the right
    // program to update.
    if (version > kSchemaVersion)
        throw DbError(u"La base de datos \"%1\" fue creada por una version mas reciente de "
                      u"Quendra (esquema %2; este programa usa el %3). Actualice los programas."_s
                          .arg(dataSourceName)
                          .arg(version)
                          .arg(kSchemaVersion));
    if (version < kSchemaVersion)
        throw DbError(u"La base de datos \"%1\" usa el esquema %2 y este programa necesita el %3. "
                      u"Actualicela con: quendra-db init"_s.arg(dataSourceName)
                          .arg(version)
                          .arg(kSchemaVersion));
}

QSqlDatabase StartupSequence::openLocalShiftFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw DbError(
            u"No existe el archivo de turno local %1. Creelo con: quendra-db init"_s.arg(path));
    QSqlDatabase local = openSqliteFile(uniqueConnectionName(u"SIS_BD_LPM"_s), path, true);
    try {
        // The probe names each column read from DAT_LPM, so a file lacking the table or one of
        // these columns fails here with its own message.
        quendra::run(local,
                     u"SELECT ID_LPM, COD_TRN, FCH_TRN, COD_CJA, COD_EDM FROM DAT_LPM LIMIT 1"_s);
    } catch (const DbError &e) {
        throw DbError(
            u"El archivo de turno local %1 esta dañado: no contiene la tabla DAT_LPM."_s.arg(path),
            e.driverText());
    }
    return local;
}

AppContext StartupSequence::run(const ProgramInfo &program, const QString &wdir,
                                ProgressWindow *progress)
{
    AppContext ctx;
    ctx.wdir = wdir;
    ctx.settings = InstallSettings::load(wdir);
    ctx.dataSourceName = readDataSourceName(wdir);
    ctx.db = openSharedDatabase(uniqueConnectionName(u"SIS_BD"_s), ctx.settings, wdir,
                                ctx.dataSourceName);
    checkSchemaVersion(ctx.db, ctx.dataSourceName);
    // The installation's key and this program's session; working rows of
    // programs that died are removed here.
    InstallationKey::useFile(InstallationKey::pathIn(wdir));
    ctx.session = WorkingSession::begin(ctx.db, program.applicationTitle);

    if (program.localShift != LocalShiftFile::None) {
        // ProgramFolder uses the fixed path under the working folder; any other non-None choice
        // uses the shift file from the installation settings.
        const QString path = program.localShift == LocalShiftFile::ProgramFolder
                                 ? wdir + u"/Datos/BD/SIS_BD_LPM.db"_s
                                 : ctx.settings.shiftFile;
        ctx.local = openLocalShiftFile(path);
    }

    const int count = int(program.datasets.size());
    int done = 0;
    for (int i = 0; i < count; ++i) {
        const StartupDataset &dataset = program.datasets.at(i);
        const QSqlDatabase &db = dataset.local ? ctx.local : ctx.db;
        // Table names come from the program's fixed list, never from input.
        QSqlQuery q = quendra::run(db, u"SELECT * FROM "_s + dataset.table + u" LIMIT 1"_s);
        if (dataset.firstRow && q.next())
            ctx.firstRows.insert(dataset.table, q.record());
        // Integer division keeps the running total exact, e.g. 10 calls over 3 datasets gives
        // targets 3, 6, 10, so the steps are 3, 3 and 4.
        const int target = (i + 1) * program.progressCalls / count;
        advance(progress, target - done);
        done = target;
    }
    // With no datasets the loop never divides by count and every progress call is made here;
    // otherwise the last target already equals progressCalls and this adds none.
    advance(progress, program.progressCalls - done);
    return ctx;
}

} // namespace quendra
