#pragma once

#include <QObject>
#include <memory>

namespace quendra::test {
class TestDatabase;
}

// The demo restaurant is coherent with the rules the programs rely on, and the
// receipt-number view reaches its table.
class TestSchemaDemo : public QObject
{
    Q_OBJECT

public:
    TestSchemaDemo();
    ~TestSchemaDemo() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTableHasItsTenFreeAccounts();
    void everyClassificationHasPresentationOne();
    void defaultProductPresentationsHaveTheirOneProduct();
    void directDetailAndExtrasExist();
    void productsReferToExistingRows();
    void receiptNumbersAreWellFormed();
    void siteDataIsComplete();
    void taxIds_data();
    void taxIds();
    void markingANumberUsedThroughTheViewReachesTheTable();

private:
    std::unique_ptr<quendra::test::TestDatabase> m_db;
};
