#pragma once

class QPlainTextEdit;

namespace quendra {

// A multi-line field that takes at most maxLength characters, as a line edit
// with its maximum length does: what is typed or pasted beyond is cut off.
void limitLength(QPlainTextEdit *edit, int maxLength);

} // namespace quendra
