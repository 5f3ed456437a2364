#pragma once

#include "Currency.h"
#include "InvoiceModel.h"

#include <QDate>
#include <QSqlDatabase>

namespace quendra::invoicing {

// The working lines of an order (FAC_DTA12) as an invoice screen reads and
// changes them. They belong to the screen's working id, also when a stored
// invoice is edited: its lines are copied under that id, so a cancelled edit
// leaves the stored invoice as it was and two stations never share a line.
class OrderLines
{
public:
    struct Owner
    {
        int workingId = 0;
    };

    // The stored lines of an invoice (FAC_DTA) copied as the working lines of
    // `workingId`, kitchen zone and starter flag included.
    static void copyStored(const QSqlDatabase &db, qint64 invoiceId, int workingId);

    struct Line
    {
        qint64 id = 0; // ID_DTA
        InvoiceLine line;
        QString comment;             // CMT_PDT
        int standardComment = 0;     // COD_CMT
        QString standardCommentName; // its NOM_CMT
        bool portion = false;        // EDP_FAC
        int changeStamp = 0;
    };

    static QList<Line> read(const QSqlDatabase &db, const Owner &owner);
    static Money subTotal(const QSqlDatabase &db, const Owner &owner);

    // Who took a unit off and when: the removal log of FAC_DTA2.
    struct Removal
    {
        int userId = 0;
        QDate today;
        QString now;
    };
    // One unit off the line; every unit taken while others remain is logged.
    // Returns the quantity left (at 0 nothing is written: the caller asks).
    static int removeOneUnit(const QSqlDatabase &db, const Line &line, const Removal &removal,
                             int newStamp);
    // The last unit goes after the user confirmed: logged, then deleted.
    static void removeLastUnit(const QSqlDatabase &db, const Line &line, const Removal &removal);

    // Every line's price converted to the order's new currency.
    static void convert(const QSqlDatabase &db, const Owner &owner, Currency from, Currency to,
                        const ExchangeRates &rates);
};

} // namespace quendra::invoicing
