/*
 * Reads a report's paper from a meta tag in its HTML and fits the document to it. Sheets get fixed
 * Letter or A4 layouts with 12 mm margins. The 80 mm roll is first laid out at its printable
 * width, then given one page as long as its text. apply() converts between points and the
 * document's pixels using the DPI the text was measured at.
 */
#include "ReportPage.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr qreal SheetMarginMm = 12.0;
constexpr qreal RollWidthMm = 80.0;
constexpr qreal RollMarginMm = 3.0;
constexpr qreal MmPerPoint = 25.4 / 72.0;

// Document units are pixels of the screen the text was measured for; page
// sizes are in points, so the two must be scaled to keep true point sizes.
qreal documentDpi(const QTextDocument &document)
{
    // The layout's own paint device comes first, then the primary screen, then 96 DPI.
    if (const QPaintDevice *device = document.documentLayout()->paintDevice())
        return device->logicalDpiY();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchY();
    return 96.0;
}

} // namespace

ReportPage ReportPage::fromHtml(const QString &html)
{
    // Built once; the name attribute must come before content, and group 1 captures the content
    // value.
    static const QRegularExpression meta(
        u"<meta\\s+name\\s*=\\s*[\"']page[\"']\\s+content\\s*=\\s*[\"']([^\"']*)[\"']"_s,
        QRegularExpression::CaseInsensitiveOption);
    ReportPage page;
    // With no tag the capture is empty and the report stays Letter portrait; later words win, so
    // "a4 letter" gives Letter.
    const QStringList words =
        meta.match(html).captured(1).toLower().split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (word == u"roll80")
            page.m_kind = Kind::Roll80;
        else if (word == u"a4")
            page.m_kind = Kind::A4;
        else if (word == u"letter")
            page.m_kind = Kind::Letter;
        else if (word == u"landscape")
            page.m_landscape = true;
    }
    // A roll is never landscape, whatever the tag says.
    if (page.isRoll())
        page.m_landscape = false;
    return page;
}

QFont ReportPage::defaultFont() const
{
    QFont font(u"Sans Serif"_s);
    font.setPointSizeF(isRoll() ? 8.0 : 10.0);
    // No ligatures: "fi" must stay two letters in PDFs read back as text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QPageLayout ReportPage::layout() const
{
    // 297 mm is only a placeholder length; apply() sets the real one.
    if (isRoll())
        return rollLayout(297.0);
    const QPageSize size(m_kind == Kind::A4 ? QPageSize::A4 : QPageSize::Letter);
    const QMarginsF margins(SheetMarginMm, SheetMarginMm, SheetMarginMm, SheetMarginMm);
    return QPageLayout(size, m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                       QPageLayout::Millimeter);
}

QPageLayout ReportPage::rollLayout(qreal lengthMm) const
{
    const QPageSize size(QSizeF(RollWidthMm, lengthMm), QPageSize::Millimeter, u"Rollo 80 mm"_s,
                         QPageSize::ExactMatch);
    const QMarginsF margins(RollMarginMm, RollMarginMm, RollMarginMm, RollMarginMm);
    return QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

void ReportPage::apply(QTextDocument &document, QPagedPaintDevice &device) const
{
    const qreal scale = documentDpi(document) / 72.0;
    if (isRoll()) {
        // (80 − 2 × 3) mm ÷ (25.4 / 72) mm per point ≈ 209.8 pt of printable width.
        const qreal widthPt = (RollWidthMm - 2 * RollMarginMm) / MmPerPoint;
        // An empty page size makes the document one unbroken page, so its height is the full text.
        document.setPageSize(QSizeF());
        document.setTextWidth(widthPt * scale);
        // At 96 DPI the scale is 1.333; a height of 1333 px is 1000 pt, about 352.8 mm, and the
        // page becomes 352.8 + 6 + 1 = 359.8 mm.
        const qreal lengthMm = document.size().height() / scale * MmPerPoint;
        // One millimetre of slack keeps the last line off a second page.
        device.setPageLayout(rollLayout(lengthMm + 2 * RollMarginMm + 1.0));
    } else {
        device.setPageLayout(layout());
    }
    // The document's page becomes the device's printable area in pixels; for a roll this is the
    // width set above.
    document.setPageSize(device.pageLayout().paintRect(QPageLayout::Point).size() * scale);
}

} // namespace quendra
