#pragma once

#include "TestDatabase.h"

#include <QSemaphore>
#include <QThread>

namespace quendra::test {

// Another station in the middle of a write: on a connection of its own thread
// it runs `statements` inside a write transaction, lets the test know it holds
// them (waitUntilHeld), keeps them uncommitted for `holdMs`, then commits. A
// write the test starts meanwhile must wait for that commit, and must then see
// what was committed.
class HeldTransaction : public QThread
{
public:
    HeldTransaction(const TestDatabase &database, QList<QPair<QString, QVariantList>> statements,
                    int holdMs = 300)
        : m_database(database), m_statements(std::move(statements)), m_holdMs(holdMs)
    {
    }
    ~HeldTransaction() override { wait(); }

    void waitUntilHeld() { m_held.acquire(); }
    QString error() const { return m_error; }

protected:
    void run() override
    {
        const QString name = QStringLiteral("held_transaction_%1").arg(quintptr(this));
        {
            try {
                QSqlDatabase db = m_database.openConnectionInThisThread(name);
                Transaction transaction(db);
                for (const auto &[sql, binds] : std::as_const(m_statements))
                    quendra::run(db, sql, binds);
                m_held.release();
                msleep(m_holdMs);
                transaction.commit();
                db.close();
            } catch (const DbError &e) {
                m_error = e.userText() + QStringLiteral(": ") + e.driverText();
                m_held.release();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    const TestDatabase &m_database;
    QList<QPair<QString, QVariantList>> m_statements;
    int m_holdMs;
    QSemaphore m_held;
    QString m_error;
};

} // namespace quendra::test
