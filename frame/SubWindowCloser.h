#pragma once

class QMdiSubWindow;

namespace quendra {

// A window that closes itself ("&Aceptar", "&Facturar", "&Cancelar") takes its
// MDI frame along; otherwise an empty maximised frame would hide the window
// under it.
void closeFrameWithContents(QMdiSubWindow *frame);

} // namespace quendra
