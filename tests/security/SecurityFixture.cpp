/*
 * Builds one test environment for the security program: fixed clock and random seed, a program
 * folder with report templates copied in, a recording message responder, and, on demand, the main
 * window logged in as a chosen user. Helpers reach the user list, its editor and the log query
 * through that window, and read or write the user and log tables directly. The destructor closes
 * the windows and flushes deferred deletes before it drops the folder, so no widget outlives the
 * database it uses.
 */
#include "SecurityFixture.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"
#include "security/UserEditor.h"
#include "security/UserList.h"
#include "security/UserLogQuery.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using namespace quendra;

SecurityFixture::SecurityFixture()
{
    // Fixed first, so that log dates and purges are reproducible.
    Clock::setFixed(QDateTime(Today, QTime(10, 0)));
    Random::seed(7);
    m_folder = std::make_unique<ProgramFolder>();
    m_messages = std::make_unique<RecordingResponder>();
    // If the folder could not be prepared, the rest is skipped; tests then skip through
    // unavailable().
    if (!m_folder->unavailable().isEmpty())
        return;
    const QDir source(QString::fromUtf8(QUENDRA_REPORTS_SOURCE_DIR));
    // Only .rav files are copied, into the folder's report directory.
    for (const QString &name : source.entryList({u"*.rav"_s}, QDir::Files))
        QFile::copy(source.filePath(name), m_folder->wdir() + u"/Datos/Reportes/"_s + name);
}

SecurityFixture::~SecurityFixture()
{
    // Other top-level windows are closed first, while the main window still exists.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != m_main.get())
            w->close();
    }
    settle();
    if (m_main) {
        // The handler is replaced with an empty one again right before closing.
        m_main->setTerminateHandler([] {});
        m_main->close();
    }
    m_main.reset();
    // The second settle lets what the main window left for deferred deletion go before the folder
    // and its database are dropped.
    settle();
    m_messages.reset();
    m_folder.reset();
    Clock::reset();
}

void SecurityFixture::settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

SecurityMainWindow &SecurityFixture::startAs(int userId)
{
    m_main = std::make_unique<SecurityMainWindow>();
    m_main->setTerminateHandler([] {});
    // Without a started window there is nothing to test, so this aborts and shows the recorded
    // messages.
    if (!m_main->startUp(m_folder->wdir(), {}))
        qFatal("SEGURIDAD did not start: %s", qPrintable(m_messages->texts().join(u" | "_s)));
    // The result of byId is dereferenced, so userId must exist.
    m_main->logIn(*UserAccounts::byId(db(), userId));
    m_main->show();
    return *m_main;
}

UserList &SecurityFixture::openUserList()
{
    // Opened only on the first call; later calls return the same list.
    if (!m_main->userList())
        m_main->openUserList();
    return *m_main->userList();
}

UserEditor *SecurityFixture::editor()
{
    UserList *list = m_main->userList();
    // nullptr when no list is open or its editor is not a UserEditor.
    return list ? qobject_cast<UserEditor *>(list->editor()) : nullptr;
}

void SecurityFixture::fillRequired(UserEditor *editor)
{
    editor->txtNombre()->setText(u"NUEVO USUARIO"_s);
    editor->txtNContrasena()->setText(u"Clave.Nueva1"_s);
    editor->txtCContrasena()->setText(u"Clave.Nueva1"_s);
    // The entry whose data is 3 is picked only when nothing is selected yet.
    if (editor->cbxGrupo()->currentIndex() < 0)
        editor->cbxGrupo()->setCurrentIndex(editor->cbxGrupo()->findData(3));
}

UserLogQuery *SecurityFixture::openLogQuery()
{
    m_main->openUserLog();
    return m_main->logQuery();
}

void SecurityFixture::addLog(int userId, const QString &action, const QDate &date)
{
    run(db(), u"INSERT INTO USR_BTR (COD_USR, ACC_BTR, FCH_BTR, HRA_BTR) VALUES (?, ?, ?, ?)"_s,
        {userId, action, date, u"08:00:00 a.m."_s});
}

int SecurityFixture::userCount() const
{
    return scalar(db(), u"SELECT COUNT(*) FROM DAT_USR"_s).toInt();
}

SecurityFixture::Staff SecurityFixture::addStaff()
{
    Staff staff;
    staff.auditor = m_folder->addUser(u"AUDITOR"_s, u"audit1"_s, 2);
    staff.supervisor = m_folder->addUser(u"SUPER"_s, u"super1"_s, 3, true, u"LLAVE-SUPER"_s);
    staff.waiter = m_folder->addUser(u"MESERO"_s, u"mesero1"_s, 5);
    staff.admin2 = m_folder->addUser(u"ADMIN2"_s, u"admin2"_s, 1);
    return staff;
}

QVariantMap SecurityFixture::userRow(int id) const
{
    // Upper-casing gives fixed keys whatever case the driver reports field names in.
    QSqlQuery q = run(db(), u"SELECT * FROM DAT_USR WHERE ID_USR = ?"_s, {id});
    QVariantMap row;
    if (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i).toUpper(), q.value(i));
    }
    return row;
}

UserEditor *SecurityFixture::editUser(int actingUser, int target)
{
    startAs(actingUser);
    UserList &list = openUserList();
    // A refused move returns nullptr, and the list's message stays recorded.
    if (!list.moveToKey(target))
        return nullptr;
    list.editCurrent();
    return editor();
}
