/*
 * Builds a form for an order line whose description, quantity and price are typed, and stores it
 * as a working line of the order when accepted. togglePortion flips between the full price and the
 * portion share, and chooseStandardComment picks a standard comment through StandardCommentDialog.
 * Both only set members that acceptChanges later reads. acceptChanges checks the name, quantity,
 * price and size in that order, inserts the line through WorkingLineStore, and keeps the new id in
 * m_saved before accepting.
 */
#include "GenericProductDialog.h"

#include "frame/AcceptCancelRow.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/UppercaseEdit.h"
#include "invoicing/AmountInput.h"
#include "keypad/LinePricing.h"
#include "keypad/OrderScreenRules.h"
#include "keypad/StandardCommentDialog.h"
#include "keypad/TouchButton.h"
#include "keypad/WorkingLineStore.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QString BadQuantity = u"Tiene que especificar una Cantidad Valida"_s;

QLineEdit *field(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

GenericProductDialog::GenericProductDialog(const OrderEntryContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(OrderScreenRules::of(context.screen).genericName());
    setWindowTitle(u"Productos (Genericos) - Añadir"_s);
    m_name = field(u"txtProducto"_s, this);
    m_name->setMaxLength(50);
    forceUppercase(m_name);
    m_quantity = field(u"txtCantidad"_s, this);
    m_quantity->setText(u"1"_s);
    m_price = field(u"txtPrecio"_s, this);
    // The price starts as a zero amount in Money's display format.
    m_price->setText(Money().toDisplayString());
    m_comment = field(u"txtComentario"_s, this);
    m_comment->setMaxLength(50);
    forceUppercase(m_comment);
    m_standardName = field(u"txtComentario2"_s, this);
    // Read-only so that only chooseStandardComment fills it, keeping the shown name in step with
    // the id in m_standardComment.
    m_standardName->setReadOnly(true);
    // The button's text shows the portion state; it starts at NO to match m_portion being false.
    m_portionButton = bigButton(u"cmdPorcion"_s, u"NO"_s, this);
    m_portionButton->setAutoDefault(false);
    auto *form = new QFormLayout;
    form->addRow(u"Producto:"_s, m_name);
    form->addRow(u"Cantidad:"_s, m_quantity);
    form->addRow(u"Precio:"_s, m_price);
    form->addRow(u"Comentario:"_s, m_comment);
    form->addRow(u"Comentario2:"_s, m_standardName);
    form->addRow(u"Porcion:"_s, m_portionButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    m_comments = bigButton(u"cmdComentarios"_s, u"C&omentarios"_s, this);
    m_comments->setAutoDefault(false);
    const AcceptCancelRow buttons = makeAcceptCancelRow(this);
    buttons.accept->setDefault(true);
    // The comments button is placed first, ahead of the accept and cancel buttons.
    buttons.layout->insertWidget(0, m_comments);
    connect(buttons.accept, &QPushButton::clicked, this, &GenericProductDialog::acceptChanges);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons.layout);
    connect(m_portionButton, &QPushButton::clicked, this, &GenericProductDialog::togglePortion);
    connect(m_comments, &QPushButton::clicked, this, &GenericProductDialog::chooseStandardComment);
    resize(560, 420);
}

void GenericProductDialog::togglePortion()
{
    m_portion = !m_portion;
    m_portionButton->setText(m_portion ? u"SI"_s : u"NO"_s);
}

void GenericProductDialog::chooseStandardComment()
{
    // Disabled while the chooser runs, so a second click cannot open another one; it is enabled
    // again whatever the outcome.
    m_comments->setEnabled(false);
    const auto choice = StandardCommentDialog::ask(
        m_context.db, OrderScreenRules::of(m_context.screen).keypadName(5), this);
    // When nothing is chosen, the comment picked earlier, if any, stays.
    if (choice) {
        m_standardComment = choice->id;
        m_standardName->setText(choice->name);
    }
    m_comments->setEnabled(true);
}

void GenericProductDialog::acceptChanges()
{
    if (m_name->text().trimmed().isEmpty()) {
        Messages::error(this, u"Tiene que especificar un Producto"_s);
        return;
    }
    bool whole = false;
    const int typed = m_quantity->text().trimmed().toInt(&whole);
    // A quick check comes first: empty text or a whole number below 1, such as "0" or "-2", gives
    // BadQuantity. Text that is not a whole number, such as "1.5" or "abc", passes this check and
    // is judged by AmountInput::quantity below, whose own message is then shown.
    if (m_quantity->text().trimmed().isEmpty() || (whole && typed < 1)) {
        Messages::error(this, BadQuantity);
        return;
    }
    QString error;
    const std::optional<int> quantity =
        invoicing::AmountInput::quantity(m_quantity->text(), WorkingLineStore::MaxQuantity, &error);
    if (!quantity) {
        Messages::warning(this, error);
        return;
    }
    const std::optional<Money> price =
        invoicing::AmountInput::money(m_price->text(), QLocale(), &error);
    if (!price) {
        Messages::warning(this, error);
        return;
    }
    WorkingLine line;
    line.product = WorkingLine::GenericProduct;
    line.name = m_name->text().trimmed();
    line.quantity = *quantity;
    // With the portion on, the line's price is the share of the typed price given by the context's
    // portionPercent; otherwise it is the typed price itself. No currency conversion is applied
    // either way.
    line.price = m_portion
                     ? LinePricing{.portionPercent = m_context.portionPercent}.portionOf(*price)
                     : *price;
    // Size is checked before recompute, so a quantity and price that are too large are refused
    // before the line's value is worked out.
    if (!line.fits()) {
        Messages::warning(this, WorkingLine::tooLargeMessage());
        return;
    }
    line.recompute();
    // The free comment is stored as typed, without trimming.
    line.comment = m_comment->text();
    line.standardComment = m_standardComment;
    line.portion = m_portion;
    try {
        // On a DbError m_saved stays 0 and the dialog stays open.
        m_saved = WorkingLineStore::insert(m_context.db, m_context.owner, line, m_context.userId);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    accept();
}

} // namespace quendra
