// Stored passwords and master keys: hash settings, rewriting weaker hashes at
// login, finding a master key through its keyed digest, one owner per key and
// per user name.
#include "ProgramFolder.h"

#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/InstallSettings.h"
#include "frame/InstallationKey.h"
#include "frame/MasterKeyIndex.h"
#include "frame/Secrets.h"
#include "frame/UserAccounts.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Made with the settings of earlier versions (8 MiB, two passes).
const QString WeakPasswordHash = u"$argon2id$v=19$m=8192,t=2,p=1$WtPWCebbPDHPenRysJucfg$"
                                 u"QtVdNvhVhMMeCDT1vm7Tk1SMGzLRlvcqyKWqoXak1UI"_s; // "vieja1"
// Like the hash above, made with weaker settings, so verify reports YesOutdated for the right
// secret and a login rewrites it.
const QString WeakKeyHash = u"$argon2id$v=19$m=8192,t=2,p=1$FeCm1OcJaQ4hlM98u4b+wA$"
                            u"xnDSxXsIvdW9P4IQX1b3ZmLnGyKJnkqQhSuXIKrR2Sw"_s; // "LLAVE-VIEJA"

// Zero in both fields means the stored string was not a recognised argon2id encoding.
struct HashSettings
{
    int memoryKiB = 0;
    int passes = 0;
};

// Read from the encoded string itself, as any argon2 implementation would.
HashSettings settingsOf(const QString &stored)
{
    // Captures the m= memory in KiB and the t= pass count; the pattern also requires version 19,
    // so any other version yields zeros.
    const QRegularExpressionMatch m =
        QRegularExpression(u"^\\$argon2id\\$v=19\\$m=(\\d+),t=(\\d+),p=\\d+\\$"_s).match(stored);
    if (!m.hasMatch())
        return {};
    // With m=8192 and t=2, as in the weak hashes, this gives {8192, 2}, below the 19 MiB floor
    // checked in the tests.
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

} // namespace

class CredentialsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hashesCarryTodaysSettings();
    void weakerHashIsRewrittenAtLogin_data();
    void weakerHashIsRewrittenAtLogin();
    void masterKeyIsFoundThroughItsDigest();
    void keyWithoutDigestGetsOneAtFirstUse_data();
    void keyWithoutDigestGetsOneAtFirstUse();
    void digestKeepsKeysUniqueAcrossStations();
    void anotherKeyFileStillFindsTheKey();
    void badKeyFileIsAClearError();
    void userNamesAreComparedNormalized_data();
    void userNamesAreComparedNormalized();
    void sharedNameLogsNobodyIn();

private:
    QString stored(const char *column, int userId) const;
    int digestCount() const;
    // Another workstation's connection to the same database.
    QSqlDatabase secondStation() const;
    // Created anew in init() and released in cleanup(), so each test's database is dropped and its
    // connections are removed before the next test.
    std::unique_ptr<ProgramFolder> f;
};

void CredentialsTest::init()
{
    f = std::make_unique<ProgramFolder>();
    // The installation key file is switched to this folder only when the database is usable.
    if (f->unavailable().isEmpty())
        InstallationKey::useFile(InstallationKey::pathIn(f->wdir()));
}

void CredentialsTest::cleanup()
{
    f.reset();
}

QString CredentialsTest::stored(const char *column, int userId) const
{
    // The column name is spliced in from the caller's literal; only the user id is bound.
    return scalar(f->db(),
                  u"SELECT "_s + QLatin1StringView(column) + u" FROM DAT_USR WHERE ID_USR = ?"_s,
                  {userId})
        .toString();
}

int CredentialsTest::digestCount() const
{
    // One USR_CVM row per indexed user, so this counts digests stored so far.
    return scalar(f->db(), u"SELECT COUNT(*) FROM USR_CVM"_s).toInt();
}

QSqlDatabase CredentialsTest::secondStation() const
{
    // Opens a separately named connection through the folder's settings, as another workstation
    // would.
    return openSharedDatabase(u"second_station"_s, InstallSettings::load(f->wdir()), f->wdir(),
                              f->dataSourceName());
}

void CredentialsTest::hashesCarryTodaysSettings()
{
    const QString hash = Secrets::hash(u"clave"_s);
    const HashSettings s = settingsOf(hash);
    // 19 * 1024 KiB is 19 MiB, the floor for memory; at least two passes are also required.
    QVERIFY2(s.memoryKiB >= 19 * 1024, qPrintable(hash));
    QVERIFY2(s.passes >= 2, qPrintable(hash));
    QCOMPARE(Secrets::verify(u"clave"_s, hash), Secrets::Match::Yes);
    QCOMPARE(Secrets::verify(u"clave"_s, WeakPasswordHash), Secrets::Match::No);
    // The right secret under old settings answers YesOutdated, not Yes, which is what drives
    // rewriting at login.
    QCOMPARE(Secrets::verify(u"vieja1"_s, WeakPasswordHash), Secrets::Match::YesOutdated);
    QCOMPARE(Secrets::verify(u"vieja2"_s, WeakPasswordHash), Secrets::Match::No);
}

void CredentialsTest::weakerHashIsRewrittenAtLogin_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("password") << false << u"vieja1"_s << true;
    QTest::newRow("wrong password") << false << u"vieja2"_s << false;
    QTest::newRow("master key") << true << u"LLAVE-VIEJA"_s << true;
    QTest::newRow("wrong master key") << true << u"LLAVE-NUEVA"_s << false;
}

void CredentialsTest::weakerHashIsRewrittenAtLogin()
{
    QUENDRA_REQUIRE_DATABASE(*f);
    QFETCH(bool, byKey);
    QFETCH(QString, typed);
    QFETCH(bool, loggedIn);
    // Created without a password, then both columns are overwritten with the weak hashes, so each
    // row starts with both secrets outdated.
    const int id = f->addUser(u"VIEJO"_s, QString(), 3);
    run(f->db(), u"UPDATE DAT_USR SET CNT_USR = ?, CVM_USR = ? WHERE ID_USR = ?"_s,
        {WeakPasswordHash, WeakKeyHash, id});
    const std::optional<UserRow> user = byKey
                                            ? UserAccounts::byMasterKey(f->db(), typed)
                                            : UserAccounts::byPassword(f->db(), u"VIEJO"_s, typed);
    QCOMPARE(user.has_value(), loggedIn);
    // After the login, the column for the secret that was typed is the one to check.
    const char *column = byKey ? "CVM_USR" : "CNT_USR";
    const QString now = stored(column, id);
    // A failed login must leave the stored hash exactly as it was.
    if (!loggedIn) {
        QCOMPARE(now, byKey ? WeakKeyHash : WeakPasswordHash);
        return;
    }
    QCOMPARE(user->id, id);
    // A successful login re-hashes with today's settings, and the new hash must verify the typed
    // secret as Yes.
    QVERIFY(settingsOf(now).memoryKiB >= 19 * 1024);
    QCOMPARE(Secrets::verify(typed, now), Secrets::Match::Yes);
    // The other secret is rewritten only when it is used.
    QCOMPARE(stored(byKey ? "CNT_USR" : "CVM_USR", id), byKey ? WeakPasswordHash : WeakKeyHash);
}

void CredentialsTest::masterKeyIsFoundThroughItsDigest()
{
    QUENDRA_REQUIRE_DATABASE(*f);
    // An older row holding the same key without a digest comes first in id
    // order: a scan would find it, the digest finds the key's indexed owner.
    const int older = f->addUser(u"ANTES"_s, u"antes1"_s, 3, true, u"LLAVE-1"_s);
    // Both users hold LLAVE-1, but only the newer one gets a stored digest.
    const int owner = f->addUser(u"DUENO"_s, u"dueno1"_s, 3, true, u"LLAVE-1"_s);
    MasterKeyIndex::store(f->db(), owner, MasterKeyIndex::digestOf(u"LLAVE-1"_s));
    const std::optional<UserRow> user = UserAccounts::byMasterKey(f->db(), u"LLAVE-1"_s);
    QVERIFY(user);
    QCOMPARE(user->id, owner);
    QVERIFY(older < owner);
    // The digest does not reveal the key, and is made with this installation's key.
    const QString digest =
        scalar(f->db(), u"SELECT DGT_CVM FROM USR_CVM WHERE COD_USR = ?"_s, {owner}).toString();
    // The digest carries the id of the installation key that made it, followed by a colon.
    QVERIFY(digest.startsWith(InstallationKey::keyId() + u':'));
    // It must also differ from the unkeyed Secrets::digest of the same key.
    QVERIFY(digest != Secrets::digest("LLAVE-1"));
    QVERIFY(!UserAccounts::byMasterKey(f->db(), u"LLAVE-2"_s));
}

void CredentialsTest::keyWithoutDigestGetsOneAtFirstUse_data()
{
    // Selects whether the stored key is rewritten into the encriptar_clave form instead of an
    // argon2 hash.
    QTest::addColumn<bool>("legacyTransform");
    QTest::newRow("argon2 hash") << false;
    QTest::newRow("legacy transform") << true;
}

void CredentialsTest::keyWithoutDigestGetsOneAtFirstUse()
{
    QUENDRA_REQUIRE_DATABASE(*f);
    QFETCH(bool, legacyTransform);
    // A second keyed user, so the lookup has more than one row to choose from.
    f->addUser(u"OTRO"_s, u"otro1"_s, 3, true, u"LLAVE-OTRA"_s);
    const int id = f->addUser(u"SUPER"_s, u"super1"_s, 3, true, u"LLAVE-S"_s);
    if (legacyTransform)
        run(f->db(), u"UPDATE DAT_USR SET CVM_USR = ? WHERE ID_USR = ?"_s,
            {encriptar_clave(u"LLAVE-S"_s), id});
    // addUser stores no digests, so the lookup below must find the key without one.
    QCOMPARE(digestCount(), 0);
    const std::optional<UserRow> user = UserAccounts::byMasterKey(f->db(), u"LLAVE-S"_s);
    QVERIFY(user);
    QCOMPARE(user->id, id);
    // The first use of the key indexed it under its owner.
    QCOMPARE(MasterKeyIndex::holder(f->db(), MasterKeyIndex::digestOf(u"LLAVE-S"_s)), id);
    QCOMPARE(digestCount(), 1);
    // The stored key is now an argon2 hash at today's settings, even in the row that held the
    // legacy form.
    QCOMPARE(Secrets::verify(u"LLAVE-S"_s, stored("CVM_USR", id)), Secrets::Match::Yes);
    // Found again, now through the digest.
    QCOMPARE(UserAccounts::byMasterKey(f->db(), u"LLAVE-S"_s)->id, id);
    // The second lookup went through the digest and added no row.
    QCOMPARE(digestCount(), 1);
}

void CredentialsTest::digestKeepsKeysUniqueAcrossStations()
{
    QUENDRA_REQUIRE_DATABASE(*f);
    const int a = f->addUser(u"ANA"_s, u"ana1"_s, 3);
    const int b = f->addUser(u"BETO"_s, u"beto1"_s, 3);
    const QString digest = MasterKeyIndex::digestOf(u"LLAVE-COMUN"_s);
    const QSqlDatabase other = secondStation();
    MasterKeyIndex::store(f->db(), a, digest);
    try {
        // Another connection storing the same digest for a different user is refused as Duplicate,
        // so uniqueness is kept by the database across stations.
        MasterKeyIndex::store(other, b, digest);
        QFAIL("a second user took the same master key");
    } catch (const DbError &e) {
        QCOMPARE(e.cause(), DbError::Cause::Duplicate);
    }
    // The first holder is kept, as seen from the second station.
    QCOMPARE(MasterKeyIndex::holder(other, digest), a);
    // A user's digest is replaced, never doubled.
    MasterKeyIndex::store(other, a, MasterKeyIndex::digestOf(u"LLAVE-NUEVA"_s));
    // Storing a new digest for the same user replaced the row, and the old digest now has no
    // holder.
    QCOMPARE(digestCount(), 1);
    QVERIFY(!MasterKeyIndex::holder(f->db(), digest));
}

void CredentialsTest::anotherKeyFileStillFindsTheKey()
{
    QUENDRA_REQUIRE_DATABASE(*f);
    const int id = f->addUser(u"SUPER"_s, u"super1"_s, 3, true, u"LLAVE-S"_s);
    QVERIFY(UserAccounts::byMasterKey(f->db(), u"LLAVE-S"_s));
    const QString first = InstallationKey::keyId();
    // A station given no copy of the key file makes its own.
    QTemporaryDir station;
    // Pointing at an empty directory makes a new key file, so the key id changes.
    InstallationKey::useFile(InstallationKey::pathIn(station.path()));
    QVERIFY(InstallationKey::keyId() != first);
    // The key is still found although its stored digest was made with the first key.
    const std::optional<UserRow> user = UserAccounts::byMasterKey(f->db(), u"LLAVE-S"_s);
    QVERIFY(user);
    QCOMPARE(user->id, id);
    // The lookup indexed the key again under the new installation key.
    QCOMPARE(MasterKeyIndex::holder(f->db(), MasterKeyIndex::digestOf(u"LLAVE-S"_s)), id);
    QVERIFY(!UserAccounts::byMasterKey(f->db(), u"LLAVE-X"_s));
}

void CredentialsTest::badKeyFileIsAClearError()
{
    QUENDRA_REQUIRE_DATABASE(*f);
    // The key file is overwritten with text that is not a key, and useFile then points at it.
    f->writeFile(u"Datos/BD/"_s + InstallationKey::fileName(), "no es una clave\n");
    InstallationKey::useFile(InstallationKey::pathIn(f->wdir()));
    try {
        UserAccounts::byMasterKey(f->db(), u"LLAVE"_s);
        QFAIL("a damaged key file was used");
    } catch (const DbError &e) {
        // The error must name the key file and say it is damaged.
        QVERIFY2(e.message().contains(InstallationKey::fileName()) &&
                     e.message().contains(u"dañado"_s),
                 qPrintable(e.message()));
    }
    // The damaged file is left as it was rather than replaced by a new key, unlike the missing
    // file above.
    QFile file(InstallationKey::path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("no es una clave\n"));
}

void CredentialsTest::userNamesAreComparedNormalized_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::newRow("as stored") << u"CAJERA"_s << true;
    // Surrounding spaces and letter case are ignored when names are compared; a name of spaces
    // only matches nobody.
    QTest::newRow("spaces around") << u"  CAJERA "_s << true;
    QTest::newRow("lower case") << u"cajera"_s << true;
    QTest::newRow("another name") << u"CAJERO"_s << false;
    QTest::newRow("spaces only") << u"   "_s << false;
}

void CredentialsTest::userNamesAreComparedNormalized()
{
    QUENDRA_REQUIRE_DATABASE(*f);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    const int id = f->addUser(u"CAJERA"_s, u"caja1"_s, 4);
    const std::optional<UserRow> user = UserAccounts::byPassword(f->db(), typed, u"caja1"_s);
    QCOMPARE(user.has_value(), found);
    if (found)
        QCOMPARE(user->id, id);
    QCOMPARE(UserAccounts::holdersOfName(f->db(), typed).size(), found ? 1 : 0);
    // The third argument excludes that id, so with the only holder excluded none remain.
    QCOMPARE(UserAccounts::holdersOfName(f->db(), typed, id).size(), 0);
}

void CredentialsTest::sharedNameLogsNobodyIn()
{
    QUENDRA_REQUIRE_DATABASE(*f);
    // Names stored before they were kept unique: the key allows these two,
    // the login takes them for one.
    const int first = f->addUser(u"PEDRO"_s, u"pedro1"_s, 1);
    // " pedro" normalises to the same name as "PEDRO", yet both rows can be inserted.
    const int second = f->addUser(u" pedro"_s, u"pedro2"_s, 5);
    // holdersOfName returns both matching ids, in id order.
    QCOMPARE(UserAccounts::holdersOfName(f->db(), u"PEDRO"_s), (QList<int>{first, second}));
    // Neither user gets in, not even with their own correct password, because the name is
    // ambiguous.
    for (const QString &password : {u"pedro1"_s, u"pedro2"_s})
        QVERIFY(!UserAccounts::byPassword(f->db(), u"PEDRO"_s, password));
}

QTEST_GUILESS_MAIN(CredentialsTest)
#include "tst_credentials.moc"
