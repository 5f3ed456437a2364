// Times what a waiter's touch waits for, over a generated history, each
// beside its raw-SQL floor (the same statements run by the driver alone):
//   accounts  a table's ten accounts read for its buttons;
//   open      an account claimed for this station (and given back, untimed);
//   keypad    a keypad press: the line stored under the account's working id
//             and the product's stock read for its warning.
// The history is InventoryHistory (QUENDRA_BENCH_INVOICES invoices, 1 500 000,
// with QUENDRA_BENCH_LINES lines, 10 000 000; on MariaDB one line an invoice
// unless QUENDRA_BENCH_MARIADB_LINES says otherwise) plus a dining room of
// 40 tables. QUENDRA_BENCH_SQLITE_FILE and QUENDRA_BENCH_MARIADB_DB keep the
// databases between runs (BenchEngines.h).
#include "BenchEngines.h"
#include "InventoryHistory.h"

#include "frame/Db.h"
#include "frame/Random.h"
#include "inventory/stock/StockQuery.h"
#include "keypad/StockWarning.h"
#include "keypad/WorkingLineStore.h"
#include "schema/Initializer.h"
#include "tables/AccountStore.h"
#include "tables/TableStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Rounds passed to bestOf for every figure this bench prints.
constexpr int Rounds = 20;
// Tables written by addDiningRoom and expected by ready(); changing it makes a kept database fail
// ready() and be rebuilt.
constexpr int Tables = 40;
// The table every timing reads and claims; it must lie in 1..Tables so that its ten accounts
// exist.
constexpr int Table = 17;
constexpr int Product = 321;
// Fixed working day for the accounts, the claim, the stock warning and the stock statement, so
// every run and engine works on the same day.
const QDate Today(2026, 3, 10);

// A kept database is reused only when it has exactly Tables tables and at least one invoice. A
// DbError, such as one from tables not created yet, counts as not ready, and main rebuilds.
bool ready(const QSqlDatabase &db)
{
    try {
        return scalar(db, u"SELECT COUNT(*) FROM DAT_MSS"_s).toInt() == Tables &&
               exists(db, u"SELECT ID_FAC FROM DAT_FAC LIMIT 1"_s);
    } catch (const DbError &) {
        return false;
    }
}

// Rewrites the dining room from scratch. Accounts are deleted before tables, and both are deleted
// before the inserts, so a rerun after a partial build leaves exactly Tables tables with ten
// accounts each (400 rows at 40 tables).
void addDiningRoom(const QSqlDatabase &db)
{
    run(db, u"DELETE FROM DAT_FAC2"_s);
    run(db, u"DELETE FROM DAT_MSS"_s);
    for (int table = 1; table <= Tables; ++table) {
        run(db,
            u"INSERT INTO DAT_MSS (ID_MSS, NOM_MSS, APL_MSS, PDP_MSS, POS_MSS) "
            "VALUES (?, ?, 1, 0, ?)"_s,
            {table, u"MESA %1"_s.arg(table), table});
        // Accounts 0..9 are named Cuenta A to Cuenta J; each starts in state 'FC' with ID_FAC 0,
        // the state that the claim's conditional UPDATE looks for.
        for (int account = 0; account < 10; ++account) {
            const QString name = u"Cuenta "_s + QChar(u'A' + account);
            run(db,
                u"INSERT INTO DAT_FAC2 (ID_FAC, COD_MSS, COD_CTA, FCH_FAC, EST_FAC, NOM_TEMP, "
                "NOM_ORG, COD_EDM) VALUES (0, ?, ?, ?, 'FC', ?, ?, 0)"_s,
                {table, account, Today, name, name});
        }
    }
}

// Thin wrapper over the shared say(), so every line of this bench is printed in one place.
void report(const char *engine, const QString &what, double ms)
{
    say(engine, what, ms);
}

void measure(const QSqlDatabase &db, const char *engine)
{
    // The floor selects the same columns that AccountStore reads, so the gap between the two
    // figures is the store's own work.
    const QString accountsSql = u"SELECT "_s + AccountStore::rowColumns() +
                                u" FROM DAT_FAC2 WHERE COD_MSS = ? ORDER BY COD_CTA"_s;
    report(engine, u"accounts: a table's ten accounts"_s,
           bestOf(Rounds, [&] { TableStore::accountsOf(db, Table); }));
    report(engine, u"  floor: the same rows, bare"_s,
           bestOf(Rounds, [&] { runBare(db, accountsSql, {Table}); }));

    // Account 3 of the timed table; both the claim and its bare floor address this one row.
    const AccountKey key{.table = Table, .account = 3};
    const AccountOpening opening{.userId = 1,
                                 .userGroup = 5,
                                 .workingId = -424242,
                                 .changeStamp = 777,
                                 .workingDate = Today,
                                 .shift = 1,
                                 .cashRegister = 1,
                                 .now = u"08:00:00 p.m."_s,
                                 .pendingKeptToWaiter = false};
    // Kept outside the timed lambda so that giveBack sees the last round's outcome and previous
    // state.
    AccountStore::Claim claim;
    // Undoes the claim between rounds; without it, the next round would find the account taken and
    // time a failed claim. Nothing is given back when a round did not claim.
    const auto giveBack = [&] {
        if (claim.outcome == AccountStore::ClaimOutcome::Claimed)
            AccountStore::returnClaim(db, claim.row, claim.previousState);
    };
    report(engine, u"open: an account claimed"_s,
           bestOf(Rounds, [&] { claim = AccountStore::claim(db, key, opening); }, giveBack));
    // The second lambda sets the account back to 'FC', so every round's conditional UPDATE matches
    // a row, as in the claim rounds.
    report(engine, u"  floor: the claim's conditional UPDATE, bare"_s,
           bestOf(
               Rounds,
               [&] {
                   runBare(db,
                           u"UPDATE DAT_FAC2 SET EST_FAC = 'TB', ID_FAC = ?, COD_EDM = ? "
                           "WHERE COD_MSS = ? AND COD_CTA = ? AND EST_FAC = 'FC'"_s,
                           {opening.workingId, opening.changeStamp, key.table, key.account});
               },
               [&] {
                   run(db,
                       u"UPDATE DAT_FAC2 SET EST_FAC = 'FC' WHERE COD_MSS = ? AND COD_CTA = ?"_s,
                       {key.table, key.account});
               }));

    // Lines are stored under the opening's working id, so removeLines can delete exactly this
    // bench's lines by COD_FAC.
    const invoicing::OrderLines::Owner owner{.workingId = opening.workingId};
    WorkingLine line;
    line.product = Product;
    line.name = u"PRODUCTO 321"_s;
    line.price = Money::fromUnits(2500000);
    line.recompute();
    // Deleting the lines after each round keeps FAC_DTA12 from growing by one row a round, so
    // every round inserts into a table of the same size.
    const auto removeLines = [&] {
        run(db, u"DELETE FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {owner.workingId});
    };
    report(engine, u"keypad: a line stored and its stock warning read"_s, bestOf(Rounds, [&] {
               WorkingLineStore::insert(db, owner, line, 1);
               StockWarning::check(db, Product, 5, Today);
           }, removeLines));
    // The stock statement is built once, outside the timing, so the floor times only running its
    // SQL with its binds.
    const StockStatement stock = StockQuery::stockStatement(Today, StockProducts::One, Product);
    report(engine, u"  floor: the INSERT and the stock statement, bare"_s, bestOf(Rounds, [&] {
               runBare(db,
                       u"INSERT INTO FAC_DTA12 (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, "
                       "VAL_FAC, CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, "
                       "COD_EDM, COD_ZDC) VALUES (?, 1, ?, ?, 250, 250, '', 0, 0, 0, 0, 1, 0, 5, 0)"_s,
                       {owner.workingId, Product, line.name});
               runBare(db, stock.sql, stock.binds);
           }, removeLines));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Sizes come from the environment, with the defaults the header names; MariaDB's line count
    // defaults to the invoice count, one line an invoice.
    const int invoices = benchEnvInt("QUENDRA_BENCH_INVOICES", 1500000);
    const int lines = benchEnvInt("QUENDRA_BENCH_LINES", 10000000);
    const int mariaDbLines = benchEnvInt("QUENDRA_BENCH_MARIADB_LINES", invoices);
    // The reused flag is ignored here; ready() decides whether the database needs building.
    forEachBenchEngine(u"bench_tables_"_s, [&](const QSqlDatabase &db, const char *engine, bool) {
        if (!ready(db)) {
            QElapsedTimer timer;
            timer.start();
            schema::initialize(db, {false, u"bench-clave"_s});
            // History is generated only when no invoice exists, so a kept database that has its
            // history but not the dining room gets only the dining room.
            if (!exists(db, u"SELECT ID_FAC FROM DAT_FAC LIMIT 1"_s)) {
                InventoryHistory history;
                history.invoices = invoices;
                history.lines = isSqlite(db) ? lines : mariaDbLines;
                history.generate(db, engine);
            }
            addDiningRoom(db);
            // The timer gives milliseconds, printed here as seconds.
            std::printf("%-8s generated in %.1f s\n", engine, double(timer.elapsed()) / 1000);
        }
        // Timings run on every engine, whether the data was just built or kept.
        measure(db, engine);
    });
    return 0;
}
