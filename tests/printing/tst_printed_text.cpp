#include "printing/PrintedText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using quendra::printing::PrintedText;

class TestPrintedText : public QObject
{
    Q_OBJECT
private slots:
    void lineDescription_data();
    void lineDescription();
    void cardNumber_data();
    void cardNumber();
};

void TestPrintedText::lineDescription_data()
{
    QTest::addColumn<bool>("portion");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QString>("printed");

    QTest::newRow("plain") << false << u"MOFONGO"_s << QString() << QString() << u"MOFONGO."_s;
    QTest::newRow("portion") << true << u"ARROZ"_s << QString() << QString()
                             << u"PORCION DE: ARROZ."_s;
    QTest::newRow("free comment") << false << u"CHURRASCO"_s << u"sin sal"_s << QString()
                                  << u"CHURRASCO. sin sal."_s;
    QTest::newRow("standard comment")
        << false << u"CHURRASCO"_s << QString() << u"BIEN COCIDO"_s << u"CHURRASCO, BIEN COCIDO."_s;
    QTest::newRow("everything") << true << u"PAPAS"_s << u"aparte"_s << u"SIN HIELO"_s
                                << u"PORCION DE: PAPAS. aparte, SIN HIELO."_s;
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

QTEST_GUILESS_MAIN(TestPrintedText)
#include "tst_printed_text.moc"
