/*
 * Checks how one month's invoices become the 607 sales file and the 608 voids file, through
 * TaxMonthReader, the quendra-db command line and the TaxReportWindow screen. init builds a fresh
 * AuditFixture per test: it writes the legal tip setting to the ini, stores the company RNC and
 * adds two shifts. knownMonth then stores a fixed January through addSale, which derives tax,
 * total and change the way the invoice screens store them. Most tests compare the output byte for
 * byte with the JanuarySales and JanuaryVoids constants, so any change in field order, rounding or
 * line endings shows up at once.
 */
#include "AuditFixture.h"

#include "dayops/InvoiceMove.h"
#include "dgii/TaxLineModel.h"
#include "dgii/TaxReportWindow.h"
#include "dgii/files/TaxMonthReader.h"
#include "frame/AppStyle.h"
#include "frame/Db.h"
#include "frame/SchemaVersion.h"
#include "schema/DbTool.h"
#include "schema/Initializer.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::taxreports;

namespace {

// Any day of a month selects the whole month (a read on 17 March gives period 202603); the
// consumer SQL also uses January and February as the half-open range [January, February).
const QDate January(2026, 1, 1);
const QDate February(2026, 2, 1);

// One stored invoice of the month under test.
struct Sale
{
    // The working date. Month membership follows this value, not the closing time.
    QDate date;
    int type = 1; // NCTP_CLT
    // Text of the fiscal receipt; addSale stores it in NCF_CTL, and an empty text stores COD_NCCL
    // 0 instead.
    QString receipt;
    QString document;
    int currency = 1;
    double subTotal = 0;
    // A percentage; the tax is the sub-total times taxRate / 100.
    double taxRate = 18;
    double tip = 0;   // PMT12_FAC, the legal tip of this installation
    double other = 0; // PMT22_FAC
    double cash = 0;
    double card = 0;
    QString state = u"FC"_s;
    int reason = 0;
    int shift = 1;
    // Stored in HRA2_FAC; the opening time is always 11:00:00.
    QString closedAt = u"12:00:00"_s;
};

// Exit code and the captured standard output and error of one quendra-db run.
struct ToolRun
{
    int exitCode = 0;
    QString out;
    QString err;
};

} // namespace

class AuditDgiiTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void monthGivesExactFiles();
    void emptyMonthGivesHeadersOnly();
    void monthBoundariesFollowTheWorkingDate();
    void consumerSummaryEqualsPlainSql();
    void voidReasonColumnComesWithTheUpgrade();
    void commandLineWritesTheFiles();
    void commandLineRefusesBadInput_data();
    void commandLineRefusesBadInput();
    void windowShowsAndSaves();
    void windowFitsTheScreens_data();
    void windowFitsTheScreens();

private:
    int receipt(const QString &text);
    int addSale(const Sale &s);
    void knownMonth();
    ToolRun tool(const QStringList &arguments);
    QByteArray read(const QString &path);

    // Rebuilt in init and reset in cleanup, so every test starts on its own new database.
    std::unique_ptr<AuditFixture> f;
    // Ids returned by addShift; a Sale with shift 1 uses m_morning, and any other value uses
    // m_evening.
    int m_morning = 0;
    int m_evening = 0;
};

void AuditDgiiTest::init()
{
    f = std::make_unique<AuditFixture>();
    // When the fixture could not start, setup stops here, and the database is never touched.
    if (!f->unavailable().isEmpty())
        return;
    f->folder().writeIni("[sales]\nlegal_tip_surcharge=1\n");
    // The header and the file names show this RNC without its dashes, as 130998876.
    run(f->db(), u"UPDATE DAT_CMP SET RNC_CMP = '130-99887-6'"_s);
    m_morning = f->addShift(u"MAÑANA"_s);
    m_evening = f->addShift(u"NOCHE"_s);
}

void AuditDgiiTest::cleanup()
{
    f.reset();
}

int AuditDgiiTest::receipt(const QString &text)
{
    // Adds one receipt row holding the text and returns its new id, which addSale stores as
    // COD_NCCL.
    QSqlQuery q = run(
        f->db(), u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES (1, ?, 1, 0)"_s,
        {text});
    return int(insertedId(q));
}

// The totals as the invoice screens store them: tax on the sub-total, the
// surcharges beside it.
int AuditDgiiTest::addSale(const Sale &s)
{
    // Money carries each step, so the stored values match the figures the files print. For
    // example, 900 at 18% gives tax 162, and with a 90 tip the total is 1152; cash of 1200 leaves
    // a change of 48.
    const Money subTotal = Money::fromDouble(s.subTotal);
    const Money tax = subTotal.times(s.taxRate / 100);
    const Money total = subTotal + tax + Money::fromDouble(s.tip) + Money::fromDouble(s.other);
    // The change can be negative when the customer underpaid: 50 + 9 tax + 5 other = 64, paid 20 +
    // 39 = 59, so the change is -5, which the consumer summary reports as credit.
    const Money change = Money::fromDouble(s.cash) + Money::fromDouble(s.card) - total;
    // Amounts are stored in the sale's own currency, with fixed rates of 58.5 (TUS_FAC) and 64
    // (TEU_FAC). IMP_FAC holds the rate, IMP2_FAC the tax, PMT12_FAC the tip, PMT22_FAC the other
    // surcharge, TDV_FAC the change, COD_TRN the shift id and TAN_FAC the void reason.
    QSqlQuery q = run(
        f->db(),
        u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, COD_MSS, COD_DVY, TDE_FAC, VDF_FAC, FCH_FAC, "
        "HRA_FAC, HRA2_FAC, COD_CLT, NOM_CLT, COD_CCMP, DCL_CLT, COD_SCLT, DIR_FAC, NCTP_CLT, "
        "COD_NCCL, VDP_FAC, STOT_FAC, DES_FAC, IMP_FAC, IMP2_FAC, PMT1_FAC, PMT12_FAC, PMT2_FAC, "
        "PMT22_FAC, COD_MND, TUS_FAC, TEU_FAC, TOT_FAC, PEF_FAC, PTR_FAC, NTR_FAC, FTR_FAC, "
        "TDV_FAC, EST_FAC, COD_TRN, COD_CJA, COD_USR1, COD_USR2, COD_EDM, COD_CAMARERO, TAN_FAC) "
        "VALUES (NULL, 2, 0, 0, 0, 0, ?, '11:00:00', ?, 1, '', 0, ?, 1, '', ?, ?, 0, ?, 0, ?, ?, "
        "10, ?, 0, ?, ?, 58.5, 64, ?, ?, ?, '', '', ?, ?, ?, 1, 1, 0, 0, 0, ?)"_s,
        {s.date, s.closedAt, s.document, s.type, s.receipt.isEmpty() ? 0 : receipt(s.receipt),
         subTotal.toVariant(), s.taxRate, tax.toVariant(), Money::fromDouble(s.tip).toVariant(),
         Money::fromDouble(s.other).toVariant(), s.currency, total.toVariant(),
         Money::fromDouble(s.cash).toVariant(), Money::fromDouble(s.card).toVariant(),
         change.toVariant(), s.state, s.shift == 1 ? m_morning : m_evening, s.reason});
    return int(insertedId(q));
}

// January: each receipt type, a tax-exempt buyer, dollars, tips, two voids,
// consumer receipts above and below the threshold, and the first of February
// a minute after the last sale of January.
void AuditDgiiTest::knownMonth()
{
    // Line one of the expected 607: tax 162 and total 1152, and the cash field shows 1200 less the
    // 48 of change.
    addSale({.date = {2026, 1, 5},
             .type = 2,
             .receipt = u"B0100000001"_s,
             .document = u"130-12345-4"_s,
             .subTotal = 900,
             .tip = 90,
             .cash = 1200});
    // A dollar sale, converted at 58.5: sub-total 17 becomes 994.50, tax 3.06 becomes 179.01, tip
    // 1.7 becomes 99.45, and the card payment of 16.76 becomes 980.46.
    addSale({.date = {2026, 1, 10},
             .type = 3,
             .receipt = u"B1500000001"_s,
             .document = u"401-00234-5"_s,
             .currency = 2,
             .subTotal = 17,
             .tip = 1.7,
             .cash = 5,
             .card = 16.76});
    // Tax-exempt buyer: no tax, the tip still applies.
    addSale({.date = {2026, 1, 20},
             .type = 4,
             .receipt = u"B1400000001"_s,
             .document = u"001-1234567-3"_s,
             .subTotal = 500,
             .taxRate = 0,
             .tip = 50,
             .card = 550});
    // A consumer receipt whose total of 295000 reaches the 250000 threshold, so it gets its own
    // line in the 607. Its closing time of 23:59 is the last of the month.
    addSale({.date = {2026, 1, 31},
             .receipt = u"B0200000010"_s,
             .subTotal = 250000,
             .cash = 300000,
             .closedAt = u"23:59:00"_s});
    // The first of three consumer receipts below the threshold; they appear only in the consumer
    // summary.
    addSale({.date = {2026, 1, 8},
             .receipt = u"B0200000011"_s,
             .subTotal = 100,
             .tip = 10,
             .cash = 128});
    addSale({.date = {2026, 1, 9},
             .receipt = u"B0200000012"_s,
             .currency = 2,
             .subTotal = 10,
             .tip = 1,
             .card = 12.8});
    // The only sale that is underpaid: its change of -5 becomes the credit of 5.00.
    addSale({.date = {2026, 1, 11},
             .receipt = u"B0200000014"_s,
             .subTotal = 50,
             .other = 5,
             .cash = 20,
             .card = 39});
    // A void with reason 1, reported as 01.
    addSale({.date = {2026, 1, 12},
             .type = 2,
             .receipt = u"B0100000002"_s,
             .document = u"130-12345-4"_s,
             .subTotal = 300,
             .cash = 354,
             .state = u"AN"_s,
             .reason = 1});
    // A void without a reason, reported as 04 and raised as the month's single warning.
    addSale({.date = {2026, 1, 25},
             .receipt = u"B0200000013"_s,
             .subTotal = 40,
             .cash = 50,
             .state = u"AN"_s});
    // An order still in process is no sale yet.
    addSale({.date = {2026, 1, 14}, .receipt = u"B0200000015"_s, .subTotal = 80, .state = u"PR"_s});
    // Dated February 1 with a closing time of midnight, so January excludes it and February holds
    // only this sale.
    addSale({.date = {2026, 2, 1},
             .type = 2,
             .receipt = u"B0100000003"_s,
             .document = u"130-12345-4"_s,
             .subTotal = 100,
             .cash = 118,
             .closedAt = u"00:00:00"_s});
}

// Returns an empty array when the file cannot be opened, so a missing file fails the byte
// comparison.
QByteArray AuditDgiiTest::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

ToolRun AuditDgiiTest::tool(const QStringList &arguments)
{
    ToolRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    // Runs the tool in the fixture's working folder, with its output going to in-memory strings.
    schema::DbTool dbTool(f->folder().wdir(), out, err);
    r.exitCode = dbTool.run(arguments);
    // QTextStream buffers its text, and without these flushes the strings could still be missing
    // the last output.
    out.flush();
    err.flush();
    return r;
}

// The header holds record type, RNC, period and line count. Lines are sorted by receipt, end in
// CRLF, and put cash (net of change) in field 16 and card in field 18, counting from 0.
const QByteArray JanuarySales =
    "607|130998876|202601|4\r\n"
    "130123454|1|B0100000001||01|20260105||900.00|162.00|0.00|0.00|0.00|0.00|0.00|0.00|90.00|"
    "1152.00|0.00|0.00|0.00|0.00|0.00|0.00\r\n"
    "||B0200000010||01|20260131||250000.00|45000.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
    "295000.00|0.00|0.00|0.00|0.00|0.00|0.00\r\n"
    "00112345673|2|B1400000001||01|20260120||500.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|50.00|"
    "0.00|0.00|550.00|0.00|0.00|0.00|0.00\r\n"
    "401002345|1|B1500000001||01|20260110||994.50|179.01|0.00|0.00|0.00|0.00|0.00|0.00|99.45|"
    "292.50|0.00|980.46|0.00|0.00|0.00|0.00\r\n";

// Each line holds receipt, date and a two-digit reason code.
const QByteArray JanuaryVoids = "608|130998876|202601|2\r\n"
                                "B0100000002|20260112|01\r\n"
                                "B0200000013|20260125|04\r\n";

void AuditDgiiTest::monthGivesExactFiles()
{
    REQUIRE_FIXTURE(*f);
    knownMonth();
    const TaxMonth month = TaxMonthReader::read(f->db(), January, 1);
    QCOMPARE(month.salesFile(), JanuarySales);
    QCOMPARE(month.voidsFile(), JanuaryVoids);
    // The old void is listed for the owner; nothing else is wrong.
    QCOMPARE(month.warnings().size(), 1);
    // B0200000013 was stored with reason 0; the reader reports it as 04 and lists it here.
    QCOMPARE(month.warnings().first().receipt, u"B0200000013"_s);
}

void AuditDgiiTest::emptyMonthGivesHeadersOnly()
{
    REQUIRE_FIXTURE(*f);
    // The first pass reads March on an empty database, the second after January is stored, so a
    // full month nearby leaves March with headers only.
    for (const bool withHistory : {false, true}) {
        if (withHistory)
            knownMonth();
        const TaxMonth march = TaxMonthReader::read(f->db(), QDate(2026, 3, 17), 1);
        QCOMPARE(march.salesFile(), QByteArray("607|130998876|202603|0\r\n"));
        QCOMPARE(march.voidsFile(), QByteArray("608|130998876|202603|0\r\n"));
        QCOMPARE(march.consumers(), ConsumerSummary{});
        QVERIFY(march.warnings().isEmpty());
    }
}

// A sale belongs to the month of its working date: the last sale of January
// closed at 23:59, the first of February at 00:00, an evening shift of
// January 31 that ran past midnight, and the same shift moved to February.
void AuditDgiiTest::monthBoundariesFollowTheWorkingDate()
{
    REQUIRE_FIXTURE(*f);
    knownMonth();
    // Closed at 00:30 on the evening shift but dated January 31, so it counts in January.
    addSale({.date = {2026, 1, 31},
             .receipt = u"B0200000020"_s,
             .subTotal = 300000,
             .cash = 354000,
             .shift = 2,
             .closedAt = u"00:30:00"_s});
    const QByteArray lateLine = "||B0200000020||01|20260131||300000.00|54000.00|0.00|0.00|0.00|"
                                "0.00|0.00|0.00|0.00|354000.00|0.00|0.00|0.00|0.00|0.00|0.00\r\n";
    QByteArray january = JanuarySales;
    // One more line raises the header count from 4 to 5, and receipt order places it right after
    // B0200000010.
    january.replace("607|130998876|202601|4", "607|130998876|202601|5");
    january.insert(january.indexOf("00112345673|"), lateLine);
    QCOMPARE(TaxMonthReader::read(f->db(), January, 1).salesFile(), january);
    const QByteArray februaryLine =
        "130123454|1|B0100000003||01|20260201||100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
        "118.00|0.00|0.00|0.00|0.00|0.00|0.00\r\n";
    QCOMPARE(TaxMonthReader::read(f->db(), February, 1).salesFile(),
             "607|130998876|202602|1\r\n" + februaryLine);

    // The evening of January 31 moved to the morning of February 1.
    const InvoiceMove::Result moved = InvoiceMove::apply(
        f->db(), {QDate(2026, 1, 31), m_evening}, {February, m_morning}, QDate(2026, 2, 5), 1);
    QCOMPARE(moved.outcome, InvoiceMove::Outcome::Moved);
    QCOMPARE(moved.moved, 1);
    // After the move, January is back to its original four lines and February gains the moved line
    // dated 20260201. Receipt order puts it after B0100000003.
    QCOMPARE(TaxMonthReader::read(f->db(), January, 1).salesFile(), JanuarySales);
    QByteArray movedLine = lateLine;
    movedLine.replace("20260131", "20260201");
    QCOMPARE(TaxMonthReader::read(f->db(), February, 1).salesFile(),
             "607|130998876|202602|2\r\n" + februaryLine + movedLine);
}

// The consumer receipts below the threshold, summed by the engine over the
// same rows, each converted at its own rate.
void AuditDgiiTest::consumerSummaryEqualsPlainSql()
{
    REQUIRE_FIXTURE(*f);
    knownMonth();
    // The factor that converts each row to local money: TUS_FAC for currency 2, TEU_FAC for 3, and
    // 1 otherwise.
    const QString local = u"(CASE COD_MND WHEN 2 THEN TUS_FAC WHEN 3 THEN TEU_FAC ELSE 1 END)"_s;
    // Selects the consumer receipts of January below the threshold. Cash is taken net of positive
    // change, and negative change is counted as credit. Amount before tax: 100 + (12.8 - 1.8 - 1)
    // * 58.5 + 55 = 740.
    const auto row = firstRow(
        f->db(),
        u"SELECT COUNT(*), SUM((TOT_FAC - IMP2_FAC - PMT12_FAC) * %1), SUM(IMP2_FAC * %1), "
        "SUM(PMT12_FAC * %1), SUM((PEF_FAC - CASE WHEN TDV_FAC > 0 THEN TDV_FAC ELSE 0 END) * %1), "
        "SUM(PTR_FAC * %1), SUM(CASE WHEN TDV_FAC < 0 THEN -TDV_FAC ELSE 0 END * %1) "
        "FROM DAT_FAC WHERE EST_FAC = 'FC' AND NCTP_CLT = 1 AND FCH_FAC >= ? AND FCH_FAC < ? "
        "AND TOT_FAC * %1 < 250000"_s.arg(local),
        {January, February});
    QVERIFY(row);
    const ConsumerSummary s = TaxMonthReader::read(f->db(), January, 1).consumers();
    QCOMPARE(s.count, row->value(0).toInt());
    QCOMPARE(s.count, 3);
    const QList<Money> computed = {s.amountBeforeTax, s.tax, s.legalTip, s.cash, s.card, s.credit};
    QStringList summed;
    QStringList ours;
    for (int i = 0; i < computed.size(); ++i) {
        // Both sides are compared as formatted text, so floating sums from SQL and Money sums only
        // need to agree to the cent.
        summed << MonthlyFiles::amountText(Money::fromVariant(row->value(i + 1)));
        ours << MonthlyFiles::amountText(computed[i]);
    }
    QCOMPARE(ours, summed);
    // Tax 18 + 105.30 + 9 = 132.30, tip 10 + 58.50 = 68.50, cash 128 + 20 = 148, card 748.80 + 39
    // = 787.80.
    QCOMPARE(ours.join(u' '), u"740.00 132.30 68.50 148.00 787.80 5.00"_s);
}

// A database of the previous version gains the column; its voids read 0,
// reported as 04 and listed.
void AuditDgiiTest::voidReasonColumnComesWithTheUpgrade()
{
    REQUIRE_FIXTURE(*f);
    const QSqlDatabase db = f->db();
    // Rebuilds a database of version 6 by removing the void-reason column and lowering the stored
    // version.
    run(db, u"ALTER TABLE DAT_FAC DROP COLUMN TAN_FAC"_s);
    run(db, u"UPDATE SIS_VER SET VER_SIS = 6"_s);
    // A void stored before the column existed, using only the columns the reader needs.
    run(db,
        u"INSERT INTO DAT_FAC (FCH_FAC, NCTP_CLT, COD_NCCL, EST_FAC, COD_MND, TOT_FAC) "
        "VALUES (?, 1, ?, 'AN', 1, 10)"_s,
        {QDate(2026, 1, 7), receipt(u"B0200000099"_s)});
    QVERIFY(!db.record(u"DAT_FAC"_s).contains(u"TAN_FAC"_s));

    const schema::InitResult result = schema::initialize(db, {});
    // The upgrade starts from the version stored above; afterwards the stored version equals
    // kSchemaVersion.
    QCOMPARE(result.fromVersion, 6);
    QCOMPARE(schema::storedVersion(db), kSchemaVersion);
    // Existing rows receive 0 in the new column, which the reader then reports as reason 04.
    QCOMPARE(scalar(db, u"SELECT TAN_FAC FROM DAT_FAC"_s).toInt(), 0);
    const TaxMonth january = TaxMonthReader::read(db, January, 0);
    QCOMPARE(january.voidsFile(),
             QByteArray("608|130998876|202601|1\r\nB0200000099|20260107|04\r\n"));
    QCOMPARE(january.warnings().size(), 1);
    // Running it again changes nothing.
    QCOMPARE(schema::initialize(db, {}).fromVersion, kSchemaVersion);
}

void AuditDgiiTest::commandLineWritesTheFiles()
{
    REQUIRE_FIXTURE(*f);
    knownMonth();
    QTemporaryDir out;
    const QString sales = out.filePath(u"ventas.txt"_s);
    // The output path after --salida replaces the standard file name.
    const ToolRun written = tool({u"dgii"_s, u"607"_s, u"2026-01"_s, u"--salida"_s, sales});
    QCOMPARE(written.exitCode, 0);
    QCOMPARE(read(sales), JanuarySales);
    QVERIFY2(written.out.contains(u"Archivo 607 de 202601 guardado en"_s), qPrintable(written.out));
    // The line count printed matches the header count of 4.
    QVERIFY2(written.out.contains(u"con 4 lineas"_s), qPrintable(written.out));
    // The void's warning belongs to the other file.
    QVERIFY2(!written.out.contains(u"Aviso"_s), qPrintable(written.out));

    // Without --salida: the standard name in the current folder.
    const QString before = QDir::currentPath();
    // The current folder is restored before any check, because a failed check returns from the
    // test at once and would leave later tests in the temporary folder.
    QDir::setCurrent(out.path());
    const ToolRun voids = tool({u"dgii"_s, u"608"_s, u"2026-01"_s});
    QDir::setCurrent(before);
    QCOMPARE(voids.exitCode, 0);
    // The standard name is record type, RNC and period.
    QCOMPARE(read(out.filePath(u"608_130998876_202601.txt"_s)), JanuaryVoids);
    QVERIFY2(voids.out.contains(u"Aviso: factura "_s) && voids.out.contains(u"B0200000013"_s),
             qPrintable(voids.out));
}

void AuditDgiiTest::commandLineRefusesBadInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withRnc");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString usage = u"quendra-db dgii 607|608 AAAA-MM"_s;
    // Exit code 2 marks bad arguments; exit code 1 marks a failure after parsing, such as an
    // unwritable path or a missing RNC.
    QTest::newRow("no such file") << QStringList{u"609"_s, u"2026-01"_s} << true << 2
                                  << u"indique 607 o 608"_s;
    QTest::newRow("no such month")
        << QStringList{u"607"_s, u"2026-13"_s} << true << 2 << u"AAAA-MM"_s;
    QTest::newRow("month written the other way")
        << QStringList{u"607"_s, u"01-2026"_s} << true << 2 << u"AAAA-MM"_s;
    QTest::newRow("no month") << QStringList{u"607"_s} << true << 2 << usage;
    QTest::newRow("--salida without a file")
        << QStringList{u"607"_s, u"2026-01"_s, u"--salida"_s} << true << 2 << usage;
    QTest::newRow("a folder that does not exist")
        << QStringList{u"607"_s, u"2026-01"_s, u"--salida"_s, u"/nonexistent/607.txt"_s} << true
        << 1 << u"No se pudo guardar el archivo /nonexistent/607.txt"_s;
    QTest::newRow("the business has no RNC")
        << QStringList{u"607"_s, u"2026-01"_s} << false << 1 << u"registre el RNC de la empresa"_s;
}

// Bad input says why and leaves what was already there as it was.
void AuditDgiiTest::commandLineRefusesBadInput()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QStringList, arguments);
    QFETCH(bool, withRnc);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    knownMonth();
    if (!withRnc)
        run(f->db(), u"UPDATE DAT_CMP SET RNC_CMP = '   -     - '"_s);
    QTemporaryDir out;
    // A file with the standard name is made in advance, so a refused run that overwrote it would
    // show in the last two checks.
    const QString existing = out.filePath(u"607_130998876_202601.txt"_s);
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ANTES\r\n");
    }
    const QString before = QDir::currentPath();
    QDir::setCurrent(out.path());
    // Every case runs in the temporary folder, so a run that wrongly went through would write its
    // standard-name file there.
    const ToolRun r = tool(QStringList{u"dgii"_s} + arguments);
    QDir::setCurrent(before);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(read(existing), QByteArray("ANTES\r\n"));
    // Only the file made in advance may remain, so no refused run left a new file behind.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{u"607_130998876_202601.txt"_s});
}

void AuditDgiiTest::windowShowsAndSaves()
{
    REQUIRE_FIXTURE(*f);
    knownMonth();
    f->startAs(3);
    auto *window = f->open<TaxReportWindow>(u"ReportesDGII1"_s);
    QVERIFY(window);
    // While the window is open its menu entry is disabled; it is enabled again after the window
    // closes.
    QVERIFY(!f->main().entry(u"ReportesDGII1"_s)->isEnabled());
    // It opens on the month before today's, the one whose files are due.
    QCOMPARE(window->dtpMes()->date(), QDate(2015, 2, 1));
    QCOMPARE(window->salesModel()->lineCount(), 0);

    // Any day selects January, and filter reloads every model for that month.
    window->dtpMes()->setDate(QDate(2026, 1, 20));
    window->filter();
    QCOMPARE(window->salesModel()->lineCount(), 4);
    QCOMPARE(window->salesModel()->columnCount(), MonthlyFiles::SalesFieldCount);
    // Row 3 is the dollar sale, since rows follow receipt order; column 18 is its card amount.
    QCOMPARE(window->salesModel()->index(3, 2).data().toString(), u"B1500000001"_s);
    QCOMPARE(window->salesModel()->index(3, 18).data().toString(), u"980.46"_s);
    // Row 1 of the voids is B0200000013, with reason 04.
    QCOMPARE(window->voidsModel()->index(1, 2).data().toString(), u"04"_s);
    QCOMPARE(window->warningsModel()->lineCount(), 1);
    QCOMPARE(window->tabs()->tabText(3), u"Avisos (1)"_s);
    // The same figures that consumerSummaryEqualsPlainSql derives from SQL.
    const QList<QPair<QString, QString>> summary = {
        {u"txtCantidad"_s, u"3"_s},      {u"txtMontoFacturado"_s, u"740.00"_s},
        {u"txtITBIS"_s, u"132.30"_s},    {u"txtPropina"_s, u"68.50"_s},
        {u"txtEfectivo"_s, u"148.00"_s}, {u"txtTarjeta"_s, u"787.80"_s},
        {u"txtCredito"_s, u"5.00"_s}};
    for (const auto &[box, text] : summary)
        QCOMPARE(window->summaryBox(box)->text(), text);
    QCOMPARE(window->suggestedFileName(TaxReportWindow::Kind::Sales),
             u"607_130998876_202601.txt"_s);

    QTemporaryDir out;
    const QString sales = out.filePath(window->suggestedFileName(TaxReportWindow::Kind::Sales));
    QVERIFY(window->saveFile(TaxReportWindow::Kind::Sales, sales));
    QCOMPARE(read(sales), JanuarySales);
    // The recording responder keeps each message text, so the exact confirmation can be checked.
    QCOMPARE(f->messages().texts(), QStringList{u"Archivo 607 guardado en "_s + sales + u"."_s});

    // The voids file has a warning: the user decides.
    const QString voids = out.filePath(u"608.txt"_s);
    f->messages().clear();
    // The first confirmation is refused, so nothing is written; the next run accepts it.
    f->messages().answers = {false};
    QVERIFY(!window->saveFile(TaxReportWindow::Kind::Voids, voids));
    QVERIFY(f->messages().saw(Messages::Kind::Confirmation,
                              u"Hay 1 avisos para este archivo (vea \"Avisos\").\r\n"
                              "Desea guardarlo de todos modos?"_s));
    QVERIFY(!QFile::exists(voids));
    f->messages().answers = {true};
    QVERIFY(window->saveFile(TaxReportWindow::Kind::Voids, voids));
    QCOMPARE(read(voids), JanuaryVoids);

    window->cmdCerrar()->click();
    // Lets the deferred close and deletion finish before the window list and the menu entry are
    // checked.
    AuditFixture::settle();
    QVERIFY(f->main().findChildren<TaxReportWindow *>().isEmpty());
    QVERIFY(f->main().entry(u"ReportesDGII1"_s)->isEnabled());

    // A busy month reaches the grid a page at a time.
    TaxLineModel model({u"NCF"_s});
    // With 450 lines only the first page shows at first; after two more fetches all 450 are shown
    // and none remain.
    model.setLines(QList<QStringList>(450, QStringList{u"B0100000001"_s}));
    QCOMPARE(model.rowCount(), TaxLineModel::PageRows);
    model.fetchMore();
    model.fetchMore();
    QCOMPARE(model.rowCount(), 450);
    QVERIFY(!model.canFetchMore());
}

void AuditDgiiTest::windowFitsTheScreens_data()
{
    QTest::addColumn<QSize>("screen");
    // Both sizes are 768 pixels high, so the window must fit the lower of the two screens.
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

// Every control inside the frame, every button finger-sized and its caption whole.
void AuditDgiiTest::windowFitsTheScreens()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QSize, screen);
    knownMonth();
    // The look the programs start with: the touch font and finger-sized buttons.
    AppStyle::apply(*qApp);
    AuditMainWindow &main = f->startAs(1);
    // A maximized window ignores resize, so the window first returns to normal state.
    main.showNormal();
    main.resize(screen);
    AuditFixture::settle();
    auto *window = f->open<TaxReportWindow>(u"ReportesDGII1"_s);
    QVERIFY(window);
    window->dtpMes()->setDate(January);
    window->filter();
    AuditFixture::settle();
    const QRect frame = main.mdiArea()->rect();
    // The window's rectangle in the coordinates of the MDI area, compared with the area's own
    // bounds.
    const QRect placed(window->mapTo(main.mdiArea(), QPoint(0, 0)), window->size());
    QVERIFY2(frame.contains(placed), qPrintable(u"%1,%2 %3x%4"_s.arg(placed.x())
                                                    .arg(placed.y())
                                                    .arg(placed.width())
                                                    .arg(placed.height())));
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    QVERIFY(buttons.size() >= 4);
    for (QPushButton *button : buttons) {
        // Hidden buttons take no space and are not checked.
        if (!button->isVisible())
            continue;
        // An ampersand only marks the shortcut letter and is never drawn, so it is left out of the
        // width.
        const QString caption = button->text().remove(u'&');
        // 44 pixels is the smallest height accepted for a finger-sized button.
        QVERIFY2(button->height() >= 44, qPrintable(caption));
        QVERIFY2(button->fontMetrics().horizontalAdvance(caption) <= button->width(),
                 qPrintable(caption));
        const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
        QVERIFY2(window->rect().contains(at), qPrintable(caption));
    }
    // Pictures are saved only when QUENDRA_AUDIT_SHOTS names a folder; tab 2 is the one saved as
    // the consumer picture.
    if (const QString shots = qEnvironmentVariable("QUENDRA_AUDIT_SHOTS"); !shots.isEmpty()) {
        main.grab().save(shots +
                         u"/TfrmCon_DGII_%1x%2.png"_s.arg(screen.width()).arg(screen.height()));
        window->tabs()->setCurrentIndex(2);
        window->grab().save(shots + u"/TfrmCon_DGII_consumidor.png"_s);
        window->tabs()->setCurrentIndex(0);
        // Time for a picture of the whole screen.
        QTest::qWait(4000);
    }
}

// Creates the application object that the windows need and runs every slot above.
QTEST_MAIN(AuditDgiiTest)
#include "tst_audit_dgii.moc"
