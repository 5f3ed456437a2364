#pragma once

#include <QString>

class QWidget;

namespace quendra {

class SalesMainWindow;

// Prints a stored invoice by its state: an order still in process ("PR") as
// its order sheet, any other as the invoice (or the void). It runs after the
// change it follows was committed: a failure shows its message and undoes
// nothing. Returns whether it printed.
bool printStoredInvoice(SalesMainWindow &main, QWidget *parent, qint64 invoiceId,
                        const QString &state);

} // namespace quendra
