/*
 * Shows the standard comments as a keypad grid and returns the one chosen. ask() builds the
 * dialog, loads the grid and runs it modally; it yields the comment's id and caption when a key is
 * pressed, and nothing when loading fails (after a message) or the dialog is cancelled.
 */
#include "StandardCommentDialog.h"

#include "CatalogReader.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/ModalGuard.h"
#include "frame/widgets/Keypad.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

StandardCommentDialog::StandardCommentDialog(const QSqlDatabase &db, const QString &objectName,
                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(u"Teclado en Pantalla - Productos (Comentarios)"_s);
    Keypad::Options options;
    options.objectName = u"grdComentarios"_s;
    options.caption = windowTitle();
    options.captionColumn = u"NOM_CMT"_s;
    options.keyColumn = u"ID_CMT"_s;
    options.flagColumn = u"APL_CMT"_s;
    options.closeName = u"cmdCancelar"_s;
    options.closeText = u"&Cancelar"_s;
    m_grid = new Keypad(db, options, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    connect(m_grid, &Keypad::chosen, this, &StandardCommentDialog::choose);
    connect(m_grid, &Keypad::closeRequested, this, &QDialog::reject);
    // Without auto-default, Enter does not press whichever grid button has focus.
    for (QPushButton *button : m_grid->findChildren<QPushButton *>())
        button->setAutoDefault(false);
    resize(960, 560);
}

bool StandardCommentDialog::load()
{
    try {
        m_grid->load(CatalogReader::commentsSql());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    return true;
}

void StandardCommentDialog::choose(const QVariant &id)
{
    // The caption is found by matching keys as integers; an id with no entry leaves the dialog
    // open.
    for (const Keypad::Entry &entry : m_grid->entries()) {
        if (entry.key.toInt() == id.toInt()) {
            m_choice = Choice{id.toInt(), entry.caption};
            accept();
            return;
        }
    }
}

std::optional<StandardCommentDialog::Choice>
StandardCommentDialog::ask(const QSqlDatabase &db, const QString &objectName, QWidget *parent)
{
    // Held by QPointer, which turns null if the dialog is destroyed, for instance with its parent,
    // during the modal run.
    QPointer<StandardCommentDialog> dialog = new StandardCommentDialog(db, objectName, parent);
    if (!dialog->load()) {
        delete dialog;
        return std::nullopt;
    }
    std::optional<Choice> chosen;
    // Set only on accept, which comes from choose().
    connect(dialog, &QDialog::accepted, dialog, [&chosen, dialog] { chosen = dialog->choice(); });
    ModalGuard::exec(dialog);
    return chosen;
}

} // namespace quendra
