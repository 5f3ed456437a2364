#pragma once

#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"

#include <QAction>
#include <memory>

// A fresh program folder with VENTAS logged in as a cashier of the given
// group, the invoice windows on its menu, a fixed clock and recorded messages.
class SalesSession
{
public:
    explicit SalesSession(int group = 1);
    ~SalesSession();

    QString unavailable() const { return m_folder->unavailable(); }
    ProgramFolder &folder() { return *m_folder; }
    QSqlDatabase db() const { return m_folder->db(); }
    quendra::SalesMainWindow &main() { return *m_main; }
    RecordingResponder &messages() { return m_messages; }
    int userId() const { return m_userId; }

    // Triggers the menu entry and returns the window it opened, if any.
    template <class Window> Window *open(const QString &entryName)
    {
        m_main->entry(entryName)->trigger();
        return m_main->findChild<Window *>();
    }
    // Text of every PDF the reports wrote so far.
    QString printedText() const;
    int printedCount() const;

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<quendra::SalesMainWindow> m_main;
    RecordingResponder m_messages;
    int m_userId = 0;
};
