/*
 * Walks every menu entry of a main window and every window those entries open, handing each new
 * window to the visit callback and going further through editor buttons and configured openers.
 * around takes snapshots of the MDI subwindows and top-level widgets and runs the opener while a
 * 10 ms timer catches modal windows inside their own event loops. It then compares the snapshots
 * to find the new windows, visits and explores them, and closes them. m_path carries the current
 * path into visitModal, and m_messages.defaultAnswer is false while opening and true while
 * closing.
 */
#include "WindowTour.h"

#include "RecordingResponder.h"

#include "frame/MainWindowBase.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The frame's own entries end the session or the program.
const QStringList FrameEntries = {u"Usuarios1"_s, u"CerrarSesion1"_s, u"CambiardeUsuario1"_s,
                                  u"Salir1"_s};
// A list's buttons that open its editors.
const QStringList EditorButtons = {u"cmdAgregar"_s, u"cmdEditar"_s};
// Windows found at depth 3 are still visited but not explored further.
constexpr int MaxDepth = 3;

// Three rounds of delivering deferred deletions and processing events, so windows deleted later
// are gone and posted work has run before the window lists are compared.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Skips separators and frame entries and flattens submenus recursively; only leaf actions are
// collected.
void collectEntries(const QList<QAction *> &actions, QList<QAction *> &into)
{
    for (QAction *a : actions) {
        if (a->isSeparator() || FrameEntries.contains(a->objectName()))
            continue;
        if (QMenu *menu = a->menu())
            collectEntries(menu->actions(), into);
        else
            into << a;
    }
}

// Falls back to the class name when the widget has no object name.
QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

} // namespace

WindowTour::WindowTour(quendra::MainWindowBase &main, RecordingResponder &messages, Openers openers,
                       Visit visit)
    : m_main(main), m_messages(messages), m_openers(std::move(openers)), m_visit(std::move(visit))
{
}

void WindowTour::openEveryEntry()
{
    QList<QAction *> entries;
    collectEntries(m_main.menuBar()->actions(), entries);
    for (QAction *entry : std::as_const(entries)) {
        if (entry->isEnabled())
            around(entry->objectName(), [entry] { entry->trigger(); });
    }
}

void WindowTour::around(const QString &path, const std::function<void()> &open, int depth)
{
    QMdiArea *mdi = m_main.mdiArea();
    // Without an MDI area only top-level widgets are compared.
    const QList<QMdiSubWindow *> subsBefore = mdi ? mdi->subWindowList() : QList<QMdiSubWindow *>{};
    const QWidgetList topBefore = QApplication::topLevelWidgets();
    // around nests through explore, so the outer path is saved and restored at the end.
    const QString outer = m_path;
    m_path = path;
    QTimer modals;
    modals.setInterval(10);
    // The timer fires inside any modal loop that open() starts, so visitModal runs while the modal
    // is showing.
    QObject::connect(&modals, &QTimer::timeout, [this] { visitModal(); });
    modals.start();
    m_messages.defaultAnswer = false;
    open();
    settle();
    modals.stop();

    // QPointer is used because visiting or closing one window may delete another.
    QList<QPointer<QWidget>> opened;
    if (mdi) {
        for (QMdiSubWindow *sub : mdi->subWindowList()) {
            if (!subsBefore.contains(sub))
                opened << sub;
        }
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!topBefore.contains(w) && w->isVisible())
            opened << w;
    }
    for (const QPointer<QWidget> &w : std::as_const(opened)) {
        if (!w)
            continue;
        auto *sub = qobject_cast<QMdiSubWindow *>(w.data());
        // The visit receives the subwindow itself, while the path and further exploring use the
        // widget inside it.
        QWidget *inner = sub && sub->widget() ? sub->widget() : w.data();
        const QString here = path + u" > "_s + nameOf(inner);
        m_visit(w, here);
        if (depth < MaxDepth)
            explore(inner, here, depth + 1);
    }
    m_messages.defaultAnswer = true;
    for (const QPointer<QWidget> &w : std::as_const(opened)) {
        if (w)
            w->close();
        settle();
        // A window still visible after close is deleted outright.
        if (w && w->isVisible())
            delete w.data();
    }
    settle();
    m_path = outer;
}

void WindowTour::explore(QWidget *window, const QString &path, int depth)
{
    for (const QString &name : EditorButtons) {
        auto *button = window->findChild<QPushButton *>(name);
        if (button && button->isVisible() && button->isEnabled())
            around(
                path + u" > "_s + name, [button] { button->click(); }, depth);
    }
    // Each opener is its own around round, so its windows are closed before the next one runs.
    for (const auto &[className, open] : std::as_const(m_openers)) {
        if (window->inherits(className))
            around(
                path, [&open = open, window] { open(window); }, depth);
    }
}

// Runs inside the modal window's own loop: visit, then cancel it.
void WindowTour::visitModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    // The timer keeps firing while the modal is up, so each modal is visited only once.
    if (!modal || m_modalsSeen.contains(QPointer<QWidget>(modal)))
        return;
    m_modalsSeen << modal;
    settle();
    m_visit(modal, m_path + u" > "_s + nameOf(modal) + u" (modal)"_s);
    m_messages.defaultAnswer = true;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
    m_messages.defaultAnswer = false;
}
