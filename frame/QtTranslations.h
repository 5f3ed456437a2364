#pragma once

class QCoreApplication;

namespace quendra {

// Qt's own texts (standard buttons such as "Sí", "No", "Cancelar", and its
// dialogs) in Spanish, from the translations the system installs beside Qt.
// Without them the programs run as they are, with Qt's English texts.
// Returns whether the translations were found.
bool installQtTranslations(QCoreApplication &app);

} // namespace quendra
