/*
 * Table-driven tests of KitchenPlan::build on lines written as short strings. They check which
 * printers get a ticket with which lines, which lines stay unrouted, and which lines sentLines
 * counts as sent for a list of per-ticket print outcomes. linesOf turns each "id:zone[:E]" into a
 * KitchenLine, and ticketsOf flattens the plan back into strings, so each row states its expected
 * plan in that notation.
 */
#include "printing/KitchenPlan.h"

#include <QTest>

using namespace Qt::StringLiterals;
using quendra::printing::KitchenLine;
using quendra::printing::KitchenPlan;

namespace {

using Routes = KitchenPlan::Routes;
using Ids = QList<qint64>;

// Lines given as "id:zone" or "id:zone:E" for a starter.
QList<KitchenLine> linesOf(const QStringList &described)
{
    QList<KitchenLine> lines;
    for (const QString &line : described) {
        const QStringList parts = line.split(u':');
        // Any third part marks a starter whatever it says; every description needs both an id and
        // a zone part.
        lines.append({.id = parts[0].toLongLong(),
                      .zone = parts[1].toInt(),
                      .starter = parts.size() > 2,
                      .row = {}});
    }
    return lines;
}

// Each ticket as "printer[4]: id id ...", [4] marking the zone-4 ticket.
QStringList ticketsOf(const KitchenPlan &plan)
{
    QStringList out;
    for (const auto &ticket : plan.tickets()) {
        QStringList ids;
        for (const KitchenLine &line : ticket.lines)
            ids << QString::number(line.id);
        // Zone 4's ticket carries the [4] mark, so "COCINA: 11" and "COCINA[4]: 10" tell two
        // tickets on one printer apart.
        out << ticket.printer + (ticket.separateZone ? u"[4]"_s : u""_s) + u": "_s + ids.join(u' ');
    }
    return out;
}

} // namespace

class TestKitchenPlan : public QObject
{
    Q_OBJECT
private slots:
    void tickets_data();
    void tickets();
    void sentLines_data();
    void sentLines();
};

void TestKitchenPlan::tickets_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Routes>("routes");
    QTest::addColumn<QStringList>("tickets");
    QTest::addColumn<Ids>("unrouted");

    const Routes threeStations = {{1, {u"COCINA"_s}}, {2, {u"BAR"_s}}, {4, {u"POSTRES"_s}}};
    // Lines of every routed zone other than 4 go together onto every printer routed for any of
    // them, so BAR and COCINA both get 11 and 12. Zone 4 lines get their own ticket, and a line
    // whose zone has no route, zone 0 included, ends up in unrouted.
    QTest::newRow("zone 4 alone, the others share")
        << QStringList{u"10:4"_s, u"11:1"_s, u"12:2"_s} << threeStations
        << QStringList{u"BAR: 11 12"_s, u"COCINA: 11 12"_s, u"POSTRES[4]: 10"_s} << Ids{};
    QTest::newRow("no zone 4 line, no zone 4 ticket")
        << QStringList{u"11:1"_s, u"13:1:E"_s} << threeStations << QStringList{u"COCINA: 11 13"_s}
        << Ids{};
    QTest::newRow("only zone 4") << QStringList{u"10:4"_s, u"14:4:E"_s} << threeStations
                                 << QStringList{u"POSTRES[4]: 10 14"_s} << Ids{};
    QTest::newRow("unrouted zone and no zone are on no ticket")
        << QStringList{u"11:1"_s, u"20:3"_s, u"21:0"_s} << threeStations
        << QStringList{u"COCINA: 11"_s} << Ids{20, 21};
    QTest::newRow("two zones on one printer print once")
        << QStringList{u"11:1"_s, u"12:2"_s} << Routes{{1, {u"COCINA"_s}}, {2, {u"COCINA"_s}}}
        << QStringList{u"COCINA: 11 12"_s} << Ids{};
    QTest::newRow("a zone on two printers")
        << QStringList{u"11:1"_s} << Routes{{1, {u"COCINA"_s, u"PASE"_s}}}
        << QStringList{u"COCINA: 11"_s, u"PASE: 11"_s} << Ids{};
    QTest::newRow("zone 4 shares its printer with the kitchen")
        << QStringList{u"10:4"_s, u"11:1"_s} << Routes{{1, {u"COCINA"_s}}, {4, {u"COCINA"_s}}}
        << QStringList{u"COCINA: 11"_s, u"COCINA[4]: 10"_s} << Ids{};
    QTest::newRow("zone 4 without its printer")
        << QStringList{u"10:4"_s, u"11:1"_s} << Routes{{1, {u"COCINA"_s}}}
        << QStringList{u"COCINA: 11"_s} << Ids{10};
    QTest::newRow("nothing routed")
        << QStringList{u"11:1"_s} << Routes{} << QStringList{} << Ids{11};
}

void TestKitchenPlan::tickets()
{
    QFETCH(QStringList, lines);
    QFETCH(Routes, routes);
    QFETCH(QStringList, tickets);
    QFETCH(Ids, unrouted);
    const KitchenPlan plan = KitchenPlan::build(linesOf(lines), routes);
    QCOMPARE(ticketsOf(plan), tickets);
    QCOMPARE(plan.unrouted(), unrouted);
}

void TestKitchenPlan::sentLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Routes>("routes");
    QTest::addColumn<QList<bool>>("printed"); // per ticket, in the order of tickets()
    QTest::addColumn<Ids>("sent");

    const Routes threeStations = {{1, {u"COCINA"_s}}, {2, {u"BAR"_s}}, {4, {u"POSTRES"_s}}};
    const QStringList mixed = {u"10:4"_s, u"11:1"_s, u"12:2"_s, u"20:3"_s};
    // tickets: BAR: 11 12, COCINA: 11 12, POSTRES[4]: 10
    QTest::newRow("all printed") << mixed << threeStations << QList<bool>{true, true, true}
                                 << Ids{10, 11, 12};
    // A line counts as sent only when every printer routed for its own zone printed. With BAR off,
    // 12 waits even though COCINA printed it, 11 is sent through COCINA, and the unrouted 20 is
    // never sent.
    QTest::newRow("bar off: only its own line waits")
        << mixed << threeStations << QList<bool>{false, true, true} << Ids{10, 11};
    QTest::newRow("kitchen off") << mixed << threeStations << QList<bool>{true, false, true}
                                 << Ids{10, 12};
    QTest::newRow("zone 4 printer off")
        << mixed << threeStations << QList<bool>{true, true, false} << Ids{11, 12};
    QTest::newRow("nothing printed")
        << mixed << threeStations << QList<bool>{false, false, false} << Ids{};
    // Zone 1 routes to COCINA and PASE, so 11 waits when PASE fails, while 12, routed only to BAR,
    // is sent.
    QTest::newRow("a zone on two printers needs both")
        << QStringList{u"11:1"_s, u"12:2"_s}
        << Routes{{1, {u"COCINA"_s, u"PASE"_s}}, {2, {u"BAR"_s}}}
        // tickets: BAR: 11 12, COCINA: 11 12, PASE: 11 12
        << QList<bool>{true, true, false} << Ids{12};
}

void TestKitchenPlan::sentLines()
{
    QFETCH(QStringList, lines);
    QFETCH(Routes, routes);
    QFETCH(QList<bool>, printed);
    QFETCH(Ids, sent);
    const KitchenPlan plan = KitchenPlan::build(linesOf(lines), routes);
    // printed needs one entry per ticket, so the row data is checked against the plan before
    // sentLines reads it.
    QCOMPARE(plan.tickets().size(), printed.size());
    QCOMPARE(plan.sentLines(printed), sent);
}

QTEST_GUILESS_MAIN(TestKitchenPlan)
#include "tst_kitchen_plan.moc"
