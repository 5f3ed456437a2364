#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <optional>

namespace quendra {

class Keypad;

// "Teclado en Pantalla - Productos (Comentarios)": the standard comments of a
// line, one button each. A click chooses and closes; "&Cancelar" closes.
class StandardCommentDialog : public QDialog
{
    Q_OBJECT
public:
    struct Choice
    {
        int id = 0;
        QString name;
    };

    StandardCommentDialog(const QSqlDatabase &db, const QString &objectName,
                          QWidget *parent = nullptr);

    // Fills the grid; false (message shown) when the comments cannot be read.
    bool load();
    Keypad *grid() const { return m_grid; }
    std::optional<Choice> choice() const { return m_choice; }

    // Opens the dialog over `parent` and returns what was chosen.
    static std::optional<Choice> ask(const QSqlDatabase &db, const QString &objectName,
                                     QWidget *parent);

public slots:
    void choose(const QVariant &id);

private:
    Keypad *m_grid;
    std::optional<Choice> m_choice;
};

} // namespace quendra
