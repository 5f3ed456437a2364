/*
 * Generates SQL text, without running it, that keeps and checks the stock summary PDT_MOV and the
 * pending-line counts MOV_PEN. The SQL is written in the SQLite or MariaDB dialect of the engine
 * given at construction, and the static members emit the same text on both. lineSource and
 * headerSource turn a StockMovementFamily's names into movement sources, and addMovements spreads
 * a source over day, month and year rows by adding to them. The pending helpers keep MOV_PEN in
 * step, while expectedRows and expectedPending recompute both tables from the whole history with
 * the same filters, so the stored rows can be compared with them.
 */
#include "StockSummarySql.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

QString name(const char *text)
{
    return QString::fromLatin1(text);
}

// The four summary quantities of a family's lines under `lineRow`, signed,
// summed when the source groups lines; the family's other quantities are 0.
QString quantities(const StockMovementFamily &family, const QString &lineRow, const QString &sign,
                   bool summed)
{
    // Always four columns in the order VTA, ENT, SEP, AJT, so sources from any family union alike;
    // a summary that no quantity maps to stays 0. Example: one quantity with line column Q and
    // summary VTA, with sign "-", summed, on row L, gives "-SUM(COALESCE(L.Q, 0)) AS VTA, 0 AS
    // ENT, 0 AS SEP, 0 AS AJT".
    QStringList out;
    for (const char *summary : {"VTA", "ENT", "SEP", "AJT"}) {
        QString value = u"0"_s;
        for (const StockQuantity &q : family.quantities) {
            if (qstrcmp(q.summary, summary) != 0)
                continue;
            const QString line = u"COALESCE("_s + lineRow + u'.' + name(q.line) + u", 0)"_s;
            value = sign + (summed ? u"SUM("_s + line + u')' : line);
        }
        out << value + u" AS "_s + name(summary);
    }
    return out.join(u", "_s);
}

// " AND <header counts>" or nothing.
QString andCounted(const StockMovementFamily &family, const QString &row)
{
    const QString c = StockSummarySql::counted(family, row);
    return c.isEmpty() ? QString() : u" AND "_s + c;
}

// Cross joining a row with these three rows gives one copy of it per level: its day, its month and
// its year.
const QString kLevels = u"(SELECT 1 AS PER UNION ALL SELECT 2 UNION ALL SELECT 3)"_s;

} // namespace

StockSummarySql::StockSummarySql(Engine engine) : m_engine(engine) {}

QString StockSummarySql::periodStart(const QString &level, const QString &date) const
{
    // SQLite keeps dates as ISO text; the day row keeps the history's value as is.
    if (sqlite()) {
        // A text date YYYY-MM-DD becomes YYYY-MM-01 at level 2 and YYYY-01-01 at any other level,
        // from its first 7 or first 4 characters.
        return u"CASE "_s + level + u" WHEN 1 THEN "_s + date + u" WHEN 2 THEN substr("_s + date +
               u", 1, 7) || '-01' ELSE substr("_s + date + u", 1, 4) || '-01-01' END"_s;
    }
    // For a month, day 17 goes back 16 days to day 1; MAKEDATE(year, 1) is the year's first day.
    return u"CASE "_s + level + u" WHEN 1 THEN "_s + date + u" WHEN 2 THEN "_s + date +
           u" - INTERVAL (DAYOFMONTH("_s + date + u") - 1) DAY ELSE MAKEDATE(YEAR("_s + date +
           u"), 1) END"_s;
}

QString StockSummarySql::addMovements(const QString &source) const
{
    // Each source row with some nonzero quantity becomes three rows, one per level, and all-zero
    // rows are dropped. EXT_MOV is ENT - SEP - VTA + AJT, so VTA 3, ENT 10, SEP 2 and AJT 1 give
    // 6.
    QString sql = u"INSERT INTO PDT_MOV (COD_PDT, PER_MOV, FCH_MOV, VTA_MOV, ENT_MOV, SEP_MOV,"
                  " AJT_MOV, EXT_MOV) SELECT S.COD_PDT, P.PER, "_s +
                  periodStart(u"P.PER"_s, u"S.FCH"_s) +
                  u", S.VTA, S.ENT, S.SEP, S.AJT, S.ENT - S.SEP - S.VTA + S.AJT FROM ("_s + source +
                  u") S CROSS JOIN "_s + kLevels +
                  u" P WHERE S.VTA <> 0 OR S.ENT <> 0 OR S.SEP <> 0 OR S.AJT <> 0"_s;
    return sql +
           addOnConflict(u"COD_PDT, PER_MOV, FCH_MOV"_s,
                         {u"VTA_MOV"_s, u"ENT_MOV"_s, u"SEP_MOV"_s, u"AJT_MOV"_s, u"EXT_MOV"_s});
}

QString StockSummarySql::addOnConflict(const QString &key, const QStringList &columns) const
{
    // Each column becomes c = c + incoming value, so a stored EXT_MOV of 5 meeting an incoming -2
    // ends at 3; a source with the "-" sign therefore subtracts.
    QStringList sets;
    for (const QString &c : columns) {
        const QString added =
            sqlite() ? QString(u"excluded."_s + c) : QString(u"VALUES("_s + c + u')');
        sets << c + u" = "_s + c + u" + "_s + added;
    }
    const QString head = sqlite() ? QString(u" ON CONFLICT ("_s + key + u") DO UPDATE SET "_s)
                                  : u" ON DUPLICATE KEY UPDATE "_s;
    return head + sets.join(u", "_s);
}

QString StockSummarySql::moving(const StockMovementFamily &family, const QString &row)
{
    // NULL quantities read as 0; a line with no product, or with all quantities zero, never moves
    // stock.
    QStringList any;
    for (const StockQuantity &q : family.quantities)
        any << u"COALESCE("_s + row + u'.' + name(q.line) + u", 0) <> 0"_s;
    return row + u".COD_PDT IS NOT NULL AND ("_s + any.join(u" OR "_s) + u')';
}

QString StockSummarySql::addPending(const StockMovementFamily &family, const QString &row) const
{
    const QString key = row + u'.' + name(family.lineKey);
    // Inserts count 1 only when the key is set, the line moves and no header has the key. The
    // conflict clause adds 1 for each further such line, so two early lines under key 42 leave
    // CNT_PEN at 2.
    return u"INSERT INTO MOV_PEN (TBL_PEN, COD_PEN, CNT_PEN) SELECT '"_s + name(family.lines) +
           u"', "_s + key + u", 1"_s + (sqlite() ? QString() : u" FROM DUAL"_s) + u" WHERE "_s +
           key + u" IS NOT NULL AND "_s + moving(family, row) +
           u" AND NOT EXISTS (SELECT 1 FROM "_s + name(family.header) + u" WHERE "_s +
           name(family.headerKey) + u" = "_s + key + u')' +
           addOnConflict(u"TBL_PEN, COD_PEN"_s, {u"CNT_PEN"_s});
}

QStringList StockSummarySql::takePending(const StockMovementFamily &family, const QString &row)
{
    // A key with a header has no pending count, so nothing changes for it.
    const QString where = u" WHERE TBL_PEN = '"_s + name(family.lines) + u"' AND COD_PEN = "_s +
                          row + u'.' + name(family.lineKey);
    // The decrement uses the same moving test as addPending, so it undoes one earlier increment.
    // The DELETE then removes a count that reached zero instead of keeping a zero row.
    return {u"UPDATE MOV_PEN SET CNT_PEN = CNT_PEN - 1"_s + where + u" AND "_s +
                moving(family, row),
            u"DELETE FROM MOV_PEN"_s + where + u" AND CNT_PEN <= 0"_s};
}

QString StockSummarySql::pendLinesOf(const StockMovementFamily &family, const QString &key,
                                     const QString &condition) const
{
    // HAVING COUNT(*) > 0 inserts nothing when no line qualifies; on conflict the count is added
    // to any count already held under the key.
    return u"INSERT INTO MOV_PEN (TBL_PEN, COD_PEN, CNT_PEN) SELECT '"_s + name(family.lines) +
           u"', "_s + key + u", COUNT(*) FROM "_s + name(family.lines) + u" L WHERE L."_s +
           name(family.lineKey) + u" = "_s + key + u" AND "_s + moving(family, u"L"_s) +
           u" AND "_s + condition + u" GROUP BY L."_s + name(family.lineKey) +
           u" HAVING COUNT(*) > 0"_s + addOnConflict(u"TBL_PEN, COD_PEN"_s, {u"CNT_PEN"_s});
}

QString StockSummarySql::dropPending(const StockMovementFamily &family, const QString &key,
                                     const QString &condition)
{
    return u"DELETE FROM MOV_PEN WHERE TBL_PEN = '"_s + name(family.lines) + u"' AND COD_PEN = "_s +
           key + u" AND "_s + condition;
}

QString StockSummarySql::expectedPending()
{
    // Uses the same tests as addPending, grouped per key, with one SELECT per family joined by
    // UNION ALL.
    QStringList parts;
    for (const StockMovementFamily &f : stockMovementFamilies()) {
        parts << u"SELECT '"_s + name(f.lines) + u"' AS TBL_PEN, L."_s + name(f.lineKey) +
                     u" AS COD_PEN, COUNT(*) AS CNT_PEN FROM "_s + name(f.lines) +
                     u" L WHERE L."_s + name(f.lineKey) + u" IS NOT NULL AND "_s +
                     moving(f, u"L"_s) + u" AND NOT EXISTS (SELECT 1 FROM "_s + name(f.header) +
                     u" H WHERE H."_s + name(f.headerKey) + u" = L."_s + name(f.lineKey) +
                     u") GROUP BY L."_s + name(f.lineKey);
    }
    return parts.join(u" UNION ALL "_s);
}

QString StockSummarySql::counted(const StockMovementFamily &family, const QString &row)
{
    if (family.voidState == nullptr)
        return {};
    const QString state = row + u'.' + name(family.voidState);
    // IS NULL is spelled out because NULL <> 'AN' is NULL, not true. A NULL state therefore
    // counts, and the whole condition is never NULL.
    return u"("_s + state + u" IS NULL OR "_s + state + u" <> 'AN')"_s;
}

QString StockSummarySql::lineSource(const StockMovementFamily &family, const QString &row,
                                    const QString &sign)
{
    // The header is looked up by the line's key, and quantities are taken per line, unsummed. A
    // missing, undated or voided header yields no row, so addMovements adds nothing.
    return u"SELECT "_s + row + u".COD_PDT AS COD_PDT, H."_s + name(family.headerDate) +
           u" AS FCH, "_s + quantities(family, row, sign, false) + u" FROM "_s +
           name(family.header) + u" H WHERE H."_s + name(family.headerKey) + u" = "_s + row + u'.' +
           name(family.lineKey) + u" AND H."_s + name(family.headerDate) + u" IS NOT NULL AND "_s +
           row + u".COD_PDT IS NOT NULL"_s + andCounted(family, u"H"_s);
}

QString StockSummarySql::headerSource(const StockMovementFamily &family, const QString &row,
                                      const QString &sign)
{
    // Several lines of one product under this header sum into a single source row.
    return u"SELECT L.COD_PDT AS COD_PDT, "_s + row + u'.' + name(family.headerDate) +
           u" AS FCH, "_s + quantities(family, u"L"_s, sign, true) + u" FROM "_s +
           name(family.lines) + u" L WHERE L."_s + name(family.lineKey) + u" = "_s + row + u'.' +
           name(family.headerKey) + u" AND L.COD_PDT IS NOT NULL AND "_s + row + u'.' +
           name(family.headerDate) + u" IS NOT NULL"_s + andCounted(family, row) +
           u" GROUP BY L.COD_PDT"_s;
}

QString StockSummarySql::expectedRows() const
{
    QStringList history;
    for (const StockMovementFamily &f : stockMovementFamilies()) {
        // An inner join with the same filters that lineSource and headerSource use, so the same
        // lines count here as in the triggers.
        history << u"SELECT L.COD_PDT AS COD_PDT, H."_s + name(f.headerDate) + u" AS FCH, "_s +
                       quantities(f, u"L"_s, QString(), false) + u" FROM "_s + name(f.header) +
                       u" H INNER JOIN "_s + name(f.lines) + u" L ON L."_s + name(f.lineKey) +
                       u" = H."_s + name(f.headerKey) + u" WHERE H."_s + name(f.headerDate) +
                       u" IS NOT NULL AND L.COD_PDT IS NOT NULL"_s + andCounted(f, u"H"_s);
    }
    // Days first, so the month and year roll-ups group product-days, not lines.
    const QString days = u"SELECT COD_PDT, FCH, SUM(VTA) AS VTA, SUM(ENT) AS ENT, SUM(SEP) AS SEP,"
                         " SUM(AJT) AS AJT FROM ("_s +
                         history.join(u" UNION ALL "_s) + u") M GROUP BY COD_PDT, FCH"_s;
    // Day sums are spread over the three levels and summed again per period. HAVING drops periods
    // whose four sums are all zero, and EXT is left out because it follows from the four.
    return u"SELECT COD_PDT, PER_MOV, FCH_MOV, SUM(VTA) AS VTA, SUM(ENT) AS ENT, SUM(SEP) AS SEP,"
           " SUM(AJT) AS AJT FROM (SELECT D.COD_PDT, P.PER AS PER_MOV, "_s +
           periodStart(u"P.PER"_s, u"D.FCH"_s) +
           u" AS FCH_MOV, D.VTA, D.ENT, D.SEP, D.AJT FROM ("_s + days + u") D CROSS JOIN "_s +
           kLevels +
           u" P) K GROUP BY COD_PDT, PER_MOV, FCH_MOV HAVING SUM(VTA) <> 0"
           " OR SUM(ENT) <> 0 OR SUM(SEP) <> 0 OR SUM(AJT) <> 0"_s;
}

} // namespace quendra::schema
