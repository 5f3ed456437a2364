/*
 * Inserts small test rows into the invoice, invoice line, delivery person and customer tables.
 * Each row takes a few values from the caller and fills every other column it writes with literal
 * constants. addInvoice and addCustomer return the new row's id from insertedId, and addLine takes
 * that invoice id to hang lines under it.
 */
#include "InvoiceRows.h"

#include "frame/Db.h"
#include "frame/Money.h"

using namespace Qt::StringLiterals;
using namespace quendra;

namespace invoicerows {

qint64 addInvoice(const QSqlDatabase &db, const Invoice &i)
{
    // An empty number binds NULL rather than empty text. takenAt fills both HRA_FAC and HRA2_FAC,
    // and the values follow the order of the ? placeholders.
    return insertedId(run(db,
                          u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, EST_FAC, COD_CLT, NOM_CLT,"
                          " COD_SCLT, FCH_FAC, HRA_FAC, HRA2_FAC, COD_CCMP, COD_EDM, TOT_FAC,"
                          " COD_USR1, COD_TRN, COD_CJA, NCTP_CLT, COD_MND)"
                          " VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, 1)"_s,
                          {i.number.isEmpty() ? QVariant() : QVariant(i.number), i.kind, i.state,
                           i.customer, i.customerName, i.date, i.takenAt, i.takenAt, i.company,
                           i.stamp, Money::fromDouble(i.total).toVariant()}));
}

void addLine(const QSqlDatabase &db, const QString &table, qint64 invoiceId, const QString &product,
             int quantity, double price)
{
    const Money unit = Money::fromDouble(price);
    // The table name is one of two fixed names.
    if (table != u"FAC_DTA"_s && table != u"FAC_DTA12"_s)
        qFatal("addLine: not a line table");
    // VAL_FAC is the unit price times the quantity, so 2 at 250 gives 500.
    run(db,
        u"INSERT INTO "_s + table +
            u" (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT,"
            " EDP_FAC, EDI_FAC, COD_USR1, COD_USR2, COD_EDM)"
            " VALUES (?, 1, ?, ?, ?, ?, '', 0, 0, 0, 1, 0, 1)"_s,
        {invoiceId, product, quantity, unit.toVariant(), (unit * quantity).toVariant()});
}

void addDeliveryPersons(const QSqlDatabase &db, int count, const QList<int> &notOffered)
{
    // Ids run from 1 to count, so a count of 0 inserts nothing. With count 3 and notOffered {2},
    // APL_DVY is 1, 0, 1.
    for (int n = 1; n <= count; ++n) {
        run(db,
            u"INSERT INTO DAT_DVY (ID_DVY, NOM_DVY, NDI_DVY, APL_DVY, COD_EDM)"
            " VALUES (?, ?, ?, ?, 1)"_s,
            {n, u"REPARTIDOR %1"_s.arg(n), u"DELIVERY %1"_s.arg(n),
             notOffered.contains(n) ? 0 : 1});
    }
}

int addCustomer(const QSqlDatabase &db, const QString &name, const QString &phone)
{
    // The generated id is narrowed to int, the type Invoice uses for its customer.
    return int(insertedId(run(db,
                              u"INSERT INTO DAT_CLT (NOM_CLT, TL1_CLT, COD_SCT, COD_PCT,"
                              " NCTP_CLT, COD_EDM) VALUES (?, ?, 1, 2, 1, 1)"_s,
                              {name, phone})));
}

} // namespace invoicerows
