#include "StockQuery.h"

#include "ProductNames.h"
#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Narrows a sum to one product when asked for one.
QString productFilter(bool one, const QString &table)
{
    return one ? u" AND "_s + table + u".COD_PDT = ?"_s : QString();
}

// Headers joined to their lines in a fixed order. For every product the sum
// walks the headers by date and reaches their lines through the line table's
// header index; for one product it walks that product's lines and looks up
// their headers. CROSS JOIN keeps SQLite to that order (left to itself it walks
// every line by product to skip a sort, several times slower on a long
// history); MariaDB reads it as an inner join.
QString joined(bool one, const QString &header, const QString &lines, const QString &on)
{
    return one ? u" FROM "_s + lines + u" CROSS JOIN "_s + header + u" ON "_s + on
               : u" FROM "_s + header + u" CROSS JOIN "_s + lines + u" ON "_s + on;
}

// Sales not voided, counted entries and outputs, and adjustments, each summed
// per product up to a date.
QString salesUpTo(bool one)
{
    return u"SELECT FAC_DTA.COD_PDT, SUM(FAC_DTA.CTD_FAC) AS CTD"_s +
           joined(one, u"DAT_FAC"_s, u"FAC_DTA"_s, u"FAC_DTA.COD_FAC = DAT_FAC.ID_FAC"_s) +
           u" WHERE DAT_FAC.FCH_FAC <= ?"
           " AND (DAT_FAC.EST_FAC IS NULL OR DAT_FAC.EST_FAC <> 'AN')"_s +
           productFilter(one, u"FAC_DTA"_s) + u" GROUP BY FAC_DTA.COD_PDT"_s;
}

QString countsUpTo(bool one)
{
    return u"SELECT ICT_DTA.COD_PDT, SUM(ICT_DTA.ENT_ICT) AS ENT, SUM(ICT_DTA.SEP_ICT) AS SEP"_s +
           joined(one, u"DAT_ICT"_s, u"ICT_DTA"_s, u"ICT_DTA.COD_ICT = DAT_ICT.ID_ICT"_s) +
           u" WHERE DAT_ICT.FCH_ICT <= ?"_s + productFilter(one, u"ICT_DTA"_s) +
           u" GROUP BY ICT_DTA.COD_PDT"_s;
}

QString adjustmentsUpTo(bool one)
{
    return u"SELECT ACT_DTA.COD_PDT, SUM(ACT_DTA.CTD_ACT) AS CTD"_s +
           joined(one, u"DAT_ACT"_s, u"ACT_DTA"_s, u"ACT_DTA.COD_ACT = DAT_ACT.ID_ACT"_s) +
           u" WHERE DAT_ACT.FCH_ACT <= ?"_s + productFilter(one, u"ACT_DTA"_s) +
           u" GROUP BY ACT_DTA.COD_PDT"_s;
}

// "SELECT <product id>, <stock> FROM DAT_PDT LEFT JOIN ... WHERE ..." with its binds.
StockQuery::Statement stockSelect(const QString &leadColumns, const QString &trailColumns,
                                  const QDate &date, StockQuery::Products which, int productId)
{
    const bool one = which == StockQuery::Products::One;
    QString sql = u"SELECT "_s + leadColumns +
                  u"(COALESCE(DAT_PDT.BLI_PDT, 0) + COALESCE(DTA_ICT.ENT, 0))"
                  " - (COALESCE(DTA_FAC.CTD, 0) + COALESCE(DTA_ICT.SEP, 0))"
                  " + COALESCE(DTA_ACT.CTD, 0) AS EXT_PDT"_s +
                  trailColumns + u" FROM DAT_PDT LEFT JOIN ("_s + salesUpTo(one) +
                  u") DTA_FAC ON DTA_FAC.COD_PDT = DAT_PDT.ID_PDT LEFT JOIN ("_s + countsUpTo(one) +
                  u") DTA_ICT ON DTA_ICT.COD_PDT = DAT_PDT.ID_PDT LEFT JOIN ("_s +
                  adjustmentsUpTo(one) + u") DTA_ACT ON DTA_ACT.COD_PDT = DAT_PDT.ID_PDT"_s;
    QVariantList binds;
    for (int i = 0; i < 3; ++i) {
        binds << date;
        if (one)
            binds << productId;
    }
    if (which == StockQuery::Products::Listed)
        sql += u" WHERE DAT_PDT.APL_PDT = 1"_s;
    else if (one) {
        sql += u" WHERE DAT_PDT.ID_PDT = ?"_s;
        binds << productId;
    }
    return {sql, binds};
}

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
    return stockSelect(u"DAT_PDT.ID_PDT, "_s, QString(), date, which, productId);
}

StockQuery::Statement StockQuery::countLinesStatement(int workingId, int userId, const QDate &date)
{
    // Placeholders in order: the working id, the user, then the dates of the sums.
    const Statement select = stockSelect(u"?, DAT_PDT.ID_PDT, "_s, u", 0, 0, 0, 0, ?, 0, 0"_s, date,
                                         Products::Listed, 0);
    QVariantList binds{workingId, userId};
    binds << select.binds;
    return {u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT,"
            " CDR_ICT, COD_USR1, COD_USR2, COD_EDM) "_s +
                select.sql,
            binds};
}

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
    return {sql, {countId, countId, countId}};
}

QHash<int, int> StockQuery::stockOn(const QSqlDatabase &db, const QDate &date, Products which)
{
    const Statement s = stockStatement(date, which == Products::One ? Products::All : which);
    QSqlQuery q = run(db, s.sql, s.binds);
    QHash<int, int> out;
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toInt());
    return out;
}

int StockQuery::stockOf(const QSqlDatabase &db, int productId, const QDate &date)
{
    const Statement s = stockStatement(date, Products::One, productId);
    QSqlQuery q = run(db, s.sql, s.binds);
    return q.next() ? q.value(1).toInt() : 0;
}

int StockQuery::insertCountLines(const QSqlDatabase &db, int workingId, int userId,
                                 const QDate &date)
{
    const Statement s = countLinesStatement(workingId, userId, date);
    return runAffected(db, s.sql, s.binds);
}

QList<CountBalance> StockQuery::countBalances(const QSqlDatabase &db, int countId)
{
    const Statement s = balancesStatement(countId, false);
    QSqlQuery q = run(db, s.sql, s.binds);
    QList<CountBalance> out;
    while (q.next())
        out << balanceFrom(q);
    return out;
}

QList<CountBalance> StockQuery::shortProducts(const QSqlDatabase &db, int countId)
{
    const Statement s = balancesStatement(countId, true);
    QSqlQuery q = run(db, s.sql, s.binds);
    QList<CountBalance> out;
    while (q.next())
        out << balanceFrom(q);
    return out;
}

} // namespace quendra
