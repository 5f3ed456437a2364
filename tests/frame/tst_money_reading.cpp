#include "frame/Money.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Money::fromVariant is the one reader of stored and computed amounts: every
// form the engines and the programs hand it reads as the same amount.
class MoneyReadingTest : public QObject
{
    Q_OBJECT
private slots:
    void readings_data();
    void readings();
};

void MoneyReadingTest::readings_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("units");
    const Money amount = Money::fromUnits(3770000); // 377.00
    QTest::newRow("double (SQLite REAL)") << QVariant(377.0) << qint64(3770000);
    QTest::newRow("decimal text (MariaDB DECIMAL)") << QVariant(u"377.0000"_s) << qint64(3770000);
    QTest::newRow("integer") << QVariant(377) << qint64(3770000);
    QTest::newRow("long integer") << QVariant(qlonglong(377)) << qint64(3770000);
    // A sum read back by LocalSums: once read as 0.00 here, so the daily
    // sales turned to zero when their reader switched to this one.
    QTest::newRow("Money held in a variant") << QVariant::fromValue(amount) << qint64(3770000);
    QTest::newRow("negative Money held") << QVariant::fromValue(Money::fromUnits(-1)) << qint64(-1);
    QTest::newRow("double, shortest text") << QVariant(0.1 + 0.2) << qint64(3000);
    QTest::newRow("negative decimal text") << QVariant(u"-0.0050"_s) << qint64(-50);
    QTest::newRow("null") << QVariant() << qint64(0);
    QTest::newRow("null double") << QVariant(QMetaType::fromType<double>()) << qint64(0);
    QTest::newRow("empty text") << QVariant(QString()) << qint64(0);
}

void MoneyReadingTest::readings()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, units);
    QCOMPARE(Money::fromVariant(value).units(), units);
}

QTEST_MAIN(MoneyReadingTest)
#include "tst_money_reading.moc"
