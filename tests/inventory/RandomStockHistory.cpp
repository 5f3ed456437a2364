/*
 * Produces a seeded stream of writes that move stock in the inventory tables. step rolls 0 to 99
 * and hands off to one writer. Each writer picks keys from lists it keeps of live invoices,
 * deleted or renumbered invoice keys, counts and adjustments, and falls back to creating a
 * document when it finds nothing to pick. Counts and adjustments share one code path: Document
 * names the header and line tables and the columns that differ. New lines are often written under
 * a negative working id first and moved to the header's key once the header exists.
 */
#include "RandomStockHistory.h"

#include "frame/Db.h"
#include "stock/StockQuery.h"

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// A count (ENT/SEP per line) or an adjustment (CTD per line): the same shape
// under other names.
struct Document
{
    // These names are spliced into the SQL text; kind appears only in the returned descriptions.
    QString header, headerKey, headerDate, lines, lineKey;
    QString kind;
};

Document documentOf(bool count)
{
    // Counts map to the ICT tables, everything else to the ACT tables. Both kinds share COD_TRN
    // for the shift and ID_DTA for line keys, which the callers write literally.
    if (count)
        return {u"DAT_ICT"_s, u"ID_ICT"_s, u"FCH_ICT"_s, u"ICT_DTA"_s, u"COD_ICT"_s, u"count"_s};
    return {u"DAT_ACT"_s, u"ID_ACT"_s, u"FCH_ACT"_s, u"ACT_DTA"_s, u"COD_ACT"_s, u"adjustment"_s};
}

QList<int> ids(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    // The first column of every row, as int. An empty result gives an empty list, which pick turns
    // into 0.
    QSqlQuery q = run(db, sql, binds);
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

int insert(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    return int(insertedId(run(db, sql, binds)));
}

QVariant orNull(int value)
{
    // 0 becomes a typed null int, so the bound value writes NULL instead of 0.
    return value == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(value);
}

} // namespace

// A date and shift no other header of the document's kind holds: counts and
// adjustments are one per date and shift. Null when the tries run out.
std::pair<QDate, int> RandomStockHistory::freeSlot(const QSqlDatabase &db, bool count)
{
    const Document d = documentOf(count);
    // Twenty random tries, not a search of every slot, so a free slot can be missed when most are
    // taken.
    for (int tries = 0; tries < 20; ++tries) {
        const QDate date = someDate();
        const int shift = pick(m_shifts);
        if (!exists(db,
                    u"SELECT 1 FROM "_s + d.header + u" WHERE "_s + d.headerDate +
                        u" = ? AND COD_TRN = ?"_s,
                    {date, shift}))
            return {date, shift};
    }
    // The invalid date is the failure signal; callers test date.isValid() and skip their writes.
    return {QDate(), 0};
}

// m_days counts both ends. For example, first March 1 and last March 10 give 10, so someDate
// returns days 0 to 9 after first.
RandomStockHistory::RandomStockHistory(quint32 seed, QList<int> products, QList<int> shifts,
                                       QDate first, QDate last)
    : m_random(seed), m_products(std::move(products)), m_shifts(std::move(shifts)), m_first(first),
      m_days(int(first.daysTo(last)) + 1)
{
}

QDate RandomStockHistory::someDate()
{
    return m_first.addDays(m_random.bounded(m_days));
}

int RandomStockHistory::someProduct()
{
    return pick(m_products);
}

int RandomStockHistory::pick(const QList<int> &list)
{
    // An empty list gives 0, which every caller treats as nothing to pick.
    return list.isEmpty() ? 0 : list.at(int(m_random.bounded(int(list.size()))));
}

int RandomStockHistory::workingId()
{
    // Always between -1 and -10000000, so a working id never equals a positive key.
    return -1 - int(m_random.bounded(10000000));
}

// Mostly real products; now and then a line with no product (0 stands for
// NULL) or one missing from the catalog.
int RandomStockHistory::lineProduct()
{
    // About 4% of lines get no product. Of the rest, about 3% get 999999, roughly 2.9% overall,
    // and the remainder get a listed product.
    if (chance(4))
        return 0;
    if (chance(3))
        return 999999;
    return someProduct();
}

int RandomStockHistory::quantity()
{
    // 5% of the time an edge value, split evenly between 0 and -1; otherwise 1 to 5.
    if (chance(5))
        return chance(50) ? 0 : -1;
    return 1 + int(m_random.bounded(5));
}

QString RandomStockHistory::step(const QSqlDatabase &db)
{
    // Band widths: 30 closing, 15 invoice change, 12 line change, 4 invoice delete, 8 count save,
    // 9 count change, 7 adjustment save, 10 adjustment change, and 5 opening balance.
    const int roll = int(m_random.bounded(100));
    if (roll < 30)
        return closeInvoice(db);
    if (roll < 45)
        return changeInvoice(db);
    if (roll < 57)
        return changeInvoiceLine(db);
    if (roll < 61)
        return deleteInvoice(db);
    if (roll < 69)
        return saveDocument(db, true);
    if (roll < 78)
        return changeDocument(db, true);
    if (roll < 85)
        return saveDocument(db, false);
    if (roll < 95)
        return changeDocument(db, false);
    return changeOpening(db);
}

QString RandomStockHistory::closeInvoice(const QSqlDatabase &db)
{
    // 3% of closings carry a null date. The state is FC 85% of the time; of the rest, half PR and
    // half a null string.
    const QDate date = chance(3) ? QDate() : someDate();
    const QVariant state = chance(85)   ? QVariant(u"FC"_s)
                           : chance(50) ? QVariant(u"PR"_s)
                                        : QVariant(QMetaType::fromType<QString>());
    const int shift = pick(m_shifts);
    QList<QPair<int, int>> lines;
    // 1 to 4 lines, all drawn before the transaction opens.
    for (int n = 1 + int(m_random.bounded(4)); n > 0; --n)
        lines.append({lineProduct(), quantity()});
    // Mode 0 writes the header, then its lines. Mode 1 stages the lines in FAC_DTA12 under a
    // working id and copies them. Mode 2 writes the lines before their header.
    const int mode = int(m_random.bounded(3));
    // Only modes 0 and 1 are ever abandoned, each 10% of the time.
    const bool abandon = mode != 2 && chance(10);
    const QString insertLine =
        u"INSERT INTO FAC_DTA (COD_FAC, COD_PDT, CTD_FAC) VALUES (?, ?, ?)"_s;

    // The abandon path returns without commit, relying on tx to undo the whole closing.
    Transaction tx(db);
    int id = 0;
    if (mode == 2) {
        // Lines first, then their header under that key.
        id = scalar(db, u"SELECT COALESCE(MAX(ID_FAC), 0) FROM DAT_FAC"_s).toInt() + 1 +
             int(m_random.bounded(5));
        for (const auto &[product, qty] : lines)
            run(db, insertLine, {id, orNull(product), qty});
        run(db,
            u"INSERT INTO DAT_FAC (ID_FAC, FCH_FAC, COD_TRN, COD_CJA, EST_FAC)"
            " VALUES (?, ?, ?, 1, ?)"_s,
            {id, date, shift, state});
    } else {
        const int working = workingId();
        if (mode == 1) {
            for (const auto &[product, qty] : lines)
                run(db, u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, CTD_FAC) VALUES (?, ?, ?)"_s,
                    {working, orNull(product), qty});
        }
        id = insert(db,
                    u"INSERT INTO DAT_FAC (FCH_FAC, COD_TRN, COD_CJA, EST_FAC)"
                    " VALUES (?, ?, 1, ?)"_s,
                    {date, shift, state});
        if (mode == 1) {
            // The closing copies the account's working lines in one statement.
            run(db,
                u"INSERT INTO FAC_DTA (COD_FAC, COD_PDT, CTD_FAC) SELECT ?, COD_PDT, CTD_FAC"
                " FROM FAC_DTA12 WHERE COD_FAC = ? ORDER BY ID_DTA"_s,
                {id, working});
            // Staged lines are removed once copied, so the working id leaves nothing behind.
            run(db, u"DELETE FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {working});
        } else {
            for (const auto &[product, qty] : lines)
                run(db, insertLine, {id, orNull(product), qty});
        }
    }
    // Built before the abandon check, so both outcomes describe the same attempt.
    const QString what = u"invoice %1 of %2 (%3), %4 lines, mode %5"_s.arg(id)
                             .arg(date.toString(Qt::ISODate), state.toString())
                             .arg(lines.size())
                             .arg(mode);
    // Abandoned closings are not recorded, so later steps never pick them.
    if (abandon)
        return u"closing rolled back: "_s + what;
    tx.commit();
    m_invoices << id;
    // A reused key, possible in mode 2, is live again and must leave the gone list.
    m_goneInvoices.removeAll(id);
    return u"closing: "_s + what;
}

QString RandomStockHistory::changeInvoice(const QSqlDatabase &db)
{
    const int id = pick(m_invoices);
    // With no invoice yet, a closing is made instead.
    if (id == 0)
        return closeInvoice(db);
    const QDate date = someDate();
    // Seven cases: 6 renumbers, 0 and 1 void (double weight), 2 reverses a void, 3 moves one
    // invoice, 4 moves a whole day, and 5 dispatches.
    switch (m_random.bounded(7)) {
    case 6: {
        // Renumbered to a key no header holds (a deleted invoice's, below the
        // engine's counter): its lines stay under the old key, the lines
        // waiting under the new one join it.
        const int to = pick(m_goneInvoices);
        // With no free old key, a closing is made instead.
        if (to == 0)
            return closeInvoice(db);
        run(db, u"UPDATE DAT_FAC SET ID_FAC = ? WHERE ID_FAC = ?"_s, {to, id});
        m_invoices.removeAll(id);
        m_goneInvoices.removeAll(to);
        // The old key becomes gone because its lines still carry it.
        m_goneInvoices << id;
        m_invoices << to;
        return u"invoice %1 renumbered %2"_s.arg(id).arg(to);
    }
    case 0:
    case 1:
        run(db, u"UPDATE DAT_FAC SET EST_FAC = 'AN' WHERE ID_FAC = ?"_s, {id});
        return u"void invoice %1"_s.arg(id);
    case 2:
        run(db, u"UPDATE DAT_FAC SET EST_FAC = 'FC' WHERE ID_FAC = ?"_s, {id});
        return u"invoice %1 back to FC"_s.arg(id);
    case 3:
        run(db, u"UPDATE DAT_FAC SET FCH_FAC = ? WHERE ID_FAC = ?"_s,
            {chance(10) ? QDate() : date, id});
        return u"invoice %1 moved to %2"_s.arg(id).arg(date.toString(Qt::ISODate));
    case 4: {
        // A whole day's invoices moved at once.
        const QVariant from = scalar(db, u"SELECT FCH_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s, {id});
        const int moved =
            runAffected(db, u"UPDATE DAT_FAC SET FCH_FAC = ? WHERE FCH_FAC = ?"_s, {date, from});
        return u"%1 invoices of %2 moved to %3"_s.arg(moved).arg(from.toString(),
                                                                 date.toString(Qt::ISODate));
    }
    default:
        // EST_FAC = EST_FAC rewrites the state to itself, touching the row without changing stock.
        run(db,
            u"UPDATE DAT_FAC SET TOT_FAC = 10, COD_DVY = ?, EST_FAC = EST_FAC WHERE ID_FAC = ?"_s,
            {int(m_random.bounded(3)), id});
        return u"invoice %1 dispatched (no stock change)"_s.arg(id);
    }
}

QString RandomStockHistory::changeInvoiceLine(const QSqlDatabase &db)
{
    // Every line key is read fresh each time, so lines moved or deleted by any step are seen.
    const int line = pick(ids(db, u"SELECT ID_DTA FROM FAC_DTA ORDER BY ID_DTA"_s));
    if (line == 0)
        return closeInvoice(db);
    switch (m_random.bounded(4)) {
    case 0: {
        const int qty = quantity();
        run(db, u"UPDATE FAC_DTA SET CTD_FAC = ? WHERE ID_DTA = ?"_s, {qty, line});
        return u"line %1 quantity %2"_s.arg(line).arg(qty);
    }
    case 1: {
        const int product = lineProduct();
        run(db, u"UPDATE FAC_DTA SET COD_PDT = ? WHERE ID_DTA = ?"_s, {orNull(product), line});
        return u"line %1 to product %2"_s.arg(line).arg(product);
    }
    case 2: {
        // 30% of moves go to a gone key, the rest to a live one. An empty list writes 0 as the
        // key, not NULL.
        const int to = chance(30) ? pick(m_goneInvoices) : pick(m_invoices);
        run(db, u"UPDATE FAC_DTA SET COD_FAC = ? WHERE ID_DTA = ?"_s, {to, line});
        return u"line %1 moved to invoice %2"_s.arg(line).arg(to);
    }
    default:
        run(db, u"DELETE FROM FAC_DTA WHERE ID_DTA = ?"_s, {line});
        return u"line %1 deleted"_s.arg(line);
    }
}

QString RandomStockHistory::deleteInvoice(const QSqlDatabase &db)
{
    const int id = pick(m_invoices);
    if (id == 0)
        return closeInvoice(db);
    // The lists change before the deletes, so this invoice is never picked again as live.
    m_invoices.removeAll(id);
    m_goneInvoices << id;
    // Header alone now and then: its lines stay behind, out of every sum.
    const bool withLines = chance(60);
    if (withLines)
        run(db, u"DELETE FROM FAC_DTA WHERE COD_FAC = ?"_s, {id});
    run(db, u"DELETE FROM DAT_FAC WHERE ID_FAC = ?"_s, {id});
    return u"invoice %1 deleted%2"_s.arg(id).arg(withLines ? u" with its lines"_s : QString());
}

QString RandomStockHistory::saveDocument(const QSqlDatabase &db, bool count)
{
    const Document d = documentOf(count);
    const auto [date, shift] = freeSlot(db, count);
    // No slot means no writes at all.
    if (!date.isValid())
        return d.kind + u": no free date and shift left"_s;
    const int working = workingId();
    if (count) {
        // As the count window: one line per listed product under the working
        // id, a few quantities typed, then the count saved and its lines re-keyed.
        StockQuery::insertCountLines(db, working, 1, date);
        // 1 to 3 edits, each on a randomly chosen product, so an edit may match no line or hit the
        // same line twice.
        for (int n = 1 + int(m_random.bounded(3)); n > 0; --n) {
            run(db,
                u"UPDATE ICT_DTA SET ENT_ICT = ?, SEP_ICT = ?, CDR_ICT = 1"
                " WHERE COD_ICT = ? AND COD_PDT = ?"_s,
                {quantity(), quantity(), working, someProduct()});
        }
    } else {
        for (int n = 1 + int(m_random.bounded(3)); n > 0; --n) {
            run(db,
                u"INSERT INTO ACT_DTA (COD_ACT, COD_PDT, CTD_ACT, OBS_ACT, COD_USR1, COD_USR2)"
                " VALUES (?, ?, ?, 'AJUSTE', 1, 0)"_s,
                {working, orNull(lineProduct()), quantity() - 3});
        }
    }
    // 15% are cancelled: the working lines are deleted, no header is written, and nothing is
    // recorded.
    if (chance(15)) {
        run(db, u"DELETE FROM "_s + d.lines + u" WHERE "_s + d.lineKey + u" = ?"_s, {working});
        return d.kind + u" cancelled before saving"_s;
    }
    // The header insert and the re-keying commit together, so a saved header never lacks the lines
    // it was given.
    Transaction tx(db);
    const int id =
        count ? insert(db,
                       u"INSERT INTO DAT_ICT (FCH_ICT, COD_TRN, EST_ICT, COD_USR1, COD_USR2,"
                       " COD_EDM) VALUES (?, ?, 'PR', 1, 0, 0)"_s,
                       {date, shift})
              : insert(db,
                       u"INSERT INTO DAT_ACT (FCH_ACT, COD_TRN, COD_USR1, COD_USR2)"
                       " VALUES (?, ?, 1, 0)"_s,
                       {date, shift});
    // Every line under the working id moves to the new header's key.
    run(db,
        u"UPDATE "_s + d.lines + u" SET "_s + d.lineKey + u" = ? WHERE "_s + d.lineKey + u" = ?"_s,
        {id, working});
    tx.commit();
    (count ? m_counts : m_adjustments) << id;
    return d.kind + u" %1 saved for %2"_s.arg(id).arg(date.toString(Qt::ISODate));
}

QString RandomStockHistory::changeDocument(const QSqlDatabase &db, bool count)
{
    const Document d = documentOf(count);
    // A reference, so a deletion in case 4 leaves the right list.
    QList<int> &list = count ? m_counts : m_adjustments;
    const int id = pick(list);
    if (id == 0)
        return saveDocument(db, count);
    // 0 when the document has no lines. Cases 0 to 2 then fall through to adding a line.
    const int line = pick(ids(db,
                              u"SELECT ID_DTA FROM "_s + d.lines + u" WHERE "_s + d.lineKey +
                                  u" = ? ORDER BY ID_DTA"_s,
                              {id}));
    const QString tag = d.kind + u" %1: "_s.arg(id);
    // Cases 0 to 2 break when there is no line, case 3 breaks when there is no slot, and case 6
    // always breaks; every break ends by adding a line.
    switch (m_random.bounded(7)) {
    case 0:
        if (line == 0)
            break;
        if (count)
            run(db, u"UPDATE ICT_DTA SET ENT_ICT = ?, SEP_ICT = ? WHERE ID_DTA = ?"_s,
                {quantity(), quantity(), line});
        else
            run(db, u"UPDATE ACT_DTA SET CTD_ACT = ? WHERE ID_DTA = ?"_s, {quantity() - 3, line});
        return tag + u"line %1 new quantities"_s.arg(line);
    case 1:
        if (line == 0)
            break;
        run(db, u"UPDATE "_s + d.lines + u" SET COD_PDT = ? WHERE ID_DTA = ?"_s,
            {orNull(lineProduct()), line});
        return tag + u"line %1 another product"_s.arg(line);
    case 2:
        if (line == 0)
            break;
        run(db, u"DELETE FROM "_s + d.lines + u" WHERE ID_DTA = ?"_s, {line});
        return tag + u"line %1 deleted"_s.arg(line);
    case 3: {
        // The document's own slot counts as taken, so a move always lands on another date or
        // shift.
        const auto [date, shift] = freeSlot(db, count);
        if (!date.isValid())
            break;
        run(db,
            u"UPDATE "_s + d.header + u" SET "_s + d.headerDate + u" = ?, COD_TRN = ? WHERE "_s +
                d.headerKey + u" = ?"_s,
            {date, shift, id});
        return tag + u"moved to %1, shift %2"_s.arg(date.toString(Qt::ISODate)).arg(shift);
    }
    case 4: {
        list.removeAll(id);
        // 70% of deletes take the lines too; otherwise the lines stay under a key with no header.
        const bool withLines = chance(70);
        if (withLines)
            run(db, u"DELETE FROM "_s + d.lines + u" WHERE "_s + d.lineKey + u" = ?"_s, {id});
        run(db, u"DELETE FROM "_s + d.header + u" WHERE "_s + d.headerKey + u" = ?"_s, {id});
        return tag + (withLines ? u"deleted with its lines"_s : u"deleted, lines left"_s);
    }
    case 5:
        // Only the second user code changes.
        run(db, u"UPDATE "_s + d.header + u" SET COD_USR2 = 2 WHERE "_s + d.headerKey + u" = ?"_s,
            {id});
        return tag + u"edited by another user (no stock change)"_s;
    default:
        break;
    }
    // The added line has EXT_PDT 0 and, for counts, CDR_ICT 0.
    if (count)
        run(db,
            u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT, CDR_ICT,"
            " COD_USR1, COD_USR2, COD_EDM) VALUES (?, ?, 0, 0, ?, ?, 0, 1, 0, 0)"_s,
            {id, orNull(lineProduct()), quantity(), quantity()});
    else
        run(db,
            u"INSERT INTO ACT_DTA (COD_ACT, COD_PDT, CTD_ACT, OBS_ACT, COD_USR1, COD_USR2)"
            " VALUES (?, ?, ?, 'AJUSTE', 1, 0)"_s,
            {id, orNull(lineProduct()), quantity() - 3});
    return tag + u"line added"_s;
}

QString RandomStockHistory::changeOpening(const QSqlDatabase &db)
{
    // 0 when the product list is empty; that key matches no row, so nothing changes.
    const int product = someProduct();
    // The opening balance is drawn from 0 to 39.
    const int opening = int(m_random.bounded(40));
    run(db, u"UPDATE DAT_PDT SET BLI_PDT = ? WHERE ID_PDT = ?"_s, {opening, product});
    return u"opening balance of product %1 set to %2"_s.arg(product).arg(opening);
}
