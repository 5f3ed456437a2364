/*
 * Sends an order's unsent lines to the kitchen printers. It builds a KitchenPlan from the table's
 * routing, renders one PDF per ticket into a temporary folder, and sends each to its printer. Only
 * lines that every printer of their own zone received are returned as sent, and marked when the
 * order asks. Missing and failing printers are collected once each, with one message per printer.
 */
#include "KitchenTickets.h"

#include "KitchenPlan.h"
#include "KitchenStore.h"
#include "PrinterQueue.h"
#include "PrintoutRun.h"
#include "SalePrintouts.h"
#include "frame/Clock.h"
#include "frame/Helpers.h"
#include "frame/report/ReportError.h"
#include "frame/report/ReportOutput.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace quendra::printing {

namespace {

// Appends while keeping the first-seen order, without duplicates.
void addOnce(QStringList &names, const QString &name)
{
    if (!names.contains(name))
        names << name;
}

// Renders one ticket to a PDF. Starter lines feed the "321" datasets and the others the "32" ones.
QString ticketPdf(const PrintContext &context, const KitchenOrder &order,
                  const KitchenTicket &ticket, const QString &orderTime, const QString &folder,
                  int index)
{
    Rows starters;
    Rows others;
    for (const KitchenLine &line : ticket.lines)
        (line.starter ? starters : others) << line.row;
    // Any starter on the ticket switches to the report variant with "_Entradas" in its name.
    const QString file = order.report + (starters.isEmpty() ? u""_s : u"_Entradas"_s) + u".rav"_s;
    PrintoutRun run(context, file);
    run.addHeader(u"DAT_FAC32"_s + order.viewSuffix, order.header);
    run.addHeader(u"DAT_FAC321"_s + order.viewSuffix, order.header);
    run.addLines(u"FAC_DTA32"_s + order.viewSuffix, others);
    run.addLines(u"FAC_DTA321"_s + order.viewSuffix, starters);
    run.setParameter(u"cuenta"_s, order.account);
    run.setParameter(u"hora_orden"_s, orderTime);
    run.setParameter(u"camarero"_s, context.userName);
    run.setParameter(u"impresora"_s, ticket.printer);
    // The ticket's index keeps each PDF in its own file inside the folder.
    const QString pdf = folder + u"/ticket_%1.pdf"_s.arg(index);
    run.renderTo(pdf);
    return pdf;
}

} // namespace

KitchenResult KitchenTickets::send(const PrintContext &context, const KitchenOrder &order)
{
    KitchenResult result;
    if (order.lines.isEmpty()) {
        result.nothingToSend = true;
        return result;
    }
    QList<KitchenLine> lines;
    for (const QVariantMap &row : order.lines)
        lines << KitchenLine::fromRow(row);
    const KitchenPlan plan =
        KitchenPlan::build(lines, KitchenStore::routesFor(context.db, order.routingTable));
    result.unroutedLines = plan.unrouted();
    // Unrouted lines are reported but never marked, so they remain unsent.
    if (!result.unroutedLines.isEmpty())
        result.messages << u"%1 producto(s) sin impresora asignada a su zona para esta mesa: "
                           "no se enviaron."_s.arg(result.unroutedLines.size());

    // QTemporaryDir removes the folder and every PDF in it when send returns.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw ReportError(u"No se pudo preparar la orden: %1"_s.arg(folder.errorString()));
    // One order time, taken once, is printed on every ticket.
    const QString orderTime = hora_texto(Clock::now().time());
    const QList<KitchenTicket> &tickets = plan.tickets();
    QStringList pdfs;
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        const QString &printer = tickets[i].printer;
        if (!PrinterQueue::isInstalled(printer)) {
            // The message is added only on the first ticket for a missing printer, before addOnce
            // records it.
            if (!result.missingPrinters.contains(printer))
                result.messages << PrinterQueue::notInstalledMessage(printer);
            addOnce(result.missingPrinters, printer);
            // An empty path keeps `pdfs` aligned with `tickets` by index and marks the ticket as
            // not printable.
            pdfs << QString();
            continue;
        }
        pdfs << ticketPdf(context, order, tickets[i], orderTime, folder.path(), int(i));
    }

    QList<bool> printed;
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        bool done = false;
        // A ticket without a PDF goes down as not printed.
        if (!pdfs[i].isEmpty()) {
            try {
                PrinterQueue::send(tickets[i].printer, pdfs[i], ReportOutput::JobTitle,
                                   context.printerAnswer);
                done = true;
            } catch (const ReportError &e) {
                // The same printer failing on several tickets gives one message.
                if (!result.failedPrinters.contains(tickets[i].printer))
                    result.messages << e.message();
                addOnce(result.failedPrinters, tickets[i].printer);
            }
        }
        printed << done;
    }
    // `printed` has one entry per ticket, in ticket order, as sentLines expects.
    result.sentLines = plan.sentLines(printed);
    if (order.markSent)
        KitchenStore::markSent(context.db, result.sentLines);
    return result;
}

} // namespace quendra::printing
