/*
 * Turns unsent order lines into printer tickets and decides afterwards which lines count as sent.
 */
#include "KitchenPlan.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace quendra::printing {

KitchenLine KitchenLine::fromRow(const QVariantMap &row)
{
    return {.id = row.value(u"ID_DTA"_s).toLongLong(),
            .zone = row.value(u"COD_ZDC"_s).toInt(),
            .starter = row.value(u"MPE_FAC"_s).toInt() == 1,
            .row = row};
}

// Separates lines with no zone or no routed printer, shared-zone lines and zone-4 lines. It emits
// one shared ticket per distinct printer in name order, then one zone-4 ticket per zone-4 printer.
KitchenPlan KitchenPlan::build(const QList<KitchenLine> &lines, const Routes &routes)
{
    KitchenPlan plan;
    plan.m_routes = routes;
    QList<KitchenLine> separate;
    QList<KitchenLine> shared;
    QStringList sharedPrinters;
    for (const KitchenLine &line : lines) {
        const QStringList printers = routes.value(line.zone);
        // Zone 0, or a zone with no printer for this table, means the line is on no ticket and is
        // reported as unrouted.
        if (line.zone == 0 || printers.isEmpty()) {
            plan.m_unrouted << line.id;
            continue;
        }
        plan.m_routed << line;
        if (line.zone == SeparateZone) {
            separate << line;
        } else {
            shared << line;
            for (const QString &p : printers) {
                if (!sharedPrinters.contains(p))
                    sharedPrinters << p;
            }
        }
    }
    // Shared tickets come in printer-name order whatever order the zones were met in.
    std::sort(sharedPrinters.begin(), sharedPrinters.end());
    for (const QString &p : std::as_const(sharedPrinters))
        plan.m_tickets.append({.printer = p, .separateZone = false, .lines = shared});
    if (!separate.isEmpty()) {
        for (const QString &p : routes.value(SeparateZone))
            plan.m_tickets.append({.printer = p, .separateZone = true, .lines = separate});
    }
    return plan;
}

// A missed line is one on a failed ticket whose printer belongs to its own zone. Example: line A
// in zone 1 routed to Kitchen, line B in zone 2 routed to Bar. Both shared tickets carry A and B.
// If only Bar fails, B is missed and A counts as sent.
QList<qint64> KitchenPlan::sentLines(const QList<bool> &printed) const
{
    // Lines of every ticket that failed, on the printers of their own zone.
    QSet<qint64> missed;
    for (qsizetype i = 0; i < m_tickets.size(); ++i) {
        // Tickets beyond the end of `printed` count as not printed.
        if (i < printed.size() && printed[i])
            continue;
        const KitchenTicket &ticket = m_tickets[i];
        for (const KitchenLine &line : ticket.lines) {
            if (m_routes.value(line.zone).contains(ticket.printer))
                missed.insert(line.id);
        }
    }
    QList<qint64> sent;
    for (const KitchenLine &line : m_routed) {
        if (!missed.contains(line.id))
            sent << line.id;
    }
    return sent;
}

} // namespace quendra::printing
