#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Years of business written straight into an initialised database for the
// inventory benchmarks: products, invoices (one in fifty voided, two shifts a
// day) with their lines, a closed count a day and a weekly adjustment. The
// rows go in with bulk INSERT ... SELECT statements while the stock summary's
// triggers are off; the summary is then built the way an upgrade builds it.
struct InventoryHistory
{
    int products = 1000;
    qint64 invoices = 1500000;
    qint64 lines = 10000000;
    int days = 1826;
    QDate last{2026, 3, 10};
    // Money on invoices and lines (totals, cash or card, prices and values),
    // most invoices in local currency, one in forty in US dollars and one in
    // ninety-seven in euros at their own rates; off, money columns stay 0.
    bool amounts = false;

    // Prints each phase's time under `engine`.
    void generate(const QSqlDatabase &db, const char *engine) const;
};

// One benchmark figure on stdout.
void say(const char *engine, const QString &what, double ms);
