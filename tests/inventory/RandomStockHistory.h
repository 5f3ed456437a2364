#pragma once

#include <QDate>
#include <QList>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QString>

// A reproducible random stream of the writes that move stock, made the way the
// programs make them: invoice closings (also abandoned half way, and lines
// written before their header), voids and their reversal at any age, invoices
// moved between days, line edits and deletions, counts started, saved, edited,
// cancelled and deleted, adjustments, opening balances. Each step writes
// through the connection it is given (one station or another).
class RandomStockHistory
{
public:
    RandomStockHistory(quint32 seed, QList<int> products, QList<int> shifts, QDate first,
                       QDate last);

    // Makes one random write; returns what it did, for failure messages.
    QString step(const QSqlDatabase &db);

    QDate someDate();
    int someProduct();
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }

private:
    QString closeInvoice(const QSqlDatabase &db);
    QString changeInvoice(const QSqlDatabase &db);
    QString changeInvoiceLine(const QSqlDatabase &db);
    QString deleteInvoice(const QSqlDatabase &db);
    QString saveDocument(const QSqlDatabase &db, bool count);
    QString changeDocument(const QSqlDatabase &db, bool count);
    QString changeOpening(const QSqlDatabase &db);

    std::pair<QDate, int> freeSlot(const QSqlDatabase &db, bool count);
    int lineProduct();
    int quantity();
    int pick(const QList<int> &ids);
    int workingId();

    QRandomGenerator m_random;
    QList<int> m_products;
    QList<int> m_shifts;
    QDate m_first;
    int m_days;
    QList<int> m_invoices;
    QList<int> m_goneInvoices; // deleted or renumbered: lines may still carry their keys
    QList<int> m_counts;
    QList<int> m_adjustments;
};
