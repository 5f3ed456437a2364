#include "UpgradeSteps.h"

namespace quendra::schema {

void upgradeTo3UserHardening(const QSqlDatabase &) {}

} // namespace quendra::schema
