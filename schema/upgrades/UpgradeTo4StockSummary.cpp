#include "UpgradeSteps.h"

namespace quendra::schema {

void upgradeTo4StockSummary(const QSqlDatabase &) {}

} // namespace quendra::schema
