/*
 * Tests reading a program folder's data-source name file and its settings file. Before every test
 * and every data row, init() gives a fresh temporary folder containing Datos/BD. Each test writes
 * the file under test with writeFile, then calls readDataSourceName or InstallSettings::load. It
 * compares the values, or checks that the ConfigError message names the file and, for settings,
 * the offending section and key. Data-driven rows cover the edge cases of the name line and each
 * kind of bad setting.
 */
#include "frame/DbError.h"
#include "frame/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

class ConfigTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void dataSourceName_data();
    void dataSourceName();
    void missingConfigurationNamesTheFile();
    void settingsDefaults();
    void settingsRelativePathsResolveInFolder();
    void badSettingsNameTheKey_data();
    void badSettingsNameTheKey();

private:
    void writeFile(const QString &relative, const QByteArray &content);
    // Replaced in init(), which destroys the previous QTemporaryDir and with it that test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ConfigTest::init()
{
    // QtTest runs init() before every test function and every data row, so no test sees another's
    // files.
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkpath(u"Datos/BD"_s);
}

void ConfigTest::writeFile(const QString &relative, const QByteArray &content)
{
    QFile f(m_dir->filePath(relative));
    // A failed open records a failure but returns only from this helper.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

void ConfigTest::dataSourceName_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("single line, no newline") << QByteArray("QUENDRA") << u"QUENDRA"_s;
    QTest::newRow("second line ignored") << QByteArray("QUENDRA\r\nOTRA\r\n") << u"QUENDRA"_s;
    // Only the line ending is stripped; spaces on either side stay part of the name.
    QTest::newRow("trailing spaces kept") << QByteArray("QUENDRA  \n") << u"QUENDRA  "_s;
    QTest::newRow("leading spaces kept") << QByteArray(" QUENDRA\n") << u" QUENDRA"_s;
    // 300 bytes in, only the first 255 characters come back.
    QTest::newRow("cut to 255") << QByteArray(300, 'x') << QString(255, u'x');
    // The literal is split so the hex escape stops after d1 instead of also swallowing the
    // following "A"; the single byte must decode to the expected Ñ.
    QTest::newRow("8-bit code page") << QByteArray("PE\xd1"
                                                   "A\n")
                                     << u"PEÑA"_s;
}

void ConfigTest::dataSourceName()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    writeFile(u"Datos/BD/SIS_BD_CFGCN.cbd"_s, content);
    QCOMPARE(readDataSourceName(m_dir->path()), expected);
}

void ConfigTest::missingConfigurationNamesTheFile()
{
    // Checked twice: first with no file at all, then with a file whose only line is empty, which
    // is refused as well.
    try {
        readDataSourceName(m_dir->path());
        QFAIL("a missing configuration file must be reported");
    } catch (const ConfigError &e) {
        // The message must name the missing file so a user knows what to restore.
        QVERIFY2(e.message().contains(u"SIS_BD_CFGCN.cbd"_s), qPrintable(e.message()));
    }
    writeFile(u"Datos/BD/SIS_BD_CFGCN.cbd"_s, "\n");
    QVERIFY_THROWS_EXCEPTION(ConfigError, readDataSourceName(m_dir->path()));
}

void ConfigTest::settingsDefaults()
{
    // No SIS_BD.ini exists yet, so every value is the built-in default, and the default shift file
    // resolves inside the folder.
    const InstallSettings s = InstallSettings::load(m_dir->path());
    QCOMPARE(s.driver, u"sqlite"_s);
    QCOMPARE(s.user, u"usuarios"_s);
    QCOMPARE(s.password, u"wxyz.8675"_s);
    QCOMPARE(s.port, 3306);
    QVERIFY(s.preview);
    QCOMPARE(s.shiftFile, m_dir->path() + u"/Datos/BD/SIS_BD_LPM.db"_s);
    // The file shipped in a new program folder loads back to the same values.
    QVERIFY(QFile::copy(QStringLiteral(QUENDRA_SETTINGS_TEMPLATE),
                        m_dir->filePath(u"Datos/BD/SIS_BD.ini"_s)));
    // The template's path comes from the build as QUENDRA_SETTINGS_TEMPLATE; loading it must agree
    // with the defaults and also give the RNC file inside the folder and a zero surcharge.
    const InstallSettings written = InstallSettings::load(m_dir->path());
    QCOMPARE(written.driver, s.driver);
    QCOMPARE(written.password, s.password);
    QCOMPARE(written.rncFile, m_dir->path() + u"/Datos/DGII_RNC.txt"_s);
    QCOMPARE(written.legalTipSurcharge, 0);
}

void ConfigTest::settingsRelativePathsResolveInFolder()
{
    // The relative pdf_folder must resolve against the program folder, while the absolute
    // shift_file must come back unchanged.
    writeFile(u"Datos/BD/SIS_BD.ini"_s, "[reports]\npdf_folder=salida\npreview=false\n["
                                        "tableservice]\nshift_file=/z/Datos/BD/SIS_BD_LPM.db\n");
    const InstallSettings s = InstallSettings::load(m_dir->path());
    QCOMPARE(s.pdfFolder, m_dir->path() + u"/salida"_s);
    QVERIFY(!s.preview);
    QCOMPARE(s.shiftFile, u"/z/Datos/BD/SIS_BD_LPM.db"_s);
}

void ConfigTest::badSettingsNameTheKey_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("key");
    QTest::newRow("unknown driver")
        << QByteArray("[database]\ndriver=oracle\n") << u"database/driver"_s;
    QTest::newRow("port not a number")
        << QByteArray("[database]\nport=abc\n") << u"database/port"_s;
    // 70000 is above the largest TCP port, 65535, so a number alone is not enough.
    QTest::newRow("port out of range")
        << QByteArray("[database]\nport=70000\n") << u"database/port"_s;
    QTest::newRow("preview not a flag")
        << QByteArray("[reports]\npreview=maybe\n") << u"reports/preview"_s;
    QTest::newRow("legal tip names no surcharge")
        << QByteArray("[sales]\nlegal_tip_surcharge=3\n") << u"sales/legal_tip_surcharge"_s;
}

void ConfigTest::badSettingsNameTheKey()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, key);
    writeFile(u"Datos/BD/SIS_BD.ini"_s, ini);
    // Each row's bad value must make load throw, with a message naming both the section/key and
    // the settings file.
    try {
        InstallSettings::load(m_dir->path());
        QFAIL("a bad value must be refused");
    } catch (const ConfigError &e) {
        QVERIFY2(e.message().contains(key), qPrintable(e.message()));
        QVERIFY2(e.message().contains(u"SIS_BD.ini"_s), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(ConfigTest)
#include "tst_config.moc"
