#pragma once

#include <QString>
#include <QVariant>

namespace quendra {

// How one database value reads on a printed report.
class ReportValue
{
public:
    // Dates (also ISO date texts, as SQLite hands them back) read dd/MM/yyyy,
    // date-times add the suite's long time; money columns and Money values
    // read "###,###,###,###,##0.00"; null reads empty.
    static QString text(const QVariant &value, bool money = false);

private:
    static QString textOfString(const QString &value);
    static QString dateTimeText(const QDateTime &moment);
};

} // namespace quendra
