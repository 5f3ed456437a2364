#pragma once

class QLineEdit;
class QWidget;

namespace quendra {

// Enter in `from` moves to `next` instead of pressing the dialog's default
// button: a user name confirmed with Enter must not send an empty password,
// nor leave the password to be typed, in clear, into the name.
void enterMovesOn(QLineEdit *from, QWidget *next);

} // namespace quendra
