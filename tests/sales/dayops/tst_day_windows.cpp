/*
 * A Qt Test suite that drives the sales main window's day-operation windows (day change, moving
 * invoices, voids and receipt sequence maintenance) against the program folder's database.
 * initTestCase prepares the folder once: it copies the report templates and seeds shifts whose
 * keys are not their list positions. init clears the per-test tables, fixes the clock at Day and
 * puts both workstation records on Day with shift key 4. Each test then calls start(group) to log
 * a fresh user in, opens a window through its menu entry, and checks the messages captured by the
 * RecordingResponder and the rows left in the database.
 */
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"
#include "dayops/DayChangeWindow.h"
#include "dayops/DayWindows.h"
#include "dayops/InvoiceMoveWindow.h"
#include "dayops/ShiftPicker.h"
#include "dayops/VoidWindow.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/UserAccounts.h"
#include "frame/widgets/MaintenanceList.h"
#include "frame/widgets/PagedQueryModel.h"
#include "invoices/InvoiceWindows.h"
#include "receipts/SequenceEditor.h"
#include "receipts/SequenceList.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Every invoice is dated on this day, the clock is fixed to it, and each workstation record starts
// on it.
const QDate Day(2026, 3, 10);
// The warning expected when a group-4 user triggers any of the four restricted entries.
const QString GroupWarning =
    u"Usted no tiene los privilegios suficientes para relizar esta accion"_s;

// The text of every printout written to the program folder's PDF archive.
QString printedText(const QString &wdir)
{
    // For each PDF in name order, appends the file name, a newline and pdftotext's
    // layout-preserving output. The result is empty when the folder is missing or holds no PDFs;
    // if the tool yields nothing, only the names remain.
    QString text;
    const QDir pdf(wdir + u"/pdf"_s);
    for (const QString &name : pdf.entryList({u"*.pdf"_s}, QDir::Files, QDir::Name)) {
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, pdf.filePath(name), u"-"_s});
        // Allows each conversion up to 30 seconds before its output is read.
        p.waitForFinished(30000);
        text += name + u'\n' + QString::fromUtf8(p.readAllStandardOutput());
    }
    return text;
}

// Lets windows that were closed or accepted actually go away, so later findChild calls stop
// finding them.
void settle()
{
    // Plain processEvents does not deliver DeferredDelete events outside an event loop, so objects
    // queued with deleteLater are flushed explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// The fixture keeps one program folder for the whole run and builds a fresh main window and
// message recorder for each test function or data row.
class TestDayWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void entriesOpenTheirWindows_data();
    void entriesOpenTheirWindows();
    void groupFourIsRefused_data();
    void groupFourIsRefused();
    void dayChangeStoresTheShiftsKey();
    void moveWindowChecks();
    void voidWindow();
    void sequenceEditorChecksInOrder_data();
    void sequenceEditorChecksInOrder();
    void sequenceCreatedEditedAndDeleted();
    void storedSequenceKeepsItsMinimumEditable();

private:
    // Adds a new user in the given group, builds a main window with the day and invoice windows,
    // logs that user in and returns the window.
    SalesMainWindow &start(int group);
    // Returns the connection to the workstation's local SQLite file, which holds DAT_LPM.
    QSqlDatabase shiftFile();
    // Triggers a menu entry and returns the first child of the given window type, or null if none
    // was created.
    template <class Window> Window *open(const QString &entry);
    // Inserts an invoice dated Day for cashier 2 and returns its generated ID_FAC.
    qint64 addInvoice(const QString &dispatch, int shift, const QString &state = u"FC"_s);

    // Shared by every test; it supplies wdir(), db(), addUser() and logCount().
    std::unique_ptr<ProgramFolder> m_folder;
    // Owned here and destroyed in cleanup, so windows never outlive their test.
    std::unique_ptr<SalesMainWindow> m_window;
    // Records each message the program shows; answers queues the replies given to confirmations.
    std::unique_ptr<RecordingResponder> m_messages;
    // Counter that keeps start's user names unique across the whole run.
    int m_users = 0;
};

// A QSKIP here skips the entire test case when the folder cannot be prepared.
void TestDayWindows::initTestCase()
{
    m_folder = std::make_unique<ProgramFolder>();
    if (!m_folder->unavailable().isEmpty())
        QSKIP(qPrintable(m_folder->unavailable()));
    // Copies the .rav report templates into Datos/Reportes so that voiding can print. QFile::copy
    // leaves existing files in place.
    const QDir reports(QString::fromUtf8(QUENDRA_REPORTS_SOURCE_DIR));
    for (const QString &name : reports.entryList({u"*.rav"_s}, QDir::Files))
        QFile::copy(reports.filePath(name), m_folder->wdir() + u"/Datos/Reportes/"_s + name);
    // Shift keys that differ from their places in the list.
    const QSqlDatabase db = m_folder->db();
    // Replaces every shift so the list holds exactly these three, all with the same hours.
    run(db, u"DELETE FROM DAT_TRN"_s);
    // Keys 4, 7 and 9 sit at positions 0, 1 and 2. A window that stored the combo index instead of
    // ID_TRN would write 0, 1 or 2, and the shift checks would fail.
    const QList<QPair<int, QString>> shifts = {{4, u"MAÑANA"_s}, {7, u"TARDE"_s}, {9, u"NOCHE"_s}};
    for (const auto &[id, name] : shifts)
        run(db,
            u"INSERT INTO DAT_TRN (ID_TRN, NOM_TRN, INI_TRN, FIN_TRN, COD_EDM) "
            "VALUES (?, ?, '07:00:00', '15:00:00', 0)"_s,
            {id, name});
}

// Drops the named connection that shiftFile created before the folder that holds its file is
// released.
void TestDayWindows::cleanupTestCase()
{
    QSqlDatabase::removeDatabase(u"day_windows_lpm"_s);
    m_folder.reset();
}

// Skips each test on its own as well, since init runs even after initTestCase skipped.
void TestDayWindows::init()
{
    if (!m_folder || !m_folder->unavailable().isEmpty())
        QSKIP("no database");
    // Fixes now at 10:00 on Day, so "system date" checks in the windows compare against Day.
    Clock::setFixed(QDateTime(Day, QTime(10, 0)));
    m_messages = std::make_unique<RecordingResponder>();
    const QSqlDatabase db = m_folder->db();
    // Empties the invoice, receipt sequence and other per-test tables so each test starts with no
    // rows. The shifts seeded once above are kept.
    for (const QString &table :
         {u"FAC_DTA"_s, u"DAT_FAC"_s, u"NCF_CTL"_s, u"DAT_NCF"_s, u"DAT_CDE"_s, u"USR_BTR"_s})
        run(db, u"DELETE FROM "_s + table);
    // Both the central DAT_PMT record and the local DAT_LPM start on Day with shift key 4, the
    // first listed. The first refusal in dayChangeStoresTheShiftsKey depends on this.
    run(db, u"UPDATE DAT_PMT SET FCH_TRN = ?, COD_TRN = 4"_s, {Day});
    run(shiftFile(), u"UPDATE DAT_LPM SET FCH_TRN = ?, COD_TRN = 4, COD_CJA = 2"_s, {Day});
    // Removes earlier printouts so printedText sees only this test's PDFs.
    QDir(m_folder->wdir() + u"/pdf"_s).removeRecursively();
}

// Drops the per-test window and recorder and returns the clock to real time.
void TestDayWindows::cleanup()
{
    m_window.reset();
    m_messages.reset();
    Clock::reset();
}

// Reuses the named QSQLITE connection if it exists, otherwise adds it; then points it at
// SIS_BD_LPM.db and opens it on every call.
QSqlDatabase TestDayWindows::shiftFile()
{
    QSqlDatabase lpm = QSqlDatabase::contains(u"day_windows_lpm"_s)
                           ? QSqlDatabase::database(u"day_windows_lpm"_s)
                           : QSqlDatabase::addDatabase(u"QSQLITE"_s, u"day_windows_lpm"_s);
    lpm.setDatabaseName(m_folder->wdir() + u"/Datos/BD/SIS_BD_LPM.db"_s);
    lpm.open();
    return lpm;
}

// Each call adds another user, SUPERVISOR1, SUPERVISOR2 and so on, all with the same password and
// the requested group.
SalesMainWindow &TestDayWindows::start(int group)
{
    // User names are unique: one per start.
    const int id = m_folder->addUser(u"SUPERVISOR%1"_s.arg(++m_users), u"Clave.Super1"_s, group);
    m_window = std::make_unique<SalesMainWindow>();
    // An empty terminate handler, so nothing runs when the window asks to terminate during a test.
    m_window->setTerminateHandler([] {});
    SalesWindowOpeners openers;
    // The invoice openers are registered too, because voidWindow opens the invoice list through
    // Facturas2.
    addDayWindows(openers);
    addInvoiceWindows(openers);
    m_window->setWindowOpeners(openers);
    // If startup fails, the whole run aborts rather than the tests going on without a window.
    if (!m_window->startUp(m_folder->wdir(), {}))
        qFatal("the sales program did not start");
    m_window->logIn(*UserAccounts::byId(m_folder->db(), id));
    m_window->resize(1200, 800);
    // Forgets any messages shown during startup and login, so each test sees only its own.
    m_messages->clear();
    return *m_window;
}

// Relies on findChild's first match, so only one window of each type is expected to be open.
template <class Window> Window *TestDayWindows::open(const QString &entry)
{
    m_window->entry(entry)->trigger();
    return m_window->findChild<Window *>();
}

// The dispatch string goes into IDN_FAC, and searches in the void window match on it. The total
// 1234.5 is printed as 1,234.50 in voidWindow.
qint64 TestDayWindows::addInvoice(const QString &dispatch, int shift, const QString &state)
{
    return insertedId(run(m_folder->db(),
                          u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, FCH_FAC, COD_TRN, COD_CJA, "
                          "COD_NCCL, NOM_CLT, EST_FAC, TOT_FAC, COD_USR1, COD_USR2, COD_EDM) "
                          "VALUES (?, 2, ?, ?, 2, 0, 'JUAN PEREZ', ?, '1234.5000', 1, 0, 1)"_s,
                          {dispatch, Day, shift, state}));
}

// Each row pairs a menu entry with the object name and title of the window it must open.
void TestDayWindows::entriesOpenTheirWindows_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");

    QTest::newRow("day change") << u"Cambiodedia1"_s << u"Tfrmcambiodia"_s
                                << u"Cambiar dia de trabajo"_s;
    QTest::newRow("moving invoices")
        << u"Moverfacturasdedia1"_s << u"Tfrmmoverfactura"_s << u"Mover facturas de dia"_s;
    QTest::newRow("voids") << u"Facturas3"_s << u"TfrmAnl_FAC"_s << u"Anulacion - Facturas"_s;
    QTest::newRow("receipt sequences") << u"NumerodeComprobanteFiscal1"_s << u"TfrmMan_NCF"_s
                                       << u"Mantenimiento - Numero de Comprobante Fiscal"_s;
}

// Invoices on shifts 4 and 7 give the move and void windows rows to load. Group 3 is expected to
// open all four windows with no message.
void TestDayWindows::entriesOpenTheirWindows()
{
    QFETCH(QString, entry);
    QFETCH(QString, form);
    QFETCH(QString, caption);

    addInvoice(u"20260310101500"_s, 4);
    addInvoice(u"20260310111500"_s, 7);
    SalesMainWindow &w = start(3);
    w.show();
    w.entry(entry)->trigger();
    auto *window = w.findChild<QWidget *>(form);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), caption);
    // An entry stays disabled while its window is open, which prevents a second copy.
    QVERIFY(!w.entry(entry)->isEnabled());
    QVERIFY(m_messages->shown.isEmpty());
    // Saves a screenshot of each window under /tmp for inspection.
    QVERIFY(window->grab().save(u"/tmp/quendra_dayops_"_s + form + u".png"_s));
    window->close();
    // The closed window must be deleted before findChild can stop finding it and before the entry
    // is enabled again.
    settle();
    QVERIFY(!w.findChild<QWidget *>(form));
    QVERIFY(w.entry(entry)->isEnabled());
}

void TestDayWindows::groupFourIsRefused_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("form");
    QTest::newRow("day change") << u"Cambiodedia1"_s << u"Tfrmcambiodia"_s;
    QTest::newRow("moving invoices") << u"Moverfacturasdedia1"_s << u"Tfrmmoverfactura"_s;
    QTest::newRow("voids") << u"Facturas3"_s << u"TfrmAnl_FAC"_s;
    QTest::newRow("receipt sequences") << u"NumerodeComprobanteFiscal1"_s << u"TfrmMan_NCF"_s;
}

// Group 4 gets the shared warning, and no window is created for any of the entries.
void TestDayWindows::groupFourIsRefused()
{
    QFETCH(QString, entry);
    QFETCH(QString, form);

    SalesMainWindow &w = start(4);
    w.entry(entry)->trigger();
    QVERIFY(m_messages->saw(Messages::Kind::Warning, GroupWarning));
    QVERIFY(!w.findChild<QWidget *>(form));
}

// Checks that the day change writes the chosen shift's ID_TRN, not its index, to the local file,
// the central record and the main window.
void TestDayWindows::dayChangeStoresTheShiftsKey()
{
    start(1);
    auto *window = open<DayChangeWindow>(u"Cambiodedia1"_s);
    QVERIFY(window);
    // The window opens on the system date with all three shifts, on index 0, which is key 4, the
    // current shift.
    QCOMPARE(window->dtpDesde->date(), Day);
    QCOMPARE(window->cbxturno->count(), 3);
    QCOMPARE(window->cbxturno->itemText(1), u"TARDE"_s);
    QCOMPARE(window->cbxturno->currentIndex(), 0);

    // The workstation is on the first shift: same date and shift is refused.
    window->acceptChanges();
    QVERIFY(m_messages->saw(Messages::Kind::Warning,
                            u"La fecha y el turno seleccionado deben ser distintos a los del "
                            "sistema"_s));
    // A date before the system date is refused even with a different shift, and DAT_LPM keeps key
    // 4.
    window->dtpDesde->setDate(Day.addDays(-1));
    window->cbxturno->setCurrentIndex(1);
    window->acceptChanges();
    QVERIFY(m_messages->saw(Messages::Kind::Warning,
                            u"La fecha seleccionada debe ser mayor a la fecha del sistema"_s));
    QCOMPARE(scalar(shiftFile(), u"SELECT COD_TRN FROM DAT_LPM"_s).toInt(), 4);

    // The second name is the shift with key 7, not shift 2.
    window->dtpDesde->setDate(Day.addDays(2));
    // Day+2 with index 1 succeeds: the window closes itself and key 7 is stored everywhere, with
    // exactly one log entry.
    window->acceptChanges();
    settle();
    // settle above has to run first, so the accepted window is already gone.
    QVERIFY(!m_window->findChild<DayChangeWindow *>());
    const auto local = firstRow(shiftFile(), u"SELECT FCH_TRN, COD_TRN FROM DAT_LPM"_s);
    QCOMPARE(local->value(0).toDate(), Day.addDays(2));
    QCOMPARE(local->value(1).toInt(), 7);
    QCOMPARE(scalar(m_folder->db(), u"SELECT COD_TRN FROM DAT_PMT"_s).toInt(), 7);
    QCOMPARE(m_window->workstationShift().shift, 7);
    QCOMPARE(m_folder->logCount(u"Cambio de Turno via el cambio de día."_s), 1);
}

// A group-2 user can open the move window. Index 2 of the destination shift combo is NOCHE, key 9.
void TestDayWindows::moveWindowChecks()
{
    start(2);
    auto *window = open<InvoiceMoveWindow>(u"Moverfacturasdedia1"_s);
    QVERIFY(window);
    QCOMPARE(window->dtpDesde->date(), Day);
    QCOMPARE(window->dtphasta->date(), Day);
    window->cbxturno2->setCurrentIndex(2);
    // With no invoices on Day the move is refused, and the date appears in d/M/yyyy form,
    // 10/3/2026.
    window->acceptChanges();
    QVERIFY(m_messages->saw(Messages::Kind::Warning,
                            u"No hay facturas en la fecha seleccionada (10/3/2026)"_s));
    // A destination after the system date is refused before anything is moved.
    window->dtphasta->setDate(Day.addDays(1));
    window->acceptChanges();
    QVERIFY(m_messages->saw(
        Messages::Kind::Warning,
        u"La fecha de destino seleccionada no puede ser mayor que la fecha del sistema"_s));

    // With invoices on shifts 4 and 9 and destination Day/NOCHE, both end on key 9 and the window
    // closes.
    const qint64 morning = addInvoice(u"20260310101500"_s, 4);
    const qint64 evening = addInvoice(u"20260310211500"_s, 9);
    window->dtphasta->setDate(Day);
    window->acceptChanges();
    settle();
    QVERIFY(!m_window->findChild<InvoiceMoveWindow *>());
    QCOMPARE(scalar(m_folder->db(), u"SELECT COD_TRN FROM DAT_FAC WHERE ID_FAC = ?"_s, {morning})
                 .toInt(),
             9);
    QCOMPARE(scalar(m_folder->db(), u"SELECT COD_TRN FROM DAT_FAC WHERE ID_FAC = ?"_s, {evening})
                 .toInt(),
             9);
}

// Three invoices, in states FC, AN and PR. The void window lists the two not already voided and
// starts on the last one.
void TestDayWindows::voidWindow()
{
    const qint64 first = addInvoice(u"20260310101500"_s, 4);
    const qint64 voided = addInvoice(u"20260310103000"_s, 4, u"AN"_s);
    const qint64 last = addInvoice(u"20260310110000"_s, 4, u"PR"_s);
    start(1);
    // The invoice list open beside the voids follows them.
    m_window->entry(u"Facturas2"_s)->trigger();
    auto *invoiceList = m_window->findChild<MaintenanceList *>(u"TfrmMan_FAC"_s);
    QVERIFY(invoiceList);
    auto *window = open<VoidWindow>(u"Facturas3"_s);
    QVERIFY(window);
    QCOMPARE(window->model()->rowCount(), 2);
    QCOMPARE(window->currentInvoice(), last);
    QCOMPARE(window->model()->findRow(u"ID_FAC"_s, voided), -1);

    // Searching for the dispatch of the voided invoice finds nothing, shows an information message
    // and keeps the selection. Searching the first one's dispatch selects it.
    window->openSearch();
    QVERIFY(window->searchWindow());
    window->searchWindow()->txtDespacho->setText(u"20260310103000"_s);
    window->searchWindow()->runSearch();
    QVERIFY(m_messages->saw(Messages::Kind::Information,
                            u"No hay Facturas por anular con el Despacho: 20260310103000"_s));
    QCOMPARE(window->currentInvoice(), last);
    window->searchWindow()->txtDespacho->setText(u"20260310101500"_s);
    window->searchWindow()->runSearch();
    QCOMPARE(window->currentInvoice(), first);

    // A queued false declines the confirmation, and the invoice stays FC.
    m_messages->answers = {false};
    window->voidCurrent();
    QVERIFY(m_messages->saw(Messages::Kind::Confirmation,
                            u"Esta seguro que quiere Anular esta Factura?"_s));
    QCOMPARE(scalar(m_folder->db(), u"SELECT EST_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s, {first})
                 .toString(),
             u"FC"_s);

    m_messages->clear();
    // Nothing has been printed yet, so any PDF found later comes from the void itself.
    QVERIFY(printedText(m_folder->wdir()).isEmpty());
    // The reason offered first is 04, correction of information.
    QCOMPARE(window->cbxMotivo()->count(), 10);
    QCOMPARE(window->cbxMotivo()->currentData().toInt(), 4);
    QVERIFY(window->cbxMotivo()->currentText().startsWith(u"04 - "_s));
    // This time the only message is the confirmation; the invoice becomes AN and is printed.
    window->voidCurrent();
    QCOMPARE(m_messages->texts(), QStringList{u"Esta seguro que quiere Anular esta Factura?"_s});
    QCOMPARE(scalar(m_folder->db(), u"SELECT EST_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s, {first})
                 .toString(),
             u"AN"_s);
    // Printed after the commit, as voided.
    const QString printed = printedText(m_folder->wdir());
    // The printout's file name starts with the report name. It is marked as voided and shows the
    // total 1234.5 with thousands separator and two decimals.
    QVERIFY2(printed.startsWith(u"rptFAC4_"_s), qPrintable(printed));
    QVERIFY(printed.contains(u"*** ANULADA ***"_s));
    QVERIFY(printed.contains(u"1,234.50"_s));
    // The invoice list opened beside the voids shows the new state without being reopened.
    const int listed = invoiceList->model()->findRow(u"ID_FAC"_s, first);
    QVERIFY(listed >= 0);
    QCOMPARE(invoiceList->model()->record(listed).value(u"EST_FAC"_s).toString(), u"AN"_s);
    // The void writes exactly one log entry naming the invoice's ID.
    QCOMPARE(m_folder->logCount(u"Anulacion de la Factura de Codigo: "_s + QString::number(first)),
             1);
    // The voided invoice leaves the list; the next one is selected.
    QCOMPARE(window->model()->rowCount(), 1);
    QCOMPARE(window->currentInvoice(), last);
    QVERIFY(window->grab().save(u"/tmp/quendra_dayops_void_after.png"_s));

    // TAN_FAC stores the data of the chosen reason, 4.
    QCOMPARE(
        scalar(m_folder->db(), u"SELECT TAN_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s, {first}).toInt(),
        4);

    // The reason is chosen by its data, 7, not by its position. The last invoice is then voided,
    // which empties the list.
    window->cbxMotivo()->setCurrentIndex(window->cbxMotivo()->findData(7));
    window->voidCurrent();
    m_messages->clear();
    QCOMPARE(window->model()->rowCount(), 0);
    QCOMPARE(
        scalar(m_folder->db(), u"SELECT TAN_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s, {last}).toInt(),
        7);
    // With no rows left, voiding shows only the "no invoices" message.
    window->voidCurrent();
    QCOMPARE(m_messages->texts(), QStringList{u"No hay Facturas para ANULAR"_s});
}

// Each row fills in one more field than the one before, so the messages prove that start,
// quantity, minimum, type and fit are checked in that order. A typeIndex of -1 leaves no type
// selected.
void TestDayWindows::sequenceEditorChecksInOrder_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing typed") << QString() << QString() << QString() << -1
                                   << u"Tiene que especificar el Incio de la Secuencia"_s;
    QTest::newRow("no quantity") << u"B0100000001"_s << QString() << QString() << -1
                                 << u"Tiene que especificar la Cantidad"_s;
    QTest::newRow("no minimum") << u"B0100000001"_s << u"10"_s << QString() << -1
                                << u"Tiene que especificar el Minimo"_s;
    QTest::newRow("no type") << u"B0100000001"_s << u"10"_s << u"2"_s << -1
                             << u"Tiene que especificar el Tipo"_s;
    // Start 99999999 plus quantity 3 would end at 100000001, which has more than the eight digits
    // after B01. The message names B0199999999 as the last possible number.
    QTest::newRow("the last number does not fit")
        << u"B0199999999"_s << u"3"_s << u"2"_s << 1
        << u"La Cantidad no cabe en la Secuencia: el ultimo numero posible es B0199999999."_s;
}

// A failed check shows exactly one message, keeps the editor open and the list disabled, and
// stores no DAT_NCF row.
void TestDayWindows::sequenceEditorChecksInOrder()
{
    QFETCH(QString, start);
    QFETCH(QString, quantity);
    QFETCH(QString, minimum);
    QFETCH(int, typeIndex);
    QFETCH(QString, message);

    // this-> is needed because the fetched QString start hides the member function start.
    this->start(1);
    auto *list = open<SequenceList>(u"NumerodeComprobanteFiscal1"_s);
    list->addSequence();
    auto *editor = m_window->findChild<SequenceEditor *>();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"Numero de Comprobante Fiscal - Creacion"_s);
    QVERIFY(!list->isEnabled());
    editor->txtInicio->setText(start);
    editor->txtCantidad->setText(quantity);
    editor->txtMinimo->setText(minimum);
    editor->cbxTipo->setCurrentIndex(typeIndex);
    editor->acceptChanges();
    QCOMPARE(m_messages->texts(), QStringList{message});
    QVERIFY(m_window->findChild<SequenceEditor *>());
    QCOMPARE(scalar(m_folder->db(), u"SELECT COUNT(*) FROM DAT_NCF"_s).toInt(), 0);
}

// Runs one sequence through creation, editing, a refused delete, a declined delete and an accepted
// delete.
void TestDayWindows::sequenceCreatedEditedAndDeleted()
{
    start(1);
    auto *list = open<SequenceList>(u"NumerodeComprobanteFiscal1"_s);
    QVERIFY(list);
    QCOMPARE(list->minimumSize(), QSize(539, 327));
    // Editing with an empty list only shows a message and opens no editor.
    list->editCurrent();
    QCOMPARE(m_messages->texts(), QStringList{u"No hay Comprobantes Fiscales para EDITAR"_s});

    m_messages->clear();
    list->addSequence();
    auto *editor = m_window->findChild<SequenceEditor *>();
    QVERIFY(editor);
    // Types offered: every one but 5, by name.
    QCOMPARE(editor->cbxTipo->count(), 4);
    QCOMPARE(editor->cbxTipo->itemData(1).toInt(), 2);
    // A lowercase start is accepted and stored in uppercase. Quantity 3 creates NCF_CTL numbers up
    // to B0100000003.
    editor->txtInicio->setText(u"b0100000001"_s);
    editor->txtCantidad->setText(u"3"_s);
    editor->txtMinimo->setText(u"1"_s);
    editor->cbxTipo->setCurrentIndex(1);
    QVERIFY(editor->grab().save(u"/tmp/quendra_dayops_TfrmMan_NCF2.png"_s));
    editor->acceptChanges();
    settle();
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(!m_window->findChild<SequenceEditor *>());
    QVERIFY(list->isEnabled());
    QVERIFY(list->grab().save(u"/tmp/quendra_dayops_TfrmMan_NCF_rows.png"_s));
    const QSqlDatabase db = m_folder->db();
    // The new row becomes the list's current one, and its key is the sequence's ID_NCF.
    const qint64 id = list->currentKey().toLongLong();
    QCOMPARE(scalar(db, u"SELECT INC_NCF FROM DAT_NCF WHERE ID_NCF = ?"_s, {id}).toString(),
             u"B0100000001"_s);
    QCOMPARE(scalar(db, u"SELECT MAX(NCF_NCF) FROM NCF_CTL WHERE COD_NCF = ?"_s, {id}).toString(),
             u"B0100000003"_s);

    // Editing the quantity changes the sequence row only.
    list->editCurrent();
    editor = m_window->findChild<SequenceEditor *>();
    QCOMPARE(editor->windowTitle(), u"Numero de Comprobante Fiscal - Edicion"_s);
    QCOMPARE(editor->txtCantidad->text(), u"3"_s);
    QCOMPARE(editor->cbxTipo->currentData().toInt(), 2);
    editor->txtCantidad->setText(u"10"_s);
    editor->acceptChanges();
    settle();
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(scalar(db, u"SELECT CNT_NCF FROM DAT_NCF WHERE ID_NCF = ?"_s, {id}).toInt(), 10);
    // Raising the quantity to 10 changes CNT_NCF, but the three NCF_CTL numbers already created
    // stay as they are.
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM NCF_CTL WHERE COD_NCF = ?"_s, {id}).toInt(), 3);

    // Marking one number as used blocks deletion, and nothing is removed.
    run(db, u"UPDATE NCF_CTL SET USD_NCF = 1 WHERE NCF_NCF = 'B0100000002'"_s);
    list->deleteCurrent();
    QCOMPARE(m_messages->texts(),
             QStringList{u"Este Comprobante Fiscal no se puede eliminar, porque\r\ntiene Facturas "
                         "relacionadas"_s});
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM NCF_CTL WHERE COD_NCF = ?"_s, {id}).toInt(), 3);

    run(db, u"UPDATE NCF_CTL SET USD_NCF = 0"_s);
    m_messages->clear();
    // A declined confirmation keeps the row. The next delete, with no reply queued, removes the
    // sequence and its numbers.
    m_messages->answers = {false};
    list->deleteCurrent();
    QCOMPARE(m_messages->texts(),
             QStringList{u"Esta seguro que quiere eleminar este Numero de Comprobante "
                         "Fiscal?\r\nB0100000001"_s});
    QVERIFY(exists(db, u"SELECT 1 FROM DAT_NCF WHERE ID_NCF = ?"_s, {id}));
    list->deleteCurrent();
    QVERIFY(!exists(db, u"SELECT 1 FROM DAT_NCF WHERE ID_NCF = ?"_s, {id}));
    QVERIFY(!exists(db, u"SELECT 1 FROM NCF_CTL WHERE COD_NCF = ?"_s, {id}));
    QCOMPARE(list->rowCount(), 0);
}

void TestDayWindows::storedSequenceKeepsItsMinimumEditable()
{
    // Stored before the checks: its type digits (01) are not those of its type (1).
    const QSqlDatabase db = m_folder->db();
    // The row bypasses the editor's checks, with a 19-character start.
    run(db, u"INSERT INTO DAT_NCF (INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM) "
            "VALUES ('A010010010100000001', 1, 50, 0, 5, 1)"_s);
    start(1);
    auto *list = open<SequenceList>(u"NumerodeComprobanteFiscal1"_s);
    list->editCurrent();
    auto *editor = m_window->findChild<SequenceEditor *>();
    QVERIFY(editor);
    // Changing only the minimum saves without re-checking the stored start.
    editor->txtMinimo->setText(u"8"_s);
    editor->acceptChanges();
    settle();
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(scalar(db, u"SELECT MIN_NCF FROM DAT_NCF"_s).toInt(), 8);

    // A changed start is checked as a new one is.
    list->editCurrent();
    editor = m_window->findChild<SequenceEditor *>();
    // A changed start goes through the type check, and the stored start is left untouched.
    editor->txtInicio->setText(u"A010010010100000101"_s);
    editor->acceptChanges();
    QCOMPARE(m_messages->texts(),
             QStringList{u"El Inicio de la Secuencia no corresponde al Tipo seleccionado:\r\n"
                         "su tipo es 01 y para este Tipo debe ser 02."_s});
    QCOMPARE(scalar(db, u"SELECT INC_NCF FROM DAT_NCF"_s).toString(), u"A010010010100000001"_s);
}

// QTEST_MAIN creates the application object and runs every private slot in declaration order,
// wrapped by init and cleanup.
QTEST_MAIN(TestDayWindows)
#include "tst_day_windows.moc"
