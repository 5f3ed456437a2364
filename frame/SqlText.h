#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace quendra {

// The statement with each ? placeholder (outside quotes and comments) replaced
// by its value, formatted as a literal and escaped by the connection's driver.
// MariaDB gets statements this way, one round trip each and no server-side
// prepared statement whose errors can go unreported. Throws DbError when the
// placeholders and the values do not match in number.
QString withValuesInline(const QSqlDatabase &db, const QString &sql, const QVariantList &binds);

} // namespace quendra
