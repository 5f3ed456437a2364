#pragma once

#include "TaxMonth.h"

#include <QSqlDatabase>
#include <optional>

namespace quendra::taxreports {

// A month of stored invoices (by their working date) read into its reports.
class TaxMonthReader
{
public:
    // legalTipSurcharge: the installation's setting (0 none, 1 or 2). Throws DbError.
    static TaxMonth read(const QSqlDatabase &db, const QDate &month, int legalTipSurcharge);
    // The digits of the business's own RNC (DAT_CMP); empty when none is set.
    static QString companyRnc(const QSqlDatabase &db);
    // The statement that reads the month, in receipt order: bounds first and last day.
    static QString invoicesSql();
    // One stored invoice read the same way (any state); nothing when there is
    // no such invoice. Throws DbError.
    static std::optional<StoredInvoice> readInvoice(const QSqlDatabase &db, qint64 invoiceId);
};

} // namespace quendra::taxreports
