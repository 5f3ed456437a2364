// Times taking and closing a table account over a large history
// (InventoryHistory: 1.5 million invoices and 10 million lines over five
// years), on SQLite and, when a test server is configured, on MariaDB: opening
// an account, adding a line, the totals, and the closing (without printing),
// each beside its raw-SQL floor. The benchmark table (900) and a sequence of
// receipt numbers are added when the history lacks them. Sizes and kept
// databases as BenchEngines.h and the inventory bench say.
#include "BenchEngines.h"
#include "InventoryHistory.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Random.h"
#include "invoicing/InvoiceTotals.h"
#include "invoicing/OrderLines.h"
#include "invoicing/ReceiptNumbers.h"
#include "invoicing/TableClosing.h"
#include "schema/Initializer.h"
#include "tables/AccountStore.h"

#include <QCoreApplication>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::invoicing;

namespace {

// Table number that prepare inserts into DAT_MSS with ten accounts, 0 to 9; account 0 serves the
// line, totals and closing timings, account 1 the opening timings.
constexpr int BenchTable = 900;
// How many receipt number rows prepare adds, once per database; the floor of the closing marks one
// of them used in each of its rounds, so a kept database draws on the same pool run after run.
constexpr int Numbers = 20000;
const QDate Day(2026, 3, 10);

// Both parts sit behind an existence check, so running again on a kept database adds nothing
// twice. The single transaction makes the 20000 control rows commit once. Serials are zero-padded
// to eight digits: serial 42 gives the prefix followed by 00000042.
void prepare(const QSqlDatabase &db)
{
    Transaction tx(db);
    if (!exists(db, u"SELECT 1 FROM DAT_MSS WHERE ID_MSS = ?"_s, {BenchTable})) {
        run(db,
            u"INSERT INTO DAT_MSS (ID_MSS, NOM_MSS, APL_MSS, PDP_MSS, POS_MSS) "
            "VALUES (?, 'BANCO', 1, 0, ?)"_s,
            {BenchTable, BenchTable});
        for (int account = 0; account < 10; ++account) {
            run(db,
                u"INSERT INTO DAT_FAC2 (ID_FAC, COD_MSS, COD_CTA, EST_FAC, NOM_TEMP, NOM_ORG) "
                "VALUES (0, ?, ?, 'FC', 'Cuenta', 'Cuenta')"_s,
                {BenchTable, account});
        }
    }
    if (!exists(db, u"SELECT 1 FROM DAT_NCF WHERE INC_NCF = 'B010010010100000001'"_s)) {
        // The key of the new DAT_NCF row, which every NCF_CTL row below references as COD_NCF.
        const qint64 sequence = insertedId(
            run(db,
                u"INSERT INTO DAT_NCF (INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM) "
                "VALUES ('B010010010100000001', 1, ?, 0, 10, 0)"_s,
                {Numbers}));
        for (int serial = 1; serial <= Numbers; ++serial) {
            run(db,
                u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES (?, ?, 0, 0)"_s,
                {sequence, u"B0100100101%1"_s.arg(serial, 8, 10, QChar(u'0'))});
        }
    }
    tx.commit();
}

// Each call gives the same user, date, shift and register but a fresh working id and change stamp
// from Random; the claimed account's lines are keyed by that working id.
AccountOpening opening()
{
    return {.userId = 1,
            .userGroup = 1,
            .workingId = Random::workingId(),
            .changeStamp = Random::changeStamp(0),
            .workingDate = Day,
            .shift = 1,
            .cashRegister = 1,
            .now = u"08:00:00 PM"_s};
}

// Puts an account back in the state a claim expects. The DELETE runs first because it finds the
// lines through the account row's ID_FAC, which the UPDATE leaves unchanged.
void freeAccount(const QSqlDatabase &db, int account)
{
    run(db,
        u"DELETE FROM FAC_DTA12 WHERE COD_FAC IN (SELECT ID_FAC FROM DAT_FAC2 WHERE "
        "COD_MSS = ? AND COD_CTA = ?)"_s,
        {BenchTable, account});
    run(db, u"UPDATE DAT_FAC2 SET EST_FAC = 'FC' WHERE COD_MSS = ? AND COD_CTA = ?"_s,
        {BenchTable, account});
}

// A fixed line of 2 × 325 = 650; the binds are the working id and the product code.
const QString AddLine =
    u"INSERT INTO FAC_DTA12 (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
    "COD_USR1, COD_EDM, COD_ZDC) VALUES (?, 2, ?, 'PLATO DEL DIA', 325, 650, ' ', 1, 1, 1)"_s;

// Frees account 0, claims it and adds `lines` lines with product codes 1 to `lines`; with 6 that
// is products 1 to 6 at 650 each.
AccountRow openWithLines(const QSqlDatabase &db, int lines)
{
    freeAccount(db, 0);
    const auto claim = AccountStore::claim(db, {.table = BenchTable, .account = 0}, opening());
    for (int i = 0; i < lines; ++i)
        run(db, AddLine, {claim.row.workingId, 1 + i});
    return claim.row;
}

// Each measurement is followed by its floor: the same statements through runBare. The optional
// last lambda restores the state the next round needs and is not part of the timing.
void measure(const QSqlDatabase &db, const char *engine)
{
    const AccountKey key{.table = BenchTable, .account = 1};
    say(engine, u"open an account (claim, read its header), best of 20"_s,
        bestOf(
            20,
            [&] {
                const auto claim = AccountStore::claim(db, key, opening());
                AccountHeader::load(db, claim.row.rowId);
            },
            [&] { freeAccount(db, key.account); }));
    say(engine, u"  floor: the claim's UPDATE and the row's SELECT, bare"_s,
        bestOf(
            20,
            [&] {
                // The WHERE skips a row already in the state being set, so this UPDATE only
                // changes a row that the freeing step has reset.
                runBare(db,
                        u"UPDATE DAT_FAC2 SET EST_FAC = 'TB', ID_FAC = ?, COD_EDM = ? WHERE "
                        "COD_MSS = ? AND COD_CTA = ? AND EST_FAC <> 'TB'"_s,
                        {Random::workingId(), 5, BenchTable, key.account});
                runBare(db, u"SELECT * FROM DAT_FAC2 WHERE COD_MSS = ? AND COD_CTA = ?"_s,
                        {BenchTable, key.account});
            },
            [&] { freeAccount(db, key.account); }));

    // Account 0 with six lines; both the line and the totals timings run against it.
    const AccountRow row = openWithLines(db, 6);
    const OrderLines::Owner owner{.workingId = row.workingId};
    // Nothing removes the added lines, so each round reads one more line than the one before, and
    // the floor below adds to the same account.
    say(engine, u"add a line (insert, read the lines again), best of 20"_s, bestOf(20, [&] {
            run(db, AddLine, {row.workingId, 7});
            OrderLines::read(db, owner);
        }));
    say(engine, u"  floor: the INSERT and the lines' SELECT, bare"_s, bestOf(20, [&] {
            runBare(db, AddLine, {row.workingId, 7});
            runBare(db, u"SELECT * FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {row.workingId});
        }));
    // The totals are computed from the sub-total of the lines alone, then the first free receipt
    // number of type 1 is looked up.
    say(engine, u"the totals (sub-total, figures, receipt number), best of 20"_s, bestOf(20, [&] {
            computeTotals({.subTotal = OrderLines::subTotal(db, owner)});
            ReceiptNumbers::firstFree(db, 1);
        }));
    say(engine, u"  floor: the SUM of the lines and the free number, bare"_s, bestOf(20, [&] {
            runBare(db, u"SELECT SUM(VAL_FAC) FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {row.workingId});
            runBare(db, u"SELECT ID_NCCL FROM NCF_CTL2 WHERE COD_TIP = 1 AND USD_NCF = 0 ORDER BY "
                        "ID_NCCL LIMIT 1"_s);
        }));

    // A closed account cannot be closed again, so the step after each round reopens account 0 with
    // six new lines and replaces `next`.
    AccountRow next = openWithLines(db, 6);
    const auto closeNext = [&] {
        // The header is loaded again each round because `next` points to a new row after every
        // reopening; the dereference expects the row to be found.
        auto account = *AccountHeader::load(db, next.rowId);
        // The sub-total, the total and the cash are set to one fixed amount, so the payment covers
        // the total exactly whatever the six lines add up to.
        account.subTotal = Money::fromUnits(39000000);
        account.totals.total = account.subTotal;
        account.cash = account.subTotal;
        // A refused closing is only reported; its time still counts.
        if (TableClosing::close(db, account, 1, QDateTime(Day, QTime(21, 0))).outcome !=
            TableClosing::Outcome::Closed)
            std::printf("the closing was refused\n");
    };
    say(engine, u"close an account of six lines (no printing), best of 20"_s,
        bestOf(20, closeNext, [&] { next = openWithLines(db, 6); }));
    // Only SQLite has this setting; FULL is set again afterwards, so the floor below runs under
    // FULL.
    if (isSqlite(db)) {
        // What syncing every commit costs: the setting a power cut could undo.
        run(db, u"PRAGMA synchronous=NORMAL"_s);
        say(engine, u"  the same closing with synchronous=NORMAL (not kept: unsafe)"_s,
            bestOf(20, closeNext, [&] { next = openWithLines(db, 6); }));
        run(db, u"PRAGMA synchronous=FULL"_s);
    }
    // The same writes as bare statements, in one transaction.
    say(engine, u"  floor: the closing's statements in one transaction, bare"_s,
        bestOf(
            20,
            [&] {
                // One transaction, so each round pays for one commit.
                Transaction tx(db);
                runBare(db,
                        u"UPDATE DAT_FAC2 SET EST_FAC = 'FC', COD_EDM = COD_EDM + 1 WHERE "
                        "ID_FAC2 = ? AND EST_FAC = 'TB'"_s,
                        {next.rowId});
                // Takes the lowest unused number of type 1; the USD_NCF = 0 guard in the next
                // UPDATE leaves a number that is already used as it is.
                const qint64 number =
                    scalar(db, u"SELECT ID_NCCL FROM NCF_CTL2 WHERE COD_TIP = 1 AND USD_NCF = 0 "
                               "ORDER BY ID_NCCL LIMIT 1"_s)
                        .toLongLong();
                runBare(db, u"UPDATE NCF_CTL SET USD_NCF = 1 WHERE ID_NCCL = ? AND USD_NCF = 0"_s,
                        {number});
                // Copies the header from the working row, with the number, into DAT_FAC; the new
                // key becomes COD_FAC of the copied lines.
                const qint64 invoice = insertedId(
                    run(db,
                        u"INSERT INTO DAT_FAC (COD_TFC, COD_MSS, FCH_FAC, HRA_FAC, COD_CLT, "
                        "COD_NCCL, TOT_FAC, EST_FAC, COD_TRN, COD_CJA) SELECT 1, COD_MSS, "
                        "FCH_FAC, HRA_FAC, COD_CLT, ?, TOT_FAC, 'FC', COD_TRN, COD_CJA FROM "
                        "DAT_FAC2 WHERE ID_FAC2 = ?"_s,
                        {number, next.rowId}));
                runBare(db,
                        u"INSERT INTO FAC_DTA (COD_FAC, CTD_FAC, COD_PDT, PRE_FAC, VAL_FAC) "
                        "SELECT ?, CTD_FAC, COD_PDT, PRE_FAC, VAL_FAC FROM FAC_DTA12 WHERE "
                        "COD_FAC = ? ORDER BY COD_PDT"_s,
                        {invoice, next.workingId});
                runBare(db, u"DELETE FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {next.workingId});
                runBare(db,
                        u"INSERT INTO USR_BTR (COD_USR, ACC_BTR, FCH_BTR, HRA_BTR) VALUES "
                        "(1, 'Creacion', ?, '09:00:00 PM')"_s,
                        {Day});
                tx.commit();
            },
            [&] { next = openWithLines(db, 6); }));
    // Leaves account 0 free, so a kept database starts its next run with no working lines on it.
    freeAccount(db, 0);
}

} // namespace

// The environment can override the history's sizes. For each engine the schema is initialized, the
// history is generated only into a new database, and then the benchmark rows are added if they are
// missing and the timings run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InventoryHistory history;
    history.invoices = benchEnvInt("QUENDRA_BENCH_INVOICES", int(history.invoices));
    history.lines = benchEnvInt("QUENDRA_BENCH_LINES", int(history.lines));
    history.days = benchEnvInt("QUENDRA_BENCH_DAYS", history.days);
    std::printf("closing bench: %lld invoices, %lld invoice lines over %d days\n",
                static_cast<long long>(history.invoices), static_cast<long long>(history.lines),
                history.days);
    forEachBenchEngine(u"bench_closing_"_s,
                       [&](const QSqlDatabase &db, const char *engine, bool reused) {
                           schema::initialize(db, {false, u"bench-clave"_s});
                           if (!reused)
                               history.generate(db, engine);
                           prepare(db);
                           measure(db, engine);
                       });
    return 0;
}
