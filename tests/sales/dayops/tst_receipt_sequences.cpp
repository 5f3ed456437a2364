/*
 * Exercises SequenceStore and ReceiptNumbers against a real test database. Creating a sequence
 * stores one DAT_NCF row and expands it into one NCF_CTL row per number, inserted in statements of
 * up to a hundred. A draft is refused before anything is written, and create checks again when it
 * writes, so a clash that appears after an earlier check is still caught. A failure part-way
 * leaves no rows, and a sequence with a used number cannot be removed. The pool hands out free
 * numbers in order, and claiming a number succeeds only once. init empties both tables before
 * every test, and several tests open a second connection to act as another station.
 */
#include "DatabaseTrap.h"
#include "TestDatabase.h"

#include "frame/Connection.h"
#include "frame/Db.h"
#include "invoicing/ReceiptNumbers.h"
#include "receipts/SequenceStore.h"
#include "schema/Initializer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using invoicing::ReceiptNumbers;

namespace {

// Returns a sequence's numbers ordered by their row key, so tests compare both the content and the
// order in which the numbers were inserted.
QStringList numbersOf(const QSqlDatabase &db, qint64 sequenceId)
{
    QStringList out;
    QSqlQuery q =
        run(db, u"SELECT NCF_NCF FROM NCF_CTL WHERE COD_NCF = ? ORDER BY ID_NCCL"_s, {sequenceId});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The table name is appended to the SQL text rather than bound, so callers pass fixed names only.
int rows(const QSqlDatabase &db, const QString &table)
{
    return scalar(db, u"SELECT COUNT(*) FROM "_s + table).toInt();
}

} // namespace

class TestReceiptSequences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void expandsIntoItsNumbers();
    void hundredNumbersAStatement_data();
    void hundredNumbersAStatement();
    void eachFormStoredAsItself_data();
    void eachFormStoredAsItself();
    void refusedBeforeAnythingIsWritten_data();
    void refusedBeforeAnythingIsWritten();
    void anotherStationsNumbersClash();
    void failureHalfWayKeepsNothing();
    void usedSequenceIsNotDeleted();
    void poolHandsOutInOrder();
    void minimumCountsTheNumberBeingAssigned();
    void secondClaimOfANumberLoses();
    void longSequenceIsStoredSliceBySlice();

private:
    // Wraps SequenceStore::create with minimum defaulting to 0, and returns the new sequence's
    // ID_NCF, which the tests use as COD_NCF in NCF_CTL.
    qint64 create(const QString &start, qint64 quantity, int type, int minimum = 0)
    {
        return SequenceStore::create(
            m_db->db(),
            {.start = start, .quantity = quantity, .minimum = minimum, .receiptType = type}, 1);
    }

    // Held for the whole test case and reset in cleanupTestCase, so the database goes away before
    // the process exits.
    std::unique_ptr<test::TestDatabase> m_db;
};

void TestReceiptSequences::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    // The schema is built without demo data, so the sequence tables start out holding only what
    // the tests insert.
    schema::initialize(m_db->db(), {.demo = false, .adminPassword = u"clave-de-prueba"_s});
}

void TestReceiptSequences::cleanupTestCase()
{
    m_db.reset();
}

void TestReceiptSequences::init()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    // Every test starts with no sequences and no numbers, so row counts and clash checks see only
    // what the test itself creates.
    run(m_db->db(), u"DELETE FROM NCF_CTL"_s);
    run(m_db->db(), u"DELETE FROM DAT_NCF"_s);
}

void TestReceiptSequences::expandsIntoItsNumbers()
{
    // Three numbers, type 1, minimum 2; the long-form start ends its prefix in "02", which matches
    // type 1.
    const qint64 id = create(u"A010010010200000001"_s, 3, 1, 2);
    QCOMPARE(numbersOf(m_db->db(), id),
             QStringList(
                 {u"A010010010200000001"_s, u"A010010010200000002"_s, u"A010010010200000003"_s}));
    // DAT_NCF keeps the normalised start, the type, the count and the minimum exactly as given.
    const auto sequence = firstRow(
        m_db->db(), u"SELECT INC_NCF, COD_TIP, CNT_NCF, MIN_NCF FROM DAT_NCF WHERE ID_NCF = ?"_s,
        {id});
    QCOMPARE(sequence->value(0).toString(), u"A010010010200000001"_s);
    QCOMPARE(sequence->value(1).toInt(), 1);
    QCOMPARE(sequence->value(2).toInt(), 3);
    QCOMPARE(sequence->value(3).toInt(), 2);
    // Every number starts free, with the stamp of a generated row.
    QCOMPARE(scalar(m_db->db(),
                    u"SELECT COUNT(*) FROM NCF_CTL WHERE COD_NCF = ? AND USD_NCF = 0 "
                    "AND COD_EDM = 0"_s,
                    {id})
                 .toInt(),
             3);
}

void TestReceiptSequences::hundredNumbersAStatement_data()
{
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<int>("statements");
    QTest::addColumn<QString>("last");

    // At a hundred numbers per statement, 250 numbers take 100 + 100 + 50, which is three
    // statements. 101 numbers take two statements, and zero numbers take none and store nothing.
    QTest::newRow("250 numbers") << qint64(250) << 3 << u"B0100000250"_s;
    QTest::newRow("exactly 100") << qint64(100) << 1 << u"B0100000100"_s;
    QTest::newRow("101") << qint64(101) << 2 << u"B0100000101"_s;
    QTest::newRow("one") << qint64(1) << 1 << u"B0100000001"_s;
    QTest::newRow("none") << qint64(0) << 0 << QString();
}

void TestReceiptSequences::hundredNumbersAStatement()
{
    QFETCH(qint64, quantity);
    QFETCH(int, statements);
    QFETCH(QString, last);

    const QSqlDatabase db = m_db->db();
    // The DAT_NCF row is inserted by hand inside a caller-owned transaction, so generateNumbers is
    // tested alone, without create's checks.
    Transaction transaction(db);
    const qint64 id = insertedId(run(db,
                                     u"INSERT INTO DAT_NCF (INC_NCF, COD_TIP, CNT_NCF, "
                                     "USD_NCF, MIN_NCF, COD_EDM) VALUES (?, 2, ?, 0, 0, 1)"_s,
                                     {u"B0100000001"_s, quantity}));
    // generateNumbers returns how many INSERT statements it ran.
    QCOMPARE(SequenceStore::generateNumbers(
                 db, id,
                 {.start = u"B0100000001"_s, .quantity = quantity, .minimum = 0, .receiptType = 2}),
             statements);
    transaction.commit();
    const QStringList numbers = numbersOf(db, id);
    QCOMPARE(numbers.size(), int(quantity));
    if (quantity > 0) {
        QCOMPARE(numbers.last(), last);
        // Ascending keys are ascending serials.
        QStringList sorted = numbers;
        // All the numbers share one width, so sorting them as strings gives serial order.
        sorted.sort();
        QCOMPARE(numbers, sorted);
    }
}

void TestReceiptSequences::eachFormStoredAsItself_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("numbers");

    // Crossing from 99 to 100 keeps the zero padding, so each number stays 19 characters.
    QTest::newRow("19 characters, serial crossing 99")
        << u"A010010011500000099"_s << 3
        << QStringList{u"A010010011500000099"_s, u"A010010011500000100"_s,
                       u"A010010011500000101"_s};
    QTest::newRow("11-character series")
        << u"B0100000001"_s << 2
        << QStringList{u"B0100000001"_s, u"B0100000002"_s, u"B0100000003"_s};
    // Electronic serials carry on past 99999999 into their ninth and tenth digits.
    QTest::newRow("13-character electronic beyond eight digits")
        << u"E320099999999"_s << 1
        << QStringList{u"E320099999999"_s, u"E320100000000"_s, u"E320100000001"_s};
    // A lower-case start is stored upper-cased, both in the numbers and as INC_NCF.
    QTest::newRow("typed in lower case")
        << u"b1400000008"_s << 4
        << QStringList{u"B1400000008"_s, u"B1400000009"_s, u"B1400000010"_s};
}

void TestReceiptSequences::eachFormStoredAsItself()
{
    QFETCH(QString, start);
    QFETCH(int, type);
    QFETCH(QStringList, numbers);

    const qint64 id = create(start, 3, type);
    QCOMPARE(numbersOf(m_db->db(), id), numbers);
    // INC_NCF holds the normalised first number rather than the typed text.
    QCOMPARE(scalar(m_db->db(), u"SELECT INC_NCF FROM DAT_NCF WHERE ID_NCF = ?"_s, {id}).toString(),
             numbers.first());
}

void TestReceiptSequences::refusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("refusal"); // empty: accepted

    // The message for a start that parse refuses; its two lines are joined by CR LF, and it must
    // match exactly.
    const QString badForm =
        u"El Inicio de la Secuencia no es un Numero de Comprobante Fiscal valido.\r\n"
        "Debe ser una letra y 18 digitos, una letra y 10 digitos, o E y 12 digitos."_s;
    QTest::newRow("not a number") << u"B01000001"_s << qint64(5) << 2 << badForm;
    // "B01" carries type digits 01, which belong to type 2, so asking for type 1 is refused and
    // the message names both codes.
    QTest::newRow("type digits of another type")
        << u"B0100000001"_s << qint64(5) << 1
        << u"El Inicio de la Secuencia no corresponde al Tipo seleccionado:\r\n"
           "su tipo es 01 y para este Tipo debe ser 02."_s;
    // Serial 99999999 plus three numbers would need 100000001, which is past the eight serial
    // digits; the message names the last possible number instead.
    QTest::newRow("19 characters, last serial past 8 digits")
        << u"A010010010299999999"_s << qint64(3) << 1
        << u"La Cantidad no cabe en la Secuencia: el ultimo numero posible es "
           "A010010010299999999."_s;
    // 99999998 + 3 - 1 = 100000000, one past the last serial. Starting at 99999997, as in the next
    // row, ends exactly on 99999999 and is accepted.
    QTest::newRow("series, last serial past 8 digits")
        << u"B0199999998"_s << qint64(3) << 2
        << u"La Cantidad no cabe en la Secuencia: el ultimo numero posible es B0199999999."_s;
    QTest::newRow("series, up to the last serial")
        << u"B0199999997"_s << qint64(3) << 2 << QString();
    // The stored sequence holds B0100000001 to B0100000010. Starting at 8 with ten numbers
    // overlaps from 8, the first clash named.
    QTest::newRow("overlaps the stored sequence's end")
        << u"B0100000008"_s << qint64(10) << 2
        << u"La Secuencia incluye numeros ya registrados; el primero es B0100000008."_s;
    // Starting at serial 0 covers 1 to 10, and the clash reported is the lowest stored number,
    // B0100000001.
    QTest::newRow("covers the stored sequence")
        << u"B0100000000"_s << qint64(50) << 2
        << u"La Secuencia incluye numeros ya registrados; el primero es B0100000001."_s;
    QTest::newRow("right after the stored sequence")
        << u"B0100000011"_s << qint64(5) << 2 << QString();
    // Clashes compare the whole normalised text, so the long form with the same type and serial is
    // a different number.
    QTest::newRow("the same digits in the long form")
        << u"A010010010100000001"_s << qint64(5) << 2 << QString();
    // With zero numbers nothing can overlap; create is then expected to store no numbers.
    QTest::newRow("no quantity: nothing to clash")
        << u"B0100000001"_s << qint64(0) << 2 << QString();
}

void TestReceiptSequences::refusedBeforeAnythingIsWritten()
{
    QFETCH(QString, start);
    QFETCH(qint64, quantity);
    QFETCH(int, type);
    QFETCH(QString, refusal);

    const QSqlDatabase db = m_db->db();
    // Every row runs against the same stored sequence, B0100000001 to B0100000010 of type 2.
    create(u"B0100000001"_s, 10, 2);
    const SequenceDraft draft{
        .start = start, .quantity = quantity, .minimum = 0, .receiptType = type};
    // An empty string from refusal means the draft is accepted; create is then called for real and
    // must store exactly the quantity.
    QCOMPARE(SequenceStore::refusal(db, draft, true), refusal);
    if (refusal.isEmpty()) {
        const qint64 id = SequenceStore::create(db, draft, 1);
        QCOMPARE(numbersOf(db, id).size(), int(quantity));
        return;
    }
    // create throws DbError carrying the same message that refusal gives.
    try {
        SequenceStore::create(db, draft, 1);
        QFAIL("a refused sequence was created");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), refusal);
    }
    // After a refusal only the stored sequence remains: one DAT_NCF row and its ten numbers.
    QCOMPARE(rows(db, u"DAT_NCF"_s), 1);
    QCOMPARE(rows(db, u"NCF_CTL"_s), 10);
}

void TestReceiptSequences::anotherStationsNumbersClash()
{
    // A second connection stands for another station, with its own session and transactions.
    QSqlDatabase other = m_db->openSecondConnection();
    // The second station's screen was checked before the first one saved.
    const SequenceDraft draft{
        .start = u"E310000000010"_s, .quantity = 20, .minimum = 0, .receiptType = 2};
    // The other station's check passes because nothing overlapping has been stored yet.
    QCOMPARE(SequenceStore::refusal(other, draft, true), QString());
    // The first station now stores serials 25 to 34, overlapping the draft's 10 to 29 from 25 on.
    create(u"E310000000025"_s, 10, 2);
    try {
        // create checks again as it writes, so the earlier passing check does not let overlapping
        // numbers in.
        SequenceStore::create(other, draft, 1);
        QFAIL("an overlapping sequence was created");
    } catch (const DbError &e) {
        QCOMPARE(e.message(),
                 u"La Secuencia incluye numeros ya registrados; el primero es E310000000025."_s);
    }
    // Only the first station's sequence and its ten numbers exist.
    QCOMPARE(rows(m_db->db(), u"DAT_NCF"_s), 1);
    QCOMPARE(rows(m_db->db(), u"NCF_CTL"_s), 10);
}

void TestReceiptSequences::failureHalfWayKeepsNothing()
{
    const QSqlDatabase db = m_db->db();
    // The second statement's rows fail, after the first hundred went in.
    failWhen(db, u"TRAP_NCF"_s, u"INSERT"_s, u"NCF_CTL"_s, u"NEW.NCF_NCF = 'B0100000180'"_s);
    // B0100000180 is the 180th number, so it falls in the second statement of a hundred. create
    // must throw and take back everything, including the first hundred numbers and the DAT_NCF
    // row.
    QVERIFY_THROWS_EXCEPTION(DbError, create(u"B0100000001"_s, 250, 2));
    // The trap is removed before the checks, otherwise the repeated create below would fail on the
    // same row.
    stopFailing(db, u"TRAP_NCF"_s);
    QCOMPARE(rows(db, u"DAT_NCF"_s), 0);
    QCOMPARE(rows(db, u"NCF_CTL"_s), 0);
    // Nothing of it is left to clash with the same sequence typed again.
    QCOMPARE(numbersOf(db, create(u"B0100000001"_s, 250, 2)).size(), 250);
}

void TestReceiptSequences::usedSequenceIsNotDeleted()
{
    const QSqlDatabase db = m_db->db();
    // Two sequences: the B01 one, which gets a used number, and the B02 one, which does not.
    const qint64 used = create(u"B0100000001"_s, 5, 2);
    const qint64 unused = create(u"B0200000001"_s, 5, 1);
    QSqlDatabase other = m_db->openSecondConnection();
    // Another station closes an invoice with the sequence's second number.
    const qint64 second =
        scalar(db, u"SELECT ID_NCCL FROM NCF_CTL WHERE NCF_NCF = 'B0100000002'"_s).toLongLong();
    // claim takes the NCF_CTL row key, and its true result means this call marked the number used.
    QVERIFY(ReceiptNumbers::claim(other, second));

    QVERIFY(SequenceStore::hasUsedNumbers(db, used));
    // A single used number among five keeps the whole sequence: remove reports HasUsedNumbers and
    // leaves DAT_NCF and all five numbers in place.
    QCOMPARE(SequenceStore::remove(db, used), SequenceStore::Removal::HasUsedNumbers);
    QCOMPARE(numbersOf(db, used).size(), 5);
    QVERIFY(exists(db, u"SELECT 1 FROM DAT_NCF WHERE ID_NCF = ?"_s, {used}));

    QVERIFY(!SequenceStore::hasUsedNumbers(db, unused));
    // A sequence with no used numbers goes away together with every one of its numbers.
    QCOMPARE(SequenceStore::remove(db, unused), SequenceStore::Removal::Removed);
    QVERIFY(numbersOf(db, unused).isEmpty());
    QVERIFY(!exists(db, u"SELECT 1 FROM DAT_NCF WHERE ID_NCF = ?"_s, {unused}));
}

void TestReceiptSequences::poolHandsOutInOrder()
{
    const QSqlDatabase db = m_db->db();
    // Two type-1 sequences in different forms, with a type-2 sequence created between them.
    const qint64 first = create(u"B0200000001"_s, 2, 1);
    create(u"B0100000001"_s, 3, 2);
    const qint64 second = create(u"E320000000001"_s, 2, 1);

    // Sequences are handed out in the order they were expanded, each in its own form.
    QStringList handedOut;
    // firstFree returns the next free number of the type, or nothing once none is left. Each
    // number is claimed so that the following call moves on.
    while (const auto next = ReceiptNumbers::firstFree(db, 1)) {
        handedOut << next->text;
        // The B02 numbers come from the first type-1 sequence and the E32 numbers from the second;
        // the type-2 sequence is never touched here.
        QCOMPARE(next->sequence, next->text.startsWith(u'E') ? second : first);
        QVERIFY(ReceiptNumbers::claim(db, next->id));
    }
    QCOMPARE(handedOut, QStringList({u"B0200000001"_s, u"B0200000002"_s, u"E320000000001"_s,
                                     u"E320000000002"_s}));
    // Type 2 is still untouched, and type 3 has no sequence, so firstFree returns nothing for it.
    QCOMPARE(ReceiptNumbers::firstFree(db, 2)->text, u"B0100000001"_s);
    QVERIFY(!ReceiptNumbers::firstFree(db, 3));
}

void TestReceiptSequences::minimumCountsTheNumberBeingAssigned()
{
    const QSqlDatabase db = m_db->db();
    // Ten numbers with a minimum of 3.
    const qint64 id = create(u"B0100000001"_s, 10, 2, 3);
    QList<bool> reached;
    for (int i = 0; i < 10; ++i) {
        const auto next = ReceiptNumbers::firstFree(db, 2);
        QVERIFY(next);
        // minimumReached is asked before the claim, so the number about to be assigned still
        // counts as free.
        reached << ReceiptNumbers::minimumReached(db, int(id));
        QVERIFY(ReceiptNumbers::claim(db, next->id));
    }
    // Free when assigned: 10, 9, ... 1; the warning from 3 free on.
    QCOMPARE(reached,
             QList<bool>({false, false, false, false, false, false, false, true, true, true}));
}

void TestReceiptSequences::secondClaimOfANumberLoses()
{
    create(u"B0100000001"_s, 2, 2);
    QSqlDatabase other = m_db->openSecondConnection();
    // Showing a free number does not reserve it, so both stations see the same row.
    const auto shown = ReceiptNumbers::firstFree(m_db->db(), 2);
    QCOMPARE(ReceiptNumbers::firstFree(other, 2)->id, shown->id);
    QVERIFY(ReceiptNumbers::claim(other, shown->id));
    // The other station claimed first, so the second claim of that row returns false and this
    // station must ask firstFree again.
    QVERIFY(!ReceiptNumbers::claim(m_db->db(), shown->id));
    // Asked again, firstFree gives the next number, B0100000002.
    QCOMPARE(ReceiptNumbers::firstFree(m_db->db(), 2)->text, u"B0100000002"_s);
}

// A sequence of millions of numbers must not hold one transaction (and every
// other station's closing) for minutes: each slice commits on its own, another
// station writes between two slices, and a stop keeps a consistent sequence.
void TestReceiptSequences::longSequenceIsStoredSliceBySlice()
{
    const QSqlDatabase db = m_db->db();
    // Three slices minus five: two full slices and a third that is five numbers short.
    const SequenceDraft draft{.start = u"B0200000001"_s,
                              .quantity = 3 * SequenceStore::NumbersPerTransaction - 5,
                              .minimum = 0,
                              .receiptType = 2};
    qint64 id = 0;
    {
        // The first slice is stored by hand in its own committed transaction, with CNT_NCF set to
        // one slice, as if an earlier run had stopped after it.
        Transaction transaction(db);
        id = insertedId(run(db,
                            u"INSERT INTO DAT_NCF (INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, "
                            "COD_EDM) VALUES (?, 2, ?, 0, 0, 1)"_s,
                            {draft.start, SequenceStore::NumbersPerTransaction}));
        SequenceStore::generateNumbers(db, id, draft, 0, SequenceStore::NumbersPerTransaction);
        transaction.commit();
    }
    QSqlDatabase other = m_db->openSecondConnection();
    // The other connection's lock wait is cut to 1 second on MariaDB and 0 elsewhere, so an update
    // blocked by a lock held between slices fails at once instead of waiting.
    if (m_db->isMariaDb())
        run(other, u"SET SESSION innodb_lock_wait_timeout = 1"_s);
    else
        setLockWaitLimit(other, 0);
    QList<qint64> heard;
    // expand resumes from the count already stored and runs one slice per transaction. After each
    // slice it calls the callback with the total stored so far, and a false return stops it.
    const qint64 stored = SequenceStore::expand(
        db, id, draft, SequenceStore::NumbersPerTransaction, [&](qint64 done) {
            heard << done;
            // Between two slices nothing is held: this write goes through at once.
            Transaction write(other);
            run(other, u"UPDATE DAT_NCF SET MIN_NCF = MIN_NCF + 1 WHERE ID_NCF = ?"_s, {id});
            write.commit();
            // The callback runs once, after the second slice (two slices stored), and returns
            // false because heard now has one entry, so the third slice is never stored.
            return heard.size() < 1; // stop after the second slice
        });
    QCOMPARE(heard, QList<qint64>{2 * SequenceStore::NumbersPerTransaction});
    QCOMPARE(stored, 2 * SequenceStore::NumbersPerTransaction);
    // Stopped: the sequence counts exactly what it holds.
    QCOMPARE(scalar(db, u"SELECT CNT_NCF FROM DAT_NCF WHERE ID_NCF = ?"_s, {id}).toLongLong(),
             stored);
    // NCF_CTL holds exactly as many numbers as CNT_NCF claims, so the stopped sequence is
    // consistent.
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM NCF_CTL WHERE COD_NCF = ?"_s, {id}).toLongLong(),
             stored);
    // MIN_NCF reads 1: the other station's increment between slices is kept alongside expand's own
    // update of CNT_NCF.
    QCOMPARE(scalar(db, u"SELECT MIN_NCF FROM DAT_NCF WHERE ID_NCF = ?"_s, {id}).toInt(), 1);
    // Going on later stores the rest without a gap or a double.
    QCOMPARE(SequenceStore::expand(db, id, draft, stored, {}), draft.quantity);
    const QStringList numbers = numbersOf(db, id);
    QCOMPARE(numbers.size(), int(draft.quantity));
    // Resuming from the stored count fills the third slice, and the last number equals the start
    // serial plus the quantity minus one.
    QCOMPARE(numbers.last(), u"B0200029995"_s);
    // No number was stored twice across the stop and the resume.
    QCOMPARE(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), numbers.size());
}

QTEST_GUILESS_MAIN(TestReceiptSequences)
#include "tst_receipt_sequences.moc"
