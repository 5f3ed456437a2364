#pragma once

#include <QString>

namespace quendra {

// Every stored invoice with what its lists show beside its own columns: the
// sub-customer's name (SUB_CLT), priority (PCT_CLT, by name CLT_PCT) and
// extension (EXT_SCLT), tax plus surcharge 1 (IMP3_FAC), the receipt number
// (NCF_FAC) and the cashier, the last modifier or else the creator (CAJ_FAC).
// Each lookup goes by key, so a page of the list costs one page of lookups.
QString invoiceHeaderSelect();

} // namespace quendra
