#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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
};

// What a kitchen ticket run did. Lines are FAC_DTA12 (or FAC_DTA) ids.
struct KitchenResult
{
    QList<qint64> sentLines;     // printed and marked sent
    QList<qint64> unroutedLines; // no zone or no printer routed for the table: left unsent
    QStringList missingPrinters; // routed to a printer that is not installed: left unsent
    QStringList failedPrinters;  // the printer refused the job: left unsent
    bool nothingToSend = false;  // no unsent line at all
    bool ok() const
    {
        return unroutedLines.isEmpty() && missingPrinters.isEmpty() && failedPrinters.isEmpty();
    }
};

// Every printout of a sale. Each runs after its data was committed; a failure
// throws ReportError (frame/report) with the Spanish message to show, and never
// changes a stored invoice.
class SalePrintouts
{
public:
    explicit SalePrintouts(PrintContext context);

    // A stored invoice by its state and kind: a table invoice (COD_TFC 1) as
    // rptFAC3 / rptFAC3b, a delivery invoice as rptFAC / rptFACb, a void ("AN")
    // as rptFAC4 / rptFAC4b ("b" when it has a company).
    void printInvoice(qint64 invoiceId);
    // The pre-bill of a table account (DAT_FAC2 ID_FAC): rptFAC32, or rptFAC322
    // on the orders printer (DAT_PMT.IMOD_PMT) for a pick-up counter.
    void printPreBill(qint64 accountId, const QString &accountName, bool pickupCounter);
    // Kitchen tickets of one account's unsent lines, routed by zone for its
    // table; only printed lines are marked sent.
    KitchenResult sendAccountOrder(qint64 accountId, int workingId, int table,
                                   const QString &accountName);
    // Kitchen tickets of a delivery order's stored lines (routing of table 1);
    // nothing is marked sent.
    KitchenResult sendDeliveryOrder(qint64 invoiceId, const QString &customerName);
    // Kitchen tickets of every account of a table ("MESA COMPLETA").
    KitchenResult sendWholeTable(int table);
    // The order sheet of an updated order in process (rptFAC2, orders printer).
    void printOrderSheet(qint64 invoiceId);

private:
    PrintContext m_context;
};

} // namespace quendra::printing
