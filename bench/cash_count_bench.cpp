// Times generating a cash count over one shift of 2,000 invoices inside a
// large history (InventoryHistory with amounts: 1.5 million invoices over five
// years), on SQLite and, when a test server is configured, on MariaDB: the
// shift's balances alone, and the whole generation (the guard's claim, the
// balances, the stored amounts and the log row in their transactions), each
// beside its raw-SQL floor. The benchmark shift is register 2, shift 1 of the
// last day, added (with a removed-line and cancellation log over the whole
// history) when the history lacks it. Sizes as in the inventory bench:
// QUENDRA_BENCH_INVOICES, QUENDRA_BENCH_LINES, QUENDRA_BENCH_DAYS; the kept
// databases and the engines as BenchEngines.h says.
#include "BenchEngines.h"
#include "InventoryHistory.h"
#include "cash/CashCountStore.h"
#include "cash/ShiftBalances.h"
#include "frame/Db.h"
#include "schema/Initializer.h"
#include "session/CashCountGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Invoices in the benchmark shift. addShift also treats this many as proof that the shift is
// already present.
constexpr int ShiftInvoices = 2000;
constexpr int BenchRegister = 2;

// The benchmark shift's invoices in the three currencies, and the logs of
// removed lines and cancelled accounts spread over the whole history.
void addShift(const QSqlDatabase &db, const ShiftContext &shift)
{
    // With at least 2000 invoices already on that date, shift and register (for example, in a kept
    // database), nothing is added, not even the logs.
    if (scalar(db,
               u"SELECT COUNT(*) FROM DAT_FAC WHERE FCH_FAC = ? AND COD_TRN = ? AND COD_CJA = ?"_s,
               {shift.date, shift.shift, shift.cashRegister})
            .toInt() >= ShiftInvoices)
        return;
    // One transaction holds the shift and the logs. The insert is prepared once and executed 2000
    // times.
    Transaction tx(db);
    QSqlQuery insert(db);
    insert.prepare(u"INSERT INTO DAT_FAC (COD_TFC, FCH_FAC, HRA_FAC, COD_MND, TUS_FAC, TEU_FAC,"
                   " TOT_FAC, PEF_FAC, PTR_FAC, TDV_FAC, EST_FAC, COD_TRN, COD_CJA, COD_USR1,"
                   " COD_USR2, COD_EDM) VALUES (2, ?, '12:00:00', ?, 58.5, 63.75, ?, ?, ?, ?,"
                   " ?, ?, ?, 1, 0, 1)"_s);
    for (int i = 0; i < ShiftInvoices; ++i) {
        // The totals cycle through 97 values: (400 + i % 97)·Scale + 2500 units. For i = 0 that is
        // 400·Scale + 2500.
        const Money total = Money::fromUnits((400 + i % 97) * Money::Scale + 2500);
        // Every fifth invoice also has 1 204 000 units on card.
        const Money card = i % 5 == 0 ? Money::fromUnits(1204000) : Money();
        // Cash exceeds what the total leaves after card by (i % 13)·7500 units. For i = 1: no
        // card, cash = total + 7500, and the change column gets 7500.
        const Money cash = total - card + Money::fromUnits((i % 13) * 7500);
        // The order follows the placeholders: date, currency 1..3 by i % 3, total, cash, card,
        // change, state (one in fifty voided), shift, register.
        const QVariantList values = {shift.date,
                                     1 + i % 3,
                                     total.toVariant(),
                                     cash.toVariant(),
                                     card.toVariant(),
                                     (cash + card - total).toVariant(),
                                     i % 50 == 0 ? u"AN"_s : u"FC"_s,
                                     shift.shift,
                                     shift.cashRegister};
        for (const QVariant &v : values)
            insert.addBindValue(v);
        if (!insert.exec())
            throw DbError(u"bench shift"_s, insert.lastError(), insert.lastQuery());
    }
    // Logs are added only while FAC_DTA2 is empty. They cover every 8th invoice as a removed line
    // and every 40th as a cancelled account, across the whole history including the new shift.
    if (scalar(db, u"SELECT COUNT(*) FROM FAC_DTA2"_s).toInt() == 0) {
        run(db, u"INSERT INTO FAC_DTA2 (COD_FAC, COD_TIP, COD_TRN, COD_CJA, FCH_FAC, HRA_FAC,"
                " CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, COD_USR1, COD_USR2, COD_EDM)"
                " SELECT ID_FAC, 1, 0, 0, FCH_FAC, '10:00:00', 1, 1, 'QUITADO', 85.5, 85.5, 1, 1, 0"
                " FROM DAT_FAC WHERE ID_FAC % 8 = 0"_s);
        run(db, u"INSERT INTO FAC_CLD (COD_USR, FCH_FAC, HRA_FAC, COD_TFC, COD_MSS, COD_CTA,"
                " COD_DVY, COD_CLT, COD_CCMP, COD_SCLT, TOT_FAC)"
                " SELECT 1, FCH_FAC, '11:00:00', 1, 1, 0, 0, 0, 0, 0, 640.25"
                " FROM DAT_FAC WHERE ID_FAC % 40 = 0"_s);
    }
    tx.commit();
    // Statistics are refreshed after the load. On MariaDB only the tables the count reads are
    // analysed.
    if (isSqlite(db))
        run(db, u"ANALYZE"_s);
    else
        run(db, u"ANALYZE TABLE DAT_FAC, FAC_DTA2, FAC_CLD, DAT_CDE"_s);
}

void benchCount(const QSqlDatabase &db, const char *engine, const ShiftContext &shift)
{
    // Shift binds in the order date, shift, register. They are reused by the plan, the count print
    // and every floor below.
    const QVariantList binds = {shift.date, shift.shift, shift.cashRegister};
    showPlan(db, ShiftBalances::invoicesSql(), binds);
    // Computed once. Its cash and card are printed here and copied into every timed cash count.
    const ShiftBalances b = ShiftBalances::of(db, shift);
    std::printf("%-8s shift of %d invoices: cash %s, card %s; %d removed units, %d cancelled\n",
                engine,
                scalar(db,
                       u"SELECT COUNT(*) FROM DAT_FAC WHERE FCH_FAC = ? AND COD_TRN = ?"
                       " AND COD_CJA = ?"_s,
                       binds)
                    .toInt(),
                qPrintable(b.cash.toDisplayString()), qPrintable(b.card.toDisplayString()),
                b.removedUnits, b.cancelledAccounts);

    say(engine, u"the shift's balances (ShiftBalances::of), best of 10"_s,
        bestOf(10, [&] { ShiftBalances::of(db, shift); }));
    say(engine, u"  floor: the shift's invoice rows read, bare QSqlQuery"_s,
        bestOf(10, [&] { runBare(db, ShiftBalances::invoicesSql(), binds); }));
    // Forward-only, and each row gives up its first six values, so the cost of fetching them is
    // part of the floor.
    say(engine, u"  floor: the same with every value taken, bare QSqlQuery"_s, bestOf(10, [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(ShiftBalances::invoicesSql());
            for (const QVariant &v : binds)
                q.addBindValue(v);
            q.exec();
            while (q.next()) {
                for (int i = 0; i < 6; ++i)
                    q.value(i);
            }
        }));
    say(engine, u"  floor: the engine's own sums (inexact on SQLite), bare"_s, bestOf(10, [&] {
            runBare(db,
                    u"SELECT SUM(PEF_FAC - TDV_FAC), SUM(PTR_FAC) FROM DAT_FAC WHERE FCH_FAC = ?"
                    " AND COD_TRN = ? AND COD_CJA = ? AND EST_FAC = 'FC'"_s,
                    binds);
            runBare(db, u"SELECT SUM(CTD_FAC), SUM(VAL_FAC) FROM FAC_DTA2 WHERE FCH_FAC = ?"_s,
                    {shift.date});
            runBare(db, u"SELECT COUNT(*), SUM(TOT_FAC) FROM FAC_CLD WHERE FCH_FAC = ?"_s,
                    {shift.date});
        }));

    // Each timed round stores its new count's id here. undo deletes that count row and the log row
    // whose text CashCountStore::createdLogText gives for it.
    qint64 id = 0;
    const auto undo = [&] {
        run(db, u"DELETE FROM DAT_CDE WHERE ID_CDE = ?"_s, {id});
        run(db, u"DELETE FROM USR_BTR WHERE ACC_BTR = ?"_s, {CashCountStore::createdLogText(id)});
    };
    say(engine, u"a whole cash count: claim, balances, amounts and log, best of 5"_s,
        bestOf(
            5,
            [&] {
                CashCountGuard::Refusal refusal = CashCountGuard::Refusal::None;
                id = CashCountGuard::startCount(db, shift, 1, &refusal);
                CashCountRow row = *CashCountStore::load(db, id);
                row.cash = b.cash;
                row.card = b.card;
                if (CashCountStore::saveNew(db, row) != CashCountStore::SaveResult::Saved)
                    std::printf("the count was not saved\n");
            },
            undo));
    // The floor writes a row dated 2000-01-01 on register 9, then fills one balance from the
    // engine's own sum over the shift.
    say(engine, u"  floor: the count's two writes with the engine's sums, bare"_s,
        bestOf(
            5,
            [&] {
                QSqlQuery q(db);
                q.exec(u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, EST_CDE, COD_EDM)"
                       " VALUES ('2000-01-01', 1, 9, 1, 0)"_s);
                id = q.lastInsertId().toLongLong();
                runBare(db,
                        u"UPDATE DAT_CDE SET BEF_FAC = (SELECT SUM(PEF_FAC - TDV_FAC) FROM DAT_FAC"
                        " WHERE FCH_FAC = ? AND COD_TRN = ? AND COD_CJA = ? AND EST_FAC = 'FC'),"
                        " COD_EDM = 1 WHERE ID_CDE = ?"_s,
                        {shift.date, shift.shift, shift.cashRegister, id});
            },
            undo));
}

void runOn(const QSqlDatabase &db, const char *engine, const InventoryHistory &history,
           bool generated)
{
    // Generation needs an initialised schema before the history's bulk inserts.
    if (!generated) {
        schema::initialize(db, {false, u"bench-clave"_s});
        history.generate(db, engine);
    }
    // Shift 1 of register 2 on the history's last day.
    const ShiftContext shift{history.last, 1, BenchRegister};
    QElapsedTimer timer;
    timer.start();
    addShift(db, shift);
    say(engine, u"prepare: the benchmark shift and the removal logs"_s, double(timer.elapsed()));
    std::printf("%-8s history: %lld invoices, %lld removed lines, %lld cancellations\n", engine,
                scalar(db, u"SELECT COUNT(*) FROM DAT_FAC"_s).toLongLong(),
                scalar(db, u"SELECT COUNT(*) FROM FAC_DTA2"_s).toLongLong(),
                scalar(db, u"SELECT COUNT(*) FROM FAC_CLD"_s).toLongLong());
    benchCount(db, engine, shift);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InventoryHistory history;
    history.invoices = benchEnvInt("QUENDRA_BENCH_INVOICES", int(history.invoices));
    history.lines = benchEnvInt("QUENDRA_BENCH_LINES", int(history.lines));
    history.days = benchEnvInt("QUENDRA_BENCH_DAYS", history.days);
    // With amounts on, the history's money columns hold values instead of 0.
    history.amounts = true;
    std::printf("cash count bench: %lld invoices, %lld invoice lines over %d days\n",
                static_cast<long long>(history.invoices), static_cast<long long>(history.lines),
                history.days);
    std::fflush(stdout);
    // reused tells runOn that the engine's database already holds a history and that generation is
    // skipped.
    forEachBenchEngine(u"bench_cash_"_s, [&](const QSqlDatabase &db, const char *engine,
                                             bool reused) { runOn(db, engine, history, reused); });
    return 0;
}
