#pragma once

#include "RecordingResponder.h"
#include "TestDatabase.h"
#include "frame/Money.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <memory>

namespace quendra {
class InventoryMainWindow;
}

// A fresh initialised database with a fixed clock, and the few rows each
// inventory test builds its case from.
class InventoryFixture
{
public:
    static const QDate Today; // the workstation's calendar date in every test

    InventoryFixture();
    ~InventoryFixture();

    quendra::test::TestDatabase database;
    QSqlDatabase db() const { return database.db(); }
    QString unavailable() const { return database.unavailable(); }

    int addUnit(const QString &name, const QString &symbol);
    int addClassification(const QString &name, bool direct = false);
    void addPresentation(int classification, int number, const QString &name,
                         quendra::Money price = {}, bool direct = false,
                         bool defaultProduct = false);
    int addProduct(int classification, int presentation, const QString &name, int opening,
                   bool listed = true, int unit = 0);
    int addShift(const QString &name);
    void setWorkingDate(const QDate &date);

    int addInvoice(const QDate &date, int shift, const QString &state = QStringLiteral("FC"));
    void addSale(int invoice, int product, int quantity);
    int addCount(const QDate &date, int shift, const QString &state = QStringLiteral("PR"));
    void addCountLine(int count, int product, int stock, int entries, int outputs, int counted);
    int addAdjustment(const QDate &date, int shift);
    void addAdjustmentLine(int adjustment, int product, int quantity);

    int rows(const QString &sql, const QVariantList &binds = {}) const;
    QVariant value(const QString &sql, const QVariantList &binds = {}) const;
    QStringList logTexts() const;

    // The main window as a logged-in user of the group would have it.
    std::unique_ptr<quendra::InventoryMainWindow> mainWindow(int group = 1, int userId = 1);

private:
    int insert(const QString &sql, const QVariantList &binds);
};
