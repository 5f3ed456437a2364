#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

// What the history benchmarks share: their figures, their raw-SQL floors and
// the engines they run on.

// A positive whole number from the environment, or `fallback`.
int benchEnvInt(const char *name, int fallback);
// The best of `rounds` runs of `once`, in milliseconds; `after` (untimed)
// undoes what it wrote.
double bestOf(int rounds, const std::function<void()> &once,
              const std::function<void()> &after = {});
// The statement prepared, bound and run by the driver alone, its rows read.
void runBare(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// The engine's plan of the statement, printed.
void showPlan(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

// Runs `body` on SQLite and on the MariaDB test server (QUENDRA_TEST_MARIADB_*),
// or on the one QUENDRA_BENCH_ENGINES names. QUENDRA_BENCH_SQLITE_FILE and
// QUENDRA_BENCH_MARIADB_DB keep the database for later runs (else a throwaway
// one, the MariaDB one named `prefix` and a random tail); `reused` tells the
// body that the kept database is already there.
void forEachBenchEngine(
    const QString &prefix,
    const std::function<void(const QSqlDatabase &db, const char *engine, bool reused)> &body);
