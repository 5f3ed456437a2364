#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QTextStream>

namespace quendra::schema {

// "quendra-db check-cluster": what in the server's settings or the schema
// would make the programs lose or refuse work on a Galera cluster, in Spanish.
class ClusterCheck
{
public:
    // Exit code when something would break on a cluster.
    static constexpr int kProblems = 3;

    struct Report
    {
        QStringList problems;
        QStringList notes;
    };

    static Report inspect(const QSqlDatabase &db);
    // `description` names the database in messages; returns the exit code.
    static int run(const QSqlDatabase &db, const QString &description, QTextStream &out);

    // Tables of the open database without a primary key (any engine).
    static QStringList tablesWithoutKey(const QSqlDatabase &db);
};

} // namespace quendra::schema
