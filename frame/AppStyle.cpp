/*
 * apply gives the application the Fusion style, a 15-pixel DejaVu Sans font, the shared style
 * sheet, and a window icon drawn by logo. logo paints the mark with QPainter using coordinates
 * that are fractions of the requested size, so every size keeps the same proportions. banner
 * places that mark beside the name and a tagline on the window background colour.
 */
#include "AppStyle.h"

#include <QApplication>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Buttons get no min-width: a style-sheet least width becomes the widget's
// minimum, below its text, and a crowded row then cuts the text.
const char *kStyleSheet = R"(
QWidget { font-size: 15px; }
QMainWindow, QMdiArea { background: #f3efe8; }
QMenuBar { background: #7a2e1c; color: white; font-size: 16px; padding: 2px; }
QMenuBar::item { padding: 8px 14px; background: transparent; }
QMenuBar::item:selected { background: #a3432a; }
QMenuBar::item:disabled { color: #d9b8ad; }
QMenu { font-size: 16px; }
QMenu::item { padding: 8px 28px 8px 16px; }
QMenu::item:selected { background: #f0d9c9; color: black; }
QPushButton { min-height: 40px; padding: 4px 14px; border-radius: 6px;
  border: 1px solid #a58e79; background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #fffdf9, stop:1 #eadfd2); }
QPushButton:hover { background: #f6e7d8; }
QPushButton:pressed { background: #e0c7b0; }
QPushButton:disabled { color: #9a948e; border-color: #cfc7bd; }
QPushButton:default { border: 2px solid #7a2e1c; }
QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QPlainTextEdit, QTextEdit {
  min-height: 38px; padding: 2px 6px; border: 1px solid #b9ab9c; border-radius: 4px; background: white; }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus { border: 2px solid #c0592f; }
QComboBox { combobox-popup: 0; }
QComboBox::drop-down, QDateEdit::drop-down { width: 36px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { width: 36px; }
QComboBox QAbstractItemView { background: white; color: black; border: 1px solid #a58e79;
  selection-background-color: #f0d9c9; selection-color: black; outline: 0; }
QComboBox QAbstractItemView::item { min-height: 40px; padding: 0 8px; color: black; }
QComboBox QAbstractItemView::item:selected { background: #f0d9c9; color: black; }
QCheckBox, QRadioButton { spacing: 10px; min-height: 44px; }
QCheckBox::indicator, QRadioButton::indicator { width: 26px; height: 26px; }
QScrollBar:vertical { width: 30px; }
QScrollBar:horizontal { height: 30px; }
QCalendarWidget QToolButton { min-height: 40px; min-width: 40px; }
QCalendarWidget QAbstractItemView { font-size: 17px; }
QTabBar::tab { min-height: 40px; padding: 4px 18px; }
QHeaderView::section { background: #ead9c8; padding: 6px; border: 0; border-right: 1px solid #d3bfae; font-weight: bold; }
QTableView { gridline-color: #e2d6c9; selection-background-color: #c0592f; alternate-background-color: #faf6f0; }
QTableView::item { padding: 4px; }
QStatusBar { background: #ece3d8; font-size: 14px; }
QStatusBar QLabel { padding: 2px 10px; }
QGroupBox { font-weight: bold; border: 1px solid #cdbfb1; border-radius: 6px; margin-top: 14px; padding-top: 8px; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QProgressBar { min-height: 18px; border: 1px solid #b9ab9c; border-radius: 4px; background: white; }
QProgressBar::chunk { background: #c0592f; }
)";

} // namespace

void AppStyle::apply(QApplication &app)
{
    app.setStyle(QStyleFactory::create(u"Fusion"_s));
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(15);
    app.setFont(font);
    app.setStyleSheet(QString::fromUtf8(kStyleSheet));
    // The window icon is drawn at 64 pixels.
    app.setWindowIcon(QIcon(logo(64)));
}

QPixmap AppStyle::logo(int size)
{
    // A transparent fill lets the corners outside the round plate show whatever lies behind.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient plate(0, 0, 0, s);
    plate.setColorAt(0, QColor(0xd2, 0x69, 0x3c));
    plate.setColorAt(1, QColor(0x7a, 0x2e, 0x1c));
    p.setBrush(plate);
    p.setPen(Qt::NoPen);
    // The outer plate spans 4% to 96% of the size, about 2.6 to 61.4 pixels at 64. The cream disk
    // spans 17% to 83%.
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    p.setBrush(QColor(0xfb, 0xf4, 0xea));
    p.drawEllipse(QRectF(s * 0.17, s * 0.17, s * 0.66, s * 0.66));
    // The "Q": a ring with a tail like a spoon handle.
    QPen ring(QColor(0x7a, 0x2e, 0x1c), s * 0.09, Qt::SolidLine, Qt::RoundCap);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    // The ring is centred at 50% across and 48% down. Its tail runs from (56%, 58%) to (70%, 73%).
    p.drawEllipse(QRectF(s * 0.31, s * 0.29, s * 0.38, s * 0.38));
    p.drawLine(QPointF(s * 0.56, s * 0.58), QPointF(s * 0.70, s * 0.73));
    return pixmap;
}

QPixmap AppStyle::banner(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xf3, 0xef, 0xe8));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark is the smallest of half the height, a third of the width, and 320. For 1024x768
    // that is min(384, 341, 320) = 320.
    const int mark = std::min({size.height() * 5 / 10, size.width() / 3, 320});
    const QPixmap logoPixmap = logo(mark);
    QFont title(u"DejaVu Serif"_s);
    // The title is a third of the mark but never below 24 pixels, so a 320-pixel mark gives a
    // 106-pixel title.
    title.setPixelSize(std::max(24, mark / 3));
    title.setBold(true);
    p.setFont(title);
    const QString name = u"Quendra"_s;
    const int textWidth = p.fontMetrics().horizontalAdvance(name);
    const int total = mark + 24 + textWidth;
    // The logo, a 24-pixel gap and the name are centred together as one block.
    const int x = (size.width() - total) / 2;
    // Sits low enough for the launcher's buttons to leave it whole.
    const int y = std::min(size.height() - mark - 8, (size.height() - mark) * 3 / 4);
    p.drawPixmap(x, y, logoPixmap);
    p.setPen(QColor(0x7a, 0x2e, 0x1c));
    // The text box is as tall as the mark, so the name centres vertically against the logo.
    p.drawText(QRect(x + mark + 24, y, textWidth + 4, mark), Qt::AlignVCenter, name);
    QFont tagline(u"DejaVu Sans"_s);
    tagline.setPixelSize(std::max(12, mark / 9));
    p.setFont(tagline);
    p.setPen(QColor(0x6b, 0x5b, 0x4e));
    // The tagline starts 70% of the way down the mark, in a box a quarter of the mark tall.
    p.drawText(QRect(x + mark + 24, y + mark * 7 / 10, size.width(), mark / 4), Qt::AlignLeft,
               u"Restaurante · Delivery · Caja"_s);
    return pixmap;
}

} // namespace quendra
