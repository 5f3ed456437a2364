/*
 * Table-driven Qt Test cases that pin down the shared helpers: date and time text, padding, minute
 * differences, the key transform, flag conversions, fixed-point Money parsing and rounding, the
 * loading label and gauge, and the login wait schedule. Each _data slot builds named rows. QTest
 * feeds these one at a time into the slot of the same name, which reads the columns with QFETCH
 * and compares the helper's result. The gauge case builds real widgets, so the runner is
 * QTEST_MAIN rather than a GUI-less main.
 */
#include "frame/Helpers.h"
#include "frame/LoginThrottle.h"
#include "frame/Money.h"
#include "frame/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

class HelpersTest : public QObject
{
    Q_OBJECT
private slots:
    void fechaTexto_data();
    void fechaTexto();
    void rellenarTexto_data();
    void rellenarTexto();
    void minutosEntre_data();
    void minutosEntre();
    void encriptarClave();
    void horaTextoRoundTrips();
    void flags();
    void moneyParsing_data();
    void moneyParsing();
    void moneyArithmeticRoundsHalfToEven();
    void progressLabelRules_data();
    void progressLabelRules();
    void progressGaugeStopsAtMaximum();
    void loginWaitsGrowAfterThreeFailures_data();
    void loginWaitsGrowAfterThreeFailures();
};

void HelpersTest::fechaTexto_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    // Order 2 writes year, month, day; 0 writes day, month, year; 1 writes month, day, year. No
    // part is zero-padded, so 1 January comes out as 1-1, not 01-01.
    QTest::newRow("sql form") << 2 << u"-"_s << QDate(2015, 1, 1) << u"2015-1-1"_s;
    QTest::newRow("display form") << 0 << u"/"_s << QDate(2015, 1, 1) << u"1/1/2015"_s;
    QTest::newRow("month first") << 1 << u"/"_s << QDate(2014, 3, 5) << u"3/5/2014"_s;
    QTest::newRow("file name form") << 0 << u"_"_s << QDate(2014, 12, 25) << u"25_12_2014"_s;
}

void HelpersTest::fechaTexto()
{
    QFETCH(int, order);
    QFETCH(QString, separator);
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(fecha_texto(order, separator.at(0), date), expected);
    // The date-time overload must ignore the time. 23:59 is used so that any time text or day
    // rollover would show up as a mismatch.
    QCOMPARE(fecha_texto(order, separator.at(0), QDateTime(date, QTime(23, 59))), expected);
}

void HelpersTest::rellenarTexto_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("expected");
    // Alignment 0 pads on the left (right-aligns) and 1 pads on the right. The fill is the first
    // character of the fill column.
    QTest::newRow("pads a digit") << u"5"_s << 2 << 0 << u"0"_s << u"05"_s;
    QTest::newRow("full width unchanged") << u"12"_s << 2 << 0 << u"0"_s << u"12"_s;
    QTest::newRow("left aligned") << u"5"_s << 3 << 1 << u" "_s << u"5  "_s;
    // Any other alignment value yields width copies of the fill and drops the text entirely.
    QTest::newRow("other alignment is only fill") << u"5"_s << 3 << 7 << u"*"_s << u"***"_s;
    // Text longer than the width is cut from the left: 2014 at width 2 keeps 14.
    QTest::newRow("too long keeps the right end") << u"2014"_s << 2 << 0 << u"0"_s << u"14"_s;
}

void HelpersTest::rellenarTexto()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, alignment);
    QFETCH(QString, fill);
    QFETCH(QString, expected);
    QCOMPARE(rellenar_texto(text, width, alignment, fill.at(0)), expected);
}

void HelpersTest::minutosEntre_data()
{
    QTest::addColumn<QTime>("first");
    QTest::addColumn<QTime>("second");
    QTest::addColumn<int>("expected");
    // 8:15:59 and 8:14:00 are cut to 8:15 and 8:14, one minute apart. The other rows pass the
    // smaller time first and still expect a positive count.
    QTest::newRow("seconds ignored") << QTime(8, 15, 59) << QTime(8, 14, 0) << 1;
    QTest::newRow("same minute") << QTime(10, 0, 1) << QTime(10, 0, 59) << 0;
    // There is no wrap at midnight. 23:50 is minute 1430 and 0:10 is minute 10, so the answer is
    // 1420, not 20.
    QTest::newRow("across midnight goes the long way") << QTime(23, 50) << QTime(0, 10) << 1420;
    QTest::newRow("whole day bound") << QTime(0, 0) << QTime(23, 59) << 1439;
}

void HelpersTest::minutosEntre()
{
    QFETCH(QTime, first);
    QFETCH(QTime, second);
    QFETCH(int, expected);
    QCOMPARE(minutos_entre(first, second), expected);
    // Dates play no part.
    QCOMPARE(
        minutos_entre(QDateTime(QDate(2020, 1, 1), first), QDateTime(QDate(2021, 6, 9), second)),
        expected);
}

void HelpersTest::encriptarClave()
{
    // "abc": sum 294, quotient 98, then each code shifted by 98.
    const QString abc = encriptar_clave(u"abc"_s);
    // The output is one character longer than the input. First comes the code sum divided by the
    // length, then each input code plus that quotient: 97+98=195, 98+98=196, 99+98=197.
    QCOMPARE(abc.size(), 4);
    QCOMPARE(abc.at(0).unicode(), 98);
    QCOMPARE(abc.at(1).unicode(), 195);
    QCOMPARE(abc.at(2).unicode(), 196);
    QCOMPARE(abc.at(3).unicode(), 197);
    // One character c gives c and 2c.
    const QString one = encriptar_clave(u"A"_s);
    QCOMPARE(one, QString(QChar(65)) + QChar(130));
    // Permutations differ.
    QVERIFY(encriptar_clave(u"abc"_s) != encriptar_clave(u"cab"_s));
    // The sum wraps at 16 bits.
    const QString wide = QString(2, QChar(0xFFFF));
    // Two 0xFFFF codes sum to 0x1FFFE, which truncated to 16 bits is 0xFFFE. Halved, that gives
    // 0x7FFF, the expected first character.
    QCOMPARE(encriptar_clave(wide).at(0).unicode(), quint16(quint16(0xFFFF + 0xFFFF) / 2));
    // Twenty characters are stored in twenty-one.
    QCOMPARE(encriptar_clave(QString(20, u'z')).size(), 21);
    // Empty input yields empty output, with no leading quotient character.
    QVERIFY(encriptar_clave(QString()).isEmpty());
}

void HelpersTest::horaTextoRoundTrips()
{
    for (const QTime t : {QTime(0, 0, 0), QTime(12, 30, 5), QTime(23, 59, 59), QTime(7, 4, 9)}) {
        const QString text = hora_texto(t);
        // The text may be at most 13 characters, and each sample must parse back to the same
        // QTime. The samples include midnight and single-digit fields such as 7:04:09.
        QVERIFY2(text.size() <= 13, qPrintable(text));
        QCOMPARE(hora_desde_texto(text), t);
    }
}

void HelpersTest::flags()
{
    // Flags are stored as 16-bit integers: true is 1 and false is 0, and the numbers map back the
    // same way.
    QCOMPARE(bool_a_num(true), qint16(1));
    QCOMPARE(bool_a_num(false), qint16(0));
    QVERIFY(num_a_bool(1));
    QVERIFY(!num_a_bool(0));
}

void HelpersTest::moneyParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("units");
    // Money keeps four decimal places as integer units, so 1234.5 is 12345000 units. Comma
    // grouping is accepted.
    QTest::newRow("plain") << u"1234.5"_s << true << qint64(12345000);
    QTest::newRow("grouped") << u"1,234.50"_s << true << qint64(12345000);
    QTest::newRow("negative") << u"-0.25"_s << true << qint64(-2500);
    // Digits past the fourth place round half to even. 0.00005 is half a unit and goes to 0,
    // 0.00015 is 1.5 units and goes to 2, and 0.000051 is just over half and goes to 1.
    QTest::newRow("tie rounds to even, down") << u"0.00005"_s << true << qint64(0);
    QTest::newRow("tie rounds to even, up") << u"0.00015"_s << true << qint64(2);
    QTest::newRow("above tie") << u"0.000051"_s << true << qint64(1);
    // 1.5e-3 is 0.0015, which is 15 units.
    QTest::newRow("exponent") << u"1.5e-3"_s << true << qint64(15);
    QTest::newRow("letters") << u"12a"_s << false << qint64(0);
    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("two points") << u"1.2.3"_s << false << qint64(0);
    // The exponent never decides how much text is built: these return at once.
    QTest::newRow("tiny exponent") << u"1e-999999999"_s << true << qint64(0);
    QTest::newRow("huge exponent") << u"1e999999999"_s << false << qint64(0);
    QTest::newRow("exponent past int") << u"1e99999999999"_s << false << qint64(0);
    QTest::newRow("zero with huge exponent") << u"0e999999999"_s << true << qint64(0);
    QTest::newRow("still exact near the bound") << u"123456e-70"_s << true << qint64(0);
    // Sixty-five digits are refused outright rather than parsed.
    QTest::newRow("a long text") << QString(65, u'1') << false << qint64(0);
    // Other scripts' digits are not ASCII digits: refused, never read as 0.
    QTest::newRow("arabic-indic digits") << u"\u0661\u0662"_s << false << qint64(0);
    QTest::newRow("full-width digits") << u"\uFF11\uFF12"_s << false << qint64(0);
}

void HelpersTest::moneyParsing()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, units);
    Money m;
    QCOMPARE(Money::fromString(text, &m), valid);
    // Units are compared only when parsing succeeds; for refused text the units column is not
    // read.
    if (valid)
        QCOMPARE(m.units(), units);
}

void HelpersTest::moneyArithmeticRoundsHalfToEven()
{
    // 0.1 + 0.2 stays exact in fixed point.
    QCOMPARE((Money::fromDouble(0.1) + Money::fromDouble(0.2)).toPlainString(), u"0.3000"_s);
    // 18% of 10.0025 = 1.80045 -> 1.8004 (tie to even); of 10.0075 = 1.80135 -> 1.8014.
    QCOMPARE(Money::fromUnits(100025).times(0.18).units(), qint64(18004));
    // With the previous row, this shows that ties go to the even neighbour, sometimes up and
    // sometimes down.
    QCOMPARE(Money::fromUnits(100075).times(0.18).units(), qint64(18014));
    // The display form shows two decimals with comma grouping. 12345678901234 units are
    // 1234567890.1234, shown as 1,234,567,890.12.
    QCOMPARE(Money::fromUnits(12345678901234).toDisplayString(), u"1,234,567,890.12"_s);
    QCOMPARE(Money::fromUnits(-50).toDisplayString(), u"0.00"_s); // no negative zero
    // 150 units are 0.015, a tie between cents, so it rounds to the even 0.02. Likewise -50 units,
    // -0.005, rounds to 0.00 without a sign.
    QCOMPARE(Money::fromUnits(150).toDisplayString(), u"0.02"_s);
    // A string variant is parsed exactly. The double 2.675 still lands on 26750 units, and an
    // invalid variant gives zero.
    QCOMPARE(Money::fromVariant(QVariant(u"19.9999"_s)).units(), qint64(199999));
    QCOMPARE(Money::fromVariant(QVariant(2.675)).units(), qint64(26750));
    QCOMPARE(Money::fromVariant(QVariant()).units(), qint64(0));
}

void HelpersTest::progressLabelRules_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    // The label changes only for values divisible by 2, 3 or 5, giving one, two or three dots.
    // When several divide the value the largest wins, so 6 gives two dots and 10 and 30 give
    // three. Values such as 1 and 7 return the passed text unchanged.
    QTest::newRow("1 keeps") << 1 << u"before"_s;
    QTest::newRow("2 even") << 2 << u"Cargando Sistema."_s;
    QTest::newRow("3 by three") << 3 << u"Cargando Sistema.."_s;
    QTest::newRow("6 three beats two") << 6 << u"Cargando Sistema.."_s;
    QTest::newRow("10 five beats two") << 10 << u"Cargando Sistema..."_s;
    QTest::newRow("30 five beats all") << 30 << u"Cargando Sistema..."_s;
    QTest::newRow("7 keeps") << 7 << u"before"_s;
}

void HelpersTest::progressLabelRules()
{
    QFETCH(int, value);
    QFETCH(QString, expected);
    QCOMPARE(progressText(value, u"before"_s), expected);
}

void HelpersTest::progressGaugeStopsAtMaximum()
{
    // Ten calls fill a gauge of 100 and twenty-seven fill one of 270. Each call therefore adds
    // ten, and the last call lands exactly on the maximum.
    ProgressWindow launcher(100);
    for (int i = 0; i < 10; ++i)
        launcher.Progreso();
    QCOMPARE(launcher.ggeProgreso()->value(), 100);
    ProgressWindow sales(270);
    for (int i = 0; i < 27; ++i)
        sales.Progreso();
    QCOMPARE(sales.ggeProgreso()->value(), 270);
    // 270 is divisible by five, so under the label rules above the last step shows three dots.
    QCOMPARE(sales.lblProgreso()->text(), u"Cargando Sistema..."_s);
}

void HelpersTest::loginWaitsGrowAfterThreeFailures_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("seconds");
    // There is no wait before the third failure. From three the wait starts at 1 second and
    // doubles (4→2, 7→16), capped at 30. So 8 failures give 30 instead of 32, and 40 failures stay
    // at 30.
    for (const auto &[failures, seconds] : std::initializer_list<std::pair<int, int>>{
             {0, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 4}, {6, 8}, {7, 16}, {8, 30}, {40, 30}})
        QTest::addRow("%d failures", failures) << failures << seconds;
}

void HelpersTest::loginWaitsGrowAfterThreeFailures()
{
    QFETCH(int, failures);
    QFETCH(int, seconds);
    QCOMPARE(LoginThrottle::waitAfter(failures), seconds);
}

QTEST_MAIN(HelpersTest)
#include "tst_helpers.moc"
