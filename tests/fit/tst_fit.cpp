/*
 * Runs each program's main window on a screen of a chosen size, logs in as administrator on a demo
 * database, and tours every window its menus reach. It collects each window whose controls fall
 * outside its area, or that has no button to close it. programs maps a row name to a window
 * factory and its openers, and arrange opens a shift on the fixed day. everyWindowFits freezes the
 * clock, builds the window, checks the login and main windows, and hands the same check to
 * WindowTour. main sets up the offscreen screen before QApplication is created.
 */
#include "FitCheck.h"
#include "ProgramFolder.h"
#include "RecordingResponder.h"
#include "WindowTour.h"

#include "audit/AuditMainWindow.h"
#include "frame/AppStyle.h"
#include "frame/Clock.h"
#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/LoginWindow.h"
#include "frame/QtTranslations.h"
#include "frame/UserAccounts.h"
#include "inventory/InventoryMainWindow.h"
#include "launcher/LauncherMainWindow.h"
#include "sales/SalesMainWindow.h"
#include "sales/app/AllSalesWindows.h"
#include "sales/customers/MasterDataWindows.h"
#include "schema/Initializer.h"
#include "security/SecurityMainWindow.h"
#include "tableservice/TableServiceMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// The clock is fixed to noon of this day, the same day arrange writes into the shift tables.
const QDate Day(2026, 3, 10);

struct Program
{
    // Returns a new window, which everyWindowFits takes ownership of.
    std::function<MainWindowBase *()> create;
    WindowTour::Openers openers;
};

// The windows behind an invoice screen's buttons, and an account of the
// table screen (which opens the local account screen).
WindowTour::Openers salesOpeners()
{
    WindowTour::Openers openers;
    // Selects table 0 and opens its account through slots called by name, so the slots must be
    // invokable on that class.
    openers.append({"quendra::TableScreen", [](QWidget *w) {
                        QMetaObject::invokeMethod(w, "selectTable", Q_ARG(int, 0));
                        QMetaObject::invokeMethod(w, "openAccount", Q_ARG(int, 0));
                    }});
    // Each slot is a separate opener, so WindowTour opens and closes its windows in a round of its
    // own.
    for (const char *slot : {"addLines", "addGenericLine", "chooseReceiptType", "changeDiscount",
                             "addSubCustomer", "addCustomer", "addCompany"}) {
        openers.append(
            {"quendra::InvoiceScreen", [slot](QWidget *w) { QMetaObject::invokeMethod(w, slot); }});
    }
    return openers;
}

QMap<QString, Program> programs()
{
    return {
        {u"VENTAS"_s,
         {[] {
              auto *w = new SalesMainWindow;
              w->setWindowOpeners(allSalesWindows());
              w->setPartyForms(masterDataPartyForms());
              // The cast gives every factory lambda the same return type.
              return static_cast<MainWindowBase *>(w);
          },
          salesOpeners()}},
        {u"Salonex"_s, {[] { return new TableServiceMainWindow; }, {}}},
        {u"Auditoria"_s, {[] { return new AuditMainWindow; }, {}}},
        {u"INVENTARIO"_s, {[] { return new InventoryMainWindow; }, {}}},
        {u"SEGURIDAD"_s, {[] { return new SecurityMainWindow; }, {}}},
        {u"INTEGRADOR"_s, {[] { return new LauncherMainWindow; }, {}}},
    };
}

// The demo restaurant on a shift open today, the administrator allowed both
// kinds of sale.
void arrange(ProgramFolder &folder)
{
    folder.installReportTemplates();
    schema::InitOptions demo;
    demo.demo = true;
    schema::initialize(folder.db(), demo);
    {
        // Opened under its own connection name inside a block, so the handle is destroyed before
        // removeDatabase drops the connection.
        QSqlDatabase lpm =
            openSqliteFile(u"fit_lpm"_s, folder.wdir() + u"/Datos/BD/SIS_BD_LPM.db"_s, false);
        run(lpm, u"UPDATE DAT_LPM SET FCH_TRN = ?, COD_TRN = 1, COD_CJA = 1"_s, {Day});
        lpm.close();
    }
    QSqlDatabase::removeDatabase(u"fit_lpm"_s);
    // The shift hours span noon, the fixed time.
    run(folder.db(), u"UPDATE DAT_TRN SET INI_TRN = '07:00:00', FIN_TRN = '23:00:00'"_s);
    run(folder.db(), u"UPDATE DAT_PMT SET FCH_TRN = ?, COD_TRN = 1"_s, {Day});
    run(folder.db(), u"UPDATE DAT_USR SET EVL_USR = 1, EVD_USR = 1"_s);
}

// Where a window's controls must lie: an MDI window inside the frame's free
// area, any other window on the screen's work area.
QRect areaFor(const QWidget *window, const QRect &workArea)
{
    if (const auto *sub = qobject_cast<const QMdiSubWindow *>(window)) {
        const QWidget *viewport = sub->mdiArea()->viewport();
        // For example, a viewport partly below the screen is cut down to the part inside the work
        // area.
        return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()) & workArea;
    }
    return workArea;
}

} // namespace

class FitTest : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowFits_data();
    void everyWindowFits();
};

void FitTest::everyWindowFits_data()
{
    QTest::addColumn<QString>("program");
    // One data row per program name.
    for (const QString &name : programs().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void FitTest::everyWindowFits()
{
    QFETCH(QString, program);
    Clock::setFixed(QDateTime(Day, QTime(12, 0)));
    ProgramFolder folder;
    if (!folder.unavailable().isEmpty())
        QSKIP(qPrintable(folder.unavailable()));
    arrange(folder);
    RecordingResponder messages;
    const Program p = programs().value(program);
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList faults;
    // With QUENDRA_FIT_SHOTS set, the screen as each window shows it is saved
    // there too, for a person to look at.
    const QString shots = qEnvironmentVariable("QUENDRA_FIT_SHOTS");
    int shot = 0;
    const auto check = [&](QWidget *window, const QString &path) {
        // Every fault is prefixed with the path of the window it was found on.
        for (const QString &fault : misfits(window, areaFor(window, workArea)))
            faults << path + u": "_s + fault;
        // Main windows are not required to have a close button.
        if (!qobject_cast<MainWindowBase *>(window) && !hasCloseButton(window))
            faults << path + u": no button closes it"_s;
        if (!shots.isEmpty()) {
            QCoreApplication::processEvents();
            // Names such as VENTAS-1024x768-001.png, numbered in visiting order with three digits.
            const QString name = u"%1/%2-%3x%4-%5.png"_s.arg(shots, program)
                                     .arg(workArea.width())
                                     .arg(workArea.height())
                                     .arg(++shot, 3, 10, QChar(u'0'));
            QGuiApplication::primaryScreen()->grabWindow(0).save(name);
            qInfo("%s: %s", qPrintable(name), qPrintable(path));
        }
    };

    std::unique_ptr<MainWindowBase> main(p.create());
    main->setTerminateHandler([] {});
    // Only MDI programs are sized to the whole work area.
    if (main->program().mdi)
        main->setGeometry(workArea);
    main->show();
    QVERIFY(main->startUp(folder.wdir(), {}));
    QCoreApplication::processEvents();
    if (LoginWindow *login = main->loginWindow())
        check(login, u"login"_s);
    // The optional account is dereferenced unchecked, so the demo data must contain the ADMIN
    // account.
    main->logIn(*UserAccounts::byPassword(folder.db(), u"ADMIN"_s,
                                          QString::fromLatin1(ProgramFolder::kAdminPassword)));
    QCoreApplication::processEvents();
    check(main.get(), program);
    // Programs without an MDI area are checked only at login and on the main window.
    if (main->mdiArea()) {
        WindowTour tour(*main, messages, p.openers, check);
        tour.openEveryEntry();
    }
    main->close();
    // The window is destroyed and the clock reset before the faults are reported, so the next row
    // starts clean.
    main.reset();
    Clock::reset();
    for (const QString &fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault));
    // The faults are logged one by one above; the failure message gives only their count.
    QVERIFY2(faults.isEmpty(), qPrintable(u"%1 faults, listed above"_s.arg(faults.size())));
}

// The screen size comes from QUENDRA_FIT_SCREEN ("1024x768"); on the offscreen
// platform the test makes a screen of that size, on a real display it takes the
// display's.
int main(int argc, char **argv)
{
    // Defaults to 1024x768 when the variable is unset.
    const QByteArray size = qEnvironmentVariable("QUENDRA_FIT_SCREEN", u"1024x768"_s).toLatin1();
    const QList<QByteArray> wh = size.split('x');
    QTemporaryDir dir;
    // Only on the offscreen platform, and only for a width-by-height value. The temporary
    // directory lives until main returns, so the config file exists for the whole run.
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen") && wh.size() == 2) {
        const QString config = dir.filePath(u"screen.json"_s);
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write("{ \"windowFrameMargins\": false, \"screens\": [ { \"name\": \"fit\", "
                    "\"x\": 0, \"y\": 0, \"width\": " +
                    wh[0] + ", \"height\": " + wh[1] +
                    ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }");
        f.close();
        // Must be set before QApplication is constructed, because the platform is read then.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
    QApplication app(argc, argv);
    installQtTranslations(app);
    AppStyle::apply(app);
    FitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fit.moc"
