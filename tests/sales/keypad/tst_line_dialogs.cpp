/*
 * Tests the order-entry dialogs for generic products, product options, sub-customers and the last
 * order, each against a fresh OrderEntryFixture. Direct tests build a dialog from a fixture
 * context, fill its fields and call acceptChanges. They then compare the recorded messages with
 * what lines() or SQL reads back. Tests that go through OrderEntry register whenModalOpens steps
 * before the call that opens a dialog, because that call blocks in the modal loop. Each step that
 * may be refused rejects its dialog if it is still visible, so the call returns.
 */
#include "OrderEntryFixture.h"

#include "dialogs/GenericProductDialog.h"
#include "dialogs/LastOrderDialog.h"
#include "dialogs/ProductOptionsDialog.h"
#include "dialogs/SubCustomerEditor.h"
#include "frame/Db.h"
#include "keypad/KeypadWindow.h"
#include "keypad/OrderEntry.h"
#include "keypad/WorkingLine.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;
using Screen = OrderScreen;
using Shown = QList<QPair<Kind, QString>>;

// Registers the enum types so addColumn and QFETCH can carry them in data rows.
Q_DECLARE_METATYPE(quendra::OrderScreen)
Q_DECLARE_METATYPE(quendra::Messages::Kind)

namespace {

// Restores the default locale a test changed.
struct LocaleScope
{
    // Saves the current default locale first. An empty name leaves the default as it is, which the
    // data rows use for "no locale change".
    explicit LocaleScope(const QString &name) : saved(QLocale())
    {
        if (!name.isEmpty())
            QLocale::setDefault(QLocale(name));
    }
    // Restoring in the destructor also covers a QCOMPARE that fails and returns early.
    ~LocaleScope() { QLocale::setDefault(saved); }
    QLocale saved;
};

} // namespace

class TestLineDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void genericProduct_data();
    void genericProduct();
    void optionsLeadToTheGenericDialogOrTheKeypad();
    void subCustomer_data();
    void subCustomer();
    void extensionTakenWhileTheDialogWasOpen();
    void lastOrder();
    void lastOrderOrderedAgain_data();
    void lastOrderOrderedAgain();

private:
    // Fresh for each test function and data row, so stored lines and recorded messages never carry
    // over.
    std::unique_ptr<OrderEntryFixture> m_f;
};

void TestLineDialogs::init()
{
    m_f = std::make_unique<OrderEntryFixture>();
    if (!m_f->unavailable().isEmpty())
        QSKIP(qPrintable(m_f->unavailable()));
}

void TestLineDialogs::cleanup()
{
    m_f.reset();
}

void TestLineDialogs::genericProduct_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("currency");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("portion");
    QTest::addColumn<Kind>("kind");
    // storedPrice and storedValue are display strings of the stored line. kind is compared only
    // for refused rows.
    QTest::addColumn<QString>("message"); // empty: the line is stored
    QTest::addColumn<QString>("storedPrice");
    QTest::addColumn<QString>("storedValue");

    // A stored row has the name fixed to BIZCOCHO and an empty message. Worked values: 2 × 75.50 =
    // 151.00; a 200 portion at the context's 50 % stores 100.00; in dollars 200 stays 200.00;
    // under de_DE both 12,50 and 12.50 read as 12.50, and 3 × 12.50 = 37.50.
    const auto stored = [](const char *tag, const QString &locale, int currency,
                           const QString &quantity, const QString &price, bool portion,
                           const QString &unit, const QString &value) {
        QTest::newRow(tag) << locale << currency << u"BIZCOCHO"_s << quantity << price << portion
                           << Kind::Information << QString() << unit << value;
    };
    stored("as typed", {}, 1, u"2"_s, u"75.50"_s, false, u"75.50"_s, u"151.00"_s);
    stored("portion at 50 %", {}, 1, u"1"_s, u"200"_s, true, u"100.00"_s, u"100.00"_s);
    stored("in dollars the typed price stays", {}, 2, u"1"_s, u"200"_s, false, u"200.00"_s,
           u"200.00"_s);
    stored("the station's notation", u"de_DE"_s, 1, u"3"_s, u"12,50"_s, false, u"12.50"_s,
           u"37.50"_s);
    stored("plain notation anywhere", u"de_DE"_s, 1, u"3"_s, u"12.50"_s, false, u"12.50"_s,
           u"37.50"_s);

    // A refused row uses the default locale, pesos and no portion, and stores nothing. Empty or
    // blank names and quantities of zero or less are Errors; text that does not parse is a Warning
    // quoting the typed value.
    const auto refused = [](const char *tag, const QString &name, const QString &quantity,
                            const QString &price, Kind kind, const QString &message) {
        QTest::newRow(tag) << QString() << 1 << name << quantity << price << false << kind
                           << message << QString() << QString();
    };
    const QString noProduct = u"Tiene que especificar un Producto"_s;
    const QString badQuantity = u"Tiene que especificar una Cantidad Valida"_s;
    refused("no description", u""_s, u"1"_s, u"10"_s, Kind::Error, noProduct);
    refused("blank description", u"   "_s, u"1"_s, u"10"_s, Kind::Error, noProduct);
    refused("no quantity", u"PAN"_s, u""_s, u"10"_s, Kind::Error, badQuantity);
    refused("zero quantity", u"PAN"_s, u"0"_s, u"10"_s, Kind::Error, badQuantity);
    refused("negative quantity", u"PAN"_s, u"-2"_s, u"10"_s, Kind::Error, badQuantity);
    refused("quantity in letters", u"PAN"_s, u"dos"_s, u"10"_s, Kind::Warning,
            u"La cantidad \"dos\" no es un numero entero valido."_s);
    refused("fractional quantity", u"PAN"_s, u"1.5"_s, u"10"_s, Kind::Warning,
            u"La cantidad \"1.5\" no es un numero entero valido."_s);
    refused("price in letters", u"PAN"_s, u"1"_s, u"diez"_s, Kind::Warning,
            u"El valor \"diez\" no es un numero valido. Escribalo así: 1234.50 o 1,234.50."_s);
    // Quantity times price beyond what the totals hold exactly.
    refused("line value too large", u"PAN"_s, u"2"_s, u"9999999999"_s, Kind::Warning,
            WorkingLine::tooLargeMessage());
    refused("negative price", u"PAN"_s, u"1"_s, u"-5"_s, Kind::Warning,
            u"El monto no puede ser negativo."_s);
}

void TestLineDialogs::genericProduct()
{
    QFETCH(QString, locale);
    QFETCH(int, currency);
    QFETCH(QString, name);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, portion);
    QFETCH(Kind, kind);
    QFETCH(QString, message);
    QFETCH(QString, storedPrice);
    QFETCH(QString, storedValue);

    // Held for the whole test function, so every parse below uses the row's locale.
    const LocaleScope scope(locale);
    OrderEntryContext c = m_f->context(Screen::Local);
    c.currency = invoicing::Currency(currency);
    GenericProductDialog dialog(c);
    QCOMPARE(dialog.objectName(), u"TfrmMan_PFAC3"_s);
    dialog.txtProducto()->setText(name);
    dialog.txtCantidad()->setText(quantity);
    dialog.txtPrecio()->setText(price);
    // togglePortion flips the default NO, and the button text shows the new state.
    if (portion)
        dialog.togglePortion();
    QCOMPARE(dialog.cmdPorcion()->text(), portion ? u"SI"_s : u"NO"_s);
    // acceptChanges validates the fields and, on success, writes the working line under the
    // fixture's WorkingId owner.
    dialog.acceptChanges();

    const auto lines = m_f->lines();
    if (!message.isEmpty()) {
        // A refusal must be exactly one message of the row's kind and text, with no line stored
        // and savedLine still 0.
        QCOMPARE(m_f->messages->shown, (Shown{{kind, message}}));
        QVERIFY(lines.isEmpty());
        QCOMPARE(dialog.savedLine(), 0);
        return;
    }
    QCOMPARE(m_f->messages->texts(), QStringList());
    QCOMPARE(lines.size(), 1);
    // savedLine is the ID_DTA of the stored row.
    QCOMPARE(dialog.savedLine(), lines[0].id);
    // Generic lines are stored under product 27001, with the typed description as their name.
    QCOMPARE(lines[0].product, 27001);
    QCOMPARE(lines[0].name, name);
    QCOMPARE(lines[0].quantity, quantity.toInt());
    QCOMPARE(lines[0].price, storedPrice);
    QCOMPARE(lines[0].value, storedValue);
    QCOMPARE(lines[0].portion, portion ? 1 : 0);
    // An empty comment is stored as a single space.
    QCOMPARE(lines[0].comment, u" "_s);
    // A generic line is printed on no kitchen ticket.
    QCOMPARE(lines[0].zone, 0);
    QVERIFY(lines[0].stamp >= 1);
}

void TestLineDialogs::optionsLeadToTheGenericDialogOrTheKeypad()
{
    QWidget screen;
    OrderEntry entry(&screen);
    QSignalSpy changed(&entry, &OrderEntry::linesChanged);
    QSignalSpy closed(&entry, &OrderEntry::closed);
    QStringList opened;
    // Options -> Generico -> a generic line -> the options again -> closed.
    whenModalOpens([&](QDialog *options) {
        opened << options->objectName();
        whenModalOpens([&](QDialog *generic) {
            opened << generic->objectName();
            auto *g = qobject_cast<GenericProductDialog *>(generic);
            g->txtProducto()->setText(u"PASTEL"_s);
            g->txtPrecio()->setText(u"400"_s);
            whenModalOpens([&](QDialog *again) {
                opened << again->objectName();
                again->reject();
            });
            g->acceptChanges();
            // A refused line would leave the generic dialog up; rejecting it keeps the nested
            // loops from waiting.
            if (g->isVisible())
                g->reject();
        });
        qobject_cast<ProductOptionsDialog *>(options)->chooseGeneric();
    });
    entry.addGeneric(m_f->context(Screen::Delivery));
    // The options dialog appears twice, around the generic one. One line is stored, announced
    // once, and the entry closes once.
    QCOMPARE(opened, (QStringList{u"TfrmMan_PFAC22"_s, u"TfrmMan_PFAC23"_s, u"TfrmMan_PFAC22"_s}));
    QCOMPARE(m_f->lines().size(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(closed.count(), 1);

    // Options -> Normal -> the keypad of the screen.
    opened.clear();
    whenModalOpens([&](QDialog *options) {
        opened << options->objectName();
        whenModalOpens([&](QDialog *keypad) {
            opened << keypad->objectName();
            keypad->reject();
        });
        qobject_cast<ProductOptionsDialog *>(options)->chooseNormal();
    });
    entry.addGeneric(m_f->context(Screen::InProcess));
    // Rejecting the keypad closes the entry a second time and gives the host screen its enabled
    // state back.
    QCOMPARE(opened, (QStringList{u"TfrmMan_PFAC22"_s, u"TfrmTeP_FAC34"_s}));
    QCOMPARE(closed.count(), 2);
    QVERIFY(screen.isEnabled());
}

void TestLineDialogs::subCustomer_data()
{
    QTest::addColumn<int>("customer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("message"); // empty: added

    // Customer 1 already has OFICINA at extension 0101. That extension is refused under customer 1
    // but free under customer 2, and an empty extension is allowed.
    QTest::newRow("a new extension") << 1 << u"CASA DE PLAYA"_s << u"0202"_s << QString();
    QTest::newRow("without extension") << 1 << u"CASA DE PLAYA"_s << u""_s << QString();
    QTest::newRow("the extension of another sub-customer")
        << 1 << u"CASA"_s << u"0101"_s
        << u"La Estension: 0101 pertenece,\n\ral Sub-Cliente: OFICINA"_s;
    QTest::newRow("the same extension under another customer")
        << 2 << u"CASA"_s << u"0101"_s << QString();
    QTest::newRow("no name") << 1 << u""_s << u"0303"_s << u"Tiene que especificar el Nombre"_s;
}

void TestLineDialogs::subCustomer()
{
    QFETCH(int, customer);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, message);

    // The existing sub-customer that every row is checked against.
    run(m_f->db(), u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, FNAC_CLT, COD_PCT, EXT_CLT, EML_CLT, "
                   "IMP_CLT, CPD_CLT, COD_EDM) VALUES (1, 'OFICINA', '  /  ', 2, '0101', '', 1, 0, "
                   "1)"_s);
    QWidget screen;
    OrderEntry entry(&screen);
    QSignalSpy added(&entry, &OrderEntry::subCustomerAdded);
    QSignalSpy closed(&entry, &OrderEntry::closed);
    OrderEntryContext c = m_f->context(Screen::Delivery);
    c.customer = customer;
    QString dialogName;
    QString priority;
    // Reads the default priority before filling the fields. A refusal leaves the dialog open, so
    // it is rejected to let addSubCustomer return.
    whenModalOpens([&](QDialog *dialog) {
        dialogName = dialog->objectName();
        auto *editor = dialog->findChild<SubCustomerEditor *>();
        priority = editor->cbxPrioridad()->currentText();
        editor->txtNombre()->setText(name);
        editor->txtExtencion()->setText(extension);
        editor->acceptChanges();
        if (dialog->isVisible())
            dialog->reject(); // refused: the user gives up
    });
    entry.addSubCustomer(c);
    QCOMPARE(dialogName, u"TfrmMan_SCLT222"_s);
    QCOMPARE(priority, u"NORMAL"_s);
    // closed fires once whether the sub-customer was added or refused.
    QCOMPARE(closed.count(), 1);
    if (!message.isEmpty()) {
        QCOMPARE(m_f->messages->shown, (Shown{{Kind::Error, message}}));
        QCOMPARE(added.count(), 0);
        QCOMPARE(
            scalar(m_f->db(), u"SELECT COUNT(*) FROM CLT_DTA WHERE NOM_CLT = ?"_s, {name}).toInt(),
            0);
        return;
    }
    QCOMPARE(m_f->messages->texts(), QStringList());
    QCOMPARE(added.count(), 1);
    // added[0][0] is the signal's first argument, used as the new row's ID_SCLT.
    const auto row = firstRow(m_f->db(),
                              u"SELECT COD_CLT, NOM_CLT, EXT_CLT, COD_PCT, IMP_CLT, CPD_CLT, "
                              "COD_EDM FROM CLT_DTA WHERE ID_SCLT = ?"_s,
                              {added[0][0]});
    QVERIFY(row);
    QCOMPARE(row->value(0).toInt(), customer);
    QCOMPARE(row->value(1).toString(), name);
    // An empty extension is stored as four spaces.
    QCOMPARE(row->value(2).toString(), extension.isEmpty() ? u"    "_s : extension);
    QCOMPARE(row->value(3).toInt(), 2);
    QCOMPARE(row->value(4).toInt(), 1);
    QCOMPARE(row->value(5).toInt(), 0);
    QVERIFY(row->value(6).toInt() >= 1);
}

void TestLineDialogs::extensionTakenWhileTheDialogWasOpen()
{
    // The fields are typed first, and TALLER takes 0303 through the second connection afterwards.
    // acceptChanges must therefore check the extension again when saving: nothing is posted, the
    // message names TALLER, and only that row holds 0303.
    SubCustomerEditor editor(m_f->db(), 1);
    editor.txtNombre()->setText(u"CASA"_s);
    editor.txtExtencion()->setText(u"0303"_s);
    run(m_f->otherStation(),
        u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, FNAC_CLT, COD_PCT, EXT_CLT, EML_CLT, IMP_CLT, "
        "CPD_CLT, COD_EDM) VALUES (1, 'TALLER', '  /  ', 2, '0303', '', 1, 0, 1)"_s);
    QSignalSpy posted(&editor, &RecordEditor::posted);
    editor.acceptChanges();
    QCOMPARE(posted.count(), 0);
    QCOMPARE(m_f->messages->texts(),
             QStringList{u"La Estension: 0303 pertenece,\n\ral Sub-Cliente: TALLER"_s});
    QCOMPARE(scalar(m_f->db(), u"SELECT COUNT(*) FROM CLT_DTA WHERE EXT_CLT = '0303'"_s).toInt(),
             1);
}

void TestLineDialogs::lastOrder()
{
    const QSqlDatabase db = m_f->db();
    // Each line's values follow the order CTD, COD_PDT, PDT, PRE, VAL, CMT, COD_CMT, with the new
    // invoice id put in front.
    const auto invoice = [&](const QList<QVariantList> &lines) {
        QSqlQuery q = run(db,
                          u"INSERT INTO DAT_FAC (FCH_FAC, COD_TFC, COD_SCLT, EST_FAC, COD_MND, "
                          "TUS_FAC, TEU_FAC) VALUES (?, 2, 5, 'FC', 1, 50, 60)"_s,
                          {OrderEntryFixture::Day});
        const qint64 id = insertedId(q);
        for (const QVariantList &l : lines)
            run(db,
                u"INSERT INTO FAC_DTA (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, "
                "CMT_PDT, COD_CMT, EDP_FAC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
                QVariantList{id} + l);
        return id;
    };
    invoice({{1, 11, u"RES GUISADA"_s, 425, 425, u" "_s, 0}});
    // Both invoices are dated Day for sub-customer 5, and the one inserted second is the one taken
    // as the last order.
    const qint64 last = invoice({{2, 10, u"POLLO GUISADO"_s, 280, 560, u" "_s, 0},
                                 {1, 27001, u"BIZCOCHO"_s, 500, 500, u"FELIZ DIA"_s, 1}});

    OrderEntryContext c = m_f->context(Screen::Delivery);
    c.subCustomer = 5;
    LastOrderDialog dialog(c);
    QCOMPARE(dialog.objectName(), u"TfrmMan_PFAC222"_s);
    QVERIFY(dialog.load());
    QCOMPARE(dialog.invoiceId(), last);
    QTableWidget *grid = dialog.grdProductos();
    QCOMPARE(grid->rowCount(), 2);
    // A " " comment shows as empty, and COD_CMT 1 shows as SIN SAL, the fixture's first standard
    // comment.
    const QList<QStringList> expected = {
        {u"2"_s, u"POLLO GUISADO"_s, u"280.00"_s, u"560.00"_s, u""_s, u""_s},
        {u"1"_s, u"BIZCOCHO"_s, u"500.00"_s, u"500.00"_s, u"FELIZ DIA"_s, u"SIN SAL"_s}};
    for (int r = 0; r < 2; ++r) {
        for (int col = 0; col < 6; ++col)
            QCOMPARE(grid->item(r, col)->text(), expected[r][col]);
    }
    // Looking copies nothing into the order.
    dialog.refresh();
    QVERIFY(m_f->lines().isEmpty());

    // A sub-customer who never ordered, and a screen without one.
    c.subCustomer = 6;
    LastOrderDialog none(c);
    // load returns false for a sub-customer with no stored order and records the refusal.
    QVERIFY(!none.load());
    QCOMPARE(m_f->messages->texts(),
             QStringList{u"El Sub-Cliente no ha pedido una Orden anteriormente"_s});
    m_f->messages->clear();
    QWidget screen;
    OrderEntry entry(&screen);
    c.subCustomer = 0;
    // With no sub-customer, showLastOrder refuses before any dialog opens.
    entry.showLastOrder(c);
    QCOMPARE(m_f->messages->texts(), QStringList{u"Tiene que seleccionar un Sub-Cliente"_s});

    // The refusal told from inside the held screen, in a real box, takes input.
    m_f->messages.reset();
    c.subCustomer = 6;
    QString text;
    bool answerable = false;
    whenModalOpens([&](QDialog *box) {
        text = qobject_cast<QMessageBox *>(box)->text();
        answerable = box->isEnabled();
        box->accept();
    });
    entry.showLastOrder(c);
    QCOMPARE(text, u"El Sub-Cliente no ha pedido una Orden anteriormente"_s);
    QVERIFY(answerable);
}

void TestLineDialogs::lastOrderOrderedAgain_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<int>("currency");
    QTest::addColumn<QString>("dishPrice");
    QTest::addColumn<int>("dishZone");
    // dishZone is 1 on the delivery screen and 0 in process. In dollars at 50, 300 / 50 = 6.00 and
    // 500 / 50 = 10.00.
    QTest::addColumn<QString>("genericPrice");

    // The dish sold at 280.00 now costs 300.00; the generic line keeps its 500.00.
    QTest::newRow("delivery, pesos") << Screen::Delivery << 1 << u"300.00"_s << 1 << u"500.00"_s;
    QTest::newRow("delivery, dollars at 50")
        << Screen::Delivery << 2 << u"6.00"_s << 1 << u"10.00"_s;
    QTest::newRow("in process") << Screen::InProcess << 1 << u"300.00"_s << 0 << u"500.00"_s;
}

void TestLineDialogs::lastOrderOrderedAgain()
{
    QFETCH(Screen, screen);
    QFETCH(int, currency);
    QFETCH(QString, dishPrice);
    QFETCH(int, dishZone);
    QFETCH(QString, genericPrice);

    // No sold pairs are passed. The two lines are inserted by hand so they can carry the old 280
    // price and the generic line's comments.
    const qint64 sold = m_f->addInvoice(OrderEntryFixture::Day, u"FC"_s, {}, 5);
    run(m_f->db(),
        u"INSERT INTO FAC_DTA (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_CMT, EDP_FAC) VALUES (?, 2, 10, 'POLLO GUISADO', 280, 560, ' ', 0, 0), "
        "(?, 1, 27001, 'BIZCOCHO', 500, 500, 'FELIZ DIA', 1, 0)"_s,
        {sold, sold});
    QWidget host;
    OrderEntry entry(&host);
    QSignalSpy changed(&entry, &OrderEntry::linesChanged);
    OrderEntryContext c = m_f->context(screen);
    c.currency = invoicing::Currency(currency);
    c.subCustomer = 5;
    // orderAgain copies the lines into the order. If the dialog is still open afterwards it is
    // rejected, so showLastOrder returns.
    whenModalOpens([](QDialog *dialog) {
        qobject_cast<LastOrderDialog *>(dialog)->orderAgain();
        if (dialog->isVisible())
            dialog->reject();
    });
    entry.showLastOrder(c);
    // Both lines arrive with a single linesChanged.
    QCOMPARE(changed.count(), 1);

    const auto lines = m_f->lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].product, 10);
    QCOMPARE(lines[0].quantity, 2);
    // The dish takes the product's current price, 300.00 or 6.00, not the 280 it was sold at. The
    // generic line keeps its sold price and comments, with zone 0.
    QCOMPARE(lines[0].price, dishPrice);
    QCOMPARE(lines[0].zone, dishZone);
    QCOMPARE(lines[1].product, 27001);
    QCOMPARE(lines[1].name, u"BIZCOCHO"_s);
    QCOMPARE(lines[1].price, genericPrice);
    QCOMPARE(lines[1].comment, u"FELIZ DIA"_s);
    QCOMPARE(lines[1].standardComment, 1);
    QCOMPARE(lines[1].zone, 0);
    QVERIFY(lines[0].stamp >= 1 && lines[1].stamp >= 1);
}

QTEST_MAIN(TestLineDialogs)
#include "tst_line_dialogs.moc"
