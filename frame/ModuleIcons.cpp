/*
 * Paints the suite's module icons on a transparent square pixmap. moduleIcon picks a drawing
 * routine from the enum, and each routine places every shape as a fraction of the side s, so one
 * drawing serves every size. Two shared colours give all icons the same outlines and fills.
 */
#include "ModuleIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quendra {

namespace {

// Outline colour for strokes, rings and small details.
const QColor kInk(0x7a, 0x2e, 0x1c);
// Fill colour for the main shapes and accent strokes.
const QColor kWarm(0xd2, 0x69, 0x3c);

void drawAudit(QPainter &p, qreal s)
{
    // A bar chart under a magnifier's ring.
    p.setPen(Qt::NoPen);
    p.setBrush(kWarm);
    // Every bar ends at 0.88 of the side (0.55 + 0.33, 0.38 + 0.50, 0.25 + 0.63), so the three
    // share one baseline.
    p.drawRect(QRectF(s * 0.12, s * 0.55, s * 0.14, s * 0.33));
    p.drawRect(QRectF(s * 0.32, s * 0.38, s * 0.14, s * 0.50));
    p.drawRect(QRectF(s * 0.52, s * 0.25, s * 0.14, s * 0.63));
    p.setPen(QPen(kInk, s * 0.08, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.50, s * 0.08, s * 0.30, s * 0.30));
    // The ring's centre is (0.65, 0.23) with radius 0.15, so the handle starts at (0.76, 0.34),
    // about on the ring, and runs outward.
    p.drawLine(QPointF(s * 0.76, s * 0.34), QPointF(s * 0.90, s * 0.48));
}

void drawSales(QPainter &p, qreal s)
{
    // A receipt with a torn edge.
    QPainterPath receipt;
    receipt.moveTo(s * 0.22, s * 0.08);
    receipt.lineTo(s * 0.78, s * 0.08);
    receipt.lineTo(s * 0.78, s * 0.92);
    // Four teeth step left by 0.14 each along the bottom; the last ends at x = 0.64 - 3 × 0.14 =
    // 0.22, the left edge, and closeSubpath joins it back up to the start.
    for (int i = 0; i < 4; ++i) {
        receipt.lineTo(s * (0.71 - i * 0.14), s * 0.84);
        receipt.lineTo(s * (0.64 - i * 0.14), s * 0.92);
    }
    receipt.closeSubpath();
    p.setPen(QPen(kInk, s * 0.05));
    p.setBrush(QColor(0xfb, 0xf4, 0xea));
    p.drawPath(receipt);
    p.setPen(QPen(kWarm, s * 0.05, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(s * 0.32, s * (0.24 + i * 0.14)),
                   QPointF(s * 0.68, s * (0.24 + i * 0.14)));
}

void drawInventory(QPainter &p, qreal s)
{
    // Three stacked boxes.
    p.setPen(QPen(kInk, s * 0.04));
    p.setBrush(kWarm);
    p.drawRect(QRectF(s * 0.10, s * 0.52, s * 0.36, s * 0.36));
    p.drawRect(QRectF(s * 0.54, s * 0.52, s * 0.36, s * 0.36));
    p.drawRect(QRectF(s * 0.32, s * 0.12, s * 0.36, s * 0.36));
}

void drawSecurity(QPainter &p, qreal s)
{
    // A padlock.
    p.setPen(QPen(kInk, s * 0.08));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: 0 to 180 × 16 draws the upper half, the shackle.
    p.drawArc(QRectF(s * 0.28, s * 0.10, s * 0.44, s * 0.50), 0, 180 * 16);
    p.drawLine(QPointF(s * 0.28, s * 0.35), QPointF(s * 0.28, s * 0.45));
    p.drawLine(QPointF(s * 0.72, s * 0.35), QPointF(s * 0.72, s * 0.45));
    p.setPen(Qt::NoPen);
    p.setBrush(kWarm);
    // The body starts at 0.42, above where the shackle's legs end at 0.45, so no gap shows between
    // them.
    p.drawRoundedRect(QRectF(s * 0.18, s * 0.42, s * 0.64, s * 0.48), s * 0.06, s * 0.06);
    p.setBrush(kInk);
    p.drawEllipse(QRectF(s * 0.44, s * 0.56, s * 0.12, s * 0.12));
}

void drawExit(QPainter &p, qreal s)
{
    // A door with an arrow leaving it.
    p.setPen(QPen(kInk, s * 0.06));
    p.setBrush(QColor(0xfb, 0xf4, 0xea));
    p.drawRect(QRectF(s * 0.14, s * 0.10, s * 0.42, s * 0.80));
    p.setPen(QPen(kWarm, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(s * 0.42, s * 0.50), QPointF(s * 0.90, s * 0.50));
    p.drawLine(QPointF(s * 0.76, s * 0.36), QPointF(s * 0.90, s * 0.50));
    p.drawLine(QPointF(s * 0.76, s * 0.64), QPointF(s * 0.90, s * 0.50));
}

} // namespace

QIcon moduleIcon(ModuleIcon which, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // As qreal, the fractions below are not truncated to whole pixels.
    const qreal s = size;
    switch (which) {
    case ModuleIcon::Audit:
        drawAudit(p, s);
        break;
    case ModuleIcon::Sales:
        drawSales(p, s);
        break;
    case ModuleIcon::Inventory:
        drawInventory(p, s);
        break;
    case ModuleIcon::Security:
        drawSecurity(p, s);
        break;
    case ModuleIcon::Exit:
        drawExit(p, s);
        break;
    }
    return QIcon(pixmap);
}

} // namespace quendra
