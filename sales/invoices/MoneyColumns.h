#pragma once

#include <QStringList>

class QTableView;
class QSqlRecord;

namespace quendra {

// Shows the listed columns of a grid as money ("###,###,###,###,##0.00"),
// however the engine returns them (a number, or decimal text).
void showAsMoney(QTableView &view, const QSqlRecord &record, const QStringList &columns);

} // namespace quendra
