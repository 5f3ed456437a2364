#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Small, explicit rows for the invoice and dispatch tests.
namespace invoicerows {

struct Invoice
{
    QString number; // IDN_FAC
    int kind = 2;   // COD_TFC
    QString state = QStringLiteral("FC");
    int customer = 1; // COD_CLT
    QString customerName = QStringLiteral("CLIENTE GENERAL");
    QDate date{2026, 3, 10}; // FCH_FAC
    QString takenAt;         // HRA_FAC
    int company = 0;         // COD_CCMP
    int stamp = 1;           // COD_EDM
    double total = 100;      // TOT_FAC
};

qint64 addInvoice(const QSqlDatabase &db, const Invoice &invoice);
// A line of an invoice (FAC_DTA) or a working line under its id (FAC_DTA12).
void addLine(const QSqlDatabase &db, const QString &table, qint64 invoiceId, const QString &product,
             int quantity, double price);
// Delivery persons "DELIVERY 1" ... "DELIVERY n" with ids 1..n; those listed
// in `notOffered` have APL_DVY 0.
void addDeliveryPersons(const QSqlDatabase &db, int count, const QList<int> &notOffered = {});
int addCustomer(const QSqlDatabase &db, const QString &name, const QString &phone);

} // namespace invoicerows
