#include "StockHistory.h"

#include "StockSelect.h"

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

stocksql::StockSource historySource(const QDate &date, bool one, int productId)
{
    stocksql::StockSource s;
    s.stock = u"(COALESCE(DAT_PDT.BLI_PDT, 0) + COALESCE(DTA_ICT.ENT, 0))"
              " - (COALESCE(DTA_FAC.CTD, 0) + COALESCE(DTA_ICT.SEP, 0))"
              " + COALESCE(DTA_ACT.CTD, 0)"_s;
    s.joins = u" LEFT JOIN ("_s + salesUpTo(one) +
              u") DTA_FAC ON DTA_FAC.COD_PDT = DAT_PDT.ID_PDT LEFT JOIN ("_s + countsUpTo(one) +
              u") DTA_ICT ON DTA_ICT.COD_PDT = DAT_PDT.ID_PDT LEFT JOIN ("_s +
              adjustmentsUpTo(one) + u") DTA_ACT ON DTA_ACT.COD_PDT = DAT_PDT.ID_PDT"_s;
    for (int i = 0; i < 3; ++i) {
        s.binds << date;
        if (one)
            s.binds << productId;
    }
    return s;
}

} // namespace

StockStatement StockHistory::stockStatement(const QDate &date, StockProducts which, int productId)
{
    return stocksql::productStockSelect(historySource(date, which == StockProducts::One, productId),
                                        which, productId);
}

StockStatement StockHistory::countLinesStatement(int workingId, int userId, const QDate &date)
{
    return stocksql::countLinesInsert(historySource(date, false, 0), workingId, userId);
}

QHash<int, int> StockHistory::stockOn(const QSqlDatabase &db, const QDate &date,
                                      StockProducts which)
{
    return stocksql::readStock(
        db, stockStatement(date, which == StockProducts::One ? StockProducts::All : which));
}

int StockHistory::stockOf(const QSqlDatabase &db, int productId, const QDate &date)
{
    return stocksql::readOneStock(db, stockStatement(date, StockProducts::One, productId));
}

} // namespace quendra
