#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra {

// One web export at a time per site: the row of REX_LCK names the station
// that holds the staging tables until it lets go or its lease (by the
// server's clock) runs out, so a station that died frees them by itself.
class ExportLock
{
public:
    static constexpr int LeaseSeconds = 300;

    // Takes the lock, or says who holds it (the station's name). Throws DbError.
    static std::optional<ExportLock> take(const QSqlDatabase &db, QString *holder);
    ExportLock(ExportLock &&other) noexcept;
    ExportLock &operator=(ExportLock &&) = delete;
    ExportLock(const ExportLock &) = delete;
    ExportLock &operator=(const ExportLock &) = delete;
    ~ExportLock();

    // Extends the lease; false when another station took the lock meanwhile.
    // Throws DbError.
    bool renew();
    // Lets go at once; done by the destructor too (errors then ignored).
    void release();

private:
    ExportLock(const QSqlDatabase &db, const QString &token);

    QSqlDatabase m_db;
    QString m_token;
};

} // namespace quendra
