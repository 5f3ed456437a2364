/*
 * Checks three pieces of shift timing. ShiftClock decides when a shift is over or long over,
 * including night shifts that cross midnight and a start equal to the end. minutesForward counts
 * whole minutes forward around the clock. ShiftReminder picks which prompt to raise and when. The
 * reminder tests feed one ShiftReminder a rising series of times through everySecond and
 * everyTenMinutes, so each result depends on the state the earlier calls left behind.
 */
#include "session/ShiftClock.h"
#include "session/ShiftReminder.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

class TestShiftClock : public QObject
{
    Q_OBJECT
private slots:
    void shiftEnd_data();
    void shiftEnd();
    void minutes_data();
    void minutes();
    void reminderSequence();
    void reminderWaitsForTheShiftChange();
};

void TestShiftClock::shiftEnd_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("over");
    // longOver marks rows an hour or more past the end; exactly at the end counts as over but not
    // long over.
    QTest::addColumn<bool>("longOver");

    // Working date of every row: 10 March 2026.
    const QDate day(2026, 3, 10);
    const QTime morning(7, 0), afternoon(15, 0), night(22, 0), early(6, 0);
    QTest::newRow("day shift, during")
        << morning << afternoon << QDateTime(day, QTime(14, 59)) << false << false;
    QTest::newRow("day shift, at its end")
        << morning << afternoon << QDateTime(day, afternoon) << true << false;
    QTest::newRow("day shift, an hour after")
        << morning << afternoon << QDateTime(day, QTime(16, 0)) << true << true;
    // Before the start on the working date the shift has not begun, so it cannot be over.
    QTest::newRow("day shift, before it starts: not over")
        << morning << afternoon << QDateTime(day, QTime(6, 30)) << false << false;
    QTest::newRow("day shift, the next morning")
        << morning << afternoon << QDateTime(day.addDays(1), QTime(8, 0)) << true << true;
    QTest::newRow("night shift, before midnight")
        << night << early << QDateTime(day, QTime(23, 30)) << false << false;
    // The night shift's 06:00 end is read on the day after the working date, so 05:59 that day is
    // still inside it.
    QTest::newRow("night shift, after midnight")
        << night << early << QDateTime(day.addDays(1), QTime(5, 59)) << false << false;
    QTest::newRow("night shift, at its end the next day")
        << night << early << QDateTime(day.addDays(1), early) << true << false;
    // 05:00 on the working date itself is before the 22:00 start, not after the 06:00 end, so it
    // is not over.
    QTest::newRow("night shift, early on the working date itself")
        << night << early << QDateTime(day, QTime(5, 0)) << false << false;
    // A start equal to the end is never over, even 30 days on.
    QTest::newRow("start equals end never ends")
        << morning << morning << QDateTime(day.addDays(30), QTime(12, 0)) << false << false;
}

void TestShiftClock::shiftEnd()
{
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    QFETCH(QDateTime, now);
    QFETCH(bool, over);
    QFETCH(bool, longOver);

    // The working date matches the day used to build every row.
    const ShiftClock clock(QDate(2026, 3, 10), start, end);
    QCOMPARE(clock.isOver(now), over);
    QCOMPARE(clock.isLongOver(now), longOver);
}

void TestShiftClock::minutes_data()
{
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<int>("minutes");

    QTest::newRow("same hour") << QTime(12, 5) << QTime(12, 35) << 30;
    // 23:50 to 00:10 wraps past midnight: 10 minutes to midnight plus 10 after gives 20.
    QTest::newRow("across midnight") << QTime(23, 50) << QTime(0, 10) << 20;
    QTest::newRow("dispatch across midnight") << QTime(23, 50) << QTime(0, 20) << 30;
    // Seconds are dropped, so 8:14:00 to 8:15:59 counts as 1 minute.
    QTest::newRow("seconds ignored") << QTime(8, 14, 0) << QTime(8, 15, 59) << 1;
    QTest::newRow("same minute") << QTime(9, 0, 10) << QTime(9, 0, 50) << 0;
    // 00:01 to 00:00 goes forward almost a whole day: 24 × 60 − 1 = 1439.
    QTest::newRow("almost a day") << QTime(0, 1) << QTime(0, 0) << 1439;
}

void TestShiftClock::minutes()
{
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(int, minutes);
    QCOMPARE(minutesForward(from, to), minutes);
}

void TestShiftClock::reminderSequence()
{
    const ShiftClock shift(QDate(2026, 3, 10), QTime(7, 0), QTime(15, 0));
    const QDate day(2026, 3, 10);
    ShiftReminder reminder;
    // The third argument says the shift change is at hand; the last test shows everySecond gives
    // no prompt when it is false.
    QCOMPARE(reminder.everySecond(shift, QDateTime(day, QTime(14, 59)), true),
             ShiftReminder::Prompt::None);
    // The first second at or past 15:00 raises Ended.
    QCOMPARE(reminder.everySecond(shift, QDateTime(day, QTime(15, 0)), true),
             ShiftReminder::Prompt::Ended);
    QCOMPARE(reminder.text(ShiftReminder::Prompt::Ended, u"MAÑANA"_s),
             u"El turno: MAÑANA, TERMINO.\r\nDesea cambiar de turno ahora?"_s);
    // Answered No: no second question every second, a follow-up ten minutes on.
    QCOMPARE(reminder.everySecond(shift, QDateTime(day, QTime(15, 1)), true),
             ShiftReminder::Prompt::None);
    QVERIFY(reminder.followUpsRunning());
    // Follow-ups count from the shift end: 15:10 gives 10 minutes and 15:20 gives 20.
    QCOMPARE(reminder.everyTenMinutes(shift, QDateTime(day, QTime(15, 10)), true),
             ShiftReminder::Prompt::MinutesAgo);
    QCOMPARE(reminder.text(ShiftReminder::Prompt::MinutesAgo, u"MAÑANA"_s),
             u"El turno: MAÑANA, TERMINO hace 10 minutos.\r\nDesea cambiar de turno ahora?"_s);
    QCOMPARE(reminder.everyTenMinutes(shift, QDateTime(day, QTime(15, 20)), true),
             ShiftReminder::Prompt::MinutesAgo);
    QVERIFY(
        reminder.text(ShiftReminder::Prompt::MinutesAgo, u"X"_s).contains(u"hace 20 minutos"_s));
    // At 16:00 the shift is long over, which turns the follow-up into LongAgo with the closing
    // warning.
    QCOMPARE(reminder.everyTenMinutes(shift, QDateTime(day, QTime(16, 0)), true),
             ShiftReminder::Prompt::LongAgo);
    QVERIFY(
        reminder.text(ShiftReminder::Prompt::LongAgo, u"X"_s)
            .contains(u"TERMINO hace mucho tiempo si no cambia de turno se cerrara el Sistema."_s));
    // Accepting a follow-up stops the follow-ups, so the next ten-minute call gives None.
    reminder.acceptedFollowUp();
    QVERIFY(!reminder.followUpsRunning());
    QCOMPARE(reminder.everyTenMinutes(shift, QDateTime(day, QTime(16, 10)), true),
             ShiftReminder::Prompt::None);
    // Still over a second later: asked again, and Yes restarts the count.
    QCOMPARE(reminder.everySecond(shift, QDateTime(day, QTime(16, 10, 1)), true),
             ShiftReminder::Prompt::Ended);
    // Accepting the first prompt resets the follow-up count to 0.
    reminder.acceptedFirst();
    QCOMPARE(reminder.followUps(), 0);
}

void TestShiftClock::reminderWaitsForTheShiftChange()
{
    // Start equals end, so this clock never ends; `over` ended at 08:00 and `late` is the next
    // day.
    const ShiftClock endless(QDate(2026, 3, 10), QTime(7, 0), QTime(7, 0));
    const ShiftClock over(QDate(2026, 3, 10), QTime(7, 0), QTime(8, 0));
    const QDateTime late(QDate(2026, 3, 11), QTime(12, 0));
    ShiftReminder reminder;
    // A shift that never ends gives no prompt, however late it is.
    QCOMPARE(reminder.everySecond(endless, late, true), ShiftReminder::Prompt::None);
    QCOMPARE(reminder.everySecond(over, late, false), ShiftReminder::Prompt::None);
    // A refused everySecond call must not start the follow-ups either.
    QVERIFY(!reminder.followUpsRunning());
    QCOMPARE(reminder.everySecond(over, late, true), ShiftReminder::Prompt::Ended);
    // Without the shift change at hand the follow-up keeps the plain message.
    QCOMPARE(reminder.everyTenMinutes(over, late, false), ShiftReminder::Prompt::MinutesAgo);
}

QTEST_GUILESS_MAIN(TestShiftClock)
#include "tst_shift_clock.moc"
