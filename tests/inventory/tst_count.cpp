// The shift count: starting, the shift check, the line editor, saving,
// cancelling, the count list and the short-products window.
#include "InventoryFixture.h"
#include "InventoryMainWindow.h"
#include "WindowHelpers.h"
#include "count/CountEditor.h"
#include "count/CountLineEditor.h"
#include "count/CountList.h"
#include "count/CountStore.h"
#include "count/ShortProductsList.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/WorkingRows.h"
#include "frame/WorkingSession.h"

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Drives the shift-count windows of InventoryMainWindow against a fixture database and checks both
// the windows and the stored rows. init builds a fresh fixture for each test: a working date one
// day before InventoryFixture::Today, a second shift, four products and two sales. The
// RecordingResponder records every message a window shows and supplies queued answers to
// confirmations. Most tests open a CountEditor through startCount and then move to
// CountLineEditor, CountList or ShortProductsList. Some tests call CountStore::save or
// WorkingSession directly on a second connection, so they can cover what another workstation does
// between a check and a save.
class TestCount : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startGivesOneLinePerListedProduct();
    void saveNewCountAsInProcess();
    void cancelNewCountRemovesEverything();
    void closingProgramDropsWorkingLines();
    void saveRefusals_data();
    void saveRefusals();
    void shiftCheckNamesDateAndShift();
    void secondWorkstationIsRefused();
    void saveChecksShiftInsideTheSave();
    void lineEditorRefusesCountedProduct();
    void lineEditorWalksThroughLines();
    void removeAsksAndKeepsWindowUsable();
    void closeDefinitivelyShowsShortProducts_data();
    void closeDefinitivelyShowsShortProducts();
    void deleteFromList();
    void shiftMustExist();
    void shiftGoneAtAnotherStationIsRefused();
    void quantitiesStayWithinTheColumn();
    void killedCountLeavesNothingBehind();

private:
    // Asks the window to start a count and returns the CountEditor found under it; callers QVERIFY
    // the pointer, because openWindow can come back null.
    CountEditor *startCount(InventoryMainWindow &window);
    int productNamed(const QString &name) const;

    std::unique_ptr<InventoryFixture> f;
    // Each test reads its shown list and may queue answers; shown.clear() is used between steps so
    // that only the next step's messages are checked.
    std::unique_ptr<RecordingResponder> messages;
    std::unique_ptr<InventoryMainWindow> main;
    QDate workingDate;
    // Id of the TARDE shift added in init; shift 1 is the one whose refusal texts name MAÑANA, so
    // tests use the two for a taken shift and a free one.
    int shift2 = 0;
};

void TestCount::init()
{
    f = std::make_unique<InventoryFixture>();
    messages = std::make_unique<RecordingResponder>();
    // When the fixture reports itself unavailable, nothing below is set up; each test starts with
    // QUENDRA_REQUIRE_DATABASE before it touches any of this data.
    if (!f->unavailable().isEmpty())
        return;
    // The main register still works on yesterday; the stock is taken today.
    workingDate = InventoryFixture::Today.addDays(-1);
    f->setWorkingDate(workingDate);
    shift2 = f->addShift(u"TARDE"_s);
    const int c = f->addClassification(u"BEBIDAS"_s);
    f->addPresentation(c, 1, u"BOTELLA"_s);
    const int agua = f->addProduct(c, 1, u"AGUA"_s, 10);
    f->addProduct(c, 1, u"JUGO"_s, 4);
    f->addProduct(c, 1, u"REFRESCO"_s, 6);
    // VINO is the only product added with a final false, and startGivesOneLinePerListedProduct
    // expects just three lines from these four products.
    f->addProduct(c, 1, u"VINO"_s, 3, false);
    f->addSale(f->addInvoice(InventoryFixture::Today, 1), agua, 3);
    f->addSale(f->addInvoice(InventoryFixture::Today, 1, u"AN"_s), agua, 2);
    // The second argument, 7, is the user code that the tests later expect in COD_USR1 and
    // COD_USR2.
    main = f->mainWindow(3, 7);
}

void TestCount::cleanup()
{
    // The window is released first, before the responder and the fixture that it was built from.
    main.reset();
    messages.reset();
    f.reset();
}

CountEditor *TestCount::startCount(InventoryMainWindow &window)
{
    window.startCount();
    return openWindow<CountEditor>(&window);
}

int TestCount::productNamed(const QString &name) const
{
    return f->value(u"SELECT ID_PDT FROM DAT_PDT WHERE NOM_PDT = ?"_s, {name}).toInt();
}

void TestCount::startGivesOneLinePerListedProduct()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    CountEditor *count = startCount(*main);
    QVERIFY(count);
    QCOMPARE(count->windowTitle(), u"Generar - Cuadre de Turno"_s);
    // A count that has not been saved keeps its lines under a negative working id. Once the count
    // is saved, those lines move to the new ID_ICT.
    QVERIFY(count->DTA_COD < 0 && count->DTA_COD >= -10000000);
    QVERIFY(!main->CuadredeTurno1()->isEnabled());
    QCOMPARE(count->lines().size(), 3);
    QCOMPARE(count->grdProductos->model()->rowCount(), 3);
    // The three lines exist in ICT_DTA as soon as the editor opens, while DAT_ICT stays empty
    // until a save.
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {count->DTA_COD}), 3);
    QCOMPARE(f->rows(u"DAT_ICT"_s), 0);
    QCOMPARE(f->value(u"SELECT EXT_PDT FROM ICT_DTA WHERE COD_PDT = ?"_s, {productNamed(u"AGUA"_s)})
                 .toInt(),
             7);
    // Every new line starts with zero in each quantity column and with the window's user, 7, as
    // COD_USR1.
    QCOMPARE(f->rows(u"ICT_DTA WHERE RCP_ICT <> 0 OR ENT_ICT <> 0 OR SEP_ICT <> 0"
                     " OR CDR_ICT <> 0 OR COD_USR1 <> 7"_s),
             0);
    QVERIFY(messages->shown.isEmpty());
}

void TestCount::saveNewCountAsInProcess()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    CountEditor *count = startCount(*main);
    QVERIFY(count);
    // Keep the working id so the test can later check that no lines remain under it after the
    // save.
    const int working = count->DTA_COD;
    // Setting the id box also selects the matching shift in cbxTurno, which the test then checks.
    count->txtIDTurno->setValue(shift2);
    QVERIFY(count->checkChosenShift());
    QCOMPARE(count->cbxTurno->currentText(), u"TARDE"_s);
    count->acceptChanges();
    settle();

    QVERIFY(messages->shown.isEmpty()); // a new count is saved without asking
    QVERIFY(!openWindow<CountEditor>(main.get()));
    QVERIFY(main->CuadredeTurno1()->isEnabled());
    QSqlQuery q = run(f->db(), u"SELECT ID_ICT, FCH_ICT, COD_TRN, EST_ICT, COD_USR1, COD_USR2"
                               " FROM DAT_ICT"_s);
    QVERIFY(q.next());
    const int id = q.value(0).toInt();
    QCOMPARE(q.value(1).toDate(), workingDate);
    QCOMPARE(q.value(2).toInt(), shift2);
    QCOMPARE(q.value(3).toString(), u"PR"_s);
    QCOMPARE(q.value(4).toInt(), 7);
    // COD_USR2 is still 0 because the count has only been created, never modified.
    QCOMPARE(q.value(5).toInt(), 0);
    QVERIFY(!q.next());
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {id}), 3);
    // The lines now belong to the stored ID_ICT, and none are left under the negative working id.
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {working}), 0);
    QCOMPARE(f->logTexts(),
             QStringList{u"Creacion del Cuadre de Turno de Codigo: "_s + QString::number(id)});
}

void TestCount::cancelNewCountRemovesEverything()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    CountEditor *count = startCount(*main);
    QVERIFY(count);
    // A line editor is opened and dropped first, to show that cancelling it adds nothing that the
    // count's own cancel would then have to clean up.
    count->addLine();
    auto *line = openWindow<CountLineEditor>(main.get());
    QVERIFY(line);
    line->cancelChanges();
    settle();
    count->cancelChanges();
    settle();
    QVERIFY(!openWindow<CountEditor>(main.get()));
    QCOMPARE(f->rows(u"ICT_DTA"_s), 0);
    QCOMPARE(f->rows(u"DAT_ICT"_s), 0);
    QVERIFY(main->CuadredeTurno1()->isEnabled());
    QVERIFY(f->logTexts().isEmpty());
}

void TestCount::closingProgramDropsWorkingLines()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    QVERIFY(startCount(*main));
    QCOMPARE(f->rows(u"ICT_DTA"_s), 3);
    main->close();
    settle();
    // Closing the main window removes the open count's working lines, even though its editor was
    // never cancelled.
    QVERIFY(main->terminated());
    QCOMPARE(f->rows(u"ICT_DTA"_s), 0);
    QCOMPARE(f->rows(u"DAT_ICT"_s), 0);
}

void TestCount::saveRefusals_data()
{
    QTest::addColumn<bool>("removeLines");
    QTest::addColumn<bool>("chooseShift");
    QTest::addColumn<QString>("message");
    // With the lines deleted, the save is refused for the missing lines even though a shift (1)
    // was chosen. The "no shift" row keeps all three lines.
    QTest::newRow("no lines") << true << true << u"No se han Detallado Productos para Registrar"_s;
    QTest::newRow("no shift") << false << false << u"Tiene que seleccionar el Turno"_s;
}

void TestCount::saveRefusals()
{
    QFETCH(bool, removeLines);
    QFETCH(bool, chooseShift);
    QFETCH(QString, message);
    QUENDRA_REQUIRE_DATABASE(f->database);
    CountEditor *count = startCount(*main);
    QVERIFY(count);
    if (removeLines) {
        run(f->db(), u"DELETE FROM ICT_DTA"_s);
        // Once the grid is reloaded with no lines, modify and remove each refuse with their own
        // error before the save is tried.
        count->reloadLines();
        count->modifyLine();
        count->removeLine();
        QVERIFY(messages->saw(Messages::Kind::Error, u"No hay Productos para MODIFICAR"_s));
        QVERIFY(messages->saw(Messages::Kind::Error, u"No hay Productos para REMOVER"_s));
    }
    if (chooseShift)
        count->txtIDTurno->setValue(1);
    count->acceptChanges();
    QVERIFY(messages->saw(Messages::Kind::Error, message));
    QVERIFY(openWindow<CountEditor>(main.get()));
    QCOMPARE(f->rows(u"DAT_ICT"_s), 0);
}

void TestCount::shiftCheckNamesDateAndShift()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    // A stored count for shift 1 on the working date makes that shift taken for new counts.
    const int existing = f->addCount(workingDate, 1);
    f->addCountLine(existing, productNamed(u"AGUA"_s), 7, 0, 0, 7);
    const QString refusal = u"Ya existe un Cuadre de Turno de fecha: "_s +
                            fecha_corta(workingDate) + u", y del turno: MAÑANA"_s;
    CountEditor *count = startCount(*main);
    QVERIFY(count);
    count->txtIDTurno->setValue(1);
    // The check refuses the taken shift and leaves Guard false. The save below repeats the same
    // refusal and stores nothing.
    QVERIFY(!count->checkChosenShift());
    QVERIFY(!count->Guard);
    QVERIFY(messages->saw(Messages::Kind::Error, refusal));
    messages->shown.clear();
    count->acceptChanges();
    QVERIFY(messages->saw(Messages::Kind::Error, refusal));
    QCOMPARE(f->rows(u"DAT_ICT"_s), 1);
    count->cancelChanges();
    settle();

    // The stored count keeps its own shift when edited.
    main->openCountList();
    auto *list = openWindow<CountList>(main.get());
    QVERIFY(list);
    messages->shown.clear();
    // The queued false declines the question about closing the count for good, so it stays "PR"
    // but is still saved as modified by user 7.
    messages->answers = {false};
    list->editCurrent();
    auto *edit = openWindow<CountEditor>(main.get());
    QVERIFY(edit);
    QCOMPARE(edit->windowTitle(), u"Cuadre de Turno - Edicion"_s);
    // The list is disabled while its editor is open and is enabled again once the editor saves.
    QVERIFY(!list->isEnabled());
    QVERIFY(edit->checkChosenShift());
    edit->acceptChanges();
    settle();
    QCOMPARE(messages->shown.size(), 1); // only the question to close it
    QVERIFY(messages->saw(Messages::Kind::Confirmation, u"Este Cuadre de Turno esta en Proceso,\r\n"
                                                        "desea Cerrarlo Definitivamente)"_s));
    QVERIFY(list->isEnabled());
    QCOMPARE(f->value(u"SELECT EST_ICT FROM DAT_ICT"_s).toString(), u"PR"_s);
    QCOMPARE(f->value(u"SELECT COD_USR2 FROM DAT_ICT"_s).toInt(), 7);
    QCOMPARE(f->logTexts(), QStringList{u"Modificacion del Cuadre de Turno de Codigo: "_s +
                                        QString::number(existing)});
}

void TestCount::secondWorkstationIsRefused()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    // A second main window, for user 8, gets its own connection so that the two saves behave like
    // separate workstations.
    auto other = f->mainWindow(1, 8);
    other->context().db = f->database.openSecondConnection();
    CountEditor *mine = startCount(*main);
    CountEditor *theirs = startCount(*other);
    QVERIFY(mine && theirs);
    // Both chose the shift while it was still free.
    mine->txtIDTurno->setValue(1);
    theirs->txtIDTurno->setValue(1);
    QVERIFY(mine->checkChosenShift() && theirs->checkChosenShift());
    // The first save wins. The second passes its earlier check but is refused inside its save, and
    // its three lines stay under its working id while its window stays open.
    mine->acceptChanges();
    settle();
    theirs->acceptChanges();
    settle();
    QVERIFY(messages->saw(Messages::Kind::Error, u"Ya existe un Cuadre de Turno de fecha: "_s +
                                                     fecha_corta(workingDate) +
                                                     u", y del turno: MAÑANA"_s));
    QCOMPARE(f->rows(u"DAT_ICT"_s), 1);
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {theirs->DTA_COD}), 3);
    QVERIFY(openWindow<CountEditor>(other.get()));
    // Cancelling the refused editor removes only its own working lines, which leaves the three
    // lines of the saved count.
    theirs->cancelChanges();
    settle();
    QCOMPARE(f->rows(u"ICT_DTA"_s), 3);
    QCOMPARE(f->logTexts().size(), 1);
}

// Another workstation may store the shift between the check and the save:
// the save itself refuses it and leaves the working lines unclaimed.
void TestCount::saveChecksShiftInsideTheSave()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    const QSqlDatabase second = f->database.openSecondConnection();
    // A single working line under id -55 stands for a count being prepared at the second
    // connection.
    f->addCountLine(-55, productNamed(u"AGUA"_s), 0, 0, 0, 0);
    CountRow late;
    late.FCH_ICT = workingDate;
    late.COD_TRN = 1;
    late.COD_USR1 = 8;
    // The shift is taken only after `late` was filled in, so any check done earlier would have
    // passed.
    const int stored = f->addCount(workingDate, 1);
    QCOMPARE(CountStore::save(second, late, -55, 8), CountStore::SaveResult::ShiftTaken);
    // A refused save leaves ID_ICT at 0, adds no DAT_ICT row or log, and leaves the -55 line where
    // it was.
    QCOMPARE(late.ID_ICT, 0);
    QCOMPARE(f->rows(u"DAT_ICT"_s), 1);
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = -55"_s), 1);
    QVERIFY(f->logTexts().isEmpty());

    // The stored count itself may be saved again on its own shift.
    CountRow own = *CountStore::count(second, stored);
    // Saving the stored count on its own shift is not refused as taken, even under a working id
    // with no lines.
    QCOMPARE(CountStore::save(second, own, -56, 8), CountStore::SaveResult::Saved);
    late.COD_TRN = shift2;
    // On the free shift the same row saves, and the -55 line moves to the new ID_ICT.
    QCOMPARE(CountStore::save(second, late, -55, 8), CountStore::SaveResult::Saved);
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {late.ID_ICT}), 1);
}

void TestCount::lineEditorRefusesCountedProduct()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    CountEditor *count = startCount(*main);
    QVERIFY(count);
    count->addLine();
    auto *line = openWindow<CountLineEditor>(main.get());
    QVERIFY(line);
    QCOMPARE(line->windowTitle(), u"Productos - Añadir"_s);
    QVERIFY(!count->isEnabled());
    // JUGO already has a line in this count, so choosing it is refused and the choice is cleared
    // to -1.
    line->cbxProducto->setCurrentIndex(line->cbxProducto->findText(u"JUGO"_s));
    QVERIFY(!line->checkChosenProduct());
    QVERIFY(messages->saw(Messages::Kind::Error, u"Este producto ya fue agregado"_s));
    QCOMPARE(line->cbxProducto->currentIndex(), -1);
    QVERIFY(!line->Guard);
    line->txtCuadre->setValue(4);
    // A line needs a product: the cleared choice is not stored as product 0.
    messages->shown.clear();
    line->acceptChanges();
    settle();
    // With no product chosen, the save shows only this error. The entered quantity 4 stays in the
    // field, and no line is stored with product 0.
    QCOMPARE(messages->texts(), QStringList{u"Tiene que seleccionar el Producto"_s});
    QVERIFY(openWindow<CountLineEditor>(main.get()));
    QVERIFY(!count->isEnabled());
    QCOMPARE(line->txtCuadre->value(), 4);
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_PDT = 0"_s), 0);
    line->cancelChanges();
    settle();
    QVERIFY(count->isEnabled());
    QCOMPARE(count->lines().size(), 3);
}

void TestCount::lineEditorWalksThroughLines()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    CountEditor *count = startCount(*main);
    QVERIFY(count);
    // Start at the middle line, so that the editor has one line left to step on to.
    count->selectLine(1);
    count->modifyLine();
    auto *line = openWindow<CountLineEditor>(main.get());
    QVERIFY(line);
    QCOMPARE(line->windowTitle(), u"Productos - Modificar"_s);
    const CountLineRow first = line->line();
    QCOMPARE(first.ID_DTA, count->lines().at(1).ID_DTA);
    // Keeping the line's own product is no refusal.
    QVERIFY(line->checkChosenProduct());
    line->txtEntrada->setValue(2);
    line->txtSalida->setValue(-1);
    line->txtCuadre->setValue(9);
    line->acceptChanges();
    settle();
    // In modify mode an accepted line does not close the editor. It loads the next line, and
    // PDT_Ant holds that line's product.
    QVERIFY(openWindow<CountLineEditor>(main.get()));
    QCOMPARE(line->line().ID_DTA, count->lines().at(2).ID_DTA);
    QCOMPARE(line->PDT_Ant, count->lines().at(2).COD_PDT);
    line->txtCuadre->setValue(1);
    line->acceptChanges();
    settle();
    // Accepting the last line closes the editor and enables the count again.
    QVERIFY(!openWindow<CountLineEditor>(main.get()));
    QVERIFY(count->isEnabled());
    QSqlQuery q = run(f->db(),
                      u"SELECT ENT_ICT, SEP_ICT, CDR_ICT, COD_USR2 FROM ICT_DTA"
                      " WHERE ID_DTA = ?"_s,
                      {first.ID_DTA});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toInt(), -1);
    QCOMPARE(q.value(2).toInt(), 9);
    // Besides the three entered values, the modified line records the editing user, 7, in
    // COD_USR2.
    QCOMPARE(q.value(3).toInt(), 7);
    QCOMPARE(
        f->value(u"SELECT CDR_ICT FROM ICT_DTA WHERE ID_DTA = ?"_s, {count->lines().at(2).ID_DTA})
            .toInt(),
        1);
    QCOMPARE(
        f->value(u"SELECT CDR_ICT FROM ICT_DTA WHERE ID_DTA = ?"_s, {count->lines().at(0).ID_DTA})
            .toInt(),
        0);
}

void TestCount::removeAsksAndKeepsWindowUsable()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    CountEditor *count = startCount(*main);
    QVERIFY(count);
    count->selectLine(0);
    const CountLineRow target = count->lines().at(0);
    // The first confirmation is declined, so all three lines remain. Once the queued answer is
    // used up, the second removeLine deletes the line from the grid and from ICT_DTA.
    messages->answers = {false};
    count->removeLine();
    QVERIFY(
        messages->saw(Messages::Kind::Confirmation,
                      u"Esta seguro que quiere eleminar este Producto?\r\n"_s + target.PRO_ICT));
    QCOMPARE(count->lines().size(), 3);
    count->selectLine(0);
    count->removeLine();
    QCOMPARE(count->lines().size(), 2);
    QCOMPARE(f->rows(u"ICT_DTA WHERE ID_DTA = ?"_s, {target.ID_DTA}), 0);
    QVERIFY(count->isEnabled());
}

// A stored count in process of AGUA (stock 10, entries 2, outputs 1), sold in
// its date and shift, closed definitively through the list.
void TestCount::closeDefinitivelyShowsShortProducts_data()
{
    QTest::addColumn<int>("sold");
    QTest::addColumn<int>("counted");
    QTest::addColumn<bool>("listed");
    // The row names give the expected quantity as 6. Counting 5 leaves BAL_PDT at -1, which the
    // grid's column 5 shows as "-1.00". Counting 6 balances, so no window opens.
    QTest::newRow("expected 6, counted 5: short by 1") << 5 << 5 << true;
    QTest::newRow("all balance: no window") << 5 << 6 << false;
}

void TestCount::closeDefinitivelyShowsShortProducts()
{
    QFETCH(int, sold);
    QFETCH(int, counted);
    QFETCH(bool, listed);
    QUENDRA_REQUIRE_DATABASE(f->database);
    const int agua = productNamed(u"AGUA"_s);
    const int stored = f->addCount(workingDate, 1);
    f->addCountLine(stored, agua, 10, 2, 1, counted);
    f->addSale(f->addInvoice(workingDate, 1), agua, sold);
    main->openCountList();
    auto *list = openWindow<CountList>(main.get());
    QVERIFY(list);
    list->editCurrent();
    auto *edit = openWindow<CountEditor>(main.get());
    QVERIFY(edit);
    edit->acceptChanges();
    settle();
    // Accepting the edit with no queued answer closes the count: EST_ICT becomes "CE".
    QCOMPARE(f->value(u"SELECT EST_ICT FROM DAT_ICT"_s).toString(), u"CE"_s);
    auto *shortProducts = openWindow<ShortProductsList>(main.get());
    QCOMPARE(shortProducts != nullptr, listed);
    if (listed) {
        QCOMPARE(shortProducts->rows().size(), 1);
        QCOMPARE(shortProducts->rows().first().SCDR_ICT, 6);
        QCOMPARE(shortProducts->rows().first().BAL_PDT, -1);
        const auto *model = shortProducts->grdDatos->model();
        QCOMPARE(model->index(0, 1).data().toString(), u"AGUA"_s);
        QCOMPARE(model->index(0, 5).data().toString(), u"-1.00"_s);
    }
    // A closed count is edited like one in process, without the question.
    messages->shown.clear();
    list->editCurrent();
    edit = openWindow<CountEditor>(main.get());
    QVERIFY(edit);
    edit->acceptChanges();
    settle();
    QVERIFY(messages->shown.isEmpty());
}

void TestCount::deleteFromList()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    main->openCountList();
    auto *list = openWindow<CountList>(main.get());
    QVERIFY(list);
    // With no stored counts, edit and delete each show their own error.
    list->editCurrent();
    list->deleteCurrent();
    QVERIFY(messages->saw(Messages::Kind::Error, u"No hay Cuadres de Turno para EDITAR"_s));
    QVERIFY(messages->saw(Messages::Kind::Error, u"No hay Cuadres de Turno para ELIMINAR"_s));

    const int keep = f->addCount(workingDate, 1, u"CE"_s);
    f->addCountLine(keep, productNamed(u"AGUA"_s), 1, 0, 0, 1);
    const int gone = f->addCount(workingDate, shift2, u"CE"_s);
    f->addCountLine(gone, productNamed(u"AGUA"_s), 1, 0, 0, 1);
    f->addCountLine(gone, productNamed(u"JUGO"_s), 1, 0, 0, 1);
    list->refresh();
    QVERIFY(list->moveToKey(gone));
    // The declined confirmation deletes nothing. After it, moveToKey is called again to select the
    // same count before the accepted delete.
    messages->answers = {false};
    list->deleteCurrent();
    QCOMPARE(f->rows(u"DAT_ICT"_s), 2);
    QVERIFY(list->moveToKey(gone));
    list->deleteCurrent();
    QVERIFY(messages->saw(Messages::Kind::Confirmation,
                          u"Esta seguro que quiere eleminar este Cuadre de Turno?"_s));
    QCOMPARE(f->rows(u"DAT_ICT"_s), 1);
    // Deleting the count also removes both of its lines, while the other count keeps its one line.
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {gone}), 0);
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {keep}), 1);
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(f->logTexts(),
             QStringList{u"Eliminacion de Cuadre de Turno: "_s + QString::number(gone)});
}

void TestCount::shiftMustExist()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    CountEditor *count = startCount(*main);
    QVERIFY(count);
    // An id with no shift clears the combo. The save is then refused with only this message, and
    // the working lines are kept for a retry.
    count->txtIDTurno->setValue(999);
    QCOMPARE(count->cbxTurno->currentIndex(), -1);
    count->acceptChanges();
    settle();
    QCOMPARE(messages->texts(),
             QStringList{u"No existe un Turno con el ID#: 999. Seleccione un Turno de la lista"_s});
    QVERIFY(!count->Guard);
    QVERIFY(openWindow<CountEditor>(main.get()));
    QCOMPARE(f->rows(u"DAT_ICT"_s), 0);
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {count->DTA_COD}), 3);
    // After that refusal, choosing an existing shift lets the same editor save.
    count->txtIDTurno->setValue(shift2);
    count->acceptChanges();
    settle();
    QCOMPARE(f->rows(u"DAT_ICT WHERE COD_TRN = ?"_s, {shift2}), 1);
}

void TestCount::shiftGoneAtAnotherStationIsRefused()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    const QSqlDatabase other = f->database.openSecondConnection();
    const int night = f->addShift(u"NOCHE"_s);
    f->addCountLine(-55, productNamed(u"AGUA"_s), 0, 0, 0, 0);
    // The shift is deleted through the other connection after the fixture added it, so it exists
    // for neither connection when save runs.
    run(other, u"DELETE FROM DAT_TRN WHERE ID_TRN = ?"_s, {night});
    CountRow count;
    count.FCH_ICT = workingDate;
    count.COD_TRN = night;
    count.COD_USR1 = 7;
    // The save reports NoSuchShift, stores no count or log, and leaves the working line under -55.
    QCOMPARE(CountStore::save(f->db(), count, -55, 7), CountStore::SaveResult::NoSuchShift);
    QCOMPARE(f->rows(u"DAT_ICT"_s), 0);
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = -55"_s), 1);
    QVERIFY(f->logTexts().isEmpty());
}

void TestCount::quantitiesStayWithinTheColumn()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    CountEditor *count = startCount(*main);
    QVERIFY(count);
    count->modifyLine();
    auto *line = openWindow<CountLineEditor>(main.get());
    QVERIFY(line);
    // ICT_DTA keeps whole numbers of 32 bits.
    for (QSpinBox *field :
         {line->txtRecepcion, line->txtEntrada, line->txtSalida, line->txtCuadre}) {
        // Each of the four quantity fields accepts the full signed 32-bit range, from -2147483648
        // to 2147483647.
        QCOMPARE(field->maximum(), 2147483647);
        QCOMPARE(field->minimum(), -2147483647 - 1);
    }
    const QString limits = u"La cantidad de Cuadre tiene que ser un numero entero entre "
                           u"-2147483648 y 2147483647"_s;
    line->txtCuadre->selectAll();
    // Eleven nines are typed, but only nine are kept: 999999999 fits the range, while a tenth nine
    // would give 9999999999, which is above 2147483647. The refused keystroke raises the limits
    // warning.
    QTest::keyClicks(line->txtCuadre, u"99999999999"_s);
    QCOMPARE(line->txtCuadre->value(), 999999999);
    QVERIFY(messages->saw(Messages::Kind::Warning, limits));
    messages->shown.clear();
    // A letter is refused with the same warning, and the value stays 999999999.
    QTest::keyClicks(line->txtCuadre, u"x"_s);
    QCOMPARE(messages->texts(), QStringList{limits});
    QCOMPARE(line->txtCuadre->value(), 999999999);
    line->acceptChanges();
    settle();
    QCOMPARE(f->rows(u"ICT_DTA WHERE CDR_ICT = 999999999"_s), 1);
}

// A count being prepared when its program is killed: the next program to
// start removes its lines; a count open at another station keeps its own.
void TestCount::killedCountLeavesNothingBehind()
{
    QUENDRA_REQUIRE_DATABASE(f->database);
    // Both windows get a WorkingSession, so their working ids are tied to sessions whose
    // heartbeats can go stale.
    main->context().session = WorkingSession::begin(f->db(), u"Inventario"_s);
    auto other = f->mainWindow(1, 8);
    other->context().db = f->database.openSecondConnection();
    other->context().session = WorkingSession::begin(other->context().db, u"Inventario"_s);
    CountEditor *killed = startCount(*main);
    CountEditor *alive = startCount(*other);
    QVERIFY(killed && alive);
    const int killedLines = killed->DTA_COD;
    const int aliveLines = alive->DTA_COD;
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {killedLines}), 3);
    // The program stops beating; nothing of it closes.
    run(f->db(), u"UPDATE SIS_SES SET HBT_SES = HBT_SES - ? WHERE ID_SES = ?"_s,
        {WorkingSession::StaleSeconds + 5, main->context().session->id()});

    // Starting another session removes the stale session's working lines and leaves the live
    // session's three lines alone.
    const auto restarted =
        WorkingSession::begin(f->database.openSecondConnection(), u"Inventario"_s);
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {killedLines}), 0);
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {aliveLines}), 3);
    alive->txtIDTurno->setValue(1);
    alive->acceptChanges();
    settle();
    const int saved = f->value(u"SELECT ID_ICT FROM DAT_ICT"_s).toInt();
    QCOMPARE(f->rows(u"ICT_DTA WHERE COD_ICT = ?"_s, {saved}), 3);
    // Saving let its working id go, so nothing is left to clean.
    QCOMPARE(f->rows(u"SIS_WRK WHERE COD_WRK = ?"_s, {aliveLines}), 0);
    QCOMPARE(WorkingRows::removeAbandoned(f->db()), 0);
    QCOMPARE(f->rows(u"ICT_DTA"_s), 3);
}

QTEST_MAIN(TestCount)
#include "tst_count.moc"
