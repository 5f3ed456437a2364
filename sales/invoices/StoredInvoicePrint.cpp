/*
 * Builds the printouts from the main window's database, working directory and user name, and
 * chooses the printout from the invoice's state. A report error or database error becomes an error
 * message, and the function returns false.
 */
#include "StoredInvoicePrint.h"

#include "SalesMainWindow.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/report/ReportError.h"
#include "printing/SalePrintouts.h"

using namespace Qt::StringLiterals;

namespace quendra {

bool printStoredInvoice(SalesMainWindow &main, QWidget *parent, qint64 invoiceId,
                        const QString &state)
{
    printing::SalePrintouts printouts(
        {.db = main.database(), .wdir = main.Wdir, .parent = parent, .userName = main.USN_Act});
    try {
        // Only the exact state "PR" prints the order sheet; every other state, including an empty
        // one, prints the invoice.
        if (state == u"PR"_s)
            printouts.printOrderSheet(invoiceId);
        else
            printouts.printInvoice(invoiceId);
        return true;
    } catch (const ReportError &e) {
        Messages::error(parent, e.message());
    } catch (const DbError &e) {
        Messages::error(parent, e.userText());
    }
    return false;
}

} // namespace quendra
