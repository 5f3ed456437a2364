#pragma once

#include "ReportDocumentVisitor.h"

#include <QString>
#include <QStringList>

namespace quendra {

// The plain-text ("Archivo Plano") form of a report: one line per paragraph,
// tables as columns padded to their widest cell.
class PlainTextWriter : private ReportDocumentVisitor
{
public:
    static QString write(const QTextDocument &document);

private:
    void paragraph(const QTextBlock &block) override;
    void table(const QTextTable &table) override;

    QStringList m_lines;
};

} // namespace quendra
