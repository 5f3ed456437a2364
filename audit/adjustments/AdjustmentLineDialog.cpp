/*
 * Edits one line of a shift adjustment: a product found by its code, a signed quantity and
 * required observations. findProduct resolves the typed code and refuses unknown products and
 * products already on the adjustment. acceptChanges runs findProduct under the Guard flag,
 * validates, inserts a new line under the working id or updates a stored one, then closes.
 * closeEvent emits closed(saved) once, so the listener learns whether anything was written.
 */
#include "AdjustmentLineDialog.h"

#include "frame/AcceptCancelRow.h"

#include "adjustments/AdjustmentTexts.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace quendra {

AdjustmentLineDialog::AdjustmentLineDialog(MainWindowBase &main, AdjustmentLine line,
                                           int adjustmentId, int workingId, QWidget *parent)
    : QWidget(parent), m_main(main), m_line(std::move(line)), m_adjustmentId(adjustmentId),
      m_workingId(workingId)
{
    setObjectName(u"TfrmMan_PACT2"_s);
    setWindowTitle(m_line.lineId == 0 ? u"Productos - Añadir"_s : u"Productos - Modificar"_s);
    // PDT_Ant lets findProduct accept the line's own product again without calling it a duplicate.
    PDT_Ant = m_line.product;
    // Modifying starts with an empty code: the line keeps its product unless
    // another code is typed.
    m_code = new QLineEdit;
    m_code->setObjectName(u"txtCodigo"_s);
    m_find = new QPushButton(u"Buscar"_s);
    m_find->setObjectName(u"cmdBuscar"_s);
    m_quantity = new QSpinBox;
    m_quantity->setObjectName(u"txtCantidad"_s);
    // The full 16-bit signed range, so negative quantities are allowed.
    m_quantity->setRange(-32768, 32767);
    m_quantity->setValue(m_line.quantity);
    m_reasons = new QPlainTextEdit(m_line.reasons);
    m_reasons->setObjectName(u"txtObservaciones"_s);
    // Tab moves focus away instead of typing a tab character into the observations.
    m_reasons->setTabChangesFocus(true);
    const AcceptCancelRow decision = makeAcceptCancelRow(this);
    m_accept = decision.accept;
    m_cancel = decision.cancel;
    connect(m_find, &QPushButton::clicked, this, &AdjustmentLineDialog::findProduct);
    connect(m_accept, &QPushButton::clicked, this, &AdjustmentLineDialog::acceptChanges);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    // Leaving the code looks it up, unless the dialog is closing after its save.
    connect(m_code, &QLineEdit::editingFinished, this, [this] {
        // After a save m_saved is set, and during hiding the dialog is not visible. In both cases
        // the lookup is skipped.
        if (!m_saved && isVisible())
            findProduct();
    });
    // Each of the three fields goes through eventFilter, which turns Enter into a move to the next
    // field.
    for (QWidget *w : {static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_quantity),
                       static_cast<QWidget *>(m_reasons)})
        w->installEventFilter(this);

    auto *code = new QHBoxLayout;
    code->addWidget(m_code);
    code->addWidget(m_find);
    auto *form = new QFormLayout;
    form->addRow(u"Codigo:"_s, code);
    form->addRow(u"Cantidad:"_s, m_quantity);
    form->addRow(u"Observaciones:"_s, m_reasons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(decision.layout);
    resize(400, 260);
}

// Returning true consumes the Enter key, so the watched widget never handles it. All other keys
// and objects go to the base filter.
bool AdjustmentLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter walks code -> quantity -> observations -> "&Aceptar".
            if (watched == m_code)
                m_quantity->setFocus();
            else if (watched == m_quantity)
                m_reasons->setFocus();
            else if (watched == m_reasons)
                m_accept->setFocus();
            else
                return QWidget::eventFilter(watched, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Clears the code and the product and drops Guard, so an acceptChanges that is running stops
// before saving.
void AdjustmentLineDialog::refuse(const QString &text)
{
    m_code->clear();
    m_line.product = 0;
    Guard = false;
    Messages::error(this, text);
}

// An empty code returns without touching Guard, so acceptChanges continues with the product the
// line already has. productByCode yields 0 when no product matches. Example: editing a line of
// product 12 and typing product 12's code again passes, while the code of product 15 already on
// the adjustment is refused.
void AdjustmentLineDialog::findProduct()
{
    const QString code = m_code->text().trimmed();
    if (code.isEmpty())
        return;
    try {
        const int product = AdjustmentStore::productByCode(m_main.database(), code);
        if (product == 0) {
            refuse(u"No se encontro el Producto"_s);
            return;
        }
        if (product != PDT_Ant &&
            AdjustmentStore::hasProduct(m_main.database(), m_adjustmentId, m_workingId, product)) {
            refuse(u"Este producto ya fue agregado"_s);
            return;
        }
        m_line.product = product;
    } catch (const DbError &e) {
        // A database error also stops acceptChanges, but the typed code and current product stay
        // as they were.
        Guard = false;
        Messages::error(this, e.userText());
    }
}

// Guard is reset first, so only a refusal or error in this call's lookup stops the save. Example:
// a new line with an empty code keeps product 0 and ends at "No se encontro el Producto".
void AdjustmentLineDialog::acceptChanges()
{
    Guard = true;
    findProduct();
    if (!Guard)
        return;
    if (m_reasons->toPlainText().trimmed().isEmpty()) {
        Messages::error(this, adjustmenttexts::NoReasons);
        return;
    }
    // A line always names a product.
    if (m_line.product == 0) {
        Messages::error(this, u"No se encontro el Producto"_s);
        return;
    }
    m_line.quantity = m_quantity->value();
    m_line.reasons = m_reasons->toPlainText();
    try {
        // New lines go under m_workingId, not m_adjustmentId, with IDU_Act as creator. Stored
        // lines only record who changed them.
        if (m_line.lineId == 0) {
            m_line.adjustment = m_workingId;
            m_line.createdBy = m_main.IDU_Act;
            AdjustmentStore::addLine(m_main.database(), m_line);
        } else {
            m_line.changedBy = m_main.IDU_Act;
            AdjustmentStore::updateLine(m_main.database(), m_line);
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // m_saved is set before close(), so the editingFinished handler skips its lookup and closed
    // reports true.
    m_saved = true;
    close();
}

// m_closedSignalled keeps closed from being emitted twice if the window closes more than once.
void AdjustmentLineDialog::closeEvent(QCloseEvent *event)
{
    if (!m_closedSignalled) {
        m_closedSignalled = true;
        emit closed(m_saved);
    }
    QWidget::closeEvent(event);
}

} // namespace quendra
