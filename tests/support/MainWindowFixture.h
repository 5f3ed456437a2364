#pragma once

#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "frame/Clock.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <memory>

// What the window suites of a program share: a program folder with the
// shipped report templates, a
// recording message responder, a fixed clock and, once a suite starts it, the
// program's main window, closed and gone before the folder is.
template <typename MainWindow> class MainWindowFixture
{
public:
    explicit MainWindowFixture(const QDateTime &now)
    {
        quendra::Clock::setFixed(now);
        m_folder = std::make_unique<ProgramFolder>();
        m_messages = std::make_unique<RecordingResponder>();
        if (!m_folder->unavailable().isEmpty())
            return;
        m_folder->installReportTemplates();
    }
    ~MainWindowFixture()
    {
        if (m_main) {
            m_main->setTerminateHandler([] {});
            m_main->close();
        }
        settle();
        m_main.reset();
        settle();
        m_messages.reset();
        m_folder.reset();
        quendra::Clock::reset();
    }
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    QString unavailable() const { return m_folder->unavailable(); }
    ProgramFolder &folder() { return *m_folder; }
    QSqlDatabase db() const { return m_folder->db(); }
    RecordingResponder &messages() { return *m_messages; }
    MainWindow &main() { return *m_main; }

    // Triggers the menu entry and returns the window it opened, if any.
    template <typename Window> Window *open(const QString &entry)
    {
        const QList<Window *> before = m_main->template findChildren<Window *>();
        m_main->entry(entry)->trigger();
        settle();
        for (Window *w : m_main->template findChildren<Window *>()) {
            if (!before.contains(w))
                return w;
        }
        return nullptr;
    }

    // Windows closed or deleted later are gone.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // What a printed PDF says, as pdftotext lays it out.
    static QString pdfText(const QString &path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), path, QStringLiteral("-")});
        if (!p.waitForFinished(30000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

protected:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingResponder> m_messages;
    std::unique_ptr<MainWindow> m_main;
};

#define REQUIRE_FIXTURE(f)                                                                         \
    do {                                                                                           \
        if (!(f).unavailable().isEmpty())                                                          \
            QSKIP(qPrintable((f).unavailable()));                                                  \
    } while (false)
