/*
 * Paints the background of the table grid for the zone that is showing. lookOf() maps a zone
 * number to floor, line and fixture colours and an indoor or outdoor flag. setZone() stores the
 * zone and schedules a repaint, and paintEvent() draws from that choice alone.
 */
#include "FloorPlan.h"

#include <QPainter>

namespace quendra {

namespace {

// The colours and style of one zone; outdoor switches both the grid pattern and the fixtures
// drawn.
struct ZoneLook
{
    QColor floor;
    QColor lines;
    QColor fixture;
    bool outdoor;
};

// Zones 2 and 3 are outdoor and zone 4 is indoor. Zone 1, and any number not listed, falls to the
// default indoor look.
ZoneLook lookOf(int zone)
{
    switch (zone) {
    case 2:
        return {QColor(0xdf, 0xe8, 0xd0), QColor(0xc7, 0xd4, 0xb4), QColor(0x7a, 0x9a, 0x5a), true};
    case 3:
        return {QColor(0xe6, 0xe1, 0xd6), QColor(0xd2, 0xcb, 0xbd), QColor(0x8a, 0x9a, 0x6a), true};
    case 4:
        return {QColor(0xea, 0xdc, 0xcc), QColor(0xd8, 0xc6, 0xb1), QColor(0x8b, 0x5e, 0x3c),
                false};
    default:
        return {QColor(0xef, 0xe3, 0xd3), QColor(0xdf, 0xcd, 0xb6), QColor(0x7b, 0x2e, 0x1f),
                false};
    }
}

} // namespace

FloorPlan::FloorPlan(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgPlano"));
    // paintEvent() fills the whole rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FloorPlan::setZone(int zone)
{
    m_zone = zone;
    update();
}

void FloorPlan::paintEvent(QPaintEvent *)
{
    const ZoneLook look = lookOf(m_zone);
    QPainter p(this);
    p.fillRect(rect(), look.floor);
    p.setPen(QPen(look.lines, 1));
    // Floor boards indoors, paving stones outside.
    const int step = look.outdoor ? 48 : 24;
    for (int y = 0; y < height(); y += step)
        p.drawLine(0, y, width(), y);
    if (look.outdoor) {
        for (int x = 0; x < width(); x += step)
            p.drawLine(x, 0, x, height());
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look.fixture);
    if (look.outdoor) {
        // Planters along the edge.
        for (int x = 30; x < width(); x += 160)
            p.drawEllipse(QPoint(x, height() - 14), 12, 12);
    } else {
        // The bar along the top wall and the kitchen door.
        p.drawRoundedRect(QRect(width() / 4, 4, width() / 2, 10), 4, 4);
        // Sits 16 pixels in from the right edge, touching the bottom.
        p.drawRect(QRect(width() - 60, height() - 8, 44, 8));
    }
}

} // namespace quendra
