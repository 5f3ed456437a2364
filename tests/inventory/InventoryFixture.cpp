/*
 * Builds each inventory test's starting state. The constructor pins the clock and the random seed,
 * and only when the test database can be reached does it initialise the schema and set the working
 * date to Today. Each add method inserts one row, filling the columns tests never vary with fixed
 * values, and the ones whose table generates a key return it through insert. rows, value and
 * logTexts read back what the code under test wrote, and mainWindow builds a window bound to the
 * same connection with a user already set.
 */
#include "InventoryFixture.h"

#include "InventoryMainWindow.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "schema/Initializer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Shared calendar date for every test. The constructor fixes the clock at 22:15 on this day, so
// dates a test computes from Today agree with what the code under test reads from the clock.
const QDate InventoryFixture::Today(2026, 3, 10);

InventoryFixture::InventoryFixture()
{
    // Set before the availability check, so they hold even for a test that is about to be skipped.
    // The destructor resets only the clock; the random seed stays as set here.
    Clock::setFixed(QDateTime(Today, QTime(22, 15)));
    Random::seed(7);
    // Without a reachable database the fixture stops here with no schema. Tests guard with
    // QUENDRA_REQUIRE_DATABASE right after building the fixture, before adding any rows.
    if (!database.unavailable().isEmpty())
        return;
    // The schema is built on every fixture, so no test sees rows left by another.
    schema::initialize(db(), {false, u"clave-de-prueba"_s});
    // Puts DAT_PMT's working date on the same day as the fixed clock.
    setWorkingDate(Today);
}

InventoryFixture::~InventoryFixture()
{
    Clock::reset();
}

// Common path for the add methods that return a key: runs the insert and narrows the generated id
// to int.
int InventoryFixture::insert(const QString &sql, const QVariantList &binds)
{
    return int(insertedId(run(db(), sql, binds)));
}

int InventoryFixture::addUnit(const QString &name, const QString &symbol)
{
    // Description is always empty and COD_EDM always 0; only the name and symbol vary.
    return insert(
        u"INSERT INTO DAT_UND (NOM_UND, SBL_UND, DSC_UND, COD_EDM) VALUES (?, ?, '', 0)"_s,
        {name, symbol});
}

int InventoryFixture::addClassification(const QString &name, bool direct)
{
    // APL_PPP is always 1, and direct becomes DDT_PPP as 1 or 0.
    return insert(u"INSERT INTO DAT_PPP (NOM_PPP, APL_PPP, DDT_PPP, DSC_PPP, COD_EDM)"
                  " VALUES (?, 1, ?, '', 0)"_s,
                  {name, direct ? 1 : 0});
}

void InventoryFixture::addPresentation(int classification, int number, const QString &name,
                                       Money price, bool direct, bool defaultProduct)
{
    // The key is the caller's number, not a generated one, so nothing is returned. The description
    // is derived from the name, as in "DESCRIPCION PLATO", and APL_PPS is always 1.
    run(db(),
        u"INSERT INTO DAT_PPS (ID_PPS, COD_PPP, NOM_PPS, DDT_PPS, PRC_PPS, PPD_PPS, APL_PPS,"
        " DSC_PPS, COD_EDM) VALUES (?, ?, ?, ?, ?, ?, 1, ?, 0)"_s,
        {number, classification, name, direct ? 1 : 0, price.toVariant(), defaultProduct ? 1 : 0,
         QString(u"DESCRIPCION "_s + name)});
}

int InventoryFixture::addProduct(int classification, int presentation, const QString &name,
                                 int opening, bool listed, int unit)
{
    // opening lands in BLI_PDT and listed in APL_PDT; PRC_PDT is always 0. unit defaults to 0,
    // which is written as 0 rather than NULL.
    return insert(u"INSERT INTO DAT_PDT (COD_PPP, COD_PPS, NOM_PDT, COD_UND, APL_PDT, PRC_PDT,"
                  " BLI_PDT, BLM_PDT, VEX_PDT, DSC_PDT, COD_EDM) VALUES (?, ?, ?, ?, ?, 0, ?, 0,"
                  " 0, '', 0)"_s,
                  {classification, presentation, name, unit, listed ? 1 : 0, opening});
}

int InventoryFixture::addShift(const QString &name)
{
    return insert(u"INSERT INTO DAT_TRN (NOM_TRN, OBS_TRN, COD_EDM) VALUES (?, '', 0)"_s, {name});
}

void InventoryFixture::setWorkingDate(const QDate &date)
{
    // No WHERE clause: every DAT_PMT row gets the date.
    run(db(), u"UPDATE DAT_PMT SET FCH_TRN = ?"_s, {date});
}

int InventoryFixture::addInvoice(const QDate &date, int shift, const QString &state)
{
    // COD_CJA is always 1; the state defaults to "FC".
    return insert(u"INSERT INTO DAT_FAC (FCH_FAC, COD_TRN, COD_CJA, EST_FAC) VALUES (?, ?, 1, ?)"_s,
                  {date, shift, state});
}

void InventoryFixture::addSale(int invoice, int product, int quantity)
{
    run(db(), u"INSERT INTO FAC_DTA (COD_FAC, COD_PDT, CTD_FAC) VALUES (?, ?, ?)"_s,
        {invoice, product, quantity});
}

int InventoryFixture::addCount(const QDate &date, int shift, const QString &state)
{
    // The user columns are fixed at 1 and 0; the state defaults to "PR".
    return insert(u"INSERT INTO DAT_ICT (FCH_ICT, COD_TRN, EST_ICT, COD_USR1, COD_USR2, COD_EDM)"
                  " VALUES (?, ?, ?, 1, 0, 0)"_s,
                  {date, shift, state});
}

void InventoryFixture::addCountLine(int count, int product, int stock, int entries, int outputs,
                                    int counted)
{
    // RCP_ICT is always 0, and counted goes to CDR_ICT.
    run(db(),
        u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT, CDR_ICT,"
        " COD_USR1, COD_USR2, COD_EDM) VALUES (?, ?, ?, 0, ?, ?, ?, 1, 0, 0)"_s,
        {count, product, stock, entries, outputs, counted});
}

int InventoryFixture::addAdjustment(const QDate &date, int shift)
{
    return insert(
        u"INSERT INTO DAT_ACT (FCH_ACT, COD_TRN, COD_USR1, COD_USR2) VALUES (?, ?, 1, 0)"_s,
        {date, shift});
}

void InventoryFixture::addAdjustmentLine(int adjustment, int product, int quantity)
{
    // OBS_ACT is always 'AJUSTE'.
    run(db(),
        u"INSERT INTO ACT_DTA (COD_ACT, COD_PDT, CTD_ACT, OBS_ACT, COD_USR1, COD_USR2)"
        " VALUES (?, ?, ?, 'AJUSTE', 1, 0)"_s,
        {adjustment, product, quantity});
}

int InventoryFixture::rows(const QString &sql, const QVariantList &binds) const
{
    // sql is everything after FROM. For example, rows("DAT_CMT WHERE APL_CMT = 1") runs SELECT
    // COUNT(*) FROM DAT_CMT WHERE APL_CMT = 1.
    return scalar(db(), u"SELECT COUNT(*) FROM "_s + sql, binds).toInt();
}

QVariant InventoryFixture::value(const QString &sql, const QVariantList &binds) const
{
    return scalar(db(), sql, binds);
}

QStringList InventoryFixture::logTexts() const
{
    // Log entries come back in ID_BTR order; tests compare the whole list, so an extra entry fails
    // them.
    QSqlQuery q = run(db(), u"SELECT ACC_BTR FROM USR_BTR ORDER BY ID_BTR"_s);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

std::unique_ptr<InventoryMainWindow> InventoryFixture::mainWindow(int group, int userId)
{
    auto window = std::make_unique<InventoryMainWindow>();
    // Wired directly instead of through a login: the fixture's connection plus the given user id
    // and group.
    window->context().db = db();
    window->IDU_Act = userId;
    window->USG_Act = group;
    window->EST_Ses = 0;
    // A no-op terminate handler, so a termination request from the window does nothing during a
    // test.
    window->setTerminateHandler([] {});
    return window;
}
