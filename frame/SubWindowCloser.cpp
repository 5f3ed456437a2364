/*
 * Ties an MDI frame to its contents. A watcher owned by the frame filters the contents' Close
 * events and, once the event loop has settled the close, closes the frame if the contents are
 * hidden or destroyed.
 */
#include "SubWindowCloser.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace quendra {

namespace {

class ContentsWatcher : public QObject
{
public:
    ContentsWatcher(QMdiSubWindow *frame, QWidget *contents)
        : QObject(frame), m_frame(frame), m_contents(contents)
    {
        contents->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The close may still be refused (a question answered No): look once it
        // is decided.
        if (watched == m_contents && event->type() == QEvent::Close)
            QTimer::singleShot(0, m_frame, [this] { closeIfEmpty(); });
        return QObject::eventFilter(watched, event);
    }

private:
    void closeIfEmpty()
    {
        if (m_frame && m_frame->isVisible() && (!m_contents || m_contents->isHidden()))
            m_frame->close();
    }

    QPointer<QMdiSubWindow> m_frame;
    QPointer<QWidget> m_contents;
};

} // namespace

void closeFrameWithContents(QMdiSubWindow *frame)
{
    if (frame && frame->widget())
        new ContentsWatcher(frame, frame->widget());
}

} // namespace quendra
