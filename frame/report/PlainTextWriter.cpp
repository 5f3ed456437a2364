/*
 * Turns a report document into plain lines. The base visitor walks the document; paragraph() adds
 * each soft-broken line trimmed, and table() lays its cells out as padded columns. write() joins
 * all the lines with '\n' and adds a final newline.
 */
#include "PlainTextWriter.h"

#include <QTextTable>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr int ColumnGap = 2;

QString trimmedRight(QString text)
{
    // Only trailing whitespace goes, so the left padding of right-aligned cells stays.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

bool alignedRight(const QTextTableCell &cell)
{
    // Only the alignment of the cell's first paragraph counts.
    return cell.firstCursorPosition().blockFormat().alignment().testFlag(Qt::AlignRight);
}

} // namespace

QString PlainTextWriter::write(const QTextDocument &document)
{
    PlainTextWriter writer;
    writer.visit(document);
    return writer.m_lines.join(u'\n') + u'\n';
}

void PlainTextWriter::paragraph(const QTextBlock &block)
{
    const QStringList lines = blockText(block).split(u'\n');
    for (const QString &line : lines)
        m_lines.append(line.trimmed());
}

void PlainTextWriter::table(const QTextTable &t)
{
    // First pass collects each cell's text and the column widths.
    QList<QStringList> texts(t.rows(), QStringList(t.columns()));
    QList<qsizetype> widths(t.columns(), 0);
    for (int r = 0; r < t.rows(); ++r) {
        for (int c = 0; c < t.columns(); ++c) {
            const QTextTableCell cell = t.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue; // covered by a spanning cell
            texts[r][c] = cellText(cell);
            // Only single-column cells set widths, so a wide spanning cell never widens a column;
            // text longer than its width is not cut and pushes later columns right.
            if (cell.columnSpan() == 1)
                widths[c] = std::max(widths[c], texts[r][c].size());
        }
    }
    for (int r = 0; r < t.rows(); ++r) {
        QString line;
        for (int c = 0; c < t.columns(); ++c) {
            const QTextTableCell cell = t.cellAt(r, c);
            if (cell.column() != c)
                continue; // inside a cell spanning columns, already written
            if (c > 0)
                line += QString(ColumnGap, u' ');
            qsizetype width = widths[c];
            // A spanning cell gets its columns plus the gaps between them: widths 5 and 8 give 5 +
            // 2 + 8 = 15.
            for (int s = 1; s < cell.columnSpan(); ++s)
                width += ColumnGap + widths[c + s];
            // Lower rows of a row-spanning cell print blanks of its width, which keeps later
            // columns in place.
            const QString &text = cell.row() == r ? texts[r][c] : QString();
            line += alignedRight(cell) ? text.rightJustified(width) : text.leftJustified(width);
        }
        m_lines.append(trimmedRight(line));
    }
}

} // namespace quendra
