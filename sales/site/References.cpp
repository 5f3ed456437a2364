/*
 * Lists which tables hold rows pointing at a master row, and checks them. Each Reference names a
 * table, a column, a caption and an optional extra SQL condition. usersOf runs one existence query
 * per entry with the key bound as a parameter and collects the captions that match. refusal turns
 * that list into the message a deletion shows, and the of… functions build the list for each kind
 * of master row.
 */
#include "References.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Appended with AND to the DAT_FAC2 query, so table accounts whose EST_FAC is 'FC' do not count.
const char *const AccountInUse = "EST_FAC <> 'FC'";

// The three places a sale names the people and firms it is made out to.
QList<References::Reference> saleReferences(const char *column)
{
    return {{"DAT_FAC", column, u"Facturas"_s, nullptr},
            {"DAT_FAC2", column, u"Cuentas de Mesas en uso"_s, AccountInUse},
            {"FAC_CLD", column, u"Cuentas Canceladas"_s, nullptr}};
}

} // namespace

QStringList References::usersOf(const QSqlDatabase &db, const QList<Reference> &references,
                                const QVariant &key)
{
    QStringList users;
    for (const Reference &r : references) {
        // Table and column names come from the lists below, never from input.
        QString sql = u"SELECT 1 FROM "_s + QLatin1StringView(r.table) + u" WHERE "_s +
                      QLatin1StringView(r.column) + u" = ?"_s;
        if (r.condition)
            sql += u" AND "_s + QLatin1StringView(r.condition);
        // Every reference is queried, with no early stop, so the message lists all uses, e.g.
        // "Facturas, Cuentas Canceladas".
        if (exists(db, sql, {key}))
            users.append(r.caption);
    }
    return users;
}

QString References::refusal(const QString &message, const QStringList &users)
{
    // Empty means nothing uses the row, which RowDeletion takes as no refusal.
    if (users.isEmpty())
        return {};
    return message + u"\r\n("_s + users.join(u", "_s) + u")"_s;
}

QList<References::Reference> References::ofCustomer()
{
    // Customers are also named by complaint records, so DAT_RDQ follows the three sale tables.
    return saleReferences("COD_CLT") +
           QList<Reference>{{"DAT_RDQ", "COD_CLT", u"Registro de Quejas"_s, nullptr}};
}

QList<References::Reference> References::ofSubCustomer()
{
    return saleReferences("COD_SCLT");
}

QList<References::Reference> References::ofCompany()
{
    return saleReferences("COD_CCMP");
}

QList<References::Reference> References::ofDeliveryPerson()
{
    return {{"DAT_FAC", "COD_DVY", u"Facturas"_s, nullptr},
            {"FAC_CLD", "COD_DVY", u"Cuentas Canceladas"_s, nullptr}};
}

QList<References::Reference> References::ofSector()
{
    return {{"DAT_CLT", "COD_SCT", u"Clientes"_s, nullptr}};
}

} // namespace quendra
