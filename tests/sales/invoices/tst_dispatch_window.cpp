/*
 * Drives the dispatch and in-process windows of the sales program through their menu entries,
 * buttons and delivery-person keypad. Each test gets a fresh SalesSession. init logs in as group 5
 * and adds delivery persons 1 to 3. Each test then writes its own orders with addInvoice and
 * checks the recorded messages, the rows in the window's model and the stored DAT_FAC columns. A
 * change by another station is simulated by updating DAT_FAC directly while a window or keypad is
 * open.
 */
#include "InvoiceRows.h"
#include "SalesSession.h"

#include "dispatch/DeliveryPersonKeypad.h"
#include "dispatch/OrdersInProcessWindow.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/widgets/Keypad.h"
#include "frame/widgets/PagedQueryModel.h"
#include "frame/widgets/WindowOpener.h"
#include "invoice/DeliveryScreen.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using invoicerows::addInvoice;
using Kind = Messages::Kind;

// "Generar - Despachos": the orders in process, their dispatch and its print.
class TestDispatchWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsOnlyOrdersInProcess();
    void emptyListRefuses_data();
    void emptyListRefuses();
    void dispatchNeedsADeliveryPerson();
    void dispatchWithoutPrint();
    void dispatchPrintReadsTheStoredLines();
    void dispatchedElsewhereWhileChoosing();
    void updateOpensTheOrder();
    void entriesByGroup_data();
    void entriesByGroup();

private:
    OrdersInProcessWindow *openDispatch();
    DeliveryPersonKeypad *keypadFor(OrdersInProcessWindow *window, qint64 id);
    QVariant column(qint64 id, const QString &name) const;
    QList<qint64> listed(OrdersInProcessWindow *window) const;

    std::unique_ptr<SalesSession> m_session;
};

void TestDispatchWindow::init()
{
    // Group 5 is the group that entriesByGroup shows may open both dispatch entries.
    m_session = std::make_unique<SalesSession>(5);
    if (!m_session->unavailable().isEmpty())
        QSKIP(qPrintable(m_session->unavailable()));
    // All three persons are offered, so keypad buttons 1 to 3 each pick one; button 2 shows
    // DELIVERY 2.
    invoicerows::addDeliveryPersons(m_session->db(), 3);
}

void TestDispatchWindow::cleanup()
{
    m_session.reset();
}

OrdersInProcessWindow *TestDispatchWindow::openDispatch()
{
    auto *window = m_session->open<OrdersInProcessWindow>(u"Despachos1"_s);
    // Stops the whole run, since no later step of the test could work without the window.
    if (!window)
        qFatal("the dispatch window did not open");
    return window;
}

DeliveryPersonKeypad *TestDispatchWindow::keypadFor(OrdersInProcessWindow *window, qint64 id)
{
    // The order must be listed and current before dispatchCurrent opens the keypad. keypad() is
    // null when the window refuses.
    if (!window->moveToId(id))
        qFatal("order not listed");
    window->dispatchCurrent();
    return window->keypad();
}

// This is the same lookup as the store test: the column name is spliced and the id is bound.
QVariant TestDispatchWindow::column(qint64 id, const QString &name) const
{
    // Column names come from the test's own fixed list.
    return scalar(m_session->db(), u"SELECT "_s + name + u" FROM DAT_FAC WHERE ID_FAC = ?"_s, {id});
}

QList<qint64> TestDispatchWindow::listed(OrdersInProcessWindow *window) const
{
    QList<qint64> ids;
    // Rows are read in the order the window's model holds them, which is the order the checks
    // compare.
    for (int row = 0; row < window->model()->rowCount(); ++row)
        ids << window->model()->record(row).value(u"ID_FAC"_s).toLongLong();
    return ids;
}

void TestDispatchWindow::listsOnlyOrdersInProcess()
{
    const QSqlDatabase db = m_session->db();
    const qint64 second = addInvoice(db, {.number = u"20260310193000"_s, .state = u"PR"_s});
    addInvoice(db, {.number = u"20260310180000"_s, .state = u"FC"_s});
    addInvoice(db, {.number = u"20260310181000"_s, .state = u"AN"_s});
    // Dated 9 March, this order is listed before the 10 March one although it was added after it.
    // The FC and AN orders are left out.
    const qint64 first = addInvoice(
        db, {.number = u"20260309230000"_s, .state = u"PR"_s, .date = QDate(2026, 3, 9)});
    OrdersInProcessWindow *window = openDispatch();
    QCOMPARE(window->objectName(), u"TfrmMan_DSP"_s);
    QCOMPARE(listed(window), (QList<qint64>{first, second}));

    // Another station takes an order: "&Refrescar" shows it.
    const qint64 third = addInvoice(db, {.number = u"20260310201000"_s, .state = u"PR"_s});
    // Refreshing re-reads the list and adds the order written after the window opened.
    window->findChild<QPushButton *>(u"cmdRefrescar"_s)->click();
    QCOMPARE(listed(window), (QList<qint64>{first, second, third}));
}

void TestDispatchWindow::emptyListRefuses_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("dispatch") << u"Despachos1"_s << u"cmdDespachar"_s
                              << u"No hay Facturas para DESPACHAR"_s;
    QTest::newRow("update") << u"DeliveryenProceso1"_s << u"cmdActualizar"_s
                            << u"No hay Facturas para ACTUALIZAR"_s;
}

void TestDispatchWindow::emptyListRefuses()
{
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(QString, message);
    // Invoiced orders are not in process.
    addInvoice(m_session->db(), {.number = u"20260310180000"_s, .state = u"FC"_s});
    auto *window = m_session->open<OrdersInProcessWindow>(entry);
    QVERIFY(window);
    // With nothing in process, either button refuses with its own error and opens no keypad. The
    // error is the only message recorded.
    window->findChild<QPushButton *>(button)->click();
    QCOMPARE(m_session->messages().texts(), QStringList{message});
    QVERIFY(m_session->messages().saw(Kind::Error, message));
    QVERIFY(!window->keypad());
}

void TestDispatchWindow::dispatchNeedsADeliveryPerson()
{
    const qint64 id = addInvoice(m_session->db(), {.state = u"PR"_s});
    OrdersInProcessWindow *window = openDispatch();
    DeliveryPersonKeypad *keypad = keypadFor(window, id);
    QVERIFY(keypad);
    QCOMPARE(keypad->objectName(), u"TfrmTeP_DSP1"_s);
    // The keypad disables the window while it is open.
    QVERIFY(!window->isEnabled());
    // Accepting with no person chosen leaves the keypad open and the order still in process.
    keypad->cmdAceptar()->click();
    QCOMPARE(m_session->messages().texts(), QStringList{u"Tiene que especificar el Delivery"_s});
    QVERIFY(window->keypad());
    QCOMPARE(column(id, u"EST_FAC"_s).toString(), u"PR"_s);

    keypad->cmdCancelar()->click();
    // Runs the deletions queued by the cancel, so the checks see the keypad gone and the window
    // enabled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window->keypad());
    QVERIFY(window->isEnabled());
    QCOMPARE(column(id, u"EST_FAC"_s).toString(), u"PR"_s);
}

void TestDispatchWindow::dispatchWithoutPrint()
{
    const QSqlDatabase db = m_session->db();
    const qint64 id = addInvoice(
        db, {.state = u"PR"_s, .date = QDate(2026, 3, 10), .takenAt = hora_texto(QTime(23, 50))});
    const qint64 other = addInvoice(db, {.state = u"PR"_s});
    // The order was taken at 23:50 on the 10th and is dispatched at 00:20:15 on the 11th. That
    // gives 30 minutes across midnight, with the dispatch time stored to the second.
    Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(0, 20, 15)));
    OrdersInProcessWindow *window = openDispatch();
    DeliveryPersonKeypad *keypad = keypadFor(window, id);
    QTest::mouseClick(keypad->keypad()->button(2), Qt::LeftButton);
    QCOMPARE(keypad->chosenLabel()->text(), u"Delivery: DELIVERY 2"_s);
    // The next confirmation is answered no, so the print question is asked but no PDF is written.
    m_session->messages().answers = {false};
    keypad->cmdAceptar()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(m_session->messages().saw(Kind::Confirmation, u"Desea imprimir esta Factura?"_s));
    QCOMPARE(m_session->printedCount(), 0);
    QCOMPARE(column(id, u"EST_FAC"_s).toString(), u"FC"_s);
    QCOMPARE(column(id, u"COD_DVY"_s).toInt(), 2);
    QCOMPARE(column(id, u"TDE_FAC"_s).toInt(), 30);
    QCOMPARE(column(id, u"HRA2_FAC"_s).toString(), hora_texto(QTime(0, 20, 15)));
    // The dispatching user is the session's cashier.
    QCOMPARE(column(id, u"COD_USR2"_s).toInt(), m_session->userId());
    // The order leaves the list; the window is back.
    QVERIFY(!window->keypad());
    QVERIFY(window->isEnabled());
    QCOMPARE(listed(window), QList<qint64>{other});
    // Nor does the in-process window list it.
    auto *inProcess = m_session->open<OrdersInProcessWindow>(u"DeliveryenProceso1"_s);
    QCOMPARE(listed(inProcess), QList<qint64>{other});
}

void TestDispatchWindow::dispatchPrintReadsTheStoredLines()
{
    const QSqlDatabase db = m_session->db();
    const qint64 id = addInvoice(
        db, {.number = u"20260310201500"_s, .state = u"PR"_s, .customerName = u"ANA GOMEZ"_s});
    // Two stored invoice lines, priced 2 × 250 and 1 × 50, that the print must show.
    invoicerows::addLine(db, u"FAC_DTA"_s, id, u"PICA POLLO"_s, 2, 250);
    invoicerows::addLine(db, u"FAC_DTA"_s, id, u"REFRESCO ROJO"_s, 1, 50);
    // The working lines under the order's id are not its invoice: a local
    // closing may have removed them, or left others there.
    invoicerows::addLine(db, u"FAC_DTA12"_s, id, u"LINEA DE TRABAJO"_s, 1, 10);
    OrdersInProcessWindow *window = openDispatch();
    DeliveryPersonKeypad *keypad = keypadFor(window, id);
    QTest::mouseClick(keypad->keypad()->button(1), Qt::LeftButton);
    // Answering yes to the print question writes one PDF, which is read back as text.
    m_session->messages().answers = {true};
    keypad->cmdAceptar()->click();

    QCOMPARE(column(id, u"EST_FAC"_s).toString(), u"FC"_s);
    QCOMPARE(m_session->printedCount(), 1);
    const QString printed = m_session->printedText();
    QVERIFY2(printed.contains(u"PICA POLLO"_s), qPrintable(printed));
    QVERIFY2(printed.contains(u"REFRESCO ROJO"_s), qPrintable(printed));
    // The working line is left out of the print, and the customer name comes from the invoice row.
    QVERIFY2(!printed.contains(u"LINEA DE TRABAJO"_s), qPrintable(printed));
    QVERIFY2(printed.contains(u"ANA GOMEZ"_s), qPrintable(printed));
}

void TestDispatchWindow::dispatchedElsewhereWhileChoosing()
{
    const QSqlDatabase db = m_session->db();
    const qint64 id = addInvoice(db, {.state = u"PR"_s});
    OrdersInProcessWindow *window = openDispatch();
    DeliveryPersonKeypad *keypad = keypadFor(window, id);
    // Another station dispatches the same order first.
    run(db,
        u"UPDATE DAT_FAC SET EST_FAC = 'FC', COD_DVY = 3, COD_EDM = COD_EDM + 1"
        " WHERE ID_FAC = ?"_s,
        {id});
    // The choice and the accept come after the other station's write, so this dispatch meets an
    // order that is already FC.
    QTest::mouseClick(keypad->keypad()->button(1), Qt::LeftButton);
    keypad->cmdAceptar()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_session->messages().texts(),
             QStringList{u"Esta Factura ya no esta en proceso: fue despachada o anulada en otra "
                         u"estacion."_s});
    // The other station's delivery person stays, the keypad closes and the refreshed list is
    // empty.
    QCOMPARE(column(id, u"COD_DVY"_s).toInt(), 3);
    QVERIFY(!window->keypad());
    QVERIFY(listed(window).isEmpty());
}

void TestDispatchWindow::updateOpensTheOrder()
{
    const QSqlDatabase db = m_session->db();
    addInvoice(db, {.state = u"PR"_s});
    // With two orders listed, moveToId has to pick this one, and the screen must show its id.
    const qint64 id = addInvoice(db, {.state = u"PR"_s});
    auto *window = m_session->open<OrdersInProcessWindow>(u"DeliveryenProceso1"_s);
    QCOMPARE(window->objectName(), u"TfrmMan_DSP2"_s);
    QVERIFY(window->moveToId(id));
    window->actionButton()->click();
    auto *screen = m_session->main().findChild<DeliveryScreen *>();
    QVERIFY(screen);
    QCOMPARE(screen->mode(), DeliveryScreen::Mode::InProcess);
    QCOMPARE(screen->invoice().invoiceId, id);
    // The list window stays disabled while the delivery screen is open.
    QVERIFY(!window->isEnabled());

    // Dispatched elsewhere meanwhile: back on the window, it is gone.
    run(db, u"UPDATE DAT_FAC SET EST_FAC = 'FC' WHERE ID_FAC = ?"_s, {id});
    // Closing the screen re-enables the window and re-reads the list, which drops the order now
    // marked FC.
    closeWindow(screen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window->isEnabled());
    QVERIFY(!listed(window).contains(id));
}

void TestDispatchWindow::entriesByGroup_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("opens");
    // Each entry is tried with one group that may open it and one that may not: 3 and 4 for the
    // invoice list, 5 and 6 for dispatch and in process.
    QTest::newRow("invoice list, supervisor") << u"Facturas2"_s << 3 << true;
    QTest::newRow("invoice list, cashier") << u"Facturas2"_s << 4 << false;
    QTest::newRow("dispatch, cashier") << u"Despachos1"_s << 5 << true;
    QTest::newRow("dispatch, waiter") << u"Despachos1"_s << 6 << false;
    QTest::newRow("in process, cashier") << u"DeliveryenProceso1"_s << 5 << true;
    QTest::newRow("in process, waiter") << u"DeliveryenProceso1"_s << 6 << false;
}

void TestDispatchWindow::entriesByGroup()
{
    QFETCH(QString, entry);
    QFETCH(int, group);
    QFETCH(bool, opens);
    // The old session goes first, so only one main window and program folder exist at a time.
    m_session.reset();
    m_session = std::make_unique<SalesSession>(group);
    QAction *action = m_session->main().entry(entry);
    action->trigger();
    // Counts the subwindows in the MDI area: 1 when the entry opened its window, 0 when it was
    // refused.
    const int windows = int(m_session->main().mdiArea()->subWindowList().size());
    QCOMPARE(windows, opens ? 1 : 0);
    // The entry stays off while its window lives (a hidden entry always reads off).
    if (opens)
        QVERIFY(!action->isEnabled());
    // The privilege warning appears exactly when the window did not open.
    QCOMPARE(m_session->messages().saw(
                 Kind::Warning,
                 u"Usted no tiene los privilegios suficientes para relizar esta accion"_s),
             !opens);
}

// A full application object is used, since these tests build widgets.
QTEST_MAIN(TestDispatchWindow)
#include "tst_dispatch_window.moc"
