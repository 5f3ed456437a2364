/*
 * Checks ShiftStore's reading, saving and removal of shift rows in DAT_TRN, and ShiftTimeText's
 * reading of typed 12-hour times. The test database is built once. Before each test, init puts
 * back the same two shifts with stamps 11 and 22 in COD_EDM, so every test starts from known rows.
 * Saves answer with a SaveResult and write the new id and stamp back into the row they were given.
 * A refused save is checked against a snapshot of every stored shift, and a second connection
 * stands for another station when a save comes from a stale copy.
 */
#include "TestDatabase.h"

#include "frame/Db.h"
#include "schema/Initializer.h"
#include "session/ShiftClock.h"
#include "shifts/ShiftStore.h"
#include "shifts/ShiftTimeText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Registers SaveResult with the meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(quendra::ShiftStore::SaveResult)

class TestShiftStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void typedTimes_data();
    void typedTimes();
    void names_data();
    void names();
    void shiftAcrossMidnight();
    void staleSaveRefused();
    void removeRefusedWhileInvoicesReferToIt();

private:
    QSqlDatabase db() const { return m_db->db(); }
    QStringList storedShifts() const;
    // Created once in initTestCase, shared by every test and dropped in cleanupTestCase.
    std::unique_ptr<test::TestDatabase> m_db;
};

void TestShiftStore::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    // Demo data is off, and init replaces whatever shifts the schema setup leaves.
    schema::initialize(db(), {.demo = false, .adminPassword = u"clave-de-prueba"_s});
}

void TestShiftStore::cleanupTestCase()
{
    m_db.reset();
}

void TestShiftStore::init()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    // Invoices are cleared before the shifts because removeRefusedWhileInvoicesReferToIt leaves
    // one on shift 2. If it stayed, later removals of shift 2 would be refused.
    run(db(), u"DELETE FROM DAT_FAC"_s);
    run(db(), u"DELETE FROM DAT_TRN"_s);
    // Shift 1 runs from 07:00:00 to 14:59:59 and shift 2 from 15:00:00 to 21:59:59. COD_EDM holds
    // each row's stamp.
    run(db(), u"INSERT INTO DAT_TRN (ID_TRN, NOM_TRN, INI_TRN, FIN_TRN, OBS_TRN, COD_EDM)"
              " VALUES (1, 'MAÑANA', '07:00:00', '14:59:59', '', 11),"
              " (2, 'TARDE', '15:00:00', '21:59:59', '', 22)"_s);
}

// Every stored shift with its stamp, to see that a refused save changed nothing.
QStringList TestShiftStore::storedShifts() const
{
    QStringList rows;
    // Ordered by id so two snapshots of unchanged rows compare equal. The stamp is included so a
    // refused save that still touched a row shows up.
    QSqlQuery q = run(db(), u"SELECT ID_TRN, NOM_TRN, COD_EDM FROM DAT_TRN ORDER BY ID_TRN"_s);
    while (q.next())
        rows << u"%1 %2 %3"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                  q.value(2).toString());
    return rows;
}

void TestShiftStore::typedTimes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QTime>("time");

    QTest::newRow("morning") << u"07:00:00 AM"_s << false << QTime(7, 0);
    QTest::newRow("afternoon") << u"03:30:15 PM"_s << false << QTime(15, 30, 15);
    // Hour 12 is the edge case: 12 AM must read as 00:00 and 12 PM as 12:00, so PM does not simply
    // add 12 to the hour.
    QTest::newRow("midnight") << u"12:00:00 AM"_s << false << QTime(0, 0);
    QTest::newRow("noon") << u"12:00:00 PM"_s << false << QTime(12, 0);
    QTest::newRow("lower-case suffix") << u"11:59:59 pm"_s << false << QTime(23, 59, 59);
    // An untouched mask and a null string both count as blank, which is not an error.
    QTest::newRow("untouched mask") << u"::  "_s << true << QTime();
    QTest::newRow("empty") << QString() << true << QTime();
    // From here the text is wrong rather than blank: the hour must be 1 to 12, minutes under 60,
    // the AM/PM suffix present and every position a digit. The blank flag stays false so a caller
    // can tell an empty field from a bad one.
    QTest::newRow("hour 13") << u"13:00:00 PM"_s << false << QTime();
    QTest::newRow("hour 0") << u"00:30:00 AM"_s << false << QTime();
    QTest::newRow("minute 60") << u"07:60:00 AM"_s << false << QTime();
    QTest::newRow("no suffix") << u"07:00:00"_s << false << QTime();
    QTest::newRow("half typed") << u"07:3_:__ __"_s << false << QTime();
    QTest::newRow("letters") << u"ab:cd:ef AM"_s << false << QTime();
}

void TestShiftStore::typedTimes()
{
    QFETCH(QString, typed);
    QFETCH(bool, blank);
    QFETCH(QTime, time);

    // Starts opposite to the expected flag, so the comparison only passes if parse really sets it.
    bool seenBlank = !blank;
    const std::optional<QTime> parsed = ShiftTimeText::parse(typed, &seenBlank);
    QCOMPARE(seenBlank, blank);
    // value_or turns "no time" into a null QTime to compare with the column.
    QCOMPARE(parsed.value_or(QTime()), time);
    if (parsed) {
        // What the field shows reads back as the same time.
        bool again = true;
        QCOMPARE(ShiftTimeText::parse(ShiftTimeText::shown(*parsed), &again), parsed);
        QVERIFY(!again);
    }
}

void TestShiftStore::names_data()
{
    // An id of 0 means a new shift; any other id edits the stored row with that id.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<ShiftStore::SaveResult>("result");
    QTest::addColumn<QString>("stored");

    using R = ShiftStore::SaveResult;
    // The name is trimmed and upper-cased before it is stored and compared. So " noche " is saved
    // as NOCHE, and "  tarde" clashes with TARDE. Shift 2 keeping its own name in another case is
    // not a duplicate.
    QTest::newRow("empty") << 0 << QString() << R::EmptyName << QString();
    QTest::newRow("only spaces") << 0 << u"   "_s << R::EmptyName << QString();
    QTest::newRow("a new name") << 0 << u" noche "_s << R::Saved << u"NOCHE"_s;
    QTest::newRow("another shift's name") << 0 << u"TARDE"_s << R::DuplicateName << QString();
    QTest::newRow("another's name, other case and spaces")
        << 0 << u"  tarde"_s << R::DuplicateName << QString();
    QTest::newRow("renamed onto another's name")
        << 1 << u"TARDE"_s << R::DuplicateName << QString();
    QTest::newRow("its own name kept") << 2 << u"tarde"_s << R::Saved << u"TARDE"_s;
}

void TestShiftStore::names()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(ShiftStore::SaveResult, result);
    QFETCH(QString, stored);

    const QStringList before = storedShifts();
    // An existing shift is read first so the row carries its current stamp; without it the save
    // would be refused as stale.
    ShiftRow row = id == 0 ? ShiftRow{} : *ShiftStore::byId(db(), id);
    row.name = name;
    QCOMPARE(ShiftStore::save(db(), row), result);
    if (result != ShiftStore::SaveResult::Saved) {
        // A refused save leaves every row and every stamp as it was.
        QCOMPARE(storedShifts(), before);
        return;
    }
    QVERIFY(row.id > 0);
    const auto read = ShiftStore::byId(db(), row.id);
    QCOMPARE(read->name, stored);
    // The stamp written back into the row equals the stored one, so a further save from the same
    // row is not stale.
    QCOMPARE(read->stamp, row.stamp);
    // Exactly one row has the saved name.
    QCOMPARE(scalar(db(), u"SELECT COUNT(*) FROM DAT_TRN WHERE NOM_TRN = ?"_s, {stored}).toInt(),
             1);
}

void TestShiftStore::shiftAcrossMidnight()
{
    // Fields in order are id, name, start, end, remarks and stamp. The end is before the start, so
    // the shift crosses midnight.
    ShiftRow night{0, u"NOCHE"_s, QTime(22, 0), QTime(6, 59, 59), u"cierra de madrugada"_s, 0};
    QCOMPARE(ShiftStore::save(db(), night), ShiftStore::SaveResult::Saved);
    const ShiftRow read = *ShiftStore::byId(db(), night.id);
    QCOMPARE(read.start, QTime(22, 0));
    QCOMPARE(read.end, QTime(6, 59, 59));
    QCOMPARE(read.remarks, u"cierra de madrugada"_s);
    const QDate day(2026, 3, 10);
    // With a 22:00 start and a 06:59:59 end, the clock puts the end on the next day, and 01:00 of
    // that day is still inside the shift.
    const ShiftClock clock(day, read.start, read.end);
    QCOMPARE(clock.end(), QDateTime(day.addDays(1), QTime(6, 59, 59)));
    QVERIFY(!clock.isOver(QDateTime(day.addDays(1), QTime(1, 0))));

    // A shift without times is kept without them.
    ShiftRow open{0, u"LIBRE"_s, QTime(), QTime(), QString(), 0};
    QCOMPARE(ShiftStore::save(db(), open), ShiftStore::SaveResult::Saved);
    QVERIFY(!ShiftStore::byId(db(), open.id)->start.isValid());
    // Missing times are stored as SQL NULL, checked in the column itself.
    QVERIFY(scalar(db(), u"SELECT INI_TRN FROM DAT_TRN WHERE ID_TRN = ?"_s, {open.id}).isNull());
}

void TestShiftStore::staleSaveRefused()
{
    // The second connection stands for another station editing the same shift.
    QSqlDatabase other = m_db->openSecondConnection();
    ShiftRow mine = *ShiftStore::byId(db(), 2);
    ShiftRow theirs = *ShiftStore::byId(other, 2);
    theirs.end = QTime(22, 30);
    // The other station saves first, so the stored stamp moves on from 22.
    QCOMPARE(ShiftStore::save(other, theirs), ShiftStore::SaveResult::Saved);

    mine.remarks = u"cambio tardio"_s;
    // This copy still holds the old stamp, so the save is refused and writes nothing: the end is
    // the other station's and the remarks stay empty.
    QCOMPARE(ShiftStore::save(db(), mine), ShiftStore::SaveResult::Changed);
    const ShiftRow now = *ShiftStore::byId(db(), 2);
    QCOMPARE(now.end, QTime(22, 30));
    QCOMPARE(now.remarks, QString());

    // Read again, the same change goes through.
    ShiftRow fresh = now;
    fresh.remarks = u"cambio tardio"_s;
    QCOMPARE(ShiftStore::save(db(), fresh), ShiftStore::SaveResult::Saved);

    QCOMPARE(ShiftStore::remove(other, 2), ShiftStore::RemoveResult::Removed);
    // Once the row is removed, the save reports Gone rather than Changed.
    QCOMPARE(ShiftStore::save(db(), fresh), ShiftStore::SaveResult::Gone);
}

void TestShiftStore::removeRefusedWhileInvoicesReferToIt()
{
    // State AN is the state a void sets. Even an invoice in that state keeps the shift from being
    // removed.
    run(db(), u"INSERT INTO DAT_FAC (FCH_FAC, EST_FAC, COD_TRN, COD_CJA) VALUES (?, 'AN', 2, 1)"_s,
        {QDate(2026, 3, 10)});
    QCOMPARE(ShiftStore::remove(db(), 2), ShiftStore::RemoveResult::HasInvoices);
    QVERIFY(ShiftStore::byId(db(), 2));
    QCOMPARE(ShiftStore::remove(db(), 1), ShiftStore::RemoveResult::Removed);
    QVERIFY(!ShiftStore::byId(db(), 1));
    // Removing an id that is no longer there reports Gone.
    QCOMPARE(ShiftStore::remove(db(), 1), ShiftStore::RemoveResult::Gone);
}

QTEST_GUILESS_MAIN(TestShiftStore)
#include "tst_shift_store.moc"
