#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

// What a finger on a small touch screen cannot use in a window: a visible
// control outside `area` (global coordinates) or cut by its parent, a control
// lower than a fingertip, a button or label whose text does not fit it.
// Controls inside a scroll area's viewport are reachable by scrolling and only
// their scroll area is checked. A caption ("Cliente:") must be its field's
// buddy.
QStringList misfits(QWidget *window, const QRect &area);

// True when the window has a visible button that closes it ("Cerrar",
// "Cancelar", ...): a finger does not find a title bar's small close box.
bool hasCloseButton(QWidget *window);

// Touch targets are at least this high.
constexpr int FingerHeight = 44;
