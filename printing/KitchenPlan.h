#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace quendra::printing {

// One unsent line as a kitchen ticket prints it.
struct KitchenLine
{
    qint64 id = 0; // ID_DTA
    int zone = 0;  // COD_ZDC
    bool starter = false;
    QVariantMap row; // the printed columns

    static KitchenLine fromRow(const QVariantMap &row);
};

// One ticket for one printer.
struct KitchenTicket
{
    QString printer;
    bool separateZone = false; // the ticket of zone 4
    QList<KitchenLine> lines;  // in the order they were given
};

// Which tickets a set of unsent lines makes, given the printers each zone is
// routed to for the table. Zone 4 prints on its own ticket with only its lines;
// every printer routed for any other zone gets one ticket with all of those
// lines. A line whose zone has no printer for the table (or no zone) is on no
// ticket. A line counts as sent once every printer of its own zone took the
// ticket it was on: a kitchen never cooks a line twice because the bar was off.
class KitchenPlan
{
public:
    static constexpr int SeparateZone = 4;
    using Routes = QMap<int, QStringList>; // zone -> printer names

    static KitchenPlan build(const QList<KitchenLine> &lines, const Routes &routes);

    const QList<KitchenTicket> &tickets() const { return m_tickets; }
    const QList<qint64> &unrouted() const { return m_unrouted; }
    // printed[i]: whether ticket i reached its printer.
    QList<qint64> sentLines(const QList<bool> &printed) const;

private:
    Routes m_routes;
    QList<KitchenLine> m_routed;
    QList<KitchenTicket> m_tickets;
    QList<qint64> m_unrouted;
};

} // namespace quendra::printing
