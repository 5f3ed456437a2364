#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra {

// The customer's own data its default sub-customer repeats.
struct CustomerCopy
{
    QString name;
    QString birthday;
    int priority = 0;
    QString email;
    int paysTax = 1;
};

// Customers and their sub-customers. While a customer is added or edited, the
// sub-customers added meanwhile are stored at once under a working id claimed
// for this program's session; saving the customer moves them to it, dropping
// the edit deletes them (and a program that dies leaves them to the clean-up).
class CustomerStore
{
public:
    // The working id of one edit, claimed before any row carries it.
    static int claimWorkingId(const QSqlDatabase &db, qint64 sessionId);
    // The default sub-customer of a customer being added, stored at once.
    static void addDefaultSubCustomer(const QSqlDatabase &db, int workingId, int stamp);
    // Inside the customer's save: its sub-customers move from the working id
    // to it, its default sub-customer (created when missing) takes its data and
    // the extension "0000", and the working id's claim goes.
    static void settleSubCustomers(const QSqlDatabase &db, int customer, int workingId,
                                   const CustomerCopy &copy, int stamp);
    // The edit was dropped: its sub-customers and its claim go.
    static void dropWorking(const QSqlDatabase &db, int workingId);

    // The name of another customer (not `except`) with this telephone; none
    // for a telephone left blank.
    static std::optional<QString> phoneOwner(const QSqlDatabase &db, const QString &phone,
                                             int except);
    // The name of another sub-customer of the customer (its own id or the
    // working id) with this extension; none for an extension left blank.
    static std::optional<QString> extensionOwner(const QSqlDatabase &db, const QString &extension,
                                                 int customer, int workingId, int exceptSub);
    // Removes a sub-customer at once (never a default one); one that sales
    // name is refused with RowRefusal.
    static void removeSubCustomer(const QSqlDatabase &db, int subCustomer);
    // The sub-customers of a customer and of its working id, default first.
    static QString subCustomersSql();

    // Customers 1 and 2 are the system's own: their sub-customers stay as they are.
    static bool isSystemCustomer(int customer) { return customer == 1 || customer == 2; }
};

} // namespace quendra
