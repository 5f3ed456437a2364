/*
 * Computes the sales query figures as named views of row maps: daily and group sales per product,
 * invoice summaries per shift, period totals and one customer's orders. Money is summed in SQL
 * through LocalSums, converted to local currency, and read back under the names listed beside each
 * query. Product and shift names are looked up separately and attached in C++ rather than joined.
 * invoiceSummary and customerOrders hand back list SQL with its binds for the window to run
 * instead of rows.
 */
#include "SalesFigures.h"

#include "frame/Db.h"
#include "inventory/stock/ProductNames.h"
#include "invoicing/LocalSums.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace quendra::salesfigures {

namespace {

using invoicing::LocalSums;

// Invoices in state FC are the sold ones. invoicePeriod and customerOrders do not apply this
// filter.
const QString Sold = u"DAT_FAC.EST_FAC = 'FC'"_s;
// Both ends are inclusive. The binds are the from and to dates, in that order.
const QString InPeriod = u"DAT_FAC.FCH_FAC >= ? AND DAT_FAC.FCH_FAC <= ?"_s;
const QString SoldLines =
    u" FROM DAT_FAC INNER JOIN FAC_DTA ON FAC_DTA.COD_FAC = DAT_FAC.ID_FAC WHERE "_s;
const LocalSums Converted(u"DAT_FAC"_s);
// TCTD_FAC and TVAL_FAC are the names LineTotal later reads the sums by.
const QString LineSums =
    u"SUM(FAC_DTA.CTD_FAC) AS TCTD_FAC, "_s + Converted.sum(u"FAC_DTA.VAL_FAC"_s, u"TVAL_FAC"_s);
// The sum LocalSums must read as money.
const QStringList LineMoney = {u"TVAL_FAC"_s};

// The sold lines of the period summed per `first` and product.
QString soldLinesBy(const QString &first, const QString &condition = {})
{
    // With first = DAT_FAC.FCH_FAC this gives one row per day and product. `condition` follows the
    // period, so its binds come after the two dates.
    return u"SELECT "_s + first + u", FAC_DTA.COD_PDT, "_s + LineSums + SoldLines + Sold +
           u" AND "_s + InPeriod + condition + u" GROUP BY "_s + first + u", FAC_DTA.COD_PDT"_s;
}

using Names = QHash<qint64, QString>;

Names namesOf(const QSqlDatabase &db, const QString &sql)
{
    Names names;
    QSqlQuery q = run(db, sql);
    // Column 0 is the key and column 1 the name. A repeated key keeps the last name read.
    while (q.next())
        names.insert(q.value(0).toLongLong(), q.value(1).toString());
    return names;
}

// Every product's name and place in name order, looked up here rather than
// joined to each sum.
struct Products
{
    Names names;
    QHash<qint64, int> rank;

    explicit Products(const QSqlDatabase &db)
        : names(namesOf(db, u"SELECT DAT_PDT.ID_PDT, "_s + productDisplayNameSql() +
                                u" FROM DAT_PDT"_s + presentationJoinSql()))
    {
        QList<qint64> ids = names.keys();
        // Sorted by name with ties broken by key, so products with the same name keep a fixed
        // order.
        std::sort(ids.begin(), ids.end(), [this](qint64 a, qint64 b) {
            return std::tie(names[a], a) < std::tie(names[b], b);
        });
        for (int i = 0; i < ids.size(); ++i)
            rank.insert(ids.at(i), i);
    }
    // Products no longer listed go last, by their key.
    int rankOf(qint64 product) const { return rank.value(product, int(rank.size())); }
};

// Names the rows' products (PDT_FAC) and orders the rows by `first` (a date
// or a number), then by product name.
void sortByProduct(QList<QVariantMap> &rows, const Products &products, const QString &first)
{
    // Each key keeps its row's index, so the maps are moved once after sorting instead of being
    // compared.
    struct Key
    {
        qint64 first;
        int rank;
        qint64 product;
        qsizetype row;
        bool operator<(const Key &o) const
        {
            // The SQL groups by first and product, so no two keys are equal and an unstable sort
            // is enough.
            return std::tie(first, rank, product) < std::tie(o.first, o.rank, o.product);
        }
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QVariantMap &row = rows[i];
        const qint64 product = row.value(u"COD_PDT"_s).toLongLong();
        row.insert(u"PDT_FAC"_s, products.names.value(product));
        const QVariant f = row.value(first);
        // Dates sort by Julian day and other values as integers. For example, shift 3 sorts before
        // shift 12 rather than after it as text would.
        keys.push_back({f.typeId() == QMetaType::QDate ? f.toDate().toJulianDay() : f.toLongLong(),
                        products.rankOf(product), product, i});
    }
    std::sort(keys.begin(), keys.end());
    QList<QVariantMap> sorted;
    sorted.reserve(rows.size());
    for (const Key &k : keys)
        sorted << rows.at(k.row);
    rows = std::move(sorted);
}

// A date as the engines return it: a date (MariaDB) or ISO text (SQLite).
QDate dateOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // Keeps only the first ten characters, dropping any time part after the date.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

QVariant dateValue(const QDate &date)
{
    // An invalid date becomes null, so the report shows an empty bound.
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariantMap periodRow(const QDate &from, const QDate &to)
{
    return {{u"FCH_INI"_s, dateValue(from)}, {u"FCH_FIN"_s, dateValue(to)}};
}

// Quantity and value added over rows.
struct LineTotal
{
    qint64 quantity = 0;
    Money value;

    void add(const QVariantMap &row)
    {
        quantity += row.value(u"TCTD_FAC"_s).toLongLong();
        value += Money::fromVariant(row.value(u"TVAL_FAC"_s));
    }
    void writeTo(QVariantMap &row) const
    {
        row.insert(u"TCTD_FAC"_s, quantity);
        // The value is kept as Money, not converted to a number.
        row.insert(u"TVAL_FAC"_s, QVariant::fromValue(value));
    }
};

QString summarySelect()
{
    // A nonzero COD_USR2 labels the row with the "MODIFICADA" text in EST_MDF. The string ends
    // with the sold filter, so the Condition's sql is appended straight after it.
    return u"SELECT DAT_FAC.ID_FAC, DAT_FAC.IDN_FAC, DAT_FAC.FCH_FAC, DAT_FAC.COD_CLT,"
           " DAT_CLT.DCL_CLT, DAT_CLT.NOM_CLT, DAT_FAC.TOT_FAC, DAT_MND.SBL_MND,"
           " DAT_FAC.IMP2_FAC, DAT_FAC.PEF_FAC, DAT_FAC.PTR_FAC, DAT_FAC.TDV_FAC,"
           " DAT_FAC.COD_TRN, DAT_TRN.NOM_TRN AS TRN_FAC, DAT_FAC.COD_USR1,"
           " DAT_USR.NMR_USR AS NOM1_USR, DAT_FAC.COD_USR2, DAT_USR2.NMR_USR AS NOM2_USR,"
           " DAT_SCT.NOM_SCT, DAT_FAC.VDF_FAC,"
           " CASE WHEN DAT_FAC.COD_USR2 <> 0 THEN 'MODIFICADA Valor Dif.: ' ELSE '' END"
           " AS EST_MDF"
           " FROM DAT_FAC LEFT JOIN DAT_CLT ON DAT_CLT.ID_CLT = DAT_FAC.COD_CLT"
           " LEFT JOIN DAT_SCT ON DAT_SCT.ID_SCT = DAT_CLT.COD_SCT"
           " LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_FAC.COD_TRN"
           " LEFT JOIN DAT_USR ON DAT_USR.ID_USR = DAT_FAC.COD_USR1"
           " LEFT JOIN DAT_USR DAT_USR2 ON DAT_USR2.ID_USR = DAT_FAC.COD_USR2"
           " LEFT JOIN DAT_MND ON DAT_MND.ID_MND = DAT_FAC.COD_MND WHERE "_s +
           Sold;
}

struct Condition
{
    QString sql;
    QVariantList binds;
};

Condition summaryCondition(const SalesQueryInput &input)
{
    // The binds match the placeholders of the sql. Any other choice adds no condition, so every
    // sold invoice is listed.
    switch (input.choice) {
    case ByCustomer:
        return {u" AND DAT_FAC.COD_CLT = ?"_s, {input.number}};
    case ByDay:
        return {u" AND DAT_FAC.FCH_FAC = ?"_s, {input.from}};
    case ByRange:
        return {u" AND "_s + InPeriod, {input.from, input.to}};
    default:
        return {};
    }
}

// The earliest and latest invoice date of every invoice, or of the customer's.
QVariantMap invoicePeriod(const QSqlDatabase &db, const QString &where, const QVariantList &bind)
{
    // Two reads, so each takes one end of an index that leads with the date.
    const QString from = u" FROM DAT_FAC"_s + where;
    // The from clause appears once in each subquery, so its binds are given twice. Customer 7
    // binds {7, 7}.
    QVariantList binds = bind;
    binds << bind;
    const auto row = firstRow(
        db, u"SELECT (SELECT MIN(FCH_FAC)"_s + from + u"), (SELECT MAX(FCH_FAC)"_s + from + u")"_s,
        binds);
    // No row, or null MIN and MAX when nothing matches, leaves both ends empty.
    return periodRow(row ? dateOf(row->value(0)) : QDate(), row ? dateOf(row->value(1)) : QDate());
}

} // namespace

SalesQueryResult dailySales(const QSqlDatabase &db, const SalesQueryInput &input)
{
    QList<QVariantMap> byDay =
        LocalSums::read(db, soldLinesBy(u"DAT_FAC.FCH_FAC"_s), {input.from, input.to}, LineMoney);
    const Products products(db);
    // Turns the engine's date into a QDate so the sort and the day comparison below behave the
    // same on both engines.
    for (QVariantMap &row : byDay)
        row.insert(u"FCH_FAC"_s, dateOf(row.value(u"FCH_FAC"_s)));
    sortByProduct(byDay, products, u"FCH_FAC"_s);

    QHash<qint64, LineTotal> perProduct;
    QList<QVariantMap> days;
    LineTotal all;
    for (QVariantMap &row : byDay) {
        const QDate day = row.value(u"FCH_FAC"_s).toDate();
        // The first line of each day carries the day, for the reports' headings.
        const bool newDay = days.isEmpty() || days.last().value(u"FCH_FAC"_s).toDate() != day;
        // Later rows of the same day carry a null FCH_GRP. This relies on the rows being sorted by
        // date first.
        row.insert(u"FCH_GRP"_s, newDay ? QVariant(day) : QVariant());
        if (newDay)
            days << QVariantMap{{u"FCH_FAC"_s, day}};
        // Adds up each product across all days for the second view.
        perProduct[row.value(u"COD_PDT"_s).toLongLong()].add(row);
        all.add(row);
    }
    QList<qint64> sold = perProduct.keys();
    // Products appear in name order, with the key as tie-breaker, the same order sortByProduct
    // uses.
    std::sort(sold.begin(), sold.end(), [&products](qint64 a, qint64 b) {
        return std::pair(products.rankOf(a), a) < std::pair(products.rankOf(b), b);
    });
    QList<QVariantMap> byProduct;
    for (qint64 product : sold) {
        QVariantMap row{{u"PDT_FAC"_s, products.names.value(product)}, {u"COD_PDT"_s, product}};
        perProduct.value(product).writeTo(row);
        byProduct << row;
    }
    QVariantMap period = periodRow(input.from, input.to);
    // The period row carries the grand totals over all days and products.
    all.writeTo(period);

    SalesQueryResult result;
    result.views.insert(u"DAT_VVTD"_s, byDay);
    result.views.insert(u"DAT_VVTD2"_s, byProduct);
    result.views.insert(u"FCH_VVTD"_s, days);
    result.views.insert(u"FCH_VVTD2"_s, {period});
    return result;
}

SalesQueryResult groupSales(const QSqlDatabase &db, const SalesQueryInput &input)
{
    // The period leads: "+" keeps SQLite from walking every line of the group's
    // products through all the years instead.
    QList<QVariantMap> rows = LocalSums::read(
        db,
        soldLinesBy(u"DAT_FAC.COD_TRN"_s, u" AND +FAC_DTA.COD_PDT IN (SELECT GPD_DTA.COD_PDT"
                                          " FROM GPD_DTA WHERE GPD_DTA.COD_GPD = ?)"_s),
        {input.from, input.to, input.group}, LineMoney);
    // Shift names are attached before sorting. A shift not in DAT_TRN gets an empty name.
    const Names shifts = namesOf(db, u"SELECT ID_TRN, NOM_TRN FROM DAT_TRN"_s);
    LineTotal all;
    for (QVariantMap &row : rows) {
        row.insert(u"TRN_FAC"_s, shifts.value(row.value(u"COD_TRN"_s).toLongLong()));
        all.add(row);
    }
    // Orders the rows by shift code, then by product name.
    sortByProduct(rows, Products(db), u"COD_TRN"_s);
    QVariantMap period = periodRow(input.from, input.to);
    period.insert(u"NOM_GPD"_s,
                  scalar(db, u"SELECT NOM_GPD FROM DAT_GPD WHERE ID_GPD = ?"_s, {input.group}));
    all.writeTo(period);

    SalesQueryResult result;
    result.views.insert(u"DAT_VTD2"_s, rows);
    result.views.insert(u"FCH_VTD2"_s, {period});
    return result;
}

SalesQueryResult invoiceSummary(const QSqlDatabase &db, const SalesQueryInput &input)
{
    // Builds no rows. It returns the list's SQL, binds and the two column names for the window to
    // run.
    Q_UNUSED(db)
    const Condition c = summaryCondition(input);
    SalesQueryResult result;
    result.listView = u"DAT_FAC5"_s;
    result.list = {summarySelect() + c.sql, c.binds, {u"COD_TRN"_s, u"ID_FAC"_s}};
    return result;
}

SalesViews summaryTotals(const QSqlDatabase &db, const SalesQueryInput &input)
{
    const Condition c = summaryCondition(input);
    // These aliases appear in the SQL below, so LocalSums reads exactly these columns as money.
    const QStringList money = {u"TIMP_FAC"_s, u"TTOT_FAC"_s, u"TPEF_FAC"_s, u"TPTR_FAC"_s};
    // Walks the index that leads with the state and the shift: no sorting.
    const QString sql = u"SELECT DAT_FAC.COD_TRN, COUNT(*) AS CNT_FAC, "_s +
                        Converted.sum(u"DAT_FAC.IMP2_FAC"_s, money.at(0)) + u", "_s +
                        Converted.sum(u"DAT_FAC.TOT_FAC"_s, money.at(1)) + u", "_s +
                        Converted.sum(u"DAT_FAC.PEF_FAC"_s, money.at(2)) + u", "_s +
                        Converted.sum(u"DAT_FAC.PTR_FAC"_s, money.at(3)) +
                        u" FROM DAT_FAC WHERE "_s + Sold + c.sql +
                        u" GROUP BY DAT_FAC.COD_TRN ORDER BY DAT_FAC.COD_TRN"_s;
    // One row per shift, holding the invoice count and the converted sums.
    QList<QVariantMap> shifts = LocalSums::read(db, sql, c.binds, money);
    const Names names = namesOf(db, u"SELECT ID_TRN, NOM_TRN FROM DAT_TRN"_s);
    for (QVariantMap &row : shifts)
        row.insert(u"TRN_FAC"_s, names.value(row.value(u"COD_TRN"_s).toLongLong()));
    QVariantMap period;
    // By customer, the period is the span of that customer's invoice dates in any state. By day or
    // range, it is the input dates. Otherwise it is the span of the whole invoice table.
    switch (input.choice) {
    case ByCustomer:
        period = invoicePeriod(db, u" WHERE COD_CLT = ?"_s, {input.number});
        break;
    case ByDay:
    case ByRange:
        period = periodRow(input.from, input.to);
        break;
    default:
        period = invoicePeriod(db, QString(), {});
        break;
    }
    return {{u"DAT_FAC51"_s, shifts}, {u"FCH_FAC2"_s, {period}}};
}

SalesQueryResult periodSales(const QSqlDatabase &db, const SalesQueryInput &input)
{
    const QStringList money = {u"BEF_FAC"_s, u"BTR_FAC"_s, u"TOT_FAC"_s};
    // BEF_FAC sums PEF_FAC minus TDV_FAC per invoice before conversion.
    const QString sql = u"SELECT COUNT(*) AS CNT_FAC, "_s +
                        Converted.sum(u"DAT_FAC.PEF_FAC - DAT_FAC.TDV_FAC"_s, money.at(0)) +
                        u", "_s + Converted.sum(u"DAT_FAC.PTR_FAC"_s, money.at(1)) + u", "_s +
                        Converted.sum(u"DAT_FAC.TOT_FAC"_s, money.at(2)) +
                        u" FROM DAT_FAC WHERE "_s + Sold + u" AND "_s + InPeriod;
    const QList<QVariantMap> sums = LocalSums::read(db, sql, {input.from, input.to}, money);
    // An aggregate without GROUP BY still returns one row when nothing was sold, so the count
    // decides.
    const bool sold = !sums.isEmpty() && sums.first().value(u"CNT_FAC"_s).toLongLong() > 0;
    // Without sales the totals stay empty, not zero.
    QVariantMap row = periodRow(input.from, input.to);
    for (const QString &column : money)
        row.insert(column, sold ? sums.first().value(column) : QVariant());
    SalesQueryResult result;
    result.views.insert(u"DAT_VPP"_s, {row});
    return result;
}

SalesQueryResult customerOrders(const QSqlDatabase &db, const SalesQueryInput &input)
{
    SalesQueryResult result;
    // Several customers may share the phone. ORDER BY ID_CLT takes the lowest id.
    const auto customer =
        firstRow(db, u"SELECT ID_CLT, NOM_CLT FROM DAT_CLT WHERE TL1_CLT = ? ORDER BY ID_CLT"_s,
                 {input.phone});
    if (!customer) {
        result.error = u"No se encontro al Cliente"_s;
        return result;
    }
    const int id = customer->value(0).toInt();
    result.views.insert(u"DAT_CLT"_s,
                        {{{u"ID_CLT"_s, id}, {u"NOM_CLT"_s, customer->value(1).toString()}}});
    result.listView = u"DAT_ODC"_s;
    // Lists the customer's orders dated input.from in any state. The CASE labels FC orders as
    // invoiced and dispatched and the rest as in process.
    result.list = {
        u"SELECT DAT_FAC.ID_FAC, DAT_FAC.EST_FAC,"
        " CASE WHEN DAT_FAC.EST_FAC = 'FC' THEN 'Facturada y Despachada' ELSE 'En Proceso' END"
        " AS EST_ODC, DAT_FAC.IDN_FAC, DAT_FAC.HRA_FAC, DAT_FAC.HRA2_FAC,"
        " DAT_USR.NMR_USR AS CAJ_FAC, DAT_DVY.NOM_DVY, CLT_DTA.NOM_CLT AS SUB_CLT,"
        " DAT_FAC.DIR_FAC, DAT_SCT.NOM_SCT, DAT_FAC.TOT_FAC, DAT_MND.SBL_MND, DAT_FAC.PEF_FAC,"
        " DAT_FAC.PTR_FAC, DAT_FAC.NTR_FAC, DAT_FAC.FTR_FAC, DAT_FAC.TDV_FAC"
        " FROM DAT_FAC LEFT JOIN CLT_DTA ON CLT_DTA.ID_SCLT = DAT_FAC.COD_SCLT"
        " LEFT JOIN DAT_USR ON DAT_USR.ID_USR = DAT_FAC.COD_USR2"
        " LEFT JOIN DAT_DVY ON DAT_DVY.ID_DVY = DAT_FAC.COD_DVY"
        " LEFT JOIN DAT_CLT ON DAT_CLT.ID_CLT = DAT_FAC.COD_CLT"
        " LEFT JOIN DAT_SCT ON DAT_SCT.ID_SCT = DAT_CLT.COD_SCT"
        " LEFT JOIN DAT_MND ON DAT_MND.ID_MND = DAT_FAC.COD_MND"
        " WHERE DAT_FAC.COD_CLT = ? AND DAT_FAC.FCH_FAC = ?"_s,
        {id, input.from},
        {u"ID_FAC"_s}};
    return result;
}

} // namespace quendra::salesfigures
