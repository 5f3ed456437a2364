#pragma once

#include "SalesQueryDef.h"

namespace quendra::salesfigures {

// The queries behind the sales query windows. Only invoices in state "FC"
// count as sales, and money summed over invoices of several currencies is in
// local currency (LocalSums). Each throws DbError.

// Per day and product (DAT_VVTD), per product (DAT_VVTD2), the days with
// sales (FCH_VVTD) and the period with its totals (FCH_VVTD2).
SalesQueryResult dailySales(const QSqlDatabase &db, const SalesQueryInput &input);
// The products of the group, per shift and product (DAT_VTD2), and the period
// with the group's name and totals (FCH_VTD2).
SalesQueryResult groupSales(const QSqlDatabase &db, const SalesQueryInput &input);

// The summary's "Ver:" choices, in order.
enum SummaryChoice { AllInvoices, ByCustomer, ByDay, ByRange };
// The invoices of the choice (list DAT_FAC5, by shift then invoice).
SalesQueryResult invoiceSummary(const QSqlDatabase &db, const SalesQueryInput &input);
// Their totals per shift (DAT_FAC51) and the period they cover (FCH_FAC2),
// which only the reports print.
SalesViews summaryTotals(const QSqlDatabase &db, const SalesQueryInput &input);

// Cash, card and invoiced totals of the period (DAT_VPP); empty with no sales.
SalesQueryResult periodSales(const QSqlDatabase &db, const SalesQueryInput &input);

// The customer with the telephone (DAT_CLT) and its orders of the day in
// every state (list DAT_ODC).
SalesQueryResult customerOrders(const QSqlDatabase &db, const SalesQueryInput &input);

} // namespace quendra::salesfigures
