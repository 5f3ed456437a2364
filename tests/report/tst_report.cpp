/*
 * Exercises ReportRun from end to end against the user-log database. Each test gets a fresh
 * temporary folder with the reports installed, a database connection and a clock fixed at
 * 20/03/2015 10:15:00, all torn down again in cleanup. A test builds a run with userLogRun or by
 * hand and either picks a destination (PDF, HTML, RTF, text) and calls execute, or calls
 * renderHtml directly. It then reads the result back to check printed values, escaping, column
 * alignment, page size, archived copies, error messages and the modal preview. Data-driven tests
 * cover RtfWriter::escape, ReportValue::text and page sizes, and the PDF checks depend on the
 * pdftotext and pdfinfo tools.
 */
#include "ReportTestSupport.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/InstallSettings.h"
#include "frame/Money.h"
#include "frame/report/ReportError.h"
#include "frame/report/ReportRun.h"
#include "frame/report/ReportValue.h"
#include "frame/report/RtfWriter.h"

#include <QApplication>
#include <QDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Connection name shared by init, which opens the database under it, and cleanup, which removes it
// only after m_db has let go of it.
const QString Connection = u"report_test"_s;

// Gives an empty array when the file cannot be opened, so missing output shows up as failed
// contains checks instead of an error here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Braces balance and the outermost group closes only at the end.
bool rtfGroupsBalanced(const QByteArray &rtf)
{
    // A backslash skips the byte after it, so escaped braces such as \{ are not counted. A '}'
    // fails when the depth goes below zero or reaches zero before the last byte: "{a}{b}" fails at
    // index 2, while "{a{b}}" passes.
    int depth = 0;
    // Trimmed so that a trailing newline after the final brace does not make that brace look
    // early.
    const QByteArray body = rtf.trimmed();
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\\')
            ++i;
        else if (c == '{')
            ++depth;
        else if (c == '}' && (--depth < 0 || (depth == 0 && i != body.size() - 1)))
            return false;
    }
    return depth == 0;
}

// Returns the first line holding the needle, or an empty string if there is none. Tests then check
// several values on that one line, so they must belong to the same printed row.
QString lineWith(const QString &text, const QString &needle)
{
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines)
        if (line.contains(needle))
            return line;
    return {};
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void userLogPrintsToPdf();
    void emptyLogSaysSo();
    void htmlOutputEscapesValues();
    void rtfOutputIsValid();
    void rtfEscape_data();
    void rtfEscape();
    void textOutputAlignsColumns();
    void printedValues_data();
    void printedValues();
    void moneyColumnsAndParametersPrint();
    void viewSources_data();
    void viewSources();
    void pageLayout_data();
    void pageLayout();
    void pdfFolderKeepsEveryRun();
    void noPrinterAndNoFolderFails();
    void brokenReports_data();
    void brokenReports();
    void previewIsTitledAndMaximised();
    void windowClosedUnderItsPreview();

private:
    std::unique_ptr<ReportRun> userLogRun();
    QString outputPath(const QString &name) const { return m_dir->filePath(name); }
    void requireTool(const QString &name);

    // Owns the temporary folder, which holds both the installed reports and every output file;
    // resetting it in cleanup deletes them all.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_wdir;
    // Reset in every init, so a test that changes pdfFolder or preview does not leak into the next
    // one.
    InstallSettings m_settings;
    QSqlDatabase m_db;
};

void TestReport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_wdir = m_dir->filePath(u"programa"_s);
    installReports(m_wdir);
    m_settings = InstallSettings();
    m_db = userLogDatabase(Connection);
    // The fixed clock makes printed stamps ("Generado el 20/03/2015 a las 10:15:00 AM") and
    // archive names ("rptBTR_20150320_101500_000.pdf") predictable.
    Clock::setFixed(QDateTime(QDate(2015, 3, 20), QTime(10, 15, 0)));
}

void TestReport::cleanup()
{
    Clock::reset();
    // The handle is dropped before removeDatabase, because Qt warns and keeps the connection while
    // a QSqlDatabase copy still refers to it.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Connection);
    m_dir.reset();
}

void TestReport::requireTool(const QString &name)
{
    // Marks the test skipped when toolPath finds no program of that name.
    if (toolPath(name).isEmpty())
        QSKIP(qPrintable(name + u" no esta instalado"_s));
}

std::unique_ptr<ReportRun> TestReport::userLogRun()
{
    auto run = std::make_unique<ReportRun>(m_wdir, m_settings);
    run->setProjectFile(u"rptBTR.rav"_s);
    QSqlQuery query = quendra::run(m_db, userLogSql());
    run->addView(u"SEG_BTR"_s, query);
    // A single held row given as a list of maps; tests look for its name and RNC in the output.
    run->addView(u"DAT_CMP"_s, {{{u"NOM_CMP"_s, u"Comedor La Española"_s},
                                 {u"RNC_CMP"_s, u"101-00000-1"_s},
                                 {u"DIR_CMP"_s, u"Calle El Conde 5"_s},
                                 {u"TEL1_CMP"_s, u"(809)555-0101"_s}}});
    run->setParameter(u"filtro"_s, u"Todos"_s);
    return run;
}

void TestReport::userLogPrintsToPdf()
{
    requireTool(u"pdftotext"_s);
    auto run = userLogRun();
    run->setDestination(ReportDestination::Pdf, outputPath(u"btr.pdf"_s));
    run->execute();

    const QString text = pdfText(outputPath(u"btr.pdf"_s));
    QVERIFY2(text.contains(u"Bitacora de Usuarios"_s), qPrintable(text));
    // The PDF written to the destination path must not be readable by the group or by others.
    QCOMPARE(QFile::permissions(outputPath(u"btr.pdf"_s)) &
                 (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    QVERIFY(text.contains(u"Comedor La Española"_s));
    // Date and time come from the fixed clock, printed as dd/MM/yyyy and on a 12-hour clock with
    // AM/PM.
    QVERIFY(text.contains(u"Generado el 20/03/2015 a las 10:15:00 AM"_s));
    QVERIFY(text.contains(u"Ver: Todos"_s));
    const QString changed = lineWith(text, u"Cambio de Contraseña"_s);
    QVERIFY2(changed.contains(u"Administrador"_s) && changed.contains(u"15/03/2015"_s) &&
                 changed.contains(u"09:15:02 AM"_s),
             qPrintable(changed));
    const QString ended = lineWith(text, u"Sesion Terminada en, Seguriad"_s);
    QVERIFY2(ended.contains(u"José Peña"_s) && ended.contains(u"16/03/2015"_s), qPrintable(ended));
    // The PDF shows the stored markup literally, so "<b>Inicio</b> & fin" was printed as text and
    // not applied as bold.
    QVERIFY2(text.contains(u"<b>Inicio</b> & fin"_s), qPrintable(text));
    // The user log holds four entries.
    QVERIFY(text.contains(u"Total de acciones: 4"_s));
    QVERIFY(!text.contains(u"No hay acciones registradas."_s));
}

void TestReport::emptyLogSaysSo()
{
    ReportRun run(m_wdir, m_settings);
    run.setProjectFile(u"rptBTR.rav"_s);
    QSqlQuery query = quendra::run(m_db, userLogSql() + u" LIMIT 0"_s);
    run.addView(u"SEG_BTR"_s, query);
    // renderHtml returns the HTML without any destination or execute.
    const QString html = run.renderHtml();
    QVERIFY(html.contains(u"No hay acciones registradas."_s));
    QVERIFY(html.contains(u"Total de acciones: 0"_s));
    // Without the business view and the filter their lines are left out.
    QVERIFY(!html.contains(u"RNC:"_s));
    QVERIFY(!html.contains(u"Ver:"_s));

    // Empty values leave their lines out too.
    run.addView(u"DAT_CMP"_s, {{{u"NOM_CMP"_s, u"Comedor"_s},
                                {u"RNC_CMP"_s, u"101-1"_s},
                                {u"DIR_CMP"_s, QString()},
                                {u"TEL1_CMP"_s, u""_s}}});
    // A null filter counts as empty, so its "Ver:" line stays out.
    run.setParameter(u"filtro"_s, QString());
    const QString withBusiness = run.renderHtml();
    // The RNC line is followed directly by the closing tag, so the empty address and phone left no
    // lines behind.
    QVERIFY(withBusiness.contains(u"<b>Comedor</b><br>RNC: 101-1</p>"_s));
    QVERIFY(!withBusiness.contains(u"Tel.:"_s));
    QVERIFY(!withBusiness.contains(u"Ver:"_s));
}

void TestReport::htmlOutputEscapesValues()
{
    auto run = userLogRun();
    // The parameter must be escaped as well as the view values.
    run->setParameter(u"filtro"_s, u"<i>Hoy</i>"_s);
    run->setDestination(ReportDestination::Html, outputPath(u"btr.html"_s));
    run->execute();

    const QString html = QString::fromUtf8(readAll(outputPath(u"btr.html"_s)));
    QVERIFY(html.contains(u"&lt;b&gt;Inicio&lt;/b&gt; &amp; fin"_s));
    QVERIFY(!html.contains(u"<b>Inicio</b>"_s));
    QVERIFY(html.contains(u"Ver: &lt;i&gt;Hoy&lt;/i&gt;"_s));
    QVERIFY(html.contains(u"Cambio de Contraseña"_s));
    QVERIFY(html.contains(u"<style>"_s)); // the shared stylesheet piece
}

void TestReport::rtfOutputIsValid()
{
    auto run = userLogRun();
    // Braces and a backslash in the filter must come out as RTF escapes.
    run->setParameter(u"filtro"_s, u"{Hoy} C:\\Datos"_s);
    run->setDestination(ReportDestination::Rtf, outputPath(u"btr.rtf"_s));
    run->execute();

    const QByteArray rtf = readAll(outputPath(u"btr.rtf"_s));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtfGroupsBalanced(rtf));
    for (const char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "RTF must be 7-bit");
    // ñ is U+00F1, decimal 241, followed by ? as the fallback character for readers without
    // Unicode.
    QVERIFY(rtf.contains("Cambio de Contrase\\u241?a"));
    QVERIFY(rtf.contains("Jos\\u233? Pe\\u241?a"));
    QVERIFY(rtf.contains("Sesion Terminada en, Seguriad"));
    // As RTF text this is \{Hoy\} C:\\Datos, so each brace and the backslash is escaped.
    QVERIFY(rtf.contains("Ver: \\{Hoy\\} C:\\\\Datos"));
    QVERIFY(rtf.contains("\\trowd"));
    QCOMPARE(rtf.count("\\row\n"), 5); // the heading row and the four entries
    QVERIFY(rtf.contains("{\\b"));     // headings and the title stay bold
}

void TestReport::rtfEscape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("ascii") << u"Hola 123"_s << QByteArray("Hola 123");
    QTest::newRow("control characters") << u"a\\b{c}"_s << QByteArray("a\\\\b\\{c\\}");
    // ñ is 241 and Á is 193.
    QTest::newRow("accents") << u"ñÁ"_s << QByteArray("\\u241?\\u193?");
    QTest::newRow("above 32767 is negative") << u"\uFFFD"_s << QByteArray("\\u-3?");
    // U+1F600 is the UTF-16 pair D83D DE00: 55357 − 65536 = −10179 and 56832 − 65536 = −8704.
    QTest::newRow("outside the BMP as two units")
        << QString::fromUcs4(U"\U0001F600") << QByteArray("\\u-10179?\\u-8704?");
    // A tab becomes \tab and U+2028 becomes \line, each followed by a space that ends the control
    // word.
    QTest::newRow("tab and line break") << u"a\tb\u2028c"_s << QByteArray("a\\tab b\\line c");
}

void TestReport::rtfEscape()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QCOMPARE(RtfWriter::escape(text), rtf);
}

void TestReport::textOutputAlignsColumns()
{
    auto run = userLogRun();
    run->setDestination(ReportDestination::Text, outputPath(u"btr.txt"_s));
    run->execute();

    const QString text = QString::fromUtf8(readAll(outputPath(u"btr.txt"_s)));
    QVERIFY(text.contains(u"Bitacora de Usuarios"_s));
    QVERIFY(text.contains(u"Total de acciones: 4"_s));
    // The heading row is found by "Accion". Columns are aligned when every value starts at the
    // same character index as its heading.
    const QString heading = lineWith(text, u"Accion"_s);
    const QString row = lineWith(text, u"Sesion Terminada en, Seguriad"_s);
    QVERIFY2(!heading.isEmpty() && !row.isEmpty(), qPrintable(text));
    QCOMPARE(row.indexOf(u"José Peña"_s), heading.indexOf(u"Usuario"_s));
    QCOMPARE(row.indexOf(u"16/03/2015"_s), heading.indexOf(u"Fecha"_s));
    QCOMPARE(row.indexOf(u"06:40:10 PM"_s), heading.indexOf(u"Hora"_s));
}

void TestReport::printedValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("money");
    QTest::addColumn<QString>("text");
    QTest::newRow("date") << QVariant(QDate(2015, 3, 5)) << false << u"05/03/2015"_s;
    // ISO date text is reformatted like a real QDate.
    QTest::newRow("ISO date text") << QVariant(u"2015-03-05"_s) << false << u"05/03/2015"_s;
    // Date-time text gains a 12-hour clock: 13:05:09 prints as 01:05:09 PM.
    QTest::newRow("ISO date-time text")
        << QVariant(u"2015-03-05 13:05:09"_s) << false << u"05/03/2015 01:05:09 PM"_s;
    // Month 13 does not parse, so the text is printed unchanged.
    QTest::newRow("impossible date stays") << QVariant(u"2015-13-45"_s) << false << u"2015-13-45"_s;
    QTest::newRow("plain text") << QVariant(u"Mesa 4"_s) << false << u"Mesa 4"_s;
    QTest::newRow("null") << QVariant() << false << QString();
    // A number outside a money column keeps its plain form, without grouping or fixed decimals.
    QTest::newRow("number not money") << QVariant(1234.5) << false << u"1234.5"_s;
    QTest::newRow("money double") << QVariant(1234567.5) << true << u"1,234,567.50"_s;
    QTest::newRow("money text") << QVariant(u"1000.0000"_s) << true << u"1,000.00"_s;
    // Given as text, so 0.125 is an exact tie; it goes to the even digit 2, and 0.135 goes to the
    // even digit 4.
    QTest::newRow("money tie to even down") << QVariant(u"0.125"_s) << true << u"0.12"_s;
    QTest::newRow("money tie to even up") << QVariant(u"0.135"_s) << true << u"0.14"_s;
    // A null money value prints 0.00, while a null plain value prints nothing.
    QTest::newRow("money null") << QVariant() << true << u"0.00"_s;
    // A Money value is formatted as money even with the flag off: −1234567 units print as
    // −123.4567 rounded to −123.46.
    QTest::newRow("Money value") << QVariant::fromValue(Money::fromUnits(-1234567)) << false
                                 << u"-123.46"_s;
}

void TestReport::printedValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, money);
    QFETCH(QString, text);
    QCOMPARE(ReportValue::text(value, money), text);
}

void TestReport::moneyColumnsAndParametersPrint()
{
    requireTool(u"pdftotext"_s);
    // The template substitutes parameters with {{name}}, repeats {{#view}}…{{/view}} once per row
    // and prints the row count through {{view_count}}.
    writeReport(m_wdir, u"rptPrueba.rav"_s,
                u"<html><body><p>Cuenta: {{cuenta}} / {{camarero}}</p>"
                u"{{#d_rpt_FAC_DTA}}<p>[{{PDT_FAC}}|{{CTD_FAC}}|{{VAL_FAC}}]</p>{{/d_rpt_FAC_DTA}}"
                u"<p>Lineas: {{d_rpt_FAC_DTA_count}}</p></body></html>"_s);
    ReportRun run(m_wdir, m_settings);
    run.setProjectFile(u"rptPrueba.rav"_s);
    run.setParameter(u"cuenta"_s, u"Mesa <4>"_s);
    run.setParameter(u"camarero"_s, u"Ñoño"_s);
    // The third argument names the money columns. "val_fac" is given in lower case, yet VAL_FAC
    // prints as money.
    run.addView(u"d_rpt_FAC_DTA"_s,
                {{{u"PDT_FAC"_s, u"Pollo"_s}, {u"CTD_FAC"_s, 1500}, {u"VAL_FAC"_s, 1234567.5}},
                 {{u"PDT_FAC"_s, u"Café"_s}, {u"CTD_FAC"_s, 2}, {u"VAL_FAC"_s, u"85.005"_s}}},
                {u"val_fac"_s});
    run.setDestination(ReportDestination::Pdf, outputPath(u"prueba.pdf"_s));
    run.execute();

    const QString text = pdfText(outputPath(u"prueba.pdf"_s));
    // The angle brackets appear literally in the PDF text, so the parameter was escaped rather
    // than taken as markup.
    QVERIFY2(text.contains(u"Cuenta: Mesa <4> / Ñoño"_s), qPrintable(text));
    QVERIFY(text.contains(u"[Pollo|1500|1,234,567.50]"_s)); // quantities are not money
    // The text "85.005" is a tie and rounds to the even 85.00.
    QVERIFY(text.contains(u"[Café|2|85.00]"_s));
    QVERIFY(text.contains(u"Lineas: 2"_s));
}

void TestReport::viewSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("query") << u"query"_s;
    QTest::newRow("forward-only query") << u"forward"_s;
    QTest::newRow("query model") << u"model"_s;
}

void TestReport::viewSources()
{
    QFETCH(QString, source);
    // Copies every row into held maps, giving the reference rendering that each source must match.
    QList<QVariantMap> rows;
    QSqlQuery all = quendra::run(m_db, userLogSql());
    while (all.next()) {
        QVariantMap row;
        for (int i = 0; i < all.record().count(); ++i)
            row.insert(all.record().fieldName(i), all.value(i));
        rows.append(row);
    }
    ReportRun expected(m_wdir, m_settings);
    expected.setProjectFile(u"rptBTR.rav"_s);
    expected.addView(u"SEG_BTR"_s, rows);

    ReportRun run(m_wdir, m_settings);
    run.setProjectFile(u"rptBTR.rav"_s);
    if (source == u"model") {
        QSqlQuery query(m_db); // a model needs a scrollable query
        QVERIFY(query.exec(userLogSql()));
        QSqlQueryModel model;
        model.setQuery(std::move(query));
        run.addView(u"SEG_BTR"_s, model);
    } else {
        QSqlQuery query(m_db);
        query.setForwardOnly(source == u"forward");
        QVERIFY(query.exec(userLogSql()));
        if (source == u"query")
            query.last(); // a scrollable query is read from its first row wherever it stands
        run.addView(u"SEG_BTR"_s, query);
    }
    const QString html = run.renderHtml();
    // Each kind of source must render exactly the same HTML as the held rows.
    QCOMPARE(html, expected.renderHtml());
    QVERIFY(html.contains(u"Total de acciones: 4"_s));
}

void TestReport::pageLayout_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSizeF>("size");
    // Sizes are in points: letter is 8.5 × 11 inches (612 × 792) and A4 is 595 × 842.
    QTest::newRow("default sheet is letter") << QString() << QSizeF(612, 792);
    QTest::newRow("a4") << u"a4"_s << QSizeF(595, 842);
    QTest::newRow("a4 landscape") << u"a4 landscape"_s << QSizeF(842, 595);
    // 80 mm is about 226.8 points; a height of −1 marks a roll, whose length follows its text.
    QTest::newRow("roll") << u"roll80"_s << QSizeF(227, -1);
}

void TestReport::pageLayout()
{
    requireTool(u"pdfinfo"_s);
    QFETCH(QString, page);
    QFETCH(QSizeF, size);
    QString body;
    // Forty paragraphs overflow one letter page, so the single-page roll check means something.
    for (int i = 1; i <= 40; ++i)
        body += u"<p>Linea %1 del ticket</p>"_s.arg(i);
    // The page is chosen by a meta tag in the head; without one, the default sheet applies.
    const QString meta =
        page.isEmpty() ? QString() : u"<meta name=\"page\" content=\"%1\">"_s.arg(page);
    writeReport(m_wdir, u"rptPagina.rav"_s,
                u"<html><head>"_s + meta + u"</head><body>"_s + body + u"</body></html>"_s);
    ReportRun run(m_wdir, m_settings);
    run.setProjectFile(u"rptPagina.rav"_s);
    run.setDestination(ReportDestination::Pdf, outputPath(u"pagina.pdf"_s));
    run.execute();

    const PdfPages pages = pdfPages(outputPath(u"pagina.pdf"_s));
    // Rounded because pdfinfo reports fractional points.
    QCOMPARE(qRound(pages.size.width()), qRound(size.width()));
    if (size.height() > 0) {
        QCOMPARE(qRound(pages.size.height()), qRound(size.height()));
    } else {
        // A roll is one page as long as its text: longer than wide, far shorter than 40 pages.
        QCOMPARE(pages.count, 1);
        QVERIFY(pages.size.height() > 400 && pages.size.height() < 2000);
        QVERIFY(pdfText(outputPath(u"pagina.pdf"_s)).contains(u"Linea 40 del ticket"_s));
    }
}

void TestReport::pdfFolderKeepsEveryRun()
{
    requireTool(u"pdftotext"_s);
    // Skipped when printers exist, so the run cannot reach a real printer.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("hay impresoras instaladas: la prueba no debe imprimir");
    // With pdfFolder set, each execute leaves an archived PDF there, reported by archivedPdf.
    m_settings.pdfFolder = m_dir->filePath(u"pdf"_s);
    m_settings.preview = false;
    auto run = userLogRun();
    run->execute(); // preview off and no printer: only the archived PDF
    const QString first = run->archivedPdf();
    // The name is the report's base name followed by a stamp taken from the fixed clock.
    QCOMPARE(QFileInfo(first).fileName(), u"rptBTR_20150320_101500_000.pdf"_s);
    QVERIFY(pdfText(first).contains(u"Cambio de Contraseña"_s));
    // Printed sales are as private as the database: nobody else reads them.
    const auto others = QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                        QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    QCOMPARE(QFile::permissions(first) & others, QFileDevice::Permissions());
    QCOMPARE(QFile::permissions(m_settings.pdfFolder) &
                 (QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());

    // Same moment again: a new name, the first file untouched.
    const QByteArray before = readAll(first);
    run->setParameter(u"filtro"_s, u"Segunda"_s);
    run->execute();
    // The same stamp gets a "_2" suffix instead of overwriting the first file.
    QCOMPARE(QFileInfo(run->archivedPdf()).fileName(), u"rptBTR_20150320_101500_000_2.pdf"_s);
    QCOMPARE(readAll(first), before);
    QVERIFY(pdfText(run->archivedPdf()).contains(u"Ver: Segunda"_s));

    // Any destination leaves its copy too.
    run->setDestination(ReportDestination::Html, outputPath(u"btr.html"_s));
    run->execute();
    // Three runs leave three archived files, including the one whose destination was HTML.
    QCOMPARE(filesIn(m_settings.pdfFolder).size(), 3);
    QVERIFY(QFileInfo::exists(outputPath(u"btr.html"_s)));
}

void TestReport::noPrinterAndNoFolderFails()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("hay impresoras instaladas: la prueba no debe imprimir");
    m_settings.preview = false;
    auto run = userLogRun();
    // With preview off, no pdfFolder and a printer that is not installed, nothing can take the
    // output, so execute must throw.
    run->setPrinterName(u"Impresora Ordenes"_s);
    try {
        run->execute();
        QFAIL("sin impresora ni carpeta el reporte no puede terminar");
    } catch (const ReportError &e) {
        QVERIFY2(e.message().contains(u"impresora"_s) && e.message().contains(u"rptBTR.rav"_s),
                 qPrintable(e.message()));
    }
}

void TestReport::brokenReports_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("content"); // empty: the file is not written
    QTest::addColumn<QString>("message");
    // An empty content means nothing is written, so the report file does not exist.
    QTest::newRow("missing file") << u"rptNoExiste.rav"_s << QString()
                                  << u"No se encontro el reporte "_s;
    QTest::newRow("missing piece")
        << u"rptPieza.rav"_s << u"<p>{{> _noexiste}}</p>"_s << u"No se encontro el reporte "_s;
    QTest::newRow("unclosed section")
        << u"rptRoto.rav"_s << u"{{#d_rpt_X}}<p>{{A}}</p>"_s << u"Error en el reporte "_s;
}

void TestReport::brokenReports()
{
    QFETCH(QString, fileName);
    QFETCH(QString, content);
    QFETCH(QString, message);
    if (!content.isEmpty())
        writeReport(m_wdir, fileName, content);
    m_settings.pdfFolder = m_dir->filePath(u"pdf"_s);
    ReportRun run(m_wdir, m_settings);
    run.setProjectFile(fileName);
    run.setDestination(ReportDestination::Pdf, outputPath(u"roto.pdf"_s));
    try {
        run.execute();
        QFAIL("the report should not run");
    } catch (const ReportError &e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        // For the missing piece, the message must name the piece's file and not the report.
        const QString named = content.contains(u"_noexiste"_s) ? u"_noexiste.rav"_s : fileName;
        QVERIFY2(e.message().contains(named), qPrintable(e.message()));
    }
    // A failed run leaves neither the destination file nor an archived copy.
    QVERIFY(!QFileInfo::exists(outputPath(u"roto.pdf"_s)));
    QVERIFY(filesIn(m_settings.pdfFolder).isEmpty());
}

void TestReport::previewIsTitledAndMaximised()
{
    QString title;
    QStringList buttonTexts;
    bool maximised = false;
    int tries = 0;
    // execute blocks inside the preview's modal loop, so the check runs from a timer within that
    // loop, polling every 10 ms for up to 500 tries before giving up.
    std::function<void()> closeWhenShown = [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog && ++tries < 500) {
            QTimer::singleShot(10, closeWhenShown);
            return;
        }
        if (dialog) {
            title = dialog->windowTitle();
            maximised = dialog->isMaximized();
            // A finger has no Escape key: the preview's own large buttons.
            auto *print = dialog->findChild<QPushButton *>(u"cmdImprimir"_s);
            auto *close = dialog->findChild<QPushButton *>(u"cmdCerrar"_s);
            for (QPushButton *button : {print, close}) {
                // Only visible buttons at least 44 pixels high count, the size asked for touch
                // use.
                if (button && button->isVisible() && button->height() >= 44)
                    buttonTexts << button->text();
            }
            // Falls back to reject so that execute still returns when the close button is not
            // found.
            if (close)
                close->click();
            else
                dialog->reject();
        }
    };
    QTimer::singleShot(0, closeWhenShown);
    auto run = userLogRun();
    run->execute();
    QCOMPARE(title, u"Vista Previa del Reporte"_s);
    QVERIFY(maximised);
    QCOMPARE(buttonTexts, (QStringList{u"&Imprimir"_s, u"&Cerrar"_s}));
    // Once execute returns, no modal dialog may be left open.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestReport::windowClosedUnderItsPreview()
{
    // A logout or a timer closes the window that asked for the preview: the
    // preview ends, the window closes after it, and nothing is left behind.
    auto *window = new QWidget;
    // Closing the window deletes it, and the QPointer then turns null; that is what the last check
    // waits for.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> watched = window;
    window->show();
    int tries = 0;
    bool sawPreview = false;
    std::function<void()> closeWindowWhenShown = [&] {
        // Waits for the preview the same way as the test above, then closes the preview's parent
        // window underneath it.
        if (!QApplication::activeModalWidget() && ++tries < 500) {
            QTimer::singleShot(10, closeWindowWhenShown);
            return;
        }
        sawPreview = QApplication::activeModalWidget() != nullptr;
        if (watched)
            watched->close();
    };
    QTimer::singleShot(0, closeWindowWhenShown);
    auto run = userLogRun();
    // Parents the preview to the window that is closed while the preview is open.
    run->setParentWidget(window);
    run->execute();
    QVERIFY(sawPreview);
    QVERIFY(!QApplication::activeModalWidget());
    // QTRY_VERIFY keeps processing events until the deferred deletion has happened.
    QTRY_VERIFY(!watched);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
