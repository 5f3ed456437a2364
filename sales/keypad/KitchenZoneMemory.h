#pragma once

#include <QString>

namespace quendra {

// What an invoice screen remembers between products for the kitchen tickets:
// whether the next product is an extra ingredient, and the zone of the last
// product put on a line. An extra goes to the station of the dish it belongs to.
class KitchenZoneMemory
{
public:
    // "Añadir": no extra is pending; the last zone is kept.
    void startAdding() { m_extraNext = false; }

    void classificationChosen(const QString &name)
    {
        m_extraNext = name.contains(QStringLiteral("EXTRA"), Qt::CaseInsensitive);
        if (!m_extraNext)
            m_lastZone = 0;
    }

    // The zone of a product going on a line.
    int zoneFor(int productZone)
    {
        if (m_extraNext) {
            m_extraNext = false;
            return m_lastZone;
        }
        m_lastZone = productZone;
        return productZone;
    }

    bool extraPending() const { return m_extraNext; }
    int lastZone() const { return m_lastZone; }

private:
    bool m_extraNext = false; // INGREDIENTE_EXTRA
    int m_lastZone = 0;       // CODIGO_ZONA_COCINA
};

} // namespace quendra
