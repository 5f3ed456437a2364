/*
 * Walks a QTextDocument frame by frame, sending its blocks to paragraph(), its tables to table(),
 * and recursing into other frames. The static helpers turn table cells and blocks into text for
 * the writers.
 */
#include "ReportDocumentVisitor.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace quendra {

void ReportDocumentVisitor::visit(const QTextDocument &document)
{
    walk(document.rootFrame());
}

void ReportDocumentVisitor::walk(QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            // A table goes to table() whole, so its cells are never walked as paragraphs.
            if (const auto *t = qobject_cast<QTextTable *>(child))
                table(*t);
            else
                walk(child);
        } else if (it.currentBlock().isValid()) {
            paragraph(it.currentBlock());
        }
    }
}

QList<QTextBlock> ReportDocumentVisitor::cellBlocks(const QTextTableCell &cell)
{
    QList<QTextBlock> blocks;
    // Blocks are taken by position up to the cell's last cursor, so the paragraphs of tables or
    // frames nested in the cell come in as ordinary blocks.
    const int end = cell.lastCursorPosition().position();
    for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid() && b.position() <= end;
         b = b.next())
        blocks.append(b);
    return blocks;
}

QString ReportDocumentVisitor::cellText(const QTextTableCell &cell)
{
    QStringList parts;
    for (const QTextBlock &b : cellBlocks(cell)) {
        // simplified() also folds the '\n' of soft breaks into spaces; empty paragraphs are
        // dropped, so no double spaces appear.
        const QString text = blockText(b).simplified();
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QLatin1Char(' '));
}

QString ReportDocumentVisitor::blockText(const QTextBlock &block)
{
    QString text = block.text();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

} // namespace quendra
