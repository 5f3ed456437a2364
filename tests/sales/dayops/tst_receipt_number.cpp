/*
 * Checks how ReceiptNumber reads typed text and works with it. It covers the three accepted
 * lengths: a letter and 18 digits, a letter and 10 digits, or E and 12 digits. For each it checks
 * the normalised text, prefix, type digits, serial and last possible serial. It also checks which
 * inputs are refused, how advanced() steps a serial within its fixed digit count, and how
 * isOfType() matches a receipt type against the type digits. Each test is data-driven: its _data
 * slot adds columns and named rows, and QFETCH reads them back by name.
 */
#include "invoicing/ReceiptNumber.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Registers the Form enum with Qt's meta-type system, which QTest::addColumn and QFETCH need to
// carry it as a column type.
Q_DECLARE_METATYPE(quendra::ReceiptNumber::Form)

class TestReceiptNumber : public QObject
{
    Q_OBJECT
private slots:
    void recognisesEachForm_data();
    void recognisesEachForm();
    void refusesWhatIsNoNumber_data();
    void refusesWhatIsNoNumber();
    void advancesWithinItsDigits_data();
    void advancesWithinItsDigits();
    void typeDigitsOfEachForm_data();
    void typeDigitsOfEachForm();
};

void TestReceiptNumber::recognisesEachForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<ReceiptNumber::Form>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<qint64>("serial");
    QTest::addColumn<qint64>("lastSerial");

    using F = ReceiptNumber::Form;
    // In the 19-character form the prefix is the first 11 characters, the type digits are the last
    // two of that prefix, and the remaining eight digits are the serial, so the last serial is
    // 99999999. Here "A0100100102" gives type "02" and serial 123.
    QTest::newRow("19 characters")
        << u"A010010010200000123"_s << F::Long << u"A010010010200000123"_s << u"A0100100102"_s
        << u"02"_s << qint64(123) << qint64(99999999);
    // A lower-case first letter is accepted and comes back upper-cased in both text() and
    // prefix().
    QTest::newRow("19, letter typed in lower case")
        << u"a010010011500000001"_s << F::Long << u"A010010011500000001"_s << u"A0100100115"_s
        << u"15"_s << qint64(1) << qint64(99999999);
    // Surrounding blanks are trimmed before the length is judged: 14 typed characters become the
    // 11-character series "B0100000007" with prefix "B01" and serial 7.
    QTest::newRow("11-character series, blanks around")
        << u"  B0100000007 "_s << F::Series << u"B0100000007"_s << u"B01"_s << u"01"_s << qint64(7)
        << qint64(99999999);
    // A leading E does not by itself make an electronic number; the length decides, so this is a
    // Series with eight serial digits.
    QTest::newRow("11 characters with an E is a series too")
        << u"E0200000001"_s << F::Series << u"E0200000001"_s << u"E02"_s << u"02"_s << qint64(1)
        << qint64(99999999);
    // The 13-character form has a three-character prefix and ten serial digits, so its last serial
    // is 9999999999, which is beyond the int range and is carried as qint64.
    QTest::newRow("13-character electronic")
        << u"E310000000042"_s << F::Electronic << u"E310000000042"_s << u"E31"_s << u"31"_s
        << qint64(42) << qint64(9999999999);
}

void TestReceiptNumber::recognisesEachForm()
{
    QFETCH(QString, typed);
    QFETCH(ReceiptNumber::Form, form);
    QFETCH(QString, text);
    QFETCH(QString, prefix);
    QFETCH(QString, typeCode);
    QFETCH(qint64, serial);
    QFETCH(qint64, lastSerial);

    // parse gives an optional-like result, and an empty one means the text is refused.
    const auto number = ReceiptNumber::parse(typed);
    QVERIFY(number);
    QCOMPARE(number->form(), form);
    QCOMPARE(number->text(), text);
    QCOMPARE(number->prefix(), prefix);
    QCOMPARE(number->typeCode(), typeCode);
    QCOMPARE(number->serial(), serial);
    QCOMPARE(number->lastSerial(), lastSerial);
    // What is printed reads back as the same number.
    QCOMPARE(ReceiptNumber::parse(number->text())->text(), text);
}

void TestReceiptNumber::refusesWhatIsNoNumber_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("empty") << QString();
    // Lengths 10, 12, 18 and 20 are each one away from an accepted length, and each is refused.
    QTest::newRow("10 characters") << u"B010000001"_s;
    QTest::newRow("12 characters") << u"B01000000012"_s;
    QTest::newRow("18 characters") << u"A01001001020000001"_s;
    QTest::newRow("20 characters") << u"A0100100102000000012"_s;
    // Thirteen characters are accepted only with a leading E.
    QTest::newRow("13 characters without E") << u"B310000000001"_s;
    QTest::newRow("no letter first") << u"10100000001"_s;
    // Every character after the first letter must be a digit, so an O in place of a zero is
    // refused.
    QTest::newRow("a letter among the digits") << u"B01000O0001"_s;
    QTest::newRow("a blank among the digits") << u"B0100 00001"_s;
    // The first character must fall in A-Z after upper-casing; a letter outside that range is
    // refused even though it is a letter.
    QTest::newRow("a letter outside A-Z") << u"Ñ0100000001"_s;
    // Only ASCII 0-9 count as digits; digits of another script are refused, although Unicode
    // classes them as digits.
    QTest::newRow("digits of another script") << u"B01٠٠٠٠٠٠٠1"_s;
    QTest::newRow("a sign") << u"B01-0000001"_s;
}

void TestReceiptNumber::refusesWhatIsNoNumber()
{
    QFETCH(QString, typed);
    QVERIFY(!ReceiptNumber::parse(typed));
}

void TestReceiptNumber::advancesWithinItsDigits_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<qint64>("steps");
    QTest::addColumn<QString>("expected"); // empty: does not fit

    QTest::newRow("series") << u"B0100000001"_s << qint64(2) << u"B0100000003"_s;
    // The serial keeps its zero-padded width, so 9 plus one gives 10 and the text stays 11
    // characters.
    QTest::newRow("padding grows into the zeros")
        << u"B0100000009"_s << qint64(1) << u"B0100000010"_s;
    QTest::newRow("19, up to the last serial")
        << u"A010010010299999998"_s << qint64(1) << u"A010010010299999999"_s;
    // A result past the last serial gives an empty optional; it neither wraps around nor widens
    // the number.
    QTest::newRow("19, past the last serial") << u"A010010010299999999"_s << qint64(1) << QString();
    QTest::newRow("series, past the last serial") << u"B0199999999"_s << qint64(2) << QString();
    // Electronic serials have ten digits, so 99999999 plus one becomes 100000000 in place.
    QTest::newRow("electronic uses all ten digits")
        << u"E310099999999"_s << qint64(1) << u"E310100000000"_s;
    // 1 + 9999999998 = 9999999999, exactly the last serial, so it still fits; the step itself is
    // beyond the int range.
    QTest::newRow("electronic, up to the last serial")
        << u"E310000000001"_s << qint64(9999999998) << u"E319999999999"_s;
    QTest::newRow("electronic, past the last serial")
        << u"E319999999999"_s << qint64(1) << QString();
    QTest::newRow("no step") << u"B0100000005"_s << qint64(0) << u"B0100000005"_s;
    // A negative step is refused, while zero steps give back the same number.
    QTest::newRow("backwards") << u"B0100000005"_s << qint64(-1) << QString();
}

void TestReceiptNumber::advancesWithinItsDigits()
{
    QFETCH(QString, start);
    QFETCH(qint64, steps);
    QFETCH(QString, expected);

    // parse is dereferenced unchecked because every start in the rows is a valid number.
    const auto next = ReceiptNumber::parse(start)->advanced(steps);
    QCOMPARE(next.has_value(), !expected.isEmpty());
    if (next) {
        QCOMPARE(next->text(), expected);
        // Advancing keeps the form of the start.
        QCOMPARE(next->form(), ReceiptNumber::parse(start)->form());
    }
}

void TestReceiptNumber::typeDigitsOfEachForm_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("receiptType");
    QTest::addColumn<bool>("matches");

    QTest::newRow("19, consumer") << u"A010010010200000001"_s << 1 << true;
    QTest::newRow("19, consumer number for tax credit") << u"A010010010200000001"_s << 2 << false;
    // Only the last two digits of the prefix count, and here they are "01". The "02" inside the
    // prefix is ignored, so type 1 does not match.
    QTest::newRow("19, type digits elsewhere do not count")
        << u"A010210010100000001"_s << 1 << false;
    QTest::newRow("series, tax credit") << u"B0100000001"_s << 2 << true;
    // Each type has its own two digits: in the series form "01" matches type 2, not type 1.
    QTest::newRow("series, tax credit number for consumer") << u"B0100000001"_s << 1 << false;
    QTest::newRow("series, government") << u"B1500000001"_s << 3 << true;
    QTest::newRow("series, special regime") << u"B1400000001"_s << 4 << true;
    QTest::newRow("electronic, tax credit") << u"E310000000001"_s << 2 << true;
    QTest::newRow("electronic, consumer") << u"E320000000001"_s << 1 << true;
    QTest::newRow("electronic, government") << u"E450000000001"_s << 3 << true;
    QTest::newRow("electronic, special regime") << u"E440000000001"_s << 4 << true;
    // Electronic numbers use their own codes, so "01" does not match type 2, whose electronic code
    // in these rows is "31".
    QTest::newRow("electronic with the printed code") << u"E010000000001"_s << 2 << false;
    // A type with no code in either form matches no number.
    QTest::newRow("a type no sequence is made for") << u"B0400000001"_s << 5 << false;
}

void TestReceiptNumber::typeDigitsOfEachForm()
{
    QFETCH(QString, number);
    QFETCH(int, receiptType);
    QFETCH(bool, matches);

    QCOMPARE(ReceiptNumber::parse(number)->isOfType(receiptType), matches);
}

QTEST_GUILESS_MAIN(TestReceiptNumber)
#include "tst_receipt_number.moc"
