#pragma once

namespace quendra::printing {

// Filled in with the printouts of a sale.
class SalePrintouts
{
};

} // namespace quendra::printing
