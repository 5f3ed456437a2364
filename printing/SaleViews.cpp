/*
 * Reads sale headers and lines for the reports and reshapes them for print. Header queries join an
 * invoice row (DAT_FAC) or an account row (DAT_FAC2) to its cashier, waiter, customer, company,
 * currency and receipt names. printedHeader then masks the card and re-rounds the amounts so they
 * add up. lines picks the stored, working, unsent or whole-table set and rewrites each
 * description. addCommonViews and ordersPrinter read the first row of the company and parameter
 * tables.
 */
#include "SaleViews.h"

#include "PrintedAmounts.h"
#include "PrintedText.h"
#include "frame/Db.h"
#include "frame/Money.h"
#include "frame/report/ReportRun.h"

#include "invoicing/Rate.h"
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quendra::printing {

namespace {

enum class HeaderTable { Invoice, Account };

// Both tables share one column list; only invoices add the delivery name and its join. The cashier
// is COD_USR2, or COD_USR1 when that is 0. Every join is a LEFT JOIN, so a missing reference gives
// a null name, never a missing row.
QString headerSelect(HeaderTable table)
{
    const bool invoice = table == HeaderTable::Invoice;
    QString sql =
        u"SELECT F.*, CLT_DTA.NOM_CLT AS SUB_CLT, CLT_DTA.COD_PCT AS PCT_CLT, "
        "CLT_DTA.EXT_CLT AS EXT_SCLT, (F.IMP2_FAC + F.PMT12_FAC) AS IMP3_FAC, "
        "NCF_CTL.NCF_NCF AS NCF_FAC, CAJ.NMR_USR AS CAJ_FAC, DAT_MSS.NOM_MSS AS MSS_FAC, "
        "DAT_CCMP.NOM_CCMP AS CCMP_FAC, DAT_CLT.TL1_CLT AS TEL_CLT, DAT_SCT.NOM_SCT AS SCT_CLT, "
        "CLT_PCT.DSC_PCT AS CLT_PCT, DAT_MND.SBL_MND AS SBL_MND, NCF_TIP.DSC_TNCF AS TNCF_FAC, "
        "CAM.NMR_USR AS CAM_FAC"_s;
    sql += invoice ? u", DAT_DVY.NOM_DVY AS DVY_FAC FROM DAT_FAC F"_s : u" FROM DAT_FAC2 F"_s;
    sql += u" LEFT JOIN DAT_USR CAJ ON CAJ.ID_USR = CASE WHEN F.COD_USR2 = 0 THEN F.COD_USR1 "
           "ELSE F.COD_USR2 END"
           " LEFT JOIN NCF_CTL ON F.COD_NCCL = NCF_CTL.ID_NCCL"
           " LEFT JOIN CLT_DTA ON F.COD_SCLT = CLT_DTA.ID_SCLT"
           " LEFT JOIN CLT_PCT ON CLT_DTA.COD_PCT = CLT_PCT.ID_PCT"
           " LEFT JOIN DAT_CLT ON F.COD_CLT = DAT_CLT.ID_CLT"
           " LEFT JOIN DAT_SCT ON DAT_CLT.COD_SCT = DAT_SCT.ID_SCT"
           " LEFT JOIN DAT_MSS ON F.COD_MSS = DAT_MSS.ID_MSS"
           " LEFT JOIN DAT_CCMP ON F.COD_CCMP = DAT_CCMP.ID_CCMP"
           " LEFT JOIN DAT_MND ON F.COD_MND = DAT_MND.ID_MND"
           " LEFT JOIN NCF_TIP ON F.NCTP_CLT = NCF_TIP.ID_TNCF"
           " LEFT JOIN DAT_USR CAM ON F.COD_CAMARERO = CAM.ID_USR"_s;
    if (invoice)
        sql += u" LEFT JOIN DAT_DVY ON F.COD_DVY = DAT_DVY.ID_DVY"_s;
    return sql;
}

// Field names are upper-cased, so lookups such as "ID_FAC" match whatever case the driver returns.
QVariantMap rowOf(const QSqlRecord &record)
{
    QVariantMap row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i).toUpper(), record.value(i));
    return row;
}

Rows rowsOf(QSqlQuery &query)
{
    Rows rows;
    while (query.next())
        rows << rowOf(query.record());
    return rows;
}

// The templates test these flags for "S"; off is the empty string.
QString flag(bool on)
{
    return on ? u"S"_s : QString();
}

QString rateText(const QVariant &value)
{
    return QString::number(invoicing::Rate::fromVariant(value).toDouble(), 'f', 2);
}

// What a header prints beyond its stored columns; nothing of a card but the
// last four digits of its number.
QVariantMap printedHeader(QVariantMap row)
{
    row.insert(u"NTR_FAC"_s, PrintedText::cardNumber(row.value(u"NTR_FAC"_s).toString()));
    // FTR_FAC is always printed blank.
    row.insert(u"FTR_FAC"_s, QString());
    const Money subTotal = Money::fromVariant(row.value(u"STOT_FAC"_s));
    const invoicing::Rate discount = invoicing::Rate::fromVariant(row.value(u"DES_FAC"_s));
    // The discount amount is recomputed as the rate's percent of the sub-total, and only when the
    // rate is positive.
    const Money discountAmount = discount.isPositive() ? discount.percentOf(subTotal) : Money();
    // Printed to the cent, the parts add up to the printed total.
    const QStringList parts = {u"IMP2_FAC"_s, u"PMT12_FAC"_s, u"PMT22_FAC"_s};
    // The order is sub-total (fixed), minus discount, IMP2, PMT12, PMT22, and the target is
    // TOT_FAC. Example: 10.00, -1.00, 1.625, 0.805 and 0 with a total of 11.43 round to 10.00,
    // -1.00, 1.62, 0.80 and 0, which sums to 11.42. The missing cent goes to IMP2, which ties with
    // PMT12 on what rounding took off and comes first, so it prints 1.63.
    QList<Money> amounts = {subTotal, -discountAmount};
    for (const QString &part : parts)
        amounts << Money::fromVariant(row.value(part));
    amounts =
        PrintedAmounts::addingUpTo(amounts, Money::fromVariant(row.value(u"TOT_FAC"_s)), {true});
    row.insert(u"STOT_FAC"_s, QVariant::fromValue(amounts[0]));
    // The discount is stored as a negative part but printed as a positive amount.
    row.insert(u"DES2_FAC"_s, QVariant::fromValue(-amounts[1]));
    for (int i = 0; i < parts.size(); ++i)
        row.insert(parts[i], QVariant::fromValue(amounts[i + 2]));
    // The SQL's IMP3_FAC is replaced so that it equals the two printed parts it is made of.
    row.insert(u"IMP3_FAC"_s, QVariant::fromValue(amounts[2] + amounts[3]));
    for (const QString &rate : {u"DES_FAC"_s, u"IMP_FAC"_s, u"TUS_FAC"_s, u"TEU_FAC"_s})
        row.insert(rate, rateText(row.value(rate)));
    // These flags read the row after re-rounding, so a part printed as 0.00 gets no flag. PTR_FAC
    // is tested as stored.
    const auto nonZero = [&row](const QString &column) {
        return Money::fromVariant(row.value(column)) != Money();
    };
    row.insert(u"HAY_DES"_s, flag(discount.isPositive()));
    row.insert(u"HAY_PMT1"_s, flag(nonZero(u"PMT12_FAC"_s)));
    row.insert(u"HAY_PMT2"_s, flag(nonZero(u"PMT22_FAC"_s)));
    row.insert(u"HAY_TAR"_s, flag(nonZero(u"PTR_FAC"_s)));
    row.insert(u"HAY_CCMP"_s, flag(row.value(u"COD_CCMP"_s).toInt() > 0));
    return row;
}

// Returns nullopt when the query finds no row; otherwise the first row, in its printed form.
std::optional<QVariantMap> firstHeader(const QSqlDatabase &db, const QString &sql,
                                       const QVariantList &binds)
{
    const std::optional<QSqlRecord> record = firstRow(db, sql, binds);
    if (!record)
        return std::nullopt;
    return printedHeader(rowOf(*record));
}

QVariantMap printedLine(QVariantMap row)
{
    // The standard comment's name is used only when COD_CMT is set; EDP_FAC = 1 marks a portion.
    const QString standard =
        row.value(u"COD_CMT"_s).toInt() != 0 ? row.value(u"NOM_CMT"_s).toString() : QString();
    row.insert(u"PDT_FAC"_s,
               PrintedText::lineDescription(row.value(u"EDP_FAC"_s).toInt() == 1,
                                            row.value(u"PDT_FAC"_s).toString(),
                                            row.value(u"CMT_PDT"_s).toString(), standard));
    return row;
}

} // namespace

std::optional<QVariantMap> SaleViews::invoiceHeader(const QSqlDatabase &db, qint64 invoiceId)
{
    return firstHeader(db, headerSelect(HeaderTable::Invoice) + u" WHERE F.ID_FAC = ?"_s,
                       {invoiceId});
}

std::optional<QVariantMap> SaleViews::accountHeader(const QSqlDatabase &db, qint64 accountRowId)
{
    return firstHeader(db, headerSelect(HeaderTable::Account) + u" WHERE F.ID_FAC2 = ?"_s,
                       {accountRowId});
}

// Returns the first open account (any state but FC) under that working id, taking the lowest
// ID_FAC2.
std::optional<QVariantMap> SaleViews::accountHeaderOf(const QSqlDatabase &db, int workingId)
{
    return firstHeader(db,
                       headerSelect(HeaderTable::Account) +
                           u" WHERE F.ID_FAC = ? AND F.EST_FAC <> 'FC' ORDER BY F.ID_FAC2"_s,
                       {workingId});
}

// Stored sets read FAC_DTA and the others read FAC_DTA12. The table set is keyed by table
// (COD_MSS) and adds each account's name and number. Unsent sets are ordered by zone, so a zone's
// lines come together.
Rows SaleViews::lines(const QSqlDatabase &db, LineSet set, qint64 key)
{
    const bool stored = set == LineSet::Stored || set == LineSet::UnsentStored;
    const bool table = set == LineSet::UnsentTable;
    QString sql = u"SELECT L.ID_DTA, L.COD_FAC, L.COD_PDT, L.PDT_FAC, L.CTD_FAC, L.PRE_FAC, "
                  "L.VAL_FAC, L.CMT_PDT, L.COD_CMT, L.EDP_FAC, L.MPE_FAC, L.COD_ZDC, "
                  "DAT_CMT.NOM_CMT, DAT_ZDC.NOM_ZDC"_s;
    sql += table ? u", B.NOM_TEMP AS CTA_FAC, B.COD_CTA FROM FAC_DTA12 L INNER JOIN DAT_FAC2 B "
                   "ON L.COD_FAC = B.ID_FAC"_s
                 : (stored ? u" FROM FAC_DTA L"_s : u" FROM FAC_DTA12 L"_s);
    sql += u" LEFT JOIN DAT_CMT ON L.COD_CMT = DAT_CMT.ID_CMT"
           " LEFT JOIN DAT_ZDC ON L.COD_ZDC = DAT_ZDC.ID_ZDC"_s;
    switch (set) {
    case LineSet::Stored:
    case LineSet::Working:
        sql += u" WHERE L.COD_FAC = ? ORDER BY L.ID_DTA"_s;
        break;
    case LineSet::UnsentStored:
    case LineSet::UnsentWorking:
        sql += u" WHERE L.COD_FAC = ? AND L.EDI_FAC = 0 ORDER BY L.COD_ZDC, L.ID_DTA"_s;
        break;
    case LineSet::UnsentTable:
        // Only accounts in use: a free account's lines were invoiced or dropped.
        sql += u" WHERE B.COD_MSS = ? AND B.EST_FAC <> 'FC' AND L.EDI_FAC = 0 "
               "ORDER BY B.COD_CTA, L.COD_ZDC, L.ID_DTA"_s;
        break;
    }
    QSqlQuery q = run(db, sql, {key});
    Rows rows;
    while (q.next())
        rows << printedLine(rowOf(q.record()));
    // A whole order's line values, printed to the cent, add up to its printed
    // sub-total.
    if (set == LineSet::Stored || set == LineSet::Working) {
        QList<Money> values;
        Money subTotal;
        for (const QVariantMap &row : std::as_const(rows)) {
            values << Money::fromVariant(row.value(u"VAL_FAC"_s));
            subTotal += values.last();
        }
        values = PrintedAmounts::addingUpTo(values, subTotal);
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i].insert(u"VAL_FAC"_s, QVariant::fromValue(values[i]));
    }
    return rows;
}

const QStringList &SaleViews::headerMoney()
{
    // These header columns are passed to addView as the header view's money columns.
    static const QStringList columns = {
        u"STOT_FAC"_s,  u"IMP2_FAC"_s, u"PMT1_FAC"_s, u"PMT12_FAC"_s, u"PMT2_FAC"_s,
        u"PMT22_FAC"_s, u"TOT_FAC"_s,  u"PEF_FAC"_s,  u"PTR_FAC"_s,   u"TDV_FAC"_s,
        u"VDF_FAC"_s,   u"IMP3_FAC"_s, u"DES2_FAC"_s};
    return columns;
}

const QStringList &SaleViews::lineMoney()
{
    static const QStringList columns = {u"PRE_FAC"_s, u"VAL_FAC"_s};
    return columns;
}

void SaleViews::addCommonViews(ReportRun &run, const QSqlDatabase &db)
{
    // Keeps only the first row (the lowest id), or nothing when the table is empty.
    const auto firstOnly = [](Rows rows) { return rows.mid(0, 1); };
    QSqlQuery companyQuery = quendra::run(db, u"SELECT * FROM DAT_CMP ORDER BY ID_CMP"_s);
    Rows company = firstOnly(rowsOf(companyQuery));
    // An unfilled telephone is its bare mask: print nothing rather than "( ) -".
    static const QRegularExpression digit(u"\\d"_s);
    for (QVariantMap &row : company) {
        for (const QString &phone : {u"TEL1_CMP"_s, u"TEL2_CMP"_s, u"FAX_CMP"_s}) {
            // Any phone or fax value without a digit is blanked.
            if (!row.value(phone).toString().contains(digit))
                row.insert(phone, QString());
        }
    }
    run.addView(u"DAT_CMP"_s, company);
    QSqlQuery parameters = quendra::run(db, u"SELECT * FROM DAT_PMT ORDER BY ID_PMT"_s);
    run.addView(u"DAT_PMT"_s, firstOnly(rowsOf(parameters)),
                {u"PDC_PMT"_s, u"PDL_PMT"_s, u"VDF1_PMT"_s, u"VDF2_PMT"_s});
    QSqlQuery priorities = quendra::run(db, u"SELECT * FROM CLT_PCT ORDER BY ID_PCT"_s);
    run.addView(u"CLT_PCT"_s, rowsOf(priorities));
}

QString SaleViews::ordersPrinter(const QSqlDatabase &db)
{
    // Reads the lowest-id parameter row. Trimming makes a blank setting read as empty, which sends
    // printouts to show().
    return scalar(db, u"SELECT IMOD_PMT FROM DAT_PMT ORDER BY ID_PMT LIMIT 1"_s)
        .toString()
        .trimmed();
}

} // namespace quendra::printing
