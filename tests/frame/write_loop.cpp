// A second workstation for the transaction tests, as a process of its own.
//   write_loop <program folder> rounds <n> <tag>  — n read-then-write transactions
//   write_loop <program folder> hold <ms>         — holds the write lock for ms
// Exits 0 when every step succeeded, else prints the error and exits 1.
#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/InstallSettings.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

void readThenWrite(const QSqlDatabase &db, const QString &tag)
{
    Transaction tx(db);
    // Read first, write later: the pattern that fails on a deferred transaction.
    const QString forUpdate = isSqlite(db) ? QString() : u" FOR UPDATE"_s;
    const int value =
        scalar(db, u"SELECT VAL_CTR FROM TST_CTR WHERE ID_CTR = 1"_s + forUpdate).toInt();
    run(db, u"UPDATE TST_CTR SET VAL_CTR = ? WHERE ID_CTR = 1"_s, {value + 1});
    run(db, u"INSERT INTO TST_LOG (TAG_LOG, VAL_LOG) VALUES (?, ?)"_s, {tag, value + 1});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs("usage: write_loop <folder> rounds <n> <tag> | hold <ms>\n", stderr);
        return 2;
    }
    try {
        const QString wdir = args.at(1);
        const QSqlDatabase db = openSharedDatabase(u"loop"_s, InstallSettings::load(wdir), wdir,
                                                   readDataSourceName(wdir));
        if (args.at(2) == u"hold"_s) {
            Transaction tx(db);
            run(db, u"INSERT INTO TST_LOG (TAG_LOG, VAL_LOG) VALUES ('hold', 0)"_s);
            std::puts("held");
            std::fflush(stdout);
            QThread::msleep(args.at(3).toULong());
            tx.commit();
            return 0;
        }
        const int rounds = args.at(3).toInt();
        const QString tag = args.value(4);
        for (int i = 0; i < rounds; ++i)
            readThenWrite(db, tag);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.userText()));
        return 1;
    } catch (const ConfigError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
