#pragma once

#include "frame/Money.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>

namespace quendra::invoicing {

// Money summed over invoices of several currencies, in local currency, exactly
// and in one pass: the one way every program adds invoice amounts. Each sum is
// two columns: the amounts of local-currency invoices in 1/10 000 units, and
// the amounts of the others times their own invoice's rate (dollars at
// TUS_FAC, anything else at TEU_FAC), in units of units; read() adds the two
// with one rounding, half to even. So a day's dollar sales at several rates
// are worth what their invoices are worth together, and the statement groups
// by its own keys alone.
class LocalSums
{
public:
    // The invoice table (or alias) whose currency and rates apply.
    explicit LocalSums(QString invoice) : m_invoice(std::move(invoice)) {}

    // The two columns of the sum of `expression`, named `alias` and alias + "_X".
    QString sum(const QString &expression, const QString &alias) const;

    // Every row of the statement, by column name. A money column with its
    // "_X" column beside it is read back as one Money value
    // (QVariant::fromValue); any other column as the engine returns it.
    static QList<QVariantMap> read(const QSqlDatabase &db, const QString &sql,
                                   const QVariantList &binds, const QStringList &moneyColumns);
    // A sum's two columns as one amount.
    static Money localAmount(const QVariant &local, const QVariant &converted);

private:
    QString m_invoice;
};

} // namespace quendra::invoicing
