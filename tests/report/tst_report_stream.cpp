/*
 * Checks views backed by a ReportRowSource, which the run reads while it renders instead of
 * keeping rows. Such a view must render the same HTML as held rows for several templates and row
 * counts, and it must be read exactly once, at render time and not when added. A database error
 * from the source must reach the caller with no output written. The fixture matches the main
 * report test: a temporary folder with installed reports, the user-log database and a fixed clock.
 */
#include "ReportTestSupport.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/InstallSettings.h"
#include "frame/report/QueryRowSource.h"
#include "frame/report/ReportRowSource.h"
#include "frame/report/ReportRun.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

const QString Connection = u"report_stream_test"_s;

// A source that counts how often the report reads it.
class CountingSource : public ReportRowSource
{
public:
    // Wraps a QueryRowSource over the same SQL and forwards each read to it, counting the reads.
    CountingSource(const QSqlDatabase &db, const QString &sql) : m_rows(db, sql) {}
    void forEachRow(const std::function<void(const QSqlRecord &)> &visit) const override
    {
        // reads is mutable because forEachRow is const.
        ++reads;
        m_rows.forEachRow(visit);
    }
    mutable int reads = 0;

private:
    QueryRowSource m_rows;
};

// Copies every row into maps, the held counterpart of a streamed source.
QList<QVariantMap> rowsOf(const QSqlDatabase &db, const QString &sql)
{
    QList<QVariantMap> rows;
    QSqlQuery query = quendra::run(db, sql);
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < query.record().count(); ++i)
            row.insert(query.record().fieldName(i), query.value(i));
        rows.append(row);
    }
    return rows;
}

} // namespace

// Views read from a row source while the report renders, never held.
class TestReportStream : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void streamedViewPrintsLikeHeldRows_data();
    void streamedViewPrintsLikeHeldRows();
    void streamedViewIsReadAsTheReportRenders();
    void streamedViewErrorReachesTheCaller();

private:
    QString outputPath(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_wdir;
    InstallSettings m_settings;
    QSqlDatabase m_db;
};

void TestReportStream::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_wdir = m_dir->filePath(u"programa"_s);
    installReports(m_wdir);
    m_db = userLogDatabase(Connection);
    Clock::setFixed(QDateTime(QDate(2015, 3, 20), QTime(10, 15, 0)));
}

void TestReportStream::cleanup()
{
    Clock::reset();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Connection);
    m_dir.reset();
}

void TestReportStream::streamedViewPrintsLikeHeldRows_data()
{
    QTest::addColumn<QString>("file"); // empty: the shipped rptBTR.rav
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("rows");
    // Puts the count and the empty section before the row list and adds a nested USN_BTR section,
    // a parameter and a piece, so a single read must also serve values that come before the rows.
    const QString countFirst =
        u"<p>Acciones: {{d_rpt_SEG_BTR_count}}</p>\n{{#d_rpt_SEG_BTR_empty}}\n<p>Nada</p>\n"
        u"{{/d_rpt_SEG_BTR_empty}}\n<ul>\n{{#d_rpt_SEG_BTR}}\n<li>{{ACC_BTR}} {{FCH_BTR}} "
        u"{{filtro}}{{#USN_BTR}} por {{USN_BTR}}{{/USN_BTR}}</li>\n{{/d_rpt_SEG_BTR}}\n</ul>\n"
        u"{{> _estilo}}\n"_s;
    // Places the rows, the empty section and the count, twice, all on one line.
    const QString inlined = u"<p>{{#d_rpt_SEG_BTR}}[{{ACC_BTR}}]{{/d_rpt_SEG_BTR}}</p>"
                            u"{{#d_rpt_SEG_BTR_empty}}<b>vacio</b>{{/d_rpt_SEG_BTR_empty}}"
                            u"<i>{{d_rpt_SEG_BTR_count}}/{{d_rpt_SEG_BTR_count}}</i>\n"_s;
    // Zero, one and four rows cover an empty log, a single entry and the full user log.
    for (const int rows : {0, 1, 4}) {
        QTest::addRow("shipped log report, %d rows", rows) << QString() << QString() << rows;
        QTest::addRow("count and empty first, %d rows", rows)
            << u"rptCuenta.rav"_s << countFirst << rows;
        QTest::addRow("sections inline, %d rows", rows) << u"rptLinea.rav"_s << inlined << rows;
    }
}

void TestReportStream::streamedViewPrintsLikeHeldRows()
{
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(int, rows);
    if (!file.isEmpty())
        writeReport(m_wdir, file, content);
    const QString sql = userLogSql() + u" LIMIT %1"_s.arg(rows);
    // Builds two runs that differ only in whether SEG_BTR is streamed or held.
    auto runWith = [&](bool streamed) {
        ReportRun run(m_wdir, m_settings);
        run.setProjectFile(file.isEmpty() ? u"rptBTR.rav"_s : file);
        run.setParameter(u"filtro"_s, u"Todos"_s);
        run.addView(u"DAT_CMP"_s, {{{u"NOM_CMP"_s, u"Comedor"_s}}});
        if (streamed)
            run.addView(u"SEG_BTR"_s, std::make_shared<QueryRowSource>(m_db, sql));
        else
            run.addView(u"SEG_BTR"_s, rowsOf(m_db, sql));
        return run.renderHtml();
    };
    const QString held = runWith(false);
    QCOMPARE(runWith(true), held);
    // Shows that the rows really printed whenever the limit allows any.
    QCOMPARE(held.contains(u"Cambio de Contraseña"_s), rows > 0);
}

void TestReportStream::streamedViewIsReadAsTheReportRenders()
{
    ReportRun run(m_wdir, m_settings);
    run.setProjectFile(u"rptBTR.rav"_s);
    auto source = std::make_shared<CountingSource>(m_db, userLogSql());
    run.addView(u"SEG_BTR"_s, source);
    // Adding the view must not read the source.
    QCOMPARE(source->reads, 0);
    // Written after the view was given: the report still lists it.
    quendra::run(m_db, u"INSERT INTO USR_BTR VALUES (1, 'Despues', '2015-03-21', '11:00:00 AM')"_s);
    const QString html = run.renderHtml();
    // Rows, their count and "no rows" come from a single read.
    QCOMPARE(source->reads, 1);
    QVERIFY(html.contains(u"Despues"_s));
    QVERIFY(html.contains(u"Total de acciones: 5"_s));
    QVERIFY(!html.contains(u"No hay acciones registradas."_s));
    // The held views of the context are not touched by a streamed one.
    QVERIFY(!run.context().contains(u"d_rpt_SEG_BTR"_s));
}

void TestReportStream::streamedViewErrorReachesTheCaller()
{
    ReportRun run(m_wdir, m_settings);
    run.setProjectFile(u"rptBTR.rav"_s);
    // The table does not exist, so reading the source fails with DbError and no PDF may be left
    // behind.
    run.addView(u"SEG_BTR"_s, std::make_shared<QueryRowSource>(m_db, u"SELECT * FROM NO_HAY"_s));
    run.setDestination(ReportDestination::Pdf, outputPath(u"error.pdf"_s));
    QVERIFY_THROWS_EXCEPTION(DbError, run.execute());
    QVERIFY(!QFileInfo::exists(outputPath(u"error.pdf"_s)));
}

QTEST_MAIN(TestReportStream)
#include "tst_report_stream.moc"
