/*
 * Reads and writes presentations (DAT_PPS) and keeps products in step with them. A presentation is
 * read by classification and number. Saving stamps a new change value, updates the row and logs
 * the change. For a presentation sold as its default product, saving also copies its fields to the
 * lowest-numbered product of that presentation, all in one transaction. Clearing blanks every
 * presentation of a classification.
 */
#include "catalog/CatalogStore.h"

#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserLog.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

PresentationRow presentationFrom(const QSqlQuery &q)
{
    PresentationRow r;
    r.COD_PPP = q.value(u"COD_PPP"_s).toInt();
    r.ID_PPS = q.value(u"ID_PPS"_s).toInt();
    r.NOM_PPS = q.value(u"NOM_PPS"_s).toString();
    // Flags are stored as integers, and any non-zero value reads as true.
    r.DDT_PPS = q.value(u"DDT_PPS"_s).toInt() != 0;
    r.PRC_PPS = Money::fromVariant(q.value(u"PRC_PPS"_s));
    r.PPD_PPS = q.value(u"PPD_PPS"_s).toInt() != 0;
    r.APL_PPS = q.value(u"APL_PPS"_s).toInt() != 0;
    r.DSC_PPS = q.value(u"DSC_PPS"_s).toString();
    r.COD_EDM = q.value(u"COD_EDM"_s).toInt();
    return r;
}

// Writes flags back as 1 or 0, matching the reads above.
int flag(bool value)
{
    return value ? 1 : 0;
}

} // namespace

std::optional<PresentationRow> CatalogStore::presentation(const QSqlDatabase &db,
                                                          int classificationId, int id)
{
    QSqlQuery q = run(db, u"SELECT DAT_PPS.* FROM DAT_PPS WHERE COD_PPP = ? AND ID_PPS = ?"_s,
                      {classificationId, id});
    // No matching row gives nullopt rather than an error.
    if (!q.next())
        return std::nullopt;
    return presentationFrom(q);
}

void CatalogStore::clearPresentations(const QSqlDatabase &db, int classificationId)
{
    run(db,
        u"UPDATE DAT_PPS SET NOM_PPS = '', DDT_PPS = 0, PRC_PPS = 0, PPD_PPS = 0,"
        " APL_PPS = 0, DSC_PPS = '' WHERE COD_PPP = ?"_s,
        {classificationId});
}

void CatalogStore::savePresentation(const QSqlDatabase &db, PresentationRow &row, int userId)
{
    Transaction tx(db);
    // The new stamp is derived from the previous one and written into the caller's row, so
    // afterwards it holds the stored value.
    row.COD_EDM = Random::changeStamp(row.COD_EDM);
    run(db,
        u"UPDATE DAT_PPS SET NOM_PPS = ?, DDT_PPS = ?, PRC_PPS = ?, PPD_PPS = ?, APL_PPS = ?,"
        " DSC_PPS = ?, COD_EDM = ? WHERE COD_PPP = ? AND ID_PPS = ?"_s,
        {row.NOM_PPS, flag(row.DDT_PPS), row.PRC_PPS.toVariant(), flag(row.PPD_PPS),
         flag(row.APL_PPS), row.DSC_PPS, row.COD_EDM, row.COD_PPP, row.ID_PPS});
    if (row.PPD_PPS) {
        // MIN(ID_PDT) is NULL when the presentation has no products, and then nothing is copied.
        const QVariant first = scalar(db,
                                      u"SELECT MIN(ID_PDT) FROM DAT_PDT"
                                      " WHERE COD_PPP = ? AND COD_PPS = ?"_s,
                                      {row.COD_PPP, row.ID_PPS});
        if (!first.isNull()) {
            run(db,
                u"UPDATE DAT_PDT SET NOM_PDT = ?, APL_PDT = ?, PRC_PDT = ?, DSC_PDT = ?"
                " WHERE ID_PDT = ?"_s,
                {row.NOM_PPS, flag(row.APL_PPS), row.PRC_PPS.toVariant(), row.DSC_PPS,
                 first.toInt()});
        }
    }
    registrar_bitacora(db, userId,
                       u"Actualizacion del Producto#: "_s + QString::number(row.ID_PPS));
    // Commit comes after the log entry, so the update, the product copy and the log are stored
    // together.
    tx.commit();
}

} // namespace quendra
