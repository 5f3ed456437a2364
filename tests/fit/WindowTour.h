#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class RecordingResponder;

namespace quendra {
class MainWindowBase;
}

// Opens every window a program's menus reach, and the windows those open, and
// hands each one (while it is open) to `visit`; modal windows are visited and
// cancelled while they run. Questions asked on the way are answered "No", so
// opening changes nothing; closing answers "Yes".
class WindowTour
{
public:
    using Visit = std::function<void(QWidget *window, const QString &path)>;
    // The ways into further windows from a window of a given class (by
    // QObject::inherits), each tried in its own round.
    using Openers = QList<std::pair<const char *, std::function<void(QWidget *window)>>>;

    WindowTour(quendra::MainWindowBase &main, RecordingResponder &messages, Openers openers,
               Visit visit);

    // Every entry of the program's own menus.
    void openEveryEntry();
    // Runs `open`; visits, explores and closes every window it opened.
    void around(const QString &path, const std::function<void()> &open, int depth = 0);

private:
    void explore(QWidget *window, const QString &path, int depth);
    void visitModal();

    quendra::MainWindowBase &m_main;
    RecordingResponder &m_messages;
    Openers m_openers;
    Visit m_visit;
    QString m_path;
    QList<QPointer<QWidget>> m_modalsSeen;
};
