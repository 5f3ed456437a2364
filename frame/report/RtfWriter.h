#pragma once

#include "ReportDocumentVisitor.h"

#include <QByteArray>
#include <QPageLayout>

class QTextCharFormat;

namespace quendra {

// Qt reads RTF nowhere and writes none, so reports are turned into a small,
// plain RTF here: paragraphs with their alignment, bold, italic, underline and
// size of each run, and tables as RTF table rows. Text outside ASCII goes out
// as \uN? so any reader shows the accents.
class RtfWriter : private ReportDocumentVisitor
{
public:
    static QByteArray write(const QTextDocument &document, const QPageLayout &page);
    // Escapes one text for an RTF body.
    static QByteArray escape(const QString &text);

private:
    explicit RtfWriter(qreal basePointSize, int textWidthTwips);

    void paragraph(const QTextBlock &block) override;
    void table(const QTextTable &table) override;
    QByteArray runs(const QTextBlock &block) const;
    QByteArray runStart(const QTextCharFormat &format) const;
    static QByteArray alignment(const QTextBlock &block);

    QByteArray m_out;
    qreal m_basePointSize;
    int m_textWidth;
};

} // namespace quendra
