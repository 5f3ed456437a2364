#pragma once

#include <QList>
#include <QTextBlock>

class QTextDocument;
class QTextFrame;
class QTextTable;
class QTextTableCell;

namespace quendra {

// Walks a laid-out report in reading order: paragraphs and tables, with the
// frames around them flattened. Base of the RTF and plain-text writers.
class ReportDocumentVisitor
{
public:
    virtual ~ReportDocumentVisitor() = default;
    void visit(const QTextDocument &document);

protected:
    virtual void paragraph(const QTextBlock &block) = 0;
    virtual void table(const QTextTable &table) = 0;

    // The paragraphs of one cell; nested tables and frames read as plain lines.
    static QList<QTextBlock> cellBlocks(const QTextTableCell &cell);
    // The cell text with its paragraphs joined by a space.
    static QString cellText(const QTextTableCell &cell);
    // Text of a paragraph with soft line breaks as '\n' and objects dropped.
    static QString blockText(const QTextBlock &block);

private:
    void walk(QTextFrame *frame);
};

} // namespace quendra
