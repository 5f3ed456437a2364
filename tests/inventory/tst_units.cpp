// The units of measure window: adding, editing, the name and symbol checks,
// and deleting only units no product uses.
#include "InventoryFixture.h"
#include "InventoryMainWindow.h"
#include "WindowHelpers.h"
#include "units/UnitList.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Qt Test runs each private slot as a test function in declaration order, calling init before and
// cleanup after every one, so each test starts with a new fixture, a new responder and no open
// window.
class TestUnits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveChecksNameThenSymbol_data();
    void saveChecksNameThenSymbol();
    void addThenEdit();
    void cancelDropsNewUnitThenClosesWindow();
    void deleteOnlyUnusedAfterConfirmation();
    void emptyListMessages();

private:
    UnitList *openUnits();

    std::unique_ptr<InventoryFixture> f;
    std::unique_ptr<RecordingResponder> messages;
    // Kept as a member so tests can check the units menu entry on the same main window that opened
    // the list.
    std::unique_ptr<InventoryMainWindow> main;
};

void TestUnits::init()
{
    f = std::make_unique<InventoryFixture>();
    // The responder is recreated for each test, so the counts asserted through shown.size() only
    // include messages the current test triggered.
    messages = std::make_unique<RecordingResponder>();
}

// Releases in reverse order of creation: the window that the fixture built goes first, then the
// responder, and the fixture last.
void TestUnits::cleanup()
{
    main.reset();
    messages.reset();
    f.reset();
}

// Each call builds a new main window, replacing any earlier one, asks it to open the units window
// and returns what openWindow finds; callers check the pointer because openWindow returns null
// once the window has closed, as the cancel test shows.
UnitList *TestUnits::openUnits()
{
    main = f->mainWindow(3, 5);
    main->openUnits();
    return openWindow<UnitList>(main.get());
}

// Each row triggers exactly one error: the "neither" row proves the name is checked first and the
// symbol check is never reached, and the "blank name" row shows that a name of spaces counts as
// empty.
void TestUnits::saveChecksNameThenSymbol_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << QString() << u"KG"_s << u"Tiene que especificar el Nombre"_s;
    QTest::newRow("blank name") << u"   "_s << u"KG"_s << u"Tiene que especificar el Nombre"_s;
    QTest::newRow("neither") << QString() << QString() << u"Tiene que especificar el Nombre"_s;
    QTest::newRow("no symbol") << u"KILO"_s << QString() << u"Tiene que especificar el Simbolo"_s;
}

void TestUnits::saveChecksNameThenSymbol()
{
    QFETCH(QString, name);
    QFETCH(QString, symbol);
    QFETCH(QString, message);
    QUENDRA_REQUIRE_DATABASE(f->database);
    UnitList *units = openUnits();
    QVERIFY(units);
    units->addNew();
    units->txtNombre->setText(name);
    units->txtSimbolo->setText(symbol);
    units->saveChanges();
    // A single message shows validation stops at the first failing field.
    QCOMPARE(messages->shown.size(), 1);
    QVERIFY(messages->saw(Messages::Kind::Error, message));
    // Still editing, with what was typed.
    QVERIFY(units->isEditing());
    QVERIFY(units->cmdGuardar->isEnabled() && !units->cmdAgregar->isEnabled());
    QCOMPARE(units->txtSimbolo->text(), symbol);
    // A failed save writes neither a DAT_UND row nor a log text.
    QCOMPARE(f->rows(u"DAT_UND"_s), 0);
    QVERIFY(f->logTexts().isEmpty());
}

void TestUnits::addThenEdit()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    f->addUnit(u"UNIDAD"_s, u"UD"_s);
    UnitList *units = openUnits();
    QVERIFY(units);
    units->addNew();
    // While a new unit is being added, the product grid and the delete button stay disabled.
    QVERIFY(!units->grdProductos->isEnabled() && !units->cmdEliminar->isEnabled());
    QTest::keyClicks(units->txtNombre, u"kilogramo"_s);
    units->txtSimbolo->setText(u"KG"_s);
    units->memDescripcion->setPlainText(u"Peso"_s);
    // The name was typed in lower case, yet the stored name checked below is KILOGRAMO.
    units->saveChanges();
    QVERIFY(!units->isEditing());
    QVERIFY(messages->shown.isEmpty());
    // The new id is only known after the save, so it is looked up by the symbol just saved.
    const int id = f->value(u"SELECT ID_UND FROM DAT_UND WHERE SBL_UND = 'KG'"_s).toInt();
    QVERIFY(id > 0);
    QCOMPARE(f->value(u"SELECT NOM_UND FROM DAT_UND WHERE ID_UND = ?"_s, {id}).toString(),
             u"KILOGRAMO"_s);
    QCOMPARE(units->currentUnitId(), id);
    const int stamp = f->value(u"SELECT COD_EDM FROM DAT_UND WHERE ID_UND = ?"_s, {id}).toInt();
    // COD_EDM must fall within 1 to 10000000 after the insert, and the edit below must store a
    // different value.
    QVERIFY(stamp >= 1 && stamp <= 10000000);

    units->editCurrent();
    units->txtSimbolo->setText(u"KGS"_s);
    units->saveChanges();
    QCOMPARE(f->value(u"SELECT SBL_UND FROM DAT_UND WHERE ID_UND = ?"_s, {id}).toString(),
             u"KGS"_s);
    QVERIFY(f->value(u"SELECT COD_EDM FROM DAT_UND WHERE ID_UND = ?"_s, {id}).toInt() != stamp);
    // Two rows: UNIDAD from the setup and the new unit, so the edit updated the row rather than
    // adding another.
    QCOMPARE(f->rows(u"DAT_UND"_s), 2);
    const QString key = QString::number(id);
    // The log keeps creation, then modification, in that order, both naming the same id.
    QCOMPARE(f->logTexts(), (QStringList{u"Creacion de la Unidad de ID#: "_s + key,
                                         u"Modificacion de la Unidad de ID#: "_s + key}));
}

void TestUnits::cancelDropsNewUnitThenClosesWindow()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    f->addUnit(u"UNIDAD"_s, u"UD"_s);
    UnitList *units = openUnits();
    QVERIFY(units);
    units->addNew();
    units->txtNombre->setText(u"CAJA"_s);
    units->txtSimbolo->setText(u"CJ"_s);
    // The first cancel drops the unsaved CAJA and shows the existing UNIDAD again; the menu entry
    // stays disabled because the window is still open.
    units->cancelChanges();
    QVERIFY(!units->isEditing());
    QCOMPARE(units->txtNombre->text(), u"UNIDAD"_s);
    QCOMPARE(f->rows(u"DAT_UND"_s), 1);
    QVERIFY(!main->UnidadesdeMedida1()->isEnabled());
    // A cancel while not editing closes the window and enables the UnidadesdeMedida1 entry again.
    units->cancelChanges();
    QVERIFY(!openWindow<UnitList>(main.get()));
    QVERIFY(main->UnidadesdeMedida1()->isEnabled());
    QVERIFY(f->logTexts().isEmpty());
}

void TestUnits::deleteOnlyUnusedAfterConfirmation()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    const int used = f->addUnit(u"LIBRA"_s, u"LB"_s);
    const int unused = f->addUnit(u"ONZA"_s, u"OZ"_s);
    const int c = f->addClassification(u"CARNES"_s);
    f->addPresentation(c, 1, u"CORTE"_s);
    // The last argument links the RES product to the LIBRA unit, which is what makes that unit
    // undeletable.
    f->addProduct(c, 1, u"RES"_s, 0, true, used);
    UnitList *units = openUnits();
    QVERIFY(units);

    units->moveToUnit(used);
    // A unit with products gets an error and no confirmation, hence exactly one message.
    units->deleteCurrent();
    QVERIFY(messages->saw(Messages::Kind::Error,
                          u"Esta Unidad de Medida no se puede eliminar, porque\r\n"
                          "tiene Productos Relacionados"_s));
    QCOMPARE(messages->shown.size(), 1);

    units->moveToUnit(unused);
    // The scripted false answer declines the confirmation, so both rows remain.
    messages->answers = {false};
    units->deleteCurrent();
    QVERIFY(messages->saw(Messages::Kind::Confirmation,
                          u"Esta seguro que quiere eleminar esta Unidad de Medida?\r\nONZA"_s));
    QCOMPARE(f->rows(u"DAT_UND"_s), 2);

    units->moveToUnit(unused);
    // No scripted answer is left for this confirmation and the row is deleted, while the used unit
    // stays.
    units->deleteCurrent();
    QCOMPARE(f->rows(u"DAT_UND WHERE ID_UND = ?"_s, {unused}), 0);
    QCOMPARE(f->rows(u"DAT_UND WHERE ID_UND = ?"_s, {used}), 1);
    QCOMPARE(f->logTexts(),
             QStringList{u"Eliminacion de la Unidad ID#: "_s + QString::number(unused)});
    QCOMPARE(f->value(u"SELECT COD_USR FROM USR_BTR"_s).toInt(), 5);
}

// With no units at all, edit and delete each show their own information message instead of acting,
// and the window never enters editing.
void TestUnits::emptyListMessages()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    UnitList *units = openUnits();
    QVERIFY(units);
    units->editCurrent();
    units->deleteCurrent();
    QCOMPARE(messages->shown.size(), 2);
    QVERIFY(messages->saw(Messages::Kind::Information, u"No hay Unidades de Medida para EDITAR"_s));
    QVERIFY(
        messages->saw(Messages::Kind::Information, u"No hay Unidades de Medida para ELIMINAR"_s));
    QVERIFY(!units->isEditing());
}

// QTEST_MAIN builds the application object the widgets need and runs every test slot.
QTEST_MAIN(TestUnits)
#include "tst_units.moc"
