/*
 * Drives one table account through a whole service, using two main windows over one fixture
 * database and the CUPS test print queues. A waiter terminal takes an order, sends it to per-zone
 * printers and releases the account; a cash point then reopens it, adds a line, prints only that
 * line and closes the account as an invoice. init seeds parameters, a numbering sequence, one
 * table, four products with kitchen zones and printer routes, a standard comment and two users,
 * then starts and logs in both windows. cleanup closes both windows, flushes deferred deletes and
 * destroys them before the fixture. A second test routes zone 1 to an uninstalled printer and
 * checks that the lines stay unsent until the route is restored.
 */
#include "CupsTestPrinters.h"
#include "PrintingFixture.h"
#include "RecordingResponder.h"
#include "WaiterTerminalSetup.h"

#include "SalesMainWindow.h"
#include "TableListScreen.h"
#include "TableServiceMainWindow.h"
#include "dialogs/ProductByCodeDialog.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"
#include "inventory/stock/StockQuery.h"
#include "invoice/LocalAccountScreen.h"
#include "keypad/WorkingLineStore.h"
#include "tables/AccountOpener.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;
namespace printers = CupsTestPrinters;

namespace {

constexpr int Table = 4;
constexpr int AccountB = 1;
constexpr int Mofongo = 101;
constexpr int Cerveza = 102;
constexpr int Churrasco = 103;
constexpr int Flan = 104;
constexpr int Opening = 100; // BLI_PDT of every product

// Returns the text of each job that printers::waitForJobs yields for the printer. Callers check
// the size themselves before searching the text for product names.
QStringList received(const QString &printer, int count)
{
    QStringList texts;
    for (const QString &job : printers::waitForJobs(printer, count))
        texts << printers::text(job);
    return texts;
}

} // namespace

class TestTableToCashPoint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void waiterToCashPoint();
    void missingKitchenPrinterLeavesLinesUnsent();

private:
    // Opens account AccountB of Table through the waiter's table list. Returns null when the list
    // screen is missing, and otherwise whatever LocalAccountScreen the window holds afterwards.
    LocalAccountScreen *openOnWaiterTerminal();
    // The keypad's context for the product-by-code dialog on this screen.
    OrderEntryContext entryFor(const LocalAccountScreen &screen, int user) const;
    void addByCode(const LocalAccountScreen &screen, const QString &code, int quantity,
                   const QString &comment);
    // Reads EDI_FAC of a product's working line. The tests expect 1 once the line has reached a
    // printer and 0 while it has not. The query filters by product alone, which is unambiguous
    // because each test adds a product only once.
    int lineMark(int product) const;
    QString text(const LocalAccountScreen &screen, const QString &field) const
    {
        return screen.field(field)->text();
    }

    // The fixture is declared first, so even without cleanup it would be destroyed after the
    // windows and the responder.
    std::unique_ptr<PrintingFixture> m_fixture;
    std::unique_ptr<RecordingResponder> m_messages;
    std::unique_ptr<TableServiceMainWindow> m_waiterTerminal;
    std::unique_ptr<SalesMainWindow> m_cashPoint;
    // These hold the ids returned by addUser and by the standard-comment insert in init.
    int m_waiter = 0;
    int m_cashier = 0;
    int m_comment = 0;
};

// The whole test case is skipped when the CUPS test printers are missing. Otherwise printing is
// pointed at that server before any window starts.
void TestTableToCashPoint::initTestCase()
{
    if (!printers::unavailable().isEmpty())
        QSKIP(qPrintable(printers::unavailable()));
    printers::useServer();
}

void TestTableToCashPoint::init()
{
    // The fixture is built anew for each test function, so a missing database skips only that
    // function.
    m_fixture = std::make_unique<PrintingFixture>();
    if (!m_fixture->unavailable().isEmpty())
        QSKIP(qPrintable(m_fixture->unavailable()));
    // Jobs left by an earlier function would otherwise be counted by received().
    printers::clearJobs();
    // A fixed seed makes Random's draws the same on every run.
    Random::seed(19);
    m_messages = std::make_unique<RecordingResponder>();
    const QSqlDatabase db = m_fixture->db();
    // Fixed parameter values keep the totals independent of the fixture's defaults. TCS_PMT is the
    // inactivity time in minutes, as the lock tests show.
    run(db, u"UPDATE DAT_PMT SET IMP_PMT = 18, VDF1_PMT = 0, VDF2_PMT = 0, TCF_PMT = 15, "
            "TCS_PMT = 30"_s);
    // This inserts one NCF sequence with ID 1, and the loop below adds its three serials, all
    // unused. Closing the invoice must mark exactly the one it took.
    run(db, u"INSERT INTO DAT_NCF (ID_NCF, INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM) "
            "VALUES (1, 'A010010010100000001', 1, 3, 0, 0, 0)"_s);
    // arg(serial, 8, 10, '0') pads the serial to eight digits; for example, serial 3 appends
    // 00000003 to the fixed prefix.
    for (int serial = 1; serial <= 3; ++serial) {
        run(db, u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES (1, ?, 0, 0)"_s,
            {u"A0100100101%1"_s.arg(serial, 8, 10, QChar(u'0'))});
    }
    // Table 4 is shown as MESA 3 and gets ten free accounts; the cash point later opens it under
    // the caption MESA 3 - Cuenta 1.
    WaiterTerminalSetup::addTable(db, Table, u"MESA 3"_s);
    // code, name, price with cents, kitchen zone
    const QList<QVariantList> products = {{Mofongo, u"MOFONGO"_s, u"MOF"_s, 395.5, 1},
                                          {Cerveza, u"CERVEZA"_s, u"CER"_s, 150, 2},
                                          {Churrasco, u"CHURRASCO"_s, u"CHU"_s, 650.25, 1},
                                          {Flan, u"FLAN DE COCO"_s, u"FLA"_s, 125, 4}};
    // Each product starts with Opening units (BLI_PDT), so the stock checks below expect Opening
    // minus the units invoiced. The IDN_PDT column holds the short code typed into addByCode.
    for (const QVariantList &p : products) {
        run(db,
            u"INSERT INTO DAT_PDT (ID_PDT, COD_PPP, COD_PPS, NOM_PDT, COD_UND, APL_PDT, PRC_PDT, "
            "BLI_PDT, BLM_PDT, VEX_PDT, DSC_PDT, COD_EDM, IDN_PDT, COD_ZDC) "
            "VALUES (?, 1, 1, ?, 1, 1, ?, ?, 0, 0, '', 0, ?, ?)"_s,
            {p[0], p[1], p[3], Opening, p[2], p[4]});
    }
    // insertedId returns the new comment's id. The steak line carries it as its standard comment,
    // so the kitchen ticket must show TERMINO MEDIO.
    m_comment = int(insertedId(run(
        db, u"INSERT INTO DAT_CMT (NOM_CMT, APL_CMT, DSC_CMT, COD_EDM) VALUES ('TERMINO MEDIO', "
            "1, '', 1)"_s)));
    // Zones 1, 2 and 4 go to separate queues for Table, so the printer a ticket reaches shows
    // which zone's lines it carries. Zone 3 gets no route, and no product uses it.
    for (const auto &[zone, printer] : QList<QPair<int, QString>>{
             {1, printers::Cocina}, {2, printers::Bar}, {4, printers::Postres}})
        m_fixture->route(zone, Table, printer);
    // The waiter is put in group 5, which matches the group that entryFor passes; the cashier is
    // put in group 1.
    m_waiter = m_fixture->folder().addUser(u"MESERO"_s, u"Clave.Mesero1"_s, 5);
    m_cashier = m_fixture->folder().addUser(u"FACTURADOR"_s, u"Clave.Factura1"_s, 1);

    m_waiterTerminal = std::make_unique<TableServiceMainWindow>();
    // An empty handler makes whatever the window does on termination a no-op during the test.
    m_waiterTerminal->setTerminateHandler([] {});
    QVERIFY(m_waiterTerminal->startUp(m_fixture->folder().wdir(), {}));
    // byId's result is dereferenced directly, so the user added above must exist.
    m_waiterTerminal->logIn(*UserAccounts::byId(db, m_waiter));
    m_cashPoint = std::make_unique<SalesMainWindow>();
    m_cashPoint->setTerminateHandler([] {});
    QVERIFY(m_cashPoint->startUp(m_fixture->folder().wdir(), {}));
    m_cashPoint->logIn(*UserAccounts::byId(db, m_cashier));
}

void TestTableToCashPoint::cleanup()
{
    // Handlers are emptied again before closing. Either pointer may be null when init was skipped
    // or stopped early.
    for (auto *main : {static_cast<MainWindowBase *>(m_waiterTerminal.get()),
                       static_cast<MainWindowBase *>(m_cashPoint.get())}) {
        if (main) {
            main->setTerminateHandler([] {});
            main->close();
        }
    }
    // Widgets queued with deleteLater are destroyed now, while the windows and the database still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_waiterTerminal.reset();
    m_cashPoint.reset();
    m_messages.reset();
    m_fixture.reset();
    // Restores the Clock before the next function runs.
    Clock::reset();
}

LocalAccountScreen *TestTableToCashPoint::openOnWaiterTerminal()
{
    auto *tables = m_waiterTerminal->findChild<TableListScreen *>();
    if (!tables)
        return nullptr;
    tables->selectTable(Table);
    tables->openAccount(AccountB);
    return m_waiterTerminal->findChild<LocalAccountScreen *>();
}

// Builds the context with the user given as the argument, a fixed waiter group and name, the
// waiter window's connection, and the screen's line owner and working date. Lines added through it
// therefore land on the working id the screen shows.
OrderEntryContext TestTableToCashPoint::entryFor(const LocalAccountScreen &screen, int user) const
{
    return {.db = m_waiterTerminal->database(),
            .userId = user,
            .userGroup = 5,
            .userName = u"MESERO"_s,
            .screen = OrderScreen::TableService,
            .owner = screen.lineOwner(),
            .workingDate = screen.account().date};
}

// Runs the product-by-code dialog as a user would: search() fills the product from the code, the
// quantity and free comment are typed, and acceptLine() takes the line. The emptied code box shows
// that the line was accepted.
void TestTableToCashPoint::addByCode(const LocalAccountScreen &screen, const QString &code,
                                     int quantity, const QString &comment)
{
    ProductByCodeDialog dialog(entryFor(screen, m_waiter));
    dialog.txtCodigo()->setText(code);
    dialog.search();
    dialog.txtCantidad()->setText(QString::number(quantity));
    dialog.txtComentario()->setText(comment);
    dialog.acceptLine();
    // Ready for the next code.
    QVERIFY(dialog.txtCodigo()->text().isEmpty());
}

int TestTableToCashPoint::lineMark(int product) const
{
    return scalar(m_fixture->db(), u"SELECT EDI_FAC FROM FAC_DTA12 WHERE COD_PDT = ?"_s, {product})
        .toInt();
}

void TestTableToCashPoint::waiterToCashPoint()
{
    const QSqlDatabase db = m_fixture->db();
    LocalAccountScreen *waiter = openOnWaiterTerminal();
    QVERIFY(waiter);
    // The working id is kept to prove later that the cash point reopens the same one.
    const int working = waiter->account().workingId;

    // Three lines: one with a comment, one with a standard comment.
    addByCode(*waiter, u"MOF"_s, 2, u"SIN SAL"_s);
    addByCode(*waiter, u"CER"_s, 3, QString());
    // The steak is inserted directly, because it needs a standard comment id and addByCode has no
    // parameter for one. recompute() runs before insert so the stored amounts follow the price.
    WorkingLine steak;
    steak.product = Churrasco;
    steak.name = u"CHURRASCO"_s;
    steak.price = Money::fromDouble(650.25);
    steak.standardComment = m_comment;
    steak.kitchenZone = 1;
    steak.recompute();
    WorkingLineStore::insert(db, waiter->lineOwner(), steak, m_waiter);
    // totals() is called after each insert made outside the screen, before the grid and the totals
    // are read.
    waiter->totals();
    QCOMPARE(waiter->linesGrid()->rowCount(), 3);
    // One beer goes back before the kitchen sees the order: logged.
    waiter->moveToLine(1);
    waiter->removeUnit();
    // 2 x 395.50 (the cents kept) + 2 x 150 + 650.25
    QCOMPARE(text(*waiter, u"txtSubTotal"_s), u"1,741.25"_s);
    // The total, including whatever the parameters add, is kept to compare with the cash point's
    // figure.
    const QString total = text(*waiter, u"txtTotal"_s);

    m_messages->clear();
    // Only zones with unsent lines print, so this sends one ticket to the kitchen (mofongo and
    // steak) and one to the bar (beer), and nothing to desserts.
    waiter->sendOrder();
    QVERIFY2(m_messages->saw(Kind::Information, u"Ordenes Enviadas."_s),
             qPrintable(m_messages->texts().join(u" | "_s)));
    const QStringList kitchen = received(printers::Cocina, 1);
    QCOMPARE(kitchen.size(), 1);
    for (const QString &expected : {u"MOFONGO"_s, u"SIN SAL"_s, u"CHURRASCO"_s, u"TERMINO MEDIO"_s})
        QVERIFY2(kitchen[0].contains(expected), qPrintable(expected + u"\n"_s + kitchen[0]));
    const QStringList bar = received(printers::Bar, 1);
    QCOMPARE(bar.size(), 1);
    QVERIFY(bar[0].contains(u"CERVEZA"_s));
    // Every line that was sent now carries EDI_FAC 1.
    for (int product : {Mofongo, Cerveza, Churrasco})
        QCOMPARE(lineMark(product), 1);
    // Accepting releases the account. Deferred deletes run before the state is read, and the state
    // is then PR (pending).
    waiter->acceptChanges();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(scalar(db, u"SELECT EST_FAC FROM DAT_FAC2 WHERE COD_MSS = ? AND COD_CTA = ?"_s,
                    {Table, AccountB})
                 .toString(),
             u"PR"_s);

    // The cash point opens the same account and sees what the waiter took.
    const AccountKey key{.table = Table, .account = AccountB};
    LocalAccountScreen *cashier = nullptr;
    // openTableAccount claims the account and hands the claimed row to the factory. The factory
    // builds the cash point's screen, returns null if start() fails, and ties the screen to the
    // window. cashier is captured by reference so the test can use the screen afterwards.
    QWidget *opened = openTableAccount(
        m_cashPoint.get(), m_cashPoint.get(), key, u"MESA 3 - Cuenta 1"_s, true,
        [&](const AccountKey &k, const AccountRow &claimed, const QString &caption) {
            cashier = new LocalAccountScreen(m_cashPoint.get(), k, claimed, caption);
            if (!cashier->start())
                return static_cast<QWidget *>(nullptr);
            m_cashPoint->openTied(nullptr, cashier);
            return static_cast<QWidget *>(cashier);
        });
    QVERIFY(opened);
    QCOMPARE(cashier->account().workingId, working);
    cashier->totals();
    QCOMPARE(cashier->linesGrid()->rowCount(), 3);
    QCOMPARE(text(*cashier, u"txtSubTotal"_s), u"1,741.25"_s);
    QCOMPARE(text(*cashier, u"txtTotal"_s), total);

    // A fourth line; its ticket carries it alone.
    WorkingLine dessert;
    dessert.product = Flan;
    dessert.name = u"FLAN DE COCO"_s;
    dessert.price = Money::fromDouble(125);
    dessert.kitchenZone = 4;
    dessert.recompute();
    WorkingLineStore::insert(db, cashier->lineOwner(), dessert, m_cashier);
    cashier->totals();
    cashier->sendOrder();
    const QStringList desserts = received(printers::Postres, 1);
    QCOMPARE(desserts.size(), 1);
    QVERIFY(desserts[0].contains(u"FLAN DE COCO"_s));
    QVERIFY(!desserts[0].contains(u"MOFONGO"_s) && !desserts[0].contains(u"CERVEZA"_s));
    QCOMPARE(lineMark(Flan), 1);
    QCOMPARE(printers::jobs(printers::Cocina).size(), 1);
    QCOMPARE(printers::jobs(printers::Bar).size(), 1);

    // The whole amount is paid in cash before closing, so the account can be closed as an invoice.
    cashier->payAllInCash();
    m_messages->clear();
    cashier->closeAsInvoice();
    // The first row is taken without a filter, which is this invoice because the test creates no
    // other.
    const auto invoice =
        firstRow(db, u"SELECT ID_FAC, COD_MSS, STOT_FAC, COD_NCCL, FCH_FAC FROM DAT_FAC"_s);
    QVERIFY2(invoice, qPrintable(m_messages->texts().join(u" | "_s)));
    QCOMPARE(invoice->value(1).toInt(), Table);
    // With the flan added, the subtotal is 1,741.25 + 125 = 1,866.25.
    QCOMPARE(Money::fromVariant(invoice->value(2)), Money::fromDouble(1866.25));
    // COD_NCCL names the NCF_CTL row the invoice used, and that serial must now be marked used.
    QCOMPARE(
        scalar(db, u"SELECT USD_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s, {invoice->value(3)}).toInt(),
        1);
    // The invoice has four detail lines (mofongo, beer, steak, flan), while the working lines
    // under the working id are gone and the account is free again (FC).
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM FAC_DTA WHERE COD_FAC = ?"_s, {invoice->value(0)})
                 .toInt(),
             4);
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {working}).toInt(),
             0);
    QCOMPARE(scalar(db, u"SELECT EST_FAC FROM DAT_FAC2 WHERE COD_MSS = ? AND COD_CTA = ?"_s,
                    {Table, AccountB})
                 .toString(),
             u"FC"_s);

    // Stock, the removal log and the user log.
    const QDate day = invoice->value(4).toDate();
    // Two mofongos, two beers (the removed unit was never sold) and one flan leave the stock.
    QCOMPARE(StockQuery::stockOf(db, Mofongo, day), Opening - 2);
    QCOMPARE(StockQuery::stockOf(db, Cerveza, day), Opening - 2);
    QCOMPARE(StockQuery::stockOf(db, Flan, day), Opening - 1);
    // The removed beer is logged in FAC_DTA2 as one unit, with the waiter as COD_USR2.
    QCOMPARE(scalar(db,
                    u"SELECT COUNT(*) FROM FAC_DTA2 WHERE COD_PDT = ? AND CTD_FAC = 1 "
                    "AND COD_USR2 = ?"_s,
                    {Cerveza, m_waiter})
                 .toInt(),
             1);
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM USR_BTR WHERE COD_USR = ? AND ACC_BTR = ?"_s,
                    {m_waiter, u"Inicio de Sesion en, Ventas Mesas"_s})
                 .toInt(),
             1);
}

void TestTableToCashPoint::missingKitchenPrinterLeavesLinesUnsent()
{
    const QSqlDatabase db = m_fixture->db();
    // Zone 1's existing DAT_RIO rows are cleared before the zone is routed to a printer that is
    // not installed.
    run(db, u"DELETE FROM DAT_RIO WHERE COD_ZDC = 1"_s);
    m_fixture->route(1, Table, printers::NotInstalled);
    LocalAccountScreen *waiter = openOnWaiterTerminal();
    QVERIFY(waiter);
    addByCode(*waiter, u"MOF"_s, 1, QString());
    waiter->totals();
    m_messages->clear();
    waiter->sendOrder();
    // A warning that names the missing printer must appear, and the success message must not.
    const bool named =
        std::any_of(m_messages->shown.cbegin(), m_messages->shown.cend(), [](const auto &m) {
            return m.first == Kind::Warning && m.second.contains(printers::NotInstalled);
        });
    QVERIFY2(named, qPrintable(m_messages->texts().join(u" | "_s)));
    QVERIFY(!m_messages->saw(Kind::Information, u"Ordenes Enviadas."_s));
    // The line stays unmarked, so the next sendOrder still includes it, and no job goes to
    // printers::Caja either.
    QCOMPARE(lineMark(Mofongo), 0);
    QVERIFY(printers::jobs(printers::Caja).isEmpty());

    // Once the zone has its printer again, the next ticket carries the line.
    run(db, u"DELETE FROM DAT_RIO WHERE COD_ZDC = 1"_s);
    m_fixture->route(1, Table, printers::Cocina);
    waiter->sendOrder();
    const QStringList kitchen = received(printers::Cocina, 1);
    QCOMPARE(kitchen.size(), 1);
    QVERIFY(kitchen[0].contains(u"MOFONGO"_s));
    QCOMPARE(lineMark(Mofongo), 1);
}

QTEST_MAIN(TestTableToCashPoint)
#include "tst_table_to_cash_point.moc"
