/*
 * Provides a dialog for adding or editing working order lines, with three catalog grids
 * (classification, presentation, product) stacked on the left and a line editor on the right.
 * startAdding opens the classification grid, and each tap narrows the choice until a product fills
 * m_line. startEditing instead reads one stored line and hides the grids. m_open is the stack of
 * opened grids; only its top is enabled and shown. Accepting the line reprices it if the screen's
 * rules require it, then stores it and emits lineSaved. After that the dialog closes in edit mode,
 * or starts a fresh line in add mode.
 */
#include "KeypadWindow.h"

#include "CatalogReader.h"
#include "LinePricing.h"
#include "StandardCommentDialog.h"
#include "StockWarning.h"
#include "WorkingLineStore.h"
#include "frame/Clock.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/widgets/Keypad.h"
#include "frame/widgets/KeypadLineEditor.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QString EditorCaption = u"Teclado en Pantalla - Comentarios"_s;
const QString StaleLine =
    u"La linea fue modificada o eliminada en otra estacion; no se guardaron los cambios."_s;

// WorkingLine holds only the standard comment's id, so its name is passed in separately from
// m_commentName.
KeypadLine shownLine(const WorkingLine &line, const QString &commentName)
{
    KeypadLine k;
    k.product = line.product;
    k.productName = line.name;
    k.quantity = line.quantity;
    k.comment = line.comment;
    k.standardComment = line.standardComment;
    k.standardCommentName = commentName;
    k.portion = line.portion;
    k.starter = line.starter;
    return k;
}

} // namespace

// m_rules comes from the context's screen and decides the object names, the editor's toggles and
// the pricing and zone behaviour below.
KeypadWindow::KeypadWindow(const OrderEntryContext &context, KitchenZoneMemory &zones,
                           QWidget *parent)
    : QDialog(parent), m_context(context), m_rules(OrderScreenRules::of(context.screen)),
      m_zones(zones)
{
    setObjectName(m_rules.keypadName(4));
    setWindowTitle(EditorCaption);

    m_gridPanel = new QWidget(this);
    auto *gridLayout = new QVBoxLayout(m_gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridCaption = new QLabel(m_gridPanel);
    m_gridCaption->setObjectName(u"lblTeclado"_s);
    QFont bold = m_gridCaption->font();
    bold.setBold(true);
    m_gridCaption->setFont(bold);
    m_stack = new QStackedWidget(m_gridPanel);
    gridLayout->addWidget(m_gridCaption);
    gridLayout->addWidget(m_stack, 1);
    // The grids are numbered 1 to 3 for their object names. Each grid's chosen signal goes to the
    // handler for its level.
    m_grids[0] = makeGrid(1, u"NOM_PPP"_s, u"ID_PPP"_s, u"APL_PPP"_s);
    m_grids[1] = makeGrid(2, u"NOM_PPS"_s, u"ID_PPS"_s, u"APL_PPS"_s);
    m_grids[2] = makeGrid(3, u"NOM_PDT"_s, u"ID_PDT"_s, u"APL_PDT"_s, u"PRC_PDT"_s);
    connect(m_grids[0], &Keypad::chosen, this, &KeypadWindow::chooseClassification);
    connect(m_grids[1], &Keypad::chosen, this, &KeypadWindow::choosePresentation);
    connect(m_grids[2], &Keypad::chosen, this, &KeypadWindow::chooseProduct);

    // The quantity is a whole number between 0 and WorkingLineStore::MaxQuantity, and the comment
    // is limited to 50 characters.
    m_editor = new KeypadLineEditor({.portionToggle = m_rules.portionToggle,
                                     .starterToggle = m_rules.starterToggle,
                                     .quantityRule = KeypadLineEditor::QuantityRule::Positive},
                                    this);
    m_editor->setObjectName(u"pnlLinea"_s);
    m_editor->txtCantidad()->setDecimals(0);
    m_editor->txtCantidad()->setRange(0, WorkingLineStore::MaxQuantity);
    m_editor->txtComentario()->setMaxLength(50);
    m_editor->setMinimumWidth(320);
    connect(m_editor, &KeypadLineEditor::accepted, this, &KeypadWindow::saveLine);
    connect(m_editor, &KeypadLineEditor::commentsRequested, this,
            &KeypadWindow::chooseStandardComment);
    // Closing the editor rejects the whole dialog, the same as closing the bottom grid.
    connect(m_editor, &KeypadLineEditor::closed, this, &QDialog::reject);
    // Enter accepts the line; it never taps a grid button by chance.
    for (QPushButton *button : m_gridPanel->findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // The editor's accept button is the dialog's default, so Enter saves the line.
    if (auto *accept = m_editor->findChild<QPushButton *>(u"cmdAceptar"_s))
        accept->setDefault(true);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_gridPanel, 1);
    layout->addWidget(m_editor);
}

// The size it likes, or what the screen has: it opens as a window of its own.
void KeypadWindow::resizeWithinScreen(const QSize &wanted)
{
    // Uses the parent's screen when there is a parent. With no screen at all, the wanted size is
    // used unchanged. For example, wanting 1240x620 with 1024x740 available gives 1024x620.
    const QScreen *shown = parentWidget() ? parentWidget()->screen() : screen();
    const QSize room = shown ? shown->availableGeometry().size() : wanted;
    resize(wanted.boundedTo(room));
}

// Every grid sends closeRequested to closeTopGrid, so closing any grid pops the grid stack.
Keypad *KeypadWindow::makeGrid(int number, const QString &captionColumn, const QString &keyColumn,
                               const QString &flagColumn, const QString &priceColumn)
{
    Keypad::Options options;
    options.objectName = m_rules.keypadName(number);
    options.captionColumn = captionColumn;
    options.keyColumn = keyColumn;
    options.flagColumn = flagColumn;
    options.priceColumn = priceColumn;
    // Beside the line editor, six a row within 1024 pixels.
    options.buttonWidth = 88;
    // Past the last row a button is blank and does nothing.
    options.filler = Keypad::Filler::Blank;
    options.emptyCaption = QString();
    auto *grid = new Keypad(m_context.db, options, m_stack);
    m_stack->addWidget(grid);
    connect(grid, &Keypad::closeRequested, this, &KeypadWindow::closeTopGrid);
    return grid;
}

// The zone memory, line, comment name and editor are reset before the grid loads. If the load
// fails, the message has already been shown, false is returned and no resize happens.
bool KeypadWindow::startAdding()
{
    m_mode = Mode::AddLines;
    m_zones.startAdding();
    m_line = WorkingLine();
    m_commentName.clear();
    showLine();
    if (!openGrid(classificationGrid(), u"Teclado en Pantalla - Productos (Clasificacion)"_s,
                  CatalogReader::classificationsSql(), {}))
        return false;
    resizeWithinScreen(QSize(1240, 620));
    return true;
}

// A line that no longer exists gets the stale-line message and false. Otherwise the grids are
// hidden, and the quantity is focused and selected ready for typing.
bool KeypadWindow::startEditing(qint64 lineId)
{
    m_mode = Mode::EditLine;
    try {
        const std::optional<WorkingLine> stored = WorkingLineStore::read(m_context.db, lineId);
        if (!stored) {
            Messages::error(this, StaleLine);
            return false;
        }
        m_line = *stored;
        m_commentName = CatalogReader::commentName(m_context.db, m_line.standardComment);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    m_gridPanel->hide();
    setWindowTitle(EditorCaption);
    showLine();
    m_editor->txtCantidad()->setFocus();
    m_editor->txtCantidad()->selectAll();
    resizeWithinScreen(QSize(520, 420));
    return true;
}

// The grid is loaded before it is pushed, so a failed load leaves m_open and the visible grid as
// they were. removeAll keeps a grid from appearing twice when it is reopened. For example,
// [classification, presentation] plus product becomes [classification, presentation, product],
// with presentation disabled.
bool KeypadWindow::openGrid(Keypad *grid, const QString &caption, const QString &sql,
                            const QVariantList &binds)
{
    try {
        grid->load(sql, binds);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    grid->setWindowTitle(caption);
    m_open.removeAll(grid);
    // The grid below waits until this one closes.
    if (!m_open.isEmpty())
        m_open.constLast()->setEnabled(false);
    m_open.append(grid);
    showTopGrid();
    return true;
}

// Re-enables the top grid, since it may have been disabled while another grid sat above it.
void KeypadWindow::showTopGrid()
{
    Keypad *top = topGrid();
    if (!top)
        return;
    top->setEnabled(true);
    m_stack->setCurrentWidget(top);
    m_gridCaption->setText(top->windowTitle());
    setWindowTitle(top->windowTitle());
}

// Closing the only remaining grid closes the dialog. Otherwise the grid below becomes the top and
// is enabled again.
void KeypadWindow::closeTopGrid()
{
    if (m_open.size() <= 1) {
        reject();
        return;
    }
    m_open.removeLast();
    showTopGrid();
}

// A classification that no longer exists is ignored without a message.
void KeypadWindow::chooseClassification(const QVariant &id)
{
    std::optional<CatalogReader::Classification> c;
    try {
        c = CatalogReader::classification(m_context.db, id.toInt());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    if (!c)
        return;
    if (m_rules.extraIngredients)
        m_zones.classificationChosen(c->name);
    m_classification = c->id;
    // A directDetail classification opens its products under presentation 1 and skips the
    // presentation grid.
    if (c->directDetail) {
        openGrid(productGrid(),
                 u"Teclado en Pantalla - Productos (Detalles) ["_s + c->name + u"]"_s,
                 CatalogReader::productsSql(), {c->id, 1});
    } else {
        openGrid(presentationGrid(),
                 u"Teclado en Pantalla - Catalogo de Productos ["_s + c->name + u"]"_s,
                 CatalogReader::presentationsSql(), {c->id});
    }
}

void KeypadWindow::choosePresentation(const QVariant &id)
{
    try {
        // m_classification is the one chosen last, which is the classification whose presentations
        // are shown.
        const auto p = CatalogReader::presentation(m_context.db, m_classification, id.toInt());
        if (!p)
            return;
        // A default presentation sells its first product directly without opening a grid. If it
        // has no products, the tap does nothing.
        if (p->defaultProduct) {
            if (const auto product =
                    CatalogReader::firstProduct(m_context.db, p->classification, p->id))
                putProduct(*product);
            return;
        }
        openGrid(productGrid(),
                 u"Teclado en Pantalla - Productos (Detalles) ["_s + p->name + u"]"_s,
                 CatalogReader::productsSql(), {p->classification, p->id});
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

void KeypadWindow::chooseProduct(const QVariant &id)
{
    try {
        putProduct(id.toInt());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

void KeypadWindow::putProduct(int productId)
{
    const std::optional<CatalogReader::Product> product =
        CatalogReader::product(m_context.db, productId);
    if (!product)
        return;
    // What is typed in the editor is taken into m_line first, so a tap does not lose the typed
    // comment, portion or quantity.
    takeTyped(m_editor->line());
    const bool sameProduct = m_line.product == product->id;
    // Tapping the same product again adds one to the current quantity; for example, a typed 2
    // becomes 3. A different product starts again at 1.
    m_line.quantity = sameProduct ? m_line.quantity + 1 : 1;
    m_line.product = product->id;
    m_line.name = product->displayName;
    // Another tap on the same product keeps the line where it is going.
    if (!m_rules.kitchenZones)
        m_line.kitchenZone = 0;
    else if (!sameProduct)
        m_line.kitchenZone = m_zones.zoneFor(product->kitchenZone);
    m_line.price = product->price;
    m_line.recompute();
    showLine();
    // A low-stock level is only reported in a message; the line keeps the product.
    if (product->checkStock) {
        // The working date is used when the context has a valid one; otherwise today's date is
        // used.
        const QDate day = m_context.workingDate.isValid() ? m_context.workingDate : Clock::today();
        const StockWarning::Level level =
            StockWarning::check(m_context.db, product->id, product->minimum, day);
        if (level != StockWarning::Level::Enough)
            Messages::error(this, StockWarning::message(level));
    }
}

void KeypadWindow::takeTyped(const KeypadLine &typed)
{
    // The editor's quantity is rounded; for example, 2.6 becomes 3.
    m_line.quantity = qRound(typed.quantity);
    m_line.comment = typed.comment;
    m_line.standardComment = typed.standardComment.toInt();
    m_commentName = typed.standardCommentName;
    m_line.portion = typed.portion;
    // starter stays false unless the screen's rules show the starter toggle.
    m_line.starter = m_rules.starterToggle && typed.starter;
}

void KeypadWindow::showLine()
{
    m_editor->setLine(shownLine(m_line, m_commentName));
}

// Works on the caller's copy. A pricing error or a line that fails fits() shows a warning and
// returns false, leaving m_line as it was typed.
bool KeypadWindow::priceForSaving(WorkingLine &line)
{
    if (m_rules.repriceOnAccept) {
        // A line whose product is not in the catalog (a generic one) keeps
        // the price it was typed with.
        if (const auto product = CatalogReader::product(m_context.db, line.product)) {
            // The unit price is derived from the catalog price, the line's portion, the portion
            // percentage and the context's currency and rates.
            const LinePricing pricing{.portionPercent = m_context.portionPercent,
                                      .currency = m_context.currency,
                                      .rates = m_context.rates};
            QString error;
            const std::optional<Money> price =
                pricing.unitPrice(product->price, line.portion, &error);
            if (!price) {
                Messages::warning(this, error);
                return false;
            }
            line.price = *price;
            line.name = product->displayName;
        }
    }
    if (!line.fits()) {
        Messages::warning(this, WorkingLine::tooLargeMessage());
        return false;
    }
    line.recompute();
    return true;
}

void KeypadWindow::saveLine(const KeypadLine &typed)
{
    takeTyped(typed);
    // Saving works on a copy, so a refused or failed save keeps the typed values in m_line for
    // another try.
    WorkingLine line = m_line;
    qint64 id = line.id;
    try {
        if (!priceForSaving(line))
            return;
        if (line.isStored()) {
            // A false result from update means the stored line has changed since it was read. The
            // dialog is then rejected rather than kept open on stale data.
            if (!WorkingLineStore::update(m_context.db, line, m_context.userId)) {
                Messages::error(this, StaleLine);
                reject();
                return;
            }
        } else {
            id = WorkingLineStore::insert(m_context.db, m_context.owner, line, m_context.userId);
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    emit lineSaved(id);
    if (m_mode == Mode::EditLine) {
        accept();
        return;
    }
    // The next line starts empty, with the classifications in front again.
    m_line = WorkingLine();
    m_commentName.clear();
    showLine();
    // Any grids above the classifications are dropped. showTopGrid re-enables the classification
    // grid, which was disabled while the others were open.
    m_open = {classificationGrid()};
    showTopGrid();
}

void KeypadWindow::chooseStandardComment()
{
    const auto choice = StandardCommentDialog::ask(m_context.db, m_rules.keypadName(5), this);
    if (choice)
        m_editor->setStandardComment(choice->id, choice->name);
    // Called whether or not a comment was chosen, so the editor always learns that the comment
    // dialog has closed.
    m_editor->commentsClosed();
}

} // namespace quendra
