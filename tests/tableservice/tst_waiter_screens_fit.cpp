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
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QToolBar>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// The first thing wrong with the window on the screen: the window larger than
// the screen, a control outside it (or outside the frame's work area, for the
// frame's child windows), or a button a finger presses (the named ones) lower
// than 48 px. Empty when it fits.
QString misfit(QWidget *window, const QRect &screen)
{
    window->ensurePolished();
    QCoreApplication::processEvents();
    const QString name = window->objectName();
    const QSize outer = window->frameGeometry().size();
    if (outer.width() > screen.width() || outer.height() > screen.height())
        return u"%1 is %2 x %3"_s.arg(name).arg(outer.width()).arg(outer.height());
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(window) || child->isWindow())
            continue;
        QRect bound = window->rect();
        bool scrolled = false;
        for (QWidget *p = child->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (auto *mdi = qobject_cast<QMdiArea *>(p)) {
                // Child windows must fit the work area, not scroll in it.
                bound =
                    QRect(mdi->viewport()->mapTo(window, QPoint(0, 0)), mdi->viewport()->size());
            } else if (qobject_cast<QAbstractScrollArea *>(p->parentWidget()) &&
                       !qobject_cast<QMdiArea *>(p->parentWidget())) {
                scrolled = true; // a list's or a form's own scrolling
            }
        }
        if (scrolled)
            continue;
        const QRect placed(child->mapTo(window, QPoint(0, 0)), child->size());
        if (!bound.contains(placed)) {
            const auto text = [](const QRect &r) {
                return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            return u"%1: %2 (%3) at %4 lies outside %5"_s.arg(
                name, child->objectName(), QString::fromLatin1(child->metaObject()->className()),
                text(placed), text(bound));
        }
        auto *button = qobject_cast<QAbstractButton *>(child);
        if (button && button->objectName().startsWith(u"cmd"_s) && button->height() < 48)
            return u"%1: %2 is %3 px high"_s.arg(name, button->objectName()).arg(button->height());
    }
    return {};
}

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
    MainWindowFixture<TableServiceMainWindow> f(QDateTime(QDate(2026, 3, 10), QTime(20, 0)));
    REQUIRE_FIXTURE(f);
    WaiterTerminalSetup::addTable(f.db(), 1, u"MESA 1"_s);
    const int waiter = f.folder().addUser(u"MESERO"_s, u"Clave.Mesero1"_s, 5);
    auto *main = new TableServiceMainWindow;
    main->setTerminateHandler([] {});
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

    tables->openAccount(0);
    f.settle();
    auto *account = main->findChild<LocalAccountScreen *>();
    QVERIFY(account);
    // The account screen and the keypad are the cash point's too, and are
    // being fitted to 1024 x 768 with the other programs' windows.
    QEXPECT_FAIL("", "the account screen still needs more than the frame's work area", Continue);
    QUENDRA_VERIFY_FITS(main, area);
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
    for (QDialog *dialog : {static_cast<QDialog *>(new ProductByCodeDialog(context, account)),
                            static_cast<QDialog *>(new DiscountDialog(context, account)),
                            static_cast<QDialog *>(new UnlockDialog(context, account))}) {
        dialog->show();
        QUENDRA_VERIFY_FITS(dialog, area);
        delete dialog;
    }

    account->acceptChanges();
    main->findChild<QAction *>(u"CambiardeUsuario1"_s)->trigger();
    f.settle();
    QVERIFY(main->loginWindow());
    QUENDRA_VERIFY_FITS(main->loginWindow(), area);

    KitchenZoneMemory zones;
    auto *keypad = new KeypadWindow(context, zones, main);
    QVERIFY(keypad->startAdding());
    keypad->show();
    QEXPECT_FAIL("1024x768", "the product keypad is still 1240 px wide", Continue);
    QUENDRA_VERIFY_FITS(keypad, area);
    delete keypad;
}

QTEST_MAIN(TestWaiterScreensFit)
#include "tst_waiter_screens_fit.moc"
