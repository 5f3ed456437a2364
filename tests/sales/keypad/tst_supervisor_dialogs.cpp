/*
 * Exercises the two dialogs that let a change through only on a supervisor's credentials:
 * DiscountDialog, which takes a user name and password, and UnlockDialog, which takes a master key
 * from a keypad. Each dialog is driven both directly and through OrderEntry's modal flow. init
 * builds a fresh OrderEntryFixture and registers four users with a group, an enabled flag and a
 * master key, keeping their ids in m_users. Each check compares the exact message the fixture's
 * responder recorded, the dialog result and the database rows. It also checks the USR_BTR log
 * through logs(): the granted action is logged under the supervisor, and a failure is logged under
 * the station's cashier only for wrong credentials.
 */
#include "OrderEntryFixture.h"

#include "dialogs/DiscountDialog.h"
#include "dialogs/SupervisorCheck.h"
#include "dialogs/UnlockDialog.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "keypad/OrderEntry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;
using Screen = OrderScreen;
using Shown = QList<QPair<Kind, QString>>;

// Registers Kind with the meta-type system so it can serve as a QTest data column and be read back
// by QFETCH.
Q_DECLARE_METATYPE(quendra::Messages::Kind)

namespace {

// The comparisons are literal, so these texts must match what the dialogs produce character for
// character, accents included.
const QString WrongSecret = u"Nombre de Usuario Y/O Contraseña Incorrecto"_s;
const QString Disabled = u"Este Usuario ha sido deshabilitado para usar el Sistema"_s;

// The refusal for a known, enabled user outside the supervisor groups, with that user's name
// spliced into the sentence.
QString notSupervisor(const QString &name)
{
    return u"El Usuario: "_s + name +
           u", no tiene los privilegios suficientes para relizar esta accion"_s;
}

} // namespace

// The discount and the unlock, which only a supervisor lets through.
class TestSupervisorDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void discount_data();
    void discount();
    void discountThroughTheScreen();
    void unlock_data();
    void unlock();
    void unlockOfAnAccountChangedElsewhere();
    void unlockThroughTheScreen();
    void guessedKeysAreSlowedDown();

private:
    int logs(const QString &action, int user) const;
    qint64 lockedAccount();

    // Recreated in init and destroyed in cleanup, so every test function and every data row starts
    // from a fresh fixture.
    std::unique_ptr<OrderEntryFixture> m_f;
    // Keyed by the stored user name. Typed names are passed through UserAccounts::normalizedName
    // before lookup.
    QHash<QString, int> m_users;
};

void TestSupervisorDialogs::init()
{
    m_f = std::make_unique<OrderEntryFixture>();
    if (!m_f->unavailable().isEmpty())
        QSKIP(qPrintable(m_f->unavailable()));
    // Ids from the previous test belong to a fixture that no longer exists.
    m_users.clear();
    // name, group, enabled, master key
    const QList<std::tuple<QString, int, bool, QString>> users = {
        {u"SUPER"_s, 3, true, u"4321"_s},
        {u"JEFE"_s, 1, true, u"1001"_s},
        {u"CAMARERO"_s, 4, true, u"5555"_s},
        {u"ANTIGUO"_s, 1, false, u"7777"_s}};
    // Each password is "Clave." followed by the name, which the discount rows type, and the key is
    // what the unlock pad accepts. In these rows the group 3 and enabled group 1 users pass, the
    // group 4 user is refused for privileges and the disabled group 1 user for its flag.
    for (const auto &[name, group, enabled, key] : users)
        m_users[name] = m_f->folder.addUser(name, u"Clave."_s + name, group, enabled, key);
}

void TestSupervisorDialogs::cleanup()
{
    m_f.reset();
}

// Counts the USR_BTR rows whose action text and user id both match. The count is zero when the
// action was never logged for that user.
int TestSupervisorDialogs::logs(const QString &action, int user) const
{
    return scalar(m_f->db(), u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ? AND COD_USR = ?"_s,
                  {action, user})
        .toInt();
}

// A row with an empty message expects acceptance and gives the authorised discount as its display
// string. A non-zero deduction is applied by discount() as a fixed amount that subtracts.
void TestSupervisorDialogs::discount_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<int>("deduction"); // a fixed surcharge that subtracts
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("message");    // empty: authorised
    QTest::addColumn<QString>("authorised"); // the discount let through

    const auto row = [](const char *tag, const QString &user, const QString &password,
                        const QString &discount, int deduction, Kind kind, const QString &message,
                        const QString &authorised) {
        QTest::newRow(tag) << user << password << discount << deduction << kind << message
                           << authorised;
    };
    // Accepted rows pass this only to fill the column; discount() never reads kind when the
    // message is empty.
    const Kind none = Kind::Information;
    // The lowercase name is still accepted, and the log lookup finds SUPER through the normalised
    // name.
    row("a supervisor of group 3", u"super"_s, u"Clave.SUPER"_s, u"10"_s, 0, none, {}, u"10.00"_s);
    row("an administrator", u"JEFE"_s, u"Clave.JEFE"_s, u"15.5"_s, 0, none, {}, u"15.50"_s);
    row("wrong password", u"SUPER"_s, u"otra"_s, u"10"_s, 0, Kind::Information, WrongSecret, {});
    row("unknown user", u"NADIE"_s, u"Clave.SUPER"_s, u"10"_s, 0, Kind::Information, WrongSecret,
        {});
    row("a group 4 user", u"CAMARERO"_s, u"Clave.CAMARERO"_s, u"10"_s, 0, Kind::Warning,
        notSupervisor(u"CAMARERO"_s), {});
    row("a disabled administrator", u"ANTIGUO"_s, u"Clave.ANTIGUO"_s, u"10"_s, 0, Kind::Information,
        Disabled, {});
    row("no user name", u""_s, u"Clave.SUPER"_s, u"10"_s, 0, Kind::Information,
        u"Tiene que introducir un nombre de usuario"_s, {});
    row("no password", u"SUPER"_s, u""_s, u"10"_s, 0, Kind::Error,
        u"Tiene que introducir una Contrasena"_s, {});
    row("discount in letters", u"SUPER"_s, u"Clave.SUPER"_s, u"diez"_s, 0, Kind::Warning,
        u"El valor \"diez\" no es un numero valido. Escribalo así: 1234.50 o 1,234.50."_s, {});
    row("above 100 %", u"SUPER"_s, u"Clave.SUPER"_s, u"120"_s, 0, Kind::Warning,
        u"El porcentaje debe estar entre 0 y 100."_s, {});
    // This row and the next share the 50 deduction and differ only in the discount, so the refusal
    // depends on the discount's size combined with the deduction, not on the deduction alone.
    row("a total below zero", u"SUPER"_s, u"Clave.SUPER"_s, u"100"_s, 50, Kind::Warning,
        u"Con ese descuento el total de la factura quedaria negativo."_s, {});
    row("the same deduction on a smaller discount", u"SUPER"_s, u"Clave.SUPER"_s, u"90"_s, 50, none,
        {}, u"90.00"_s);
}

void TestSupervisorDialogs::discount()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, discount);
    QFETCH(int, deduction);
    QFETCH(Kind, kind);
    QFETCH(QString, message);
    QFETCH(QString, authorised);

    // The subtotal and tax give the dialog a total to test a discount against, which the
    // negative-total rows need.
    OrderEntryContext c = m_f->context(Screen::InProcess);
    c.totals.subTotal = Money::fromDouble(1000);
    c.totals.taxPercent = invoicing::Rate::fromDouble(18);
    if (deduction)
        c.totals.surcharge1 = {invoicing::Rate::fromDouble(deduction),
                               invoicing::Surcharge::Kind::FixedAmount,
                               invoicing::Surcharge::Sign::Subtracts};
    DiscountDialog dialog(c);
    QCOMPARE(dialog.objectName(), u"TfrmMan_DFAC23"_s);
    dialog.txtDescuento()->setText(discount);
    dialog.txtUsuario()->setText(user);
    dialog.txtContrasena()->setText(password);
    // Called without exec(). accept() and reject() still set result(), which the checks below
    // read.
    dialog.acceptChanges();

    // The failure action text, used to count failure rows under the cashier.
    const QString failure = SupervisorCheck::failureText(u"Modificacion de Descuento"_s);
    if (message.isEmpty()) {
        QCOMPARE(m_f->messages->texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.authorisedDiscount());
        // The authorised discount is rebuilt as Money to compare its display form, so "15.5" typed
        // shows as "15.50".
        QCOMPARE(Money::fromUnits(dialog.authorisedDiscount()->units()).toDisplayString(),
                 authorised);
        // Typed names are normalised first, so "super" resolves to SUPER's id.
        const int supervisor = m_users.value(UserAccounts::normalizedName(user));
        QCOMPARE(logs(u"Modificacion de Descuento"_s, supervisor), 1);
        return;
    }
    // Exactly one recorded message of this kind and text; any extra message fails the comparison.
    QCOMPARE(m_f->messages->shown, (Shown{{kind, message}}));
    QVERIFY(!dialog.authorisedDiscount());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // On refusal no row is logged for the discount action under any user.
    QCOMPARE(scalar(m_f->db(), u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ?"_s,
                    {u"Modificacion de Descuento"_s})
                 .toInt(),
             0);
    // Only a wrong secret is logged, under the user at the station.
    QCOMPARE(logs(failure, OrderEntryFixture::Cashier), message == WrongSecret ? 1 : 0);
}

// OrderEntry::changeDiscount opens the dialog modally, and the handler passed to whenModalOpens
// drives it while it is open. The first pass cancels; the second authorises.
void TestSupervisorDialogs::discountThroughTheScreen()
{
    QWidget screen;
    OrderEntry entry(&screen);
    QSignalSpy chosen(&entry, &OrderEntry::discountChosen);
    QSignalSpy closed(&entry, &OrderEntry::closed);
    OrderEntryContext c = m_f->context(Screen::Local);
    c.totals.subTotal = Money::fromDouble(500);
    c.totals.discountPercent = invoicing::Rate::fromDouble(5);

    // Typed, then cancelled: the order keeps its 5 %.
    QString shown;
    // Reads the prefilled text before overwriting it, which shows that the order's current 5 %
    // appears as "5.00".
    whenModalOpens([&](QDialog *d) {
        auto *dialog = qobject_cast<DiscountDialog *>(d);
        shown = dialog->txtDescuento()->text();
        dialog->txtDescuento()->setText(u"50"_s);
        dialog->reject();
    });
    entry.changeDiscount(c);
    QCOMPARE(shown, u"5.00"_s);
    QCOMPARE(chosen.count(), 0);
    // closed fires even on cancel. The spy's count accumulates, so the second pass expects 2.
    QCOMPARE(closed.count(), 1);

    whenModalOpens([&](QDialog *d) {
        auto *dialog = qobject_cast<DiscountDialog *>(d);
        dialog->txtDescuento()->setText(u"12.5"_s);
        dialog->txtUsuario()->setText(u"SUPER"_s);
        dialog->txtContrasena()->setText(u"Clave.SUPER"_s);
        dialog->acceptChanges();
        // A successful acceptChanges closes the dialog; if it is still visible, the check refused,
        // and reject() ends the modal loop.
        if (dialog->isVisible())
            dialog->reject(); // refused: no waiting for a click that never comes
    });
    entry.changeDiscount(c);
    QCOMPARE(chosen.count(), 1);
    // The signal's first argument carries the typed 12.5 as a Rate.
    QCOMPARE(chosen[0][0].value<invoicing::Rate>(), invoicing::Rate::fromDouble(12.5));
    QCOMPARE(closed.count(), 2);
}

// Seeds table 1 and one account row with both EDI flags at 1, total 1152 and COD_EDM 41. These are
// the values the unlock tests put into their context, and the function returns the inserted row
// id.
qint64 TestSupervisorDialogs::lockedAccount()
{
    const QSqlDatabase db = m_f->db();
    run(db, u"INSERT INTO DAT_MSS (ID_MSS, NOM_MSS, APL_MSS, PDP_MSS, POS_MSS) "
            "VALUES (1, 'SALON 1', 1, 0, 1)"_s);
    QSqlQuery q =
        run(db, u"INSERT INTO DAT_FAC2 (ID_FAC, COD_MSS, COD_CTA, EST_FAC, EDI_FAC, "
                "EDI2_FAC, TOT_FAC, COD_EDM) VALUES (-5000, 1, 0, 'TB', 1, 1, 1152, 41)"_s);
    return insertedId(q);
}

// Each entry names a button: "<" presses cmdBorrar, and any other entry presses "cmd" plus its
// text, so "00" presses cmd00.
void TestSupervisorDialogs::unlock_data()
{
    // The pad's keys as pressed; "<" deletes the last character.
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("message"); // empty with a supervisor: unlocked
    QTest::addColumn<QString>("supervisor");

    const auto keys = [](const QString &presses) { return presses.split(u' '); };
    QTest::newRow("a supervisor's key")
        << keys(u"4 3 2 1"_s) << Kind::Information << QString() << u"SUPER"_s;
    // "9" then "<" leaves 4321, SUPER's key.
    QTest::newRow("mistyped, then mended")
        << keys(u"4 3 2 1 9 <"_s) << Kind::Information << QString() << u"SUPER"_s;
    // The 00 key makes "1 00 1" into 1001, JEFE's key.
    QTest::newRow("the 00 key") << keys(u"1 00 1"_s) << Kind::Information << QString() << u"JEFE"_s;
    QTest::newRow("a wrong key") << keys(u"1 1 1 1"_s) << Kind::Information << WrongSecret
                                 << QString();
    QTest::newRow("a waiter's key")
        << keys(u"5 5 5 5"_s) << Kind::Warning << notSupervisor(u"CAMARERO"_s) << QString();
    QTest::newRow("a disabled administrator's key")
        << keys(u"7 7 7 7"_s) << Kind::Information << Disabled << QString();
    // Both rows leave the pad empty: no message, no unlock and no failure log.
    QTest::newRow("nothing typed") << QStringList() << Kind::Information << QString() << QString();
    QTest::newRow("typed and deleted")
        << keys(u"4 <"_s) << Kind::Information << QString() << QString();
}

void TestSupervisorDialogs::unlock()
{
    QFETCH(QStringList, pressed);
    QFETCH(Kind, kind);
    QFETCH(QString, message);
    QFETCH(QString, supervisor);

    OrderEntryContext c = m_f->context(Screen::Local);
    c.accountRowId = lockedAccount();
    // Stamp 41 equals the seeded COD_EDM, so the row is unchanged since the context read it.
    c.accountStamp = 41;
    c.accountTotal = Money::fromDouble(1152);
    // With both locks set there is something to unlock.
    c.billPrinted = c.orderSent = true;
    UnlockDialog dialog(c);
    QCOMPARE(dialog.objectName(), u"TfrmMan_DQFAC2"_s);
    // Clicks the real buttons, so the pad's own editing builds the key.
    for (const QString &key : pressed)
        dialog.findChild<QPushButton *>(key == u"<"_s ? u"cmdBorrar"_s : u"cmd"_s + key)->click();
    dialog.acceptKey();

    const auto row =
        firstRow(m_f->db(), u"SELECT EDI_FAC, EDI2_FAC, COD_EDM FROM DAT_FAC2 WHERE ID_FAC2 = ?"_s,
                 {c.accountRowId});
    // The log text includes the context's account total of 1152, formatted.
    const QString unlockLog = u"Desbloqueo de Factura Local de Valor: RD$ 1,152.00"_s;
    if (!supervisor.isEmpty()) {
        QCOMPARE(m_f->messages->texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A granted unlock clears both EDI flags and stores a new COD_EDM, and newChangeStamp must
        // report the same value.
        QCOMPARE(row->value(0).toInt(), 0);
        QCOMPARE(row->value(1).toInt(), 0);
        QVERIFY(row->value(2).toInt() != 41);
        QCOMPARE(dialog.newChangeStamp(), row->value(2).toInt());
        QCOMPARE(logs(unlockLog, m_users.value(supervisor)), 1);
        return;
    }
    if (message.isEmpty())
        QCOMPARE(m_f->messages->texts(), QStringList());
    else
        QCOMPARE(m_f->messages->shown, (Shown{{kind, message}}));
    // On any refusal the row keeps flags 1 and stamp 41, and nothing is logged under the unlock
    // text.
    QVERIFY(!dialog.newChangeStamp());
    QCOMPARE(row->value(0).toInt(), 1);
    QCOMPARE(row->value(1).toInt(), 1);
    QCOMPARE(row->value(2).toInt(), 41);
    QCOMPARE(
        scalar(m_f->db(), u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ?"_s, {unlockLog}).toInt(),
        0);
    // A failure is logged under the cashier only for a wrong key; the privilege, disabled and
    // empty cases log nothing.
    QCOMPARE(logs(SupervisorCheck::failureText(u"Desbloqueo de Factura Local"_s),
                  OrderEntryFixture::Cashier),
             message == WrongSecret ? 1 : 0);
}

// The dialog reads stamp 41, and then another connection moves the row to 42. SUPER's correct key
// must then be refused with an error, and the other station's change must be left in place.
void TestSupervisorDialogs::unlockOfAnAccountChangedElsewhere()
{
    OrderEntryContext c = m_f->context(Screen::Local);
    c.accountRowId = lockedAccount();
    c.accountStamp = 41;
    c.billPrinted = true;
    UnlockDialog dialog(c);
    // Another station saved the account after this one read it.
    run(m_f->otherStation(), u"UPDATE DAT_FAC2 SET COD_EDM = 42 WHERE ID_FAC2 = ?"_s,
        {c.accountRowId});
    // Enters the key without pressing any buttons.
    dialog.typeDigits(u"4321"_s);
    dialog.acceptKey();
    QCOMPARE(m_f->messages->shown,
             (Shown{{Kind::Error, u"La cuenta fue modificada en otra estacion; no se "
                                  "desbloqueo."_s}}));
    QVERIFY(!dialog.newChangeStamp());
    const auto row = firstRow(m_f->db(), u"SELECT EDI_FAC, EDI2_FAC, COD_EDM FROM DAT_FAC2"_s);
    QCOMPARE(row->value(0).toInt(), 1);
    QCOMPARE(row->value(1).toInt(), 1);
    QCOMPARE(row->value(2).toInt(), 42);
    // Nothing at all is logged under SUPER, neither the unlock text nor anything else.
    QCOMPARE(logs(UnlockDialog::logText(Money()), m_users.value(u"SUPER"_s)), 0);
    QCOMPARE(scalar(m_f->db(), u"SELECT COUNT(*) FROM USR_BTR WHERE COD_USR = ?"_s,
                    {m_users.value(u"SUPER"_s)})
                 .toInt(),
             0);
}

void TestSupervisorDialogs::unlockThroughTheScreen()
{
    QWidget screen;
    OrderEntry entry(&screen);
    QSignalSpy unlocked(&entry, &OrderEntry::unlocked);
    QSignalSpy closed(&entry, &OrderEntry::closed);
    OrderEntryContext c = m_f->context(Screen::Local);
    c.accountRowId = lockedAccount();
    c.accountStamp = 41;

    // Neither lock set: nothing to unlock, no dialog.
    QVERIFY(!entry.unlock(c));
    QCOMPARE(m_f->messages->shown, (Shown{{Kind::Error, u"Esta Factura no esta Bloqueada"_s}}));
    QCOMPARE(closed.count(), 1);

    // orderSent alone is enough for the dialog to open.
    c.orderSent = true;
    whenModalOpens([](QDialog *d) {
        auto *dialog = qobject_cast<UnlockDialog *>(d);
        dialog->typeDigits(u"1001"_s);
        dialog->acceptKey();
        if (dialog->isVisible())
            dialog->reject();
    });
    QVERIFY(entry.unlock(c));
    QCOMPARE(unlocked.count(), 1);
    // unlocked carries the new stamp, which equals the COD_EDM now stored.
    QCOMPARE(unlocked[0][0].toInt(), scalar(m_f->db(), u"SELECT COD_EDM FROM DAT_FAC2"_s).toInt());
    QCOMPARE(closed.count(), 2);
}

// After three wrong keys even the right key is refused with a wait message. Once the clock is
// moved forward, the same key unlocks, so the test never sleeps.
void TestSupervisorDialogs::guessedKeysAreSlowedDown()
{
    OrderEntryContext c = m_f->context(Screen::Local);
    c.accountRowId = lockedAccount();
    c.accountStamp = 41;
    c.billPrinted = true;
    UnlockDialog dialog(c);
    for (const QString &guess : {u"2000"_s, u"2001"_s, u"2002"_s}) {
        dialog.typeDigits(guess);
        dialog.acceptKey();
    }
    QCOMPARE(m_f->messages->texts(), QStringList(3, WrongSecret));
    // Cleared so that the next comparison sees only the fourth attempt.
    m_f->messages->clear();
    // Even the right key waits its turn after three wrong ones.
    dialog.typeDigits(u"4321"_s);
    dialog.acceptKey();
    QCOMPARE(m_f->messages->texts(),
             QStringList{u"Demasiados intentos fallidos. Espere 1 segundo antes de volver a "
                         "intentarlo."_s});
    QVERIFY(!dialog.newChangeStamp());
    // Two seconds is past the one-second wait named in the message.
    Clock::setFixed(Clock::now().addSecs(2));
    dialog.typeDigits(u"4321"_s);
    dialog.acceptKey();
    QVERIFY(dialog.newChangeStamp());
}

QTEST_MAIN(TestSupervisorDialogs)
#include "tst_supervisor_dialogs.moc"
