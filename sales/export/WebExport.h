#pragma once

#include "ExportName.h"

#include "frame/InstallSettings.h"

#include <QByteArray>
#include <QObject>
#include <QSqlDatabase>
#include <atomic>
#include <functional>

namespace quendra {

// The whole web export of a date range: staging, dump, compression, FTP
// upload, import call and clean-up, one step after the other, each checked.
// run() may be called on a thread of its own: it opens its own connection,
// reports through queued signals, and stop() (from any thread) ends it at the
// next block or step with the staging tables emptied and the files removed.
class WebExport : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Sent, Failed, Stopped };
    Q_ENUM(Outcome)

    struct Setup
    {
        QString wdir; // where the dump and its compressed form are written
        QString dataSourceName;
        InstallSettings settings;
        QByteArray installationKey; // unseals the FTP password
        // Opens a connection of the given name to the shared database, on the
        // calling thread. Throws DbError.
        std::function<QSqlDatabase(const QString &name)> connect;
    };

    WebExport(Setup setup, const ExportRange &range, QObject *parent = nullptr);

    void run();
    void stop() { m_stop = true; }
    Outcome outcome() const { return m_outcome; }
    // The message shown at the end: the error, or the success message.
    const QString &message() const { return m_message; }
    // The export's base name, once known.
    const QString &name() const { return m_name; }

    static QString idleText() { return QStringLiteral("En Espera"); }

signals:
    void statusChanged(const QString &text);
    void progressChanged(int value, int maximum);
    void finished(quendra::WebExport::Outcome outcome, const QString &message);

private:
    void exportWith(const QSqlDatabase &db);
    void step(const QString &status);
    // Between blocks of work: false when asked to stop or the lock was lost;
    // keeps the lock's lease.
    bool goOn();
    // Ends the export for the reason goOn() gave.
    [[noreturn]] void halt() const;
    void removeFiles() const;
    QString dumpPath() const;
    QString gzipPath() const;

    Setup m_setup;
    ExportRange m_range;
    std::atomic_bool m_stop = false;
    bool m_lockLost = false;
    Outcome m_outcome = Outcome::Failed;
    QString m_message;
    QString m_name;
    std::function<bool()> m_renew;
    qint64 m_lastRenew = 0;
};

} // namespace quendra
