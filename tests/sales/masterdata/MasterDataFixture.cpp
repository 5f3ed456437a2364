/*
 * Sets up the sales program for master-data window tests and seeds rows into the program folder's
 * database directly with SQL. The constructor fixes the clock and seeds the random generator, so
 * times and generated values repeat from run to run; the destructor restores the clock. start must
 * run before open() or anything else that uses main: it adds a user, builds the window with the
 * master-data openers, starts it and logs in. The add helpers return the inserted id so that later
 * rows can point at it.
 */
#include "MasterDataFixture.h"

#include "customers/MasterDataWindows.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"

using namespace Qt::StringLiterals;
using namespace quendra;

MasterDataFixture::MasterDataFixture() : messages(std::make_unique<RecordingResponder>())
{
    Clock::setFixed(QDateTime(Day, QTime(11, 0)));
    Random::seed(7);
}

MasterDataFixture::~MasterDataFixture()
{
    // The window is destroyed before the responder, and both go before the clock is reset.
    main.reset();
    messages.reset();
    Clock::reset();
}

SalesMainWindow &MasterDataFixture::start(int group)
{
    // Each call adds a new user (USUARIO1, USUARIO2, ...), all with the same password.
    const int id = folder.addUser(u"USUARIO%1"_s.arg(++m_users), u"Clave.Usuario1"_s, group);
    main = std::make_unique<SalesMainWindow>();
    // An empty terminate handler takes the place of whatever the window would otherwise do to
    // terminate.
    main->setTerminateHandler([] {});
    SalesWindowOpeners openers;
    addMasterDataWindows(openers);
    main->setWindowOpeners(openers);
    // qFatal aborts the whole test run.
    if (!main->startUp(folder.wdir(), {}))
        qFatal("the sales program did not start");
    main->logIn(*UserAccounts::byId(db(), id));
    // Cleared so that messages from start-up and login do not enter the tests' comparisons.
    messages->clear();
    return *main;
}

// Lines are joined with "\r\n", as in the refusal text the tests compare against.
QString MasterDataFixture::stillNamed(const QString &what, const QString &users)
{
    return u"Este "_s + what +
           u" no se puede eliminar, porque\r\ntiene Referencias relacionadas\r\n("_s + users +
           u")"_s;
}

QVariant MasterDataFixture::value(const QString &sql, const QVariantList &binds) const
{
    return scalar(db(), sql, binds);
}

int MasterDataFixture::count(const QString &sql, const QVariantList &binds) const
{
    return scalar(db(), sql, binds).toInt();
}

int MasterDataFixture::addSector(const QString &name, int distance)
{
    return int(insertedId(run(
        db(), u"INSERT INTO DAT_SCT (NOM_SCT, COD_DST, DSC_SCT, COD_EDM) VALUES (?, ?, '', 0)"_s,
        {name, distance})));
}

int MasterDataFixture::addCustomer(const QString &name, const QString &phone, int sector)
{
    const int id = int(insertedId(run(
        db(),
        u"INSERT INTO DAT_CLT (NOM_CLT, DCL_CLT, FNAC_CLT, NCTP_CLT, COD_SCT, COD_PCT, SUB_CLT, "
        "DIR_CLT, TL1_CLT, EML_CLT, IMP_CLT, EP1_CLT, EP2_CLT, COD_EDM) "
        "VALUES (?, '', '  /  ', 1, ?, 2, 0, '', ?, '', 1, 1, 1, 5)"_s,
        {name, sector, phone})));
    // Every customer also gets a CLT_DTA row under the same id.
    run(db(),
        u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, FNAC_CLT, COD_PCT, EXT_CLT, EML_CLT, IMP_CLT, "
        "CPD_CLT, COD_EDM) VALUES (?, ?, '  /  ', 2, '0000', '', 1, 1, 5)"_s,
        {id, name});
    return id;
}

int MasterDataFixture::addCompany(const QString &name, int type, const QString &document)
{
    return int(insertedId(run(
        db(), u"INSERT INTO DAT_CCMP (NOM_CCMP, COD_TDCL, DCL_CCMP, COD_EDM) VALUES (?, ?, ?, 5)"_s,
        {name, type, document})));
}

int MasterDataFixture::addTable(const QString &name)
{
    const int id = int(insertedId(run(
        db(),
        u"INSERT INTO DAT_MSS (NOM_MSS, APL_MSS, PDP_MSS, DSC_MSS, COD_EDM) VALUES (?, 1, 0, '', 5)"_s,
        {name})));
    // Each table gets ten account rows, numbered 0 to 9.
    for (int account = 0; account < 10; ++account)
        run(db(),
            u"INSERT INTO DAT_FAC2 (ID_FAC, COD_MSS, COD_CTA, EST_FAC, COD_EDM) "
            "VALUES (0, ?, ?, 'FC', 1)"_s,
            {id, account});
    return id;
}

// The column name is spliced into the SQL text. IDN_FAC is a fixed prefix plus a counter padded to
// six digits, so the first call ends in 000001 and each later call gives a distinct value.
void MasterDataFixture::addInvoiceNaming(const QString &column, int value)
{
    // The column name is the test's own.
    run(db(),
        u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, FCH_FAC, EST_FAC, "_s + column +
            u") VALUES (?, 2, ?, 'FC', ?)"_s,
        {u"20260310%1"_s.arg(++m_invoices, 6, 10, QChar(u'0')), Day, value});
}
