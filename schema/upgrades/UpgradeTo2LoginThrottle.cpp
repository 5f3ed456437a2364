#include "UpgradeSteps.h"

namespace quendra::schema {

void upgradeTo2LoginThrottle(const QSqlDatabase &) {}

} // namespace quendra::schema
