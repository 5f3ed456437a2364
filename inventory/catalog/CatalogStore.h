#pragma once

#include "catalog/PresentationRow.h"

#include <QSqlDatabase>
#include <optional>

namespace quendra {

// The catalog statements that keep one level consistent with another.
class CatalogStore
{
public:
    static std::optional<PresentationRow> presentation(const QSqlDatabase &db, int classificationId,
                                                       int id);
    // Stamps and saves a presentation with its user-log entry. One sold as its
    // default product hands its name, price, list flag and description to its
    // first product in the same transaction.
    static void savePresentation(const QSqlDatabase &db, PresentationRow &row, int userId);
    // A direct-detail classification has no presentations of its own: their
    // names, prices and flags are cleared.
    static void clearPresentations(const QSqlDatabase &db, int classificationId);
};

} // namespace quendra
