#pragma once

class QDialog;

namespace quendra {

// Runs a modal dialog so that no window dies with the dialog on its stack.
// While the dialog runs, a request to close its parent, or any window around
// it, is held back and ends the dialog instead; once the dialog has returned,
// the held-back close is repeated from the event loop, after the handler that
// opened the dialog has finished. A parent destroyed outright takes the dialog
// with it (it is created on the heap as the parent's child), and nothing
// touches either afterwards.
class ModalGuard
{
public:
    static constexpr int Interrupted = -1;

    // Runs dialog->exec() and deletes the dialog. Returns exec()'s result, or
    // Interrupted when the dialog was ended by a closing window or destroyed.
    static int exec(QDialog *dialog);
};

} // namespace quendra
