/*
 * Builds the data and the running sales main window that the sales query tests work against.
 * startAs creates a user of the given group, registers the query window openers, starts the
 * program in the fixture folder and logs that user in; startup failure ends the run. The add
 * helpers write rows straight into the database with bound SQL and return the id of the new row,
 * so a test can chain them: products into groups and invoice lines, customers into sub-customers
 * and invoices. shoot saves window pictures only when the QUENDRA_SHOTS environment variable names
 * a folder.
 */
#include "QueryFixture.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Money.h"
#include "frame/UserAccounts.h"
#include "queries/QueryWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Every money column is bound through this, as a Money variant rather than a raw double, so stored
// amounts carry Money's precision.
QVariant money(double value)
{
    return Money::fromDouble(value).toVariant();
}

} // namespace

// The fixture clock is fixed at Today, 10:00, so any query that defaults to the current day sees
// the same day on every run.
QueryFixture::QueryFixture() : MainWindowFixture(QDateTime(Today, QTime(10, 0)))
{
    if (!m_folder->unavailable().isEmpty())
        return;
}

SalesMainWindow &QueryFixture::startAs(int group)
{
    // The user name is built from the group, so group 4 gives "USUARIO4"; the returned id is kept
    // for userId() and for the login below.
    m_user = m_folder->addUser(u"USUARIO%1"_s.arg(group), u"Clave.Usuario1"_s, group);
    m_main = std::make_unique<SalesMainWindow>();
    // A no-op terminate handler, so a termination request from the window does nothing while the
    // test process runs.
    m_main->setTerminateHandler([] {});
    // The query window openers must be in place before startUp, so the menu entries that tests
    // trigger can open query windows.
    SalesWindowOpeners openers;
    addQueryWindows(openers);
    m_main->setWindowOpeners(openers);
    // A failed start aborts the whole test run, and the recorded messages joined with " | " become
    // the failure text.
    if (!m_main->startUp(m_folder->wdir(), {}))
        qFatal("VENTAS did not start: %s", qPrintable(m_messages->texts().join(u" | "_s)));
    // Logging in needs the started window and the account of the user just added, looked up by its
    // id.
    m_main->logIn(*UserAccounts::byId(db(), m_user));
    m_main->resize(1300, 850);
    m_main->show();
    // Messages from startup are dropped, so a test's check that nothing was shown only sees what
    // its own steps produced.
    m_messages->clear();
    return *m_main;
}

int QueryFixture::insert(const QString &sql, const QVariantList &binds)
{
    // insertedId is narrowed to int, the id type every helper returns.
    return int(insertedId(run(db(), sql, binds)));
}

int QueryFixture::addInvoice(const QueryInvoice &i)
{
    // An empty number is bound as a null variant rather than an empty text. The subtotal is bound
    // as total minus tax, so i1's 350 with 50 tax stores 300.
    return insert(
        u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, COD_MSS, COD_DVY, TDE_FAC, VDF_FAC, FCH_FAC,"
        " HRA_FAC, HRA2_FAC, COD_CLT, NOM_CLT, COD_CCMP, DCL_CLT, COD_SCLT, DIR_FAC, NCTP_CLT,"
        " COD_NCCL, STOT_FAC, DES_FAC, IMP_FAC, IMP2_FAC, COD_MND, TUS_FAC, TEU_FAC, TOT_FAC,"
        " PEF_FAC, PTR_FAC, NTR_FAC, FTR_FAC, TDV_FAC, EST_FAC, COD_TRN, COD_CJA, COD_USR1,"
        " COD_USR2, COD_EDM, COD_CAMARERO) VALUES (?, 2, 0, ?, 0, ?, ?, '08:00:00', '08:40:00',"
        " ?, '', 0, '', ?, 'CALLE 1', 1, 0, ?, 0, 18, ?, ?, ?, ?, ?, ?, ?, '    -    -    -    ',"
        " '  -  ', ?, ?, ?, 1, 1, ?, 1, 0)"_s,
        {i.number.isEmpty() ? QVariant() : QVariant(i.number), i.courier, money(i.difference),
         i.date, i.customer, i.subCustomer, money(i.total - i.tax), money(i.tax), i.currency,
         i.usRate, i.euroRate, money(i.total), money(i.cash), money(i.card), money(i.change),
         i.state, i.shift, i.modifiedBy});
}

void QueryFixture::addLine(int invoice, int product, int quantity, double price)
{
    // The line value is bound as price times quantity, so 2 x 100 stores 200.
    run(db(),
        u"INSERT INTO FAC_DTA (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT,"
        " COD_CMT, EDP_FAC, EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, COD_EDM, COD_ZDC)"
        " VALUES (?, ?, ?, 'TEXTO DE LA LINEA', ?, ?, '', 0, 0, 0, 0, 1, 0, 0, 0)"_s,
        {invoice, quantity, product, money(price), money(price * quantity)});
}

int QueryFixture::addProduct(const QString &name)
{
    // The first product also seeds the category, subcategory and unit rows that products refer to;
    // later products reuse them.
    if (!scalar(db(), u"SELECT COUNT(*) FROM DAT_PPP"_s).toInt()) {
        run(db(), u"INSERT INTO DAT_PPP (NOM_PPP, APL_PPP, DDT_PPP, DSC_PPP, COD_EDM)"
                  " VALUES ('COMIDA', 1, 0, '', 0)"_s);
        run(db(), u"INSERT INTO DAT_PPS (ID_PPS, COD_PPP, NOM_PPS, DDT_PPS, PRC_PPS, PPD_PPS,"
                  " APL_PPS, DSC_PPS, COD_EDM) SELECT 1, MIN(ID_PPP), 'PLATOS', 0, 0, 0, 1, '', 0"
                  " FROM DAT_PPP"_s);
        run(db(), u"INSERT INTO DAT_UND (NOM_UND, SBL_UND, DSC_UND, COD_EDM)"
                  " VALUES ('UNIDAD', 'UND', '', 0)"_s);
    }
    // Built as INSERT ... SELECT, so the product links to the lowest category id and the lowest
    // unit id. Its list price is always 100, whatever a test later bills on its lines.
    return insert(u"INSERT INTO DAT_PDT (COD_PPP, COD_PPS, NOM_PDT, COD_UND, APL_PDT, PRC_PDT,"
                  " BLI_PDT, BLM_PDT, VEX_PDT, DSC_PDT, COD_EDM, COD_ZDC)"
                  " SELECT MIN(ID_PPP), 1, ?, (SELECT MIN(ID_UND) FROM DAT_UND), 1, 100, 0, 0, 0,"
                  " '', 0, 0 FROM DAT_PPP"_s,
                  {name});
}

int QueryFixture::addGroup(const QString &name, const QList<int> &products)
{
    // The group row goes in first, because its id is needed for each member row; an empty product
    // list leaves a group without members.
    const int group = insert(u"INSERT INTO DAT_GPD (NOM_GPD, COD_EDM) VALUES (?, 0)"_s, {name});
    for (int product : products)
        run(db(), u"INSERT INTO GPD_DTA (COD_GPD, COD_PDT) VALUES (?, ?)"_s, {group, product});
    return group;
}

int QueryFixture::addShift(const QString &name)
{
    return insert(u"INSERT INTO DAT_TRN (NOM_TRN, INI_TRN, FIN_TRN, OBS_TRN, COD_EDM)"
                  " VALUES (?, '15:00:00', '23:00:00', '', 0)"_s,
                  {name});
}

int QueryFixture::addCustomer(const QString &name, const QString &phone)
{
    return insert(u"INSERT INTO DAT_CLT (NOM_CLT, DCL_CLT, FNAC_CLT, NCTP_CLT, COD_SCT, COD_PCT,"
                  " SUB_CLT, DIR_CLT, TL1_CLT, EML_CLT, IMP_CLT, EP1_CLT, EP2_CLT, COD_EDM)"
                  " VALUES (?, '001-0000001-1', '  /  ', 1, 1, 2, 1, '', ?, '', 1, 1, 1, 0)"_s,
                  {name, phone});
}

int QueryFixture::addSubCustomer(int customer, const QString &name)
{
    return insert(u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, FNAC_CLT, COD_PCT, EXT_CLT, EML_CLT,"
                  " IMP_CLT, CPD_CLT, COD_EDM) VALUES (?, ?, '  /  ', 2, '0000', '', 1, 0, 0)"_s,
                  {customer, name});
}

int QueryFixture::addCourier(const QString &name)
{
    // The name is bound twice, once for each of the two name columns.
    return insert(u"INSERT INTO DAT_DVY (NOM_DVY, NDI_DVY, APL_DVY, COD_EDM) VALUES (?, ?, 1, 0)"_s,
                  {name, name});
}

void QueryFixture::shoot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUENDRA_SHOTS");
    // Without the variable or a window nothing is saved, so ordinary test runs write no files.
    if (folder.isEmpty() || !window)
        return;
    // When the window has a parent, the parent is grabbed, so the picture takes in the frame
    // around the window.
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_');
    // Spaces in the data tag become underscores, so name "resumen" with data tag "Por Dia" saves
    // "resumen_Por_Dia.png".
    frame->grab().save(folder + u'/' + name + (tag.isEmpty() ? QString() : u'_' + tag) + u".png"_s);
}
