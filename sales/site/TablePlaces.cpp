#include "TablePlaces.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra {

int TablePlaces::assign(const QSqlDatabase &db, int table)
{
    // Scans the taken places upward and stops at the first gap: taken 1, 2 and 4 leave place 3,
    // and none taken gives 1.
    QSqlQuery taken = run(db, u"SELECT POS_MSS FROM DAT_MSS WHERE POS_MSS > 0 ORDER BY POS_MSS"_s);
    int place = 1;
    while (taken.next() && taken.value(0).toInt() <= place)
        place = taken.value(0).toInt() + 1;
    run(db, u"UPDATE DAT_MSS SET POS_MSS = ? WHERE ID_MSS = ?"_s, {place, table});
    return place;
}

} // namespace quendra
