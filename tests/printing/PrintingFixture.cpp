/*
 * Builds the shared printing test setting on one ProgramFolder: installed reports, a fixed clock,
 * company data, kitchen zones, tables and a cashier. Its helpers route a table's zones to
 * printers, open table accounts, add working or stored lines and invoices, and find archived PDFs.
 * The constructor does nothing when the folder is unavailable, so tests check unavailable() before
 * calling any helper. Connections opened through secondStation are named and kept by the fixture
 * and removed in its destructor.
 */
#include "PrintingFixture.h"

#include "ReportTestSupport.h"
#include "frame/Clock.h"
#include "frame/Connection.h"
#include "frame/Db.h"

#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace quendra;

PrintingFixture::PrintingFixture()
{
    if (!unavailable().isEmpty())
        return;
    // The clock is fixed at 20:15:30 on Day, which is why the ticket tests look for 08:15:30 PM or
    // 20:15:30.
    Clock::setFixed(QDateTime(Day, QTime(20, 15, 30)));
    test::installReports(m_folder.wdir());
    const QSqlDatabase db = m_folder.db();
    run(db, u"UPDATE DAT_CMP SET NOM_CMP = 'EL FOGON CRIOLLO', RNC_CMP = '101000001'"_s);
    run(db, u"UPDATE DAT_PMT SET NOM1_PMT = 'LEY', IMOD_PMT = ''"_s);
    for (const auto &[id, name] : QList<QPair<int, QString>>{
             {1, u"COCINA"_s}, {2, u"BAR"_s}, {3, u"FREIDORA"_s}, {4, u"POSTRES"_s}})
        run(db, u"INSERT INTO DAT_ZDC (ID_ZDC, NOM_ZDC) VALUES (?, ?)"_s, {id, name});
    for (const auto &[id, name, pickUp] : QList<std::tuple<int, QString, int>>{
             {1, u"SALON 1"_s, 0}, {2, u"SALON 2"_s, 0}, {3, u"PARA LLEVAR"_s, 1}})
        run(db,
            u"INSERT INTO DAT_MSS (ID_MSS, NOM_MSS, APL_MSS, PDP_MSS, POS_MSS) "
            "VALUES (?, ?, 1, ?, ?)"_s,
            {id, name, pickUp, id});
    // The cashier's id fills COD_USR1 and COD_CAMARERO of accounts and of table invoices.
    m_cashier = m_folder.addUser(u"CAJERA"_s, u"Clave.Cajera1"_s, 4);
}

PrintingFixture::~PrintingFixture()
{
    for (const QString &name : std::as_const(m_stations)) {
        // Fetched with open = false so a closed connection is not reopened; it is closed before
        // its name is removed.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlDatabase PrintingFixture::secondStation()
{
    // The data source name and the running count give each call its own connection name.
    const QString name = u"station_%1_%2"_s.arg(m_folder.dataSourceName()).arg(m_stations.size());
    m_stations << name;
    return openSharedDatabase(name, InstallSettings::load(m_folder.wdir()), m_folder.wdir(),
                              m_folder.dataSourceName());
}

int PrintingFixture::printerId(const QString &name)
{
    const QVariant id = scalar(db(), u"SELECT ID_PRT FROM DAT_PRT WHERE NOM_PRT = ?"_s, {name});
    // A missing row gives an invalid or null value, and the printer is then added; routing the
    // same name twice reuses one DAT_PRT row.
    if (id.isValid() && !id.isNull())
        return id.toInt();
    return int(insertedId(run(db(), u"INSERT INTO DAT_PRT (NOM_PRT) VALUES (?)"_s, {name})));
}

void PrintingFixture::route(int zone, int table, const QString &printer)
{
    run(db(), u"INSERT INTO DAT_RIO (COD_ZDC, COD_MSS, COD_PRT) VALUES (?, ?, ?)"_s,
        {zone, table, printerId(printer)});
}

qint64 PrintingFixture::openAccount(int table, int account, int workingId, const QString &name,
                                    const QString &comment)
{
    // Fixed totals: STOT_FAC 300 plus IMP2_FAC 54 make TOT_FAC 354, and the given name fills both
    // NOM_TEMP and NOM_ORG.
    return insertedId(
        run(db(),
            u"INSERT INTO DAT_FAC2 (ID_FAC, COD_MSS, COD_CTA, FCH_FAC, HRA_FAC, COD_CLT, NOM_CLT, "
            "STOT_FAC, IMP_FAC, IMP2_FAC, TOT_FAC, COD_MND, EST_FAC, NOM_TEMP, NOM_ORG, CMT_FAC2, "
            "NTR_FAC, FTR_FAC, COD_USR1, COD_CAMARERO) VALUES (?, ?, ?, ?, '08:05:00 PM', 1, "
            "'CLIENTE GENERAL', 300, 18, 54, 354, 1, 'TB', ?, ?, ?, '    -    -    -    ', "
            "'  -  ', ?, ?)"_s,
            {workingId, table, account, Day, name, name, comment, m_cashier, m_cashier}));
}

// VAL_FAC is price × quantity and MPE_FAC is 1 only for starters. EDI_FAC starts at 0, so every
// new line is unsent.
qint64 PrintingFixture::addLine(const QString &table, qint64 owner, const Line &line)
{
    // The table name is one of two fixed texts, never data.
    return insertedId(run(db(),
                          u"INSERT INTO "_s + table +
                              u" (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, "
                              "MPE_FAC, COD_ZDC, EDI_FAC) VALUES (?, ?, 1, ?, ?, ?, ?, ?, 0)"_s,
                          {owner, line.quantity, line.product, line.price,
                           line.price * line.quantity, line.starter ? 1 : 0, line.zone}));
}

qint64 PrintingFixture::addWorkingLine(qint64 owner, const Line &line)
{
    return addLine(u"FAC_DTA12"_s, owner, line);
}

qint64 PrintingFixture::addStoredLine(qint64 invoiceId, const Line &line)
{
    return addLine(u"FAC_DTA"_s, invoiceId, line);
}

int PrintingFixture::sentMark(qint64 lineId, bool stored) const
{
    return scalar(db(),
                  stored ? u"SELECT EDI_FAC FROM FAC_DTA WHERE ID_DTA = ?"_s
                         : u"SELECT EDI_FAC FROM FAC_DTA12 WHERE ID_DTA = ?"_s,
                  {lineId})
        .toInt();
}

qint64 PrintingFixture::addInvoice(const Invoice &invoice)
{
    const QSqlDatabase db = this->db();
    // Static, so it keeps counting across fixtures in one process: each invoice gets its own
    // receipt number, zero-padded to three digits, and its own IDN_FAC.
    static int serial = 0;
    ++serial;
    const qint64 receipt = insertedId(
        run(db, u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES (1, ?, 1, 0)"_s,
            {u"A010010010200000%1"_s.arg(serial, 3, 10, QChar(u'0'))}));
    int company = 0;
    QString document;
    // A company gets a DAT_CCMP row with a fixed document, and the invoice then stores 2 instead
    // of 1 in NCTP_CLT.
    if (!invoice.company.isEmpty()) {
        document = u"130000009"_s;
        company = int(insertedId(run(
            db,
            u"INSERT INTO DAT_CCMP (NOM_CCMP, COD_TDCL, DCL_CCMP, COD_EDM) VALUES (?, 1, ?, 0)"_s,
            {invoice.company, document})));
    }
    // STOT_FAC 300 plus IMP2_FAC 54 and PMT12_FAC 30 give TOT_FAC 384. A card pays the 384 in
    // PTR_FAC; otherwise PEF_FAC takes 400 in cash and TDV_FAC the 16 left over. Invoices of a
    // kind other than 1 get table 0 and no waiter.
    const bool card = !invoice.card.isEmpty();
    const qint64 id = insertedId(
        run(db,
            u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, COD_MSS, COD_DVY, FCH_FAC, HRA_FAC, HRA2_FAC, "
            "COD_CLT, NOM_CLT, COD_CCMP, DCL_CLT, COD_SCLT, DIR_FAC, NCTP_CLT, COD_NCCL, STOT_FAC, "
            "DES_FAC, IMP_FAC, IMP2_FAC, PMT1_FAC, PMT12_FAC, COD_MND, TOT_FAC, PEF_FAC, PTR_FAC, "
            "NTR_FAC, FTR_FAC, TDV_FAC, EST_FAC, COD_USR1, COD_CAMARERO) VALUES (?, ?, ?, 0, ?, "
            "'07:40:00 PM', '08:15:30 PM', 1, ?, ?, ?, 1, ?, ?, ?, 300, 0, 18, 54, 10, 30, 1, 384, "
            "?, ?, ?, '12-29', ?, ?, ?, ?)"_s,
            {QString(u"20260310201530"_s + QString::number(serial)), invoice.kind,
             invoice.kind == 1 ? invoice.table : 0, Day, invoice.customer, company, document,
             invoice.address, company > 0 ? 2 : 1, receipt, card ? 0 : 400, card ? 384 : 0,
             card ? invoice.card : u"    -    -    -    "_s, card ? 0 : 16, invoice.state,
             m_cashier, invoice.kind == 1 ? m_cashier : 0}));
    // 2 × 100 plus 1 × 100 matches the STOT_FAC of 300; the two lines sit in zones 1 and 2.
    addStoredLine(id, {.product = u"MOFONGO DE CERDO"_s, .zone = 1, .quantity = 2, .price = 100});
    addStoredLine(id, {.product = u"CERVEZA PRESIDENTE"_s, .zone = 2, .price = 100});
    return id;
}

printing::PrintContext PrintingFixture::context(std::chrono::milliseconds answer) const
{
    return {.db = m_folder.db(),
            .wdir = m_folder.wdir(),
            .parent = nullptr,
            .userName = u"CAJERA NOMBRE"_s,
            .printerAnswer = answer};
}

QStringList PrintingFixture::archived(const QString &report) const
{
    const QDir folder(m_folder.wdir() + u"/pdf"_s);
    QStringList paths;
    // The escaped report name must be followed at once by the digit stamp, so "rptFAC322" matches
    // neither "rptFAC322_Entradas_..." nor "rptFAC322M_...".
    const QRegularExpression ofReport(u"^"_s + QRegularExpression::escape(report) +
                                      u"_\\d{8}_\\d{6}_\\d{3}(_\\d+)?\\.pdf$"_s);
    for (const QString &name : folder.entryList({u"*.pdf"_s}, QDir::Files, QDir::Name)) {
        if (ofReport.match(name).hasMatch())
            paths << folder.filePath(name);
    }
    return paths;
}
