#include "TextLimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace quendra {

void limitLength(QPlainTextEdit *edit, int maxLength)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
        QTextDocument *document = edit->document();
        // The document counts a closing paragraph mark of its own.
        const int length = document->characterCount() - 1;
        const int excess = length - maxLength;
        if (excess <= 0)
            return;
        // What was just typed or pasted ends at the cursor: its end is cut, so
        // the text already there stays. A text set as a whole keeps its start.
        int end = edit->textCursor().position();
        int start = end - excess;
        if (start < 0) {
            start = maxLength;
            end = length;
        }
        QTextCursor cut(document);
        cut.setPosition(start);
        cut.setPosition(end, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        edit->setTextCursor(cut);
    });
}

} // namespace quendra
