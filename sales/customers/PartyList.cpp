/*
 * Shared base of the customer and company windows: startForOrder begins an add and stores the
 * order screen's handback, editEnded drops it when the edit is not saved, and afterCommit delivers
 * the saved key once, closing the window when the texts ask for it.
 */
#include "PartyList.h"

#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"

#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace quendra {

PartyList::PartyList(MainWindowBase *main, Options options, OrderTexts orderTexts, QWidget *parent)
    : EditableList(main, std::move(options), parent), m_orderTexts(std::move(orderTexts))
{
}

void PartyList::bringForward(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        sub->showNormal();
        sub->setFocus();
    }
}

bool PartyList::startForOrder(PartyHandback handback)
{
    if (isEditing()) {
        Messages::information(this, m_orderTexts.busy);
        return false;
    }
    addNew();
    // addNew can leave the window out of edit mode, and then no handback is kept.
    if (!isEditing())
        return false;
    m_handback = std::move(handback);
    return true;
}

void PartyList::editEnded(bool saved)
{
    if (!saved)
        m_handback = {};
}

void PartyList::afterCommit(const QVariant &key, bool created)
{
    Q_UNUSED(created)
    if (!m_handback.pending())
        return;
    m_handback.deliver(key.toInt());
    if (m_orderTexts.closeAfterHandback)
        closeWindow(this);
}

} // namespace quendra
