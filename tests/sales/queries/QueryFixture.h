#pragma once

#include "MainWindowFixture.h"
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"

#include <QAction>
#include <QDate>
#include <memory>

// One invoice of a test; what a test leaves out keeps these values.
struct QueryInvoice
{
    QDate date;
    QString state = QStringLiteral("FC");
    int currency = 1; // 1 RD$, 2 US$, 3 EU$
    double usRate = 58.5;
    double euroRate = 63.25;
    double total = 0;
    double tax = 0;
    double cash = 0;
    double card = 0;
    double change = 0;
    int shift = 1;
    int customer = 1;
    int subCustomer = 1;
    int courier = 0;
    int modifiedBy = 0; // COD_USR2
    double difference = 0;
    QString number = {};
};

// A fresh program folder with VENTAS logged in as a user of the given group,
// the query windows on its menus, the report templates, a fixed clock
// (10 March 2026, 10:00) and recorded messages.
class QueryFixture : public MainWindowFixture<quendra::SalesMainWindow>
{
public:
    static inline const QDate Today = QDate(2026, 3, 10);

    QueryFixture();

    quendra::SalesMainWindow &startAs(int group);
    bool started() const { return m_main != nullptr; }
    int userId() const { return m_user; }
    int addInvoice(const QueryInvoice &invoice);
    void addLine(int invoice, int product, int quantity, double price);
    int addProduct(const QString &name);
    int addGroup(const QString &name, const QList<int> &products);
    int addShift(const QString &name);
    int addCustomer(const QString &name, const QString &phone);
    int addSubCustomer(int customer, const QString &name);
    int addCourier(const QString &name);

    // With QUENDRA_SHOTS set, saves a picture of the window there.
    static void shoot(QWidget *window, const QString &name);

private:
    int insert(const QString &sql, const QVariantList &binds);

    int m_user = 0;
};
