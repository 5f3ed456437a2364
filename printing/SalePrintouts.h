#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <chrono>

class QWidget;

namespace quendra::printing {

// Where a sale's printouts go: the database, the program folder (its
// Datos/Reportes templates and settings), the window that asked, and the user
// whose name the kitchen tickets carry.
struct PrintContext
{
    QSqlDatabase db;
    QString wdir;
    QWidget *parent = nullptr;
    QString userName;
    // How long a printer named by the data may take to receive a document
    // before the job is cancelled and the printer reported.
    std::chrono::milliseconds printerAnswer{std::chrono::seconds(20)};
};

// What a kitchen ticket run did. Lines are FAC_DTA12 (or FAC_DTA) ids.
struct KitchenResult
{
    QList<qint64> sentLines;     // printed (and, for accounts and tables, marked sent)
    QList<qint64> unroutedLines; // no zone or no printer routed for the table: left unsent
    QStringList missingPrinters; // routed to a printer that is not installed: left unsent
    QStringList failedPrinters;  // the printer refused the job or did not answer: left unsent
    QStringList messages;        // one Spanish text per problem above
    bool nothingToSend = false;  // no unsent line at all
    bool ok() const
    {
        return unroutedLines.isEmpty() && missingPrinters.isEmpty() && failedPrinters.isEmpty();
    }
    // The messages, one per line, for a warning box.
    QString problemText() const { return messages.join(u'\n'); }
};

// Every printout of a sale. Each runs after its data was committed; a failure
// throws ReportError (frame/report) with the Spanish message to show, and never
// changes a stored invoice. Documents for the cashier go to the preview or the
// default printer as the installation's report settings say; kitchen tickets,
// and order sheets and pick-up pre-bills when DAT_PMT.IMOD_PMT names a printer,
// go straight to their printer, which must be installed (never a silent
// switch to another) and must take the job within PrintContext::printerAnswer.
class SalePrintouts
{
public:
    explicit SalePrintouts(PrintContext context);

    // A stored invoice (DAT_FAC.ID_FAC) by its state and kind: a void ("AN")
    // as rptFAC4 / rptFAC4b; an order in process ("PR") as its order sheet
    // (printOrderSheet); a table invoice (COD_TFC 1) as rptFAC3 / rptFAC3b;
    // any other as rptFAC / rptFACb. "b" when it has a company (COD_CCMP > 0).
    // Lines are the stored ones (FAC_DTA).
    void printInvoice(qint64 invoiceId);
    // The pre-bill of a table account by its row (DAT_FAC2.ID_FAC2): rptFAC32
    // with "cuenta", or for a pick-up counter rptFAC322 on the orders printer.
    void printPreBill(qint64 accountRowId, const QString &accountName, bool pickupCounter);
    // Kitchen tickets of the account's unsent lines (FAC_DTA12 under its
    // working id), routed by zone for its table; only lines whose own zone's
    // printers all took their ticket are marked sent (EDI_FAC = 1), after the
    // printing, in one transaction. The header is the account row (ID_FAC2).
    KitchenResult sendAccountOrder(qint64 accountRowId, int workingId, int table,
                                   const QString &accountName);
    // Kitchen tickets of a delivery order's unsent stored lines (FAC_DTA), with
    // the routing of table 1 and "Delivery a " + the customer; nothing is marked.
    KitchenResult sendDeliveryOrder(qint64 invoiceId, const QString &customerName);
    // Kitchen tickets of the unsent lines of every open account of a table
    // ("MESA COMPLETA"), marked as for one account. The accounts' EDI2_FAC is
    // left alone.
    KitchenResult sendWholeTable(int table);
    // The order sheet of an order in process (rptFAC2) on the orders printer.
    void printOrderSheet(qint64 invoiceId);

private:
    QVariantMap requireInvoice(qint64 invoiceId) const;

    PrintContext m_context;
};

} // namespace quendra::printing
