// "&Facturar" on the table account screen: the checks that refuse, the
// receipt printed after the commit, and not again long after its pre-bill.
#include "CupsTestPrinters.h"
#include "PrintingFixture.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"
#include "invoice/LocalAccountScreen.h"
#include "tables/AccountStore.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

using Kind = Messages::Kind;
// Drives the table account screen end to end through a logged-in SalesMainWindow, with a
// PrintingFixture database and the CUPS test printers, and checks two things. The first is when
// the invoice receipt report rptFAC3 gets archived. The second is when an invoice without tax is
// refused. init sets the tax parameters, a range of three receipt numbers, a cashier user and the
// window. open() then claims account 0 of a table, adds one working line and starts the screen,
// and each test totals, pays and closes it. Now is the fixed clock time, 21:00 on the fixture day,
// so every pre-bill age is exact.
const QDateTime Now(PrintingFixture::Day, QTime(21, 0));

} // namespace

class TestAccountClosing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void receiptAfterTheCommit_data();
    void receiptAfterTheCommit();
    void taxAndCardRule_data();
    void taxAndCardRule();

private:
    LocalAccountScreen &open(int table);
    qint64 count(const QString &sql) const { return scalar(m_fixture->db(), sql).toLongLong(); }

    std::unique_ptr<PrintingFixture> m_fixture;
    std::unique_ptr<SalesMainWindow> m_window;
    std::unique_ptr<RecordingResponder> m_messages;
    QPointer<LocalAccountScreen> m_screen;
};

void TestAccountClosing::init()
{
    // Skips before anything is built when the test printers cannot be used. The fixture gets the
    // same check once it exists.
    if (!CupsTestPrinters::unavailable().isEmpty())
        QSKIP(qPrintable(CupsTestPrinters::unavailable()));
    CupsTestPrinters::useServer();
    m_fixture = std::make_unique<PrintingFixture>();
    if (!m_fixture->unavailable().isEmpty())
        QSKIP(qPrintable(m_fixture->unavailable()));
    // With the clock fixed at Now, a pre-bill set billMinutesAgo before it is exactly that old
    // when the screen closes. The seed keeps random values the same on every run.
    Clock::setFixed(Now);
    Random::seed(11);
    m_messages = std::make_unique<RecordingResponder>();
    const QSqlDatabase db = m_fixture->db();
    // IMP_PMT starts at 18 for every test. taxAndCardRule sets it to 0 for its no-tax case.
    run(db, u"UPDATE DAT_PMT SET IMP_PMT = 18, VDF1_PMT = 0, VDF2_PMT = 0, TCF_PMT = 15"_s);
    // One receipt-number range with CNT_NCF 3, then its three NCF_CTL numbers. arg pads the serial
    // to 8 digits with zeros, so serial 2 gives A010010010100000002.
    run(db, u"INSERT INTO DAT_NCF (ID_NCF, INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM) "
            "VALUES (1, 'A010010010100000001', 1, 3, 0, 0, 0)"_s);
    for (int serial = 1; serial <= 3; ++serial) {
        run(db, u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES (1, ?, 0, 0)"_s,
            {u"A0100100101%1"_s.arg(serial, 8, 10, QChar(u'0'))});
    }
    // addUser returns the new user's id, which is looked up again to log the window in as that
    // cashier.
    const int cashier = m_fixture->folder().addUser(u"FACTURADOR"_s, u"Clave.Factura1"_s, 1);
    m_window = std::make_unique<SalesMainWindow>();
    // An empty terminate handler, so a terminate request from the window runs no code in the test.
    m_window->setTerminateHandler([] {});
    QVERIFY(m_window->startUp(m_fixture->folder().wdir(), {}));
    m_window->logIn(*UserAccounts::byId(db, cashier));
}

void TestAccountClosing::cleanup()
{
    // The screen goes first, while the window it was built with still exists. The QPointer is null
    // if the screen was already destroyed, and deleting null does nothing.
    delete m_screen;
    m_window.reset();
    m_messages.reset();
    m_fixture.reset();
    // Releases the fixed clock so later code sees real time again.
    Clock::reset();
}

LocalAccountScreen &TestAccountClosing::open(int table)
{
    const QSqlDatabase db = m_fixture->db();
    // Creates the table's account 0 row in state 'FC' under the name 'Cuenta A', ready for the
    // claim below.
    run(db,
        u"INSERT INTO DAT_FAC2 (ID_FAC, COD_MSS, COD_CTA, EST_FAC, NOM_TEMP, NOM_ORG, "
        "COD_EDM) VALUES (0, ?, 0, 'FC', 'Cuenta A', 'Cuenta A', 0)"_s,
        {table});
    // The claim uses workingId -515, the same id addWorkingLine gets on the next step. That makes
    // the single CHURRASCO line, priced 500, the content of this account.
    const auto claim = AccountStore::claim(db, {.table = table, .account = 0},
                                           {.userId = m_window->IDU_Act,
                                            .userGroup = 1,
                                            .workingId = -515,
                                            .changeStamp = 9,
                                            .workingDate = Now.date(),
                                            .shift = 1,
                                            .cashRegister = 1,
                                            .now = u"08:10:00 PM"_s});
    m_fixture->addWorkingLine(-515, {.product = u"CHURRASCO"_s, .zone = 1, .price = 500});
    m_screen = new LocalAccountScreen(m_window.get(), {.table = table, .account = 0}, claim.row,
                                      u"Generar - Factura (Local)"_s);
    // A reference must be returned, so a failed start aborts the whole run instead of a single
    // test.
    if (!m_screen->start())
        qFatal("the account screen did not start");
    // Messages raised while the screen started are dropped. The tests then see only what totals,
    // payment and closing report.
    m_messages->clear();
    return *m_screen;
}

void TestAccountClosing::receiptAfterTheCommit_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("billMinutesAgo"); // -1: no pre-bill
    QTest::addColumn<bool>("printed");
    // Table 1 prints with no pre-bill or with one 10 minutes old, but not with one 20 minutes old.
    // Table 3 prints even at 20 minutes.
    QTest::newRow("no pre-bill") << 1 << -1 << true;
    QTest::newRow("pre-bill 10 minutes ago") << 1 << 10 << true;
    QTest::newRow("pre-bill 20 minutes ago") << 1 << 20 << false;
    QTest::newRow("pick-up counter, 20 minutes") << 3 << 20 << true;
}

void TestAccountClosing::receiptAfterTheCommit()
{
    QFETCH(int, table);
    QFETCH(int, billMinutesAgo);
    QFETCH(bool, printed);
    LocalAccountScreen &screen = open(table);
    // Marks the account as pre-billed, with HRA2_FAC set billMinutesAgo before Now. For 20,
    // addSecs(-1200) on 21:00 gives 20:40.
    if (billMinutesAgo >= 0) {
        run(m_fixture->db(),
            u"UPDATE DAT_FAC2 SET EDI_FAC = 1, HRA2_FAC = ? WHERE COD_MSS = ? AND COD_CTA = 0"_s,
            {hora_texto(Now.time().addSecs(-60 * billMinutesAgo)), table});
    }
    screen.totals();
    screen.payAllInCash();
    screen.closeAsInvoice();

    // Every row commits exactly one 'FC' invoice of COD_TFC 1. Only the printing differs between
    // rows.
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC WHERE EST_FAC = 'FC' AND COD_TFC = 1"_s), 1);
    QCOMPARE(m_fixture->archived(u"rptFAC3"_s).size(), printed ? 1 : 0);
    // A receipt left unprinted on purpose must not be reported as a printing failure. The joined
    // messages are shown if it is.
    QVERIFY2(!m_messages->texts().join(u'|').contains(u"no se pudo imprimir"_s),
             qPrintable(m_messages->texts().join(u'|')));
}

void TestAccountClosing::taxAndCardRule_data()
{
    QTest::addColumn<bool>("byCard");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no tax, part by card") << true << false;
    QTest::newRow("no tax, cash only") << false << true;
}

void TestAccountClosing::taxAndCardRule()
{
    QFETCH(bool, byCard);
    QFETCH(bool, accepted);
    // The tax rate is set to 0 before open(), so the screen starts with it.
    run(m_fixture->db(), u"UPDATE DAT_PMT SET IMP_PMT = 0"_s);
    LocalAccountScreen &screen = open(1);
    screen.totals();
    if (byCard)
        screen.payAllByCard();
    else
        screen.payAllInCash();
    screen.closeAsInvoice();
    const QString refusal = u"No se puede Facturar sin ITBIS si no es de \r\nRegimen Especial."_s;
    // Only the card payment is refused, with this exact error text. A refused closing stores no
    // invoice and uses no receipt number, while an accepted one stores one invoice and uses
    // exactly one number.
    QCOMPARE(m_messages->saw(Kind::Error, refusal), !accepted);
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC"_s), accepted ? 1 : 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM NCF_CTL WHERE USD_NCF = 1"_s), accepted ? 1 : 0);
}

QTEST_MAIN(TestAccountClosing)
#include "tst_account_closing.moc"
