/*
 * Tests the touch query window through a small subclass, the Keypad's pages, flags and clicks, the
 * KeypadLineEditor's checks and toggles, and how GridDateDelegate shows dates. init gives every
 * test a fresh RecordingResponder and fixes Clock at 2015-03-15 09:00, so date controls and error
 * messages are predictable. cleanup clears both. WidgetDb, built with a row count, supplies the
 * ITM rows that the windows read.
 */
#include "RecordingResponder.h"
#include "WidgetDb.h"

#include "frame/Clock.h"
#include "frame/widgets/GridDateDelegate.h"
#include "frame/widgets/Keypad.h"
#include "frame/widgets/KeypadLineEditor.h"
#include "frame/widgets/QueryWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

namespace {

// A query window of the family over ITM: all rows, one number, one flag value.
class ItemQuery : public QueryWindow
{
public:
    // initialize runs in the constructor body, after ItemQuery is built, so the overrides below
    // are the ones it calls.
    explicit ItemQuery(const QSqlDatabase &db) : QueryWindow(db, options()) { initialize(); }
    // Counting calls lets the test check that the report button reaches this override.
    void generateReport() override { ++reports; }
    int reports = 0;

protected:
    // The index is the position in options().filters. Index 0 shows no controls, and the date
    // controls start on Clock::today, which init fixes.
    void showFilterControls(int index) override
    {
        if (index == 1)
            showNumber(u"ID#:"_s, 1, 5, 1);
        else if (index == 2)
            showDate(u"Dia:"_s, Clock::today());
        else if (index == 3)
            showDateRange(u"Desde:"_s, u"Hasta:"_s, Clock::today(), Clock::today());
    }
    // Only index 1 filters, binding the number field's current value. Every other index returns
    // all rows.
    FilterQuery filterQuery(int index) const override
    {
        if (index == 1)
            return {u"SELECT * FROM ITM WHERE ID_ITM = ?"_s, {numberField()->value()}};
        return {u"SELECT * FROM ITM"_s, {}};
    }

private:
    static Options options()
    {
        Options o;
        o.objectName = u"TfrmCon_ITM"_s;
        // Four captions for indexes 0 to 3, the same indexes that showFilterControls and
        // filterQuery handle.
        o.filters = {u"Todos"_s, u"Por Numero"_s, u"Por Dia"_s, u"Desde - Hasta"_s};
        o.gridName = u"grdArticulos"_s;
        // Only NOM_ITM gets a caption; the test expects ID_ITM to be hidden in the grid.
        o.columns = {{u"NOM_ITM"_s, u"Nombre"_s}};
        return o;
    }
};

// Captions come from NOM_ITM, reported keys from ID_ITM and the flag from APL_ITM; each test
// chooses how the flag acts and how empty buttons are filled.
Keypad::Options keypadOptions(Keypad::FlagEffect effect, Keypad::Filler filler)
{
    Keypad::Options o;
    o.objectName = u"TfrmTeP_FAC1"_s;
    o.captionColumn = u"NOM_ITM"_s;
    o.keyColumn = u"ID_ITM"_s;
    o.flagColumn = u"APL_ITM"_s;
    o.flagEffect = effect;
    o.filler = filler;
    return o;
}

} // namespace

class QueryKeypadTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void queryShowsControlsPerFilter_data();
    void queryShowsControlsPerFilter();
    void queryFiltersAtOpeningAndOnDemand();
    void queryResizeRule();
    void keypadPaging_data();
    void keypadPaging();
    void keypadFlagEffect_data();
    void keypadFlagEffect();
    void keypadClickReportsKey();
    void lineEditorRaisesQuantityForTheSameProduct();
    void lineEditorChecks_data();
    void lineEditorChecks();
    void lineEditorToggles();
    void gridsShowShortDates();

private:
    std::unique_ptr<RecordingResponder> m_messages;
};

void QueryKeypadTest::init()
{
    m_messages = std::make_unique<RecordingResponder>();
    Clock::setFixed(QDateTime(QDate(2015, 3, 15), QTime(9, 0)));
}

void QueryKeypadTest::cleanup()
{
    m_messages.reset();
    Clock::reset();
}

void QueryKeypadTest::queryShowsControlsPerFilter_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("visible"); // letters: 1 = lblBuscar1, 2 = lblBuscar2, n, d, e
    QTest::addColumn<QString>("label1");
    QTest::newRow("Todos") << 0 << QString() << QString();
    QTest::newRow("Por Numero") << 1 << u"1n"_s << u"ID#:"_s;
    QTest::newRow("Por Dia") << 2 << u"1d"_s << u"Dia:"_s;
    QTest::newRow("Desde - Hasta") << 3 << u"12de"_s << u"Desde:"_s;
}

void QueryKeypadTest::queryShowsControlsPerFilter()
{
    QFETCH(int, filter);
    QFETCH(QString, visible);
    QFETCH(QString, label1);
    WidgetDb db;
    ItemQuery query(db.db());
    query.show();
    // Go through another filter first so leftovers would show.
    query.cbxFiltro()->setCurrentIndex(3);
    // Showing filter 3 first turns on every control, so any the chosen filter fails to hide would
    // still be visible.
    query.showChosenFilter();
    query.cbxFiltro()->setCurrentIndex(filter);
    query.showChosenFilter();
    QCOMPARE(query.lblBuscar1()->isVisible(), visible.contains(u'1'));
    QCOMPARE(query.lblBuscar2()->isVisible(), visible.contains(u'2'));
    QCOMPARE(query.numberField()->isVisible(), visible.contains(u'n'));
    QCOMPARE(query.dtpBuscar1()->isVisible(), visible.contains(u'd'));
    QCOMPARE(query.dtpBuscar2()->isVisible(), visible.contains(u'e'));
    if (!label1.isEmpty())
        QCOMPARE(query.lblBuscar1()->text(), label1);
    // The date control starts on the fixed clock day.
    if (visible.contains(u'd'))
        QCOMPARE(query.dtpBuscar1()->date(), QDate(2015, 3, 15));
}

void QueryKeypadTest::queryFiltersAtOpeningAndOnDemand()
{
    WidgetDb db(4);
    ItemQuery query(db.db());
    // The window filters as it opens, so all 4 rows are there before any button is pressed.
    QCOMPARE(query.rowCount(), 4);
    QCOMPARE(query.model()
                 ->headerData(query.model()->record().indexOf(u"NOM_ITM"_s), Qt::Horizontal)
                 .toString(),
             u"Nombre"_s);
    QVERIFY(query.grid()->isColumnHidden(query.model()->record().indexOf(u"ID_ITM"_s)));
    query.cbxFiltro()->setCurrentIndex(1);
    query.showChosenFilter();
    // The range given to showNumber for this filter sets a maximum of 5.
    QCOMPARE(query.numberField()->maximum(), 5);
    query.numberField()->setValue(3);
    // The number 3 is bound into ID_ITM = ?, leaving the single row ITEM 3.
    query.cmdFiltrar()->click();
    QCOMPARE(query.rowCount(), 1);
    QCOMPARE(query.model()->record(0).value(u"NOM_ITM"_s).toString(), u"ITEM 3"_s);
    query.cmdGenerarReporte()->click();
    QCOMPARE(query.reports, 1);
}

void QueryKeypadTest::queryResizeRule()
{
    WidgetDb db;
    ItemQuery query(db.db());
    // The 230 is the button's offset from the right edge, checked below.
    QPushButton *extra = query.addButton(u"cmdDarMantenimiento"_s, u"&Dar Mantenimiento"_s, 230);
    // Captions that fit keep the buttons exactly at their offsets from the right edge.
    QFont small = query.font();
    small.setPixelSize(8);
    for (QPushButton *b : {extra, query.cmdGenerarReporte()})
        b->setFont(small);
    query.show();
    query.resize(800, 400);
    // The grid starts under two rows of fingertip-high (44 px) controls.
    QCOMPARE(query.grid()->geometry(), QRect(0, 108, 800, 292));
    // The report button sits 119 px from the right edge when its caption fits.
    QCOMPARE(query.cmdGenerarReporte()->x(), 800 - 119);
    QCOMPARE(extra->x(), 800 - 230);
    QVERIFY(extra->geometry().right() < query.cmdGenerarReporte()->x());
    QVERIFY(query.cmdFiltrar()->geometry().bottom() < 108);
    QVERIFY(query.cmdFiltrar()->height() >= 44);

    // Long captions at a large touch font widen their buttons leftwards: whole, in order, inside.
    QFont large = query.font();
    large.setPixelSize(22);
    for (QPushButton *b : {extra, query.cmdGenerarReporte()})
        b->setFont(large);
    query.resize(801, 400);
    for (QPushButton *b : {extra, query.cmdGenerarReporte()}) {
        // Each button must be at least as wide as its caption and stay inside the window.
        QVERIFY(b->width() >= b->fontMetrics().horizontalAdvance(b->text()));
        QVERIFY(b->geometry().right() < 801);
    }
    // The wider report button grows to the left of its usual 119 px offset.
    QVERIFY(query.cmdGenerarReporte()->x() < 801 - 119);
    QVERIFY(extra->geometry().right() < query.cmdGenerarReporte()->x());
}

void QueryKeypadTest::keypadPaging_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageFirstRow");
    // From these rows, a page holds 30 buttons: 31 rows need 2 pages and 65 rows need 3, the third
    // starting at row 61.
    QTest::newRow("12 rows repeat the 12th") << 12 << 1 << 1;
    QTest::newRow("exactly 30") << 30 << 1 << 1;
    QTest::newRow("31 rows need a second page") << 31 << 2 << 31;
    QTest::newRow("65 rows") << 65 << 3 << 61;
}

void QueryKeypadTest::keypadPaging()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(int, lastPageFirstRow);
    WidgetDb db(rows);
    Keypad keypad(db.db(), keypadOptions(Keypad::FlagEffect::Show, Keypad::Filler::RepeatLast));
    keypad.load(u"SELECT * FROM ITM ORDER BY ID_ITM"_s);
    keypad.show();
    QCOMPARE(keypad.pageCount(), pages);
    QCOMPARE(keypad.cmdPaginaSiguiente()->isVisible(), pages > 1);
    QCOMPARE(keypad.button(1)->text(), u"ITEM 1"_s);
    for (int page = 1; page < pages; ++page)
        keypad.cmdPaginaSiguiente()->click();
    // Pages count from 0, so after the last click the page is pages - 1 and the next-page button
    // is disabled.
    QCOMPARE(keypad.page(), pages - 1);
    QVERIFY(!keypad.cmdPaginaSiguiente()->isEnabled());
    QCOMPARE(keypad.keyOf(1).toInt(), lastPageFirstRow);
    // For example, 65 rows with the last page starting at 61 leave 5 rows, so button 5 holds ITEM
    // 65, and the loop checks it and every later button, which repeat it.
    const int onLastPage = rows - lastPageFirstRow + 1;
    // Buttons past the last row repeat it.
    for (int n = onLastPage; n <= Keypad::ButtonCount; ++n) {
        QCOMPARE(keypad.button(n)->text(), u"ITEM %1"_s.arg(rows));
        QCOMPARE(keypad.keyOf(n).toInt(), rows);
    }
    if (pages > 1) {
        keypad.cmdPaginaAnterior()->click();
        // One page back, button 30 holds the row just before the last page, for example 60 when
        // that page starts at 61.
        QCOMPARE(keypad.keyOf(30).toInt(), lastPageFirstRow - 1);
    }
}

void QueryKeypadTest::keypadFlagEffect_data()
{
    QTest::addColumn<int>("effect");
    QTest::newRow("sales: flag enables") << int(Keypad::FlagEffect::Enable);
    QTest::newRow("table service: flag shows") << int(Keypad::FlagEffect::Show);
}

void QueryKeypadTest::keypadFlagEffect()
{
    QFETCH(int, effect);
    const auto flagEffect = Keypad::FlagEffect(effect);
    // Row 2 has its flag off. Under Enable it is visible but disabled; under Show it is hidden but
    // still enabled.
    WidgetDb db(4); // APL_ITM is 1 for odd ids
    Keypad keypad(db.db(), keypadOptions(flagEffect, Keypad::Filler::Blank));
    keypad.load(u"SELECT * FROM ITM ORDER BY ID_ITM"_s);
    keypad.show();
    QSignalSpy chosen(&keypad, &Keypad::chosen);
    const bool enables = flagEffect == Keypad::FlagEffect::Enable;
    QCOMPARE(keypad.button(2)->isEnabled(), !enables);
    QCOMPARE(keypad.button(2)->isVisible(), enables);
    QVERIFY(keypad.button(1)->isEnabled() && keypad.button(1)->isVisible());
    // A blank button shows the empty caption and reports nothing.
    QCOMPARE(keypad.button(5)->text(), u"Producto"_s);
    // Button 5 is past the 4 rows, and Blank gives it the empty caption with no key; row 2 has its
    // flag off. Neither click reports, while row 3 reports key 3.
    keypad.click(5);
    keypad.click(2);
    QCOMPARE(chosen.count(), 0);
    keypad.click(3);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toInt(), 3);
}

void QueryKeypadTest::keypadClickReportsKey()
{
    WidgetDb db(3);
    Keypad keypad(db.db(), keypadOptions(Keypad::FlagEffect::Show, Keypad::Filler::RepeatLast));
    // The rows come in descending order, so button 1 holds key 3, and RepeatLast fills button 20
    // with the last row, key 1.
    keypad.load(u"SELECT ID_ITM, NOM_ITM, 1 AS APL_ITM FROM ITM ORDER BY ID_ITM DESC"_s);
    keypad.show();
    QSignalSpy chosen(&keypad, &Keypad::chosen);
    keypad.button(1)->click();
    keypad.button(20)->click();
    // A call with 0 reports no key, so the count stays at the two clicks.
    keypad.asig_producto(0);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(0).first().toInt(), 3);
    QCOMPARE(chosen.at(1).first().toInt(), 1);
}

void QueryKeypadTest::lineEditorRaisesQuantityForTheSameProduct()
{
    KeypadLineEditor editor({});
    // Putting the same product again adds 1 to the quantity; a different product starts a new line
    // at quantity 1.
    for (int i = 0; i < 3; ++i)
        editor.putProduct(7, u"PIZZA"_s);
    QCOMPARE(editor.line().quantity, 3.0);
    QCOMPARE(editor.txtProducto()->text(), u"PIZZA"_s);
    editor.putProduct(8, u"REFRESCO"_s);
    QCOMPARE(editor.line().quantity, 1.0);
    QCOMPARE(editor.line().product.toInt(), 8);
}

void QueryKeypadTest::lineEditorChecks_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("product");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("message"); // empty: accepted
    const int positive = int(KeypadLineEditor::QuantityRule::Positive);
    const int atLeastOne = int(KeypadLineEditor::QuantityRule::AtLeastOne);
    QTest::newRow("no product") << positive << 0 << 1.0 << u"Tiene que especificar un Producto"_s;
    QTest::newRow("zero quantity")
        << positive << 5 << 0.0 << u"Tiene que especificar una Cantidad Valida"_s;
    // Positive accepts any quantity above zero, while AtLeastOne refuses anything below 1.
    QTest::newRow("half accepted by sales") << positive << 5 << 0.5 << QString();
    QTest::newRow("half refused by table service")
        << atLeastOne << 5 << 0.5 << u"Tiene que especificar una Cantidad Valida"_s;
    QTest::newRow("one accepted by table service") << atLeastOne << 5 << 1.0 << QString();
}

void QueryKeypadTest::lineEditorChecks()
{
    QFETCH(int, rule);
    QFETCH(int, product);
    QFETCH(double, quantity);
    QFETCH(QString, message);
    KeypadLineEditor::Options options;
    options.quantityRule = KeypadLineEditor::QuantityRule(rule);
    KeypadLineEditor editor(options);
    KeypadLine line;
    line.product = product;
    line.quantity = quantity;
    editor.setLine(line);
    QSignalSpy accepted(&editor, &KeypadLineEditor::accepted);
    // Each refusal shows exactly one error and emits no accepted signal.
    editor.acceptChanges();
    if (message.isEmpty()) {
        QVERIFY(m_messages->shown.isEmpty());
        QCOMPARE(accepted.count(), 1);
        // An empty comment is saved as one space.
        QCOMPARE(accepted.first().first().value<KeypadLine>().comment, u" "_s);
    } else {
        QCOMPARE(m_messages->shown.size(), 1);
        QVERIFY(m_messages->saw(Kind::Error, message));
        QCOMPARE(accepted.count(), 0);
    }
}

void QueryKeypadTest::lineEditorToggles()
{
    KeypadLineEditor::Options options;
    // With starterToggle off, cmdEntrada is not visible.
    options.starterToggle = false;
    KeypadLineEditor editor(options);
    editor.show();
    QCOMPARE(editor.cmdPorcion()->text(), u"NO"_s);
    // The button flips its caption from NO to SI and sets the line's portion flag.
    editor.cmdPorcion()->click();
    QCOMPARE(editor.cmdPorcion()->text(), u"SI"_s);
    QVERIFY(editor.line().portion);
    QVERIFY(!editor.cmdEntrada()->isVisible());
    editor.openComments();
    // The comments button stays disabled while comments are open, until commentsClosed enables it
    // again.
    QVERIFY(!editor.cmdComentarios()->isEnabled());
    editor.setStandardComment(4, u"SIN SAL"_s);
    editor.commentsClosed();
    QVERIFY(editor.cmdComentarios()->isEnabled());
    // Choosing a standard comment keeps its id on the line and puts its text in txtComentario2.
    QCOMPARE(editor.line().standardComment.toInt(), 4);
    QCOMPARE(editor.txtComentario2()->text(), u"SIN SAL"_s);
}

void QueryKeypadTest::gridsShowShortDates()
{
    GridDateDelegate delegate;
    const QLocale c = QLocale::c();
    // Dates show as dd/MM/yyyy, whether they come as a QDate or as an ISO date string.
    QCOMPARE(delegate.displayText(QDate(2015, 3, 5), c), u"05/03/2015"_s);
    QCOMPARE(delegate.displayText(u"2015-03-05"_s, c), u"05/03/2015"_s);
    // Text that is not a pure date is shown as it is.
    QCOMPARE(delegate.displayText(u"2015-03-05 extra"_s, c), u"2015-03-05 extra"_s);
}

QTEST_MAIN(QueryKeypadTest)
#include "tst_querykeypad.moc"
