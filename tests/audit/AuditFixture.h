#pragma once

#include "MainWindowFixture.h"
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "audit/AuditMainWindow.h"
#include "frame/Money.h"

#include <QDate>
#include <memory>

// One invoice of a test history; what a test does not set keeps these values.
struct TestInvoice
{
    QDate date;
    QString state = QStringLiteral("FC");
    int kind = 1; // 1 local, 2 delivery
    int customer = 1;
    int subCustomer = 1;
    int shift = 1;
    double total = 0;
    int minutes = 0; // TDE_FAC
    int courier = 0;
    int company = 0;
    int receipt = 0; // COD_NCCL
    int table = 0;
    double tax = 0;
    double cash = 0;
    double card = 0;
    double surcharge1 = 0;
    double surcharge2 = 0;
    QString customerName = {};
    int currency = 1; // COD_MND: 1 RD$, 2 US$, 3 EU$
    double usRate = 58.5;
    double euroRate = 63.25;
};

// A program folder with a fresh database, the report templates, a recording
// message responder and a fixed clock (15 March 2015, 10:00), plus AUDITORIA's
// main window logged in as a user of a chosen group.
class AuditFixture : public MainWindowFixture<quendra::AuditMainWindow>
{
public:
    static inline const QDate Today = QDate(2015, 3, 15);

    AuditFixture();

    quendra::AuditMainWindow &startAs(int group);
    int userId() const { return m_user; }

    int addShift(const QString &name);
    int addSector(const QString &name, int distance);
    int addCustomer(const QString &name, int sector, const QString &document = {},
                    const QString &phone = {});
    int addSubCustomer(int customer, const QString &name, const QString &extension = {});
    int addCompany(const QString &name, const QString &document);
    int addCourier(const QString &name);
    int addTable(const QString &name);
    int addInvoice(const TestInvoice &invoice);
    void addLine(int invoice, int product, int quantity, double price);
    int addProduct(const QString &code, const QString &name, int opening = 0);
    // A line taken off an order (type 1) or of a cancelled account (type 3).
    void addRemovedLine(int owner, int type, int product, int quantity, double price);
    int addCancellation(int user, const QDate &date, const QString &time, double total);
    int addCashCount(const QDate &date, int shift, double cash, double payments, double cards,
                     double invoicedCash, double invoicedCards);
    int addComplaint(const QDate &date, int customer, const QString &text);
    // A receipt series with `count` numbers of which the first `used` are used;
    // returns the series; its numbers' ids follow in order.
    int addReceiptSeries(int type, int count, int used, int minimum);
    int receiptNumber(int series, int index) const;
    int addCount(const QDate &date, int shift);
    void addCountLine(int count, int product, int stock, int received, int entries, int outputs,
                      int counted);
    int addShiftAdjustment(const QDate &date, int shift);
    void addShiftAdjustmentLine(int adjustment, int product, int quantity);

    QVariant value(const QString &sql, const QVariantList &binds = {}) const;

private:
    int insert(const QString &sql, const QVariantList &binds);

    int m_user = 0;
};
