#pragma once

#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "security/SecurityMainWindow.h"

#include <QDate>
#include <memory>

namespace quendra {
class UserList;
class UserEditor;
class UserLogQuery;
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
    quendra::SecurityMainWindow &startAs(int userId);
    quendra::SecurityMainWindow &main() { return *m_main; }

    quendra::UserList &openUserList();
    // The editor the list has open, if any.
    quendra::UserEditor *editor();
    // What a new user needs besides the name under test: a full name, a
    // password of the least length and (when choosable) a group.
    static void fillRequired(quendra::UserEditor *editor);
    quendra::UserLogQuery *openLogQuery();

    void addLog(int userId, const QString &action, const QDate &date);
    int userCount() const;

    // The users the suites work with besides ADMIN (user 1).
    struct Staff
    {
        int auditor = 0;    // group 2
        int supervisor = 0; // group 3, password "super1", master key "LLAVE-SUPER"
        int waiter = 0;     // group 5 (MESERO), password "mesero1"
        int admin2 = 0;     // a second administrator, password "admin2"
    };
    Staff addStaff();
    // Every column of the user, by upper-case name; empty when there is none.
    QVariantMap userRow(int id) const;
    // Starts SEGURIDAD as actingUser and edits the target from the user list;
    // nullptr when the list refused (its message is recorded).
    quendra::UserEditor *editUser(int actingUser, int target);
    // Lets windows closed with deferred deletion go.
    static void settle();

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingResponder> m_messages;
    std::unique_ptr<quendra::SecurityMainWindow> m_main;
};

#define REQUIRE_FIXTURE(f)                                                                         \
    do {                                                                                           \
        if (!(f).unavailable().isEmpty())                                                          \
            QSKIP(qPrintable((f).unavailable()));                                                  \
    } while (false)
