#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quendra {

// Rows of other tables that name a master row (an invoice naming a customer),
// so a deletion can be refused instead of leaving them pointing at nothing.
class References
{
public:
    struct Reference
    {
        const char *table;     // DAT_FAC
        const char *column;    // COD_CLT
        QString caption;       // "Facturas"
        const char *condition; // extra filter, or nullptr ("EST_FAC <> 'FC'")
    };

    // The captions of the references that name `key`, in the given order.
    static QStringList usersOf(const QSqlDatabase &db, const QList<Reference> &references,
                               const QVariant &key);
    // The refusal with what uses the row: "<message>\r\n(Facturas, Quejas)";
    // empty when nothing does.
    static QString refusal(const QString &message, const QStringList &users);

    // Whom invoices, table accounts and cancelled accounts refer to. A free
    // table account still carries its last customer until it is opened again,
    // so only accounts in use count.
    static QList<Reference> ofCustomer();
    static QList<Reference> ofSubCustomer();
    static QList<Reference> ofCompany();
    static QList<Reference> ofDeliveryPerson();
    static QList<Reference> ofSector();
};

} // namespace quendra
