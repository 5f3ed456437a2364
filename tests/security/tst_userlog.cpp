/*
 * Drives the user log query window and the log purge through a SecurityFixture that is rebuilt for
 * every test: init creates it and adds an auditor and a waiter, cleanup drops it, and each
 * database test first goes through REQUIRE_FIXTURE. Tests fill USR_BTR either with the five dated
 * entries of seedLog or with generated rows from addBulkLog, then start a session and open the
 * query. They set the filter controls, call runFilter and read the grid back through actions. The
 * purge tests compare grid rows, table counts and shown messages, the report tests read the PDF
 * back through pdftotext, and the index test reads the database's plan for the paged statements.
 */
#include "BulkRows.h"
#include "SecurityFixture.h"

#include "frame/Clock.h"
#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/UserLog.h"
#include "security/UserLogQuery.h"
#include "security/UserStore.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;
using Kind = Messages::Kind;

namespace {

// Rows per screen of the paged grid; the tests expect a freshly filtered grid to hold exactly this
// many rows whenever more entries match.
constexpr int Page = PagedQueryModel::DefaultPageSize;
// Confirmation the purge shows before deleting; purgeOnADayOfMarch expects it as the only message,
// purgeAsksFirst as a Confirmation.
const QString PurgeQuestion =
    u"¿Desea eliminar las entradas de la bitacora anteriores al 01/01/2015?"_s;

// Text of the entry a purge writes about itself with the number it deleted: purgeEntry(1) is the
// seeded December entry gone, purgeEntry(0) a purge that found nothing older.
QString purgeEntry(int deleted)
{
    return u"Mantenimiento de la Bitacora de Usuarios: %1 entradas anteriores al 01/01/2015 "
           u"eliminadas"_s.arg(deleted);
}

// `count` entries "masiva 0", "masiva 1", ... of users 1 + n % users, dated
// `first` plus n % days days.
void addBulkLog(const QSqlDatabase &db, int count, const QDate &first, int days, int users)
{
    // Every row's date is the single bound value `first` moved by N % days, so with days 1 all
    // rows share `first`, and with 5000 rows over 400 days rows 0 and 400 both fall on the first
    // day, which logOpensOnItsFirstScreen relies on.
    BulkRows::fill(db, u"USR_BTR"_s, count,
                   {{u"COD_USR"_s, u"1 + s.N % %1"_s.arg(users)},
                    {u"ACC_BTR"_s, u"CONCAT('masiva ', s.N)"_s},
                    {u"FCH_BTR"_s, BulkRows::addDays(db, u"?"_s, u"s.N % %1"_s.arg(days))},
                    {u"HRA_BTR"_s, u"'08:00:00 AM'"_s}},
                   {first});
}

// The plan lines of a statement: SQLite's EXPLAIN QUERY PLAN details, or for
// MariaDB "table key type extra" per table.
QStringList planOf(const QSqlDatabase &db, const PageStatement::Statement &statement)
{
    QStringList lines;
    // SQLite returns one row per plan step, with its readable detail in the fourth column, read
    // here as value(3).
    if (isSqlite(db)) {
        QSqlQuery plan = run(db, u"EXPLAIN QUERY PLAN "_s + statement.sql, statement.binds);
        while (plan.next())
            lines << plan.value(3).toString();
        return lines;
    }
    // MariaDB returns one EXPLAIN row per table; its table, key, type and Extra fields are joined
    // with spaces so a caller can look for a space followed by an index name in the line that
    // names USR_BTR.
    QSqlQuery plan = run(db, u"EXPLAIN "_s + statement.sql, statement.binds);
    while (plan.next()) {
        const QSqlRecord r = plan.record();
        lines << u"%1 %2 %3 %4"_s.arg(r.value(u"table"_s).toString(), r.value(u"key"_s).toString(),
                                      r.value(u"type"_s).toString(),
                                      r.value(u"Extra"_s).toString());
    }
    return lines;
}

// Action texts of the rows the grid model currently holds, top to bottom, so tests can compare
// them in display order.
QStringList actions(const QueryWindow &window)
{
    QStringList out;
    for (int row = 0; row < window.rowCount(); ++row)
        out << window.model()->record(row).value(u"ACC_BTR"_s).toString();
    return out;
}

// Reads a PDF back as text through pdftotext, keeping the layout and writing to standard output
// ("-"); an empty string comes back when the tool has not finished within 20 seconds, so the
// caller's contains checks fail and print it.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class UserLogTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void onlyAdministratorsAndAuditors_data();
    void onlyAdministratorsAndAuditors();
    void openingShowsToday();
    void filters_data();
    void filters();
    void userFilterReachesOnlyExistingIds();
    void purgeCutoff_data();
    void purgeCutoff();
    void purgeOnADayOfMarch_data();
    void purgeOnADayOfMarch();
    void purgeAsksFirst_data();
    void purgeAsksFirst();
    void purgeRunsInBatches_data();
    void purgeRunsInBatches();
    void purgeLetsOtherStationsWrite();
    void reportIncludesItsOwnEntry();
    void reportReadsTheWholeLogNotTheGrid();
    void logOpensOnItsFirstScreen();
    void filtersWalkTheirIndex_data();
    void filtersWalkTheirIndex();

private:
    void seedLog();
    // Rebuilt in init and reset in cleanup, so no database or window state passes from one test to
    // the next.
    std::unique_ptr<SecurityFixture> f;
    // Ids of the group 2 and group 5 users added in init; they stay 0 when the fixture reports
    // itself unavailable.
    int m_auditor = 0;
    int m_waiter = 0;
};

void UserLogTest::init()
{
    f = std::make_unique<SecurityFixture>();
    // With a reason for being unavailable no users are added; each test checks REQUIRE_FIXTURE
    // before it touches the database.
    if (!f->unavailable().isEmpty())
        return;
    m_auditor = f->folder().addUser(u"AUDITOR"_s, u"audit1"_s, 2);
    m_waiter = f->folder().addUser(u"MESERO"_s, u"mesero1"_s, 5);
}

void UserLogTest::cleanup()
{
    f.reset();
}

void UserLogTest::seedLog()
{
    // Entries around the purge cut-off 01/01/2015: dic is the only one before it, ene falls on it,
    // feb and mar10 come after, hoy is dated the fixture's Today; the waiter owns dic, ene and
    // hoy, which the Por Usuario row of filters counts on.
    f->addLog(m_waiter, u"dic"_s, QDate(2014, 12, 31));
    f->addLog(m_waiter, u"ene"_s, QDate(2015, 1, 1));
    f->addLog(m_auditor, u"feb"_s, QDate(2015, 2, 28));
    f->addLog(m_auditor, u"mar10"_s, QDate(2015, 3, 10));
    f->addLog(m_waiter, u"hoy"_s, SecurityFixture::Today);
}

void UserLogTest::onlyAdministratorsAndAuditors_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("opens");
    // Only groups 1 and 2 may open the log; groups 3 and 5 get an information message instead of a
    // window.
    QTest::newRow("administrator") << 1 << true;
    QTest::newRow("auditor") << 2 << true;
    QTest::newRow("supervisor") << 3 << false;
    QTest::newRow("waiter") << 5 << false;
}

void UserLogTest::onlyAdministratorsAndAuditors()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, group);
    QFETCH(bool, opens);
    // User 1 already exists in group 1; any other group gets a new user so the session runs under
    // that group.
    const int user = group == 1 ? 1 : f->folder().addUser(u"OTRO"_s, u"otro1"_s, group);
    SecurityMainWindow &main = f->startAs(user);
    QPointer<UserLogQuery> query = f->openLogQuery();
    QCOMPARE(!query.isNull(), opens);
    // While the query is open its menu action is disabled; after a refusal it stays enabled.
    QCOMPARE(main.BitacoradeUsuarios1()->isEnabled(), !opens);
    if (!opens) {
        QVERIFY(f->messages().saw(
            Kind::Information,
            u"Debe ser Administrador o Auditor para ver la Bitacora de Usuarios"_s));
        return;
    }
    QCOMPARE(query->windowTitle(), u"Consulta - Bitacora de Usuarios"_s);
    // After closing and settle the QPointer must be null, so the window is deleted on close, and
    // the menu action must be enabled again.
    query->close();
    SecurityFixture::settle();
    QVERIFY(query.isNull());
    QVERIFY(main.BitacoradeUsuarios1()->isEnabled());
}

void UserLogTest::openingShowsToday()
{
    REQUIRE_FIXTURE(*f);
    seedLog();
    f->startAs(m_auditor);
    UserLogQuery *query = f->openLogQuery();
    QCOMPARE(query->cbxFiltro()->currentText(), u"Hoy"_s);
    // Today's seeded entry and this session's login.
    QCOMPARE(actions(*query), (QStringList{u"hoy"_s, u"Inicio de Sesion en, Seguridad"_s}));
    // Row 0 is the seeded hoy entry of the waiter; the row carries the user name and the group
    // name looked up from USR_USG.
    const QSqlRecord first = query->model()->record(0);
    QCOMPARE(first.value(u"USN_BTR"_s).toString(), u"MESERO"_s);
    QCOMPARE(first.value(u"USG_BTR"_s).toString(),
             scalar(f->db(), u"SELECT NOM_USG FROM USR_USG WHERE ID_USG = 5"_s).toString());
    // Hoy takes no search value, so the search label stays hidden.
    QVERIFY(!query->lblBuscar1()->isVisible());
}

void UserLogTest::filters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QDate>("date1");
    QTest::addColumn<QDate>("date2");
    QTest::addColumn<QString>("user"); // "" / "waiter" / "auditor"
    QTest::addColumn<QStringList>("expected");
    const QString login = u"Inicio de Sesion en, Seguridad"_s;
    const QDate none;
    // All five seeded entries in date order, then this session's login, which is dated today and
    // written after hoy.
    QTest::newRow("Todos") << int(UserLogQuery::Todos) << none << none << QString()
                           << QStringList{u"dic"_s,   u"ene"_s, u"feb"_s,
                                          u"mar10"_s, u"hoy"_s, login};
    // Only the waiter's three seeded entries: the login belongs to user 1 and feb and mar10 to the
    // auditor.
    QTest::newRow("Por Usuario") << int(UserLogQuery::PorUsuario) << none << none << u"waiter"_s
                                 << QStringList{u"dic"_s, u"ene"_s, u"hoy"_s};
    QTest::newRow("Por Dia") << int(UserLogQuery::PorDia) << QDate(2015, 2, 28) << none << QString()
                             << QStringList{u"feb"_s};
    // A day without entries leaves the grid empty.
    QTest::newRow("Por Dia without entries")
        << int(UserLogQuery::PorDia) << QDate(2015, 2, 27) << none << QString() << QStringList{};
    QTest::newRow("Desde - Hasta")
        << int(UserLogQuery::DesdeHasta) << QDate(2015, 1, 1) << QDate(2015, 3, 10) << QString()
        << QStringList{u"ene"_s, u"feb"_s, u"mar10"_s};
    // Reversed bounds must give the same three entries as the ordered pair.
    QTest::newRow("Desde - Hasta swapped")
        << int(UserLogQuery::DesdeHasta) << QDate(2015, 3, 10) << QDate(2015, 1, 1) << QString()
        << QStringList{u"ene"_s, u"feb"_s, u"mar10"_s};
    // Equal bounds still list that day, so the range includes both ends.
    QTest::newRow("Desde - Hasta one day")
        << int(UserLogQuery::DesdeHasta) << QDate(2014, 12, 31) << QDate(2014, 12, 31) << QString()
        << QStringList{u"dic"_s};
}

void UserLogTest::filters()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, filter);
    QFETCH(QDate, date1);
    QFETCH(QDate, date2);
    QFETCH(QString, user);
    QFETCH(QStringList, expected);
    seedLog();
    f->startAs(1);
    UserLogQuery *query = f->openLogQuery();
    query->cbxFiltro()->setCurrentIndex(filter);
    // Called after setting the index so the date and user controls of that filter are shown before
    // the test checks their visibility.
    query->showChosenFilter();
    if (date1.isValid()) {
        QVERIFY(query->dtpBuscar1()->isVisible());
        // A date control opens on the fixture's Today before the test changes it.
        QCOMPARE(query->dtpBuscar1()->date(), SecurityFixture::Today);
        query->dtpBuscar1()->setDate(date1);
    }
    if (date2.isValid()) {
        QVERIFY(query->dtpBuscar2()->isVisible());
        query->dtpBuscar2()->setDate(date2);
    }
    if (!user.isEmpty()) {
        QVERIFY(query->speUsuario()->isVisible());
        query->speUsuario()->setValue(user == u"waiter"_s ? m_waiter : m_auditor);
    }
    query->runFilter();
    // The login entry of this session belongs to user 1.
    QStringList got = actions(*query);
    if (filter == UserLogQuery::Todos)
        QCOMPARE(got.size(), expected.size());
    QCOMPARE(got, expected);
}

void UserLogTest::userFilterReachesOnlyExistingIds()
{
    REQUIRE_FIXTURE(*f);
    f->startAs(1);
    UserLogQuery *query = f->openLogQuery();
    query->cbxFiltro()->setCurrentIndex(UserLogQuery::PorUsuario);
    query->showChosenFilter();
    QCOMPARE(query->lblBuscar1()->text(), u"ID# Usuario:"_s);
    // The spin box spans 1 to the number of users, so a value above it is clamped: userCount() + 5
    // ends at userCount().
    QCOMPARE(query->speUsuario()->minimum(), 1);
    QCOMPARE(query->speUsuario()->maximum(), f->userCount());
    QCOMPARE(query->speUsuario()->value(), 1);
    query->speUsuario()->setValue(f->userCount() + 5);
    QCOMPARE(query->speUsuario()->value(), f->userCount());
}

void UserLogTest::purgeCutoff_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("cutoff");
    // The cut-off is the first day of the month two months back: 15 March 2015 gives 1 January
    // 2015, 1 January 2015 gives 1 November 2014, 29 February 2016 gives 1 December 2015.
    QTest::newRow("15 March") << QDate(2015, 3, 15) << QDate(2015, 1, 1);
    QTest::newRow("1 January crosses the year") << QDate(2015, 1, 1) << QDate(2014, 11, 1);
    QTest::newRow("29 February") << QDate(2016, 2, 29) << QDate(2015, 12, 1);
    QTest::newRow("31 December") << QDate(2015, 12, 31) << QDate(2015, 10, 1);
}

// Pure date arithmetic, so this test needs no fixture and no REQUIRE_FIXTURE.
void UserLogTest::purgeCutoff()
{
    QFETCH(QDate, today);
    QFETCH(QDate, cutoff);
    QCOMPARE(UserStore::purgeCutoff(today), cutoff);
}

void UserLogTest::purgeOnADayOfMarch_data()
{
    QTest::addColumn<int>("day");
    QTest::newRow("1 March") << 1;
    QTest::newRow("15 March") << 15;
    QTest::newRow("31 March") << 31;
}

void UserLogTest::purgeOnADayOfMarch()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, day);
    seedLog();
    // Every day of March 2015 gives the cut-off 01/01/2015, so of the seeded entries only dic is
    // older.
    Clock::setFixed(QDateTime(QDate(2015, 3, day), QTime(12, 0)));
    f->startAs(1);
    UserLogQuery *query = f->openLogQuery();
    query->cbxFiltro()->setCurrentIndex(UserLogQuery::Todos);
    query->runFilter();
    // Six rows here: the five seeded entries and this session's login.
    const int before = query->rowCount();
    query->purgeOldEntries();
    QCOMPARE(f->messages().texts(), QStringList{PurgeQuestion});
    // Only December went, and the purge's own entry came; the grid was re-read
    // with its filter.
    QCOMPARE(query->rowCount(), before);
    QVERIFY(!actions(*query).contains(u"dic"_s));
    QVERIFY(actions(*query).contains(u"ene"_s));
    QVERIFY(actions(*query).contains(u"feb"_s));
    QVERIFY(actions(*query).contains(purgeEntry(1)));
    // No row dated before the cut-off is left anywhere in the table, not only in the grid.
    QCOMPARE(
        scalar(f->db(), u"SELECT COUNT(*) FROM USR_BTR WHERE FCH_BTR < ?"_s, {QDate(2015, 1, 1)})
            .toInt(),
        0);
    // The table total equals the grid count taken before the purge: one row deleted, one purge
    // entry added.
    QCOMPARE(f->folder().logCount(), before);
}

void UserLogTest::purgeAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("No keeps everything") << false;
    QTest::newRow("Yes purges and leaves its own entry") << true;
}

void UserLogTest::purgeAsksFirst()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(bool, answer);
    seedLog();
    f->startAs(m_auditor);
    UserLogQuery *query = f->openLogQuery();
    const int before = f->folder().logCount();
    // Sets the reply the confirmation receives, so both branches run without a user.
    f->messages().answers = {answer};
    // Clicking the button must lead to exactly one message, the confirmation.
    query->cmdDarMantenimiento()->click();
    QCOMPARE(f->messages().shown.size(), 1);
    QVERIFY(f->messages().saw(Kind::Confirmation, PurgeQuestion));
    if (!answer) {
        // Declined: the total and the dic entry are untouched, and no purge entry is written.
        QCOMPARE(f->folder().logCount(), before);
        QCOMPARE(f->folder().logCount(u"dic"_s), 1);
        return;
    }
    QCOMPARE(f->folder().logCount(u"dic"_s), 0);
    // Accepted: the total is unchanged because dic went and the purge entry came.
    QCOMPARE(f->folder().logCount(), before);
    // Who purged, up to which date, dated today: the purge could not take it along.
    QSqlQuery own =
        run(f->db(), u"SELECT COD_USR, FCH_BTR FROM USR_BTR WHERE ACC_BTR = ?"_s, {purgeEntry(1)});
    QVERIFY(own.next());
    QCOMPARE(own.value(0).toInt(), m_auditor);
    QCOMPARE(own.value(1).toDate(), SecurityFixture::Today);
    QVERIFY(!own.next());
    // Opened on "Hoy": the grid shows it at once.
    QVERIFY(actions(*query).contains(purgeEntry(1)));
    // A second purge finds nothing older and says so in its own entry.
    query->purgeOldEntries();
    // Each purge writes its own entry, so after two purges the texts for 1 and for 0 deleted
    // appear once each.
    QCOMPARE(f->folder().logCount(purgeEntry(0)), 1);
    QCOMPARE(f->folder().logCount(purgeEntry(1)), 1);
}

void UserLogTest::purgeRunsInBatches_data()
{
    QTest::addColumn<int>("older");
    QTest::addColumn<int>("batch");
    QTest::addColumn<int>("batches"); // that deleted something
    QTest::newRow("nothing to purge") << 0 << 5 << 0;
    QTest::newRow("less than a batch") << 3 << 5 << 1;
    QTest::newRow("exactly one batch") << 5 << 5 << 1;
    // With 12 older rows and batches of 5 the callback reports 5, 10 and 12, three calls whose
    // last value is the total.
    QTest::newRow("several batches and a rest") << 12 << 5 << 3;
    QTest::newRow("one row a batch") << 4 << 1 << 4;
}

void UserLogTest::purgeRunsInBatches()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, older);
    QFETCH(int, batch);
    QFETCH(int, batches);
    const QDate cutoff(2015, 1, 1);
    if (older > 0)
        addBulkLog(f->db(), older, cutoff.addDays(-40), 40, 3);
    // Rows on and after the cut-off day stay, whatever the batches do.
    for (const QDate &day : {cutoff, cutoff.addDays(1), SecurityFixture::Today})
        f->addLog(1, u"queda"_s, day);
    QList<int> progress;
    // purgeLog takes the connection, today, the batch size and a callback given the running total
    // after each batch that deleted rows; it returns the total deleted, which must equal the
    // generated rows.
    const int deleted = UserStore::purgeLog(f->db(), SecurityFixture::Today, batch,
                                            [&progress](int soFar) { progress << soFar; });
    QCOMPARE(deleted, older);
    QCOMPARE(progress.size(), batches);
    if (!progress.isEmpty())
        QCOMPARE(progress.last(), older);
    // The three queda rows, dated on the cut-off, the day after and Today, survive any batch size.
    QCOMPARE(f->folder().logCount(u"queda"_s), 3);
    QCOMPARE(scalar(f->db(), u"SELECT COUNT(*) FROM USR_BTR WHERE FCH_BTR < ?"_s, {cutoff}).toInt(),
             0);
}

void UserLogTest::purgeLetsOtherStationsWrite()
{
    REQUIRE_FIXTURE(*f);
    // 30 rows between 1 October and 29 November 2014, all before the cut-off, so batches of 10
    // call the callback three times.
    addBulkLog(f->db(), 30, QDate(2014, 10, 1), 60, 3);
    // A second station that gives up quickly when the log is held.
    QSqlDatabase other =
        openSharedDatabase(u"otra_estacion"_s, InstallSettings::load(f->folder().wdir()),
                           f->folder().wdir(), f->folder().dataSourceName());
    // The second connection waits only briefly for a lock: 300 ms on SQLite, 1 second on MariaDB.
    if (isSqlite(other))
        run(other, u"PRAGMA busy_timeout = 300"_s);
    else
        run(other, u"SET SESSION innodb_lock_wait_timeout = 1"_s);
    int written = 0;
    QString failure;
    // Inside each progress callback the other station writes a log entry; if the purge still held
    // the log between batches, that write would time out and its DbError text would land in
    // failure.
    UserStore::purgeLog(f->db(), SecurityFixture::Today, 10, [&](int) {
        try {
            registrar_bitacora(other, 1, u"otra estacion"_s);
            ++written;
        } catch (const DbError &e) {
            failure = e.userText();
        }
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // One write per batch, so three writes for three batches.
    QCOMPARE(written, 3);
    QCOMPARE(f->folder().logCount(u"otra estacion"_s), 3);
    // The QSqlDatabase copy must be closed and released before removeDatabase, otherwise Qt warns
    // that the connection is still in use.
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"otra_estacion"_s);
}

void UserLogTest::reportIncludesItsOwnEntry()
{
    REQUIRE_FIXTURE(*f);
    seedLog();
    f->startAs(m_auditor);
    UserLogQuery *query = f->openLogQuery();
    // The report writes its own log entry before reading the log, so the PDF lists it, and the
    // grid shows it afterwards.
    query->generateReport();
    QCOMPARE(f->messages().texts(), QStringList());
    QCOMPARE(f->folder().logCount(u"Generacion, Reporte de Bitacora de Usuarios"_s), 1);
    QVERIFY(actions(*query).contains(u"Generacion, Reporte de Bitacora de Usuarios"_s));
    const QString pdf = query->lastReportPdf();
    QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(u"Bitacora de Usuarios"_s), qPrintable(text));
    QVERIFY(text.contains(u"Generacion, Reporte de Bitacora de Usuarios"_s));
    QVERIFY(text.contains(u"AUDITOR"_s));
    QVERIFY(text.contains(u"hoy"_s));
    // The page names the grid's filter; entries of other days, such as mar10 and feb, must be
    // absent.
    QVERIFY(text.contains(u"Ver: Hoy"_s));
    QVERIFY2(text.contains(u"MI RESTAURANTE"_s), qPrintable(text)); // the business heads the page
    QVERIFY(!text.contains(u"mar10"_s));
    QVERIFY(!text.contains(u"feb"_s));
}

void UserLogTest::reportReadsTheWholeLogNotTheGrid()
{
    REQUIRE_FIXTURE(*f);
    seedLog();
    // 150 rows all dated Today (days 1) over users 1 and 2, more than one screen.
    addBulkLog(f->db(), 150, SecurityFixture::Today, 1, 2);
    f->startAs(m_auditor);
    UserLogQuery *query = f->openLogQuery();
    // The grid holds its first screen of today's entries only.
    QCOMPARE(query->rowCount(), Page);
    query->generateReport();
    QCOMPARE(f->messages().texts(), QStringList());
    // Generating the report does not load more rows into the grid.
    QCOMPARE(query->rowCount(), Page);
    const QString text = pdfText(query->lastReportPdf());
    QVERIFY2(text.contains(u"masiva 0"_s), qPrintable(text.left(2000)));
    QVERIFY(text.contains(u"masiva 149"_s));
    QVERIFY(text.contains(u"Generacion, Reporte de Bitacora de Usuarios"_s));
    // "hoy", 150 entries, this login and the report's own entry.
    QVERIFY(text.contains(u"Total de acciones: 153"_s));
    QVERIFY(!text.contains(u"mar10"_s));
}

void UserLogTest::logOpensOnItsFirstScreen()
{
    REQUIRE_FIXTURE(*f);
    // 5000 rows from 1 January 2014 over 400 days: row n is dated n % 400 days after that day.
    addBulkLog(f->db(), 5000, QDate(2014, 1, 1), 400, 4);
    f->startAs(1);
    UserLogQuery *query = f->openLogQuery();
    query->cbxFiltro()->setCurrentIndex(UserLogQuery::Todos);
    query->showChosenFilter();
    // rowsFetched is read before and after the filter, so only this run's reads are counted; over
    // 5000 rows it may fetch at most Page + 1.
    const qint64 before = query->model()->rowsFetched();
    query->runFilter();
    QCOMPARE(query->rowCount(), Page);
    QVERIFY(query->model()->rowsFetched() - before <= Page + 1);
    // Oldest first: the first day's entries lead.
    QCOMPARE(query->model()->record(0).value(u"ACC_BTR"_s).toString(), u"masiva 0"_s);
    // masiva 400 follows masiva 0 because 400 % 400 = 0 puts it on the same first day.
    QCOMPARE(query->model()->record(1).value(u"ACC_BTR"_s).toString(), u"masiva 400"_s);
}

void UserLogTest::filtersWalkTheirIndex_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("indexes"); // any of these, in list order
    const QString byDay = u"IX_USR_BTR_FCH_BTR"_s;
    // One day's entries are in key order too: the key is as good a walk.
    const QStringList oneDay = {byDay, u"PRIMARY"_s};
    QTest::newRow("Hoy") << int(UserLogQuery::Hoy) << oneDay;
    QTest::newRow("Todos") << int(UserLogQuery::Todos) << QStringList{byDay};
    QTest::newRow("Por Usuario") << int(UserLogQuery::PorUsuario)
                                 << QStringList{u"IX_USR_BTR_COD_USR_FCH_BTR"_s};
    QTest::newRow("Por Dia") << int(UserLogQuery::PorDia) << oneDay;
    QTest::newRow("Desde - Hasta") << int(UserLogQuery::DesdeHasta) << QStringList{byDay};
}

void UserLogTest::filtersWalkTheirIndex()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, filter);
    QFETCH(QStringList, indexes);
    // Enough entries, days and users that walking the whole log would cost
    // (on a small table MariaDB rightly prefers to read it all and sort).
    addBulkLog(f->db(), 50000, SecurityFixture::Today.addDays(-399), 400, 4);
    // Refreshes the table statistics so the planner knows how selective each index is.
    run(f->db(), isSqlite(f->db()) ? u"ANALYZE"_s : u"ANALYZE TABLE USR_BTR"_s);
    f->startAs(1);
    UserLogQuery *query = f->openLogQuery();
    query->cbxFiltro()->setCurrentIndex(filter);
    query->showChosenFilter();
    // Values are set for every filter's controls; the date range is given reversed, 30 and 200
    // days back, which filters shows is accepted.
    query->speUsuario()->setValue(2);
    query->dtpBuscar1()->setDate(SecurityFixture::Today.addDays(-30));
    query->dtpBuscar2()->setDate(SecurityFixture::Today.addDays(-200));
    query->runFilter();
    PagedQueryModel *model = query->model();
    const PageStatement &pages = model->statement();
    // The page statement's count query gives how many rows the filter matches; the grid must hold
    // the smaller of that and Page.
    const int listed = scalar(f->db(), pages.count().sql, pages.count().binds).toInt();
    QVERIFY(listed > 0);
    QCOMPARE(model->rowCount(), std::min(Page, listed));
    // Three statements are planned: the first page forward, the page after the grid's last row,
    // and the edge page read backward, each limited to Page + 1 rows.
    const QList<PageStatement::Statement> statements = {
        pages.edge(PageStatement::Direction::Forward, Page + 1),
        pages.beyond(model->positionAt(model->rowCount() - 1), PageStatement::Direction::Forward,
                     false, Page + 1),
        pages.edge(PageStatement::Direction::Backward, Page + 1)};
    for (const PageStatement::Statement &statement : statements) {
        const QStringList plan = planOf(f->db(), statement);
        const QString lines = plan.join(u" | "_s);
        // Only the plan line naming USR_BTR is checked; it must contain one of the allowed index
        // names preceded by a space.
        const auto log = std::find_if(plan.cbegin(), plan.cend(), [](const QString &line) {
            return line.contains(u"USR_BTR"_s);
        });
        QVERIFY2(log != plan.cend(), qPrintable(lines));
        QVERIFY2(std::any_of(indexes.cbegin(), indexes.cend(),
                             [&](const QString &index) { return log->contains(u" "_s + index); }),
                 qPrintable(lines));
        // Walked in list order: nothing sorted, nothing scanned whole.
        QVERIFY2(!lines.contains(u"TEMP B-TREE"_s) && !lines.contains(u"filesort"_s),
                 qPrintable(lines));
    }
}

QTEST_MAIN(UserLogTest)
#include "tst_userlog.moc"
