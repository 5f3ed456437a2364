#pragma once

#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "security/TfrmMen_Seg.h"

#include <QDate>
#include <memory>

namespace quendra {
class TfrmMan_USR;
class TfrmMan_USR2;
class TfrmCon_BTR;
} // namespace quendra

// A program folder with a fresh database, the report templates, a recording
// message responder and a fixed clock (15 March 2015, 10:00), plus the
// security program's main window logged in as a chosen user.
class SecurityFixture
{
public:
    static inline const QDate Today = QDate(2015, 3, 15);

    SecurityFixture();
    ~SecurityFixture();

    QString unavailable() const { return m_folder->unavailable(); }
    ProgramFolder &folder() { return *m_folder; }
    QSqlDatabase db() const { return m_folder->db(); }
    RecordingResponder &messages() { return *m_messages; }

    // Starts SEGURIDAD on the folder and logs this user in (a login log entry).
    quendra::TfrmMen_Seg &startAs(int userId);
    quendra::TfrmMen_Seg &main() { return *m_main; }

    quendra::TfrmMan_USR &openUserList();
    // The editor the list has open, if any.
    quendra::TfrmMan_USR2 *editor();
    quendra::TfrmCon_BTR *openLogQuery();

    void addLog(int userId, const QString &action, const QDate &date);
    int userCount() const;
    // Lets windows closed with deferred deletion go.
    static void settle();

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingResponder> m_messages;
    std::unique_ptr<quendra::TfrmMen_Seg> m_main;
};

#define REQUIRE_FIXTURE(f)                                                                         \
    do {                                                                                           \
        if (!(f).unavailable().isEmpty())                                                          \
            QSKIP(qPrintable((f).unavailable()));                                                  \
    } while (false)
