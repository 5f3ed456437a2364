/*
 * Checks the invoice arithmetic and amount entry: computeTotals turns a subtotal, discount and tax
 * rates, two surcharges and the cash and card paid into discount, surcharges, tax, total and
 * change; InvoiceModel converts line prices between currencies, fills payments and removes units;
 * AmountInput parses typed amounts, quantities and percentages under a locale. Every amount and
 * rate is written as decimal text and parsed by the helpers below, so table rows read as the
 * numbers they mean. Comparisons use exact Money equality, and a failed one prints both amounts
 * through the toString overload.
 */
#include "invoicing/AmountInput.h"
#include "invoicing/InvoiceModel.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::invoicing;

// Registers Surcharge with the meta-type system so it can be a QTest column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(quendra::invoicing::Surcharge)

namespace quendra {
// Failed comparisons print the amounts.
char *toString(const Money &m)
{
    // QTest finds this overload by argument-dependent lookup in namespace quendra; QTest::toString
    // returns a new[] copy of the text, which QTest deletes after printing.
    return QTest::toString(m.toPlainString());
}
} // namespace quendra

namespace {

// Parses a decimal literal into Money; Q_ASSERT only checks in debug builds, so every literal
// passed here must be valid decimal text.
Money money(const char *text)
{
    Money m;
    const bool ok = Money::fromString(QString::fromLatin1(text), &m);
    Q_ASSERT(ok);
    return m;
}

// Reuses the Money parser and hands its unit count to Rate::fromUnits, so a rate is written in the
// same decimal text as an amount.
Rate rate(const char *text)
{
    return Rate::fromUnits(money(text).units());
}

// A percentage surcharge that adds to the total.
Surcharge percentAdded(const char *value)
{
    return {rate(value), Surcharge::Kind::Percentage, Surcharge::Sign::Adds};
}

// A value-initialised Surcharge, used for rows with no surcharge in that slot.
Surcharge none()
{
    return {};
}

} // namespace

class TestInvoiceTotals : public QObject
{
    Q_OBJECT
private slots:
    void totals_data();
    void totals();
    void settingCodes();
    void currency_data();
    void currency();
    void currencyNeedsItsRate();
    void paymentShortcuts();
    void removingUnits();
    void typedAmounts_data();
    void typedAmounts();
    void quantities();
};

void TestInvoiceTotals::totals_data()
{
    QTest::addColumn<QString>("subTotal");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<Surcharge>("s1");
    QTest::addColumn<Surcharge>("s2");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("card");
    // expected: discount amount, surcharge 1, surcharge 2, tax, total, change, total shown
    QTest::addColumn<QStringList>("expected");

    // Trace: 10 % of 1000 gives a discount of 100; the 10 % surcharge is taken on the discounted
    // 900, giving 90; tax is 18 % of 900, not of 990, giving 162; total 900 + 90 + 162 = 1152;
    // nothing is paid, so change is 0 − 1152 = −1152.
    QTest::newRow("worked example: 10 % off, 18 % tax, 10 % surcharge")
        << u"1000"_s << u"10"_s << u"18"_s << percentAdded("10") << none() << u"0"_s << u"0"_s
        << QStringList{u"100"_s, u"90"_s, u"0"_s, u"162"_s, u"1152"_s, u"-1152"_s, u"1,152.00"_s};
    // With a zero subtotal even the fixed 50 surcharge and the 520 paid are ignored: change is 0,
    // not 520.
    QTest::newRow("no lines: everything 0 whatever the rates and payments")
        << u"0"_s << u"10"_s << u"18"_s << percentAdded("10")
        << Surcharge{rate("50"), Surcharge::Kind::FixedAmount, Surcharge::Sign::Adds} << u"500"_s
        << u"20"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0.00"_s};
    // Discount is 25 % of 200 = 50; the fixed surcharge stays 50; tax is 18 % of 150 = 27; total
    // 150 + 50 + 27 = 227.
    QTest::newRow("fixed surcharge stays 50 whatever the discount")
        << u"200"_s << u"25"_s << u"18"_s
        << Surcharge{rate("50"), Surcharge::Kind::FixedAmount, Surcharge::Sign::Adds} << none()
        << u"0"_s << u"0"_s
        << QStringList{u"50"_s, u"50"_s, u"0"_s, u"27"_s, u"227"_s, u"-227"_s, u"227.00"_s};
    // The surcharge becomes −50 and tax is still 18 % of 200 = 36, so the total is 200 − 50 + 36 =
    // 186.
    QTest::newRow("fixed surcharge subtracted lowers the total")
        << u"200"_s << u"0"_s << u"18"_s
        << Surcharge{rate("50"), Surcharge::Kind::FixedAmount, Surcharge::Sign::Subtracts} << none()
        << u"0"_s << u"0"_s
        << QStringList{u"0"_s, u"-50"_s, u"0"_s, u"36"_s, u"186"_s, u"-186"_s, u"186.00"_s};
    // Both surcharges are taken on 400, giving +40 and −20 rather than 5 % of 440; tax 72; total
    // 400 + 40 − 20 + 72 = 492.
    QTest::newRow("second surcharge as a percentage subtracted")
        << u"400"_s << u"0"_s << u"18"_s << percentAdded("10")
        << Surcharge{rate("5"), Surcharge::Kind::Percentage, Surcharge::Sign::Subtracts} << u"0"_s
        << u"0"_s
        << QStringList{u"0"_s, u"40"_s, u"-20"_s, u"72"_s, u"492"_s, u"-492"_s, u"492.00"_s};
    // A value of −5 with Adds yields a surcharge of 0 rather than −5.
    QTest::newRow("zero or negative surcharge value applies nothing")
        << u"100"_s << u"0"_s << u"18"_s
        << Surcharge{rate("-5"), Surcharge::Kind::FixedAmount, Surcharge::Sign::Adds} << none()
        << u"0"_s << u"0"_s
        << QStringList{u"0"_s, u"0"_s, u"0"_s, u"18"_s, u"118"_s, u"-118"_s, u"118.00"_s};
    // Tax is 0 but the surcharge is still 90, so the total is 900 + 90 = 990.
    QTest::newRow("tax-exempt sub-customer: no tax, surcharge still applies")
        << u"1000"_s << u"10"_s << u"0"_s << percentAdded("10") << none() << u"0"_s << u"0"_s
        << QStringList{u"100"_s, u"90"_s, u"0"_s, u"0"_s, u"990"_s, u"-990"_s, u"990.00"_s};
    // Change is what was paid minus the total: 500 + 700 − 1152 = 48.
    QTest::newRow("change due from cash and card together")
        << u"1000"_s << u"10"_s << u"18"_s << percentAdded("10") << none() << u"500"_s << u"700"_s
        << QStringList{u"100"_s, u"90"_s, u"0"_s, u"162"_s, u"1152"_s, u"48"_s, u"1,152.00"_s};
    // 18 % of 0.0025 is 0.00045, a tie at four decimals that rounds to the even 0.0004; the total
    // of 0.0029 shows as 0.00.
    QTest::newRow("tax tie at 1/10 000 rounds to even (down)")
        << u"0.0025"_s << u"0"_s << u"18"_s << none() << none() << u"0"_s << u"0"_s
        << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0.0004"_s, u"0.0029"_s, u"-0.0029"_s, u"0.00"_s};
    // 18 % of 0.0075 is 0.00135, which rounds to the even 0.0014; the total of 0.0089 shows as
    // 0.01.
    QTest::newRow("tax tie at 1/10 000 rounds to even (up)")
        << u"0.0075"_s << u"0"_s << u"18"_s << none() << none() << u"0"_s << u"0"_s
        << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0.0014"_s, u"0.0089"_s, u"-0.0089"_s, u"0.01"_s};
    // Stored totals keep four decimals; only the display rounds to cents, half to even: 8.375
    // becomes 8.38.
    QTest::newRow("total shown to the cent: tie rounds to even (8.375 -> 8.38)")
        << u"8.375"_s << u"0"_s << u"0"_s << none() << none() << u"0"_s << u"0"_s
        << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"8.375"_s, u"-8.375"_s, u"8.38"_s};
    // 8.365 becomes 8.36, since 6 is even.
    QTest::newRow("total shown to the cent: tie rounds to even (8.365 -> 8.36)")
        << u"8.365"_s << u"0"_s << u"0"_s << none() << none() << u"0"_s << u"0"_s
        << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"8.365"_s, u"-8.365"_s, u"8.36"_s};
    // 12.5 % of 123456789.99 is 15432098.74875, rounded to the even 15432098.7488; tax is 16 % of
    // 108024691.2412 = 17283950.598592, rounded to 17283950.5986; the total is 125308641.8398,
    // shown grouped with commas and two decimals.
    QTest::newRow("discount with cents, 16 % tax, large amount")
        << u"123456789.99"_s << u"12.5"_s << u"16"_s << none() << none() << u"0"_s << u"0"_s
        << QStringList{u"15432098.7488"_s,
                       u"0"_s,
                       u"0"_s,
                       u"17283950.5986"_s,
                       u"125308641.8398"_s,
                       u"-125308641.8398"_s,
                       u"125,308,641.84"_s};
}

void TestInvoiceTotals::totals()
{
    QFETCH(QString, subTotal);
    QFETCH(QString, discount);
    QFETCH(QString, tax);
    QFETCH(Surcharge, s1);
    QFETCH(Surcharge, s2);
    QFETCH(QString, cash);
    QFETCH(QString, card);
    QFETCH(QStringList, expected);

    const auto m = [](const QString &t) { return money(t.toLatin1().constData()); };
    // Discount and tax text go through Money and then Rate::fromUnits, the same way as the rate
    // helper.
    const Totals t = computeTotals({.subTotal = m(subTotal),
                                    .discountPercent = Rate::fromUnits(m(discount).units()),
                                    .taxPercent = Rate::fromUnits(m(tax).units()),
                                    .surcharge1 = s1,
                                    .surcharge2 = s2,
                                    .cash = m(cash),
                                    .card = m(card)});
    QCOMPARE(t.discount, m(expected[0]));
    QCOMPARE(t.surcharge1, m(expected[1]));
    QCOMPARE(t.surcharge2, m(expected[2]));
    QCOMPARE(t.tax, m(expected[3]));
    QCOMPARE(t.total, m(expected[4]));
    QCOMPARE(t.change, m(expected[5]));
    // The display string is compared as text, so group separators and cent rounding are checked
    // too.
    QCOMPARE(t.total.toDisplayString(), expected[6]);
}

// Among the codes checked, only 1 gives FixedAmount and only 2 gives Subtracts; the other codes
// tried fall back to Percentage and Adds.
void TestInvoiceTotals::settingCodes()
{
    QCOMPARE(Surcharge::kindFromCode(1), Surcharge::Kind::FixedAmount);
    QCOMPARE(Surcharge::kindFromCode(0), Surcharge::Kind::Percentage);
    QCOMPARE(Surcharge::kindFromCode(2), Surcharge::Kind::Percentage);
    QCOMPARE(Surcharge::signFromCode(2), Surcharge::Sign::Subtracts);
    QCOMPARE(Surcharge::signFromCode(1), Surcharge::Sign::Adds);
    QCOMPARE(Surcharge::signFromCode(0), Surcharge::Sign::Adds);
}

void TestInvoiceTotals::currency_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("converted");

    // Rates of every row: US$ 50.00, EU$ 60.00 local units.
    QTest::newRow("local to dollars") << 1 << 2 << u"100"_s << u"2"_s;
    QTest::newRow("dollars back to local") << 2 << 1 << u"2"_s << u"100"_s;
    QTest::newRow("euros to local") << 3 << 1 << u"10"_s << u"600"_s;
    // Euros go to local first: 10 × 60 = 600, then 600 / 50 = 12 dollars.
    QTest::newRow("euros to dollars through local") << 3 << 2 << u"10"_s << u"12"_s;
    QTest::newRow("dollars to euros through local") << 2 << 3 << u"12"_s << u"10"_s;
    // 100 local / 60 is 1.66666…, rounded to 1.6667.
    QTest::newRow("each step rounds to 1/10 000") << 1 << 3 << u"100"_s << u"1.6667"_s;
    QTest::newRow("same currency is untouched") << 2 << 2 << u"7.5"_s << u"7.5"_s;
}

void TestInvoiceTotals::currency()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, price);
    QFETCH(QString, converted);

    InvoiceModel invoice;
    // The dollar rate comes first and the euro rate second, matching Currency values 2 and 3 in
    // the rows; Currency 1 is the local currency, which needs no rate.
    invoice.rates = {rate("50"), rate("60")};
    invoice.currency = Currency(from);
    invoice.lines = {{.productId = 1,
                      .name = u"PICA POLLO"_s,
                      .quantity = 3,
                      .price = money(price.toLatin1().constData())}};
    // Sets the line value from price and quantity before converting, so the check below shows
    // changeCurrency recomputes it, e.g. 2 dollars × 3 = 6.
    invoice.lines[0].recompute();
    QString error;
    QVERIFY(invoice.changeCurrency(Currency(to), &error));
    QCOMPARE(invoice.currency, Currency(to));
    QCOMPARE(invoice.lines[0].price, money(converted.toLatin1().constData()));
    QCOMPARE(invoice.lines[0].value, money(converted.toLatin1().constData()) * 3);
}

// An empty Rate for euros makes the change fail with an error about the exchange rate and leaves
// currency and price as they were; the dollar change afterwards still works, giving 100 / 50 = 2.
void TestInvoiceTotals::currencyNeedsItsRate()
{
    InvoiceModel invoice;
    invoice.rates = {rate("50"), Rate()};
    invoice.lines = {{.productId = 1, .quantity = 1, .price = money("100"), .value = money("100")}};
    QString error;
    QVERIFY(!invoice.changeCurrency(Currency::Euro, &error));
    QVERIFY(error.contains(u"tasa de cambio"_s));
    QCOMPARE(invoice.currency, Currency::Local);
    QCOMPARE(invoice.lines[0].price, money("100"));
    QVERIFY(invoice.changeCurrency(Currency::UsDollar, &error));
    QCOMPARE(invoice.lines[0].price, money("2"));
}

// The total is the line value 100 plus 18 % tax = 118; each shortcut puts the whole 118 on one
// payment and clears the other, so change is 0 both times.
void TestInvoiceTotals::paymentShortcuts()
{
    InvoiceModel invoice;
    invoice.taxPercent = rate("18");
    invoice.lines = {{.productId = 1, .quantity = 2, .price = money("50"), .value = money("100")}};
    invoice.card = money("30");
    invoice.payAllInCash();
    QCOMPARE(invoice.cash, money("118"));
    QCOMPARE(invoice.card, Money());
    QCOMPARE(invoice.totals().change, Money());
    invoice.payAllByCard();
    QCOMPARE(invoice.card, money("118"));
    QCOMPARE(invoice.cash, Money());
    QCOMPARE(invoice.totals().change, Money());
}

// removeOneUnit returns the quantity left and keeps the line at index 0 even at 0, with value and
// subtotal 0; restoreSingleUnit brings it back to one unit at the price of 75.5.
void TestInvoiceTotals::removingUnits()
{
    InvoiceModel invoice;
    invoice.lines = {
        {.productId = 1, .quantity = 2, .price = money("75.5"), .value = money("151")}};
    QCOMPARE(invoice.removeOneUnit(0), 1);
    QCOMPARE(invoice.lines[0].value, money("75.5"));
    QCOMPARE(invoice.removeOneUnit(0), 0);
    QCOMPARE(invoice.lines[0].value, Money());
    QCOMPARE(invoice.subTotal(), Money());
    invoice.restoreSingleUnit(0);
    QCOMPARE(invoice.lines[0].quantity, 1);
    QCOMPARE(invoice.lines[0].value, money("75.5"));
}

// Under es_DO the rows take a dot decimal and comma groups, under es_ES the reverse; text in the
// other notation is refused where it would read as a different amount, since 1.234 under es_ES
// could mean either 1234 or 1.234. Plain dot decimals still pass under es_ES. The maximum is
// 9999999999.9999, and signs, exponents, non-ASCII digits and 25-character text are refused.
void TestInvoiceTotals::typedAmounts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << u"es_DO"_s << u"1234.5"_s << true << u"1234.5"_s;
    QTest::newRow("grouped, dot decimal") << u"es_DO"_s << u"1,234.50"_s << true << u"1234.5"_s;
    QTest::newRow("comma decimal locale") << u"es_ES"_s << u"1.234,50"_s << true << u"1234.5"_s;
    QTest::newRow("plain under a comma locale") << u"es_ES"_s << u"12.50"_s << true << u"12.5"_s;
    QTest::newRow("spaces around") << u"es_DO"_s << u"  20 "_s << true << u"20"_s;
    QTest::newRow("letters") << u"es_DO"_s << u"12a"_s << false << QString();
    QTest::newRow("empty") << u"es_DO"_s << QString() << false << QString();
    QTest::newRow("negative") << u"es_DO"_s << u"-5"_s << false << QString();
    QTest::newRow("beyond the maximum") << u"es_DO"_s << u"10000000000"_s << false << QString();
    QTest::newRow("at the maximum")
        << u"es_DO"_s << u"9999999999.9999"_s << true << u"9999999999.9999"_s;
    // The other notation is refused where it would read as another amount.
    QTest::newRow("comma decimal under es_DO") << u"es_DO"_s << u"1.000,50"_s << false << QString();
    QTest::newRow("comma cents under es_DO") << u"es_DO"_s << u"12,50"_s << false << QString();
    QTest::newRow("thousands under es_DO") << u"es_DO"_s << u"1,000"_s << true << u"1000"_s;
    QTest::newRow("ambiguous under es_ES") << u"es_ES"_s << u"1.234"_s << false << QString();
    QTest::newRow("misplaced group") << u"es_DO"_s << u"1,23.50"_s << false << QString();
    QTest::newRow("cents alone") << u"es_DO"_s << u".50"_s << true << u"0.5"_s;
    QTest::newRow("exponent") << u"es_DO"_s << u"1e-999999999"_s << false << QString();
    QTest::newRow("arabic-indic digits") << u"es_DO"_s << u"\u0661\u0662"_s << false << QString();
    QTest::newRow("full-width digits") << u"es_DO"_s << u"\uFF11\uFF12"_s << false << QString();
    QTest::newRow("too long") << u"es_DO"_s << QString(25, u'1') << false << QString();
}

void TestInvoiceTotals::typedAmounts()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, value);

    QString error;
    const std::optional<Money> parsed = AmountInput::money(text, QLocale(locale), &error);
    QCOMPARE(parsed.has_value(), accepted);
    if (accepted) {
        QCOMPARE(*parsed, money(value.toLatin1().constData()));
    } else {
        // Every refusal must come with an error text.
        QVERIFY(!error.isEmpty());
        // A refusal of the notation shows how to type it.
        if (!text.trimmed().startsWith(u'-') && text.size() > 0 && !text.contains(u"10000000000"_s))
            QVERIFY2(error.contains(u"Escribalo así"_s), qPrintable(error));
    }
}

// Quantities are whole numbers from 1 to the given maximum, and the error for 1000 names 999;
// percentages above 100 are refused, and 12,5 under es_ES gives 125000 units, that is 12.5 ×
// 10000.
void TestInvoiceTotals::quantities()
{
    QString error;
    QCOMPARE(AmountInput::quantity(u"3"_s, 999, &error), std::optional<int>(3));
    QVERIFY(!AmountInput::quantity(u"0"_s, 999, &error));
    QVERIFY(!AmountInput::quantity(u"1000"_s, 999, &error));
    QVERIFY(error.contains(u"999"_s));
    QVERIFY(!AmountInput::quantity(u"2.5"_s, 999, &error));
    QVERIFY(!AmountInput::percentage(u"100.01"_s, QLocale(u"es_DO"_s), &error));
    QCOMPARE(AmountInput::percentage(u"12,5"_s, QLocale(u"es_ES"_s), &error)->units(), 125000);
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication and no widgets.
QTEST_GUILESS_MAIN(TestInvoiceTotals)
#include "tst_invoice_totals.moc"
