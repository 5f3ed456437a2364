#include "SalePrintouts.h"

namespace quendra::printing {

SalePrintouts::SalePrintouts(PrintContext context) : m_context(std::move(context)) {}

void SalePrintouts::printInvoice(qint64) {}

void SalePrintouts::printPreBill(qint64, const QString &, bool) {}

KitchenResult SalePrintouts::sendAccountOrder(qint64, int, int, const QString &)
{
    return {};
}

KitchenResult SalePrintouts::sendDeliveryOrder(qint64, const QString &)
{
    return {};
}

KitchenResult SalePrintouts::sendWholeTable(int)
{
    return {};
}

void SalePrintouts::printOrderSheet(qint64) {}

} // namespace quendra::printing
