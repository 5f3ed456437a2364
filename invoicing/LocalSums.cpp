#include "LocalSums.h"

#include "Currency.h"
#include "frame/Db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

namespace {

// A function, not a constant: statements of other files build their sums
// while their own constants are initialised.
QString convertedSuffix()
{
    return u"_X"_s;
}

// A whole number as the engines return it: a number, or its decimal text.
qint64 wholeOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return std::llround(value.toDouble());
    bool whole = false;
    const qint64 n = value.toLongLong(&whole);
    if (whole || value.isNull())
        return n;
    return Money::fromVariant(value).units() / Money::Scale;
}

} // namespace

QString LocalSums::sum(const QString &expression, const QString &alias) const
{
    const QString local = m_invoice + u".COD_MND = "_s + QString::number(int(Currency::Local));
    const QString rate = u"CASE WHEN "_s + m_invoice + u".COD_MND = "_s +
                         QString::number(int(Currency::UsDollar)) + u" THEN "_s + m_invoice +
                         u".TUS_FAC ELSE "_s + m_invoice + u".TEU_FAC END"_s;
    const QString units = u"ROUND(("_s + expression + u") * 10000)"_s;
    // Whole units add up exactly on both engines, however many rows.
    return u"SUM(CASE WHEN "_s + local + u" THEN "_s + units + u" ELSE 0 END) AS "_s + alias +
           u", SUM(CASE WHEN "_s + local + u" THEN 0 ELSE CAST("_s + units +
           u" AS INTEGER) * CAST(ROUND(("_s + rate + u") * 10000) AS INTEGER) END) AS "_s + alias +
           convertedSuffix();
}

Money LocalSums::localAmount(const QVariant &local, const QVariant &converted)
{
    return Money::fromUnits(wholeOf(local) + divideRoundHalfEven(wholeOf(converted), Money::Scale));
}

QList<QVariantMap> LocalSums::read(const QSqlDatabase &db, const QString &sql,
                                   const QVariantList &binds, const QStringList &moneyColumns)
{
    QSqlQuery q = run(db, sql, binds);
    const QSqlRecord record = q.record();
    struct Column
    {
        QString name;
        int at;
        int converted; // the second column of a money sum; -1 for a plain column
    };
    QList<Column> columns;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (moneyColumns.contains(name))
            columns.append({name, i, record.indexOf(name + convertedSuffix())});
        else if (!name.endsWith(convertedSuffix()) ||
                 !moneyColumns.contains(name.chopped(convertedSuffix().size())))
            columns.append({name, i, -1});
    }
    QList<QVariantMap> rows;
    while (q.next()) {
        QVariantMap row;
        for (const Column &c : columns) {
            row.insert(c.name,
                       c.converted < 0
                           ? q.value(c.at)
                           : QVariant::fromValue(localAmount(q.value(c.at), q.value(c.converted))));
        }
        rows << row;
    }
    return rows;
}

} // namespace quendra::invoicing
