/*
 * Reads the catalog tables for the keypads. One group of methods returns SQL text whose `?`
 * placeholders the caller binds. The other group looks up a single row and returns nullopt when
 * that row is missing. Flag columns become bools by testing for a non-zero value.
 */
#include "CatalogReader.h"

#include "frame/Db.h"
#include "inventory/stock/ProductNames.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// PDT_FAC holds 50 characters; a presentation name in front can make more.
constexpr int LineNameLength = 50;

} // namespace

// Selects the key, caption and flag columns that KeypadWindow names for its classification grid.
QString CatalogReader::classificationsSql()
{
    return u"SELECT ID_PPP, NOM_PPP, APL_PPP FROM DAT_PPP ORDER BY ID_PPP"_s;
}

QString CatalogReader::presentationsSql()
{
    return u"SELECT ID_PPS, NOM_PPS, APL_PPS FROM DAT_PPS WHERE COD_PPP = ? ORDER BY ID_PPS"_s;
}

QString CatalogReader::productsSql()
{
    // Takes two binds, in order: the classification (COD_PPP) and then the presentation (COD_PPS).
    return u"SELECT ID_PDT, NOM_PDT, APL_PDT, PRC_PDT FROM DAT_PDT WHERE COD_PPP = ? AND COD_PPS = "
           u"? "
           "ORDER BY ID_PDT"_s;
}

QString CatalogReader::commentsSql()
{
    return u"SELECT ID_CMT, NOM_CMT, APL_CMT FROM DAT_CMT ORDER BY ID_CMT"_s;
}

// A non-zero DDT_PPP sets directDetail, which makes the keypad skip the presentation level.
std::optional<CatalogReader::Classification> CatalogReader::classification(const QSqlDatabase &db,
                                                                           int id)
{
    const auto row =
        firstRow(db, u"SELECT ID_PPP, NOM_PPP, DDT_PPP FROM DAT_PPP WHERE ID_PPP = ?"_s, {id});
    if (!row)
        return std::nullopt;
    return Classification{.id = row->value(0).toInt(),
                          .name = row->value(1).toString(),
                          .directDetail = row->value(2).toInt() != 0};
}

std::optional<CatalogReader::Presentation> CatalogReader::presentation(const QSqlDatabase &db,
                                                                       int classification, int id)
{
    const auto row = firstRow(db,
                              u"SELECT COD_PPP, ID_PPS, NOM_PPS, PPD_PPS FROM DAT_PPS "
                              "WHERE COD_PPP = ? AND ID_PPS = ?"_s,
                              {classification, id});
    if (!row)
        return std::nullopt;
    return Presentation{.classification = row->value(0).toInt(),
                        .id = row->value(1).toInt(),
                        .name = row->value(2).toString(),
                        .defaultProduct = row->value(3).toInt() != 0};
}

// The product with the lowest ID_PDT within that classification and presentation; nullopt when the
// presentation has no products.
std::optional<int> CatalogReader::firstProduct(const QSqlDatabase &db, int classification,
                                               int presentation)
{
    const auto row = firstRow(db,
                              u"SELECT ID_PDT FROM DAT_PDT WHERE COD_PPP = ? AND COD_PPS = ? "
                              "ORDER BY ID_PDT LIMIT 1"_s,
                              {classification, presentation});
    if (!row)
        return std::nullopt;
    return row->value(0).toInt();
}

std::optional<CatalogReader::Product> CatalogReader::product(const QSqlDatabase &db, int id)
{
    // The display name comes from productDisplayNameSql over the presentation join, so it can be
    // longer than a stored line allows.
    const auto row = firstRow(db,
                              u"SELECT DAT_PDT.ID_PDT, "_s + productDisplayNameSql() +
                                  u", DAT_PDT.PRC_PDT, DAT_PDT.BLM_PDT, DAT_PDT.VEX_PDT, "
                                  "DAT_PDT.COD_ZDC FROM DAT_PDT"_s +
                                  presentationJoinSql() + u" WHERE DAT_PDT.ID_PDT = ?"_s,
                              {id});
    if (!row)
        return std::nullopt;
    // The name is cut to LineNameLength; for example, a 62-character display name keeps its first
    // 50 characters.
    return Product{.id = row->value(0).toInt(),
                   .displayName = row->value(1).toString().left(LineNameLength),
                   .price = Money::fromVariant(row->value(2)),
                   .minimum = row->value(3).toInt(),
                   .checkStock = row->value(4).toInt() != 0,
                   .kitchenZone = row->value(5).toInt()};
}

QString CatalogReader::commentName(const QSqlDatabase &db, int id)
{
    // 0 means no standard comment, so no query is run.
    if (id == 0)
        return {};
    return scalar(db, u"SELECT NOM_CMT FROM DAT_CMT WHERE ID_CMT = ?"_s, {id}).toString();
}

} // namespace quendra
