/*
 * Creates and removes the ten accounts of a dining-room table in DAT_FAC2, with their names in
 * DAT_CUENTA, each write being one multi-row statement. Removal deletes only free accounts and
 * refuses the rest by throwing.
 */
#include "TableAccounts.h"

#include "RowRefusal.h"
#include "frame/Db.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quendra {

void TableAccounts::create(const QSqlDatabase &db, int table, const QDate &workingDate)
{
    QStringList accountRows;
    QStringList nameRows;
    QVariantList accounts;
    QVariantList names;
    // Accounts 0 to 9 give "Cuenta A" to "Cuenta J". Each tuple binds five values in placeholder
    // order: table, account, date, then the name twice. The statements carry all ten rows, so the
    // bound lists hold 50 and 30 values.
    for (int account = 0; account < PerTable; ++account) {
        const QString name = u"Cuenta "_s + QChar(u'A' + account);
        accountRows << u"(0, ?, ?, ?, 'FC', '    -    -    -    ', '  -  ', ?, ?, 0)"_s;
        accounts << table << account << workingDate << name << name;
        nameRows << u"(?, ?, ?)"_s;
        names << table << account << name;
    }
    run(db,
        u"INSERT INTO DAT_FAC2 (ID_FAC, COD_MSS, COD_CTA, FCH_FAC, EST_FAC, NTR_FAC, FTR_FAC, "
        "NOM_TEMP, NOM_ORG, COD_EDM) VALUES "_s +
            accountRows.join(u", "_s),
        accounts);
    run(db,
        u"INSERT INTO DAT_CUENTA (COD_MSS, COD_CTA, NOM_TEMP) VALUES "_s + nameRows.join(u", "_s),
        names);
}

bool TableAccounts::anyInUse(const QSqlDatabase &db, int table)
{
    return exists(db, u"SELECT 1 FROM DAT_FAC2 WHERE COD_MSS = ? AND EST_FAC <> 'FC'"_s, {table});
}

void TableAccounts::remove(const QSqlDatabase &db, int table)
{
    // Only free accounts are deleted; one a station claims at this moment is
    // either waited for (and then kept, being in use) or finds its row gone.
    run(db, u"DELETE FROM DAT_FAC2 WHERE COD_MSS = ? AND EST_FAC = 'FC'"_s, {table});
    // Any row still there after the free ones are deleted is in use; the refusal comes before any
    // names or routes are deleted.
    if (exists(db, u"SELECT 1 FROM DAT_FAC2 WHERE COD_MSS = ?"_s, {table}))
        throw RowRefusal(inUseRefusal());
    run(db, u"DELETE FROM DAT_CUENTA WHERE COD_MSS = ?"_s, {table});
    run(db, u"DELETE FROM DAT_RIO WHERE COD_MSS = ?"_s, {table});
}

QString TableAccounts::inUseRefusal()
{
    return u"Esta Mesa no se puede eliminar, porque tiene Cuentas abiertas o pendientes.\r\n"
           u"Cierre o cancele esas cuentas y repita la operacion."_s;
}

} // namespace quendra
