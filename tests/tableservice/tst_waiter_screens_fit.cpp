/*
 * Checks that the waiter terminal's windows fit a small touch screen at two resolutions. The
 * windows checked are the main window with its table list, the account screen, three order
 * dialogs, the login window after a user change, and the keypad. misfit adds to the shared misfits
 * check the rule that every visible button named cmd... is at least WaiterFingerHeight pixels
 * high, and the macro turns all collected faults into one failure message. Each data row builds
 * its own fixture with a fixed clock, sizes the main window so that its frame fills the screen,
 * and a scope guard closes and deletes the window even when a check fails.
 */
#include "FitCheck.h"
#include "MainWindowFixture.h"
#include "WaiterTerminalSetup.h"

#include "TableListScreen.h"
#include "TableServiceMainWindow.h"
#include "dialogs/DiscountDialog.h"
#include "dialogs/ProductByCodeDialog.h"
#include "dialogs/UnlockDialog.h"
#include "frame/AppStyle.h"
#include "frame/LoginWindow.h"
#include "frame/UserAccounts.h"
#include "invoice/LocalAccountScreen.h"
#include "keypad/KeypadWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

constexpr int WaiterFingerHeight = 48;

// What a finger cannot use in the window (the shared fit check), and the
// waiter's own rule: every button pressed standing is at least 48 px high.
QString misfit(QWidget *window, const QRect &screen)
{
    // Polishing and processing events first let the style and layouts settle, so the sizes read
    // below are the ones shown on screen.
    window->ensurePolished();
    QCoreApplication::processEvents();
    QStringList faults = misfits(window, screen);
    // findChildren searches recursively, so buttons inside nested screens count too.
    // isVisibleTo(window) skips buttons hidden themselves or under a hidden parent.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(window) && button->objectName().startsWith(u"cmd"_s) &&
            button->height() < WaiterFingerHeight)
            faults << u"%1: %2 is %3 px high"_s.arg(window->objectName(), button->objectName())
                          .arg(button->height());
    }
    return faults.join(u'\n');
}

// This is a macro rather than a function, because QVERIFY2 must return from the test function that
// uses it.
#define QUENDRA_VERIFY_FITS(window, screen)                                                        \
    do {                                                                                           \
        const QString problem = misfit(window, screen);                                            \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                          \
    } while (false)

} // namespace

class TestWaiterScreensFit : public QObject
{
    Q_OBJECT
private slots:
    // The application style is applied before any window is built, because it changes widget
    // sizes.
    void initTestCase() { AppStyle::apply(*qApp); }
    void everyWindowFits_data();
    void everyWindowFits();
};

void TestWaiterScreensFit::everyWindowFits_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

void TestWaiterScreensFit::everyWindowFits()
{
    QFETCH(QSize, screen);
    // The fixed clock makes the working date match the date given in the order-entry context
    // below.
    MainWindowFixture<TableServiceMainWindow> f(QDateTime(QDate(2026, 3, 10), QTime(20, 0)));
    REQUIRE_FIXTURE(f);
    WaiterTerminalSetup::addTable(f.db(), 1, u"MESA 1"_s);
    const int waiter = f.folder().addUser(u"MESERO"_s, u"Clave.Mesero1"_s, 5);
    auto *main = new TableServiceMainWindow;
    main->setTerminateHandler([] {});
    // The guard closes the window, lets the fixture settle, then deletes it. It runs on every exit
    // path, including a failed QVERIFY.
    const auto closeMain = qScopeGuard([&f, main] {
        main->close();
        f.settle();
        delete main;
    });
    QVERIFY(main->startUp(f.folder().wdir(), {}));
    main->setGeometry(QRect(QPoint(0, 0), screen));
    main->show();
    // The whole window, its frame included, takes the screen.
    main->resize(screen - (main->frameGeometry().size() - main->size()));
    main->logIn(*UserAccounts::byId(f.db(), waiter));
    f.settle();
    const QRect area(QPoint(0, 0), screen);

    auto *tables = main->findChild<TableListScreen *>();
    QVERIFY(tables);
    QUENDRA_VERIFY_FITS(main, area);

    // This opens account 0 of table 1, one of the ten free accounts addTable created.
    tables->openAccount(0);
    f.settle();
    auto *account = main->findChild<LocalAccountScreen *>();
    QVERIFY(account);
    QUENDRA_VERIFY_FITS(main, area);
    // These buttons must also exist and be visible on the account screen; fitting alone is not
    // enough.
    for (const char *button : {"cmdAnadir", "cmdModificar", "cmdRemover", "cmdOrden", "cmdAceptar",
                               "cmdCancelar", "cmdCargarEfectivo"}) {
        auto *b = account->findChild<QAbstractButton *>(QString::fromLatin1(button));
        QVERIFY2(b && b->isVisibleTo(account), button);
    }

    const OrderEntryContext context{.db = main->database(),
                                    .userId = waiter,
                                    .userGroup = 5,
                                    .userName = u"MESERO"_s,
                                    .screen = OrderScreen::TableService,
                                    .owner = {.workingId = account->account().workingId},
                                    .workingDate = QDate(2026, 3, 10)};
    // Each dialog is parented to the account screen, shown, checked and deleted before the next,
    // so only one is open at a time.
    for (QDialog *dialog : {static_cast<QDialog *>(new ProductByCodeDialog(context, account)),
                            static_cast<QDialog *>(new DiscountDialog(context, account)),
                            static_cast<QDialog *>(new UnlockDialog(context, account))}) {
        dialog->show();
        QUENDRA_VERIFY_FITS(dialog, area);
        delete dialog;
    }

    // The account is accepted first, so no account screen is open when the user change brings up
    // the login window.
    account->acceptChanges();
    main->findChild<QAction *>(u"CambiardeUsuario1"_s)->trigger();
    f.settle();
    QVERIFY(main->loginWindow());
    QUENDRA_VERIFY_FITS(main->loginWindow(), area);

    // The keypad opens in adding mode with an empty zone memory, and it must fit as well.
    KitchenZoneMemory zones;
    auto *keypad = new KeypadWindow(context, zones, main);
    QVERIFY(keypad->startAdding());
    keypad->show();
    QUENDRA_VERIFY_FITS(keypad, area);
    delete keypad;
}

QTEST_MAIN(TestWaiterScreensFit)
#include "tst_waiter_screens_fit.moc"
