#pragma once

#include <QString>

namespace quendra::invoicing {

// A card number as the suite stores, shows and prints it: the mask's
// separators and the last four digits stay, every other digit becomes "*".
QString truncatedCardNumber(const QString &typed);

} // namespace quendra::invoicing
