#pragma once

#include <QFont>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QTextDocument;

namespace quendra {

// The paper a report is laid out for. A template declares it in its head:
//   <meta name="page" content="roll80">          receipts, kitchen tickets
//   <meta name="page" content="a4 landscape">    sheets: "letter" (default) or "a4"
class ReportPage
{
public:
    enum class Kind { Letter, A4, Roll80 };

    static ReportPage fromHtml(const QString &html);

    Kind kind() const { return m_kind; }
    bool landscape() const { return m_landscape; }
    bool isRoll() const { return m_kind == Kind::Roll80; }

    // The font of text the template does not style.
    QFont defaultFont() const;
    // Paper and margins; a roll is given one A4 length here (see apply()).
    QPageLayout layout() const;
    // Sets the device's paper and lays the document out on it. A roll gets
    // one page exactly as long as the document, as a receipt printer cuts it.
    void apply(QTextDocument &document, QPagedPaintDevice &device) const;

private:
    QPageLayout rollLayout(qreal lengthMm) const;

    Kind m_kind = Kind::Letter;
    bool m_landscape = false;
};

} // namespace quendra
