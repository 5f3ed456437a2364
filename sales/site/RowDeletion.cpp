/*
 * Deletes one master row. The refusal is checked before asking and again inside the transaction,
 * and the dependent rows are removed before the row itself. Every refusal or database error ends
 * with a message and false.
 */
#include "RowDeletion.h"

#include "RowRefusal.h"
#include "frame/Db.h"
#include "frame/Messages.h"

using namespace Qt::StringLiterals;

namespace quendra {

bool RowDeletion::run(QWidget *parent, const QSqlDatabase &db) const
{
    try {
        if (const QString why = refusal ? refusal() : QString(); !why.isEmpty()) {
            Messages::error(parent, why);
            return false;
        }
        if (!Messages::confirm(parent, question))
            return false;
        Transaction transaction(db);
        // Asked again inside the transaction; the throw skips commit, so nothing is deleted.
        if (const QString why = refusal ? refusal() : QString(); !why.isEmpty())
            throw RowRefusal(why);
        // Dependent rows go before the row itself, in the same transaction.
        if (dependents)
            dependents();
        // Table and key names come from the window's code, never from input.
        quendra::run(db, u"DELETE FROM "_s + table + u" WHERE "_s + keyColumn + u" = ?"_s, {key});
        transaction.commit();
        return true;
    } catch (const RowRefusal &r) {
        Messages::error(parent, r.message());
    } catch (const DbError &e) {
        Messages::error(parent, e.userText());
    }
    return false;
}

} // namespace quendra
