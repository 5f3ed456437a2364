/*
 * Checks two pure calculations without any window or database. The first turns one invoice amount
 * into local currency from its currency code and the invoice's dollar and euro rates. The second
 * picks a count row's report file and formats its difference. Each is a data-driven QtTest pair
 * whose rows reach one comparison through QFETCH.
 */
#include "cash/CashCountReport.h"
#include "cash/ShiftBalances.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

class TestCashBalances : public QObject
{
    Q_OBJECT
private slots:
    void inLocalCurrency_data();
    void inLocalCurrency();
    void reportChoice_data();
    void reportChoice();
};

void TestCashBalances::inLocalCurrency_data()
{
    QTest::addColumn<qint64>("amount"); // units of 1/10 000
    QTest::addColumn<QVariant>("currency");
    QTest::addColumn<QVariant>("usRate");
    QTest::addColumn<QVariant>("euroRate");
    QTest::addColumn<qint64>("local");

    QTest::newRow("local currency as it is")
        << 1502500LL << QVariant(1) << QVariant(58.5) << QVariant(63.75) << 1502500LL;
    // 2.35 dollars at 58.5 make 137.475, which is exactly 1 374 750 units.
    QTest::newRow("dollars at the invoice's rate")
        << 23500LL << QVariant(2) << QVariant(58.5) << QVariant(63.75) << 1374750LL;
    // 15.10 euros at 63.7525 make 962.66275, or 9 626 627.5 units; the half goes to the even 9 626
    // 628.
    QTest::newRow("euros, a tie rounded to even")
        << 151000LL << QVariant(3) << QVariant(58.5) << QVariant(63.7525) << 9626628LL;
    // 4.00 at the euro rate of 2.5 gives 10.00, which is 100 000 units.
    QTest::newRow("any other code at the euro rate")
        << 40000LL << QVariant(9) << QVariant(58.5) << QVariant(2.5) << 100000LL;
    QTest::newRow("no code at the euro rate")
        << 40000LL << QVariant() << QVariant(58.5) << QVariant(2.5) << 100000LL;
    // A rate stored with five decimals is read to four, half to even.
    QTest::newRow("rate of five decimals")
        << 1000000LL << QVariant(2) << QVariant(58.12345) << QVariant(0.0) << 58123400LL;
    QTest::newRow("rate as decimal text")
        << 1000000LL << QVariant(2) << QVariant(u"58.1235"_s) << QVariant() << 58123500LL;
    // Without a rate the foreign amount becomes zero rather than failing.
    QTest::newRow("no rate") << 1000000LL << QVariant(2) << QVariant() << QVariant() << 0LL;
}

void TestCashBalances::inLocalCurrency()
{
    QFETCH(qint64, amount);
    QFETCH(QVariant, currency);
    QFETCH(QVariant, usRate);
    QFETCH(QVariant, euroRate);
    QFETCH(qint64, local);

    QCOMPARE(ShiftBalances::inLocalCurrency(Money::fromUnits(amount), currency, usRate, euroRate)
                 .units(),
             local);
}

void TestCashBalances::reportChoice_data()
{
    QTest::addColumn<qint64>("counted");
    QTest::addColumn<qint64>("invoiced");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("difference");

    // The difference drops trailing zeros: 100 − 90 prints as 10, and an even count as 0.
    QTest::newRow("surplus") << 1000000LL << 900000LL << true << u"rptCDE2.rav"_s << u"10"_s;
    QTest::newRow("even") << 1000000LL << 1000000LL << false << u"rptCDE22.rav"_s << u"0"_s;
    QTest::newRow("short by a cent")
        << 999900LL << 1000000LL << true << u"rptCDE3.rav"_s << u"-0.01"_s;
    QTest::newRow("short, voided")
        << 0LL << 125012345LL << false << u"rptCDE32.rav"_s << u"-12501.2345"_s;
}

void TestCashBalances::reportChoice()
{
    QFETCH(qint64, counted);
    QFETCH(qint64, invoiced);
    QFETCH(bool, valid);
    QFETCH(QString, file);
    QFETCH(QString, difference);

    // Only the counted cash and the invoiced card balance are set. So 99.99 against 100 gives −100
    // units, printed as -0.01. The file follows the sign (rptCDE2 or rptCDE3), and a voided row
    // gets the extra 2.
    CashCountRow row;
    row.cash = Money::fromUnits(counted);
    row.balances.card = Money::fromUnits(invoiced);
    row.valid = valid;
    QCOMPARE(CashCountReport::fileFor(row), file);
    QCOMPARE(CashCountReport::generalNumber(row.difference()), difference);
}

QTEST_GUILESS_MAIN(TestCashBalances)
#include "tst_cash_balances.moc"
