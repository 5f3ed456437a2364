#include "Connection.h"

#include "PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QTimer>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

void sqliteIf(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 3)
        return sqlite3_result_error(ctx, "If() takes three arguments", -1);
    const bool condition =
        sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_double(argv[0]) != 0.0;
    sqlite3_result_value(ctx, condition ? argv[1] : argv[2]);
}

void sqliteConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    std::string out;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx); // as in MariaDB
        const auto *text = sqlite3_value_text(argv[i]);
        out.append(reinterpret_cast<const char *>(text), size_t(sqlite3_value_bytes(argv[i])));
    }
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

bool g_busyCursorShown = false;

// The wait cursor goes up while a statement waits for another station's lock
// and comes down once control is back in the event loop.
void showBusyCursor()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || g_busyCursorShown || QThread::currentThread() != app->thread())
        return;
    g_busyCursorShown = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, app, [] {
        QGuiApplication::restoreOverrideCursor();
        g_busyCursorShown = false;
    });
}

// Short sleeps first, so a brief write by another station costs little.
int lockWaitStep(int attempt)
{
    static constexpr int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    return attempt < int(std::size(steps)) ? steps[attempt] : 100;
}

// SQLite's busy handler: called again and again while another connection holds
// the lock; returning 0 gives up with SQLITE_BUSY.
int waitForLock(void *limit, int attempt)
{
    const auto limitMs = reinterpret_cast<std::intptr_t>(limit);
    std::intptr_t waited = 0;
    for (int i = 0; i < attempt; ++i)
        waited += lockWaitStep(i);
    if (waited >= limitMs)
        return 0;
    if (attempt == 0)
        showBusyCursor();
    QThread::msleep(std::min<std::intptr_t>(lockWaitStep(attempt), limitMs - waited));
    return 1;
}

QString removeConnection(const QString &name)
{
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    return name;
}

} // namespace

void setLockWaitLimit(const QSqlDatabase &db, int milliseconds)
{
    if (sqlite3 *handle = handleOf(db))
        sqlite3_busy_handler(handle, waitForLock,
                             reinterpret_cast<void *>(std::intptr_t(std::max(0, milliseconds))));
}

void registerSqliteFunctions(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        throw DbError(u"No se pudo acceder al motor SQLite."_s);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(handle, "If", 3, flags, nullptr, sqliteIf, nullptr, nullptr);
    sqlite3_create_function(handle, "CONCAT", -1, flags, nullptr, sqliteConcat, nullptr, nullptr);
}

void refreshPlannerStatistics(const QSqlDatabase &db, bool full)
{
    if (!isSqlite(db) || !db.isOpen())
        return;
    try {
        // Rows looked at per index: statistics in milliseconds, not minutes.
        run(db, u"PRAGMA analysis_limit=1000"_s);
        run(db, full ? u"ANALYZE"_s : u"PRAGMA optimize"_s);
    } catch (const DbError &) {
        // Busy or read-only: the next chance will do.
    }
}

QString sqliteDatabasePath(const QString &wdir, const QString &dataSourceName)
{
    return wdir + u"/Datos/BD/"_s + dataSourceName + u".db"_s;
}

QSqlDatabase openSqliteFile(const QString &connectionName, const QString &path, bool mustExist)
{
    if (mustExist && !QFileInfo::exists(path))
        throw DbError(u"No existe la base de datos %1."_s.arg(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Owner-only from the start; SQLite gives its -wal and -shm files the
    // database file's permissions. Files of older versions are closed to others.
    if (!path.startsWith(u':')) {
        PrivateFiles::createEmpty(path);
        for (const QString &file : PrivateFiles::withSqliteCompanions(path))
            PrivateFiles::closeToOthers(file);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, removeConnection(connectionName));
    db.setDatabaseName(path);
    if (!db.open())
        throw DbError(u"No se pudo abrir la base de datos %1."_s.arg(path), db.lastError());
    setLockWaitLimit(db, kLockWaitMilliseconds);
    try {
        // A file that is not a database fails here, not silently later.
        run(db, u"PRAGMA journal_mode=WAL"_s);
        // A committed sale must outlive a power cut: under NORMAL the last
        // commits of WAL can roll back after their receipt number was printed.
        run(db, u"PRAGMA synchronous=FULL"_s);
        run(db, u"SELECT count(*) FROM sqlite_master"_s);
    } catch (const DbError &e) {
        db.close();
        throw DbError(u"El archivo %1 no es una base de datos valida o esta dañado."_s.arg(path),
                      e.driverText());
    }
    registerSqliteFunctions(db);
    return db;
}

QSqlDatabase openSharedDatabase(const QString &connectionName, const InstallSettings &settings,
                                const QString &wdir, const QString &dataSourceName)
{
    if (settings.driver == u"sqlite"_s)
        return openSqliteFile(connectionName, sqliteDatabasePath(wdir, dataSourceName), true);

    const bool odbc = settings.driver == u"odbc"_s;
    QSqlDatabase db = QSqlDatabase::addDatabase(odbc ? u"QODBC"_s : u"QMYSQL"_s,
                                                removeConnection(connectionName));
    if (odbc) {
        db.setDatabaseName(dataSourceName); // the unixODBC data source of that name
    } else {
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(dataSourceName);
    }
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    if (!db.open())
        throw DbError(u"No se pudo conectar a la base de datos \"%1\" (%2)."_s.arg(dataSourceName,
                                                                                   settings.driver),
                      db.lastError());
    if (odbc) {
        // The catalog is the data source's name, as the configuration file says.
        const QString quoted = u"`"_s + QString(dataSourceName).replace(u"`"_s, u"``"_s) + u"`"_s;
        run(db, u"USE "_s + quoted);
    }
    return db;
}

} // namespace quendra
