#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra {

// Companies invoices are made out to.
class CompanyStore
{
public:
    // The name of another company (not `except`) whose document has the same
    // digits, however it was typed ("101-00000-1" is "101000001").
    static std::optional<QString> documentOwner(const QSqlDatabase &db, const QString &document,
                                                int except);
};

} // namespace quendra
