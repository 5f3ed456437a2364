/*
 * Lets the user find a catalog product by its code, typed or picked from a list of names, shows
 * its unit price and line value, and stores it as a working line; the dialog then stays open for
 * the next product. search turns the code into a product, prices it with LinePricing, and fills
 * m_product, m_name, m_kitchenZone and m_unitPrice. showValue renders those values, and acceptLine
 * runs search again, inserts a line, emits lineSaved and clears the form. When no product matches,
 * acceptLine can close the dialog and hand over to the context's addProduct.
 */
#include "ProductByCodeDialog.h"

#include "frame/AcceptCancelRow.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "frame/UppercaseEdit.h"
#include "keypad/CatalogReader.h"
#include "keypad/LinePricing.h"
#include "keypad/OrderScreenRules.h"
#include "keypad/StockWarning.h"
#include "keypad/TouchButton.h"
#include "keypad/WorkingLineStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QLineEdit *field(const QString &name, QWidget *parent, bool readOnly = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

} // namespace

ProductByCodeDialog::ProductByCodeDialog(const OrderEntryContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(OrderScreenRules::of(context.screen).byCodeName());
    setWindowTitle(u"Productos"_s);
    m_code = field(u"txtCodigo"_s, this);
    m_code->setMaxLength(50);
    forceUppercase(m_code);
    QPushButton *find = bigButton(u"cmdBuscar"_s, u"&Buscar"_s, this);
    find->setAutoDefault(false);
    m_products = new QComboBox(this);
    m_products->setObjectName(u"cbxProducto"_s);
    m_quantity = field(u"txtCantidad"_s, this);
    m_quantity->setText(u"1"_s);
    // Price and value are read-only because showValue always computes them.
    m_price = field(u"txtPrecio"_s, this, true);
    m_value = field(u"txtValor"_s, this, true);
    m_comment = field(u"txtComentario"_s, this);
    m_comment->setMaxLength(50);
    forceUppercase(m_comment);

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(find);
    auto *form = new QFormLayout;
    auto *codeLabel = new QLabel(u"Codigo:"_s, this);
    codeLabel->setBuddy(m_code);
    form->addRow(codeLabel, codeRow);
    form->addRow(u"Producto:"_s, m_products);
    form->addRow(u"Cantidad:"_s, m_quantity);
    form->addRow(u"Precio:"_s, m_price);
    form->addRow(u"Valor:"_s, m_value);
    form->addRow(u"Comentario:"_s, m_comment);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    const AcceptCancelRow buttons = makeAcceptCancelRow(this);
    buttons.accept->setAutoDefault(false);
    connect(buttons.accept, &QPushButton::clicked, this, &ProductByCodeDialog::acceptLine);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons.layout);

    connect(find, &QPushButton::clicked, this, &ProductByCodeDialog::search);
    // Both the button and finishing an edit run search, so one code can be looked up twice in a
    // row; the stock warning in search guards against repeating itself.
    connect(m_code, &QLineEdit::editingFinished, this, &ProductByCodeDialog::search);
    connect(m_quantity, &QLineEdit::editingFinished, this, &ProductByCodeDialog::showValue);
    // activated fires only on a choice made by the user, so the setCurrentIndex(0) in acceptLine
    // does not start a search.
    connect(m_products, &QComboBox::activated, this, &ProductByCodeDialog::productChosen);

    // A blank first entry with empty data: productChosen ignores it, and acceptLine goes back to
    // it after each saved line.
    m_products->addItem(QString(), QString());
    try {
        // Only products with APL_PDT = 1 and a non-empty code are listed, sorted by name. Each
        // item's text is the name and its data is the code.
        QSqlQuery q = run(context.db, u"SELECT IDN_PDT, NOM_PDT FROM DAT_PDT WHERE APL_PDT = 1 "
                                      "AND IDN_PDT IS NOT NULL AND IDN_PDT <> '' "
                                      "ORDER BY NOM_PDT"_s);
        while (q.next())
            m_products->addItem(q.value(1).toString(), q.value(0));
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    showValue();
    resize(600, 420);
}

void ProductByCodeDialog::productChosen(int index)
{
    const QString code = m_products->itemData(index).toString();
    if (code.isEmpty())
        return;
    m_code->setText(code);
    search();
    m_quantity->setFocus();
}

void ProductByCodeDialog::showValue()
{
    // toInt gives 0 for text that is not a number, which shows a value of zero. For example, a
    // unit price of 2.50 with "3" gives 7.50, while "abc" gives 0.00.
    const int quantity = m_quantity->text().trimmed().toInt();
    m_price->setText(m_unitPrice.toDisplayString());
    m_value->setText((quantity > 0 ? m_unitPrice * quantity : Money()).toDisplayString());
}

void ProductByCodeDialog::search()
{
    const QString code = m_code->text().trimmed();
    if (code.isEmpty())
        return;
    std::optional<CatalogReader::Product> product;
    try {
        const QVariant id =
            scalar(m_context.db, u"SELECT ID_PDT FROM DAT_PDT WHERE IDN_PDT = ?"_s, {code});
        // When no row matches or ID_PDT is NULL, the product stays empty and the not-found branch
        // below runs.
        if (id.isValid() && !id.isNull())
            product = CatalogReader::product(m_context.db, id.toInt());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // The earlier product is kept so the stock warning below fires only when the product found
    // changes.
    const int before = m_product;
    if (!product) {
        // Clearing m_product lets acceptLine see that nothing was found.
        m_code->clear();
        m_code->setFocus();
        m_product = 0;
        m_unitPrice = Money();
        showValue();
        Messages::error(this, u"No se encontro el Producto"_s);
        return;
    }
    QString error;
    const LinePricing pricing{.portionPercent = m_context.portionPercent,
                              .currency = m_context.currency,
                              .rates = m_context.rates};
    // The portion flag is always false here, so products added by code are priced in full.
    const std::optional<Money> price = pricing.unitPrice(product->price, false, &error);
    // On a pricing failure only the warning is shown; the members keep what they held before.
    if (!price) {
        Messages::warning(this, error);
        return;
    }
    m_product = product->id;
    m_name = product->displayName;
    m_kitchenZone = product->kitchenZone;
    m_unitPrice = *price;
    showValue();
    // Warned once per product found, not on every look-up of the same one.
    if (product->checkStock && before != m_product) {
        try {
            const auto level = StockWarning::check(m_context.db, product->id, product->minimum,
                                                   m_context.workingDate);
            if (level != StockWarning::Level::Enough)
                Messages::error(this, StockWarning::message(level));
        } catch (const DbError &e) {
            Messages::error(this, e.userText());
        }
    }
}

void ProductByCodeDialog::acceptLine()
{
    // Searching again makes sure a code that was typed but not yet confirmed is the one saved, and
    // it may show the search's own messages.
    search();
    QString error;
    const std::optional<int> quantity =
        invoicing::AmountInput::quantity(m_quantity->text(), WorkingLineStore::MaxQuantity, &error);
    // A quantity of zero is refused here together with text that does not parse.
    if (!quantity || *quantity <= 0) {
        Messages::error(this, u"Tiene que especificar una Cantidad"_s);
        return;
    }
    if (m_product == 0) {
        if (!Messages::confirm(this, u"Este Producto NO existe desea Agregarlo?"_s))
            return;
        // Adding a product is offered only to user groups 1 to 3, and only when the context
        // provides an addProduct callback.
        if (m_context.userGroup < 1 || m_context.userGroup > 3 || !m_context.addProduct) {
            Messages::warning(this, u"Usted no tiene los privilegios suficientes para relizar "
                                    "esta accion"_s);
            return;
        }
        // The catalog's editor needs the frame: this dialog gives way to it.
        const auto addProduct = m_context.addProduct;
        reject();
        addProduct();
        return;
    }
    // A price of zero or below is refused, for example a catalog product priced at 0.
    if (m_unitPrice <= Money()) {
        Messages::error(this, u"Tiene que especificar un Precio"_s);
        return;
    }
    WorkingLine line;
    line.product = m_product;
    line.name = m_name;
    line.quantity = *quantity;
    line.price = m_unitPrice;
    if (!line.fits()) {
        Messages::warning(this, WorkingLine::tooLargeMessage());
        return;
    }
    line.recompute();
    line.comment = m_comment->text();
    // The kitchen zone is used exactly as found by search, with no check of the screen's rules.
    line.kitchenZone = m_kitchenZone;
    qint64 saved = 0;
    try {
        saved = WorkingLineStore::insert(m_context.db, m_context.owner, line, m_context.userId);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Emitted only after the insert has succeeded.
    emit lineSaved(saved);
    // Ready for the next product.
    m_product = 0;
    m_unitPrice = Money();
    m_code->clear();
    m_comment->clear();
    m_quantity->setText(u"1"_s);
    // Resetting the list to its blank entry does not emit activated, so no search follows.
    m_products->setCurrentIndex(0);
    showValue();
    m_code->setFocus();
}

} // namespace quendra
