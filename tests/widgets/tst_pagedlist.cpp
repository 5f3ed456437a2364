/*
 * Tests paging over one 100000-row table: PagedQueryModel reading pages forwards and backwards in
 * a PageStatement's order and landing on a given position, and a MaintenanceList whose grid and
 * search window open on the first screen, jump to far rows, step across page edges, refresh while
 * a second connection writes, scroll inside a bounded window and report a failed page once.
 * initTestCase builds the table a single time and every test shares it, so the test that deletes
 * rows puts them back before it ends. cleanup fails any test that left a message in the
 * RecordingResponder, then clears it. Reads are counted through rowsFetched and held against
 * MoveBudget, so one move may read only about two pages.
 */
#include "BulkRows.h"
#include "RecordingResponder.h"
#include "TestDatabase.h"

#include "frame/Db.h"
#include "frame/widgets/MaintenanceList.h"
#include "frame/widgets/PagedGrid.h"
#include "frame/widgets/PagedQueryModel.h"
#include "frame/widgets/SearchWindow.h"
#include "schema/ColumnBuilders.h"
#include "schema/DdlRenderer.h"

#include <QApplication>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;
using Direction = PageStatement::Direction;

namespace {

// Keys run from 1 to this count, so it is also the key that moveLast must reach.
constexpr int LargeTable = 100000;
// The list uses the model's default page size, so expected keys such as Page + 6 are counted in
// pages of this size.
constexpr int Page = PagedQueryModel::DefaultPageSize;
// What any one move may read: a lookup and a page on each side of the row.
constexpr int MoveBudget = 2 * Page + 4;

// LST: ID_LST 1 ... n in order, FCH_LST one of 13 days (many ties, out of
// key order), NOM_LST "FILA <id>".
void createList(const QSqlDatabase &db, qint64 rows)
{
    using namespace schema::columns;
    const schema::TableDef table{
        "LST", {autoKey("ID_LST"), date("FCH_LST"), text("NOM_LST", 30)}, {}, {{{"FCH_LST"}}}};
    // The DDL is rendered for the engine behind this connection, so the same table definition
    // serves whichever engine the test database runs on.
    const schema::DdlRenderer ddl(engineOf(db));
    run(db, ddl.createTable(table));
    for (const QString &sql : ddl.createIndexes(table))
        run(db, sql);
    // s.N counts from 0, so the row with key N + 1 gets day 2015-03-01 plus N % 13 and the name
    // FILA N + 1, and the single bound value fills the "?". Worked example: keys 1, 14 and 27 all
    // fall on 2015-03-01, which gives the ties that ordering by day must break by key.
    BulkRows::fill(db, u"LST"_s, rows,
                   {{u"FCH_LST"_s, BulkRows::addDays(db, u"?"_s, u"s.N % 13"_s)},
                    {u"NOM_LST"_s, u"CONCAT('FILA ', s.N + 1)"_s}},
                   {QDate(2015, 3, 1)});
}

// Only ID_LST and NOM_LST are given captions; ID_LST is the key that currentKey and moveToKey work
// with, and the search* fields feed the window that openSearch opens.
MaintenanceList::Options listOptions()
{
    MaintenanceList::Options o;
    o.objectName = u"TfrmMan_LST"_s;
    o.caption = u"Mantenimiento - Lista"_s;
    o.selectSql = u"SELECT ID_LST, FCH_LST, NOM_LST FROM LST ORDER BY ID_LST"_s;
    o.keyColumn = u"ID_LST"_s;
    o.columns = {{u"ID_LST"_s, u"ID#"_s}, {u"NOM_LST"_s, u"Nombre"_s}};
    o.searchName = u"TfrmBus_LST"_s;
    o.searchCaption = u"Buscar - Lista"_s;
    o.searchLabel = u"ID. Lista:"_s;
    return o;
}

// The keys come back in model order, so comparing them checks both which rows are loaded and the
// order they are in.
QList<qint64> keysOf(const PagedQueryModel &model)
{
    QList<qint64> keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys << model.record(row).value(u"ID_LST"_s).toLongLong();
    return keys;
}

} // namespace

class PagedListTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void pagesCoverEveryRowOnce_data();
    void pagesCoverEveryRowOnce();
    void loadAroundLandsOnTheRow();
    void listOpensOnItsFirstScreen();
    void searchReachesRowsFarDown_data();
    void searchReachesRowsFarDown();
    void firstLastAndStepsAcrossPages();
    void refreshStaysOnItsKeyWhileOthersWrite();
    void scrollingReadsPagesAndHoldsABoundedWindow();
    void failedPageIsReportedOnce();

private:
    std::unique_ptr<MaintenanceList> openList();

    // When the database reports itself unavailable, no table is built and m_messages stays null.
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<RecordingResponder> m_messages;
};

void PagedListTest::initTestCase()
{
    // One large table for the whole suite; tests that change it put it back.
    m_database = std::make_unique<TestDatabase>();
    // Returning early leaves m_messages null, and cleanup checks for that before it reads the
    // responder.
    if (!m_database->unavailable().isEmpty())
        return;
    createList(m_database->db(), LargeTable);
    m_messages = std::make_unique<RecordingResponder>();
}

void PagedListTest::cleanupTestCase()
{
    m_messages.reset();
    m_database.reset();
}

void PagedListTest::cleanup()
{
    if (m_messages) {
        // Every recorded text is joined with " | ", so a failure shows what was shown and not only
        // that something was.
        QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(u" | "_s)));
        m_messages->clear();
    }
}

std::unique_ptr<MaintenanceList> PagedListTest::openList()
{
    // A fixed size on a shown window gives the grid a real viewport, which the scrolling and
    // visibility checks measure.
    auto list = std::make_unique<MaintenanceList>(m_database->db(), listOptions());
    list->resize(640, 480);
    list->show();
    return list;
}

void PagedListTest::pagesCoverEveryRowOnce_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("pageSize");
    QTest::newRow("by key, pages of 7") << QStringList{u"ID_LST"_s} << 7;
    QTest::newRow("by day then key, pages of 7") << QStringList{u"FCH_LST"_s, u"ID_LST"_s} << 7;
    QTest::newRow("by day then key, one row a page") << QStringList{u"FCH_LST"_s, u"ID_LST"_s} << 1;
    QTest::newRow("by position, pages of 7") << QStringList{} << 7;
}

// The expected keys come from plain SQL over keys up to 60, in the same order the statement pages
// by. With pages of 7, loadFirst holds 7 rows, and fetchMore appends until 60 are loaded (8 full
// pages and 4 rows). loadLast then holds the 7 rows that end on the last key, and fetchBefore
// prepends back to the same 60. An empty order is checked against key order.
void PagedListTest::pagesCoverEveryRowOnce()
{
    QUENDRA_REQUIRE_DATABASE(*m_database);
    QFETCH(QStringList, order);
    QFETCH(int, pageSize);
    const QSqlDatabase db = m_database->db();
    const QString orderBy = order.isEmpty() ? u"ID_LST"_s : order.join(u", "_s);
    QList<qint64> expected;
    // Keys 1 to 60 cover days 0 to 12 by N % 13: days 0 to 7 get 5 rows each and days 8 to 12 get
    // 4. With pages of 1, almost every page edge falls inside a tie.
    QSqlQuery all = run(db, u"SELECT ID_LST FROM LST WHERE ID_LST <= 60 ORDER BY "_s + orderBy);
    while (all.next())
        expected << all.value(0).toLongLong();

    PagedQueryModel model;
    model.setPageSize(pageSize);
    // The bound 60 fills the "?". The third argument lists the columns pages are keyed on, and the
    // expected keys follow that list, not the statement's own ORDER BY.
    model.setStatement(
        db, PageStatement(u"SELECT * FROM LST WHERE ID_LST <= ? ORDER BY ID_LST;"_s, {60}, order));
    model.loadFirst();
    // 60 rows are more than one page, so the first page is full.
    QCOMPARE(model.rowCount(), pageSize);
    while (model.canFetchMore())
        model.fetchMore();
    QCOMPARE(keysOf(model), expected);

    model.loadLast();
    QCOMPARE(model.rowCount(), pageSize);
    QCOMPARE(keysOf(model).last(), expected.last());
    while (model.canFetchBefore())
        model.fetchBefore();
    QCOMPARE(keysOf(model), expected);
}

// positionOf gives the ordering values (day, key) of the row with a given key, or nothing.
// loadAround loads a window around such a position and returns the row it landed on. The keys
// tried include the first and last rows, key 14 (same day as key 1) and a row in the middle.
void PagedListTest::loadAroundLandsOnTheRow()
{
    QUENDRA_REQUIRE_DATABASE(*m_database);
    const QSqlDatabase db = m_database->db();
    PagedQueryModel model;
    model.setPageSize(10);
    model.setStatement(db, PageStatement(u"SELECT * FROM LST"_s, {}, {u"FCH_LST"_s, u"ID_LST"_s}));
    for (const qint64 key : {1LL, 2LL, 14LL, 50000LL, 99988LL, 100000LL}) {
        const std::optional<QVariantList> position = model.positionOf(u"ID_LST"_s, key);
        QVERIFY(position.has_value());
        const int row = model.loadAround(*position);
        QCOMPARE(model.record(row).value(u"ID_LST"_s).toLongLong(), key);
        // A landing may load more than one page, but never more than the page plus 5 rows.
        QVERIFY(model.rowCount() <= 10 + 5);
        // The rows around it are its neighbours in list order.
        if (row > 0) {
            const QVariantList before = model.positionAt(row - 1);
            // The row before must come earlier in (day, key) order: an earlier day, or the same
            // day with a lower key.
            QVERIFY(before.at(0).toDate() < position->at(0).toDate() ||
                    (before.at(0) == position->at(0) && before.at(1).toLongLong() < key));
        }
    }
    // 100001 is past the last key, so there is no row and so no position.
    QVERIFY(!model.positionOf(u"ID_LST"_s, 100001).has_value());
    // A position whose row is gone lands on the row that followed it.
    const int row = model.loadAround({QDate(2015, 3, 1), 2});
    // Worked example: (2015-03-01, 2) matches no row, because key 2 falls on 2015-03-02. The next
    // row in order on 2015-03-01 is key 14.
    QCOMPARE(model.record(row).value(u"ID_LST"_s).toLongLong(), 14);
    // Past the last row: the last row.
    const int last = model.loadAround({QDate(2016, 1, 1), 1});
    // The 13 days run from 2015-03-01 to 2015-03-13, so 2016-01-01 comes after every row. The
    // landing is the last loaded row, and nothing remains to fetch after it.
    QCOMPARE(last, model.rowCount() - 1);
    QVERIFY(!model.canFetchMore());
}

void PagedListTest::listOpensOnItsFirstScreen()
{
    QUENDRA_REQUIRE_DATABASE(*m_database);
    auto list = openList();
    // Opening may read at most one row beyond the first page.
    QVERIFY(list->model()->rowsFetched() <= Page + 1);
    QCOMPARE(list->rowCount(), Page);
    // The list opens on key 1, the first row in ID_LST order.
    QCOMPARE(list->currentKey().toLongLong(), 1);
    QCOMPARE(list->currentValue(u"NOM_LST"_s).toString(), u"FILA 1"_s);
}

void PagedListTest::searchReachesRowsFarDown_data()
{
    QTest::addColumn<qint64>("wanted");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("near the end") << qint64(99990) << qint64(99990);
    QTest::newRow("the last row") << qint64(100000) << qint64(100000);
    QTest::newRow("the middle") << qint64(50000) << qint64(50000);
    // With no row for 100001, the list stays on key 1, the row it opened on.
    QTest::newRow("no such row leaves the list") << qint64(100001) << qint64(1);
}

void PagedListTest::searchReachesRowsFarDown()
{
    QUENDRA_REQUIRE_DATABASE(*m_database);
    QFETCH(qint64, wanted);
    QFETCH(qint64, expected);
    auto list = openList();
    // The baseline is taken after opening, so only the search's own reads count against
    // MoveBudget.
    const qint64 opened = list->model()->rowsFetched();
    list->openSearch();
    SearchWindow *search = list->searchWindow();
    QVERIFY(search);
    search->number()->setValue(int(wanted));
    search->runSearch();
    QCOMPARE(list->currentKey().toLongLong(), expected);
    QVERIFY2(list->model()->rowsFetched() - opened <= MoveBudget,
             qPrintable(QString::number(list->model()->rowsFetched())));
    // The row is in view, with its neighbours loaded for the next moves.
    QTableView *grid = list->grid();
    // The current cell's rectangle must overlap the viewport, so the found row is on screen and
    // not just loaded.
    QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
    // Its key reads whole: the column widened for the longer keys that came in.
    QCoreApplication::processEvents();
    const int keyColumn = list->model()->record().indexOf(u"ID_LST"_s);
    // For example, "99990" has five digits while the list opened with keys of at most a few
    // digits, so the key column must have grown past that text's width.
    QVERIFY(grid->columnWidth(keyColumn) >
            grid->fontMetrics().horizontalAdvance(QString::number(expected)));
}

void PagedListTest::firstLastAndStepsAcrossPages()
{
    QUENDRA_REQUIRE_DATABASE(*m_database);
    auto list = openList();
    qint64 fetched = list->model()->rowsFetched();
    // Returns the rows read since the last call and moves the baseline forward, so each move is
    // measured on its own.
    auto readSince = [&] {
        const qint64 now = list->model()->rowsFetched();
        const qint64 delta = now - fetched;
        fetched = now;
        return delta;
    };

    list->moveLast();
    QCOMPARE(list->currentKey().toLongLong(), LargeTable);
    QVERIFY(readSince() <= MoveBudget);
    // Back across the start of the loaded rows: the page before comes in.
    for (int i = 0; i < Page + 5; ++i)
        list->movePrevious();
    // Page + 5 steps back from key 100000 cross the first loaded row, so the page before it has to
    // be read.
    QCOMPARE(list->currentKey().toLongLong(), LargeTable - Page - 5);
    QVERIFY(readSince() <= MoveBudget);

    list->moveFirst();
    QCOMPARE(list->currentKey().toLongLong(), 1);
    list->movePrevious();
    // Stepping back from the first row stays on it; nothing wraps around.
    QCOMPARE(list->currentKey().toLongLong(), 1);
    for (int i = 0; i < Page + 5; ++i)
        list->moveNext();
    // Page + 5 steps forward from key 1 end on Page + 6. The budget is doubled because moveFirst
    // and the steps past the page edge are measured together.
    QCOMPARE(list->currentKey().toLongLong(), Page + 6);
    QVERIFY(readSince() <= 2 * MoveBudget);

    list->moveLast();
    list->moveNext();
    // Stepping forward from the last row stays on it.
    QCOMPARE(list->currentKey().toLongLong(), LargeTable);
}

void PagedListTest::refreshStaysOnItsKeyWhileOthersWrite()
{
    QUENDRA_REQUIRE_DATABASE(*m_database);
    auto list = openList();
    // moveToKey returns whether the key was found.
    QVERIFY(list->moveToKey(77777));
    // Writes go through a second connection, so the list learns of them only through its own
    // refresh.
    QSqlDatabase other = m_database->openSecondConnection();
    // Another station removes rows before it and adds one at the end.
    run(other, u"DELETE FROM LST WHERE ID_LST <= 10"_s);
    // The new row takes its key from the auto key and, in key order, becomes the last row, which
    // moveLast checks below.
    run(other, u"INSERT INTO LST (FCH_LST, NOM_LST) VALUES (?, 'NUEVA')"_s, {QDate(2015, 3, 2)});
    const qint64 before = list->model()->rowsFetched();
    list->refresh();
    QCOMPARE(list->currentKey().toLongLong(), 77777);
    // Deleting earlier rows must not make refresh scan from the top: it finds key 77777 again
    // within one move's budget.
    QVERIFY(list->model()->rowsFetched() - before <= MoveBudget);
    // The row itself goes: the list stays where it was, on the next row.
    run(other, u"DELETE FROM LST WHERE ID_LST = 77777"_s);
    list->refresh();
    // Once 77777 is deleted, refresh lands on the row that followed it, 77778.
    QCOMPARE(list->currentKey().toLongLong(), 77778);
    QVERIFY(!list->moveToKey(77777));
    // A failed moveToKey leaves the current row where it was.
    QCOMPARE(list->currentKey().toLongLong(), 77778);
    list->moveLast();
    QCOMPARE(list->currentValue(u"NOM_LST"_s).toString(), u"NUEVA"_s);

    // Put the table back for the other tests.
    run(other, u"DELETE FROM LST WHERE NOM_LST = 'NUEVA'"_s);
    // Key 77777 had N = 77776, so its day is 2015-03-01 plus 77776 % 13, the same rule createList
    // used; keys 1 to 10 are restored by the same rule below.
    run(other, u"INSERT INTO LST (ID_LST, FCH_LST, NOM_LST) VALUES (?, ?, 'FILA 77777')"_s,
        {77777, QDate(2015, 3, 1).addDays(77776 % 13)});
    for (int id = 1; id <= 10; ++id)
        run(other, u"INSERT INTO LST (ID_LST, FCH_LST, NOM_LST) VALUES (?, ?, ?)"_s,
            {id, QDate(2015, 3, 1).addDays((id - 1) % 13), u"FILA %1"_s.arg(id)});
}

void PagedListTest::scrollingReadsPagesAndHoldsABoundedWindow()
{
    QUENDRA_REQUIRE_DATABASE(*m_database);
    auto list = openList();
    QTableView *grid = list->grid();
    PagedQueryModel *model = list->model();
    QVERIFY(list->moveToKey(50000));
    auto contiguous = [&] {
        const QList<qint64> keys = keysOf(*model);
        // Loaded keys form an unbroken run when last - first + 1 equals their count, for example
        // 49901 to 50100 is 200 keys.
        return keys.last() - keys.first() + 1 == keys.size();
    };
    // rowAt(0) is the model row at the top edge of the viewport.
    auto topKey = [&] { return model->record(grid->rowAt(0)).value(u"ID_LST"_s).toLongLong(); };

    // Up to the top: the page before comes in and the rows in view stay.
    for (int i = 0; i < 3; ++i) {
        const qint64 first = keysOf(*model).first();
        // Reaching the top of the scroll range must prepend exactly one page, and the row on
        // screen at the top must stay where it was.
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->minimum());
        const qint64 shown = topKey();
        QCoreApplication::processEvents();
        QCOMPARE(keysOf(*model).first(), first - Page);
        QCOMPARE(topKey(), shown);
        QVERIFY(contiguous());
    }
    // Down a few pages without choosing a row: the chosen row stays loaded.
    qint64 bottom = keysOf(*model).last();
    auto scrollDown = [&] {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(contiguous());
        QVERIFY(keysOf(*model).last() > bottom);
        bottom = keysOf(*model).last();
    };
    for (int i = 0; i < 8; ++i)
        scrollDown();
    // Scrolling alone does not change the current row, and that row must stay loaded.
    QCOMPARE(list->currentKey().toLongLong(), 50000);
    QVERIFY(model->findRow(u"ID_LST"_s, 50000) >= 0);
    // Far past the window's limit, choosing rows on the way: the rows far
    // behind go, so the window stays bounded however long the scroll.
    for (int i = 0; i < 25; ++i) {
        scrollDown();
        const int lastShown = grid->rowAt(grid->viewport()->height() - 1);
        // rowAt returns -1 when no row lies at that height, so the last loaded row is chosen
        // instead.
        grid->setCurrentIndex(model->index(lastShown < 0 ? model->rowCount() - 1 : lastShown, 0));
        // Choosing rows far down lets rows far behind be dropped: the model never holds more than
        // PagedGrid::MaxRows plus one page.
        QVERIFY(model->rowCount() <= PagedGrid::MaxRows + Page);
    }
    QVERIFY(keysOf(*model).first() > 50000);
    // 33 downward scrolls, each reaching past the previous bottom, must carry the bottom more than
    // 25 pages past key 50000.
    QVERIFY(bottom > 50000 + 25 * Page);
}

void PagedListTest::failedPageIsReportedOnce()
{
    QUENDRA_REQUIRE_DATABASE(*m_database);
    PagedQueryModel model;
    model.setPageSize(5);
    model.setStatement(m_database->db(), PageStatement(u"SELECT * FROM LST"_s, {}, {u"NO_HAY"_s}));
    // Ordering by NO_HAY makes the first read throw DbError, and the model stays empty.
    QVERIFY_THROWS_EXCEPTION(DbError, model.loadFirst());
    QCOMPARE(model.rowCount(), 0);

    model.setStatement(m_database->db(), PageStatement(u"SELECT * FROM LST"_s, {}, {u"ID_LST"_s}));
    model.loadFirst();
    QStringList failures;
    connect(&model, &PagedQueryModel::fetchFailed, this,
            [&failures](const QString &text) { failures << text; });
    // The table goes away under the grid: the next page fails once, then rests.
    run(m_database->db(), u"ALTER TABLE LST RENAME TO LST_FUERA"_s);
    // With the table renamed away, the next page fails: fetchFailed fires once, canFetchMore turns
    // false so no further fetch is offered, and the 5 rows already loaded stay.
    model.fetchMore();
    QCOMPARE(failures.size(), 1);
    QVERIFY(!model.canFetchMore());
    QCOMPARE(model.rowCount(), 5);
    run(m_database->db(), u"ALTER TABLE LST_FUERA RENAME TO LST"_s);
    // Once the table is back, loadFirst starts over and paging is possible again.
    model.loadFirst();
    QVERIFY(model.canFetchMore());
}

QTEST_MAIN(PagedListTest)
#include "tst_pagedlist.moc"
