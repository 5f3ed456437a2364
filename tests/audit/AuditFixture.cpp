/*
 * Test fixture for the audit program: it starts an AuditMainWindow logged in as a user of a given
 * group and seeds the database directly. Each add helper runs one INSERT that binds the values a
 * test varies and fixes the remaining columns, returning the new row's id through insert where the
 * test needs it. receiptNumber reads back the control rows addReceiptSeries creates.
 */
#include "AuditFixture.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;
using namespace quendra;

// The clock is fixed at ten in the morning of Today and the random seed is fixed, so generated
// values repeat from run to run.
AuditFixture::AuditFixture() : MainWindowFixture(QDateTime(Today, QTime(10, 0)))
{
    Random::seed(11);
    if (!m_folder->unavailable().isEmpty())
        return;
}

AuditMainWindow &AuditFixture::startAs(int group)
{
    // Group 1 reuses user 1; any other group gets a new user named GRUPO followed by the group
    // number, such as GRUPO3, with a matching test key.
    m_user = group == 1
                 ? 1
                 : m_folder->addUser(u"GRUPO%1"_s.arg(group), u"clave.%1"_s.arg(group), group);
    m_main = std::make_unique<AuditMainWindow>();
    // Any termination the window asks for is ignored, so the test process keeps running.
    m_main->setTerminateHandler([] {});
    // A failed start aborts the whole run, printing every collected message joined by " | ".
    if (!m_main->startUp(m_folder->wdir(), {}))
        qFatal("Auditoria did not start: %s", qPrintable(m_messages->texts().join(u" | "_s)));
    // The result of byId is dereferenced, so the chosen user must exist.
    m_main->logIn(*UserAccounts::byId(db(), m_user));
    m_main->resize(1200, 800);
    m_main->show();
    return *m_main;
}

int AuditFixture::insert(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(db(), sql, binds);
    // The id the database gave the inserted row, narrowed to int.
    return int(insertedId(q));
}

QVariant AuditFixture::value(const QString &sql, const QVariantList &binds) const
{
    return scalar(db(), sql, binds);
}

int AuditFixture::addShift(const QString &name)
{
    return insert(u"INSERT INTO DAT_TRN (NOM_TRN, INI_TRN, FIN_TRN, OBS_TRN, COD_EDM)"
                  " VALUES (?, '15:00:00', '23:00:00', '', 0)"_s,
                  {name});
}

int AuditFixture::addSector(const QString &name, int distance)
{
    return insert(
        u"INSERT INTO DAT_SCT (NOM_SCT, COD_DST, DSC_SCT, COD_EDM) VALUES (?, ?, '', 0)"_s,
        {name, distance});
}

int AuditFixture::addCustomer(const QString &name, int sector, const QString &document,
                              const QString &phone)
{
    // This counter is static and shared by every fixture in the process: the first generated phone
    // ends in 0101, the next in 0102; an explicit phone leaves it untouched.
    static int phones = 100;
    const QString tel =
        phone.isEmpty() ? u"(809)555-%1"_s.arg(++phones, 4, 10, QChar(u'0')) : phone;
    return insert(u"INSERT INTO DAT_CLT (NOM_CLT, DCL_CLT, FNAC_CLT, NCTP_CLT, COD_SCT, COD_PCT,"
                  " SUB_CLT, DIR_CLT, TL1_CLT, EML_CLT, IMP_CLT, EP1_CLT, EP2_CLT, COD_EDM)"
                  " VALUES (?, ?, '  /  ', 1, ?, 2, 0, '', ?, '', 1, 1, 1, 0)"_s,
                  {name, document, sector, tel});
}

int AuditFixture::addSubCustomer(int customer, const QString &name, const QString &extension)
{
    // An empty extension is stored as 0000.
    return insert(u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, FNAC_CLT, COD_PCT, EXT_CLT, EML_CLT,"
                  " IMP_CLT, CPD_CLT, COD_EDM) VALUES (?, ?, '  /  ', 2, ?, '', 1, 0, 0)"_s,
                  {customer, name, extension.isEmpty() ? u"0000"_s : extension});
}

int AuditFixture::addCompany(const QString &name, const QString &document)
{
    return insert(u"INSERT INTO DAT_CCMP (NOM_CCMP, COD_TDCL, DCL_CCMP, COD_EDM)"
                  " VALUES (?, 1, ?, 0)"_s,
                  {name, document});
}

int AuditFixture::addCourier(const QString &name)
{
    return insert(u"INSERT INTO DAT_DVY (NOM_DVY, NDI_DVY, APL_DVY, COD_EDM) VALUES (?, ?, 1, 0)"_s,
                  {name, name});
}

int AuditFixture::addTable(const QString &name)
{
    return insert(u"INSERT INTO DAT_MSS (NOM_MSS, APL_MSS, PDP_MSS, DSC_MSS, COD_EDM)"
                  " VALUES (?, 1, 0, '', 0)"_s,
                  {name});
}

int AuditFixture::addInvoice(const TestInvoice &i)
{
    const auto money = [](double v) { return Money::fromDouble(v).toVariant(); };
    // Binds follow the ? marks: total fills both STOT_FAC and TOT_FAC, tax goes to IMP2_FAC, and
    // each surcharge fills two columns. DES_FAC is fixed at 0 and IMP_FAC at 18, with times 08:00
    // and 08:30.
    return insert(
        u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, COD_MSS, COD_DVY, TDE_FAC, VDF_FAC, FCH_FAC,"
        " HRA_FAC, HRA2_FAC, COD_CLT, NOM_CLT, COD_CCMP, DCL_CLT, COD_SCLT, DIR_FAC, NCTP_CLT,"
        " COD_NCCL, STOT_FAC, DES_FAC, IMP_FAC, IMP2_FAC, PMT1_FAC, PMT12_FAC, PMT2_FAC,"
        " PMT22_FAC, COD_MND, TUS_FAC, TEU_FAC, TOT_FAC, PEF_FAC, PTR_FAC, NTR_FAC, FTR_FAC,"
        " TDV_FAC, EST_FAC, COD_TRN, COD_CJA, COD_USR1, COD_USR2, COD_EDM, COD_CAMARERO)"
        " VALUES (NULL, ?, ?, ?, ?, 0, ?, '08:00:00', '08:30:00', ?, ?, ?, '', ?, 'CALLE 1', 1,"
        " ?, ?, 0, 18, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', 0, ?, ?, 1, 1, 0, 1, 0)"_s,
        {i.kind,
         i.table,
         i.courier,
         i.minutes,
         i.date,
         i.customer,
         i.customerName,
         i.company,
         i.subCustomer,
         i.receipt,
         money(i.total),
         money(i.tax),
         money(i.surcharge1),
         money(i.surcharge1),
         money(i.surcharge2),
         money(i.surcharge2),
         i.currency,
         i.usRate,
         i.euroRate,
         money(i.total),
         money(i.cash),
         money(i.card),
         i.state,
         i.shift});
}

void AuditFixture::addLine(int invoice, int product, int quantity, double price)
{
    // VAL_FAC is price times quantity, so 3 at 150.00 stores 450.00.
    run(db(),
        u"INSERT INTO FAC_DTA (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, COD_USR1,"
        " COD_USR2, COD_EDM) VALUES (?, ?, ?, 'LINEA', ?, ?, 1, 0, 0)"_s,
        {invoice, quantity, product, Money::fromDouble(price).toVariant(),
         Money::fromDouble(price * quantity).toVariant()});
}

int AuditFixture::addProduct(const QString &code, const QString &name, int opening)
{
    // The first product also creates one classification, one subclassification with id 1 and one
    // unit; every product then refers to them through MIN(ID_PPP), COD_PPS 1 and MIN(ID_UND).
    if (!scalar(db(), u"SELECT COUNT(*) FROM DAT_PPP"_s).toInt()) {
        run(db(), u"INSERT INTO DAT_PPP (NOM_PPP, APL_PPP, DDT_PPP, DSC_PPP, COD_EDM)"
                  " VALUES ('COMIDA', 1, 0, '', 0)"_s);
        run(db(), u"INSERT INTO DAT_PPS (ID_PPS, COD_PPP, NOM_PPS, DDT_PPS, PRC_PPS, PPD_PPS,"
                  " APL_PPS, DSC_PPS, COD_EDM) SELECT 1, MIN(ID_PPP), 'PLATOS', 0, 0, 0, 1, '', 0"
                  " FROM DAT_PPP"_s);
        run(db(), u"INSERT INTO DAT_UND (NOM_UND, SBL_UND, DSC_UND, COD_EDM)"
                  " VALUES ('UNIDAD', 'UND', '', 0)"_s);
    }
    // Price fixed at 100; opening goes to BLI_PDT and code to IDN_PDT.
    return insert(u"INSERT INTO DAT_PDT (COD_PPP, COD_PPS, NOM_PDT, COD_UND, APL_PDT, PRC_PDT,"
                  " BLI_PDT, BLM_PDT, VEX_PDT, DSC_PDT, COD_EDM, IDN_PDT, COD_ZDC)"
                  " SELECT MIN(ID_PPP), 1, ?, (SELECT MIN(ID_UND) FROM DAT_UND), 1, 100, ?, 0, 0,"
                  " '', 0, ?, 0 FROM DAT_PPP"_s,
                  {name, opening, code});
}

void AuditFixture::addRemovedLine(int owner, int type, int product, int quantity, double price)
{
    // owner is stored as COD_FAC and type as COD_TIP, dated Today at 09:00, with VAL_FAC price
    // times quantity.
    run(db(),
        u"INSERT INTO FAC_DTA2 (COD_FAC, COD_TIP, COD_TRN, COD_CJA, FCH_FAC, HRA_FAC, CTD_FAC,"
        " COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, COD_USR1,"
        " COD_USR2, COD_EDM) VALUES (?, ?, 0, 0, ?, '09:00:00', ?, ?, 'QUITADO', ?, ?, '', 0, 0,"
        " 0, 1, 1, 0)"_s,
        {owner, type, Today, quantity, product, Money::fromDouble(price).toVariant(),
         Money::fromDouble(price * quantity).toVariant()});
}

int AuditFixture::addCancellation(int user, const QDate &date, const QString &time, double total)
{
    // Invoice type, table, customer and sub-customer are fixed at 1, account and courier at 0.
    return insert(u"INSERT INTO FAC_CLD (COD_USR, FCH_FAC, HRA_FAC, COD_TFC, COD_MSS, COD_CTA,"
                  " COD_DVY, COD_CLT, COD_CCMP, COD_SCLT, TOT_FAC)"
                  " VALUES (?, ?, ?, 1, 1, 0, 0, 1, 0, 1, ?)"_s,
                  {user, date, time, Money::fromDouble(total).toVariant()});
}

int AuditFixture::addCashCount(const QDate &date, int shift, double cash, double payments,
                               double cards, double invoicedCash, double invoicedCards)
{
    const auto m = [](double v) { return Money::fromDouble(v).toVariant(); };
    // cash, payments and cards fill MTE, MPG and MTT, the two invoiced amounts fill BEF and BTR,
    // and the other four counts stay 0.
    return insert(u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, MTE_CDE, MPG_CDE, MTT_CDE,"
                  " BEF_FAC, BTR_FAC, NPE_FAC, VPE_FAC, NDC_FAC, VDC_FAC, COD_USR1, COD_USR2,"
                  " EST_CDE, COD_EDM) VALUES (?, ?, 1, ?, ?, ?, ?, ?, 0, 0, 0, 0, 1, 0, 1, 0)"_s,
                  {date, shift, m(cash), m(payments), m(cards), m(invoicedCash), m(invoicedCards)});
}

int AuditFixture::addComplaint(const QDate &date, int customer, const QString &text)
{
    return insert(u"INSERT INTO DAT_RDQ (FCH_RDQ, COD_CLT, DSC_RDQ, COD_USR1, COD_USR2, COD_EDM)"
                  " VALUES (?, ?, ?, 0, 0, 0)"_s,
                  {date, customer, text});
}

int AuditFixture::addReceiptSeries(int type, int count, int used, int minimum)
{
    // The type is padded to two digits after A01000000, so type 2 gives A0100000002.
    const QString prefix = u"A01000000%1"_s.arg(type, 2, 10, QChar(u'0'));
    // The series records prefix + 00000001 as its start with USD_NCF 0; only the control rows
    // carry the used marks.
    const int series = insert(u"INSERT INTO DAT_NCF (INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF,"
                              " COD_EDM) VALUES (?, ?, ?, 0, ?, 0)"_s,
                              {QString(prefix + u"00000001"_s), type, count, minimum});
    for (int n = 1; n <= count; ++n) {
        // Suffixes are offset by series * 100, so series 3 with count 2 gets 00000301 and
        // 00000302; the first `used` rows are marked used.
        run(db(), u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES (?, ?, ?, 0)"_s,
            {series, QString(prefix + u"%1"_s.arg(n + series * 100, 8, 10, QChar(u'0'))),
             n <= used ? 1 : 0});
    }
    return series;
}

int AuditFixture::receiptNumber(int series, int index) const
{
    // index counts from 0 in ID_NCCL order, so index 0 is the series' first control row.
    return scalar(db(),
                  u"SELECT ID_NCCL FROM NCF_CTL WHERE COD_NCF = ? ORDER BY ID_NCCL"
                  " LIMIT 1 OFFSET ?"_s,
                  {series, index})
        .toInt();
}

int AuditFixture::addCount(const QDate &date, int shift)
{
    // Every count is stored with state CE and user 1.
    return insert(u"INSERT INTO DAT_ICT (FCH_ICT, COD_TRN, EST_ICT, COD_USR1, COD_USR2, COD_EDM)"
                  " VALUES (?, ?, 'CE', 1, 0, 0)"_s,
                  {date, shift});
}

void AuditFixture::addCountLine(int count, int product, int stock, int received, int entries,
                                int outputs, int counted)
{
    // The seven quantities are stored as given; nothing is derived from them.
    run(db(),
        u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT, CDR_ICT,"
        " COD_USR1, COD_USR2, COD_EDM) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0, 0)"_s,
        {count, product, stock, received, entries, outputs, counted});
}

int AuditFixture::addShiftAdjustment(const QDate &date, int shift)
{
    return insert(
        u"INSERT INTO DAT_ACT (FCH_ACT, COD_TRN, COD_USR1, COD_USR2) VALUES (?, ?, 1, 0)"_s,
        {date, shift});
}

void AuditFixture::addShiftAdjustmentLine(int adjustment, int product, int quantity)
{
    // Every line carries the remark AJUSTE.
    run(db(),
        u"INSERT INTO ACT_DTA (COD_ACT, COD_PDT, CTD_ACT, OBS_ACT, COD_USR1, COD_USR2)"
        " VALUES (?, ?, ?, 'AJUSTE', 1, 0)"_s,
        {adjustment, product, quantity});
}
