// Times the two secret-bound steps of SEGURIDAD: saving a user (the password
// and master key are hashed) and checking a typed master key. A key stored
// before digests existed is found by verifying every such key once; after its
// first use its digest finds it with one verification.
#include "frame/Db.h"
#include "frame/InstallationKey.h"
#include "frame/Random.h"
#include "frame/Secrets.h"
#include "frame/UserAccounts.h"
#include "schema/Initializer.h"
#include "security/UserEditor.h"
#include "security/UserRules.h"
#include "security/UserStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Users inserted with a password and a master key, all of which the key checks must look through.
constexpr int Supervisors = 20;
// Timed repeats of each step; print() divides the total by this.
constexpr int Rounds = 10;

// Prints the average of `count` runs in milliseconds.
void print(const char *what, qint64 totalNs, int count)
{
    std::printf("%-52s %9.2f ms each (%d runs)\n", what, double(totalNs) / 1e6 / count, count);
}

// Each round fills a fresh editor with its own user name, password and master key, so no save
// clashes with an earlier one; only acceptChanges is inside the timer.
qint64 timeUserSaves(const QSqlDatabase &db)
{
    UserRules rules = UserRules::forCreation(UserRules::AdministratorGroup);
    QElapsedTimer timer;
    qint64 total = 0;
    for (int i = 0; i < Rounds; ++i) {
        UserEditor editor(db, rules);
        editor.setActingUser(1);
        editor.startNew(UserEditor::newUserValues(rules));
        editor.txtUsuario()->setText(u"BENCH%1"_s.arg(i));
        editor.txtNombre()->setText(u"USUARIO DE PRUEBA"_s);
        // The group is picked by its item data 3, the same COD_USG given to the supervisors.
        editor.cbxGrupo()->setCurrentIndex(editor.cbxGrupo()->findData(3));
        editor.txtNContrasena()->setText(u"clave-bench-%1"_s.arg(i));
        editor.txtCContrasena()->setText(u"clave-bench-%1"_s.arg(i));
        editor.txtClaveMaestra()->setText(u"llave-bench-%1"_s.arg(i));
        timer.start();
        editor.acceptChanges();
        total += timer.nsecsElapsed();
    }
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An in-memory database, so file writes stay out of the times.
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench"_s);
    db.setDatabaseName(u":memory:"_s);
    if (!db.open()) {
        std::printf("no SQLite database\n");
        return 1;
    }
    schema::InitOptions options;
    options.adminPassword = u"Bench.Admin1"_s;
    schema::initialize(db, options);
    Random::seed(1);
    QTemporaryDir installation;
    // The installation key file is kept in a temporary directory that is removed at exit.
    InstallationKey::useFile(InstallationKey::pathIn(installation.path()));

    QElapsedTimer timer;
    timer.start();
    // Supervisors are written by SQL with only the two hashes, so their keys start with no digest;
    // the time covers both hashes of each.
    for (int i = 0; i < Supervisors; ++i) {
        run(db,
            u"INSERT INTO DAT_USR (NMR_USR, CDL_USR, USN_USR, CNT_USR, CVM_USR, COD_USG, EVL_USR, "
            u"EVD_USR, AUD_USR, EST_USR, COD_EDM) VALUES (?, '   -       - ', ?, ?, ?, 3, 1, 1, 0, "
            u"1, 1)"_s,
            {u"SUPERVISOR %1"_s.arg(i), u"SUP%1"_s.arg(i), Secrets::hash(u"clave%1"_s.arg(i)),
             Secrets::hash(u"llave-%1"_s.arg(i))});
    }
    print("set-up: two hashes per supervisor", timer.nsecsElapsed(), Supervisors);

    qint64 total = 0;
    for (int i = 0; i < Rounds; ++i) {
        timer.start();
        // A key no one holds, so every stored key must be checked before the answer is known.
        UserStore::masterKeyHeldByOther(db, u"llave-libre"_s, 0);
        total += timer.nsecsElapsed();
    }
    std::printf("master keys stored: %d\n",
                scalar(db, u"SELECT COUNT(*) FROM DAT_USR WHERE CVM_USR <> ''"_s).toInt());
    print("free key, keys without digest (verifies every one)", total, Rounds);

    timer.start();
    // The last supervisor's key is found only by the scan; this first use gives it its digest.
    UserAccounts::byMasterKey(db, u"llave-%1"_s.arg(Supervisors - 1));
    print("first login of the last supervisor's key (scan)", timer.nsecsElapsed(), 1);
    // Every key used once: each has its digest now.
    for (int i = 0; i < Supervisors - 1; ++i)
        UserAccounts::byMasterKey(db, u"llave-%1"_s.arg(i));

    total = 0;
    for (int i = 0; i < Rounds; ++i) {
        timer.start();
        // The same key again, now found through the digest it gained above.
        UserAccounts::byMasterKey(db, u"llave-%1"_s.arg(Supervisors - 1));
        total += timer.nsecsElapsed();
    }
    print("master-key login through the digest", total, Rounds);

    total = 0;
    for (int i = 0; i < Rounds; ++i) {
        timer.start();
        // The free-key check again, now that every key has its digest.
        UserStore::masterKeyHeldByOther(db, u"llave-libre"_s, 0);
        total += timer.nsecsElapsed();
    }
    print("free key, every key with its digest", total, Rounds);

    // Each save hashes the password and the key and checks the key is free.
    print("saving a new user in the user editor", timeUserSaves(db), Rounds);
    return 0;
}
