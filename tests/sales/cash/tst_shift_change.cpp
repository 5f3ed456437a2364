/*
 * Drives the shift change dialog of the sales main window against a CashFixture. Before each test,
 * the workstation row and the published parameters both sit on yesterday's shift 1 of register 1,
 * and three extra users are added to authorise. A change is refused until the current shift has a
 * valid count of its own register. It then needs another user's name and password and a shift
 * other than the current one. On success it rewrites the workstation's shift file, the published
 * shift when made from register 1, and a log row; the helpers read both shift rows directly to
 * check what changed.
 */
#include "CashFixture.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "shifts/ShiftChange.h"
#include "shifts/ShiftChangeDialog.h"

#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// One day before the fixture's day, so a successful change visibly moves the date to
// CashFixture::Day.
const QDate Yesterday = CashFixture::Day.addDays(-1);
const QString NotCounted =
    u"No se ha hecho un Cuadre de Efectivo en el Turno Actual.\r\nNo puede cambiar de Turno."_s;
const QString WrongCredentials = u"Nombre de Usuario Y/O Contraseña Incorrecto"_s;

// The date and shift read from one of the two shift rows.
struct Workstation
{
    QDate date;
    int shift = 0;
};

} // namespace

class TestShiftChange : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusedUntilTheShiftIsCounted();
    void credentials_data();
    void credentials();
    void publishedOnlyByTheMainRegister_data();
    void publishedOnlyByTheMainRegister();
    void currentShiftIsNotOffered();
    void noOtherShift();
    void repeatedFailuresAreThrottled();
    void nightShiftChangedNextMorning();
    void failingStatementChangesNothing();
    void reminderStartsOverForTheNewShift();

private:
    ShiftChangeDialog *openDialog();
    void fill(ShiftChangeDialog *dialog, const QString &user, const QString &password, int shift);
    // The workstation's own row, DAT_LPM, read through the fixture's local connection.
    Workstation workstation();
    // The published row, DAT_PMT in the main database, which only a change from register 1 moves.
    Workstation published();

    std::unique_ptr<CashFixture> m_f;
};

void TestShiftChange::init()
{
    m_f = std::make_unique<CashFixture>();
    REQUIRE_FIXTURE(*m_f);
    // BAJA is added disabled, and none of the three users is of the logged-in group 5.
    m_f->folder().addUser(u"CAJERO"_s, u"Clave.Cajero1"_s, 4);
    m_f->folder().addUser(u"MESERO"_s, u"Clave.Mesero1"_s, 6);
    m_f->folder().addUser(u"BAJA"_s, u"Clave.Baja1"_s, 3, false);
    m_f->startAs(5);
    m_f->setWorkstation(Yesterday, 1, 1);
    // The published parameters start on the same yesterday shift as the workstation, so any change
    // to them shows.
    run(m_f->db(), u"UPDATE DAT_PMT SET FCH_TRN = ?, COD_TRN = 1"_s, {Yesterday});
}

void TestShiftChange::cleanup()
{
    m_f.reset();
}

ShiftChangeDialog *TestShiftChange::openDialog()
{
    auto *dialog = m_f->open<ShiftChangeDialog>(u"CambiodeTurno1"_s);
    // QVERIFY returns without a value and cannot be used in this helper, so a missing dialog stops
    // the run instead.
    if (!dialog)
        qFatal("the shift change did not open");
    return dialog;
}

void TestShiftChange::fill(ShiftChangeDialog *dialog, const QString &user, const QString &password,
                           int shift)
{
    dialog->userField()->setText(user);
    dialog->passwordField()->setText(password);
    // A failed check here returns only from this helper, and the test goes on with the dialog as
    // it is.
    QVERIFY(dialog->chooseShift(shift));
}

Workstation TestShiftChange::workstation()
{
    // firstRow is dereferenced without a check, so the table must hold a row.
    const auto r = firstRow(m_f->local(), u"SELECT FCH_TRN, COD_TRN FROM DAT_LPM"_s);
    return {r->value(0).toDate(), r->value(1).toInt()};
}

Workstation TestShiftChange::published()
{
    const auto r = firstRow(m_f->db(), u"SELECT FCH_TRN, COD_TRN FROM DAT_PMT"_s);
    return {r->value(0).toDate(), r->value(1).toInt()};
}

void TestShiftChange::refusedUntilTheShiftIsCounted()
{
    // A voided count, or one of another register, does not count.
    m_f->addCashCount(Yesterday, 1, 1, false);
    m_f->addCashCount(Yesterday, 1, 2, true);
    ShiftChangeDialog *dialog = openDialog();
    dialog->acceptChanges();
    // Refused before the (empty) credentials are looked at.
    QCOMPARE(m_f->messages().texts(), QStringList{NotCounted});
    fill(dialog, u"CAJERO"_s, u"Clave.Cajero1"_s, 2);
    dialog->acceptChanges();
    // The refusal holds even with valid credentials, and no change log is written.
    QCOMPARE(m_f->messages().texts().last(), NotCounted);
    QCOMPARE(workstation().shift, 1);
    QCOMPARE(m_f->folder().logCount(ShiftChange::LogText), 0);

    // Once a valid count of register 1 exists, the same dialog, with the credentials still typed,
    // makes the change.
    m_f->addCashCount(Yesterday, 1, 1, true);
    dialog->acceptChanges();
    QCOMPARE(workstation().shift, 2);
}

void TestShiftChange::credentials_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("loggedUser"); // whose the log row is; empty: nobody's
    QTest::addColumn<QString>("logText");

    const QString failed = ShiftChange::FailedLogText;
    // A known user's failed attempt is logged under that user, even when typed in lower case, and
    // an unknown user's under 0. Missing credentials or a disabled user write no log at all.
    QTest::newRow("wrong password")
        << u"CAJERO"_s << u"Clave.Otra1"_s << WrongCredentials << u"CAJERO"_s << failed;
    QTest::newRow("user name in lower case, wrong password")
        << u"cajero"_s << u"Clave.Otra1"_s << WrongCredentials << u"CAJERO"_s << failed;
    QTest::newRow("unknown user") << u"NADIE"_s << u"Clave.Otra1"_s << WrongCredentials << QString()
                                  << failed;
    QTest::newRow("no user name") << QString() << u"Clave.Otra1"_s
                                  << u"Tiene que introducir un nombre de usuario"_s << QString()
                                  << QString();
    QTest::newRow("no password") << u"CAJERO"_s << QString()
                                 << u"Tiene que introducir una Contrasena"_s << QString()
                                 << QString();
    QTest::newRow("disabled user")
        << u"BAJA"_s << u"Clave.Baja1"_s
        << u"Este Usuario ha sido deshabilitado para usar el Sistema"_s << QString() << QString();
    // Another enabled user may authorise, and the log row is the authoriser's.
    QTest::newRow("a waiter authorises")
        << u"MESERO"_s << u"Clave.Mesero1"_s << QString() << u"MESERO"_s << ShiftChange::LogText;
}

void TestShiftChange::credentials()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, loggedUser);
    QFETCH(QString, logText);

    m_f->addCashCount(Yesterday, 1, 1, true);
    const int logsBefore = m_f->folder().logCount();
    ShiftChangeDialog *dialog = openDialog();
    // Every row asks for shift 3 after a valid count, so only the credentials decide the outcome.
    fill(dialog, user, password, 3);
    dialog->acceptChanges();
    m_f->settle();

    const bool changes = message.isEmpty();
    QCOMPARE(m_f->messages().texts(), changes ? QStringList() : QStringList{message});
    const Workstation now = workstation();
    // On success the workstation, the published row and the main window all move to shift 3 of
    // CashFixture::Day; otherwise they stay on yesterday's shift 1.
    QCOMPARE(now.shift, changes ? 3 : 1);
    QCOMPARE(now.date, changes ? CashFixture::Day : Yesterday);
    QCOMPARE(published().shift, changes ? 3 : 1);
    QCOMPARE(m_f->main().workstationShift().shift, now.shift);
    // The dialog closes only when the change is made; a refusal keeps what was typed.
    QCOMPARE(m_f->main().findChild<ShiftChangeDialog *>() == nullptr, changes);
    if (!changes) {
        QCOMPARE(dialog->userField()->text(), user);
        QCOMPARE(dialog->passwordField()->text(), password);
    }

    // Exactly one new log row when logText is set, none otherwise.
    QCOMPARE(m_f->folder().logCount(), logsBefore + (logText.isEmpty() ? 0 : 1));
    if (!logText.isEmpty()) {
        const int expected =
            loggedUser.isEmpty()
                ? 0
                : m_f->value(u"SELECT ID_USR FROM DAT_USR WHERE USN_USR = ?"_s, {loggedUser})
                      .toInt();
        QCOMPARE(m_f->value(u"SELECT COD_USR FROM USR_BTR WHERE ACC_BTR = ?"_s, {logText}).toInt(),
                 expected);
        // Confirms the row names the authoriser, not the user at the window.
        QVERIFY(expected != m_f->userId());
    }
}

void TestShiftChange::publishedOnlyByTheMainRegister_data()
{
    QTest::addColumn<int>("cashRegister");
    QTest::addColumn<bool>("published");

    QTest::newRow("register 1 publishes its shift") << 1 << true;
    QTest::newRow("register 2 keeps it to itself") << 2 << false;
}

void TestShiftChange::publishedOnlyByTheMainRegister()
{
    QFETCH(int, cashRegister);
    QFETCH(bool, published);

    // Only the register differs between the rows; the workstation changes in both.
    m_f->setWorkstation(Yesterday, 1, cashRegister);
    m_f->addCashCount(Yesterday, 1, cashRegister, true);
    ShiftChangeDialog *dialog = openDialog();
    fill(dialog, u"CAJERO"_s, u"Clave.Cajero1"_s, 2);
    dialog->acceptChanges();
    QCOMPARE(workstation().shift, 2);
    const Workstation parameters = this->published();
    // DAT_PMT moves only when register 1 changes shift; register 2 leaves it on yesterday's shift
    // 1.
    QCOMPARE(parameters.shift, published ? 2 : 1);
    QCOMPARE(parameters.date, published ? CashFixture::Day : Yesterday);
}

void TestShiftChange::currentShiftIsNotOffered()
{
    m_f->setWorkstation(Yesterday, 2, 1);
    ShiftChangeDialog *dialog = openDialog();
    CashFixture::shot(dialog, u"shift_change"_s);
    auto *model = qobject_cast<QSqlQueryModel *>(dialog->shiftGrid()->model());
    QList<int> offered;
    // Collects the shift ids the grid offers, expected to be 1 and 3 with the current shift 2 left
    // out.
    for (int row = 0; row < model->rowCount(); ++row)
        offered << model->record(row).value(u"ID_TRN"_s).toInt();
    QCOMPARE(offered, (QList<int>{1, 3}));
    QVERIFY(!dialog->chooseShift(2));
    // The row chosen is a shift's id, whatever its place in the grid.
    QVERIFY(dialog->chooseShift(3));
    QCOMPARE(dialog->chosenShift(), 3);
}

void TestShiftChange::noOtherShift()
{
    // Leaves shift 1, the current one, as the only shift, so nothing can be chosen and chosenShift
    // stays 0.
    run(m_f->db(), u"DELETE FROM DAT_TRN WHERE ID_TRN <> 1"_s);
    m_f->addCashCount(Yesterday, 1, 1, true);
    ShiftChangeDialog *dialog = openDialog();
    dialog->userField()->setText(u"CAJERO"_s);
    dialog->passwordField()->setText(u"Clave.Cajero1"_s);
    QCOMPARE(dialog->chosenShift(), 0);
    dialog->acceptChanges();
    QCOMPARE(m_f->messages().texts(), QStringList{u"No hay otro Turno al cual cambiar."_s});
    QCOMPARE(workstation().shift, 1);
}

void TestShiftChange::repeatedFailuresAreThrottled()
{
    m_f->addCashCount(Yesterday, 1, 1, true);
    ShiftChangeDialog *dialog = openDialog();
    // Three wrong passwords in a row, each logged as a failed attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        fill(dialog, u"CAJERO"_s, u"Clave.Otra1"_s, 2);
        dialog->acceptChanges();
    }
    m_f->messages().clear();
    fill(dialog, u"CAJERO"_s, u"Clave.Cajero1"_s, 2);
    // The fourth attempt is refused with the throttling message even with the right password, and
    // it adds no fourth failed log.
    dialog->acceptChanges();
    QCOMPARE(m_f->messages().texts().size(), 1);
    QVERIFY(m_f->messages().texts().first().startsWith(u"Demasiados intentos fallidos"_s));
    QCOMPARE(workstation().shift, 1);
    QCOMPARE(m_f->folder().logCount(ShiftChange::FailedLogText), 3);
}

void TestShiftChange::nightShiftChangedNextMorning()
{
    // The night shift of the 10th ends on the morning of the 11th; its count
    // and the change are booked to the working date, then move to the calendar date.
    m_f->setWorkstation(CashFixture::Day, 3, 1);
    // At 7:05 on the 11th the night count is filed under the 10th, yet the change books the new
    // morning shift to the 11th.
    Clock::setFixed(QDateTime(CashFixture::Day.addDays(1), QTime(7, 5)));
    m_f->addCashCount(CashFixture::Day, 3, 1, true);
    ShiftChangeDialog *dialog = openDialog();
    fill(dialog, u"CAJERO"_s, u"Clave.Cajero1"_s, 1);
    dialog->acceptChanges();
    QCOMPARE(m_f->messages().texts(), QStringList());
    const Workstation now = workstation();
    QCOMPARE(now.shift, 1);
    QCOMPARE(now.date, CashFixture::Day.addDays(1));
}

void TestShiftChange::failingStatementChangesNothing()
{
    m_f->addCashCount(Yesterday, 1, 1, true);
    ShiftChangeDialog *dialog = openDialog();
    fill(dialog, u"CAJERO"_s, u"Clave.Cajero1"_s, 2);
    // The log row is the last statement of the change: without its table the
    // change fails after both shift rows were written.
    run(m_f->db(), u"ALTER TABLE USR_BTR RENAME TO USR_BTR_FUERA"_s);
    dialog->acceptChanges();
    run(m_f->db(), u"ALTER TABLE USR_BTR_FUERA RENAME TO USR_BTR"_s);
    QCOMPARE(m_f->messages().shown.size(), 1);
    QCOMPARE(m_f->messages().shown.first().first, Messages::Kind::Error);
    // Neither shift row changed, so the two writes made before the failed log row did not remain,
    // and the dialog stays open.
    QCOMPARE(workstation().shift, 1);
    QCOMPARE(workstation().date, Yesterday);
    QCOMPARE(published().shift, 1);
    QCOMPARE(published().date, Yesterday);
    QVERIFY(m_f->main().findChild<ShiftChangeDialog *>());

    // Once the failure is gone the same dialog makes the change.
    m_f->messages().clear();
    // The dialog still holds its credentials and chosen shift, so accepting again makes the
    // change.
    dialog->acceptChanges();
    QCOMPARE(workstation().shift, 2);
}

void TestShiftChange::reminderStartsOverForTheNewShift()
{
    SalesMainWindow &w = m_f->main();
    m_f->setWorkstation(CashFixture::Day, 1, 1);
    m_f->addCashCount(CashFixture::Day, 1, 1, true);
    // At 15:00:05 the tick asks about the end of MAÑANA; answering no keeps the reminder timer
    // running.
    Clock::setFixed(QDateTime(CashFixture::Day, QTime(15, 0, 5)));
    m_f->messages().answers = {false};
    w.secondTick();
    QCOMPARE(m_f->messages().texts(),
             QStringList{u"El turno: MAÑANA, TERMINO.\r\nDesea cambiar de turno ahora?"_s});
    QVERIFY(w.reminderTimer()->isActive());

    ShiftChangeDialog *dialog = openDialog();
    fill(dialog, u"CAJERO"_s, u"Clave.Cajero1"_s, 2);
    // Changing shift stops the reminder timer and resets its follow-ups to zero.
    dialog->acceptChanges();
    m_f->settle();
    QCOMPARE(w.workstationShift().shift, 2);
    QVERIFY(!w.reminderTimer()->isActive());
    QVERIFY(!w.shiftReminder().followUpsRunning());
    QCOMPARE(w.shiftReminder().followUps(), 0);

    // The next reminder is the new shift's, when it ends.
    m_f->messages().clear();
    // The same time no longer prompts now that the shift is TARDE; at 22:00:05 the tick asks about
    // TARDE instead.
    w.secondTick();
    QCOMPARE(m_f->messages().texts(), QStringList());
    Clock::setFixed(QDateTime(CashFixture::Day, QTime(22, 0, 5)));
    m_f->messages().answers = {false};
    w.secondTick();
    QCOMPARE(m_f->messages().texts(),
             QStringList{u"El turno: TARDE, TERMINO.\r\nDesea cambiar de turno ahora?"_s});
}

QTEST_MAIN(TestShiftChange)
#include "tst_shift_change.moc"
