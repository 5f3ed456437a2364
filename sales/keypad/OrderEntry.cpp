/*
 * Runs each of an invoice screen's entry windows modally and reports the outcome through signals.
 * A call that opens a window holds the screen disabled, creates the window through over() so it
 * takes input, runs it with run(), and reads the result into a local variable from a lambda on
 * accepted. When run() reports that this object died during the modal loop, the call returns at
 * once and emits nothing; otherwise it releases the hold and closed() comes last. Every keypad
 * window opened here shares the one kitchen zone memory.
 */
#include "OrderEntry.h"

#include "KeypadWindow.h"
#include "OrderScreenRules.h"
#include "dialogs/DiscountDialog.h"
#include "dialogs/EditorDialog.h"
#include "dialogs/GenericProductDialog.h"
#include "dialogs/LastOrderDialog.h"
#include "dialogs/ProductByCodeDialog.h"
#include "dialogs/ProductOptionsDialog.h"
#include "dialogs/SubCustomerEditor.h"
#include "dialogs/UnlockDialog.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/ModalGuard.h"

using namespace Qt::StringLiterals;

namespace quendra {

// Keeps the screen disabled while its windows run, when it was not already.
class OrderEntry::ScreenHold
{
public:
    // Only takes the screen if it is enabled, so a hold made while another already has it never
    // re-enables the screen on release.
    explicit ScreenHold(QWidget *screen) : m_screen(screen)
    {
        if (m_screen && m_screen->isEnabled()) {
            m_screen->setEnabled(false);
            m_held = true;
        }
    }
    ~ScreenHold() { release(); }
    ScreenHold(const ScreenHold &) = delete;
    ScreenHold &operator=(const ScreenHold &) = delete;

    // Clears m_held so the destructor after an explicit release does nothing; the QPointer is null
    // when the screen was deleted during a run.
    void release()
    {
        if (m_held && m_screen)
            m_screen->setEnabled(true);
        m_held = false;
    }

private:
    QPointer<QWidget> m_screen;
    bool m_held = false;
};

OrderEntry::OrderEntry(QWidget *screen) : QObject(screen), m_screen(screen) {}

template <class Dialog> Dialog *OrderEntry::over(Dialog *dialog)
{
    // A window opened over the disabled screen takes input itself, and so do
    // the messages it shows before it runs.
    dialog->setEnabled(true);
    return dialog;
}

bool OrderEntry::run(QDialog *dialog)
{
    // The object is a child of the screen, so deleting the screen while the dialog runs deletes it
    // too; the guard sees that, and callers then return without touching members.
    QPointer<OrderEntry> alive(this);
    ModalGuard::exec(dialog);
    return !alive.isNull();
}

bool OrderEntry::runKeypad(const OrderEntryContext &context, qint64 lineId)
{
    auto *window = over(new KeypadWindow(context, m_zones, m_screen));
    connect(window, &KeypadWindow::lineSaved, this, &OrderEntry::linesChanged);
    // A window that cannot start is deleted unshown and counts as ended normally, so the caller
    // still releases the screen and emits closed().
    if (!(lineId == 0 ? window->startAdding() : window->startEditing(lineId))) {
        delete window;
        return true;
    }
    return run(window);
}

void OrderEntry::addProducts(const OrderEntryContext &context)
{
    ScreenHold hold(m_screen);
    if (!runKeypad(context, 0))
        return;
    hold.release();
    emit closed();
}

void OrderEntry::modifyLine(const OrderEntryContext &context, qint64 lineId)
{
    ScreenHold hold(m_screen);
    if (lineId != 0 && !runKeypad(context, lineId))
        return;
    hold.release();
    emit closed();
}

void OrderEntry::addGeneric(const OrderEntryContext &context)
{
    ScreenHold hold(m_screen);
    const OrderScreenRules rules = OrderScreenRules::of(context.screen);
    if (rules.productByCode) {
        auto *byCode = over(new ProductByCodeDialog(context, m_screen));
        connect(byCode, &ProductByCodeDialog::lineSaved, this, &OrderEntry::linesChanged);
        if (!run(byCode))
            return;
        hold.release();
        emit closed();
        return;
    }
    // Normal runs the keypad and ends; any choice other than Generic, including None when the
    // options are cancelled, ends; an accepted generic product emits linesChanged() and shows the
    // options again, and a cancelled one ends.
    for (;;) {
        auto *options = over(new ProductOptionsDialog(rules.optionsName(), m_screen));
        auto choice = ProductOptionsDialog::Choice::None;
        // The lambda writes a local by reference; it fires when the dialog is accepted inside
        // run(), while that local still exists.
        connect(options, &QDialog::accepted, options,
                [&choice, options] { choice = options->choice(); });
        if (!run(options))
            return;
        if (choice == ProductOptionsDialog::Choice::Normal) {
            if (!runKeypad(context, 0))
                return;
            break;
        }
        if (choice != ProductOptionsDialog::Choice::Generic)
            break;
        auto *generic = over(new GenericProductDialog(context, m_screen));
        bool saved = false;
        connect(generic, &QDialog::accepted, generic, [&saved] { saved = true; });
        if (!run(generic))
            return;
        if (!saved)
            break;
        emit linesChanged();
    }
    hold.release();
    emit closed();
}

void OrderEntry::changeDiscount(const OrderEntryContext &context)
{
    ScreenHold hold(m_screen);
    auto *dialog = over(new DiscountDialog(context, m_screen));
    std::optional<invoicing::Rate> chosen;
    connect(dialog, &QDialog::accepted, dialog,
            [&chosen, dialog] { chosen = dialog->authorisedDiscount(); });
    if (!run(dialog))
        return;
    hold.release();
    if (chosen)
        emit discountChosen(*chosen);
    emit closed();
}

bool OrderEntry::unlock(const OrderEntryContext &context)
{
    std::optional<int> stamp;
    // With neither the bill printed nor the order sent there is nothing to unlock: the message,
    // closed(), and false.
    if (!context.billPrinted && !context.orderSent) {
        Messages::error(m_screen, u"Esta Factura no esta Bloqueada"_s);
    } else {
        ScreenHold hold(m_screen);
        auto *dialog = over(new UnlockDialog(context, m_screen));
        connect(dialog, &QDialog::accepted, dialog,
                [&stamp, dialog] { stamp = dialog->newChangeStamp(); });
        if (!run(dialog))
            return stamp.has_value();
        hold.release();
        if (stamp)
            emit unlocked(*stamp);
    }
    emit closed();
    return stamp.has_value();
}

void OrderEntry::addSubCustomer(const OrderEntryContext &context)
{
    SubCustomerEditor *editor = nullptr;
    // A DbError from the editor's constructor shows its text and skips the dialog; closed() still
    // follows with nothing added.
    try {
        editor = new SubCustomerEditor(context.db, context.customer);
    } catch (const DbError &e) {
        Messages::error(m_screen, e.userText());
    }
    int added = 0;
    if (editor) {
        ScreenHold hold(m_screen);
        editor->setActingUser(context.userId);
        auto *dialog =
            over(new EditorDialog(editor, OrderScreenRules::of(context.screen).subCustomerName(),
                                  u"Sub-Cliente - Añadir"_s, m_screen));
        connect(dialog, &QDialog::accepted, dialog,
                [&added, dialog] { added = dialog->postedKey().toInt(); });
        if (!run(dialog))
            return;
    }
    if (added != 0)
        emit subCustomerAdded(added);
    emit closed();
}

void OrderEntry::showLastOrder(const OrderEntryContext &context)
{
    int added = 0;
    if (context.subCustomer <= 0) {
        Messages::error(m_screen, u"Tiene que seleccionar un Sub-Cliente"_s);
    } else {
        ScreenHold hold(m_screen);
        auto *dialog = over(new LastOrderDialog(context, m_screen));
        if (!dialog->load()) {
            delete dialog;
        } else {
            connect(dialog, &QDialog::accepted, dialog,
                    [&added, dialog] { added = dialog->linesAdded(); });
            if (!run(dialog))
                return;
        }
    }
    if (added > 0)
        emit linesChanged();
    emit closed();
}

} // namespace quendra
