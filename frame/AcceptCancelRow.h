#pragma once

#include <QPushButton>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace quendra {

// The "&Aceptar" / "&Cancelar" pair at the right of a row, named cmdAceptar and
// cmdCancelar as in every window of the suite.
struct AcceptCancelRow
{
    QHBoxLayout *layout;
    QPushButton *accept;
    QPushButton *cancel;
};

AcceptCancelRow makeAcceptCancelRow(QWidget *owner);

template <class Window>
AcceptCancelRow acceptCancelRow(Window *owner, void (Window::*onAccept)(),
                                void (Window::*onCancel)())
{
    const AcceptCancelRow row = makeAcceptCancelRow(owner);
    QObject::connect(row.accept, &QPushButton::clicked, owner, onAccept);
    QObject::connect(row.cancel, &QPushButton::clicked, owner, onCancel);
    return row;
}

} // namespace quendra
