// What the master-data fields accept: birthdays, e-mail addresses, the
// numbers of the settings, and the sealing of a stored server password.
#include "frame/Secrets.h"
#include "site/FieldChecks.h"
#include "site/NumberRule.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Table-driven checks of FieldChecks, NumberRule and Secrets as plain functions, with no fixture,
// window or database.
class TestMasterDataRules : public QObject
{
    Q_OBJECT
private slots:
    void birthdays_data();
    void birthdays();
    void emails_data();
    void emails();
    void numbers_data();
    void numbers();
    void shownNumbersReadBackUnchanged_data();
    void shownNumbersReadBackUnchanged();
    void sealedSecrets();
};

// Birthdays are DD/MM with no year, so day 29 of month 2 passes. The blank mask "  /  " means none
// given. Half-filled masks and single digits fail.
void TestMasterDataRules::birthdays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("blank box") << u"  /  "_s << true;
    QTest::newRow("5 March") << u"05/03"_s << true;
    QTest::newRow("29 February") << u"29/02"_s << true;
    // Checked against each month's own day count: 30/02 and 31/04 are refused, while 31/12 passes.
    QTest::newRow("30 February") << u"30/02"_s << false;
    QTest::newRow("31 April") << u"31/04"_s << false;
    QTest::newRow("31 December") << u"31/12"_s << true;
    QTest::newRow("month 13") << u"01/13"_s << false;
    QTest::newRow("day 0") << u"00/05"_s << false;
    QTest::newRow("half typed") << u"05/  "_s << false;
    QTest::newRow("single digits") << u"5/3"_s << false;
}

void TestMasterDataRules::birthdays()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(FieldChecks::birthdayValid(text), valid);
}

// An empty address is accepted because the field is optional. Otherwise it needs one @ and a
// dotted domain with no empty label and no spaces.
void TestMasterDataRules::emails_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("none") << QString() << true;
    QTest::newRow("plain") << u"ana@correo.com"_s << true;
    QTest::newRow("sub-domain, upper case") << u"VENTAS@MAIL.EMPRESA.COM.DO"_s << true;
    QTest::newRow("no at") << u"ana.correo.com"_s << false;
    QTest::newRow("no domain") << u"ana@"_s << false;
    QTest::newRow("domain without dot") << u"ana@correo"_s << false;
    QTest::newRow("two ats") << u"ana@b@correo.com"_s << false;
    QTest::newRow("space") << u"ana perez@correo.com"_s << false;
    QTest::newRow("empty label") << u"ana@correo..com"_s << false;
}

void TestMasterDataRules::emails()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(FieldChecks::emailValid(text), valid);
}

// One row per case. An invalid QVariant in value means the text must be refused, and message is
// the exact error, prefixed with the rule's name "X".
void TestMasterDataRules::numbers_data()
{
    using Kind = NumberRule::Kind;
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value"); // invalid: refused
    QTest::addColumn<QString>("message");
    // message defaults to empty, so accepting rows also check that no error is written.
    auto row = [](const char *name, Kind kind, qint64 min, qint64 max, const QString &text,
                  const QVariant &value, const QString &message = {}) {
        QTest::newRow(name) << int(kind) << min << max << text << value << message;
    };
    row("tax", Kind::Percent, 0, 0, u"18"_s, 18.0);
    // Surrounding spaces are trimmed before parsing.
    row("tax with decimals", Kind::Percent, 0, 0, u" 16.5 "_s, 16.5);
    row("negative tax", Kind::Percent, 0, 0, u"-1"_s, {},
        u"X: El porcentaje debe estar entre 0 y 100."_s);
    row("tax over 100", Kind::Percent, 0, 0, u"100.01"_s, {},
        u"X: El porcentaje debe estar entre 0 y 100."_s);
    row("tax not a number", Kind::Percent, 0, 0, u"18%"_s, {},
        u"X: El valor \"18%\" no es un numero valido. Escribalo así: 1234.50 o 1,234.50."_s);
    // Money accepts thousands separators and returns a string with four decimals: "1,250.5" gives
    // "1250.5000".
    row("price", Kind::Money, 0, 0, u"1,250.5"_s, u"1250.5000"_s);
    row("free delivery", Kind::Money, 0, 0, u"0"_s, u"0.0000"_s);
    row("negative price", Kind::Money, 0, 0, u"-5"_s, {}, u"X: El monto no puede ser negativo."_s);
    row("rate", Kind::Rate, 0, 0, u"58.1234"_s, 58.1234);
    // Rates must be above zero and no more than 1,000,000. Zero gets the full-range message and a
    // negative value the shorter one.
    row("zero rate", Kind::Rate, 0, 0, u"0"_s, {},
        u"X: La tasa debe ser mayor que 0 y no mayor que 1,000,000.00."_s);
    row("negative rate", Kind::Rate, 0, 0, u"-60"_s, {}, u"X: La tasa debe ser mayor que 0."_s);
    row("minutes", Kind::Whole, 1, 1440, u"30"_s, qint64(30));
    row("no minutes", Kind::Whole, 1, 1440, u"0"_s, {}, u"X: Debe ser un numero entre 1 y 1440."_s);
    row("a day and more", Kind::Whole, 1, 1440, u"1441"_s, {},
        u"X: Debe ser un numero entre 1 y 1440."_s);
    // For Whole, letters, a sign or an empty text get the digits-only message naming both limits.
    // Digits outside the limits get the range message, for example 1441 against 1 to 1440.
    row("letters in a code", Kind::Whole, 0, 65535, u"12A"_s, {},
        u"X: Solo admite digitos (un numero entero entre 0 y 65535)."_s);
    row("empty code", Kind::Whole, 0, 65535, QString(), {},
        u"X: Solo admite digitos (un numero entero entre 0 y 65535)."_s);
    row("signed code", Kind::Whole, 0, 65535, u"-1"_s, {},
        u"X: Solo admite digitos (un numero entero entre 0 y 65535)."_s);
    row("port too high", Kind::Whole, 1, 65535, u"65536"_s, {},
        u"X: Debe ser un numero entre 1 y 65535."_s);
}

void TestMasterDataRules::numbers()
{
    QFETCH(int, kind);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    // Read with the C locale so "." is the decimal point and "," the group separator.
    const NumberRule rule{u"X"_s, NumberRule::Kind(kind), minimum, maximum};
    QString error;
    const auto read = rule.read(text, QLocale::c(), &error);
    // has_value must match the row: present for accepted text, empty for refused text.
    QCOMPARE(read.has_value(), value.isValid());
    if (read)
        QCOMPARE(*read, value);
    QCOMPARE(error, message);
}

// Each row is a stored value and its text on screen. Reading the shown text back must show the
// same text again, so an untouched field saves unchanged.
void TestMasterDataRules::shownNumbersReadBackUnchanged_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("rate with four decimals")
        << int(NumberRule::Kind::Rate) << QVariant(58.1234) << u"58.1234"_s;
    // Percent and Money show two decimals while Rate keeps four: 18.0 shows as "18.00" and
    // "1250.5000" as "1250.50".
    QTest::newRow("whole tax") << int(NumberRule::Kind::Percent) << QVariant(18.0) << u"18.00"_s;
    QTest::newRow("price") << int(NumberRule::Kind::Money) << QVariant(u"1250.5000"_s)
                           << u"1250.50"_s;
}

void TestMasterDataRules::shownNumbersReadBackUnchanged()
{
    QFETCH(int, kind);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    const NumberRule rule{u"X"_s, NumberRule::Kind(kind)};
    QCOMPARE(rule.show(stored), shown);
    QString error;
    const auto read = rule.read(shown, QLocale::c(), &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(rule.show(*read), shown);
}

// Seals with a random 32-byte key, then checks that the result is marked sealed, hides the text,
// opens only with the same key and untouched text, and differs on every call.
void TestMasterDataRules::sealedSecrets()
{
    const QByteArray key = Secrets::randomBytes(32);
    const QString plain = u"Clave del FTP: ñandú 42"_s;
    const QString sealed = Secrets::seal(key, plain);
    QVERIFY(Secrets::isSealed(sealed));
    QVERIFY(!sealed.contains(u"ñandú"_s) && !sealed.contains(u"FTP"_s));
    QCOMPARE(Secrets::unseal(key, sealed), std::optional<QString>(plain));
    // A fresh nonce each time: the same password never seals the same twice.
    QVERIFY(Secrets::seal(key, plain) != sealed);
    // Another installation's key, an altered text and a clear text open nothing.
    QCOMPARE(Secrets::unseal(Secrets::randomBytes(32), sealed), std::nullopt);
    QString altered = sealed;
    // Changes one character near the end: an 'A' becomes 'B' and anything else becomes 'A', so the
    // text always differs from sealed.
    altered[altered.size() - 3] = altered.at(altered.size() - 3) == u'A' ? u'B' : u'A';
    QCOMPARE(Secrets::unseal(key, altered), std::nullopt);
    // Clear text is neither sealed nor openable, so a value stored in clear is told apart from a
    // sealed one.
    QCOMPARE(Secrets::unseal(key, plain), std::nullopt);
    QVERIFY(!Secrets::isSealed(plain));
}

QTEST_MAIN(TestMasterDataRules)
#include "tst_masterdata_rules.moc"
