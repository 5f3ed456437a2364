// A sales station closing table accounts in a loop, as a process of its own,
// for the closing guarantees tests.
//   closing_station <program folder> <table> <closings>
// Prints "closed <invoice id>" after each commit. Exits 0 when every closing
// went through, 3 when the receipt numbers ran out, 1 on any other error.
#include "frame/Clock.h"
#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/InstallSettings.h"
#include "frame/Random.h"
#include "invoicing/InvoiceTotals.h"
#include "invoicing/ReceiptNumbers.h"
#include "invoicing/TableClosing.h"
#include "tables/AccountStore.h"

#include <QCoreApplication>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::invoicing;

namespace {

// User id used both to claim the account and to close it.
constexpr int Cashier = 1;

// Claims account 0 of the table for the cashier with a fresh working id and stamp, on shift 1 and
// register 1. Any outcome but Claimed throws, which main turns into exit code 1.
AccountRow openAccount(const QSqlDatabase &db, const AccountKey &key)
{
    const auto claim = AccountStore::claim(db, key,
                                           {.userId = Cashier,
                                            .userGroup = 1,
                                            .workingId = Random::workingId(),
                                            .changeStamp = Random::changeStamp(0),
                                            .workingDate = QDate(2026, 3, 10),
                                            .shift = 1,
                                            .cashRegister = 1,
                                            .now = hora_texto(QTime::currentTime())});
    if (claim.outcome != AccountStore::ClaimOutcome::Claimed)
        throw DbError(u"the account could not be opened"_s);
    return claim.row;
}

void addLines(const QSqlDatabase &db, const QList<int> &products, int workingId, int round)
{
    // The number of lines follows the round: 2, 3, 4, then 2 again. Line i takes quantity 1+i and
    // value 100×(1+i), and products rotate by round, so round 1 adds three lines worth 100, 200
    // and 300.
    for (int i = 0; i < 2 + round % 3; ++i) {
        run(db,
            u"INSERT INTO FAC_DTA12 (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, "
            "CMT_PDT, COD_USR1, COD_EDM, COD_ZDC) VALUES (?, ?, ?, 'PRODUCTO', 100, ?, ' ', 1, "
            "?, 1)"_s,
            {workingId, 1 + i, products.at((round + i) % products.size()), 100 * (1 + i),
             Random::changeStamp(0)});
    }
}

// Opens the account, adds its lines, fills the header as the screen would and closes it, returning
// the invoice id.
qint64 closeOnce(const QSqlDatabase &db, const QList<int> &products, const AccountKey &key,
                 int round)
{
    const AccountRow row = openAccount(db, key);
    addLines(db, products, row.workingId, round);
    auto account = AccountHeader::load(db, row.rowId);
    // The subtotal is the sum of the lines just added, 600 in round 1.
    account->subTotal = Money::fromVariant(
        scalar(db, u"SELECT SUM(VAL_FAC) FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {row.workingId}));
    account->party.receiptType = 1;
    account->totals =
        computeTotals({.subTotal = account->subTotal, .taxPercent = account->party.taxPercent});
    // Cash equals the total, so nothing is left owed.
    account->cash = account->totals.total;
    // What the screen showed: a hint another station may take first.
    if (const auto shown = ReceiptNumbers::firstFree(db, 1))
        account->receiptNumberId = int(shown->id);
    const auto result = TableClosing::close(db, *account, Cashier, QDateTime::currentDateTime());
    // Closed returns the id. Each refusal prints a line and ends the process with code 3, 4 or 5,
    // so the caller can tell them apart.
    switch (result.outcome) {
    case TableClosing::Outcome::Closed:
        return result.invoiceId;
    case TableClosing::Outcome::NoReceiptNumber:
        std::puts("no receipt number");
        std::exit(3);
    case TableClosing::Outcome::CashCountMade:
    case TableClosing::Outcome::NotAllowed:
        std::puts("the closing was refused: a cash count or the cashier's rights");
        std::exit(4);
    case TableClosing::Outcome::NotSigned:
        std::puts("the closing was refused: its electronic receipt could not be signed");
        std::exit(5);
    case TableClosing::Outcome::AccountChanged:
        break;
    }
    // Reached only on AccountChanged. Nothing else should touch this table's account, so it is
    // treated as an error.
    throw DbError(u"the account changed under its own station"_s);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Needs the folder, the table and the number of closings; otherwise the exit code is 2.
    if (args.size() < 4) {
        std::fputs("usage: closing_station <folder> <table> <closings>\n", stderr);
        return 2;
    }
    try {
        const QString wdir = args.at(1);
        const QSqlDatabase db = openSharedDatabase(u"station"_s, InstallSettings::load(wdir), wdir,
                                                   readDataSourceName(wdir));
        const AccountKey key{.table = args.at(2).toInt(), .account = 0};
        // A station killed mid-way left its account open: take it up again.
        AccountStore::releaseTable(db, key.table);
        QList<int> products;
        // Takes at most 20 products in id order, so each run picks the same catalog.
        QSqlQuery catalog = run(db, u"SELECT ID_PDT FROM DAT_PDT ORDER BY ID_PDT LIMIT 20"_s);
        while (catalog.next())
            products << catalog.value(0).toInt();
        const int closings = args.at(3).toInt();
        for (int round = 0; round < closings; ++round) {
            std::printf("closed %lld\n",
                        static_cast<long long>(closeOnce(db, products, key, round)));
            // Flushed after each line so a parent reading the output sees each closing as soon as
            // it commits.
            std::fflush(stdout);
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.userText()));
        return 1;
    }
    return 0;
}
