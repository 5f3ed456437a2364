/*
 * End-to-end tests of kitchen order printing on the test CUPS printers. SalePrintouts and
 * KitchenTickets build tickets from the lines of an account, a whole table or a delivery order,
 * print them on the routed printers and archive a PDF of each. Only the lines whose printers took
 * the job are marked as sent. Each test starts with a new PrintingFixture and empty job folders,
 * routes its zones, adds lines and sends them. It then checks what each printer received, the
 * EDI_FAC marks and the returned KitchenResult, and the whole case is skipped without the CUPS
 * test server.
 */
#include "CupsTestPrinters.h"
#include "PrintingFixture.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/report/ReportError.h"
#include "printing/KitchenTickets.h"
#include "printing/SalePrintouts.h"
#include "printing/SaleViews.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::printing;
namespace printers = CupsTestPrinters;

namespace {

// Working ids of two accounts on the same table; each account's working lines are stored under its
// own id.
constexpr int Working = -4242;
constexpr int OtherWorking = -5151;

// The text of every job a printer received since the test began.
QStringList received(const QString &printer)
{
    QStringList texts;
    for (const QString &job : printers::jobs(printer))
        texts << printers::text(job);
    return texts;
}

} // namespace

class TestKitchenTickets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachZoneOnItsPrinters();
    void secondOrderSendsOnlyNewLines();
    void printerThatDoesNotTakeTheJob_data();
    void printerThatDoesNotTakeTheJob();
    void printerNotInstalled();
    void startersHaveTheirOwnSection();
    void wholeTable();
    void deliveryOrderIsNotMarked();
    void lineAddedMeanwhileStaysUnsent();

private:
    std::unique_ptr<PrintingFixture> m_fixture;
};

void TestKitchenTickets::initTestCase()
{
    const QString why = printers::unavailable();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    // Set once before any printing, so every job goes to the test server.
    printers::useServer();
}

void TestKitchenTickets::init()
{
    m_fixture = std::make_unique<PrintingFixture>();
    QUENDRA_REQUIRE_DATABASE(*m_fixture);
    // Jobs left by earlier tests would otherwise be counted by received() and jobs().
    printers::clearJobs();
}

void TestKitchenTickets::cleanup()
{
    m_fixture.reset();
    // The fixture fixes the clock; resetting it keeps the next test from inheriting that time.
    Clock::reset();
}

void TestKitchenTickets::eachZoneOnItsPrinters()
{
    PrintingFixture &f = *m_fixture;
    // Table 1 routes zones 1, 2 and 4; zone 3 is routed only for table 2, so the fries and the
    // zone-0 line end up unrouted.
    f.route(1, 1, printers::Cocina);
    f.route(2, 1, printers::Bar);
    f.route(4, 1, printers::Postres);
    // Table 2's routing must not leak into table 1's tickets.
    f.route(3, 2, printers::Cocina);
    const qint64 account = f.openAccount(1, 0, Working, u"Cuenta A"_s);
    const qint64 flan = f.addWorkingLine(Working, {.product = u"FLAN DE COCO"_s, .zone = 4});
    const qint64 mofongo =
        f.addWorkingLine(Working, {.product = u"MOFONGO"_s, .zone = 1, .quantity = 2});
    const qint64 beer = f.addWorkingLine(Working, {.product = u"CERVEZA"_s, .zone = 2});
    const qint64 fries = f.addWorkingLine(Working, {.product = u"PAPAS FRITAS"_s, .zone = 3});
    const qint64 noZone = f.addWorkingLine(Working, {.product = u"GENERICO"_s, .zone = 0});
    // Another account's line is not this order's.
    f.openAccount(1, 1, OtherWorking, u"Cuenta B"_s);
    f.addWorkingLine(OtherWorking, {.product = u"LANGOSTA"_s, .zone = 1});

    SalePrintouts printouts(f.context());
    const KitchenResult result = printouts.sendAccountOrder(account, Working, 1, u"Cuenta A"_s);

    const QStringList desserts = received(printers::Postres);
    QCOMPARE(desserts.size(), 1);
    QVERIFY(desserts[0].contains(u"FLAN DE COCO"_s));
    for (const QString &other : {u"MOFONGO"_s, u"CERVEZA"_s, u"PAPAS"_s, u"GENERICO"_s})
        QVERIFY2(!desserts[0].contains(other), qPrintable(other));
    // Zones 1 and 2 share one ticket, so COCINA and BAR each get both the mofongo and the beer.
    // The header carries the account, table, user name and fixed clock time.
    for (const QString &printer : {printers::Cocina, printers::Bar}) {
        const QStringList tickets = received(printer);
        QCOMPARE(tickets.size(), 1);
        const QString &t = tickets[0];
        QVERIFY2(t.contains(u"MOFONGO"_s) && t.contains(u"CERVEZA"_s), qPrintable(t));
        for (const QString &other : {u"FLAN"_s, u"PAPAS"_s, u"GENERICO"_s, u"LANGOSTA"_s})
            QVERIFY2(!t.contains(other), qPrintable(printer + u": "_s + other));
        QVERIFY(t.contains(u"Cuenta A"_s));
        QVERIFY(t.contains(u"SALON 1"_s));
        QVERIFY(t.contains(u"CAJERA NOMBRE"_s));
        QVERIFY(t.contains(u"08:15:30 PM"_s) || t.contains(u"20:15:30"_s));
    }

    QCOMPARE(f.sentMark(flan), 1);
    QCOMPARE(f.sentMark(mofongo), 1);
    QCOMPARE(f.sentMark(beer), 1);
    QCOMPARE(f.sentMark(fries), 0);
    QCOMPARE(f.sentMark(noZone), 0);
    QCOMPARE(scalar(f.db(), u"SELECT EDI_FAC FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {OtherWorking})
                 .toInt(),
             0);
    auto sent = result.sentLines;
    std::sort(sent.begin(), sent.end());
    QCOMPARE(sent, (QList<qint64>{flan, mofongo, beer}));
    // The unrouted lines make the result not ok even though every printer took its job, and the
    // problem text counts them.
    QCOMPARE(result.unroutedLines, (QList<qint64>{noZone, fries}));
    QVERIFY(!result.ok());
    QVERIFY(result.missingPrinters.isEmpty() && result.failedPrinters.isEmpty());
    QVERIFY(result.problemText().contains(u"2 producto(s)"_s));
    // Every ticket is also archived.
    QCOMPARE(f.archived(u"rptFAC322"_s).size(), 3);
}

void TestKitchenTickets::secondOrderSendsOnlyNewLines()
{
    PrintingFixture &f = *m_fixture;
    f.route(1, 1, printers::Cocina);
    const qint64 account = f.openAccount(1, 0, Working, u"Cuenta A"_s);
    f.addWorkingLine(Working, {.product = u"MOFONGO"_s, .zone = 1});
    SalePrintouts printouts(f.context());
    QVERIFY(printouts.sendAccountOrder(account, Working, 1, u"Cuenta A"_s).ok());

    // The first order marked MOFONGO as sent, so only the salad goes out on the second ticket.
    const qint64 salad = f.addWorkingLine(Working, {.product = u"ENSALADA VERDE"_s, .zone = 1});
    const KitchenResult second = printouts.sendAccountOrder(account, Working, 1, u"Cuenta A"_s);
    QCOMPARE(second.sentLines, QList<qint64>{salad});
    const QStringList tickets = received(printers::Cocina);
    QCOMPARE(tickets.size(), 2);
    QVERIFY(tickets[1].contains(u"ENSALADA VERDE"_s));
    QVERIFY(!tickets[1].contains(u"MOFONGO"_s));

    // With every line sent, a third order prints nothing and is still ok.
    const KitchenResult third = printouts.sendAccountOrder(account, Working, 1, u"Cuenta A"_s);
    QVERIFY(third.nothingToSend);
    QVERIFY(third.ok());
    QCOMPARE(printers::jobs(printers::Cocina).size(), 2);
}

void TestKitchenTickets::printerThatDoesNotTakeTheJob_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("answerMs");
    QTest::addColumn<QString>("says");

    // The print service itself gives up on a printer that never answers.
    QTest::newRow("printer off") << printers::Apagada << 30000 << u"no recibio"_s;
    // Before the service gives up, the wait runs out and the job is cancelled.
    QTest::newRow("no answer in time") << printers::Apagada << 1500 << u"no respondio"_s;
    QTest::newRow("queue stopped") << printers::Detenida << 30000 << u"detenida"_s;
}

void TestKitchenTickets::printerThatDoesNotTakeTheJob()
{
    QFETCH(QString, printer);
    QFETCH(int, answerMs);
    QFETCH(QString, says);
    PrintingFixture &f = *m_fixture;
    f.route(1, 1, printers::Cocina);
    // Zone 2 goes to the printer under test and zone 1 to a working printer, so the one failure
    // can be told apart from the rest.
    f.route(2, 1, printer);
    const qint64 account = f.openAccount(1, 0, Working, u"Cuenta A"_s);
    const qint64 food = f.addWorkingLine(Working, {.product = u"MOFONGO"_s, .zone = 1});
    const qint64 drink = f.addWorkingLine(Working, {.product = u"CERVEZA"_s, .zone = 2});

    SalePrintouts printouts(f.context(std::chrono::milliseconds(answerMs)));
    const KitchenResult result = printouts.sendAccountOrder(account, Working, 1, u"Cuenta A"_s);

    // The failing printer is listed under failedPrinters, not missingPrinters, and holds no job.
    QCOMPARE(result.failedPrinters, QStringList{printer});
    QVERIFY(result.missingPrinters.isEmpty());
    QVERIFY2(result.problemText().contains(printer), qPrintable(result.problemText()));
    QVERIFY2(result.problemText().contains(says), qPrintable(result.problemText()));
    // The kitchen got the whole order; only the drink, whose printer failed, waits.
    QCOMPARE(received(printers::Cocina).size(), 1);
    QCOMPARE(f.sentMark(food), 1);
    QCOMPARE(f.sentMark(drink), 0);
    QCOMPARE(result.sentLines, QList<qint64>{food});
    QVERIFY(printers::jobs(printer).isEmpty());
}

void TestKitchenTickets::printerNotInstalled()
{
    PrintingFixture &f = *m_fixture;
    // Zone 1 goes to a printer CUPS does not know: it ends in missingPrinters and its line stays
    // unsent, while the dessert on a working printer is still sent.
    f.route(1, 1, printers::NotInstalled);
    f.route(4, 1, printers::Postres);
    const qint64 account = f.openAccount(1, 0, Working, u"Cuenta A"_s);
    const qint64 food = f.addWorkingLine(Working, {.product = u"MOFONGO"_s, .zone = 1});
    const qint64 dessert = f.addWorkingLine(Working, {.product = u"FLAN"_s, .zone = 4});

    SalePrintouts printouts(f.context());
    const KitchenResult result = printouts.sendAccountOrder(account, Working, 1, u"Cuenta A"_s);

    QCOMPARE(result.missingPrinters, QStringList{printers::NotInstalled});
    QVERIFY(result.problemText().contains(printers::NotInstalled));
    QVERIFY(result.problemText().contains(u"no esta instalada"_s));
    QCOMPARE(f.sentMark(food), 0);
    QCOMPARE(f.sentMark(dessert), 1);
    // Never a silent switch to the default printer.
    QVERIFY(printers::jobs(printers::Caja).isEmpty());
    QCOMPARE(received(printers::Postres).size(), 1);
}

void TestKitchenTickets::startersHaveTheirOwnSection()
{
    PrintingFixture &f = *m_fixture;
    f.route(1, 1, printers::Cocina);
    // The account comment given here has to appear on the ticket.
    const qint64 account = f.openAccount(1, 0, Working, u"Cuenta A"_s, u"Alergico al mani"_s);
    f.addWorkingLine(Working, {.product = u"CHURRASCO"_s, .zone = 1});
    f.addWorkingLine(Working, {.product = u"SOPA DE POLLO"_s, .zone = 1, .starter = true});
    SalePrintouts printouts(f.context());
    QVERIFY(printouts.sendAccountOrder(account, Working, 1, u"Cuenta A"_s).ok());

    // A ticket with starters is archived under rptFAC322_Entradas; the exact-name match in
    // archived() keeps it out of the rptFAC322 count.
    QCOMPARE(f.archived(u"rptFAC322_Entradas"_s).size(), 1);
    QVERIFY(f.archived(u"rptFAC322"_s).isEmpty());
    const QString ticket = received(printers::Cocina).value(0);
    const qsizetype starters = ticket.indexOf(u"ENTRADAS"_s);
    const qsizetype soup = ticket.indexOf(u"SOPA DE POLLO"_s);
    const qsizetype mains = ticket.indexOf(u"PLATOS"_s);
    const qsizetype steak = ticket.indexOf(u"CHURRASCO"_s);
    // The order expected is the ENTRADAS heading, the soup, the PLATOS heading, then the steak.
    QVERIFY2(starters >= 0 && starters < soup && soup < mains && mains < steak, qPrintable(ticket));
    QVERIFY(ticket.contains(u"Alergico al mani"_s));
}

void TestKitchenTickets::wholeTable()
{
    PrintingFixture &f = *m_fixture;
    f.route(1, 1, printers::Cocina);
    f.route(4, 1, printers::Postres);
    const qint64 first = f.openAccount(1, 0, Working, u"Cuenta A"_s);
    f.openAccount(1, 1, OtherWorking, u"Cuenta B"_s);
    const qint64 soup = f.addWorkingLine(Working, {.product = u"SOPA"_s, .zone = 1});
    const qint64 steak = f.addWorkingLine(OtherWorking, {.product = u"CHURRASCO"_s, .zone = 1});
    const qint64 cake = f.addWorkingLine(OtherWorking, {.product = u"BIZCOCHO"_s, .zone = 4});
    const qint64 alreadySent = f.addWorkingLine(Working, {.product = u"MOFONGO"_s, .zone = 1});
    // Marked as sent beforehand, so the whole-table ticket must leave it out.
    run(f.db(), u"UPDATE FAC_DTA12 SET EDI_FAC = 1 WHERE ID_DTA = ?"_s, {alreadySent});
    // Another table's account.
    f.openAccount(2, 0, -777, u"Cuenta A"_s);
    // Routed so that the lobster would reach COCINA if table 2's lines were picked up.
    f.route(1, 2, printers::Cocina);
    const qint64 elsewhere = f.addWorkingLine(-777, {.product = u"LANGOSTA"_s, .zone = 1});

    SalePrintouts printouts(f.context());
    // Sends the unsent lines of every account on table 1 together. The result is one COCINA ticket
    // naming both accounts and a POSTRES ticket with the cake, both archived as rptFAC322M.
    const KitchenResult result = printouts.sendWholeTable(1);
    QVERIFY(result.ok());
    const QStringList kitchen = received(printers::Cocina);
    QCOMPARE(kitchen.size(), 1);
    const QString &ticket = kitchen[0];
    for (const QString &wanted :
         {u"MESA COMPLETA"_s, u"SOPA"_s, u"CHURRASCO"_s, u"Cuenta A"_s, u"Cuenta B"_s})
        QVERIFY2(ticket.contains(wanted), qPrintable(wanted + u"\n"_s + ticket));
    for (const QString &unwanted : {u"BIZCOCHO"_s, u"MOFONGO"_s, u"LANGOSTA"_s})
        QVERIFY2(!ticket.contains(unwanted), qPrintable(unwanted));
    QVERIFY(received(printers::Postres).value(0).contains(u"BIZCOCHO"_s));
    QCOMPARE(f.archived(u"rptFAC322M"_s).size(), 2);
    for (const qint64 line : {soup, steak, cake})
        QCOMPARE(f.sentMark(line), 1);
    QCOMPARE(f.sentMark(elsewhere), 0);
    // The lines are marked, but the account row's EDI2_FAC stays 0.
    QCOMPARE(scalar(f.db(), u"SELECT EDI2_FAC FROM DAT_FAC2 WHERE ID_FAC2 = ?"_s, {first}).toInt(),
             0);

    // All of table 1's lines are now sent, so a second call has nothing to send.
    QVERIFY(printouts.sendWholeTable(1).nothingToSend);
}

void TestKitchenTickets::deliveryOrderIsNotMarked()
{
    PrintingFixture &f = *m_fixture;
    f.route(1, 1, printers::Cocina);
    f.route(2, 1, printers::Bar);
    // Delivery orders follow table 1's routing, never another table's.
    f.route(1, 2, printers::Postres);
    // addInvoice stores two lines in zones 1 and 2, so COCINA and BAR each get one ticket, and
    // table 2's route to POSTRES is not used.
    const qint64 order = f.addInvoice(
        {.kind = 2, .state = u"PR"_s, .customer = u"JUAN SOTO"_s, .address = u"C/ DUARTE 12"_s});
    SalePrintouts printouts(f.context());
    const KitchenResult result = printouts.sendDeliveryOrder(order, u"JUAN SOTO"_s);
    QVERIFY(result.ok());
    QCOMPARE(result.sentLines.size(), 2);
    const QString ticket = received(printers::Cocina).value(0);
    QVERIFY2(ticket.contains(u"Delivery a JUAN SOTO"_s), qPrintable(ticket));
    QVERIFY(ticket.contains(u"MOFONGO DE CERDO"_s));
    QCOMPARE(received(printers::Bar).size(), 1);
    QVERIFY(printers::jobs(printers::Postres).isEmpty());
    // The delivery lines are printed, but none of their EDI_FAC marks is set.
    QCOMPARE(
        scalar(f.db(), u"SELECT SUM(EDI_FAC) FROM FAC_DTA WHERE COD_FAC = ?"_s, {order}).toInt(),
        0);
}

void TestKitchenTickets::lineAddedMeanwhileStaysUnsent()
{
    // Station A reads the account's unsent lines; before its tickets are out,
    // station B adds a line to the same account. Only what A printed is marked.
    PrintingFixture &f = *m_fixture;
    f.route(1, 1, printers::Cocina);
    const qint64 account = f.openAccount(1, 0, Working, u"Cuenta A"_s);
    const qint64 soup = f.addWorkingLine(Working, {.product = u"SOPA"_s, .zone = 1});
    const qint64 rice = f.addWorkingLine(Working, {.product = u"ARROZ"_s, .zone = 1});

    KitchenOrder order;
    // The order is built by hand from the lines read now, before station B's insert, instead of
    // through sendAccountOrder.
    order.lines = SaleViews::lines(f.db(), SaleViews::LineSet::UnsentWorking, Working);
    order.routingTable = 1;
    order.header = SaleViews::accountHeader(f.db(), account).value();
    order.report = u"rptFAC322"_s;
    order.account = u"Cuenta A"_s;
    order.markSent = true;

    // Station B's insert goes through its own connection, after A's read.
    const QSqlDatabase stationB = f.secondStation();
    const qint64 juice = insertedId(
        run(stationB,
            u"INSERT INTO FAC_DTA12 (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, "
            "COD_ZDC, EDI_FAC) VALUES (?, 1, 1, 'JUGO DE CHINOLA', 50, 50, 1, 0)"_s,
            {Working}));

    const KitchenResult result = KitchenTickets::send(f.context(), order);
    auto sent = result.sentLines;
    std::sort(sent.begin(), sent.end());
    // Only the ids in order.lines are marked; the juice, added after the read, keeps EDI_FAC 0 and
    // is not on the ticket.
    QCOMPARE(sent, (QList<qint64>{soup, rice}));
    QCOMPARE(f.sentMark(soup), 1);
    QCOMPARE(f.sentMark(rice), 1);
    QCOMPARE(scalar(stationB, u"SELECT EDI_FAC FROM FAC_DTA12 WHERE ID_DTA = ?"_s, {juice}).toInt(),
             0);
    QVERIFY(!received(printers::Cocina).value(0).contains(u"CHINOLA"_s));

    // The next order carries B's line alone.
    SalePrintouts printouts(f.context());
    QCOMPARE(printouts.sendAccountOrder(account, Working, 1, u"Cuenta A"_s).sentLines,
             QList<qint64>{juice});
}

QTEST_MAIN(TestKitchenTickets)
#include "tst_kitchen_tickets.moc"
