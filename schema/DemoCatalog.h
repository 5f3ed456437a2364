#pragma once

#include <QSqlDatabase>

namespace quendra::schema {

// The menu of the demo restaurant: units, classifications, presentations,
// products, comments, kitchen zones and product groups.
class DemoCatalog
{
public:
    static void add(const QSqlDatabase &db);

private:
    static void units(const QSqlDatabase &db);
    static void kitchenZones(const QSqlDatabase &db);
    static void classifications(const QSqlDatabase &db);
    static void comments(const QSqlDatabase &db);
    static void productGroups(const QSqlDatabase &db);
};

} // namespace quendra::schema
