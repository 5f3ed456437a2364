// The customer window: new customers and their default sub-customer, the
// working id of an edit, the checks of a save, the order screens' hand-back,
// sub-customers, deletion while sales name a customer, and saves racing
// another station.
#include "MasterDataFixture.h"

#include "customers/CustomerList.h"
#include "customers/MasterDataWindows.h"
#include "customers/PartySearch.h"
#include "customers/SubCustomerRowEditor.h"
#include "frame/Db.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Refusal text expected when group 2 saves a customer stored as tax exempt (IMP_CLT 0) or with
// receipt type 2. privilegedParameters compares the whole message list against it.
const QString Privileges =
    u"No tiene los Privilegios suficientes para crear un cliente con estos parametros"_s;

} // namespace

// Qt Test suite for the customer window, driven through MasterDataFixture. init builds a new
// fixture for every slot and cleanup drops it, so each slot starts from its own fixture.
class TestCustomers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newCustomerHasOneDefaultSubCustomer();
    void droppedNewCustomerLeavesNoRows_data();
    void droppedNewCustomerLeavesNoRows();
    void orderScreenReceivesTheSavedCustomer();
    void closedOrderScreenIsNotCalled();
    void orderScreenWaitsForAnEditInProgress();
    void telephoneBelongsToOneCustomer();
    void privilegedParameters_data();
    void privilegedParameters();
    void badFieldsAreRefused_data();
    void badFieldsAreRefused();
    void subCustomerExtensions();
    void defaultAndSystemSubCustomersStay();
    void subCustomerNamedBySalesStays();
    void deletionRefusedWhileNamed_data();
    void deletionRefusedWhileNamed();
    void deletionTakesTheSubCustomers();
    void invoiceWrittenDuringTheQuestionStopsDeletion();
    void staleSaveIsRefused();
    void searchByTelephone();

private:
    // Starts a session for the given user group and then opens the customer window through its
    // menu entry. Group 1 is the only group in privilegedParameters that gets the tax checkbox and
    // receipt-type combo enabled.
    CustomerList *open(int group = 1);
    // Puts a valid name, the seeded sector and a telephone into the form. Together these clear
    // every check in badFieldsAreRefused, so callers can save at once.
    void fill(CustomerList *w, const QString &name, const QString &phone);

    // Owned per slot. Tests reach the database, the main window and the recorded messages through
    // it.
    std::unique_ptr<MasterDataFixture> f;
    // Id of the sector seeded in init. fill selects it by text, and
    // newCustomerHasOneDefaultSubCustomer compares COD_SCT against it.
    int m_sector = 0;
};

void TestCustomers::init()
{
    f = std::make_unique<MasterDataFixture>();
    // QSKIP ends the slot as skipped, so a missing database reports its reason instead of failing
    // every test.
    if (!f->unavailable().isEmpty())
        QSKIP(qPrintable(f->unavailable()));
    // The sector is seeded before any window opens, so the sector combo can list it when the
    // window loads.
    m_sector = f->addSector(u"NACO"_s);
}

void TestCustomers::cleanup()
{
    f.reset();
}

CustomerList *TestCustomers::open(int group)
{
    // The session must exist before the window is opened. The group passed here decides which
    // privileged controls the window enables.
    f->start(group);
    return f->open<CustomerList>(u"Lista1"_s);
}

void TestCustomers::fill(CustomerList *w, const QString &name, const QString &phone)
{
    // Typed as key presses so any per-key handling of the name box runs. The stored name comes
    // back upper case.
    QTest::keyClicks(w->txtNombre, name);
    // findText gives -1 if the sector is not listed, and that would leave no sector chosen. The
    // save would then be refused with the sector message.
    w->cbxSector->setCurrentIndex(w->cbxSector->findText(u"NACO"_s));
    // Bare digits. The save stores them masked, for example 8095557777 becomes (809)555-7777,
    // which is how later queries find the row in TL1_CLT.
    w->txtTelefono->setText(phone);
}

void TestCustomers::newCustomerHasOneDefaultSubCustomer()
{
    CustomerList *w = open();
    QVERIFY(w);
    // addNew enters add mode and hands out a negative working id. Sub-customer rows are kept under
    // that id until the save gives the real one.
    w->addNew();
    QVERIFY(w->isAdding());
    const int working = w->workingId();
    // A negative id cannot collide with a saved customer, whose ids are positive.
    QVERIFY(working < 0);
    // The default sub-customer is stored at once under the working id.
    QCOMPARE(
        f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT = ? AND CPD_CLT = 1"_s, {working}),
        1);
    fill(w, u"ana perez"_s, u"8095557777"_s);
    // The birthday box takes DDMM digits. The sub-customer row below stores "0503" as "05/03".
    w->txtFchNacimiento->setText(u"0503"_s);
    w->cbxPrioridad->setCurrentIndex(w->cbxPrioridad->findText(u"ALTA"_s));
    w->saveChanges();
    // On failure, the joined message texts show why the save was refused.
    QVERIFY2(f->messages->shown.isEmpty(), qPrintable(f->messages->texts().join(u'|')));
    QVERIFY(!w->isEditing());

    // Found by the masked telephone, which proves the save applied the mask.
    const int id =
        f->value(u"SELECT ID_CLT FROM DAT_CLT WHERE TL1_CLT = '(809)555-7777'"_s).toInt();
    // Ids 1 and 2 are the system customers (see defaultAndSystemSubCustomersStay), so a new
    // customer must get a higher id.
    QVERIFY(id > 2);
    const auto customer = firstRow(f->db(),
                                   u"SELECT NOM_CLT, NCTP_CLT, SUB_CLT, IMP_CLT, EP1_CLT, EP2_CLT, "
                                   "COD_SCT, COD_EDM FROM DAT_CLT WHERE ID_CLT = ?"_s,
                                   {id});
    QCOMPARE(customer->value(0).toString(), u"ANA PEREZ"_s);
    QCOMPARE(customer->value(1).toInt(), 1);
    QCOMPARE(customer->value(2).toInt(), 0);
    // The three tax columns must sum to 3.
    QCOMPARE(customer->value(3).toInt() + customer->value(4).toInt() + customer->value(5).toInt(),
             3);
    QCOMPARE(customer->value(6).toInt(), m_sector);
    // COD_EDM is the edit counter that staleSaveIsRefused relies on. A fresh customer must start
    // at 1 or more.
    QVERIFY(customer->value(7).toInt() >= 1);
    const auto sub = firstRow(f->db(),
                              u"SELECT NOM_CLT, EXT_CLT, FNAC_CLT, COD_PCT, IMP_CLT, CPD_CLT "
                              "FROM CLT_DTA WHERE COD_CLT = ?"_s,
                              {id});
    // Exactly one sub-customer: the default one created at addNew now sits under the real id, not
    // beside a copy.
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT = ?"_s, {id}), 1);
    QCOMPARE(sub->value(0).toString(), u"ANA PEREZ"_s);
    // The default sub-customer takes extension "0000" and the customer's name.
    QCOMPARE(sub->value(1).toString(), u"0000"_s);
    QCOMPARE(sub->value(2).toString(), u"05/03"_s);
    QCOMPARE(sub->value(3).toInt(), 1);
    QCOMPARE(sub->value(4).toInt(), 1);
    QCOMPARE(sub->value(5).toInt(), 1);
    // No row is left under any negative id and no SIS_WRK entry for CLT_DTA remains. The working
    // rows were re-keyed and their bookkeeping cleared.
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT < 0"_s), 0);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM SIS_WRK WHERE TBL_WRK = 'CLT_DTA'"_s), 0);
    // After the save the list points at the new customer.
    QCOMPARE(w->list()->currentKey().toInt(), id);
}

// The two ways of dropping a new customer: the Cancelar command and closing the window.
void TestCustomers::droppedNewCustomerLeavesNoRows_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("Cancelar") << false;
    QTest::newRow("window closed") << true;
}

void TestCustomers::droppedNewCustomerLeavesNoRows()
{
    QFETCH(bool, closeWindow);
    CustomerList *w = open();
    const int customers = f->count(u"SELECT COUNT(*) FROM DAT_CLT"_s);
    w->addNew();
    // cmdAnadir opens a SubCustomerRowEditor under the main window for a second sub-customer.
    w->cmdAnadir->click();
    auto *editor = f->main->findChild<SubCustomerRowEditor *>();
    QVERIFY(editor);
    editor->txtNombre->setText(u"OFICINA"_s);
    editor->txtExtension->setText(u"0101"_s);
    editor->acceptChanges();
    // Two rows: the default plus the one just accepted, both still under the working id.
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT = ?"_s, {w->workingId()}), 2);
    if (closeWindow) {
        // QPointer becomes null once the window is destroyed. QTRY_VERIFY waits for that because
        // the deletion may be deferred to the event loop.
        QPointer<CustomerList> gone = w;
        w->parentWidget()->close();
        QTRY_VERIFY(gone.isNull());
    } else {
        w->cancelChanges();
        QVERIFY(!w->isEditing());
    }
    // Both ways of dropping the customer must remove every working row and its SIS_WRK
    // bookkeeping, and add no customer.
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT < 0"_s), 0);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM SIS_WRK WHERE TBL_WRK = 'CLT_DTA'"_s), 0);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CLT"_s), customers);
}

void TestCustomers::orderScreenReceivesTheSavedCustomer()
{
    // Group 4 session. The window is opened by the order screen's request instead of the menu.
    f->start(4);
    QWidget screen;
    QList<int> received;
    // As the delivery screen asks for it.
    masterDataPartyForms().addCustomer(*f->main, &screen, 2, u"(809)555-4321"_s,
                                       [&received](int id) { received << id; });
    auto *w = f->main->findChild<CustomerList *>();
    QVERIFY(w);
    QVERIFY(w->isAdding());
    // The window remembers who asked, so the save knows to hand the id back.
    QCOMPARE(w->origin(), PartyOrigin::Delivery);
    QCOMPARE(w->txtTelefono->displayText(), u"(809)555-4321"_s);
    // While the window is open for the order screen, its menu entry is disabled.
    QVERIFY(!f->main->entry(u"Lista1"_s)->isEnabled());
    fill(w, u"PEDRO"_s, u"8095554321"_s);
    w->saveChanges();
    QVERIFY2(f->messages->shown.isEmpty(), qPrintable(f->messages->texts().join(u'|')));
    const int id =
        f->value(u"SELECT ID_CLT FROM DAT_CLT WHERE TL1_CLT = '(809)555-4321'"_s).toInt();
    // The callback ran exactly once, with the saved customer's id.
    QCOMPARE(received, QList<int>{id});
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT = ? AND CPD_CLT = 1"_s, {id}),
             1);
    // After the hand-back the window belongs to the menu again, so the next save below reaches no
    // callback.
    QCOMPARE(w->origin(), PartyOrigin::Menu);

    // A later save from the same window is the menu's own.
    w->addNew();
    fill(w, u"OTRO"_s, u"8095550000"_s);
    w->saveChanges();
    QCOMPARE(received.size(), 1);
}

void TestCustomers::closedOrderScreenIsNotCalled()
{
    f->start(1);
    // A plain QObject stands as the requesting screen, so the test can destroy it while the window
    // stays open.
    auto screen = std::make_unique<QObject>();
    bool called = false;
    CustomerList *w = CustomerList::openForOrder(*f->main, PartyOrigin::Local, QString(),
                                                 screen.get(), [&called](int) { called = true; });
    QVERIFY(w);
    // Destroying the screen must keep the later save from calling into it.
    screen.reset();
    fill(w, u"PEDRO"_s, u"8095554321"_s);
    w->saveChanges();
    QVERIFY(!called);
    // The customer is still stored even though nobody receives it.
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CLT WHERE NOM_CLT = 'PEDRO'"_s), 1);
}

void TestCustomers::orderScreenWaitsForAnEditInProgress()
{
    CustomerList *w = open();
    // An edit is in progress when the order screen asks.
    w->editCurrent();
    bool called = false;
    // openForOrder refuses with one message and returns null. It opens no second window.
    QVERIFY(!CustomerList::openForOrder(*f->main, PartyOrigin::Local, QString(), nullptr,
                                        [&called](int) { called = true; }));
    QCOMPARE(f->messages->shown.size(), 1);
    QCOMPARE(f->main->findChildren<CustomerList *>().size(), 1);
    // The edit in progress is untouched and its save goes to nobody.
    QVERIFY(w->isEditing() && !w->isAdding());
    w->saveChanges();
    QVERIFY(!called);
}

void TestCustomers::telephoneBelongsToOneCustomer()
{
    // Seeds an owner of the masked telephone that the new customer will reuse.
    const int juan = f->addCustomer(u"JUAN"_s, u"(809)555-0001"_s, m_sector);
    CustomerList *w = open();
    const int customers = f->count(u"SELECT COUNT(*) FROM DAT_CLT"_s);
    w->addNew();
    fill(w, u"MARIA"_s, u"8095550001"_s);
    w->saveChanges();
    // The refusal names the owner. The typed digits were masked before the comparison.
    QCOMPARE(f->messages->texts(),
             QStringList{u"El Telefono: (809)555-0001 pertenece,\n\ral Cliente: JUAN"_s});
    // The form stays in add mode with nothing written, ready for another number.
    QVERIFY(w->isAdding());
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CLT"_s), customers);
    // The refused save kept the edit's default sub-customer for another try.
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT = ?"_s, {w->workingId()}), 1);
    w->cancelChanges();

    // Juan saved again with his own telephone passes.
    f->messages->clear();
    // Saving the owner with his own telephone is not a clash, so the check leaves out the customer
    // being saved.
    QVERIFY(w->list()->moveToKey(juan));
    w->editCurrent();
    w->txtDireccion->setText(u"C/ 1"_s);
    w->saveChanges();
    QVERIFY(f->messages->shown.isEmpty());
    QCOMPARE(f->value(u"SELECT DIR_CLT FROM DAT_CLT WHERE ID_CLT = ?"_s, {juan}).toString(),
             u"C/ 1"_s);
}

// Each row is a user group and the stored tax flag and receipt type. Only ordinary values (1 and
// 1) pass for group 2, and group 1 passes even with exempt values.
void TestCustomers::privilegedParameters_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("paysTax");
    QTest::addColumn<int>("receiptType");
    QTest::addColumn<bool>("saved");
    QTest::newRow("group 2, tax exempt") << 2 << 0 << 1 << false;
    QTest::newRow("group 2, tax credit") << 2 << 1 << 2 << false;
    QTest::newRow("group 2, ordinary") << 2 << 1 << 1 << true;
    QTest::newRow("group 1, tax exempt") << 1 << 0 << 2 << true;
}

void TestCustomers::privilegedParameters()
{
    QFETCH(int, group);
    QFETCH(int, paysTax);
    QFETCH(int, receiptType);
    QFETCH(bool, saved);
    const int id = f->addCustomer(u"EXENTO"_s, u"(809)555-0002"_s, m_sector);
    // The privileged values are written straight to the row, so the window loads them instead of
    // the user setting them.
    run(f->db(), u"UPDATE DAT_CLT SET IMP_CLT = ?, NCTP_CLT = ? WHERE ID_CLT = ?"_s,
        {paysTax, receiptType, id});
    CustomerList *w = open(group);
    QVERIFY(w->list()->moveToKey(id));
    w->editCurrent();
    // Only administrators may touch these.
    QCOMPARE(w->chkPagITBIS->isEnabled(), group == 1);
    QCOMPARE(w->cbxTipo->isEnabled(), group == 1);
    w->txtDireccion->setText(u"NUEVA"_s);
    w->saveChanges();
    // Refused or saved, no other message may appear.
    QCOMPARE(f->messages->texts(), saved ? QStringList() : QStringList{Privileges});
    // addCustomer leaves the address empty, so a refused save leaves it reading as an empty
    // string.
    QCOMPARE(f->value(u"SELECT DIR_CLT FROM DAT_CLT WHERE ID_CLT = ?"_s, {id}).toString(),
             saved ? u"NUEVA"_s : QString());
}

// Each row breaks one field and names the single message its save must show.
void TestCustomers::badFieldsAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sector");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("message");
    const QString birthday =
        u"La Fecha de Nacimiento debe tener la forma DD/MM, con un dia y un mes validos"_s;
    // With every field empty, the name check is the one reported.
    QTest::newRow("no name") << QString() << true << QString() << QString() << QString()
                             << u"Tiene que especificar un Nombre"_s;
    QTest::newRow("no sector") << u"ANA"_s << false << QString() << QString() << QString()
                               << u"Tiene que especificar el Sector del Cliente"_s;
    // The birthday is typed as DDMM digits: "3002" is day 30 of month 2, refused because February
    // has no day 30.
    QTest::newRow("30 February") << u"ANA"_s << true << u"3002"_s << QString() << QString()
                                 << birthday;
    QTest::newRow("month 13") << u"ANA"_s << true << u"0113"_s << QString() << QString()
                              << birthday;
    // Two digits fill only the day part of the mask, which counts as invalid, not blank.
    QTest::newRow("half a birthday")
        << u"ANA"_s << true << u"05"_s << QString() << QString() << birthday;
    QTest::newRow("e-mail without domain")
        << u"ANA"_s << true << QString() << u"ana@"_s << QString()
        << u"El E-Mail \"ana@\" no es valido (ejemplo: nombre@dominio.com)"_s;
    QTest::newRow("e-mail with a space")
        << u"ANA"_s << true << QString() << u"ana perez@mail.com"_s << QString()
        << u"El E-Mail \"ana perez@mail.com\" no es valido (ejemplo: nombre@dominio.com)"_s;
    // Six digits leave the masked telephone unfinished.
    QTest::newRow("half a telephone") << u"ANA"_s << true << QString() << QString() << u"809555"_s
                                      << u"El campo Telefono esta incompleto"_s;
}

// Each bad field refuses the save with exactly its message. Add mode and the typed e-mail stay,
// and no customer row is written.
void TestCustomers::badFieldsAreRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, sector);
    QFETCH(QString, birthday);
    QFETCH(QString, email);
    QFETCH(QString, phone);
    QFETCH(QString, message);
    CustomerList *w = open();
    const int customers = f->count(u"SELECT COUNT(*) FROM DAT_CLT"_s);
    w->addNew();
    w->txtNombre->setText(name);
    if (sector)
        w->cbxSector->setCurrentIndex(w->cbxSector->findText(u"NACO"_s));
    w->txtFchNacimiento->setText(birthday);
    w->txtEmail->setText(email);
    w->txtTelefono->setText(phone);
    w->saveChanges();
    QCOMPARE(f->messages->texts(), QStringList{message});
    QVERIFY(w->isAdding());
    // The refusal does not clear the form, so the user can correct the value in place.
    QCOMPARE(w->txtEmail->text(), email);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CLT"_s), customers);
}

// Extensions must be unique within a customer but may repeat across customers.
void TestCustomers::subCustomerExtensions()
{
    const int ana = f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, m_sector);
    const int luis = f->addCustomer(u"LUIS"_s, u"(809)555-0004"_s, m_sector);
    // A non-default sub-customer (CPD_CLT 0) with extension 0101 for the first customer.
    run(f->db(),
        u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, FNAC_CLT, COD_PCT, EXT_CLT, EML_CLT, IMP_CLT, "
        "CPD_CLT, COD_EDM) VALUES (?, 'ANA - OFICINA', '  /  ', 2, '0101', '', 1, 0, 1)"_s,
        {ana});
    CustomerList *w = open();
    // Adds one sub-customer through the editor. It first waits for any earlier editor to be gone,
    // because closing may be deferred. While the editor is open the customer window is disabled.
    auto addSub = [&](const QString &name, const QString &extension) {
        QTRY_VERIFY(!f->main->findChild<SubCustomerRowEditor *>());
        w->cmdAnadir->click();
        auto *editor = f->main->findChild<SubCustomerRowEditor *>();
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), u"Sub-Cliente - Añadir"_s);
        QVERIFY(!w->isEnabled());
        editor->txtNombre->setText(name);
        editor->txtExtension->setText(extension);
        editor->acceptChanges();
    };

    QVERIFY(w->list()->moveToKey(ana));
    w->editCurrent();
    addSub(u"ANA - CASA"_s, u"0101"_s);
    // The clash message names the sub-customer that already holds the extension.
    QCOMPARE(f->messages->texts(),
             QStringList{u"La Estension: 0101 pertenece,\n\ral Sub-Cliente: ANA - OFICINA"_s});
    // The refused editor stays open, so it is cancelled by hand and the wait re-enables the
    // window.
    f->main->findChild<SubCustomerRowEditor *>()->cancelChanges();
    QTRY_VERIFY(w->isEnabled());
    // Another extension of Ana's is fine, and lands under her id on saving.
    f->messages->clear();
    addSub(u"ANA - CASA"_s, u"0102"_s);
    QVERIFY(f->messages->shown.isEmpty());
    w->saveChanges();
    // Three rows: the default, the seeded office and the new one, re-keyed to her id by the save.
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT = ?"_s, {ana}), 3);

    // Luis may use the extension Ana has.
    QVERIFY(w->list()->moveToKey(luis));
    w->editCurrent();
    // The same 0101 under the second customer raises no message.
    addSub(u"LUIS - TALLER"_s, u"0101"_s);
    QVERIFY(f->messages->shown.isEmpty());
    w->saveChanges();
    QCOMPARE(f->value(u"SELECT COD_CLT FROM CLT_DTA WHERE NOM_CLT = 'LUIS - TALLER'"_s).toInt(),
             luis);
}

void TestCustomers::defaultAndSystemSubCustomersStay()
{
    const int ana = f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, m_sector);
    CustomerList *w = open();
    QVERIFY(w->list()->moveToKey(ana));
    // Outside edit mode the sub-customer buttons are closed.
    QVERIFY(!w->cmdAnadir->isEnabled() && !w->cmdRemover->isEnabled());
    w->editCurrent();
    QVERIFY(w->cmdRemover->isEnabled());
    // The current row is the default sub-customer, the only one, so both actions are refused and
    // its row stays.
    w->removeSubCustomer();
    w->changeSubCustomer();
    QCOMPARE(f->messages->texts(),
             (QStringList{u"No Puede REMOVER al Sub-Clientes por Defecto"_s,
                          u"No Puede MODIFICAR al Sub-Clientes por Defecto"_s}));
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT = ?"_s, {ana}), 1);
    w->cancelChanges();

    // Customers 1 and 2 can be edited, their sub-customers not.
    for (int system : {1, 2}) {
        QVERIFY(w->list()->moveToKey(system));
        w->editCurrent();
        QVERIFY(w->isEditing());
        QVERIFY(!w->cmdAnadir->isEnabled() && !w->cmdRemover->isEnabled() &&
                !w->cmdModificar->isEnabled());
        w->cancelChanges();
    }
}

void TestCustomers::subCustomerNamedBySalesStays()
{
    const int ana = f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, m_sector);
    // insertedId returns the id generated by the insert, here the new sub-customer's ID_SCLT.
    const int office = int(insertedId(
        run(f->db(),
            u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, FNAC_CLT, COD_PCT, EXT_CLT, EML_CLT, IMP_CLT, "
            "CPD_CLT, COD_EDM) VALUES (?, 'OFICINA', '  /  ', 2, '0101', '', 1, 0, 1)"_s,
            {ana})));
    // An invoice names the sub-customer through COD_SCLT.
    f->addInvoiceNaming(u"COD_SCLT"_s, office);
    CustomerList *w = open();
    QVERIFY(w->list()->moveToKey(ana));
    w->editCurrent();
    // Row 1 of the grid is the office. Row 0 is the default, and the currentSubCustomer check
    // confirms this.
    w->grdSubClientes->setCurrentIndex(w->grdSubClientes->model()->index(1, 1));
    QCOMPARE(w->currentSubCustomer(), office);
    w->removeSubCustomer();
    // The refusal names the table that still refers to the sub-customer, and the row stays.
    QCOMPARE(f->messages->texts(),
             QStringList{u"Este Sub-Cliente no se puede remover, porque\r\ntiene Referencias "
                         u"relacionadas\r\n(Facturas)"_s});
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE ID_SCLT = ?"_s, {office}), 1);
}

// Each row inserts one reference to the customer from a different table and gives the label its
// refusal must name.
void TestCustomers::deletionRefusedWhileNamed_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("user");
    QTest::newRow("invoice") << u"INSERT INTO DAT_FAC (IDN_FAC, EST_FAC, COD_CLT) "
                                "VALUES ('20260310000001', 'FC', ?)"_s
                             << u"Facturas"_s;
    // A table account in state PR still holds the customer. deletionTakesTheSubCustomers shows
    // that one in state FC does not.
    QTest::newRow("pending table account")
        << u"INSERT INTO DAT_FAC2 (COD_MSS, COD_CTA, EST_FAC, COD_CLT) VALUES (9, 0, 'PR', ?)"_s
        << u"Cuentas de Mesas en uso"_s;
    QTest::newRow("cancelled account")
        << u"INSERT INTO FAC_CLD (COD_USR, COD_TFC, COD_CLT) VALUES (1, 1, ?)"_s
        << u"Cuentas Canceladas"_s;
    QTest::newRow("complaint")
        << u"INSERT INTO DAT_RDQ (FCH_RDQ, COD_CLT, DSC_RDQ) VALUES ('2026-03-10', ?, 'FRIO')"_s
        << u"Registro de Quejas"_s;
}

// Deletion is refused before any question is asked. Both the customer and its default sub-customer
// stay.
void TestCustomers::deletionRefusedWhileNamed()
{
    QFETCH(QString, statement);
    QFETCH(QString, user);
    const int ana = f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, m_sector);
    run(f->db(), statement, {ana});
    CustomerList *w = open();
    QVERIFY(w->list()->moveToKey(ana));
    w->deleteCurrent();
    QCOMPARE(f->messages->texts(), QStringList{MasterDataFixture::stillNamed(u"Cliente"_s, user)});
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CLT WHERE ID_CLT = ?"_s, {ana}), 1);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT = ?"_s, {ana}), 1);
}

// The customer has a second sub-customer and an FC account that still names her. Deletion must
// remove all her sub-customers and nothing else.
void TestCustomers::deletionTakesTheSubCustomers()
{
    const int ana = f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, m_sector);
    run(f->db(),
        u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, EXT_CLT, CPD_CLT) VALUES (?, 'OFICINA', '0101', 0)"_s,
        {ana});
    // A free account still carrying her from its last use does not hold her.
    run(f->db(),
        u"INSERT INTO DAT_FAC2 (COD_MSS, COD_CTA, EST_FAC, COD_CLT) VALUES (9, 0, 'FC', ?)"_s,
        {ana});
    CustomerList *w = open();
    QVERIFY(w->list()->moveToKey(ana));
    // Queues a "no" for the confirmation, so the first deleteCurrent asks and keeps her. The
    // second one is answered by default and deletes.
    f->messages->answers = {false};
    w->deleteCurrent();
    QCOMPARE(f->messages->texts(),
             QStringList{u"Esta seguro que quiere eleminar este Cliente?\r\nANA"_s});
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CLT WHERE ID_CLT = ?"_s, {ana}), 1);
    w->deleteCurrent();
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CLT WHERE ID_CLT = ?"_s, {ana}), 0);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT = ?"_s, {ana}), 0);
    // The two system customers keep their one sub-customer each.
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT IN (1, 2)"_s), 2);
}

void TestCustomers::invoiceWrittenDuringTheQuestionStopsDeletion()
{
    const int ana = f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, m_sector);
    CustomerList *w = open();
    // The recorder is swapped for a MeanwhileResponder, which runs meanwhile while the
    // confirmation is up.
    f->messages.reset();
    auto *responder = new MeanwhileResponder;
    f->messages.reset(responder);
    // Another station closes an invoice for her while the question is open.
    responder->meanwhile = [&] { f->addInvoiceNaming(u"COD_CLT"_s, ana); };
    QVERIFY(w->list()->moveToKey(ana));
    w->deleteCurrent();
    // Two messages: the question, then the refusal that ends with the invoices label.
    QCOMPARE(f->messages->shown.size(), 2);
    QVERIFY(f->messages->shown.last().second.endsWith(u"\r\n(Facturas)"_s));
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CLT WHERE ID_CLT = ?"_s, {ana}), 1);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CLT_DTA WHERE COD_CLT = ?"_s, {ana}), 1);
}

// Another station bumps COD_EDM to 77 after this window loaded the row. The save must see the
// changed counter and refuse.
void TestCustomers::staleSaveIsRefused()
{
    const int ana = f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, m_sector);
    CustomerList *w = open();
    QVERIFY(w->list()->moveToKey(ana));
    w->editCurrent();
    // Another station saves her first.
    run(f->db(), u"UPDATE DAT_CLT SET DIR_CLT = 'OTRA', COD_EDM = 77 WHERE ID_CLT = ?"_s, {ana});
    w->txtDireccion->setText(u"MIA"_s);
    w->saveChanges();
    QCOMPARE(f->messages->shown.size(), 1);
    // The refusal says another station changed the row. The edit stays open and both the other
    // station's address and counter survive.
    QVERIFY(f->messages->shown.first().second.contains(u"otra estacion"_s));
    QVERIFY(w->isEditing());
    QCOMPARE(f->value(u"SELECT DIR_CLT FROM DAT_CLT WHERE ID_CLT = ?"_s, {ana}).toString(),
             u"OTRA"_s);
    QCOMPARE(f->value(u"SELECT COD_EDM FROM DAT_CLT WHERE ID_CLT = ?"_s, {ana}).toInt(), 77);
}

// The search window finds a customer by bare digits, moves the customer list to the match, and
// refuses to move it during an edit.
void TestCustomers::searchByTelephone()
{
    const int ana = f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, m_sector);
    f->addCustomer(u"LUIS"_s, u"(809)555-0004"_s, m_sector);
    CustomerList *w = open();
    w->list()->searchEntry()->trigger();
    auto *search = f->main->findChild<PartySearch *>();
    QVERIFY(search);
    // The search window keeps the object name "TfrmBus_CLT".
    QCOMPARE(search->objectName(), u"TfrmBus_CLT"_s);
    search->txtBuscar->setText(u"8095550003"_s);
    // runSearch compares against the masked numbers stored in the database, so bare digits still
    // match.
    search->runSearch();
    QVERIFY(f->messages->shown.isEmpty());
    QCOMPARE(search->currentId(), ana);
    // Selecting moves the list and reloads the form with the match.
    search->selectCurrent();
    QCOMPARE(w->list()->currentKey().toInt(), ana);
    QCOMPARE(w->txtNombre->text(), u"ANA"_s);

    search->txtBuscar->setText(u"8095559999"_s);
    search->runSearch();
    QCOMPARE(f->messages->texts(),
             QStringList{u"No se encontro al Cliente por el Numero de Telefono"_s});
    // A failed search shows its message and keeps the previous match.
    QCOMPARE(search->currentId(), ana);

    // While the window edits, the search may not move it.
    f->messages->clear();
    w->editCurrent();
    // While the customer window edits, selecting is refused, so the edit never loses its row.
    search->selectCurrent();
    QCOMPARE(f->messages->texts(),
             QStringList{u"En este momento no se puede realizar la Busqueda"_s});
}

QTEST_MAIN(TestCustomers)
#include "tst_customers.moc"
