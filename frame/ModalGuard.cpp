#include "ModalGuard.h"

#include "LabelBuddies.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace quendra {

namespace {

// Sits on the dialog's parent and every window around it while the dialog runs.
class CloseHold : public QObject
{
public:
    explicit CloseHold(QDialog *dialog) : m_dialog(dialog)
    {
        for (QWidget *w = dialog->parentWidget(); w; w = w->parentWidget())
            w->installEventFilter(this);
    }

    bool interrupted() const { return m_interrupted; }

    // The closes held back, asked again once the dialog is gone.
    void repeatHeldCloses()
    {
        for (const QPointer<QWidget> &window : std::as_const(m_held)) {
            if (window)
                QTimer::singleShot(0, window, [window] {
                    if (window)
                        window->close();
                });
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !watched->isWidgetType())
            return false;
        event->ignore();
        auto *window = static_cast<QWidget *>(watched);
        if (!m_held.contains(window))
            m_held.append(window);
        m_interrupted = true;
        if (m_dialog)
            m_dialog->reject();
        return true;
    }

private:
    QPointer<QDialog> m_dialog;
    QList<QPointer<QWidget>> m_held;
    bool m_interrupted = false;
};

} // namespace

int ModalGuard::exec(QDialog *dialog)
{
    QPointer<QDialog> alive(dialog);
    attachLabelBuddies(dialog);
    int result = Interrupted;
    {
        CloseHold hold(dialog);
        const int answer = dialog->exec();
        if (alive && !hold.interrupted())
            result = answer;
        // The filters go with `hold`, before any held close is repeated.
        hold.repeatHeldCloses();
    }
    delete alive.data();
    return result;
}

} // namespace quendra
