/*
 * A key filter owned by the line edit catches Return and the keypad's Enter and moves focus to the
 * next widget, swallowing the key so the dialog's default button never sees it.
 */
#include "EnterMovesOn.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace quendra {

namespace {

class EnterFilter : public QObject
{
public:
    EnterFilter(QLineEdit *from, QWidget *next) : QObject(from), m_next(next) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_next) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Guarded pointer: once the next widget is destroyed it reads null and the filter lets every
    // key through.
    QPointer<QWidget> m_next;
};

} // namespace

void enterMovesOn(QLineEdit *from, QWidget *next)
{
    from->installEventFilter(new EnterFilter(from, next));
}

} // namespace quendra
