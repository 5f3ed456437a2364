#pragma once

class QLineEdit;

namespace quendra {

// Fields the users type in upper case (names, codes): typed text is upper-cased
// as it is entered, keeping the cursor where it was.
void forceUppercase(QLineEdit *edit);

} // namespace quendra
