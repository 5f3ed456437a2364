/*
 * Builds six after-row triggers for each stock movement family: insert, delete and update on its
 * line table and on its header table. It renders them as CREATE TRIGGER text for SQLite or
 * MariaDB. Each trigger pairs a cheap guard with a body of statements taken from StockSummarySql,
 * so the summary and pending logic lives there and this code only decides when each piece runs.
 * create emits every DROP before any CREATE, and drop lists the same names: MOV_ plus the table
 * plus _INS, _DEL or _UPD.
 */
#include "StockTriggers.h"

#include "StockSummarySql.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

QString name(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

StockTriggers::StockTriggers(Engine engine) : m_engine(engine) {}

QString StockTriggers::changed(const QString &column) const
{
    // A null-safe inequality: NULL to a value counts as a change, NULL to NULL does not.
    if (m_engine == Engine::Sqlite)
        return u"OLD."_s + column + u" IS NOT NEW."_s + column;
    return u"NOT (OLD."_s + column + u" <=> NEW."_s + column + u')';
}

// Every trigger's guard is cheap and its reads are key lookups, except where a
// header is updated or deleted: then its lines are read by key range. A new
// header reads only MOV_PEN, so stations closing invoices at once never lock
// the end of the line table against each other.
QList<StockTriggers::Trigger> StockTriggers::triggers() const
{
    const StockSummarySql sql(m_engine);
    QList<Trigger> out;
    for (const StockMovementFamily &f : stockMovementFamilies()) {
        const QString lines = name(f.lines);
        const QString header = name(f.header);
        const QString headerKey = name(f.headerKey);

        // The line columns that can change a line's effect; they form the update guard and, on
        // SQLite, the columns the update trigger watches.
        QStringList lineColumns{name(f.lineKey), u"COD_PDT"_s};
        for (const StockQuantity &q : f.quantities)
            lineColumns << name(q.line);
        QStringList lineChanged;
        for (const QString &c : lineColumns)
            lineChanged << changed(c);
        QStringList headerColumns{headerKey, name(f.headerDate)};
        QStringList headerChanged{changed(headerKey), changed(name(f.headerDate))};
        if (f.voidState != nullptr) {
            headerColumns << name(f.voidState);
            // The void state enters the guard through counted, which is never NULL. Only a move
            // into or out of the voided state fires it, not a change between two other states.
            headerChanged << StockSummarySql::counted(f, u"OLD"_s) + u" <> "_s +
                                 StockSummarySql::counted(f, u"NEW"_s);
        }

        const QStringList addNewLine{sql.addMovements(StockSummarySql::lineSource(f, u"NEW"_s, {})),
                                     sql.addPending(f, u"NEW"_s)};
        // An updated line is taken out as it was and then added as it is now, through the same
        // statements as delete and insert.
        const QStringList takeOldLine =
            QStringList{sql.addMovements(StockSummarySql::lineSource(f, u"OLD"_s, u"-"_s))} +
            StockSummarySql::takePending(f, u"OLD"_s);
        const QString addNewHeader =
            sql.addMovements(StockSummarySql::headerSource(f, u"NEW"_s, {}));
        const QString takeOldHeader =
            sql.addMovements(StockSummarySql::headerSource(f, u"OLD"_s, u"-"_s));
        // A header deleted, or given another key, leaves its lines pending
        // until a header with their key appears.
        const QString keyChanged = changed(headerKey);
        // Every moving line without a header is in MOV_PEN. A new header with no pending entry
        // therefore has no lines to add, and its trigger is skipped after one key lookup.
        const QString pendingOfNew = u"EXISTS (SELECT 1 FROM MOV_PEN WHERE TBL_PEN = '"_s + lines +
                                     u"' AND COD_PEN = NEW."_s + headerKey + u')';

        const QString prefix = u"MOV_"_s;
        out << Trigger{prefix + lines + u"_INS"_s, u"INSERT"_s, lines,
                       StockSummarySql::moving(f, u"NEW"_s), addNewLine}
            << Trigger{prefix + lines + u"_DEL"_s, u"DELETE"_s, lines,
                       StockSummarySql::moving(f, u"OLD"_s), takeOldLine}
            << Trigger{prefix + lines + u"_UPD"_s, u"UPDATE"_s, lines, lineChanged.join(u" OR "_s),
                       takeOldLine + addNewLine,   lineColumns}
            << Trigger{prefix + header + u"_INS"_s,
                       u"INSERT"_s,
                       header,
                       pendingOfNew,
                       {addNewHeader,
                        StockSummarySql::dropPending(f, u"NEW."_s + headerKey, u"1 = 1"_s)}}
            << Trigger{prefix + header + u"_DEL"_s,
                       u"DELETE"_s,
                       header,
                       u"1 = 1"_s,
                       {takeOldHeader, sql.pendLinesOf(f, u"OLD."_s + headerKey, u"1 = 1"_s)}}
            << Trigger{prefix + header + u"_UPD"_s,
                       u"UPDATE"_s,
                       header,
                       headerChanged.join(u" OR "_s),
                       {takeOldHeader, addNewHeader,
                        sql.pendLinesOf(f, u"OLD."_s + headerKey, keyChanged),
                        StockSummarySql::dropPending(f, u"NEW."_s + headerKey, keyChanged)},
                       headerColumns};
    }
    return out;
}

QString StockTriggers::render(const Trigger &t) const
{
    // Only update triggers carry columns, and SQLite then writes UPDATE OF those columns; on
    // MariaDB the event stays plain and the guard alone filters.
    const bool watched = m_engine == Engine::Sqlite && !t.columns.isEmpty();
    const QString event =
        watched ? QString(t.event + u" OF "_s + t.columns.join(u", "_s)) : t.event;
    const QString head = u"CREATE TRIGGER "_s + t.name + u" AFTER "_s + event + u" ON "_s +
                         t.table + u" FOR EACH ROW "_s;
    // Statements are joined with "; " and closed with ';', so {A, B} becomes "A; B;".
    const QString body = t.body.join(u"; "_s) + u';';
    if (m_engine == Engine::Sqlite)
        return head + u"WHEN "_s + t.guard + u" BEGIN "_s + body + u" END"_s;
    return head + u"BEGIN IF "_s + t.guard + u" THEN "_s + body + u" END IF; END"_s;
}

QStringList StockTriggers::create() const
{
    // Drops come first, so running the list on a database that already has these triggers replaces
    // them.
    QStringList out = drop();
    for (const Trigger &t : triggers())
        out << render(t);
    return out;
}

QStringList StockTriggers::drop() const
{
    QStringList out;
    for (const Trigger &t : triggers())
        out << u"DROP TRIGGER IF EXISTS "_s + t.name;
    return out;
}

} // namespace quendra::schema
