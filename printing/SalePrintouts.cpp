/*
 * Picks the template, the views and the destination for each sale printout. Headers and lines are
 * read through SaleViews. Cashier documents are filled into a PrintoutRun, while kitchen orders
 * become a KitchenOrder whose KitchenTickets::send result is handed back to the caller. An invoice
 * or account that no longer exists throws ReportError before any run starts.
 */
#include "SalePrintouts.h"

#include "KitchenTickets.h"
#include "PrintoutRun.h"
#include "SaleViews.h"
#include "frame/Clock.h"
#include "frame/Helpers.h"
#include "frame/report/ReportError.h"

using namespace Qt::StringLiterals;

namespace quendra::printing {

namespace {

// The account of a delivery order: it prints on the kitchen tickets of table 1.
constexpr int DeliveryRoutingTable = 1;

// For example, base "rptFAC3" gives "rptFAC3b.rav" when the header has a company (COD_CCMP > 0),
// and "rptFAC3.rav" otherwise.
QString companyVariant(const QString &base, const QVariantMap &header)
{
    return base + (header.value(u"COD_CCMP"_s).toInt() > 0 ? u"b.rav"_s : u".rav"_s);
}

} // namespace

SalePrintouts::SalePrintouts(PrintContext context) : m_context(std::move(context)) {}

// Every invoice printout starts here, so a deleted invoice gives one message that names its id.
QVariantMap SalePrintouts::requireInvoice(qint64 invoiceId) const
{
    const std::optional<QVariantMap> header = SaleViews::invoiceHeader(m_context.db, invoiceId);
    if (!header)
        throw ReportError(u"La factura %1 ya no existe; no se puede imprimir."_s.arg(invoiceId));
    return *header;
}

void SalePrintouts::printInvoice(qint64 invoiceId)
{
    const QVariantMap header = requireInvoice(invoiceId);
    const QString state = header.value(u"EST_FAC"_s).toString();
    // An order in process prints its order sheet instead, which reads the header again by itself.
    if (state == u"PR"_s) {
        printOrderSheet(invoiceId);
        return;
    }
    QString base = u"rptFAC"_s;
    QString suffix;
    // The void state is checked before the table kind, so a voided table invoice prints rptFAC4.
    // The suffix also names the views, for example DAT_FAC4 and FAC_DTA4.
    if (state == u"AN"_s) {
        base = u"rptFAC4"_s;
        suffix = u"4"_s;
    } else if (header.value(u"COD_TFC"_s).toInt() == 1) {
        base = u"rptFAC3"_s;
        suffix = u"3"_s;
    }
    PrintoutRun run(m_context, companyVariant(base, header));
    run.addHeader(u"DAT_FAC"_s + suffix, header);
    run.addLines(u"FAC_DTA"_s + suffix,
                 SaleViews::lines(m_context.db, SaleViews::LineSet::Stored, invoiceId));
    run.show();
}

void SalePrintouts::printPreBill(qint64 accountRowId, const QString &accountName,
                                 bool pickupCounter)
{
    const std::optional<QVariantMap> header = SaleViews::accountHeader(m_context.db, accountRowId);
    if (!header)
        throw ReportError(u"La cuenta ya no existe; no se puede imprimir."_s);
    // The account row's ID_FAC is the working id that its FAC_DTA12 lines carry in COD_FAC.
    const int workingId = header->value(u"ID_FAC"_s).toInt();
    PrintoutRun run(m_context, pickupCounter ? u"rptFAC322.rav"_s : u"rptFAC32.rav"_s);
    run.addHeader(u"DAT_FAC32"_s, *header);
    run.addLines(u"FAC_DTA32"_s,
                 SaleViews::lines(m_context.db, SaleViews::LineSet::Working, workingId));
    // The template also receives the 321 views; here the header repeats and the lines view is
    // empty.
    run.addHeader(u"DAT_FAC321"_s, *header);
    run.addLines(u"FAC_DTA321"_s, {});
    run.setParameter(u"cuenta"_s, accountName);
    // The time printed is the moment of printing.
    run.setParameter(u"hora_orden"_s, hora_texto(Clock::now().time()));
    run.setParameter(u"camarero"_s, m_context.userName);
    if (pickupCounter)
        run.sendToOrdersPrinter(m_context.db, m_context.printerAnswer);
    else
        run.show();
}

KitchenResult SalePrintouts::sendAccountOrder(qint64 accountRowId, int workingId, int table,
                                              const QString &accountName)
{
    const std::optional<QVariantMap> header = SaleViews::accountHeader(m_context.db, accountRowId);
    if (!header)
        throw ReportError(u"La cuenta ya no existe; no se puede enviar la orden."_s);
    KitchenOrder order;
    // Only lines with EDI_FAC = 0 are taken, grouped by zone, so a second send prints only what
    // the first left unsent.
    order.lines = SaleViews::lines(m_context.db, SaleViews::LineSet::UnsentWorking, workingId);
    order.routingTable = table;
    order.header = *header;
    order.report = u"rptFAC322"_s;
    order.account = accountName;
    order.markSent = true;
    return KitchenTickets::send(m_context, order);
}

KitchenResult SalePrintouts::sendDeliveryOrder(qint64 invoiceId, const QString &customerName)
{
    QVariantMap header = requireInvoice(invoiceId);
    // The delivery header has no account number and no account comment. markSent stays false, so
    // its lines keep EDI_FAC = 0.
    header.insert(u"COD_CTA"_s, 0);
    header.insert(u"CMT_FAC2"_s, QString());
    KitchenOrder order;
    order.lines = SaleViews::lines(m_context.db, SaleViews::LineSet::UnsentStored, invoiceId);
    order.routingTable = DeliveryRoutingTable;
    order.header = header;
    order.report = u"rptFAC322"_s;
    order.account = u"Delivery a "_s + customerName;
    return KitchenTickets::send(m_context, order);
}

KitchenResult SalePrintouts::sendWholeTable(int table)
{
    KitchenOrder order;
    order.lines = SaleViews::lines(m_context.db, SaleViews::LineSet::UnsentTable, table);
    // The lines are ordered by account, so the header belongs to the lowest-numbered account with
    // unsent lines. If that account is not found, or there are no lines, the header is an empty
    // map.
    if (!order.lines.isEmpty()) {
        const int firstAccount = order.lines.constFirst().value(u"COD_FAC"_s).toInt();
        order.header =
            SaleViews::accountHeaderOf(m_context.db, firstAccount).value_or(QVariantMap());
    }
    order.routingTable = table;
    // The "M" suffix switches both the template and the view names to their whole-table forms.
    order.report = u"rptFAC322M"_s;
    order.viewSuffix = u"M"_s;
    order.account = u"MESA COMPLETA"_s;
    order.markSent = true;
    return KitchenTickets::send(m_context, order);
}

void SalePrintouts::printOrderSheet(qint64 invoiceId)
{
    const QVariantMap header = requireInvoice(invoiceId);
    PrintoutRun run(m_context, u"rptFAC2.rav"_s);
    run.addHeader(u"DAT_FAC"_s, header);
    run.addLines(u"FAC_DTA"_s,
                 SaleViews::lines(m_context.db, SaleViews::LineSet::Stored, invoiceId));
    // Order sheets go straight to the orders printer when one is set, as pick-up pre-bills do.
    run.sendToOrdersPrinter(m_context.db, m_context.printerAnswer);
}

} // namespace quendra::printing
