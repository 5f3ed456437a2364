/*
 * Tests schema::initialize on fresh TestDatabase instances: the tables and view it creates, the
 * fixed reference rows, default customers and settings, the administrator account, repeated runs,
 * refusal of a newer stored version, and the upgrade of keyless tables. It also tests
 * initializeLocalShiftFile on a SQLite file. Most slots build their own TestDatabase, check
 * QUENDRA_REQUIRE_DATABASE, call the local init helper, and query through the schemachecks
 * helpers. referenceRows is the exception: all of its data rows share m_reference, which is
 * created on first use and dropped in cleanupTestCase. InitResult fields are checked alongside the
 * stored rows.
 */
#include "TestSchemaInit.h"

#include "SchemaChecks.h"
#include "TestDatabase.h"
#include "frame/Clock.h"
#include "frame/Connection.h"
#include "frame/Money.h"
#include "frame/SchemaVersion.h"
#include "frame/Secrets.h"
#include "schema/ClusterCheck.h"
#include "schema/DdlRenderer.h"
#include "schema/Initializer.h"
#include "schema/Migrations.h"
#include "schema/Tables.h"

#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace schemachecks;
using quendra::test::TestDatabase;

namespace {

// Reads every row of sql as text, one QStringList per row, so results compare against literals
// like "1" whatever the column type. The column count comes from each row's record.
QList<QStringList> rows(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q = run(db, sql);
    QList<QStringList> out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        out << row;
    }
    return out;
}

// Calls schema::initialize with only demo and the admin password set. Passing an empty QString as
// the password makes initialize generate one, as the administrator slot shows.
schema::InitResult init(const QSqlDatabase &db, bool demo = false,
                        const QString &password = u"Clave.Prueba1"_s)
{
    schema::InitOptions options;
    options.demo = demo;
    options.adminPassword = password;
    return schema::initialize(db, options);
}

} // namespace

TestSchemaInit::TestSchemaInit() = default;
TestSchemaInit::~TestSchemaInit() = default;

// Drops the database that referenceRows builds on first use. If referenceRows never ran,
// m_reference is null and reset does nothing.
void TestSchemaInit::cleanupTestCase()
{
    m_reference.reset();
}

void TestSchemaInit::createsEveryTableColumnAndTheView()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    // A blank database reports version 0 before initialization and kSchemaVersion after it.
    QCOMPARE(schema::storedVersion(t.db()), 0);
    const schema::InitResult r = init(t.db());
    QVERIFY(r.created);
    QCOMPARE(r.fromVersion, 0);
    QCOMPARE(schema::storedVersion(t.db()), kSchemaVersion);

    for (const schema::TableDef &table : schema::sharedTables()) {
        QStringList columns;
        for (const schema::ColumnDef &c : table.columns)
            columns << QString::fromLatin1(c.name);
        // Names every defined column in a SELECT that returns no rows because of WHERE 1 = 0, so
        // the query fails only when a table or column is missing. run reports that as DbError,
        // which is turned into a failure carrying its user text.
        const QString sql = u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s +
                            QString::fromLatin1(table.name) + u" WHERE 1 = 0"_s;
        try {
            run(t.db(), sql);
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.userText()));
        }
    }
    // The spellings the programs use, checked apart from the definitions.
    for (
        const QString &sql :
        {u"SELECT ID_NCCL, COD_NCF, NCF_NCF, USD_NCF, COD_TIP FROM NCF_CTL2"_s,
         u"SELECT HSH_TKN, COD_USR, EXP_TKN FROM SIS_TKN"_s,
         u"SELECT COD_MSS, COD_CTA, NOM_TEMP, NOM_ORG, EDI2_FAC, BLOCK_FAC, CMT_FAC2 FROM DAT_FAC2"_s,
         u"SELECT COD_SCS, TRN_CDE, NOM1_USR, NOM2_USR FROM REX_CDE"_s,
         u"SELECT ID_GPD, NOM_GPD FROM DAT_GPD"_s, u"SELECT COD_GPD, COD_PDT FROM GPD_DTA"_s})
        QVERIFY_THROWS_NO_EXCEPTION(run(t.db(), sql));
}

void TestSchemaInit::referenceRows_data()
{
    // Each row gives a parameterised query, the key to bind and the expected first value as text.
    // Rows built on COUNT(*) expect "1", meaning exactly one matching row, for example one NCF_TIP
    // row for each ID_TNCF from 1 to 5.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QString>("expected");
    const QString group = u"SELECT NOM_USG FROM USR_USG WHERE ID_USG = ?"_s;
    QTest::newRow("group 1") << group << QVariant(1) << u"Administradores"_s;
    QTest::newRow("group 2") << group << QVariant(2) << u"Auditores"_s;
    QTest::newRow("group 3") << group << QVariant(3) << u"Supervisores"_s;
    QTest::newRow("group 4") << group << QVariant(4) << u"Cajeros"_s;
    QTest::newRow("group 5") << group << QVariant(5) << u"Camareros"_s;
    const QString reg = u"SELECT DSC_CJA FROM LPM_CJA WHERE ID_CJA = ?"_s;
    QTest::newRow("register 1") << reg << QVariant(1) << u"CAJA PRINCIPAL"_s;
    QTest::newRow("register 3") << reg << QVariant(3) << u"CAJA MESAS"_s;
    const QString kind = u"SELECT DSC_TIP FROM PMT_TIP WHERE ID_TIP = ?"_s;
    QTest::newRow("amount") << kind << QVariant(1) << u"$"_s;
    QTest::newRow("percent") << kind << QVariant(2) << u"%"_s;
    const QString sign = u"SELECT DSC_OPR FROM PMT_OPR WHERE ID_OPR = ?"_s;
    QTest::newRow("added") << sign << QVariant(1) << u"+"_s;
    QTest::newRow("subtracted") << sign << QVariant(2) << u"-"_s;
    const QString currency = u"SELECT SBL_MND FROM DAT_MND WHERE ID_MND = ?"_s;
    QTest::newRow("RD$") << currency << QVariant(1) << u"RD$"_s;
    QTest::newRow("US$") << currency << QVariant(2) << u"US$"_s;
    QTest::newRow("EU$") << currency << QVariant(3) << u"EU$"_s;
    const QString receipt = u"SELECT COUNT(*) FROM NCF_TIP WHERE ID_TNCF = ?"_s;
    for (int type = 1; type <= 5; ++type)
        QTest::addRow("receipt type %d", type) << receipt << QVariant(type) << u"1"_s;
    QTest::newRow("priority 2") << u"SELECT COUNT(*) FROM CLT_PCT WHERE ID_PCT = ?"_s << QVariant(2)
                                << u"1"_s;
    const QString distance = u"SELECT DSC_DST FROM SCT_DST WHERE ID_DST = ?"_s;
    QTest::newRow("short") << distance << QVariant(1) << u"CORTA"_s;
    QTest::newRow("long") << distance << QVariant(2) << u"LARGA"_s;
    const QString document = u"SELECT DSC_TDCL FROM CCMP_TDCL WHERE ID_TDCL = ?"_s;
    QTest::newRow("RNC") << document << QVariant(1) << u"RNC"_s;
    QTest::newRow("CEDULA") << document << QVariant(2) << u"CEDULA"_s;
    QTest::newRow("open-ended delivery class")
        << u"SELECT COUNT(*) FROM DAT_MDA WHERE FNL_MDA = ?"_s << QVariant(1) << u"1"_s;
}

void TestSchemaInit::referenceRows()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, key);
    QFETCH(QString, expected);
    // One database for the whole table of cases.
    if (!m_reference) {
        // When unavailable() gives a reason, init is skipped but m_reference is kept. Later rows
        // then go straight to the requirement check below instead of trying again.
        m_reference = std::make_unique<TestDatabase>();
        if (m_reference->unavailable().isEmpty())
            init(m_reference->db());
    }
    QUENDRA_REQUIRE_DATABASE(*m_reference);
    QCOMPARE(value(m_reference->db(), sql, {key}).toString(), expected);
}

void TestSchemaInit::defaultCustomersAndSettings()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    init(t.db());
    // Customers 1 and 2 each exist once. Each default CLT_DTA row's ID_SCLT equals its customer's
    // id, so customer 2's is 2. Each COD_SCT must find a DAT_SCT row through the inner join.
    for (int customer : {1, 2}) {
        QCOMPARE(count(t.db(), u"SELECT COUNT(*) FROM DAT_CLT WHERE ID_CLT = ?"_s, {customer}), 1);
        // New orders point at sub-customer 1: the default one of customer 1.
        QCOMPARE(value(t.db(), u"SELECT ID_SCLT FROM CLT_DTA WHERE COD_CLT = ? AND CPD_CLT = 1"_s,
                       {customer})
                     .toInt(),
                 customer);
        QCOMPARE(count(t.db(),
                       u"SELECT COUNT(*) FROM DAT_CLT INNER JOIN DAT_SCT ON "
                       "DAT_CLT.COD_SCT = DAT_SCT.ID_SCT WHERE DAT_CLT.ID_CLT = ?"_s,
                       {customer}),
                 1);
    }
    // DAT_PMT, DAT_SPMT and DAT_CMP each hold exactly one row.
    for (const char *table : {"DAT_PMT", "DAT_SPMT", "DAT_CMP"})
        QCOMPARE(count(t.db(), u"SELECT COUNT(*) FROM "_s + QLatin1StringView(table)), 1);
    // The settings are read by column name from that single DAT_PMT row. VDF1_PMT is compared as
    // Money against 10 × Money::Scale units.
    const auto pmt = firstRow(t.db(), u"SELECT * FROM DAT_PMT"_s);
    QCOMPARE(pmt->value(u"IMP_PMT"_s).toDouble(), 18.0);
    QCOMPARE(pmt->value(u"NOM1_PMT"_s).toString(), u"LEY"_s);
    QCOMPARE(Money::fromVariant(pmt->value(u"VDF1_PMT"_s)), Money::fromUnits(10 * Money::Scale));
    QVERIFY(pmt->value(u"TCS_PMT"_s).toInt() > 0); // 0 would log everybody out at once
    // COD_TRN must point at an existing DAT_TRN row.
    QCOMPARE(count(t.db(), u"SELECT COUNT(*) FROM DAT_TRN WHERE ID_TRN = ?"_s,
                   {pmt->value(u"COD_TRN"_s)}),
             1);
}

void TestSchemaInit::administrator_data()
{
    // Two cases: a password supplied by the caller, and an empty one that initialize must replace
    // with a generated password.
    QTest::addColumn<QString>("given");
    QTest::newRow("password given") << u"Mi.Clave-2024"_s;
    QTest::newRow("password generated") << QString();
}

void TestSchemaInit::administrator()
{
    QFETCH(QString, given);
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    const schema::InitResult r = init(t.db(), false, given);
    QVERIFY(r.adminCreated);
    // generatedPassword is filled only when no password was given, and it is then 10 characters
    // long. A given password is used as is, so its own length is expected.
    QCOMPARE(r.generatedPassword.isEmpty(), !given.isEmpty());
    const QString password = given.isEmpty() ? r.generatedPassword : given;
    QCOMPARE(password.size(), given.isEmpty() ? 10 : given.size());

    // The administrator is the DAT_USR row with ID_USR 1, in group 1, with all three of its flag
    // columns set.
    const auto admin = firstRow(t.db(), u"SELECT * FROM DAT_USR WHERE ID_USR = 1"_s);
    QVERIFY(admin);
    QCOMPARE(admin->value(u"USN_USR"_s).toString(), u"ADMIN"_s);
    QCOMPARE(admin->value(u"NMR_USR"_s).toString(), u"Administrador General del Sistema"_s);
    QCOMPARE(admin->value(u"COD_USG"_s).toInt(), 1);
    QCOMPARE(admin->value(u"EST_USR"_s).toInt(), 1);
    QCOMPARE(admin->value(u"EVL_USR"_s).toInt(), 1);
    QCOMPARE(admin->value(u"EVD_USR"_s).toInt(), 1);
    // CNT_USR must hold a hash that does not contain the password text. verify accepts the
    // password and rejects it with one character appended.
    const QString stored = admin->value(u"CNT_USR"_s).toString();
    QVERIFY(Secrets::isHash(stored));
    QVERIFY(!stored.contains(password));
    QCOMPARE(Secrets::verify(password, stored), Secrets::Match::Yes);
    QCOMPARE(Secrets::verify(password + u"x"_s, stored), Secrets::Match::No);
}

void TestSchemaInit::existingAdministratorIsNeverChanged()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    // The first run creates the administrator, and the row is then edited, including setting
    // EST_USR to 0. A second run with a different password must leave every column of that row
    // unchanged, the stored hash included.
    init(t.db(), false, u"Primera.1"_s);
    run(t.db(), u"UPDATE DAT_USR SET NMR_USR = ?, EST_USR = 0 WHERE ID_USR = 1"_s, {u"Dueño"_s});
    const QVariantList before = administratorRow(t.db());
    const schema::InitResult r = init(t.db(), false, u"Segunda.2"_s);
    QVERIFY(!r.adminCreated);
    QVERIFY(r.generatedPassword.isEmpty());
    QCOMPARE(administratorRow(t.db()), before);
}

void TestSchemaInit::secondRunChangesNothing_data()
{
    // Runs once without and once with the demo data.
    QTest::addColumn<bool>("demo");
    QTest::newRow("reference rows only") << false;
    QTest::newRow("with demo") << true;
}

void TestSchemaInit::secondRunChangesNothing()
{
    QFETCH(bool, demo);
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    // The first run gets an empty password, so one is generated. The row counts and the
    // administrator row taken afterwards are the baseline for the second run.
    const schema::InitResult first = init(t.db(), demo, QString());
    QCOMPARE(first.demoAdded, demo);
    const auto counts = rowCounts(t.db());
    const QVariantList admin = administratorRow(t.db());

    // The repeat must report nothing created and fromVersion already at kSchemaVersion. demoAdded
    // must be false even when the demo is asked for again.
    const schema::InitResult second = init(t.db(), demo, QString());
    QVERIFY(!second.created);
    QCOMPARE(second.fromVersion, kSchemaVersion);
    QVERIFY(!second.adminCreated);
    QVERIFY(second.generatedPassword.isEmpty());
    QVERIFY(!second.demoAdded);
    QCOMPARE(rowCounts(t.db()), counts);
    QCOMPARE(administratorRow(t.db()), admin);
}

void TestSchemaInit::demoStaysOutOfADatabaseInUse()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    init(t.db());
    // A single DAT_MSS row is enough for the next run to withhold the demo: DAT_PPP stays empty
    // and DAT_MSS keeps only that row.
    run(t.db(), u"INSERT INTO DAT_MSS (NOM_MSS, APL_MSS) VALUES ('MESA REAL', 1)"_s);
    const schema::InitResult r = init(t.db(), true);
    QVERIFY(!r.demoAdded);
    QCOMPARE(count(t.db(), u"SELECT COUNT(*) FROM DAT_PPP"_s), 0);
    QCOMPARE(count(t.db(), u"SELECT COUNT(*) FROM DAT_MSS"_s), 1);
}

void TestSchemaInit::interruptedCreationIsCompleted()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    // A creation that stopped after a few tables (MariaDB commits DDL one by one).
    const schema::DdlRenderer ddl(t.engine());
    // Only these three tables exist, and SIS_VER has no row, so storedVersion still reads 0. The
    // next init must treat the database as new, creating the rest, the administrator and all five
    // USR_USG rows.
    for (const char *name : {"SIS_VER", "DAT_USR", "NCF_CTL"})
        run(t.db(), ddl.createTable(*schema::findTable(name)));
    QCOMPARE(schema::storedVersion(t.db()), 0);
    const schema::InitResult r = init(t.db());
    QVERIFY(r.created);
    QVERIFY(r.adminCreated);
    QCOMPARE(schema::storedVersion(t.db()), kSchemaVersion);
    QCOMPARE(count(t.db(), u"SELECT COUNT(*) FROM USR_USG"_s), 5);
}

void TestSchemaInit::newerDatabaseIsRefusedUntouched_data()
{
    // Either a fully initialised database whose SIS_VER is raised to kSchemaVersion + 1, or a
    // database holding only a SIS_VER table with that value.
    QTest::addColumn<bool>("initialised");
    QTest::newRow("full database") << true;
    QTest::newRow("only its version table") << false;
}

void TestSchemaInit::newerDatabaseIsRefusedUntouched()
{
    QFETCH(bool, initialised);
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    if (initialised) {
        init(t.db(), true);
        run(t.db(), u"UPDATE SIS_VER SET VER_SIS = ?"_s, {kSchemaVersion + 1});
        run(t.db(), u"DELETE FROM USR_USG WHERE ID_USG = 5"_s); // would be re-added
    } else {
        run(t.db(), u"CREATE TABLE SIS_VER (VER_SIS INTEGER)"_s);
        run(t.db(), u"INSERT INTO SIS_VER (VER_SIS) VALUES (?)"_s, {kSchemaVersion + 1});
    }
    // Row counts are compared only in the full case. In the bare case, the proof that nothing was
    // done is that DAT_USR was never created.
    const auto countsBefore = initialised ? rowCounts(t.db()) : QMap<QString, qint64>();
    try {
        // init must throw DbError with a message naming the stored version, for example "version
        // 8" when kSchemaVersion is 7. Reaching QFAIL means init returned normally.
        init(t.db(), true);
        QFAIL("a database of a newer version was accepted");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(u"version %1"_s.arg(kSchemaVersion + 1)),
                 qPrintable(e.message()));
    }
    // The stored version must still be kSchemaVersion + 1.
    QCOMPARE(schema::storedVersion(t.db()), kSchemaVersion + 1);
    if (initialised)
        QCOMPARE(rowCounts(t.db()), countsBefore);
    else
        QVERIFY(!schema::Migrations::tableExists(t.db(), u"DAT_USR"_s));
}

void TestSchemaInit::textAndMoneySurviveTheRoundTrip()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    init(t.db());
    // Mixes accented letters, a long dash, and characters that need four bytes in UTF-8, so any
    // loss in storing or reading text changes the string.
    const QString name = u"PEÑA & HIJOS — Café ☕ 😀"_s;
    // Two rows share the name, so MIN(NOM_PDT) must return it unchanged. The SUM of 12345678 and 1
    // units must come back as exactly 12345679 units.
    run(t.db(), u"INSERT INTO DAT_PDT (NOM_PDT, PRC_PDT) VALUES (?, ?)"_s,
        {name, Money::fromUnits(12345678).toVariant()});
    run(t.db(), u"INSERT INTO DAT_PDT (NOM_PDT, PRC_PDT) VALUES (?, ?)"_s,
        {name, Money::fromUnits(1).toVariant()});
    QCOMPARE(value(t.db(), u"SELECT MIN(NOM_PDT) FROM DAT_PDT"_s).toString(), name);
    // 1234.5678 + 0.0001, kept to the ten-thousandth.
    QCOMPARE(Money::fromVariant(value(t.db(), u"SELECT SUM(PRC_PDT) FROM DAT_PDT"_s)),
             Money::fromUnits(12345679));
}

void TestSchemaInit::secondConnectionSeesWhatTheFirstWrote()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    init(t.db());
    // The check runs in both directions: a row inserted on the first connection is counted on the
    // second, and an update made on the second is read back on the first.
    const QSqlDatabase other = t.openSecondConnection();
    run(t.db(), u"INSERT INTO USR_BTR (COD_USR, ACC_BTR, FCH_BTR, HRA_BTR) VALUES (1, ?, ?, ?)"_s,
        {u"Primera estacion"_s, QDate(2024, 5, 1), u"10:00:00"_s});
    QCOMPARE(
        count(other, u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ?"_s, {u"Primera estacion"_s}),
        1);
    run(other, u"UPDATE DAT_PMT SET IMP_PMT = 16"_s);
    QCOMPARE(value(t.db(), u"SELECT IMP_PMT FROM DAT_PMT"_s).toDouble(), 16.0);
}

void TestSchemaInit::localShiftFileGetsOneRow()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    init(t.db());
    // The clock is fixed so the shift row's date is known. It is reset before the checks, so no
    // later slot runs with it.
    Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(9, 30)));
    const QString path = t.folder() + u"/SIS_BD_LPM.db"_s;
    // Two rounds, each opening the same file under its own connection name, call
    // initializeLocalShiftFile twice. The file must still end with one DAT_LPM row.
    for (int round = 0; round < 2; ++round) {
        const QSqlDatabase lpm = openSqliteFile(u"shift_file_%1"_s.arg(round), path, false);
        schema::initializeLocalShiftFile(lpm, t.db());
    }
    Clock::reset();
    const QSqlDatabase lpm = openSqliteFile(u"shift_file_check"_s, path, true);
    QCOMPARE(count(lpm, u"SELECT COUNT(*) FROM DAT_LPM"_s), 1);
    const auto row = firstRow(lpm, u"SELECT COD_TRN, FCH_TRN, COD_CJA FROM DAT_LPM"_s);
    // The row must take the lowest DAT_TRN id, the fixed clock's date and COD_CJA 1.
    QCOMPARE(row->value(0).toInt(), value(t.db(), u"SELECT MIN(ID_TRN) FROM DAT_TRN"_s).toInt());
    QCOMPARE(row->value(1).toDate(), QDate(2024, 5, 7));
    QCOMPARE(row->value(2).toInt(), 1);
}

// Tables of an older version had no key; the upgrade numbers their rows in
// the order they were stored and leaves their data and indexes as they were.
void TestSchemaInit::tablesWithoutKeyGainOneAndKeepTheirRows()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    const QSqlDatabase db = t.db();
    init(db);
    const schema::DdlRenderer ddl(engineOf(db));
    // dropKey turns a current table into its older form. It requires the first column to be the
    // AutoKey, removes that column from a copy of the definition, and recreates the table and its
    // indexes without it.
    const auto dropKey = [&](const char *name) {
        schema::TableDef old = *schema::findTable(name);
        QCOMPARE(old.columns.front().type, schema::ColumnType::AutoKey);
        old.columns.erase(old.columns.begin());
        run(db, u"DROP TABLE "_s + QString::fromLatin1(name));
        run(db, ddl.createTable(old));
        for (const QString &sql : ddl.createIndexes(old))
            run(db, sql);
    };
    dropKey("SIS_VER");
    // Stored version 9 marks the database as older, so the next init upgrades from 9.
    run(db, u"INSERT INTO SIS_VER (VER_SIS) VALUES (9)"_s);
    dropKey("DAT_CUENTA");
    // The rows go in out of key order: (4,2,B), (4,1,A), (7,1,A). The upgrade must number them 1,
    // 2, 3 in that stored order, not by COD_MSS and COD_CTA.
    for (const auto &[table, account, name] :
         {std::tuple{4, 2, "B"}, std::tuple{4, 1, "A"}, std::tuple{7, 1, "A"}})
        run(db, u"INSERT INTO DAT_CUENTA (COD_MSS, COD_CTA, NOM_TEMP) VALUES (?, ?, ?)"_s,
            {table, account, QString::fromLatin1(name)});
    dropKey("DAT_RIO");
    run(db, u"INSERT INTO DAT_RIO (COD_ZDC, COD_MSS, COD_PRT) VALUES (2, 4, 3)"_s);
    // MDA_DTA gets no rows, so for this table only the new key is checked.
    dropKey("MDA_DTA");
    dropKey("CNS_PMT");
    run(db, u"INSERT INTO CNS_PMT (COD_PMT, COD_EDM) VALUES (1, 5)"_s);
    // Tables had no place of their own: their button was their id.
    run(db, u"DROP TABLE DAT_MSS"_s);
    {
        // DAT_MSS is rebuilt without its last column and without indexes. Rows 3 and 29 are then
        // inserted with explicit ids.
        schema::TableDef unplaced = *schema::findTable("DAT_MSS");
        unplaced.columns.pop_back();
        unplaced.indexes.clear();
        run(db, ddl.createTable(unplaced));
    }
    for (const int id : {3, 29})
        run(db, u"INSERT INTO DAT_MSS (ID_MSS, NOM_MSS, APL_MSS) VALUES (?, 'MESA', 1)"_s, {id});

    // The upgrade must report fromVersion 9 and leave kSchemaVersion stored.
    const schema::InitResult result = init(db);
    QCOMPARE(result.fromVersion, 9);
    QCOMPARE(schema::storedVersion(db), kSchemaVersion);
    QCOMPARE(rows(db, u"SELECT ID_CUENTA, COD_MSS, COD_CTA, NOM_TEMP FROM DAT_CUENTA "
                      "ORDER BY ID_CUENTA"_s),
             (QList<QStringList>{{u"1"_s, u"4"_s, u"2"_s, u"B"_s},
                                 {u"2"_s, u"4"_s, u"1"_s, u"A"_s},
                                 {u"3"_s, u"7"_s, u"1"_s, u"A"_s}}));
    QCOMPARE(rows(db, u"SELECT ID_RIO, COD_ZDC, COD_MSS, COD_PRT FROM DAT_RIO"_s),
             (QList<QStringList>{{u"1"_s, u"2"_s, u"4"_s, u"3"_s}}));
    QCOMPARE(rows(db, u"SELECT ID_CNS, COD_PMT, COD_EDM FROM CNS_PMT"_s),
             (QList<QStringList>{{u"1"_s, u"1"_s, u"5"_s}}));
    // SIS_VER must keep a single row after the upgrade.
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM SIS_VER"_s).toInt(), 1);
    // The restored column takes each row's id: row 3 gets 3 and row 29 gets 29.
    QCOMPARE(rows(db, u"SELECT ID_MSS, POS_MSS FROM DAT_MSS ORDER BY ID_MSS"_s),
             (QList<QStringList>{{u"3"_s, u"3"_s}, {u"29"_s, u"29"_s}}));
    // New rows are numbered by the engine after the old ones.
    run(db, u"INSERT INTO DAT_CUENTA (COD_MSS, COD_CTA, NOM_TEMP) VALUES (9, 1, 'A')"_s);
    // After the three upgraded rows, the engine's next id is 4, so numbering continues after the
    // old rows.
    QCOMPARE(scalar(db, u"SELECT MAX(ID_CUENTA) FROM DAT_CUENTA"_s).toInt(), 4);
    // None of the five rebuilt tables may be reported keyless. Names are compared without regard
    // to case.
    const QStringList keyless = schema::ClusterCheck::tablesWithoutKey(db);
    for (const char *name : {"SIS_VER", "DAT_CUENTA", "DAT_RIO", "MDA_DTA", "CNS_PMT"})
        QVERIFY2(!keyless.contains(QString::fromLatin1(name), Qt::CaseInsensitive), name);
    // The (COD_MSS, COD_CTA) index must exist once, under the name DdlRenderer gives it. SQLite
    // lists it in sqlite_master. information_schema.STATISTICS has one row per indexed column, so
    // DISTINCT INDEX_NAME counts the index once.
    const QString index =
        schema::DdlRenderer::indexName(*schema::findTable("DAT_CUENTA"), {{"COD_MSS", "COD_CTA"}});
    QCOMPARE(count(db,
                   isSqlite(db)
                       ? u"SELECT COUNT(*) FROM sqlite_master WHERE name = ?"_s
                       : u"SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS "
                         "WHERE TABLE_SCHEMA = DATABASE() AND INDEX_NAME = ?"_s,
                   {index}),
             1);
    // A second run finds nothing to do.
    QCOMPARE(init(db).fromVersion, kSchemaVersion);
}
