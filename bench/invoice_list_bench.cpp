// Times the invoice list, its search and the dispatch list over a generated
// history, each beside its raw-SQL floor (the same rows read by the driver
// alone), with the engine's plan of each floor:
//   list      "Mantenimiento - Facturas" opening on its first screen, the next
//             pages as the grid scrolls, its last row, a row in the middle;
//   search    "Buscar - Factura" by number, and by customer (one ordinary
//             customer, and the counter customer that holds half the history);
//   dispatch  "Generar - Despachos" opening over 200 orders in process.
// The history is InventoryHistory (QUENDRA_BENCH_INVOICES invoices, 1 500 000,
// with QUENDRA_BENCH_LINES lines, 10 000 000; on MariaDB one line an invoice
// unless QUENDRA_BENCH_MARIADB_LINES says otherwise, since no list here reads
// them) plus invoice numbers, customers and the orders in process. Generation
// takes minutes: keep the databases between runs with
// QUENDRA_BENCH_SQLITE_FILE=/tmp/quendra_invoice_bench.db and
// QUENDRA_BENCH_MARIADB_DB=bench_invoice_list (BenchEngines.h).
#include "BenchEngines.h"
#include "InventoryHistory.h"

#include "SalesMainWindow.h"
#include "dispatch/DispatchStore.h"
#include "dispatch/OrdersInProcessWindow.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "frame/widgets/PagedQueryModel.h"
#include "invoices/InvoiceHeaderSql.h"
#include "invoices/InvoiceList.h"
#include "invoices/InvoiceSearch.h"
#include "invoices/InvoiceStore.h"
#include "schema/Initializer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Rounds for most timings; the scroll timing uses 10.
constexpr int Rounds = 5;
// Number of customers inserted; even-keyed invoices are spread over them.
constexpr int Customers = 5000;
// How many of the newest invoices are marked as in process for the dispatch list.
constexpr int InProcess = 200;
// The floors read Page + 1 rows, the same count the window statements are asked for through
// edge().
constexpr int Page = PagedQueryModel::DefaultPageSize;

// Prints every message to stderr and answers each with false.
struct Quiet : Messages::Responder
{
    bool respond(Messages::Kind, const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return false;
    }
};

// The marker table is filled in the last transaction of addInvoiceDetails; a missing table raises
// DbError and reads as not ready, so the details are written again.
bool ready(const QSqlDatabase &db)
{
    try {
        return scalar(db, u"SELECT COUNT(*) FROM BENCH_INVOICES_READY"_s).toInt() == 1;
    } catch (const DbError &) {
        return false;
    }
}

// What the invoice windows read beyond InventoryHistory: numbers, customers
// (half the invoices are the counter customer's), the kind, and the newest
// orders still in process.
void addInvoiceDetails(const QSqlDatabase &db, const char *engine)
{
    QElapsedTimer timer;
    timer.start();
    {
        Transaction tx(db);
        // Each pair (A.N, B.N) gives the number A.N + (B.N − 1) × 1024, so (3, 2) gives 1027; the
        // WHERE keeps the numbers up to Customers.
        run(db,
            u"INSERT INTO DAT_CLT (NOM_CLT, TL1_CLT, COD_SCT, COD_PCT, NCTP_CLT, COD_EDM)"
            " SELECT CONCAT('CLIENTE ', A.N + (B.N - 1) * 1024),"
            " CONCAT('(809)', 1000000 + A.N + (B.N - 1) * 1024), 1, 2, 1, 0"
            " FROM BENCH_SEQ A CROSS JOIN BENCH_SEQ B WHERE A.N + (B.N - 1) * 1024 <= ?"_s,
            {Customers});
        tx.commit();
    }
    // Ordinary customers are counted from the first key above 2.
    const qint64 firstCustomer =
        scalar(db, u"SELECT MIN(ID_CLT) FROM DAT_CLT WHERE ID_CLT > 2"_s).toLongLong();
    const qint64 last = scalar(db, u"SELECT MAX(ID_FAC) FROM DAT_FAC"_s).toLongLong();
    // Keys have gaps on MariaDB (bulk inserts): the newest orders by key.
    const qint64 firstInProcess =
        scalar(db, u"SELECT ID_FAC FROM DAT_FAC ORDER BY ID_FAC DESC LIMIT 1 OFFSET ?"_s,
               {InProcess - 1})
            .toLongLong();
    // Keys are updated in ranges of 100000, one transaction each; a largest key of 1500000 gives
    // 15 ranges, (0, 100000] to (1400000, 1500000].
    constexpr qint64 Chunk = 100000;
    for (qint64 from = 0; from < last; from += Chunk) {
        Transaction tx(db);
        // The number is 20000000000000 plus the key, as text. Odd keys get kind 1 and customer 1;
        // even ones get kind 2 and customer firstCustomer + key % Customers, so key 10 gets
        // firstCustomer + 10 under the name 'CLIENTE 11'.
        run(db,
            u"UPDATE DAT_FAC SET IDN_FAC = CONCAT('', 20000000000000 + ID_FAC),"
            " COD_TFC = 2 - ID_FAC % 2,"
            " COD_CLT = If(ID_FAC % 2 = 1, 1, ? + ID_FAC % ?),"
            " NOM_CLT = If(ID_FAC % 2 = 1, 'CLIENTE GENERAL', CONCAT('CLIENTE ', 1 + ID_FAC % ?)),"
            " COD_SCLT = 1, HRA_FAC = '20:30:00'"
            " WHERE ID_FAC > ? AND ID_FAC <= ?"_s,
            {firstCustomer, Customers, Customers, from, from + Chunk});
        tx.commit();
    }
    {
        Transaction tx(db);
        // The marker commits together with the in-process update, so a run stopped earlier leaves
        // ready() false.
        run(db, u"UPDATE DAT_FAC SET EST_FAC = 'PR', COD_TFC = 2 WHERE ID_FAC >= ?"_s,
            {firstInProcess});
        run(db, u"CREATE TABLE BENCH_INVOICES_READY (N INT)"_s);
        run(db, u"INSERT INTO BENCH_INVOICES_READY (N) VALUES (1)"_s);
        tx.commit();
    }
    // Refreshes the statistics so that the plans shown reflect the new columns and customers.
    run(db, isSqlite(db) ? u"ANALYZE"_s : u"ANALYZE TABLE DAT_FAC, DAT_CLT"_s);
    say(engine,
        u"generate: invoice numbers, %1 customers, %2 orders in process"_s.arg(Customers).arg(
            InProcess),
        double(timer.elapsed()));
}

// Any invoice row counts; a missing table reads as no history.
bool hasHistory(const QSqlDatabase &db)
{
    try {
        return exists(db, u"SELECT ID_FAC FROM DAT_FAC LIMIT 1"_s);
    } catch (const DbError &) {
        return false;
    }
}

void generate(const QSqlDatabase &db, const char *engine, qint64 invoices, qint64 lines)
{
    schema::initialize(db, {false, u"bench-clave"_s});
    InventoryHistory history;
    history.invoices = invoices;
    history.lines = lines;
    history.generate(db, engine);
    addInvoiceDetails(db, engine);
}

// A goal above zero is appended to the label; zero leaves the label as it is.
void report(const char *engine, const QString &what, double ms, double goal = 0)
{
    say(engine, goal > 0 ? u"%1 (goal < %2 ms)"_s.arg(what).arg(goal) : what, ms);
}

void measureAll(const QSqlDatabase &db, const char *engine)
{
    std::printf("%-8s history: %lld invoices\n", engine,
                scalar(db, u"SELECT COUNT(*) FROM DAT_FAC"_s).toLongLong());
    SalesMainWindow main;
    // The windows below take their connection from the main window's context.
    main.context().db = db;
    const QString header = invoiceHeaderSelect();

    // The invoice list.
    report(engine, u"floor: first page of the list"_s,
           bestOf(Rounds,
                  [&] { runBare(db, header + u" ORDER BY DAT_FAC.ID_FAC LIMIT ?"_s, {Page + 1}); }),
           0);
    // The plans of the statements the windows run, to show the index each walks.
    const auto plan = [&](const PageStatement &statement, PageStatement::Direction direction) {
        const auto page = statement.edge(direction, Page + 1);
        showPlan(db, page.sql, page.binds);
    };
    plan(PageStatement(header, {}, {u"ID_FAC"_s}), PageStatement::Direction::Forward);
    // Each round of the opening timing replaces the list, and the timings after it use the one
    // opened last.
    std::unique_ptr<InvoiceList> list;
    report(engine, u"list: open, first screen"_s,
           bestOf(Rounds,
                  [&] {
                      list = std::make_unique<InvoiceList>(main);
                      list->show();
                  }),
           200);
    // No undo step: each round fetches the page after those already loaded.
    report(engine, u"list: scroll, next page"_s, bestOf(10, [&] { list->model()->fetchAfter(); }),
           200);
    report(engine, u"list: last row"_s,
           bestOf(Rounds,
                  [&] {
                      // Back to the start in each round, so every move to the last row travels the
                      // whole list.
                      list->moveFirst();
                      list->moveLast();
                  }),
           200);
    // Keys have gaps on MariaDB (bulk inserts): the middle is a key that exists.
    const qint64 middle =
        scalar(db, u"SELECT MIN(ID_FAC) FROM DAT_FAC WHERE ID_FAC >= ?"_s,
               {scalar(db, u"SELECT MAX(ID_FAC) FROM DAT_FAC"_s).toLongLong() / 2})
            .toLongLong();
    report(engine, u"list: move to an invoice in the middle"_s,
           bestOf(Rounds,
                  [&] {
                      list->moveFirst();
                      list->moveToKey(middle);
                  }),
           200);

    // The search.
    auto *search = new InvoiceSearch(list.get());
    search->loadCustomers();
    // The middle invoice's number should match exactly one row; any other count is printed.
    const QString number =
        scalar(db, u"SELECT IDN_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s, {middle}).toString();
    report(engine, u"floor: invoice by number"_s,
           bestOf(Rounds,
                  [&] {
                      runBare(db,
                              u"SELECT ID_FAC, IDN_FAC, FCH_FAC, HRA_FAC, NOM_CLT, COD_CLT, TOT_FAC"
                              " FROM DAT_FAC WHERE IDN_FAC = ?"_s,
                              {number});
                  }),
           0);
    plan(InvoiceStore::byNumber(number), PageStatement::Direction::Forward);
    search->numberField()->setText(number);
    report(engine, u"search: by number"_s, bestOf(Rounds, [&] { search->runSearch(); }), 100);
    if (search->results()->rowCount() != 1)
        std::printf("%-8s search by number found %d rows\n", engine, search->results()->rowCount());
    report(engine, u"search: by number, then the list moves to it"_s,
           bestOf(Rounds,
                  [&] {
                      // Starting from the first row, selecting the result has to move the list
                      // back to the middle.
                      list->moveFirst();
                      search->runSearch();
                      search->selectResult();
                  }),
           100);

    search->byCustomerOption()->setChecked(true);
    // The customer of the first invoice from the middle on that is not customer 1; customer 1
    // holds every odd key, which is half the history.
    const int ordinary =
        scalar(db,
               u"SELECT COD_CLT FROM DAT_FAC WHERE ID_FAC >= ? AND COD_CLT > 1 ORDER BY ID_FAC"
               " LIMIT 1"_s,
               {middle})
            .toInt();
    for (const int customer : {ordinary, 1}) {
        const qint64 count =
            scalar(db, u"SELECT COUNT(*) FROM DAT_FAC WHERE COD_CLT = ?"_s, {customer})
                .toLongLong();
        report(engine, u"floor: last page of customer %1 (%2 invoices)"_s.arg(customer).arg(count),
               bestOf(Rounds,
                      [&] {
                          runBare(
                              db,
                              u"SELECT ID_FAC, IDN_FAC, FCH_FAC, HRA_FAC, NOM_CLT, COD_CLT, TOT_FAC"
                              " FROM DAT_FAC WHERE COD_CLT = ? ORDER BY FCH_FAC DESC, ID_FAC DESC"
                              " LIMIT ?"_s,
                              {customer, Page + 1});
                      }),
               0);
        plan(InvoiceStore::byCustomer(customer), PageStatement::Direction::Backward);
        search->selectCustomer(customer);
        report(engine, u"search: by customer %1"_s.arg(customer),
               bestOf(Rounds, [&] { search->runSearch(); }), 100);
    }
    // Every generated name is 'CLIENTE ' followed by a number up to Customers, so this name is in
    // the list.
    report(engine, u"search: customer list, jump to a name"_s,
           bestOf(Rounds, [&] { search->findCustomer(u"CLIENTE 4321"_s); }), 100);
    // The search is deleted before the list that is its parent.
    delete search;
    list.reset();

    // The dispatch list.
    const auto orders =
        DispatchStore::ordersInProcess().edge(PageStatement::Direction::Forward, Page + 1);
    report(engine, u"floor: first page of the orders in process"_s,
           bestOf(Rounds, [&] { runBare(db, orders.sql, orders.binds); }), 0);
    plan(DispatchStore::ordersInProcess(), PageStatement::Direction::Forward);
    // Reads the key of every invoice in process, InProcess rows after generation.
    report(
        engine, u"floor: every order in process, bare"_s,
        bestOf(Rounds, [&] { runBare(db, u"SELECT ID_FAC FROM DAT_FAC WHERE EST_FAC = 'PR'"_s); }),
        0);
    std::unique_ptr<OrdersInProcessWindow> dispatch;
    report(engine, u"dispatch: open, first screen (%1 in process)"_s.arg(InProcess),
           bestOf(Rounds,
                  [&] {
                      dispatch = std::make_unique<OrdersInProcessWindow>(
                          main, OrdersInProcessWindow::Mode::Dispatch);
                      dispatch->show();
                  }),
           50);
    report(engine, u"dispatch: refresh"_s, bestOf(Rounds, [&] { dispatch->refresh(); }), 50);
    dispatch.reset();
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the windows be created without a display unless a platform is
    // already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Quiet quiet;
    Messages::setResponder(&quiet);
    const int invoices = benchEnvInt("QUENDRA_BENCH_INVOICES", 1500000);
    const int lines = benchEnvInt("QUENDRA_BENCH_LINES", 10000000);
    // On MariaDB the default is one line per invoice.
    const int mariaDbLines = benchEnvInt("QUENDRA_BENCH_MARIADB_LINES", invoices);
    forEachBenchEngine(
        u"bench_inv_"_s, [&](const QSqlDatabase &db, const char *engine, bool reused) {
            // A database counts as ready only once the marker exists; a reused one that already
            // holds a history gets just the invoice details, and any other one is generated in
            // full with its engine's line count.
            if (!ready(db)) {
                QElapsedTimer timer;
                timer.start();
                // A kept database may hold another benchmark's history already.
                if (reused && hasHistory(db))
                    addInvoiceDetails(db, engine);
                else
                    generate(db, engine, invoices, isSqlite(db) ? lines : mariaDbLines);
                std::printf("%-8s generated in %.1f s\n", engine, double(timer.elapsed()) / 1000);
            }
            measureAll(db, engine);
        });
    return 0;
}
