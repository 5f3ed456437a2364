/*
 * Builds and runs the stock statements that read the movement summary PDT_MOV, plus the balance
 * query for a stored count. summarySource turns a date into a derived table of summed movements
 * with its binds. stockStatement and countLinesStatement pass that source to the shared stocksql
 * builders, and stockOn, stockOf and insertCountLines run what they return. balancesStatement
 * compares each line of a count with the sales and adjustments of the count's own date and shift.
 * countBalances and shortProducts read its rows through balanceFrom, which depends on the column
 * order of that SELECT.
 */
#include "StockQuery.h"

#include "ProductNames.h"
#include "StockSelect.h"
#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The summary rows that make up the movements up to D: D's day rows from the
// first of its month, its month rows from the first of its year, earlier
// years. Each branch is one range of the (PER_MOV, FCH_MOV, COD_PDT, EXT_MOV)
// index, or of the key for one product.
stocksql::StockSource summarySource(const QDate &date, bool one, int productId)
{
    // For a D on the 15th of its third month, the year rows are those before the first day of its
    // year, the month rows cover its first and second months, and the day rows run from the 1st to
    // the 15th of the third month.
    const QDate monthStart(date.year(), date.month(), 1);
    const QDate yearStart(date.year(), 1, 1);
    QStringList branches;
    // The ranges are kept in this order because the bind list below supplies their dates in the
    // same order. Their bounds imply PER_MOV 3 holds year rows, 2 month rows and 1 day rows.
    for (const QString &range :
         {u"PER_MOV = 3 AND FCH_MOV < ?"_s, u"PER_MOV = 2 AND FCH_MOV >= ? AND FCH_MOV < ?"_s,
          u"PER_MOV = 1 AND FCH_MOV >= ? AND FCH_MOV <= ?"_s}) {
        QString branch = u"SELECT COD_PDT, EXT_MOV FROM PDT_MOV WHERE "_s;
        branch += range;
        // Each branch gets its own product placeholder, so the product id is bound once after each
        // branch's dates.
        if (one)
            branch += u" AND COD_PDT = ?"_s;
        branches << branch;
    }
    stocksql::StockSource s;
    // COALESCE makes a product with no summary rows, or with no base figure, count as 0 instead of
    // turning the whole sum into NULL.
    s.stock = u"COALESCE(DAT_PDT.BLI_PDT, 0) + COALESCE(DTA_MOV.EXT, 0)"_s;
    // UNION ALL keeps duplicate rows. A plain UNION would merge two branches that return the same
    // product and the same EXT_MOV, and that amount would be counted only once.
    s.joins = u" LEFT JOIN (SELECT COD_PDT, SUM(EXT_MOV) AS EXT FROM ("_s +
              branches.join(u" UNION ALL "_s) +
              u") MOV_PER GROUP BY COD_PDT) DTA_MOV ON DTA_MOV.COD_PDT = DAT_PDT.ID_PDT"_s;
    const QVariant p = productId;
    // With no product filter there are five binds: yearStart; yearStart and monthStart; monthStart
    // and date. With one product, p follows each branch's dates, giving eight. stockSelect later
    // appends one more bind for its outer WHERE.
    s.binds = one ? QVariantList{yearStart, p, yearStart, monthStart, p, monthStart, date, p}
                  : QVariantList{yearStart, yearStart, monthStart, monthStart, date};
    return s;
}

// Reads columns by position, 0 to 11, in the order of balancesStatement's outer SELECT, from
// COD_ICT through BAL_PDT. Reordering that SELECT means changing the indices here.
CountBalance balanceFrom(const QSqlQuery &q)
{
    CountBalance b;
    b.countId = q.value(0).toInt();
    b.productId = q.value(1).toInt();
    b.productName = q.value(2).toString();
    b.EXT_PDT = q.value(3).toInt();
    b.RCP_ICT = q.value(4).toInt();
    b.ENT_ICT = q.value(5).toInt();
    b.SEP_ICT = q.value(6).toInt();
    b.CDR_ICT = q.value(7).toInt();
    b.SPV_ICT = q.value(8).toInt();
    b.CTD_ACT = q.value(9).toInt();
    b.SCDR_ICT = q.value(10).toInt();
    b.BAL_PDT = q.value(11).toInt();
    return b;
}

} // namespace

StockQuery::Statement StockQuery::stockStatement(const QDate &date, Products which, int productId)
{
    // For One, the product is filtered both inside the summary branches and by the outer WHERE
    // that productStockSelect adds.
    return stocksql::productStockSelect(summarySource(date, which == Products::One, productId),
                                        which, productId);
}

StockQuery::Statement StockQuery::countLinesStatement(int workingId, int userId, const QDate &date)
{
    // The summary is never narrowed to one product here, because countLinesInsert always covers
    // the listed products.
    return stocksql::countLinesInsert(summarySource(date, false, 0), workingId, userId);
}

// SCDR_ICT is the stock the count should have found, and BAL_PDT is the counted quantity minus
// that figure, plus adjustments. For example, EXT 10, ENT 5, SPV 3 and SEP 2 give SCDR 10; CDR 8
// with CTD_ACT 1 gives BAL 8 - 10 + 1 = -1, so the line counts as short. The outer SELECT wrapper
// lets shortOnly filter on the BAL_PDT alias. RCP_ICT is returned but does not enter either
// formula.
StockQuery::Statement StockQuery::balancesStatement(int countId, bool shortOnly)
{
    // Sales and adjustments are matched by the count's own date and shift.
    const QString sql =
        u"SELECT * FROM (SELECT COD_ICT, COD_PDT, PDT_FAC, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT,"
        " CDR_ICT, SPV_ICT, CTD_ACT, (EXT_PDT + ENT_ICT) - (SPV_ICT + SEP_ICT) AS SCDR_ICT,"
        " (CDR_ICT - ((EXT_PDT + ENT_ICT) - (SPV_ICT + SEP_ICT))) + CTD_ACT AS BAL_PDT"
        " FROM (SELECT ICT_DTA.COD_ICT, ICT_DTA.COD_PDT, "_s +
        productDisplayNameSql() +
        u" AS PDT_FAC, COALESCE(ICT_DTA.EXT_PDT, 0) AS EXT_PDT,"
        " COALESCE(ICT_DTA.RCP_ICT, 0) AS RCP_ICT, COALESCE(ICT_DTA.ENT_ICT, 0) AS ENT_ICT,"
        " COALESCE(ICT_DTA.SEP_ICT, 0) AS SEP_ICT, COALESCE(ICT_DTA.CDR_ICT, 0) AS CDR_ICT,"
        " COALESCE(DTA_FAC.CTD, 0) AS SPV_ICT, COALESCE(DTA_ACT.CTD, 0) AS CTD_ACT"
        " FROM ICT_DTA LEFT JOIN DAT_PDT ON DAT_PDT.ID_PDT = ICT_DTA.COD_PDT"_s +
        presentationJoinSql() +
        u" LEFT JOIN (SELECT FAC_DTA.COD_PDT, SUM(FAC_DTA.CTD_FAC) AS CTD"
        " FROM DAT_ICT INNER JOIN DAT_FAC ON DAT_FAC.FCH_FAC = DAT_ICT.FCH_ICT"
        " AND DAT_FAC.COD_TRN = DAT_ICT.COD_TRN"
        " INNER JOIN FAC_DTA ON FAC_DTA.COD_FAC = DAT_FAC.ID_FAC"
        " WHERE DAT_ICT.ID_ICT = ? GROUP BY FAC_DTA.COD_PDT) DTA_FAC"
        " ON DTA_FAC.COD_PDT = ICT_DTA.COD_PDT"
        " LEFT JOIN (SELECT ACT_DTA.COD_PDT, SUM(ACT_DTA.CTD_ACT) AS CTD"
        " FROM DAT_ICT INNER JOIN DAT_ACT ON DAT_ACT.FCH_ACT = DAT_ICT.FCH_ICT"
        " AND DAT_ACT.COD_TRN = DAT_ICT.COD_TRN"
        " INNER JOIN ACT_DTA ON ACT_DTA.COD_ACT = DAT_ACT.ID_ACT"
        " WHERE DAT_ICT.ID_ICT = ? GROUP BY ACT_DTA.COD_PDT) DTA_ACT"
        " ON DTA_ACT.COD_PDT = ICT_DTA.COD_PDT"
        " WHERE ICT_DTA.COD_ICT = ?) DTA_ICT) DTA_BAL"_s +
        (shortOnly ? u" WHERE BAL_PDT < 0"_s : QString()) + u" ORDER BY PDT_FAC, COD_PDT"_s;
    // The same count id fills the sales subquery, the adjustments subquery and the outer ICT_DTA
    // filter, in that order.
    return {sql, {countId, countId, countId}};
}

QHash<int, int> StockQuery::stockOn(const QSqlDatabase &db, const QDate &date, Products which)
{
    // This method takes no product id, so a request for One is widened to All rather than building
    // a statement whose product placeholder would be bound to 0.
    return stocksql::readStock(
        db, stockStatement(date, which == Products::One ? Products::All : which));
}

int StockQuery::stockOf(const QSqlDatabase &db, int productId, const QDate &date)
{
    return stocksql::readOneStock(db, stockStatement(date, Products::One, productId));
}

int StockQuery::insertCountLines(const QSqlDatabase &db, int workingId, int userId,
                                 const QDate &date)
{
    const Statement s = countLinesStatement(workingId, userId, date);
    // Returns the number of rows the INSERT ... SELECT added, which is one per listed product.
    return runAffected(db, s.sql, s.binds);
}

QList<CountBalance> StockQuery::countBalances(const QSqlDatabase &db, int countId)
{
    const Statement s = balancesStatement(countId, false);
    QSqlQuery q = run(db, s.sql, s.binds);
    QList<CountBalance> out;
    // Rows arrive ordered by display name and then product id, and are kept in that order.
    while (q.next())
        out << balanceFrom(q);
    return out;
}

QList<CountBalance> StockQuery::shortProducts(const QSqlDatabase &db, int countId)
{
    const Statement s = balancesStatement(countId, true);
    QSqlQuery q = run(db, s.sql, s.binds);
    QList<CountBalance> out;
    // Same as countBalances, except that the statement keeps only rows with BAL_PDT below zero.
    while (q.next())
        out << balanceFrom(q);
    return out;
}

} // namespace quendra
