// The inventory main window's menu and the catalog chain: classification list,
// classification, presentation and product editors, and the comments.
#include "InventoryFixture.h"
#include "InventoryMainWindow.h"
#include "WindowHelpers.h"
#include "catalog/CatalogList.h"
#include "catalog/ClassificationEditor.h"
#include "catalog/PresentationEditor.h"
#include "catalog/ProductEditor.h"
#include "comments/CommentEditor.h"
#include "comments/CommentList.h"
#include "count/CountEditor.h"
#include "count/CountList.h"
#include "frame/Db.h"
#include "frame/widgets/SearchWindow.h"
#include "frame/widgets/WindowOpener.h"
#include "units/UnitList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {
// The exact warning text, spelling included, shown when a group may not open an entry; saw()
// compares against it.
const QString Refused = u"Usted no tiene los privilegios suficientes para relizar esta accion"_s;
}

class TestCatalog : public QObject
{
    Q_OBJECT

private slots:
    void menuEntries_data();
    void menuEntries();
    void menuLayout();
    void directDetailClearsPresentations();
    void detailGridFollowsCheckBox();
    void defaultProductFollowsPresentation();
    void productEditorRereadsCaller();
    void searchWhileEditingAndMissingNumber();
    void commentListFlagAndLog();
    void emptyCommentListStartsFirstComment();
    void fieldsFitTheirColumns_data();
    void fieldsFitTheirColumns();
    void namesOfSpacesAreEmpty_data();
    void namesOfSpacesAreEmpty();
};

// Groups 1, 3 and 5 for each entry. Groups up to 3 expect the window's object name; group 5
// expects an empty name, which means refused.
void TestCatalog::menuEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("window");

    for (int group : {1, 3, 5}) {
        const bool allowed = group <= 3;
        const QByteArray g = QByteArray::number(group);
        // The entry column is the QAction's object name; row names read like "catalog, group 3".
        QTest::newRow(QByteArray("catalog, group " + g).constData())
            << u"CatalogodeProductos1"_s << group << (allowed ? u"TfrmMan_PDT"_s : QString());
        QTest::newRow(QByteArray("units, group " + g).constData())
            << u"UnidadesdeMedida1"_s << group << (allowed ? u"TfrmMan_UND"_s : QString());
        QTest::newRow(QByteArray("count list, group " + g).constData())
            << u"CuadredeTurno2"_s << group << (allowed ? u"TfrmMan_ICT"_s : QString());
        QTest::newRow(QByteArray("new count, group " + g).constData())
            << u"CuadredeTurno1"_s << group << (allowed ? u"TfrmMan_ICT2"_s : QString());
        // The comments are open to every group.
        QTest::newRow(QByteArray("comments, group " + g).constData())
            << u"Comentarios1"_s << group << u"TfrmMan_CMT"_s;
    }
}

void TestCatalog::menuEntries()
{
    QFETCH(QString, entry);
    QFETCH(int, group);
    QFETCH(QString, window);
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    // One classification with a presentation and a product, so the lists have something to show.
    const int c = f.addClassification(u"BEBIDAS"_s);
    f.addPresentation(c, 1, u"BOTELLA"_s);
    f.addProduct(c, 1, u"AGUA"_s, 3);
    // Created before the window, so every message shown during the test is collected into shown
    // and checked with saw().
    RecordingResponder messages;
    auto main = f.mainWindow(group);
    // Looked up by object name, so the entry names in the data must match the window's actions.
    QAction *action = main->findChild<QAction *>(entry);
    QVERIFY(action);
    QVERIFY(action->isEnabled());

    action->trigger();
    settle();
    QWidget *opened = window.isEmpty() ? nullptr : main->findChild<QWidget *>(window);
    // Refused: a warning is shown and the entry stays enabled, since no window opened.
    if (window.isEmpty()) {
        QVERIFY(messages.saw(Messages::Kind::Warning, Refused));
        QVERIFY(action->isEnabled());
        return;
    }
    QVERIFY(opened);
    QVERIFY(messages.shown.isEmpty());
    // Tied to its entry: disabled while the window lives, a second trigger opens nothing.
    QVERIFY(!action->isEnabled());
    action->trigger();
    settle();
    // Exactly one window of that name means the second trigger opened no copy.
    QCOMPARE(main->findChildren<QWidget *>(window).size(), 1);
    closeWindow(opened);
    settle();
    // After closing and settling, the window is gone and its entry is enabled again.
    QVERIFY(!main->findChild<QWidget *>(window));
    QVERIFY(action->isEnabled());
}

void TestCatalog::menuLayout()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    auto main = f.mainWindow();
    const QList<QAction *> top = main->menuBar()->actions();
    QCOMPARE(top.size(), 2); // "&Usuarios" and "&Salir" come with start-up
    QCOMPARE(top.at(0)->text(), u"&Generar"_s);
    // The first top-level menu is present but hidden.
    QVERIFY(!top.at(0)->isVisible());
    QCOMPARE(top.at(1)->text(), u"&Mantenimiento"_s);
    // F11 starts a count and F12 opens the count list.
    QCOMPARE(main->CuadredeTurno1()->shortcut(), QKeySequence(Qt::Key_F11));
    QCOMPARE(main->CuadredeTurno2()->shortcut(), QKeySequence(Qt::Key_F12));
    // Reached by their keys from the frame, whatever the menus show.
    QVERIFY(main->actions().contains(main->CuadredeTurno1()));
    QVERIFY(main->actions().contains(main->CuadredeTurno2()));
    QVERIFY(main->CatalogodeProductos1()->isEnabled());
    QVERIFY(main->CuadredeTurno2()->isEnabled() && main->CuadredeTurno2()->isVisible());

    // Before login the top-level entries are off, and their keys reach nothing.
    RecordingResponder messages;
    main->estmenu(false);
    main->startCount();
    main->openCountList();
    main->openCatalog();
    settle();
    QVERIFY(!main->findChild<CountEditor *>());
    QVERIFY(!main->findChild<CountList *>());
    QVERIFY(!main->findChild<CatalogList *>());
    // With the menus back on, the same call opens the editor, so the earlier refusal came from the
    // off state.
    main->estmenu(true);
    main->startCount();
    QVERIFY(openWindow<CountEditor>(main.get()));
}

namespace {
// The classification list open on the classification, with its editor.
ClassificationEditor *openClassification(InventoryMainWindow &main, int classification)
{
    main.openCatalog();
    auto *list = openWindow<CatalogList>(&main);
    // nullptr when the list did not open or has no row with that key.
    if (!list || !list->moveToKey(classification))
        return nullptr;
    list->editCurrent();
    // The editor is looked up as a child of the main window.
    return openWindow<ClassificationEditor>(&main);
}
// The editor of one kind of catalog row, opened as a user would, over a row
// made for it; nullptr when it did not open.
QWidget *openEditorOf(InventoryFixture &f, InventoryMainWindow &main, const QString &kind)
{
    if (kind == u"unit"_s) {
        // Units are edited inside their list: addNew starts a row, and the list itself serves as
        // the editor.
        main.openUnits();
        auto *units = openWindow<UnitList>(&main);
        if (units)
            units->addNew();
        return units;
    }
    if (kind == u"comment"_s) {
        // Written directly, so the comment list has a row to edit.
        run(f.db(), u"INSERT INTO DAT_CMT (NOM_CMT, APL_CMT, DSC_CMT, COD_EDM) VALUES "
                    u"('SIN SAL', 1, '', 0)"_s);
        main.openCommentList();
        auto *list = openWindow<CommentList>(&main);
        if (!list)
            return nullptr;
        list->editCurrent();
        return openWindow<CommentEditor>(&main);
    }
    // A product is reached through a direct classification, whose products sit in grdDetalle2; the
    // other kinds go through grdDetalle1 and its presentations.
    const bool direct = kind == u"product"_s;
    const int c = f.addClassification(u"ENTRADAS"_s, direct);
    f.addPresentation(c, 1, u"PLATO"_s);
    f.addProduct(c, 1, u"TOSTONES"_s, 5);
    ClassificationEditor *classification = openClassification(main, c);
    if (!classification || kind == u"classification"_s)
        return classification;
    QTableView *grid = direct ? classification->grdDetalle2 : classification->grdDetalle1;
    // The first row is made current, so editCurrent opens that row.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    classification->editCurrent();
    if (direct)
        return openWindow<ProductEditor>(&main);
    return openWindow<PresentationEditor>(&main);
}

// "&Aceptar", or "&Guardar" in the units window.
void accept(QWidget *editor)
{
    // Called by slot name through the meta-object system; if the name does not exist on the
    // editor, the call does nothing.
    const char *slot = qobject_cast<UnitList *>(editor) ? "saveChanges" : "acceptChanges";
    QMetaObject::invokeMethod(editor, slot);
    settle();
}

} // namespace

void TestCatalog::directDetailClearsPresentations()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    // Added first, so the edited classification is not the only row in the list.
    f.addClassification(u"OTRA"_s);
    const int c = f.addClassification(u"ENTRADAS"_s);
    // fromUnits counts ten-thousandths: 1500000 units is 150.00, as the later check of 310.5
    // against 3105000 shows.
    f.addPresentation(c, 1, u"PLATO"_s, Money::fromUnits(1500000), true, true);
    f.addPresentation(c, 2, u"MEDIO"_s, Money::fromUnits(900000));
    // A neighbour whose presentation must come through untouched.
    const int keep = f.addClassification(u"VECINA"_s);
    f.addPresentation(keep, 1, u"INTACTA"_s, Money::fromUnits(10000));
    const int p = f.addProduct(c, 1, u"TOSTONES"_s, 5);
    RecordingResponder messages;
    // Group 2 and user 9; the log check expects user 9.
    auto main = f.mainWindow(2, 9);

    ClassificationEditor *editor = openClassification(*main, c);
    QVERIFY(editor);
    auto *list = openWindow<CatalogList>(main.get());
    // The list stays disabled while its editor is open.
    QVERIFY(!list->isEnabled());
    editor->chkDetalleDirecto->setChecked(true);
    editor->txtNombre->setText(u"ENTRADAS FRIAS"_s);
    editor->acceptChanges();
    settle();

    QVERIFY(!openWindow<ClassificationEditor>(main.get()));
    QVERIFY(list->isEnabled());
    QCOMPARE(f.value(u"SELECT DDT_PPP FROM DAT_PPP WHERE ID_PPP = ?"_s, {c}).toInt(), 1);
    // Both of c's presentations are blanked, not deleted: empty texts and zero flags and price, so
    // the count is 2.
    QCOMPARE(f.rows(u"DAT_PPS WHERE COD_PPP = ? AND NOM_PPS = '' AND DDT_PPS = 0 AND PRC_PPS = 0"
                    " AND PPD_PPS = 0 AND APL_PPS = 0 AND DSC_PPS = ''"_s,
                    {c}),
             2);
    QCOMPARE(f.rows(u"DAT_PPS WHERE COD_PPP = ? AND NOM_PPS = 'INTACTA'"_s, {keep}), 1);
    // The products under presentation 1 keep their own values.
    QCOMPARE(f.value(u"SELECT NOM_PDT FROM DAT_PDT WHERE ID_PDT = ?"_s, {p}).toString(),
             u"TOSTONES"_s);
    // Exactly one log entry, its text spelled as the program writes it.
    QCOMPARE(f.logTexts(),
             QStringList{u"Actualizacion de la Claisficacion#: "_s + QString::number(c)});
    QCOMPARE(f.value(u"SELECT COD_USR FROM USR_BTR"_s).toInt(), 9);
    QVERIFY(messages.shown.isEmpty());
}

void TestCatalog::detailGridFollowsCheckBox()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    // Direct detail, so grdDetalle2 shows the products at first.
    const int c = f.addClassification(u"SOPAS"_s, true);
    f.addPresentation(c, 1, u""_s);
    f.addPresentation(c, 2, u"TAZON"_s);
    f.addProduct(c, 1, u"SANCOCHO"_s, 0);
    RecordingResponder messages;
    auto main = f.mainWindow();
    ClassificationEditor *editor = openClassification(*main, c);
    QVERIFY(editor);
    QVERIFY(!editor->grdDetalle2->isHidden() && editor->grdDetalle2->isEnabled());
    QVERIFY(editor->grdDetalle1->isHidden());
    // One row: the single product.
    QCOMPARE(editor->grdDetalle2->model()->rowCount(), 1);

    editor->chkDetalleDirecto->setChecked(false);
    QVERIFY(!editor->grdDetalle2->isHidden()); // not until a page is entered or left
    // Entering another page is what applies the checkbox.
    editor->pctDatos->setCurrentIndex(1);
    QVERIFY(!editor->grdDetalle1->isHidden() && editor->grdDetalle1->isEnabled());
    QVERIFY(editor->grdDetalle2->isHidden() && !editor->grdDetalle2->isEnabled());
    // Both presentations are shown, including the one with an empty name.
    QCOMPARE(editor->grdDetalle1->model()->rowCount(), 2);

    // Cancelling drops the edit: the classification stays direct detail.
    editor->cancelChanges();
    settle();
    QCOMPARE(f.value(u"SELECT DDT_PPP FROM DAT_PPP WHERE ID_PPP = ?"_s, {c}).toInt(), 1);
    // Cancelling writes no log entry.
    QVERIFY(f.logTexts().isEmpty());
}

void TestCatalog::defaultProductFollowsPresentation()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    const int unit = f.addUnit(u"UNIDAD"_s, u"UD"_s);
    const int c = f.addClassification(u"COMBOS"_s);
    f.addPresentation(c, 1, u"SENCILLO"_s);
    f.addPresentation(c, 2, u"FAMILIAR"_s, Money::fromUnits(2500000), false, true);
    // The first product is unlisted and has a unit, so the save must set APL_PDT and must keep the
    // unit.
    const int first = f.addProduct(c, 2, u"VIEJO"_s, 1, false, unit);
    const int second = f.addProduct(c, 2, u"SEGUNDO"_s, 1);
    RecordingResponder messages;
    auto main = f.mainWindow();
    ClassificationEditor *classification = openClassification(*main, c);
    QVERIFY(classification);
    // The second row, presentation 2 FAMILIAR, which has the default-product flag.
    classification->grdDetalle1->setCurrentIndex(classification->grdDetalle1->model()->index(1, 0));
    classification->editCurrent();
    auto *presentation = openWindow<PresentationEditor>(main.get());
    QVERIFY(presentation);
    QVERIFY(!classification->isEnabled());
    // The default product is the first one, and only that one can be opened.
    QVERIFY(!presentation->grdDetalle->isEnabled());
    // editCurrent opens the first product even though the grid is disabled.
    presentation->editCurrent();
    auto *product = openWindow<ProductEditor>(main.get());
    QVERIFY(product);
    QCOMPARE(product->record().key().toInt(), first);
    // The product editor shows the presentation's name and price (2500000 units is 250.0) and the
    // listed flag checked, though the stored row is unlisted.
    QCOMPARE(product->txtNombre->text(), u"FAMILIAR"_s);
    QCOMPARE(product->txtPrecio->value(), 250.0);
    QVERIFY(product->chkAprcLista->isChecked());
    QVERIFY(product->txtNombre->isReadOnly() && product->txtPrecio->isReadOnly() &&
            product->memDescripcion->isReadOnly() && !product->chkAprcLista->isEnabled());
    // Only the opening balance can be edited.
    QVERIFY(!product->txtBalanceInicial->isReadOnly());
    product->cancelChanges();
    settle();
    QVERIFY(presentation->isEnabled());

    // These edits on the presentation must be copied to its default product when saved.
    presentation->txtNombre->setText(u"FAMILIAR XL"_s);
    presentation->txtPrecio->setValue(310.5);
    presentation->memDescripcion->setPlainText(u"PARA CUATRO"_s);
    presentation->acceptChanges();
    settle();
    QVERIFY(!openWindow<PresentationEditor>(main.get()));
    QVERIFY(classification->isEnabled());

    QSqlQuery q = run(f.db(),
                      u"SELECT NOM_PDT, APL_PDT, PRC_PDT, DSC_PDT, COD_UND FROM DAT_PDT"
                      " WHERE ID_PDT = ?"_s,
                      {first});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), u"FAMILIAR XL"_s);
    // APL_PDT is now 1, where the product was inserted with 0.
    QCOMPARE(q.value(1).toInt(), 1);
    // 310.5 is stored as 3105000 units.
    QCOMPARE(Money::fromVariant(q.value(2)), Money::fromUnits(3105000));
    QCOMPARE(q.value(3).toString(), u"PARA CUATRO"_s);
    QCOMPARE(q.value(4).toInt(), unit);
    // Only the first product follows the presentation; the second keeps its name.
    QCOMPARE(f.value(u"SELECT NOM_PDT FROM DAT_PDT WHERE ID_PDT = ?"_s, {second}).toString(),
             u"SEGUNDO"_s);
    // Presentation 2 of another classification is a different row.
    QCOMPARE(
        f.value(u"SELECT NOM_PPS FROM DAT_PPS WHERE COD_PPP = ? AND ID_PPS = 2"_s, {c}).toString(),
        u"FAMILIAR XL"_s);
    // A single log entry, from the presentation save.
    QCOMPARE(f.logTexts(), QStringList{u"Actualizacion del Producto#: 2"_s});
}

void TestCatalog::productEditorRereadsCaller()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    f.addUnit(u"UNIDAD"_s, u"UD"_s);
    const int litro = f.addUnit(u"LITRO"_s, u"LT"_s);
    const int c = f.addClassification(u"BEBIDAS"_s);
    f.addPresentation(c, 1, u"JARRA"_s);
    f.addProduct(c, 1, u"LIMONADA"_s, 2);
    const int p = f.addProduct(c, 1, u"MORIR SONANDO"_s, 2);
    RecordingResponder messages;
    auto main = f.mainWindow();
    ClassificationEditor *classification = openClassification(*main, c);
    QVERIFY(classification);
    // Opens the current row, presentation 1 JARRA.
    classification->editCurrent();
    auto *presentation = openWindow<PresentationEditor>(main.get());
    QVERIFY(presentation);
    // The second row is the second product, p.
    presentation->grdDetalle->setCurrentIndex(presentation->grdDetalle->model()->index(1, 0));
    presentation->editCurrent();
    auto *product = openWindow<ProductEditor>(main.get());
    QVERIFY(product);
    QVERIFY(!presentation->isEnabled());
    QCOMPARE(product->record().key().toInt(), p);
    // A negative balance and a negative price are both accepted and stored as typed.
    product->txtBalanceInicial->setValue(-4);
    product->txtPrecio->setValue(-12.25);
    product->cbxUnidad->setCurrentIndex(product->cbxUnidad->findText(u"LITRO"_s));
    product->acceptChanges();
    settle();

    QVERIFY(presentation->isEnabled());
    QSqlQuery q = run(f.db(),
                      u"SELECT BLI_PDT, PRC_PDT, COD_UND, COD_EDM FROM DAT_PDT"
                      " WHERE ID_PDT = ?"_s,
                      {p});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), -4);
    // -12.25 becomes -122500 units.
    QCOMPARE(Money::fromVariant(q.value(1)), Money::fromUnits(-122500));
    QCOMPARE(q.value(2).toInt(), litro);
    // The save leaves COD_EDM somewhere from 1 to 10000000; only that range is asserted.
    QVERIFY(q.value(3).toInt() >= 1 && q.value(3).toInt() <= 10000000);
    // The presentation's product list was read again.
    const auto *model = presentation->grdDetalle->model();
    bool shown = false;
    // Every cell is scanned for the new unit's name, since its column is not fixed here.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int col = 0; col < model->columnCount(); ++col)
            shown = shown || model->index(row, col).data().toString() == u"LITRO"_s;
    }
    QVERIFY(shown);
    QCOMPARE(f.logTexts(),
             QStringList{u"Actualizacion del Producto de ID#: "_s + QString::number(p)});
}

void TestCatalog::searchWhileEditingAndMissingNumber()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    f.addClassification(u"UNO"_s);
    const int second = f.addClassification(u"DOS"_s);
    RecordingResponder messages;
    auto main = f.mainWindow();
    main->openCatalog();
    auto *list = openWindow<CatalogList>(main.get());
    QVERIFY(list);
    list->openSearch();
    auto *search = openWindow<SearchWindow>(main.get());
    QVERIFY(search);
    // The search window carries this object name.
    QCOMPARE(search->objectName(), u"TfrmBus_PDT"_s);
    search->number()->setValue(second);
    search->runSearch();
    QCOMPARE(list->currentKey().toInt(), second);
    // A number with no row leaves the list where it was and shows no message.
    search->number()->setValue(999);
    search->runSearch();
    QCOMPARE(list->currentKey().toInt(), second);
    QVERIFY(messages.shown.isEmpty());

    list->editCurrent();
    QVERIFY(openWindow<ClassificationEditor>(main.get()));
    // While an editor is open, searching is refused with an information message.
    search->number()->setValue(second);
    search->runSearch();
    QVERIFY(messages.saw(Messages::Kind::Information,
                         u"En este momento no se puede realizar la Busqueda"_s));
}

void TestCatalog::commentListFlagAndLog()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    run(f.db(), u"INSERT INTO DAT_CMT (NOM_CMT, APL_CMT, DSC_CMT, COD_EDM) VALUES"
                " ('SIN HIELO', 1, '', 0), ('BIEN COCIDO', 1, '', 0)"_s);
    const int id = f.value(u"SELECT ID_CMT FROM DAT_CMT WHERE NOM_CMT = 'BIEN COCIDO'"_s).toInt();
    RecordingResponder messages;
    // Group 6 and user 4: the comments are open beyond the groups the catalog allows.
    auto main = f.mainWindow(6, 4);
    main->openCommentList();
    auto *list = openWindow<CommentList>(main.get());
    QVERIFY(list);
    QVERIFY(list->moveToKey(id));
    list->editCurrent();
    auto *editor = openWindow<CommentEditor>(main.get());
    QVERIFY(editor);
    QVERIFY(!list->isEnabled());
    QCOMPARE(editor->txtNombre->text(), u"BIEN COCIDO"_s);
    editor->chkAprcLista->setChecked(false);
    editor->acceptChanges();
    settle();
    QVERIFY(list->isEnabled());
    QCOMPARE(f.value(u"SELECT APL_CMT FROM DAT_CMT WHERE ID_CMT = ?"_s, {id}).toInt(), 0);
    // Only the other comment is still listed.
    QCOMPARE(f.rows(u"DAT_CMT WHERE APL_CMT = 1"_s), 1);
    QCOMPARE(f.logTexts(), QStringList{u"Actualizacion del Comentario#: "_s + QString::number(id)});
}

void TestCatalog::emptyCommentListStartsFirstComment()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    RecordingResponder messages;
    auto main = f.mainWindow();
    main->openCommentList();
    auto *list = openWindow<CommentList>(main.get());
    QVERIFY(list);
    QCOMPARE(list->rowCount(), 0);
    // On an empty list, editCurrent starts a new comment.
    list->editCurrent();
    auto *editor = openWindow<CommentEditor>(main.get());
    QVERIFY(editor);
    // Typed in lower case; the query below finds it in upper case.
    QTest::keyClicks(editor->txtNombre, u"sin sal"_s);
    editor->chkAprcLista->setChecked(true);
    editor->acceptChanges();
    settle();
    QCOMPARE(list->rowCount(), 1);
    const int id = f.value(u"SELECT ID_CMT FROM DAT_CMT WHERE NOM_CMT = 'SIN SAL'"_s).toInt();
    QVERIFY(id > 0);
    // The list moves to the comment just created.
    QCOMPARE(list->currentKey().toInt(), id);
    QCOMPARE(f.value(u"SELECT APL_CMT FROM DAT_CMT"_s).toInt(), 1);
    QCOMPARE(f.logTexts(), QStringList{u"Actualizacion del Comentario#: "_s + QString::number(id)});
}

void TestCatalog::fieldsFitTheirColumns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column"); // TABLE.COLUMN
    QTest::addColumn<int>("width");      // the column's, as the data model gives it
    // Names are 50 characters wide and descriptions 255; the unit symbol row adds 4.
    const QList<std::tuple<const char *, const char *, const char *>> kinds = {
        {"classification", "DAT_PPP.NOM_PPP", "DAT_PPP.DSC_PPP"},
        {"presentation", "DAT_PPS.NOM_PPS", "DAT_PPS.DSC_PPS"},
        {"product", "DAT_PDT.NOM_PDT", "DAT_PDT.DSC_PDT"},
        {"comment", "DAT_CMT.NOM_CMT", "DAT_CMT.DSC_CMT"},
        {"unit", "DAT_UND.NOM_UND", "DAT_UND.DSC_UND"},
    };
    for (const auto &[kind, name, description] : kinds) {
        QTest::addRow("%s name", kind)
            << QString::fromLatin1(kind) << u"txtNombre"_s << QString::fromLatin1(name) << 50;
        QTest::addRow("%s description", kind) << QString::fromLatin1(kind) << u"memDescripcion"_s
                                              << QString::fromLatin1(description) << 255;
    }
    QTest::newRow("unit symbol") << u"unit"_s << u"txtSimbolo"_s << u"DAT_UND.SBL_UND"_s << 4;
}

void TestCatalog::fieldsFitTheirColumns()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, column);
    QFETCH(int, width);
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    RecordingResponder messages;
    auto main = f.mainWindow();
    QWidget *editor = openEditorOf(f, *main, kind);
    QVERIFY(editor);
    // A unit needs its name and symbol to be saved at all.
    if (auto *units = qobject_cast<UnitList *>(editor)) {
        units->txtNombre->setText(u"KILO"_s);
        units->txtSimbolo->setText(u"KG"_s);
    }
    QWidget *input = editor->findChild<QWidget *>(field);
    QVERIFY(input);
    auto *line = qobject_cast<QLineEdit *>(input);
    auto *memo = qobject_cast<QPlainTextEdit *>(input);
    // Cleared first, since some editors open with text already in place, like the comment "SIN
    // SAL".
    if (line)
        line->clear();
    else
        memo->clear();
    // Three more characters than fit: for a width of 50, 53 are typed and 50 are expected.
    QTest::keyClicks(input, QString(width + 3, u'A'));
    const QString shown = line ? line->text() : memo->toPlainText();
    QCOMPARE(shown, QString(width, u'A'));
    if (memo) {
        // Pasted as a whole: what does not fit is cut, not refused by the database later.
        memo->setPlainText(QString(3000, u'B'));
        QCOMPARE(memo->toPlainText(), QString(width, u'B'));
    }
    accept(editor);
    // On failure, the messages shown are printed.
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u" | "_s)));
    const QStringList parts = column.split(u'.');
    // The longest value in the whole table equals the width: the saved row reached full width and
    // no row is longer.
    QCOMPARE(f.value(u"SELECT MAX(LENGTH("_s + parts.at(1) + u")) FROM "_s + parts.at(0)).toInt(),
             width);
}

void TestCatalog::namesOfSpacesAreEmpty_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("column"); // TABLE.COLUMN
    QTest::newRow("classification") << u"classification"_s << u"DAT_PPP.NOM_PPP"_s;
    QTest::newRow("presentation") << u"presentation"_s << u"DAT_PPS.NOM_PPS"_s;
    QTest::newRow("product") << u"product"_s << u"DAT_PDT.NOM_PDT"_s;
    QTest::newRow("comment") << u"comment"_s << u"DAT_CMT.NOM_CMT"_s;
}

void TestCatalog::namesOfSpacesAreEmpty()
{
    QFETCH(QString, kind);
    QFETCH(QString, column);
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    RecordingResponder messages;
    auto main = f.mainWindow();
    QWidget *editor = openEditorOf(f, *main, kind);
    QVERIFY(editor);
    auto *name = editor->findChild<QLineEdit *>(u"txtNombre"_s);
    QVERIFY(name);
    // Five spaces, nothing else.
    name->setText(u"     "_s);
    accept(editor);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u" | "_s)));
    const QStringList parts = column.split(u'.');
    // Catalog names are not required; the one saved here is empty, not blank.
    QCOMPARE(f.rows(parts.at(0) + u" WHERE LENGTH("_s + parts.at(1) + u") > 0 AND TRIM("_s +
                    parts.at(1) + u") = ''"_s),
             0);
    // At least one row holds a name of length zero.
    QVERIFY(f.rows(parts.at(0) + u" WHERE LENGTH("_s + parts.at(1) + u") = 0"_s) >= 1);
}

QTEST_MAIN(TestCatalog)
#include "tst_catalog.moc"
