/*
 * Tests the registry lookup `TaxRegistryFile::find` on a generated file of pipe-separated records,
 * and the typed-number check `DocumentCheck::of`. `registry` builds the file's bytes and
 * `initTestCase` writes them to a temporary directory, asserting that one record crosses byte
 * 65,537. The data-driven `find` rows cover a byte-order mark, that block edge, Latin-1 and UTF-8
 * names, blanks around fields and a last line without a newline. They also cover digits that match
 * only inside another field or as a prefix of a longer number, which must not be found. Separate
 * tests follow the progress callback to the file size and check that a missing file is named in
 * the error.
 */
#include "frame/TaxIds.h"
#include "party/DocumentCheck.h"
#include "party/TaxRegistryFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Registers `Verdict` with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(quendra::DocumentCheck::Verdict)

namespace {

// A registry with filler records, padded so that one record starts just before
// the 65,537th byte and ends after it.
QByteArray registry()
{
    // The first three bytes are a byte-order mark, which the search must skip to match the first
    // record.
    QByteArray text = "\xEF\xBB\xBF"
                      "101000001|PRIMERA COMPANIA SRL|CALLE 1|ACTIVO\r\n"
                      // The searched number inside another record's fields.
                      "131999998|TALLER 130123455 SRL|TEL 8091300000011|ACTIVO\r\n"
                      // A longer number that starts with a searched one.
                      "1300000011|SIN GUION|X|ACTIVO\r\n";
    int n = 0;
    // Filler records numbered 200000001, 200000002 and onward, added until the text is within 200
    // bytes of byte 65,537.
    while (text.size() < 65537 - 200) {
        ++n;
        text += QByteArray::number(200000000 + n) + "|RELLENO " + QByteArray::number(n) +
                " SA|DIRECCION|ACTIVO\r\n";
    }
    // A run of 'x' sized so that, after its CRLF, the text is 20 bytes short of 65,537. For
    // example, at 65,400 bytes the run is 65,537 - 22 - 65,400 = 115 bytes, leaving 65,517, and
    // the next record starts there.
    text += QByteArray(65537 - 20 - 2 - text.size(), 'x') + "\r\n";
    text += "130123455|CORTADA EN EL BLOQUE SRL|AV. 27|ACTIVO\r\n";
    text += "  401500097 | CAF\xC9 LATINO EIRL |CALLE|ACTIVO\n"; // Latin-1, blanks
    text += "130000001|PANADER\xC3\x8D"
            "A \xC3\x91OO SRL|CALLE|ACTIVO\n";        // UTF-8
    text += "00112345677|ALMONTE PEDRO|CALLE|ACTIVO"; // last line, no newline
    return text;
}

} // namespace

class TestTaxRegistry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void find_data();
    void find();
    void progressReachesTheEnd();
    void missingFileNamesIt();
    void documentCheck_data();
    void documentCheck();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestTaxRegistry::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(u"DGII_RNC.txt"_s);
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray text = registry();
    file.write(text);
    // Asserts that the fixture still does what the search test needs: the record starts before
    // byte 65,537 and its newline comes after it.
    const qint64 straddling = text.indexOf("130123455|CORTADA");
    QVERIFY2(straddling < 65537 && text.indexOf('\n', straddling) > 65537,
             "the fixture must cut a record at the block boundary");
}

void TestTaxRegistry::find_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");

    QTest::newRow("first record, after a byte-order mark")
        << u"101000001"_s << true << u"PRIMERA COMPANIA SRL"_s;
    QTest::newRow("record across the 65,537-byte boundary")
        << u"130123455"_s << true << u"CORTADA EN EL BLOQUE SRL"_s;
    QTest::newRow("Latin-1 name, blanks around the fields")
        << u"401500097"_s << true << u"CAFÉ LATINO EIRL"_s;
    QTest::newRow("UTF-8 name") << u"130000001"_s << true << u"PANADERÍA ÑOO SRL"_s;
    QTest::newRow("last line without a newline") << u"00112345677"_s << true << u"ALMONTE PEDRO"_s;
    QTest::newRow("only inside another record's phone") << u"8091300000011"_s << false << QString();
    // Eight digits, which are a prefix of both 130000001 and 1300000011; a match must cover the
    // whole first field.
    QTest::newRow("prefix of a longer first field") << u"130000001"_s.left(8) << false << QString();
    QTest::newRow("unknown number") << u"999999999"_s << false << QString();
}

void TestTaxRegistry::find()
{
    QFETCH(QString, digits);
    QFETCH(bool, found);
    QFETCH(QString, name);

    const TaxRegistryFile::Result result = TaxRegistryFile::find(m_path, digits);
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.found, found);
    QCOMPARE(result.name, name);
}

void TestTaxRegistry::progressReachesTheEnd()
{
    qint64 last = -1;
    qint64 total = 0;
    // The callback receives the bytes done and the total; each call must report at least as much
    // as the one before.
    const auto result = TaxRegistryFile::find(m_path, u"999999999"_s, [&](qint64 done, qint64 all) {
        QVERIFY(done >= last);
        last = done;
        total = all;
    });
    QVERIFY(!result.found);
    // The last report must equal the file size, even when nothing is found and the whole file is
    // read.
    QCOMPARE(last, QFileInfo(m_path).size());
    QCOMPARE(total, QFileInfo(m_path).size());
}

void TestTaxRegistry::missingFileNamesIt()
{
    const QString missing = m_dir.filePath(u"no-existe/DGII_RNC.txt"_s);
    const TaxRegistryFile::Result result = TaxRegistryFile::find(missing, u"101000001"_s);
    QVERIFY(!result.found);
    // The error must contain the full missing path.
    QVERIFY2(result.error.contains(missing), qPrintable(result.error));
}

void TestTaxRegistry::documentCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("documentType");
    QTest::addColumn<DocumentCheck::Verdict>("verdict");
    QTest::addColumn<QString>("digits");

    // Valid numbers built by `TaxIds` from their leading digits, so the tests do not depend on how
    // the check digit is computed.
    const QString rnc = TaxIds::rnc(u"13012345"_s);
    const QString cedula = TaxIds::cedula(u"0011234567"_s);
    QString badRnc = rnc;
    // Adds one to the last digit, wrapping 9 to 0, so the number always differs from the valid one
    // in exactly its check digit.
    badRnc[badRnc.size() - 1] = QChar(u'0' + (badRnc.back().digitValue() + 1) % 10);
    QString badCedula = cedula;
    badCedula[badCedula.size() - 1] = QChar(u'0' + (badCedula.back().digitValue() + 1) % 10);

    // Document type 1 expects an RNC, type 2 a cedula and type 0 either. The digits column is what
    // the check extracts from the typed text, whatever the verdict.
    QTest::newRow("all zeros") << u"000-0000000-0"_s << 2 << DocumentCheck::Verdict::Refused
                               << u"00000000000"_s;
    QTest::newRow("mask only") << u"   -     - "_s << 1 << DocumentCheck::Verdict::Refused
                               << QString();
    QTest::newRow("half typed") << u"130-12   - "_s << 1 << DocumentCheck::Verdict::Refused
                                << u"13012"_s;
    QTest::newRow("a cedula where an RNC goes")
        << cedula << 1 << DocumentCheck::Verdict::Refused << QString(cedula).remove(u'-');
    QTest::newRow("valid RNC") << rnc << 1 << DocumentCheck::Verdict::Valid
                               << QString(rnc).remove(u'-');
    QTest::newRow("RNC with a wrong check digit")
        << badRnc << 1 << DocumentCheck::Verdict::CheckDigitWrong << QString(badRnc).remove(u'-');
    QTest::newRow("valid cedula") << cedula << 2 << DocumentCheck::Verdict::Valid
                                  << QString(cedula).remove(u'-');
    QTest::newRow("cedula with a wrong check digit")
        << badCedula << 2 << DocumentCheck::Verdict::CheckDigitWrong
        << QString(badCedula).remove(u'-');
    QTest::newRow("no document type takes either length")
        << QString(rnc).remove(u'-') << 0 << DocumentCheck::Verdict::Valid
        << QString(rnc).remove(u'-');
}

void TestTaxRegistry::documentCheck()
{
    QFETCH(QString, typed);
    QFETCH(int, documentType);
    QFETCH(DocumentCheck::Verdict, verdict);
    QFETCH(QString, digits);

    const DocumentCheck check = DocumentCheck::of(typed, documentType);
    QCOMPARE(check.verdict, verdict);
    QCOMPARE(check.digits, digits);
}

QTEST_GUILESS_MAIN(TestTaxRegistry)
#include "tst_tax_registry.moc"
