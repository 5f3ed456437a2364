/*
 * Edits one order line: product, quantity, free comment, standard comment and the portion and
 * starter flags. m_line holds the line, but quantity and comment live in their widgets, and line()
 * merges them back in. Each change first rebuilds m_line through line(), so typed values survive a
 * toggle, a new product or a chosen standard comment. Accepting validates the merged line and
 * emits accepted; the comments button stays disabled from a request until commentsClosed.
 */
#include "KeypadLineEditor.h"
#include "frame/AcceptCancelRow.h"

#include "WindowOpener.h"
#include "frame/Messages.h"
#include "frame/UppercaseEdit.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
// Captions for the portion and starter toggle buttons.
QString yesNo(bool flag)
{
    return flag ? u"SI"_s : u"NO"_s;
}
} // namespace

KeypadLineEditor::KeypadLineEditor(Options options, QWidget *parent)
    : QWidget(parent), m_options(options)
{
    setObjectName(u"TfrmTeP_FAC4"_s);
    setWindowTitle(u"Teclado en Pantalla - Comentarios"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_product = new QLineEdit(this);
    m_product->setObjectName(u"txtProducto"_s);
    m_product->setReadOnly(true);
    m_quantity = new QDoubleSpinBox(this);
    m_quantity->setObjectName(u"txtCantidad"_s);
    // Negative and zero quantities can be typed; acceptChanges rejects them under the chosen
    // QuantityRule.
    m_quantity->setRange(-999999, 999999);
    m_quantity->setDecimals(2);
    m_comment = new QLineEdit(this);
    m_comment->setObjectName(u"txtComentario"_s);
    forceUppercase(m_comment);
    m_standard = new QLineEdit(this);
    m_standard->setObjectName(u"txtComentario2"_s);
    m_standard->setReadOnly(true);
    m_portion = new QPushButton(this);
    m_portion->setObjectName(u"cmdPorcion"_s);
    m_starter = new QPushButton(this);
    m_starter->setObjectName(u"cmdEntrada"_s);
    form->addRow(u"Producto:"_s, m_product);
    // A finger cannot hit a spin box's thin arrows: large minus and plus.
    m_quantity->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto *quantityRow = new QHBoxLayout;
    auto *less = new QPushButton(u"\u2212"_s, this);
    less->setObjectName(u"cmdMenos"_s);
    auto *more = new QPushButton(u"+"_s, this);
    more->setObjectName(u"cmdMas"_s);
    for (QPushButton *step : {less, more}) {
        // Kept from becoming the default button, so Enter in a field does not press minus or plus.
        step->setAutoDefault(false);
        step->setStyleSheet(u"QPushButton { min-width: 48px; padding: 4px; font-size: 22px; "
                            u"font-weight: bold; }"_s);
    }
    // Each press moves by the spin box's single step, never set here, so Qt's default of 1.0
    // applies; values clamp to the range above.
    connect(less, &QPushButton::clicked, m_quantity, [this] { m_quantity->stepBy(-1); });
    connect(more, &QPushButton::clicked, m_quantity, [this] { m_quantity->stepBy(1); });
    quantityRow->addWidget(less);
    quantityRow->addWidget(m_quantity, 1);
    quantityRow->addWidget(more);
    auto *quantityLabel = new QLabel(u"Cantidad:"_s, this);
    quantityLabel->setBuddy(m_quantity);
    form->addRow(quantityLabel, quantityRow);
    form->addRow(u"Comentario:"_s, m_comment);
    form->addRow(u"Comentario2:"_s, m_standard);
    // A toggle left out of the form still keeps its value in m_line and is returned by line().
    if (m_options.portionToggle)
        form->addRow(u"Porcion:"_s, m_portion);
    else
        m_portion->hide();
    if (m_options.starterToggle)
        form->addRow(u"Entrada:"_s, m_starter);
    else
        m_starter->hide();
    layout->addLayout(form);
    m_comments = new QPushButton(u"C&omentarios"_s, this);
    m_comments->setObjectName(u"cmdComentarios"_s);
    const AcceptCancelRow buttons =
        acceptCancelRow(this, &KeypadLineEditor::acceptChanges, &KeypadLineEditor::cancelChanges);
    // On a row of its own, so the editor stays narrow beside the keypad.
    layout->addWidget(m_comments);
    layout->addLayout(buttons.layout);
    connect(m_portion, &QPushButton::clicked, this, &KeypadLineEditor::togglePortion);
    connect(m_starter, &QPushButton::clicked, this, &KeypadLineEditor::toggleStarter);
    connect(m_comments, &QPushButton::clicked, this, &KeypadLineEditor::openComments);
    // Starts with no product, quantity 1 and both toggles "NO".
    setLine(KeypadLine());
}

void KeypadLineEditor::setLine(const KeypadLine &line)
{
    // Fields without a widget, such as the product id and flags, exist only here.
    m_line = line;
    m_product->setText(line.productName);
    m_quantity->setValue(line.quantity);
    m_comment->setText(line.comment);
    m_standard->setText(line.standardCommentName);
    // Only the toggle captions need redrawing; the other widgets were set above.
    showToggles();
}

KeypadLine KeypadLineEditor::line() const
{
    // The widgets win over m_line for quantity and comment, so nothing typed is lost.
    KeypadLine line = m_line;
    line.quantity = m_quantity->value();
    line.comment = m_comment->text();
    return line;
}

void KeypadLineEditor::putProduct(const QVariant &id, const QString &name)
{
    // Reads the typed quantity first: with 3 typed, tapping the same product gives 4, while a
    // different product resets it to 1. The typed comment is kept either way.
    KeypadLine current = line();
    current.putProduct(id, name);
    setLine(current);
}

void KeypadLineEditor::setStandardComment(const QVariant &id, const QString &name)
{
    // Folds typed values into m_line before changing it, so m_line matches the window.
    m_line = line();
    m_line.standardComment = id;
    m_line.standardCommentName = name;
    m_standard->setText(name);
}

void KeypadLineEditor::showToggles()
{
    m_portion->setText(yesNo(m_line.portion));
    m_starter->setText(yesNo(m_line.starter));
}

void KeypadLineEditor::togglePortion()
{
    // Same folding as above before flipping the flag.
    m_line = line();
    m_line.portion = !m_line.portion;
    showToggles();
}

void KeypadLineEditor::toggleStarter()
{
    m_line = line();
    m_line.starter = !m_line.starter;
    showToggles();
}

void KeypadLineEditor::openComments()
{
    // Disabled until commentsClosed, so a second tap cannot request a second comments window.
    m_comments->setEnabled(false);
    emit commentsRequested();
}

void KeypadLineEditor::commentsClosed()
{
    m_comments->setEnabled(true);
}

void KeypadLineEditor::acceptChanges()
{
    KeypadLine current = line();
    // A line whose product is null or converts to 0 is refused.
    if (!current.hasProduct()) {
        Messages::error(this, u"Tiene que especificar un Producto"_s);
        return;
    }
    // Example: 0.5 passes Positive but fails AtLeastOne; 0 fails both.
    const bool validQuantity = m_options.quantityRule == QuantityRule::Positive
                                   ? current.quantity > 0
                                   : current.quantity >= 1;
    if (!validQuantity) {
        Messages::error(this, u"Tiene que especificar una Cantidad Valida"_s);
        return;
    }
    // An empty comment is emitted as a single space, never as empty text.
    if (current.comment.isEmpty())
        current.comment = u" "_s;
    // m_line is replaced only after both checks pass; the window stays open and the receiver of
    // accepted does the saving.
    m_line = current;
    emit accepted(current);
}

void KeypadLineEditor::cancelChanges()
{
    closeWindow(this);
}

void KeypadLineEditor::closeEvent(QCloseEvent *event)
{
    // closed is emitted on each close event this widget receives, after the base handler.
    QWidget::closeEvent(event);
    emit closed();
}

} // namespace quendra
