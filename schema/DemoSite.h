#pragma once

#include <QSqlDatabase>

namespace quendra::schema {

// The premises and people of the demo restaurant: tables with their accounts,
// printers and ticket routing, shifts, receipt number sequences, delivery
// staff, sectors, customers, companies and the business's own data.
class DemoSite
{
public:
    static void add(const QSqlDatabase &db);
    // Receipt numbers handed out per demo sequence.
    static constexpr int NumbersPerSequence = 50;

private:
    static void shifts(const QSqlDatabase &db);
    static void tables(const QSqlDatabase &db);
    static void printersAndRouting(const QSqlDatabase &db);
    static void receiptSequences(const QSqlDatabase &db);
    static void deliveryStaff(const QSqlDatabase &db);
    static void sectorsAndCustomers(const QSqlDatabase &db);
    static void companies(const QSqlDatabase &db);
    static void businessData(const QSqlDatabase &db);
};

} // namespace quendra::schema
