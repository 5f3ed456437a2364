/*
 * Table-driven tests of the receipt text helpers: how a sale line's description is assembled, how
 * a stored card number is masked for printing, and how separately rounded amounts are adjusted so
 * the printed parts add up to the rounded total. Each _data function fills rows that QTest runs
 * one by one through the matching test slot, which fetches the columns by name and compares the
 * helper's result with the expected value.
 */
#include "printing/PrintedAmounts.h"
#include "printing/PrintedText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using quendra::Money;
using quendra::printing::PrintedAmounts;
using quendra::printing::PrintedText;

namespace {

// Turns doubles into Money in the same order, so expected rows can be written as plain decimals.
QList<Money> amounts(const QList<double> &values)
{
    QList<Money> out;
    for (const double v : values)
        out << Money::fromDouble(v);
    return out;
}

} // namespace

class TestPrintedText : public QObject
{
    Q_OBJECT
private slots:
    void lineDescription_data();
    void lineDescription();
    void cardNumber_data();
    void cardNumber();
    void partsAddUpToTheTotal_data();
    void partsAddUpToTheTotal();
};

void TestPrintedText::lineDescription_data()
{
    QTest::addColumn<bool>("portion");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QString>("printed");

    // The rows trace the assembly: an optional "PORCION DE: " prefix, then the product, then ". "
    // and the trimmed free comment, then ", " and the standard comment, always ending in one
    // period; when both comments are present, the standard one follows the free one after a comma.
    QTest::newRow("plain") << false << u"MOFONGO"_s << QString() << QString() << u"MOFONGO."_s;
    QTest::newRow("portion") << true << u"ARROZ"_s << QString() << QString()
                             << u"PORCION DE: ARROZ."_s;
    QTest::newRow("free comment") << false << u"CHURRASCO"_s << u"sin sal"_s << QString()
                                  << u"CHURRASCO. sin sal."_s;
    QTest::newRow("standard comment")
        << false << u"CHURRASCO"_s << QString() << u"BIEN COCIDO"_s << u"CHURRASCO, BIEN COCIDO."_s;
    QTest::newRow("everything") << true << u"PAPAS"_s << u"aparte"_s << u"SIN HIELO"_s
                                << u"PORCION DE: PAPAS. aparte, SIN HIELO."_s;
    // A new line's comment is one space: nothing to print ("COCA COLA. .").
    QTest::newRow("one-space comment")
        << false << u"COCA COLA"_s << u" "_s << QString() << u"COCA COLA."_s;
    QTest::newRow("comment with spaces around")
        << false << u"COCA COLA"_s << u"  fria "_s << QString() << u"COCA COLA. fria."_s;
    QTest::newRow("accents survive")
        << false << u"JUGO DE PIÑA"_s << u"más frío"_s << QString() << u"JUGO DE PIÑA. más frío."_s;
}

void TestPrintedText::lineDescription()
{
    QFETCH(bool, portion);
    QFETCH(QString, product);
    QFETCH(QString, comment);
    QFETCH(QString, standard);
    QFETCH(QString, printed);
    QCOMPARE(PrintedText::lineDescription(portion, product, comment, standard), printed);
}

void TestPrintedText::cardNumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("printed");

    QTest::newRow("full number") << u"4111-2222-3333-4567"_s << u"****-****-****-4567"_s;
    QTest::newRow("already truncated") << u"****-****-****-4567"_s << u"****-****-****-4567"_s;
    // A mask holding only spaces and dashes has no digits to show and prints as nothing, the same
    // as an empty value; otherwise every character but the last four digits becomes '*' and the
    // dashes stay in place, e.g. 16 bare digits give 12 stars and 4567.
    QTest::newRow("empty mask") << u"    -    -    -    "_s << QString();
    QTest::newRow("nothing stored") << QString() << QString();
    QTest::newRow("four digits only") << u"1234"_s << u"1234"_s;
    QTest::newRow("no separators") << u"4111222233334567"_s << u"************4567"_s;
}

void TestPrintedText::cardNumber()
{
    QFETCH(QString, stored);
    QFETCH(QString, printed);
    QCOMPARE(PrintedText::cardNumber(stored), printed);
}

void TestPrintedText::partsAddUpToTheTotal_data()
{
    // fromUnits counts ten-thousandths, as the row comments read 333333 as 33.3333; a row passes
    // only when the adjusted parts equal printed exactly.
    QTest::addColumn<QList<Money>>("parts");
    QTest::addColumn<Money>("total");
    // In "a cent too many", 100 + 18.006 + 10.007 = 128.013 rounds to 128.01, but the parts
    // rounded alone give 128.02. In "halves to even", the total is 38.01 against 38.00 alone, and
    // the expected row gives the cent to 18.005, the earlier of two equal shortfalls.
    QTest::addColumn<QList<Money>>("printed");

    // Sub-total, -discount, ITBIS, surcharge 1, surcharge 2 as stored.
    QTest::newRow("each rounds the same way")
        << amounts({100.0, -0.0, 18.0, 10.0, 0.0}) << Money::fromDouble(128)
        << amounts({100.0, 0.0, 18.0, 10.0, 0.0});
    // 33.3333 + 5.99999 + 3.33333: rounded alone 33.33 + 6.00 + 3.33 = 42.66
    // against a total of 42.67; the part rounding took most from gets the cent.
    QTest::newRow("a cent missing")
        << QList<Money>{Money::fromUnits(333333), Money::fromUnits(59999), Money::fromUnits(33334)}
        << Money::fromUnits(426666) << amounts({33.33, 6.0, 3.34});
    // Tax and tip both rounded up: the one rounded up most gives the cent
    // back, never the sub-total, which stays what its lines add up to.
    QTest::newRow("a cent too many")
        << QList<Money>{Money::fromUnits(1000000), Money::fromUnits(180060),
                        Money::fromUnits(100070)}
        << Money::fromUnits(1280130) << amounts({100.0, 18.0, 10.01});
    // Halves round to even: 18.005 and 10.005 both go down.
    QTest::newRow("halves to even")
        << QList<Money>{Money::fromUnits(100000), Money::fromUnits(180050),
                        Money::fromUnits(100050)}
        << Money::fromUnits(380100) << amounts({10.0, 18.01, 10.0});
    // 100 - 3.3333 + 17.40 = 114.0667 rounds to 114.07, and the parts rounded alone already give
    // 100.00 - 3.33 + 17.40 = 114.07, so nothing moves and the negative part keeps its sign.
    QTest::newRow("a discount") << QList<Money>{Money::fromUnits(1000000), Money::fromUnits(-33333),
                                                Money::fromUnits(174000)}
                                << Money::fromUnits(1140667) << amounts({100.0, -3.33, 17.40});
}

void TestPrintedText::partsAddUpToTheTotal()
{
    QFETCH(QList<Money>, parts);
    QFETCH(Money, total);
    QFETCH(QList<Money>, printed);
    // The third argument is {true} for every row; the result is compared with printed element by
    // element.
    const QList<Money> got = PrintedAmounts::addingUpTo(parts, total, {true});
    QCOMPARE(got, printed);
    // Adds the returned parts from a default Money, so the parts must add up exactly to the total
    // rounded to cents, e.g. 33.33 + 6.00 + 3.34 = 42.67.
    Money sum;
    for (const Money m : got)
        sum += m;
    QCOMPARE(sum, PrintedAmounts::roundedToCents(total));
}

QTEST_GUILESS_MAIN(TestPrintedText)
#include "tst_printed_text.moc"
