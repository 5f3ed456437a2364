/*
 * Writes a Qt text document as RTF. write creates a writer holding the base font size and the
 * usable text width, writes the header (font table, paper size, margins, base size), then passes
 * the document to the inherited visit; the paragraph and table overrides append to the same m_out
 * buffer. Lengths are in twips (1/20 point) and font sizes in half-points. Each run is an RTF
 * group opened by runStart, carrying its own bold, italic, underline and size. Text is escaped
 * through escape.
 */
#include "RtfWriter.h"

#include <QTextDocument>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

int twips(qreal points)
{
    // Example: 12 pt gives 240 twips.
    return qRound(points * 20.0);
}

// Size steps of <big>, <small> and headings relative to the base font.
qreal sizeFactor(int adjustment)
{
    // Example: base 10 pt with adjustment 1 gives 12 pt, written as \fs24. Zero and values below
    // -2 keep the base size, and values above 3 use 2.4.
    switch (adjustment) {
    case -2:
        return 0.7;
    case -1:
        return 0.85;
    case 1:
        return 1.2;
    case 2:
        return 1.5;
    case 3:
        return 2.0;
    default:
        return adjustment > 3 ? 2.4 : 1.0;
    }
}

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

} // namespace

RtfWriter::RtfWriter(qreal basePointSize, int textWidthTwips)
    : m_basePointSize(basePointSize), m_textWidth(textWidthTwips)
{
}

QByteArray RtfWriter::write(const QTextDocument &document, const QPageLayout &page)
{
    const QRectF paper = page.fullRect(QPageLayout::Point);
    const QMarginsF margins = page.margins(QPageLayout::Point);
    // Falls back to 10 pt when the default font has no point size, as with a pixel-sized font.
    const qreal basePt =
        document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 10.0;
    // Text width is paper width minus the side margins. Example: 612 pt paper with 72 pt margins
    // leaves 468 pt, or 9360 twips.
    RtfWriter writer(basePt, twips(paper.width() - margins.left() - margins.right()));
    writer.m_out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss " +
                   escape(document.defaultFont().family()) + ";}}\n";
    writer.m_out += "\\paperw" + number(twips(paper.width())) + "\\paperh" +
                    number(twips(paper.height())) + "\\margl" + number(twips(margins.left())) +
                    "\\margr" + number(twips(margins.right())) + "\\margt" +
                    number(twips(margins.top())) + "\\margb" + number(twips(margins.bottom())) +
                    "\\fs" + number(qRound(basePt * 2)) + "\n";
    writer.visit(document);
    writer.m_out += "}\n";
    return writer.m_out;
}

QByteArray RtfWriter::escape(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Braces and backslash are RTF syntax and must be escaped. A tab or line break becomes a
        // control word, while images and other control characters are dropped.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == u'\n') {
            out += "\\line ";
        } else if (u == QChar::Nbsp) {
            out += "\\~";
        } else if (u == QChar::ObjectReplacementCharacter || u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // RTF wants each UTF-16 unit as a signed 16-bit number; '?' is the fallback.
            out += "\\u" + number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

QByteArray RtfWriter::alignment(const QTextBlock &block)
{
    const Qt::Alignment a = block.blockFormat().alignment();
    // Checked in this order, so a block with no horizontal flag falls back to \ql.
    if (a.testFlag(Qt::AlignHCenter))
        return "\\qc";
    if (a.testFlag(Qt::AlignRight))
        return "\\qr";
    if (a.testFlag(Qt::AlignJustify))
        return "\\qj";
    return "\\ql";
}

QByteArray RtfWriter::runStart(const QTextCharFormat &format) const
{
    QByteArray start = "{";
    // Weights below QFont::Bold, such as DemiBold, are not written as bold.
    if (format.fontWeight() >= QFont::Bold)
        start += "\\b";
    if (format.fontItalic())
        start += "\\i";
    if (format.fontUnderline())
        start += "\\ul";
    const qreal pt = format.fontPointSize() > 0
                         ? format.fontPointSize()
                         : m_basePointSize *
                               sizeFactor(format.property(QTextFormat::FontSizeAdjustment).toInt());
    // The trailing space ends the control word so the text does not merge with it.
    start += "\\fs" + number(qRound(pt * 2)) + ' ';
    return start;
}

QByteArray RtfWriter::runs(const QTextBlock &block) const
{
    QByteArray out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid())
            out += runStart(fragment.charFormat()) + escape(fragment.text()) + '}';
    }
    return out;
}

void RtfWriter::paragraph(const QTextBlock &block)
{
    // \pard\plain clears paragraph and character formatting left over from the previous paragraph.
    m_out += "\\pard\\plain" + alignment(block) + ' ' + runs(block) + "\\par\n";
}

void RtfWriter::table(const QTextTable &t)
{
    // All columns get equal width. The max guards the division for a table reporting no columns.
    const int columns = std::max(1, t.columns());
    const int columnWidth = m_textWidth / columns;
    for (int r = 0; r < t.rows(); ++r) {
        QByteArray row = "\\trowd\\trgaph70\\trleft0";
        QByteArray cells;
        for (int c = 0; c < t.columns(); ++c) {
            const QTextTableCell cell = t.cellAt(r, c);
            if (cell.column() != c)
                continue; // inside a cell spanning columns
            const int lastColumn = c + cell.columnSpan();
            // \cellx is the cell's right edge. Example: 9360 twips across 4 columns, with a cell
            // at column 1 spanning 2 columns, gives 2340 * 3 = 7020.
            row += "\\cellx" + number(qint64(columnWidth) * lastColumn);
            cells += "\\pard\\plain\\intbl";
            // A row covered by a taller cell above gets an empty cell, so every row keeps the same
            // cell boundaries.
            if (cell.row() == r) {
                const QList<QTextBlock> blocks = cellBlocks(cell);
                cells += blocks.isEmpty() ? QByteArray("\\ql") : alignment(blocks.first());
                cells += ' ';
                // A cell's blocks are joined by line breaks and take the first block's alignment.
                for (qsizetype i = 0; i < blocks.size(); ++i)
                    cells += (i > 0 ? QByteArray("\\line ") : QByteArray()) + runs(blocks[i]);
            } else {
                cells += ' ';
            }
            cells += "\\cell\n";
        }
        m_out += row + '\n' + cells + "\\row\n";
    }
}

} // namespace quendra
