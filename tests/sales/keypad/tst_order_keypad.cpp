/*
 * Drives the order keypad and its order-entry wrapper through Qt Test, against a database fixture
 * built anew in `init` and dropped in `cleanup`. Each test opens a `KeypadWindow` on a screen
 * context, taps its classification, presentation and product grids, accepts lines through the line
 * editor, and then reads the stored lines and shown messages back from the fixture. `m_zones` is
 * the kitchen-zone memory handed to every window in a test; it is reset in `init`, so zones follow
 * earlier lines only within one test. Modal dialogs are driven from callbacks given to
 * `whenModalOpens`, which act on the dialog and close it if it is still open.
 */
#include "OrderEntryFixture.h"

#include "frame/Db.h"
#include "frame/widgets/Keypad.h"
#include "frame/widgets/KeypadLineEditor.h"
#include "keypad/KeypadWindow.h"
#include "keypad/OrderEntry.h"
#include "keypad/StandardCommentDialog.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;
using Screen = OrderScreen;

// Registers the screen enum with the meta-type system so it can serve as a `QTest::addColumn` type
// and be read back with `QFETCH`.
Q_DECLARE_METATYPE(quendra::OrderScreen)

namespace {

// Error text expected when an edit reaches a line that another station changed or deleted; both
// `modifyingALine` and `messageOverTheHeldScreenTakesInput` compare against it.
const QString StaleLine =
    u"La linea fue modificada o eliminada en otra estacion; no se guardaron los cambios."_s;

// Taps its way to a product: the classification, then the presentation when
// the classification has them (0 when it goes straight to its products).
void tapProduct(KeypadWindow &w, int classification, int presentation, int product)
{
    w.chooseClassification(classification);
    if (presentation != 0)
        w.choosePresentation(presentation);
    w.chooseProduct(product);
}

} // namespace

class TestOrderKeypad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keypadPricesTheLine_data();
    void keypadPricesTheLine();
    void repeatedTapRaisesTheQuantity();
    void enterAcceptsTheLine();
    void gridsLeadToTheProduct_data();
    void gridsLeadToTheProduct();
    void kitchenZones_data();
    void kitchenZones();
    void stockWarning_data();
    void stockWarning();
    void modifyingALine_data();
    void modifyingALine();
    void standardCommentFromItsGrid();
    void orderEntryRunsTheKeypadOverTheScreen();
    void screenClosedUnderTheKeypad();
    void messageOverTheHeldScreenTakesInput();

private:
    std::unique_ptr<OrderEntryFixture> m_f;
    KitchenZoneMemory m_zones;
};

void TestOrderKeypad::init()
{
    m_f = std::make_unique<OrderEntryFixture>();
    // When the fixture reports a reason it cannot run, the whole test function is skipped with
    // that reason as the message.
    if (!m_f->unavailable().isEmpty())
        QSKIP(qPrintable(m_f->unavailable()));
    // A default-constructed memory, so the previous test's last zone cannot leak into this one.
    m_zones = KitchenZoneMemory();
}

void TestOrderKeypad::cleanup()
{
    m_f.reset();
}

void TestOrderKeypad::keypadPricesTheLine_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<int>("currency");
    QTest::addColumn<bool>("portion");
    QTest::addColumn<bool>("starter");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("storedStarter");

    QTest::newRow("local, in pesos")
        << Screen::Local << 1 << false << false << u"300.00"_s << 1 << 0;
    QTest::newRow("local starter") << Screen::Local << 1 << false << true << u"300.00"_s << 1 << 1;
    QTest::newRow("portion at 50 %")
        << Screen::Local << 1 << true << false << u"150.00"_s << 1 << 0;
    QTest::newRow("portion, then dollars at 50")
        << Screen::Local << 2 << true << false << u"3.00"_s << 1 << 0;
    QTest::newRow("euros at 60") << Screen::Local << 3 << false << false << u"5.00"_s << 1 << 0;
    QTest::newRow("delivery lines are no starters")
        << Screen::Delivery << 1 << false << true << u"300.00"_s << 1 << 0;
    QTest::newRow("delivery in dollars")
        << Screen::Delivery << 2 << false << false << u"6.00"_s << 1 << 0;
    QTest::newRow("in process: catalog price, no zone")
        << Screen::InProcess << 2 << false << false << u"300.00"_s << 0 << 0;
}

void TestOrderKeypad::keypadPricesTheLine()
{
    QFETCH(Screen, screen);
    QFETCH(int, currency);
    QFETCH(bool, portion);
    QFETCH(bool, starter);
    QFETCH(QString, price);
    QFETCH(int, zone);
    QFETCH(int, storedStarter);

    OrderEntryContext c = m_f->context(screen);
    c.currency = invoicing::Currency(currency);
    KeypadWindow w(c, m_zones);
    QVERIFY(w.startAdding());
    // Object-name suffix per screen: Local adds nothing, Delivery adds "2", InProcess "3", so a
    // delivery window is named "TfrmTeP_FAC24" and its classification grid "TfrmTeP_FAC21".
    const QString family = screen == Screen::Local      ? u""_s
                           : screen == Screen::Delivery ? u"2"_s
                                                        : u"3"_s;
    QCOMPARE(w.objectName(), u"TfrmTeP_FAC"_s + family + u"4"_s);
    QCOMPARE(w.classificationGrid()->objectName(), u"TfrmTeP_FAC"_s + family + u"1"_s);
    QCOMPARE(w.windowTitle(), u"Teclado en Pantalla - Productos (Clasificacion)"_s);
    // Through the buttons: PLATOS, GUISOS, POLLO GUISADO.
    w.classificationGrid()->click(1);
    w.presentationGrid()->click(1);
    // Each product shows its price under its name; past the last one the
    // buttons are blank and do nothing.
    const auto caption = [&w](int n) {
        return w.productGrid()->button(n)->text().replace(u'\n', u' ');
    };
    QCOMPARE(caption(1), u"POLLO GUISADO 300.00"_s);
    QCOMPARE(caption(2), u"RES GUISADA 425.00"_s);
    QCOMPARE(w.productGrid()->button(3)->text(), QString());
    QVERIFY(!w.productGrid()->button(3)->isEnabled());
    // Button 3 lies past the last product; clicking it must leave the product field empty.
    w.productGrid()->click(3);
    QCOMPARE(w.lineEditor()->txtProducto()->text(), QString());
    w.productGrid()->click(1);
    QCOMPARE(w.lineEditor()->txtProducto()->text(), u"POLLO GUISADO"_s);
    if (portion)
        w.lineEditor()->togglePortion();
    if (starter)
        w.lineEditor()->toggleStarter();
    // Accepting stores exactly one line and resets the editor, which the checks after `lines` rely
    // on.
    w.lineEditor()->acceptChanges();

    QCOMPARE(m_f->messages->texts(), QStringList());
    const auto lines = m_f->lines();
    QCOMPARE(lines.size(), 1);
    const auto &l = lines[0];
    QCOMPARE(l.product, 10);
    QCOMPARE(l.name, u"POLLO GUISADO"_s);
    QCOMPARE(l.quantity, 1);
    QCOMPARE(l.price, price);
    QCOMPARE(l.value, price);
    // With no comment typed, the stored comment is a single space, not an empty string.
    QCOMPARE(l.comment, u" "_s);
    QCOMPARE(l.portion, portion ? 1 : 0);
    QCOMPARE(l.printed, 0);
    QCOMPARE(l.starter, storedStarter);
    QCOMPARE(l.zone, zone);
    QCOMPARE(l.createdBy, OrderEntryFixture::Cashier);
    QCOMPARE(l.changedBy, 0);
    // The stamp must fall within 1 to 10,000,000; `modifyingALine` relies on it changing on each
    // save.
    QVERIFY(l.stamp >= 1 && l.stamp <= 10'000'000);
    // Ready for the next line: an empty one, the classifications in front.
    QCOMPARE(w.topGrid(), w.classificationGrid());
    // After the accept, the classification grid is both on top and enabled again, ready for the
    // next line.
    QVERIFY(w.classificationGrid()->isEnabled());
    QCOMPARE(w.lineEditor()->txtProducto()->text(), QString());
    QCOMPARE(w.lineEditor()->cmdPorcion()->text(), u"NO"_s);
    QCOMPARE(w.lineEditor()->cmdEntrada()->text(), u"NO"_s);
}

void TestOrderKeypad::repeatedTapRaisesTheQuantity()
{
    KeypadWindow w(m_f->context(Screen::Local), m_zones);
    QVERIFY(w.startAdding());
    w.chooseClassification(1);
    w.choosePresentation(1);
    // Three taps on the same product on one line give quantity 3, and the value 3 × 300.00 =
    // 900.00.
    for (int tap = 0; tap < 3; ++tap)
        w.productGrid()->click(1);
    QCOMPARE(w.lineEditor()->txtCantidad()->value(), 3.0);
    w.lineEditor()->acceptChanges();
    // Another product on the same line starts again at one.
    w.chooseClassification(1);
    w.choosePresentation(1);
    // Tapping product 1 and then product 2 replaces the product on the line, and the quantity
    // falls back to 1, so the line stores product 11 at 425.00.
    w.productGrid()->click(1);
    w.productGrid()->click(2);
    w.lineEditor()->acceptChanges();

    const auto lines = m_f->lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].quantity, 3);
    QCOMPARE(lines[0].value, u"900.00"_s);
    QCOMPARE(lines[1].product, 11);
    QCOMPARE(lines[1].quantity, 1);
    QCOMPARE(lines[1].value, u"425.00"_s);
}

void TestOrderKeypad::enterAcceptsTheLine()
{
    KeypadWindow w(m_f->context(Screen::Local), m_zones);
    QVERIFY(w.startAdding());
    w.show();
    tapProduct(w, 1, 1, 10);
    // The tapped button had the focus last; Enter in the quantity must not tap it again.
    w.productGrid()->button(1)->setFocus();
    w.lineEditor()->txtCantidad()->setFocus();
    QTest::keyClick(w.lineEditor()->txtCantidad(), Qt::Key_Return);
    const auto lines = m_f->lines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].quantity, 1);
    QCOMPARE(w.topGrid(), w.classificationGrid());
}

void TestOrderKeypad::gridsLeadToTheProduct_data()
{
    QTest::addColumn<int>("classification");
    // Row 1 stops at the presentations (FAC2). Row 2 goes on to the products (FAC3).
    // Classification 2 goes straight to its products. Presentation 2 of classification 1 puts AGUA
    // on the line while the presentation grid stays on top.
    QTest::addColumn<int>("presentation"); // 0: none chosen
    QTest::addColumn<QString>("topGrid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("lineProduct");

    QTest::newRow("presentations of a classification")
        << 1 << 0 << u"TfrmTeP_FAC2"_s << u"Teclado en Pantalla - Catalogo de Productos [PLATOS]"_s
        << QString();
    QTest::newRow("products of a presentation")
        << 1 << 1 << u"TfrmTeP_FAC3"_s << u"Teclado en Pantalla - Productos (Detalles) [GUISOS]"_s
        << QString();
    QTest::newRow("direct detail skips the presentations")
        << 2 << 0 << u"TfrmTeP_FAC3"_s << u"Teclado en Pantalla - Productos (Detalles) [BEBIDAS]"_s
        << QString();
    QTest::newRow("a presentation sold as its product puts it on the line")
        << 1 << 2 << u"TfrmTeP_FAC2"_s << u"Teclado en Pantalla - Catalogo de Productos [PLATOS]"_s
        << u"AGUA"_s;
}

void TestOrderKeypad::gridsLeadToTheProduct()
{
    QFETCH(int, classification);
    QFETCH(int, presentation);
    QFETCH(QString, topGrid);
    QFETCH(QString, title);
    QFETCH(QString, lineProduct);

    KeypadWindow w(m_f->context(Screen::Local), m_zones);
    QVERIFY(w.startAdding());
    w.chooseClassification(classification);
    if (presentation != 0)
        w.choosePresentation(presentation);
    QCOMPARE(w.topGrid()->objectName(), topGrid);
    QCOMPARE(w.windowTitle(), title);
    QVERIFY(w.topGrid()->isEnabled());
    // While a later grid is on top, the classification grid underneath must be disabled.
    QVERIFY(!w.classificationGrid()->isEnabled());
    QCOMPARE(w.lineEditor()->txtProducto()->text(), lineProduct);
    // "&Regresar / Cerrar" goes back one grid at a time, then closes the window.
    w.closeTopGrid();
    // A product grid on top needs two closes, the first of which lands on the presentations. A
    // presentation grid, or a product grid reached directly, needs only one.
    if (w.topGrid() != w.classificationGrid()) {
        QCOMPARE(w.topGrid(), w.presentationGrid());
        w.closeTopGrid();
    }
    QCOMPARE(w.topGrid(), w.classificationGrid());
    QVERIFY(w.classificationGrid()->isEnabled());
    // The window is shown first, so that `isVisible` turning false really proves the close button
    // hid it.
    w.show();
    w.classificationGrid()->cmdCerrar()->click();
    QVERIFY(!w.isVisible());
    // A line never accepted is never stored.
    QVERIFY(m_f->lines().isEmpty());
}

void TestOrderKeypad::kitchenZones_data()
{
    // Each step: classification, presentation (0: none), the products tapped
    // on one line, and last the zone the accepted line must carry.
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QVariantList>("steps");

    // Wraps one step's numbers in a `QVariantList` inside a `QVariant`, so that a row can carry a
    // list of steps of differing lengths.
    const auto step = [](std::initializer_list<int> values) {
        QVariantList out;
        for (int v : values)
            out << v;
        return QVariant(out);
    };
    QTest::newRow("an extra goes to the dish's zone")
        << Screen::Local << QVariantList{step({1, 1, 10, 1}), step({3, 0, 30, 1})};
    QTest::newRow("the classification after the extra is itself again")
        << Screen::Local
        << QVariantList{step({1, 1, 10, 1}), step({3, 0, 30, 1}), step({2, 0, 20, 2})};
    QTest::newRow("a drink in between sends the extra to the bar")
        << Screen::Local
        << QVariantList{step({1, 1, 10, 1}), step({2, 0, 20, 2}), step({3, 0, 30, 2})};
    QTest::newRow("an extra before any dish has no zone")
        << Screen::Delivery << QVariantList{step({3, 0, 30, 0})};
    // The product is listed twice, so it is tapped twice on one line, and the line must still take
    // zone 1 from the dish.
    QTest::newRow("tapping the extra again keeps it with the dish")
        << Screen::Local << QVariantList{step({1, 1, 10, 1}), step({3, 0, 30, 30, 1})};
    QTest::newRow("in process lines have no zone")
        << Screen::InProcess << QVariantList{step({1, 1, 10, 0}), step({3, 0, 30, 0})};
}

void TestOrderKeypad::kitchenZones()
{
    QFETCH(Screen, screen);
    QFETCH(QVariantList, steps);

    KeypadWindow w(m_f->context(screen), m_zones);
    QVERIFY(w.startAdding());
    // Every step accepts one line in the same window. After step i there must be i + 1 lines, and
    // the newest carries the step's last value as its zone; steps after the first depend on the
    // zones of those before them.
    for (int i = 0; i < steps.size(); ++i) {
        const QVariantList s = steps[i].toList();
        w.chooseClassification(s[0]);
        if (s[1].toInt() != 0)
            w.choosePresentation(s[1]);
        // Values from index 2 up to the one before last are product taps; for {3, 0, 30, 30, 1}
        // that is product 30 twice, then an expected zone of 1.
        for (int p = 2; p < s.size() - 1; ++p)
            w.chooseProduct(s[p]);
        w.lineEditor()->acceptChanges();
        const auto lines = m_f->lines();
        QCOMPARE(lines.size(), i + 1);
        QVERIFY2(lines.last().zone == s.last().toInt(),
                 qPrintable(u"step %1: zone %2"_s.arg(i + 1).arg(lines.last().zone)));
    }
}

void TestOrderKeypad::stockWarning_data()
{
    // Remaining stock is the opening 100 minus what the working day's valid invoices sold, plus
    // the shift adjustment. Voided invoices and later days do not count. At or below the minimum
    // but above zero gives the warning; 95 sold leaves 5 = minimum, while 94 leaves 6 and no
    // message. At zero or below, as with 100 or 130 sold, "none" is shown instead. Sold 100 with
    // adjustment 3 leaves 3, which gives the warning.
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("sold");       // on a valid invoice of the working day
    QTest::addColumn<int>("voided");     // on a voided one
    QTest::addColumn<int>("soldLater");  // on an invoice of the next day
    QTest::addColumn<int>("adjustment"); // shift adjustment of the working day
    QTest::addColumn<QString>("message");

    const QString atMinimum = u"El Producto esta dentro de su existencia minima"_s;
    const QString none = u"No hay exitencia de este Producto"_s;
    // Opening stock 100 in every row.
    QTest::newRow("plenty") << 1 << 5 << 10 << 0 << 0 << 0 << QString();
    QTest::newRow("one above the minimum") << 1 << 5 << 94 << 0 << 0 << 0 << QString();
    QTest::newRow("at the minimum") << 1 << 5 << 95 << 0 << 0 << 0 << atMinimum;
    QTest::newRow("one left") << 1 << 5 << 99 << 0 << 0 << 0 << atMinimum;
    QTest::newRow("none left") << 1 << 5 << 100 << 0 << 0 << 0 << none;
    QTest::newRow("sold beyond the stock") << 1 << 5 << 130 << 0 << 0 << 0 << none;
    QTest::newRow("an adjustment brings some back") << 1 << 5 << 100 << 0 << 0 << 3 << atMinimum;
    QTest::newRow("a voided sale returns its stock") << 1 << 5 << 0 << 100 << 0 << 0 << QString();
    QTest::newRow("a sale of a later day does not count")
        << 1 << 5 << 0 << 0 << 100 << 0 << QString();
    QTest::newRow("stock not checked") << 0 << 5 << 100 << 0 << 0 << 0 << QString();
}

void TestOrderKeypad::stockWarning()
{
    QFETCH(int, checked);
    QFETCH(int, minimum);
    QFETCH(int, sold);
    QFETCH(int, voided);
    QFETCH(int, soldLater);
    QFETCH(int, adjustment);
    QFETCH(QString, message);

    const QSqlDatabase db = m_f->db();
    // Sets product 20's check flag and minimum from the row, with an opening stock of 100; product
    // 20 is the first product of classification 2.
    run(db, u"UPDATE DAT_PDT SET VEX_PDT = ?, BLI_PDT = 100, BLM_PDT = ? WHERE ID_PDT = 20"_s,
        {checked, minimum});
    const QDate day = OrderEntryFixture::Day;
    // Each kind of movement is only written when its row value is non-zero; "AN" is the voided
    // invoice type and "FC" the valid one.
    if (sold)
        m_f->addInvoice(day, u"FC"_s, {{20, sold}});
    if (voided)
        m_f->addInvoice(day, u"AN"_s, {{20, voided}});
    if (soldLater)
        m_f->addInvoice(day.addDays(1), u"FC"_s, {{20, soldLater}});
    if (adjustment) {
        // The adjustment needs a header row dated the working day; its new id then links the
        // detail row that carries the quantity for product 20.
        QSqlQuery q = run(db,
                          u"INSERT INTO DAT_ACT (FCH_ACT, COD_TRN, COD_USR1, COD_USR2) "
                          "VALUES (?, 1, 1, 0)"_s,
                          {day});
        run(db,
            u"INSERT INTO ACT_DTA (COD_ACT, COD_PDT, CTD_ACT, OBS_ACT, COD_USR1, COD_USR2) "
            "VALUES (?, 20, ?, 'CONTEO', 1, 0)"_s,
            {insertedId(q), adjustment});
    }

    KeypadWindow w(m_f->context(Screen::Local), m_zones);
    QVERIFY(w.startAdding());
    // Classification 2 opens its products directly, so no presentation is chosen before the tap.
    w.chooseClassification(2);
    w.productGrid()->click(1);
    if (message.isEmpty())
        QCOMPARE(m_f->messages->texts(), QStringList());
    else
        QCOMPARE(m_f->messages->shown, (QList<QPair<Kind, QString>>{{Kind::Error, message}}));
    // The warning never keeps the product off the order.
    w.lineEditor()->acceptChanges();
    const auto lines = m_f->lines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].product, 20);
}

void TestOrderKeypad::modifyingALine_data()
{
    QTest::addColumn<QString>("elsewhere"); // what another station did meanwhile
    QTest::newRow("nothing") << QString();
    QTest::newRow("changed the line") << u"changed"_s;
    QTest::newRow("removed the line") << u"removed"_s;
}

void TestOrderKeypad::modifyingALine()
{
    QFETCH(QString, elsewhere);

    // A line taken at 300.00, then opened alone in the editor by another user.
    {
        KeypadWindow add(m_f->context(Screen::Local), m_zones);
        QVERIFY(add.startAdding());
        tapProduct(add, 1, 1, 10);
        add.lineEditor()->acceptChanges();
    }
    const auto before = m_f->lines().value(0);
    OrderEntryContext c = m_f->context(Screen::Local);
    c.userId = 9;
    KeypadWindow w(c, m_zones);
    QVERIFY(w.startEditing(before.id));
    // An edit opens on the comments view with no grid on top.
    QVERIFY(!w.topGrid());
    QCOMPARE(w.windowTitle(), u"Teclado en Pantalla - Comentarios"_s);
    QCOMPARE(w.lineEditor()->txtProducto()->text(), u"POLLO GUISADO"_s);

    const QSqlDatabase other = m_f->otherStation();
    // The changed row also increments `COD_EDM`; that row and the deleted one must each make the
    // pending edit fail.
    if (elsewhere == u"changed"_s)
        run(other, u"UPDATE FAC_DTA12 SET CTD_FAC = 7, COD_EDM = COD_EDM + 1 WHERE ID_DTA = ?"_s,
            {before.id});
    else if (elsewhere == u"removed"_s)
        run(other, u"DELETE FROM FAC_DTA12 WHERE ID_DTA = ?"_s, {before.id});

    w.lineEditor()->txtCantidad()->setValue(2);
    w.lineEditor()->txtComentario()->setText(u"SIN CEBOLLA"_s);
    w.lineEditor()->togglePortion();
    // Quantity 2 as a portion of the 300.00 dish gives a price of 150.00 and a value of 2 × 150.00
    // = 300.00.
    w.lineEditor()->acceptChanges();

    const auto lines = m_f->lines();
    if (elsewhere.isEmpty()) {
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(m_f->messages->texts(), QStringList());
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].quantity, 2);
        QCOMPARE(lines[0].price, u"150.00"_s);
        QCOMPARE(lines[0].value, u"300.00"_s);
        QCOMPARE(lines[0].comment, u"SIN CEBOLLA"_s);
        QCOMPARE(lines[0].portion, 1);
        QCOMPARE(lines[0].createdBy, OrderEntryFixture::Cashier);
        QCOMPARE(lines[0].changedBy, 9);
        // The creator stays the cashier, while `changedBy` records user 9 and a new stamp.
        QVERIFY(lines[0].stamp != before.stamp);
        return;
    }
    // The other station's work stands; the editor says so and closes.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(m_f->messages->shown, (QList<QPair<Kind, QString>>{{Kind::Error, StaleLine}}));
    if (elsewhere == u"changed"_s) {
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].quantity, 7);
        QCOMPARE(lines[0].portion, 0);
    } else {
        QVERIFY(lines.isEmpty());
    }
}

void TestOrderKeypad::standardCommentFromItsGrid()
{
    // On the delivery screen the comment dialog's name takes the "2" family: "TfrmTeP_FAC25".
    KeypadWindow w(m_f->context(Screen::Delivery), m_zones);
    QVERIFY(w.startAdding());
    tapProduct(w, 1, 1, 10);
    QString gridName;
    bool buttonDisabledMeanwhile = false;
    whenModalOpens([&](QDialog *dialog) {
        gridName = dialog->objectName();
        // Checked while the dialog is open: the comments button must be disabled then and enabled
        // again once the dialog closes.
        buttonDisabledMeanwhile = !w.lineEditor()->cmdComentarios()->isEnabled();
        dialog->findChild<Keypad *>()->click(2);
        // The click on comment 2 may already close the dialog, so it is only rejected if still
        // visible, which keeps the test from hanging on an open modal.
        if (dialog->isVisible())
            dialog->reject();
    });
    w.lineEditor()->cmdComentarios()->click();
    QCOMPARE(gridName, u"TfrmTeP_FAC25"_s);
    QVERIFY(buttonDisabledMeanwhile);
    QVERIFY(w.lineEditor()->cmdComentarios()->isEnabled());
    QCOMPARE(w.lineEditor()->txtComentario2()->text(), u"BIEN COCIDO"_s);
    w.lineEditor()->acceptChanges();
    // Picking comment 2 fills the second comment field with its text, and the stored line keeps
    // the number 2.
    QCOMPARE(m_f->lines().value(0).standardComment, 2);
}

void TestOrderKeypad::orderEntryRunsTheKeypadOverTheScreen()
{
    QWidget screen;
    screen.show();
    OrderEntry entry(&screen);
    QSignalSpy changed(&entry, &OrderEntry::linesChanged);
    QSignalSpy closed(&entry, &OrderEntry::closed);
    bool screenDisabled = false;
    bool keypadUsable = false;
    // The callback runs inside the keypad's modal loop. It records that the screen is disabled
    // while the keypad itself stays enabled, adds two lines, and closes the keypad with its own
    // close button.
    whenModalOpens([&](QDialog *dialog) {
        screenDisabled = !screen.isEnabled();
        keypadUsable = dialog->isEnabled();
        if (auto *w = qobject_cast<KeypadWindow *>(dialog)) {
            tapProduct(*w, 1, 1, 10);
            w->lineEditor()->acceptChanges();
            tapProduct(*w, 2, 0, 20);
            w->lineEditor()->acceptChanges();
            w->classificationGrid()->cmdCerrar()->click();
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    entry.addProducts(m_f->context(Screen::Local));
    QVERIFY(screenDisabled);
    QVERIFY(keypadUsable);
    QVERIFY(screen.isEnabled());
    QCOMPARE(m_f->lines().size(), 2);
    // One `linesChanged` per accepted line, and one `closed` once the keypad is gone.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(closed.count(), 1);
    // The screen's zone memory lives on: an extra in the next keypad goes with the drink.
    QCOMPARE(entry.kitchenZones().lastZone(), 2);
}

void TestOrderKeypad::screenClosedUnderTheKeypad()
{
    // A logout or inactivity closes the screen while a line is half built.
    auto *screen = new QWidget;
    // With delete-on-close, closing the screen destroys it; `alive` turns null once that happens.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> alive = screen;
    screen->show();
    auto *entry = new OrderEntry(screen);
    QSignalSpy closed(entry, &OrderEntry::closed);
    bool sawKeypad = false;
    whenModalOpens([&](QDialog *dialog) {
        auto *w = qobject_cast<KeypadWindow *>(dialog);
        sawKeypad = w != nullptr;
        if (w)
            tapProduct(*w, 1, 1, 10);
        // The screen is closed with a product tapped but not accepted, while the keypad is still
        // modal.
        screen->close();
    });
    entry->addProducts(m_f->context(Screen::Local));
    QVERIFY(sawKeypad);
    // No modal may remain open after the close, the close must be reported once, and the
    // half-built line must not be stored.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(closed.count(), 1);
    // Polls, because the screen's deletion can come only after further event processing.
    QTRY_VERIFY(!alive);
    QVERIFY(m_f->lines().isEmpty());
}

void TestOrderKeypad::messageOverTheHeldScreenTakesInput()
{
    // Real message boxes: one shown while the screen is held must be answerable.
    m_f->messages.reset();
    QWidget screen;
    screen.show();
    OrderEntry entry(&screen);
    QString text;
    bool answerable = false;
    whenModalOpens([&](QDialog *box) {
        text = qobject_cast<QMessageBox *>(box)->text();
        answerable = box->isEnabled();
        box->accept();
    });
    // A line removed elsewhere before "Modificar" reached it.
    entry.modifyLine(m_f->context(Screen::Local), 424242);
    QCOMPARE(text, StaleLine);
    QVERIFY(answerable);
    QVERIFY(screen.isEnabled());
}

// `QTEST_MAIN` supplies `main`; the `.moc` include is needed because the `Q_OBJECT` test class is
// declared in this source file.
QTEST_MAIN(TestOrderKeypad)
#include "tst_order_keypad.moc"
