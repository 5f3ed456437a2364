// Times the monthly tax files (607 sales, 608 voids) over a busy month beside
// the raw-SQL floor: the month's invoices read by the date index and nothing
// else. QUENDRA_BENCH_MONTH_INVOICES (30 000) invoices in January 2026, a
// tenth of them around it; about one in ten to a company, one in fifty voided,
// a quarter in dollars. Memory is the process's resident size after each run.
#include "BenchEngines.h"

#include "audit/dgii/files/TaxMonthReader.h"
#include "frame/Db.h"
#include "frame/TaxIds.h"
#include "schema/Initializer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// First day of the month that both files cover; generate spreads the month's invoices over its
// days, and runOn derives the last day from it.
const QDate January(2026, 1, 1);

// Current resident size in kB, from the VmRSS line of /proc/self/status on Linux; -1 when the file
// can't be read or the line is missing.
long residentKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto match =
        QRegularExpression(u"VmRSS:\\s+(\\d+) kB"_s).match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

void say(const char *engine, const QString &what, double ms)
{
    std::printf("%-8s %-58s %9.1f ms   %7ld kB resident\n", engine, qPrintable(what), ms,
                residentKb());
    // Flushed after each line, so progress shows during long runs even when stdout is piped.
    std::fflush(stdout);
}

void generate(const QSqlDatabase &db, int invoices)
{
    schema::initialize(db, {false, u"bench-clave"_s});
    run(db, u"UPDATE DAT_CMP SET RNC_CMP = ?"_s, {TaxIds::rnc(u"13099887"_s)});
    // Every insert shares this one transaction, committed after the loop.
    Transaction tx(db);
    // A tenth more invoices fall outside the month: at 30 000, that is 3 000 more, 33 000 rows in
    // all.
    const int around = invoices / 10;
    for (int i = 0; i < invoices + around; ++i) {
        // Mixes by index: i % 10 == 0 is a company (one in ten), i % 50 == 7 is voided (one in
        // fifty), and i % 4 == 1 is in dollars (a quarter).
        const bool company = i % 10 == 0;
        const bool voided = i % 50 == 7;
        const bool dollars = i % 4 == 1;
        // Month invoices cycle through offsets 0..30 from January. The extra ones alternate by
        // parity between the day just before the month and the day just after, so the reader's
        // date range must leave them out.
        const QDate date = i < invoices ? January.addDays(i % 31)
                                        : (i % 2 ? QDate(2025, 12, 31) : QDate(2026, 2, 1));
        // The prefix is B01 for companies and B02 otherwise, followed by i + 1 padded to eight
        // digits: i = 9 gives B0200000010.
        const QString receipt =
            u"%1%2"_s.arg(company ? u"B01"_s : u"B02"_s).arg(i + 1, 8, 10, QChar(u'0'));
        // Each invoice gets its own NCF_CTL row, whose new id becomes the invoice's COD_NCCL.
        QSqlQuery n = run(db,
                          u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) "
                          "VALUES (1, ?, 1, 0)"_s,
                          {receipt});
        // The subtotal runs from 100 to 999. The tax is 18 % and the second charge 10 %, so the
        // total is 1.28 times the subtotal: i = 10 gives 110 and 140.8. Two thirds of the invoices
        // put the total in PEF_FAC and the rest in PTR_FAC.
        const double sub = 100 + i % 900;
        run(db,
            u"INSERT INTO DAT_FAC (COD_TFC, FCH_FAC, DCL_CLT, NCTP_CLT, COD_NCCL, STOT_FAC, "
            "IMP_FAC, IMP2_FAC, PMT1_FAC, PMT12_FAC, COD_MND, TUS_FAC, TEU_FAC, TOT_FAC, PEF_FAC, "
            "PTR_FAC, TDV_FAC, EST_FAC, TAN_FAC) "
            "VALUES (1, ?, ?, ?, ?, ?, 18, ?, 10, ?, ?, 58.5, 64, ?, ?, ?, 0, ?, ?)"_s,
            {date, company ? TaxIds::rnc(u"13012345"_s) : QString(), company ? 2 : 1, insertedId(n),
             sub, sub * 0.18, sub * 0.1, dollars ? 2 : 1, sub * 1.28, i % 3 ? sub * 1.28 : 0.0,
             i % 3 ? 0.0 : sub * 1.28, voided ? u"AN"_s : u"FC"_s, voided ? (i % 3 ? 4 : 0) : 0});
    }
    tx.commit();
}

void runOn(const QSqlDatabase &db, const char *engine, bool reused, int invoices)
{
    if (!reused) {
        QElapsedTimer t;
        t.start();
        generate(db, invoices);
        say(engine, u"generate the month"_s, double(t.elapsed()));
    }
    // The month's last day: the first day plus one month, minus one day.
    const QDate last = January.addMonths(1).addDays(-1);
    say(engine, u"raw SQL: the month's invoices read, nothing built"_s, bestOf(5, [&] {
            runBare(db, taxreports::TaxMonthReader::invoicesSql(), {January, last});
        }));
    // Holds the combined size of the two files from the last round; it is printed after the
    // timing.
    qsizetype lines = 0;
    say(engine, u"both files, the summary and the checks"_s, bestOf(5, [&] {
            const taxreports::TaxMonth month = taxreports::TaxMonthReader::read(db, January, 1);
            lines = month.salesFile().size() + month.voidsFile().size();
        }));
    std::printf("%-8s   %lld bytes of files\n", engine, static_cast<long long>(lines));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int invoices = benchEnvInt("QUENDRA_BENCH_MONTH_INVOICES", 30000);
    std::printf("tax month bench: %d invoices in the month\n", invoices);
    forEachBenchEngine(u"bench_tax_"_s, [&](const QSqlDatabase &db, const char *engine,
                                            bool reused) { runOn(db, engine, reused, invoices); });
    return 0;
}
