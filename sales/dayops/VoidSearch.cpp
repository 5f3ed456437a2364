/*
 * Small search window tied to a VoidWindow: the typed dispatch text goes to that window's
 * moveToDispatch, from the button or from Enter in the field. The list is held by QPointer, so a
 * search left open after the list has gone does nothing.
 */
#include "VoidSearch.h"

#include "VoidWindow.h"
#include "frame/DbError.h"
#include "frame/Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

VoidSearch::VoidSearch(VoidWindow *list, QWidget *parent) : QWidget(parent), m_list(list)
{
    setObjectName(u"TfrmBus_AFAC"_s);
    setWindowTitle(u"Facturas - Buscar"_s);
    auto *layout = new QHBoxLayout(this);
    auto *label = new QLabel(u"Despacho:"_s, this);
    txtDespacho = new QLineEdit(this);
    txtDespacho->setObjectName(u"txtDespacho"_s);
    txtDespacho->setMaxLength(20);
    txtDespacho->setMinimumWidth(150);
    label->setBuddy(txtDespacho);
    cmdBuscar = new QPushButton(u"&Buscar"_s, this);
    cmdBuscar->setObjectName(u"cmdBuscar"_s);
    layout->addWidget(label);
    layout->addWidget(txtDespacho, 1);
    layout->addWidget(cmdBuscar);
    connect(cmdBuscar, &QPushButton::clicked, this, &VoidSearch::runSearch);
    // The filter lets Enter in the field run the search.
    txtDespacho->installEventFilter(this);
}

void VoidSearch::runSearch()
{
    // An invoice being voided keeps the list where it is.
    if (!m_list || !m_list->isEnabled())
        return;
    const QString dispatch = txtDespacho->text().trimmed();
    // Blank input, spaces included, is ignored without a message.
    if (dispatch.isEmpty())
        return;
    try {
        if (!m_list->moveToDispatch(dispatch))
            Messages::information(this,
                                  u"No hay Facturas por anular con el Despacho: "_s + dispatch);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

bool VoidSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the key release; the event still goes on to the base filter, so the field receives
    // it as usual.
    if (watched == txtDespacho && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            runSearch();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quendra
