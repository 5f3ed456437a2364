/*
 * Drives the invoice maintenance list through a fresh SalesSession per test. Rows are seeded with
 * invoicerows helpers or raw SQL, the list is opened from its menu entry, and its buttons, search
 * dialog and delivery keypad are worked directly. Each check reads back what the session recorded:
 * shown messages, the list's current key, stored DAT_FAC columns, log entries and whether the list
 * and menu actions are enabled. When a test opens the keypad or an invoice screen, the list must
 * stay disabled until that window is gone. Deleted windows are therefore flushed with
 * DeferredDelete events before the list is checked again.
 */
#include "InvoiceRows.h"
#include "SalesSession.h"

#include "dispatch/DeliveryPersonKeypad.h"
#include "frame/Db.h"
#include "frame/widgets/Keypad.h"
#include "frame/widgets/PagedQueryModel.h"
#include "frame/widgets/WindowOpener.h"
#include "invoice/DeliveryScreen.h"
#include "invoices/InvoiceList.h"
#include "invoices/InvoiceSearch.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using invoicerows::addInvoice;
using Kind = Messages::Kind;

// "Mantenimiento - Facturas": refusals, the search, the delivery-person change.
class TestInvoiceList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusals_data();
    void refusals();
    void searchByNumber_data();
    void searchByNumber();
    void searchByCustomer();
    void searchRefusedWhileTheListIsBusy();
    void deliveryChangeThroughTheKeypad_data();
    void deliveryChangeThroughTheKeypad();
    void keypadPagesPastTen();
    void deliveryChangedElsewhereKeepsTheOtherChange();
    void listHoldsDeliveryUntilClosed();
    void reprintShowsTheReportError();
    void editOpensTheInvoiceAndHoldsTheList();

private:
    InvoiceList *openList();
    DeliveryPersonKeypad *openKeypadOn(qint64 invoiceId);
    InvoiceSearch *openSearch(InvoiceList *list);
    int storedDelivery(qint64 id) const;

    // Rebuilt by init and dropped by cleanup, so no rows, windows or recorded messages carry over
    // from one test function or data row to the next.
    std::unique_ptr<SalesSession> m_session;
};

void TestInvoiceList::init()
{
    // A session that reports a reason it cannot run skips the test instead of failing it.
    m_session = std::make_unique<SalesSession>();
    if (!m_session->unavailable().isEmpty())
        QSKIP(qPrintable(m_session->unavailable()));
}

void TestInvoiceList::cleanup()
{
    m_session.reset();
}

InvoiceList *TestInvoiceList::openList()
{
    // Opens the list under the "Facturas2" entry. A null window stops the whole run with qFatal,
    // because every caller dereferences the result straight away.
    InvoiceList *list = m_session->open<InvoiceList>(u"Facturas2"_s);
    if (!list)
        qFatal("the invoice list did not open");
    return list;
}

DeliveryPersonKeypad *TestInvoiceList::openKeypadOn(qint64 invoiceId)
{
    // Moves the list onto invoiceId before asking for the change, because the delivery change acts
    // on the current row only.
    InvoiceList *list = openList();
    if (!list->moveToKey(invoiceId))
        qFatal("invoice not listed");
    list->changeDeliveryOfCurrent();
    return list->keypad();
}

InvoiceSearch *TestInvoiceList::openSearch(InvoiceList *list)
{
    // Fires the list's search action, then returns whatever search dialog the list holds
    // afterwards; searchByNumber checks it for null.
    list->searchEntry()->trigger();
    return list->invoiceSearch();
}

int TestInvoiceList::storedDelivery(qint64 id) const
{
    // Reads COD_DVY straight from DAT_FAC rather than from the list model, so a check sees what
    // was committed. 0 stands for nobody chosen in the keypad data rows.
    return scalar(m_session->db(), u"SELECT COD_DVY FROM DAT_FAC WHERE ID_FAC = ?"_s, {id}).toInt();
}

void TestInvoiceList::refusals_data()
{
    // localInvoice adds one invoice of kind 1 first. The other rows leave the table empty, so each
    // button meets its "no invoices" refusal, while the last row shows that an existing kind-1
    // invoice is still refused a delivery change.
    QTest::addColumn<bool>("localInvoice");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("edit, empty") << false << u"cmdEditar"_s << u"No hay Facturas para EDITAR"_s;
    QTest::newRow("print, empty") << false << u"cmdImprimir"_s
                                  << u"No hay Facturas para IMPRIMIR"_s;
    QTest::newRow("delivery, empty")
        << false << u"cmdCambiarDelivery"_s << u"No hay Facturas para CAMBIAR EL DELIVERY"_s;
    QTest::newRow("delivery, local invoice")
        << true << u"cmdCambiarDelivery"_s
        << u"La Factura debe ser de Tipo Delivery para poder CAMBIAR EL DELIVERY"_s;
}

void TestInvoiceList::refusals()
{
    QFETCH(bool, localInvoice);
    QFETCH(QString, button);
    QFETCH(QString, message);
    if (localInvoice)
        addInvoice(m_session->db(), {.number = u"20260310191500"_s, .kind = 1});
    InvoiceList *list = openList();
    list->findChild<QPushButton *>(button)->click();
    // Each refusal must be the only message shown and of kind Error. It must not open the keypad,
    // and it must leave the list enabled, that is, not held by a child window.
    QCOMPARE(m_session->messages().texts(), QStringList{message});
    QVERIFY(m_session->messages().saw(Kind::Error, message));
    QVERIFY(!list->keypad());
    QVERIFY(list->isEnabled());
}

void TestInvoiceList::searchByNumber_data()
{
    QTest::addColumn<QString>("typed");
    // expected indexes the three invoices added in searchByNumber, so 1 is the middle number. The
    // rows show the typed text is trimmed and must match a whole number: a leading part of a real
    // number finds nothing.
    QTest::addColumn<int>("expected"); // index of the invoice found, -1 none
    QTest::newRow("exact") << u"20260305120000"_s << 1;
    QTest::newRow("spaces around") << u" 20260305120000 "_s << 1;
    QTest::newRow("a prefix finds nothing") << u"2026030512"_s << -1;
    QTest::newRow("unknown") << u"19990101000000"_s << -1;
}

void TestInvoiceList::searchByNumber()
{
    QFETCH(QString, typed);
    QFETCH(int, expected);
    // The numbers differ only in the day. The middle one is the target, and the first is where the
    // list starts.
    const QList<qint64> ids = {
        addInvoice(m_session->db(), {.number = u"20260301120000"_s}),
        addInvoice(m_session->db(), {.number = u"20260305120000"_s}),
        addInvoice(m_session->db(), {.number = u"20260309120000"_s}),
    };
    InvoiceList *list = openList();
    QCOMPARE(list->currentKey().toLongLong(), ids.first());
    InvoiceSearch *search = openSearch(list);
    QVERIFY(search);
    search->numberField()->setText(typed);
    // Return in the number field runs the search. cmdSeleccionar then moves the list to the chosen
    // result or, with none, reports that nothing can be selected and leaves the list where it was.
    QTest::keyClick(search->numberField(), Qt::Key_Return);
    search->findChild<QPushButton *>(u"cmdSeleccionar"_s)->click();
    if (expected < 0) {
        QCOMPARE(search->results()->rowCount(), 0);
        QVERIFY(
            m_session->messages().saw(Kind::Information, u"No hay resultados para seleccionar"_s));
        QCOMPARE(list->currentKey().toLongLong(), ids.first());
        return;
    }
    QCOMPARE(search->results()->rowCount(), 1);
    QCOMPARE(list->currentKey().toLongLong(), ids.at(expected));
    // A successful selection shows no message at all.
    QVERIFY(m_session->messages().texts().isEmpty());
}

void TestInvoiceList::searchByCustomer()
{
    const QSqlDatabase db = m_session->db();
    // Four invoices are seeded: two for maria on different days, one for jose and one for customer
    // 1. The by-customer search must therefore filter by customer and return maria's two in date
    // order.
    const int maria = invoicerows::addCustomer(db, u"MARIA PEREZ"_s, u"(809)555-0101"_s);
    const int jose = invoicerows::addCustomer(db, u"JOSE DIAZ"_s, u"(809)555-0102"_s);
    const qint64 older = addInvoice(db, {.customer = maria, .date = QDate(2026, 3, 2)});
    addInvoice(db, {.customer = jose, .date = QDate(2026, 3, 3)});
    const qint64 newest = addInvoice(db, {.customer = maria, .date = QDate(2026, 3, 8)});
    addInvoice(db, {.customer = 1, .date = QDate(2026, 3, 9)});

    InvoiceList *list = openList();
    InvoiceSearch *search = openSearch(list);
    // The customer controls stay disabled until the by-customer option is chosen, and choosing it
    // retitles the result group.
    QVERIFY(!search->customerGroup()->isEnabled());
    search->byCustomerOption()->setChecked(true);
    QVERIFY(search->customerGroup()->isEnabled());
    QCOMPARE(search->resultGroup()->title(), u"Cliente:"_s);
    // Typing a name moves the customer list to it.
    QTest::keyClicks(search->customerNameField(), u"mar"_s);
    const QModelIndex picked = search->customerGrid()->currentIndex();
    QVERIFY(picked.isValid());
    // Column 0 of the customer grid holds the customer code, compared with the id addCustomer
    // returned.
    QCOMPARE(search->customerGrid()->model()->index(picked.row(), 0).data().toInt(), maria);
    search->runSearch();
    // Two rows: jose's invoice and customer 1's are filtered out, and older comes before newest.
    QCOMPARE(search->results()->rowCount(), 2);
    QList<qint64> found;
    for (int row = 0; row < search->results()->rowCount(); ++row)
        found << search->results()->record(row).value(u"ID_FAC"_s).toLongLong();
    QCOMPARE(found, (QList<qint64>{older, newest}));
    // The latest is chosen first.
    search->selectResult();
    QCOMPARE(list->currentKey().toLongLong(), newest);

    // selectCustomer must succeed for jose. The second run then leaves only his one invoice, so a
    // new search replaces the results instead of adding to them.
    QVERIFY(search->selectCustomer(jose));
    search->runSearch();
    QCOMPARE(search->results()->rowCount(), 1);
    QCOMPARE(search->results()->record(0).value(u"COD_CLT"_s).toInt(), jose);
}

void TestInvoiceList::searchRefusedWhileTheListIsBusy()
{
    const QSqlDatabase db = m_session->db();
    invoicerows::addDeliveryPersons(db, 2);
    const qint64 first = addInvoice(db, {.number = u"20260310100000"_s});
    addInvoice(db, {.number = u"20260310110000"_s});
    InvoiceList *list = openList();
    // The search dialog is opened before the keypad, so it is still live while the keypad holds
    // the list. Running the search still works, but selecting a result is refused with an
    // Information message and the list stays on the first invoice.
    InvoiceSearch *search = openSearch(list);
    list->changeDeliveryOfCurrent(); // the keypad holds the list
    QVERIFY(!list->isEnabled());
    search->numberField()->setText(u"20260310110000"_s);
    search->runSearch();
    search->selectResult();
    QVERIFY(m_session->messages().saw(Kind::Information,
                                      u"En este momento no se puede realizar la Busqueda"_s));
    QCOMPARE(list->currentKey().toLongLong(), first);
}

void TestInvoiceList::deliveryChangeThroughTheKeypad_data()
{
    // The invoice starts with delivery person 4, and button 2 belongs to the person not offered.
    // Pressing 3 then 1 stores 1. Pressing nothing writes 0 over the 4. Clicking the disabled
    // button 2 chooses nobody, so 0 is stored. Pressing 9 with four persons stores 4.
    QTest::addColumn<QList<int>>("pressed"); // button numbers, in order
    QTest::addColumn<int>("stored");
    QTest::newRow("one press") << QList<int>{3} << 3;
    QTest::newRow("the last press counts") << QList<int>{3, 1} << 1;
    QTest::newRow("nothing pressed: nobody") << QList<int>{} << 0;
    QTest::newRow("a person not offered cannot be chosen") << QList<int>{2} << 0;
    QTest::newRow("buttons past the last repeat it") << QList<int>{9} << 4;
}

void TestInvoiceList::deliveryChangeThroughTheKeypad()
{
    QFETCH(QList<int>, pressed);
    QFETCH(int, stored);
    const QSqlDatabase db = m_session->db();
    invoicerows::addDeliveryPersons(db, 4, {2});
    const qint64 id = addInvoice(db, {.number = u"20260310200000"_s});
    // Preset to 4 so the nothing-pressed row proves that accepting writes 0 over an existing
    // person.
    run(db, u"UPDATE DAT_FAC SET COD_DVY = 4 WHERE ID_FAC = ?"_s, {id});
    DeliveryPersonKeypad *keypad = openKeypadOn(id);
    QVERIFY(keypad);
    // The helper created the list; it is found again under the main window to check that the
    // keypad holds it.
    InvoiceList *list = m_session->main().findChild<InvoiceList *>();
    QVERIFY(!list->isEnabled());
    QCOMPARE(keypad->keypad()->button(1)->text(), u"DELIVERY 1"_s);
    QVERIFY(!keypad->keypad()->button(2)->isEnabled());
    for (int number : pressed)
        QTest::mouseClick(keypad->keypad()->button(number), Qt::LeftButton);
    keypad->cmdAceptar()->click();
    // Flushes the keypad's deferred deletion, so list->keypad() reads null and the list is enabled
    // again before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(storedDelivery(id), stored);
    QVERIFY(!list->keypad());
    QVERIFY(list->isEnabled());
    QCOMPARE(list->currentKey().toLongLong(), id);
    // Exactly one log line per accepted change, even when the stored value becomes 0.
    QCOMPARE(m_session->folder().logCount(u"Modificacion del Delivery de la Factura de Codigo: "_s +
                                          QString::number(id)),
             1);
    QVERIFY(m_session->messages().texts().isEmpty());
}

void TestInvoiceList::keypadPagesPastTen()
{
    const QSqlDatabase db = m_session->db();
    // Thirteen persons on pages of ten buttons: page one ends at DELIVERY 10 and page two shows 11
    // to 13. Button 2 there therefore chooses person 12, and the next-page button is disabled on
    // the last page.
    invoicerows::addDeliveryPersons(db, 13);
    const qint64 id = addInvoice(db, {.number = u"20260310200000"_s});
    DeliveryPersonKeypad *keypad = openKeypadOn(id);
    Keypad *pad = keypad->keypad();
    QCOMPARE(pad->buttonCount(), DeliveryPersonKeypad::ButtonsPerPage);
    // 13 persons at 10 per page, rounded up, gives 2 pages.
    QCOMPARE(pad->pageCount(), 2);
    QVERIFY(!pad->cmdPaginaSiguiente()->isHidden());
    QCOMPARE(pad->button(10)->text(), u"DELIVERY 10"_s);
    pad->cmdPaginaSiguiente()->click();
    QCOMPARE(pad->button(1)->text(), u"DELIVERY 11"_s);
    QCOMPARE(pad->button(3)->text(), u"DELIVERY 13"_s);
    QVERIFY(!pad->cmdPaginaSiguiente()->isEnabled());
    QTest::mouseClick(pad->button(2), Qt::LeftButton);
    QCOMPARE(keypad->chosen(), 12);
    keypad->cmdAceptar()->click();
    QCOMPARE(storedDelivery(id), 12);
}

void TestInvoiceList::deliveryChangedElsewhereKeepsTheOtherChange()
{
    const QSqlDatabase db = m_session->db();
    invoicerows::addDeliveryPersons(db, 3);
    // The invoice carries stamp 5 in COD_EDM when the keypad opens. The other station's update
    // sets the stamp to 6 and the delivery person to 3. With the stamp no longer 5, accepting
    // keeps 3, warns, and writes no log line.
    const qint64 id = addInvoice(db, {.number = u"20260310200000"_s, .stamp = 5});
    DeliveryPersonKeypad *keypad = openKeypadOn(id);
    // Another station changes the invoice while the keypad is open.
    run(db, u"UPDATE DAT_FAC SET COD_DVY = 3, COD_EDM = 6 WHERE ID_FAC = ?"_s, {id});
    QTest::mouseClick(keypad->keypad()->button(1), Qt::LeftButton);
    keypad->cmdAceptar()->click();
    QCOMPARE(storedDelivery(id), 3);
    QVERIFY(m_session->messages().saw(
        Kind::Warning, u"La Factura fue modificada en otra estacion; no se cambio el Delivery."_s));
    QCOMPARE(m_session->folder().logCount(u"Modificacion del Delivery de la Factura de Codigo: "_s +
                                          QString::number(id)),
             0);
}

void TestInvoiceList::listHoldsDeliveryUntilClosed()
{
    // While the list is open, the "Delivery1" and "Facturas2" actions are both disabled, and
    // closing every MDI sub-window gives them back. The later rounds show the list restores only
    // what it took: an action already disabled stays so, and a user change closes the list without
    // re-enabling it.
    QAction *delivery = m_session->main().entry(u"Delivery1"_s);
    QAction *entry = m_session->main().entry(u"Facturas2"_s);
    QVERIFY(delivery->isEnabled());
    openList();
    QVERIFY(!delivery->isEnabled());
    QVERIFY(!entry->isEnabled());
    m_session->main().mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_session->main().findChild<InvoiceList *>());
    QVERIFY(delivery->isEnabled());
    QVERIFY(entry->isEnabled());

    // A cashier without the delivery right does not get it from the list.
    delivery->setEnabled(false);
    openList();
    m_session->main().mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!delivery->isEnabled());

    // A logout closes the list without giving "&Delivery" back.
    delivery->setEnabled(true);
    openList();
    m_session->main().changeUser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_session->main().findChild<InvoiceList *>());
    QVERIFY(!delivery->isEnabled());
}

void TestInvoiceList::reprintShowsTheReportError()
{
    // No templates: the print fails with its message and changes nothing.
    QDir(m_session->folder().wdir() + u"/Datos/Reportes"_s).removeRecursively();
    const qint64 id = addInvoice(m_session->db(), {.number = u"20260310200000"_s, .stamp = 9});
    InvoiceList *list = openList();
    QVERIFY(list->moveToKey(id));
    list->cmdImprimir()->click();
    // "Changes nothing" is checked as follows: one message only, of kind Error, no print counted,
    // and COD_EDM still at the seeded 9.
    QCOMPARE(m_session->messages().shown.size(), 1);
    QCOMPARE(m_session->messages().shown.first().first, Kind::Error);
    QCOMPARE(m_session->printedCount(), 0);
    QCOMPARE(
        scalar(m_session->db(), u"SELECT COD_EDM FROM DAT_FAC WHERE ID_FAC = ?"_s, {id}).toInt(),
        9);
}

void TestInvoiceList::editOpensTheInvoiceAndHoldsTheList()
{
    const QSqlDatabase db = m_session->db();
    // A second invoice is added so that id - 1 names a real row the list could move to if it were
    // not held.
    addInvoice(db, {.number = u"20260310190000"_s});
    const qint64 id = addInvoice(db, {.number = u"20260310200000"_s, .customerName = u"ANA"_s});
    InvoiceList *list = openList();
    QVERIFY(list->moveToKey(id));
    list->cmdEditar()->click();
    auto *screen = m_session->main().findChild<DeliveryScreen *>();
    QVERIFY(screen);
    // The screen opens on the list's current invoice and disables the list until it closes.
    QCOMPARE(screen->invoice().invoiceId, id);
    QVERIFY(!list->isEnabled());
    // The list may not move under the invoice being edited.
    list->showInvoice(id - 1);
    QVERIFY(m_session->messages().saw(Kind::Information,
                                      u"En este momento no se puede realizar la Busqueda"_s));
    QCOMPARE(list->currentKey().toLongLong(), id);

    // Another station changes the invoice meanwhile; back on the list it shows.
    run(db, u"UPDATE DAT_FAC SET NOM_CLT = 'ANA MARIA' WHERE ID_FAC = ?"_s, {id});
    // Closing the screen releases the list and makes it show the row again. The key stays on id,
    // while NOM_CLT now shows the other station's value.
    closeWindow(screen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(list->isEnabled());
    QCOMPARE(list->currentKey().toLongLong(), id);
    QCOMPARE(list->currentValue(u"NOM_CLT"_s).toString(), u"ANA MARIA"_s);
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test.
QTEST_MAIN(TestInvoiceList)
#include "tst_invoice_list.moc"
