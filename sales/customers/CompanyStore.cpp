#include "CompanyStore.h"

#include "frame/Db.h"
#include "frame/TaxIds.h"

using namespace Qt::StringLiterals;

namespace quendra {

std::optional<QString> CompanyStore::documentOwner(const QSqlDatabase &db, const QString &document,
                                                   int except)
{
    const QString digits = TaxIds::digitsOf(document);
    if (digits.isEmpty())
        return std::nullopt;
    // The stored document reduced to its digits the way the invoice screens'
    // company search compares it.
    const auto row = firstRow(db,
                              u"SELECT NOM_CCMP FROM DAT_CCMP WHERE REPLACE(REPLACE(REPLACE("
                              "DCL_CCMP, '-', ''), ' ', ''), '_', '') = ? AND ID_CCMP <> ? "
                              "ORDER BY ID_CCMP"_s,
                              {digits, except});
    return row ? std::optional<QString>(row->value(0).toString()) : std::nullopt;
}

} // namespace quendra
