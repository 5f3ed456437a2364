#include "LoginThrottle.h"

#include "Clock.h"
#include "Db.h"
#include "Secrets.h"

#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// One row per station and credential, under a digest so that no typed secret
// is stored. User names count alike whatever their case or surrounding spaces.
QString keyOf(const QString &station, LoginThrottle::Credential kind, const QString &value)
{
    const bool byName = kind == LoginThrottle::Credential::UserName;
    const QString normalised = byName ? value.trimmed().toUpper() : value;
    return Secrets::digest(
        (QString(byName ? u"U"_s : u"K"_s) + u'\n' + station + u'\n' + normalised).toUtf8());
}

qint64 nowMs()
{
    return Clock::now().toMSecsSinceEpoch();
}

} // namespace

int LoginThrottle::waitAfter(int failures)
{
    if (failures < kFreeFailures)
        return 0;
    const int doublings = failures - kFreeFailures;
    return doublings >= 5 ? kLongestWaitSeconds : std::min(kLongestWaitSeconds, 1 << doublings);
}

int LoginThrottle::secondsToWait(const QSqlDatabase &db, const QString &station, Credential kind,
                                 const QString &value)
{
    const auto row = firstRow(db, u"SELECT NFL_ITL, ULT_ITL FROM SIS_ITL WHERE HSH_ITL = ?"_s,
                              {keyOf(station, kind, value)});
    if (!row)
        return 0;
    const qint64 last = row->value(1).toLongLong();
    const qint64 now = nowMs();
    if (now - last >= kForgetAfterSeconds * 1000)
        return 0;
    const qint64 until = last + qint64(waitAfter(row->value(0).toInt())) * 1000;
    // A clock set back by hand does not stretch the wait past its length.
    const qint64 left = std::min(until - now, qint64(kLongestWaitSeconds) * 1000);
    return left > 0 ? int((left + 999) / 1000) : 0;
}

void LoginThrottle::recordFailure(const QSqlDatabase &db, const QString &station, Credential kind,
                                  const QString &value)
{
    const qint64 now = nowMs();
    const qint64 forgotten = now - kForgetAfterSeconds * 1000;
    // One statement, so two programs of one station failing at once both count.
    const QString sql = isSqlite(db)
                            ? u"INSERT INTO SIS_ITL (HSH_ITL, NFL_ITL, ULT_ITL) VALUES (?, 1, ?) "
                              u"ON CONFLICT (HSH_ITL) DO UPDATE SET "
                              u"NFL_ITL = CASE WHEN ULT_ITL <= ? THEN 1 ELSE NFL_ITL + 1 END, "
                              u"ULT_ITL = excluded.ULT_ITL"_s
                            : u"INSERT INTO SIS_ITL (HSH_ITL, NFL_ITL, ULT_ITL) VALUES (?, 1, ?) "
                              u"ON DUPLICATE KEY UPDATE "
                              u"NFL_ITL = CASE WHEN ULT_ITL <= ? THEN 1 ELSE NFL_ITL + 1 END, "
                              u"ULT_ITL = VALUES(ULT_ITL)"_s;
    run(db, sql, {keyOf(station, kind, value), now, forgotten});
    // Rows of long-quiet credentials serve nobody.
    run(db, u"DELETE FROM SIS_ITL WHERE ULT_ITL <= ?"_s, {forgotten});
}

void LoginThrottle::clear(const QSqlDatabase &db, const QString &station, Credential kind,
                          const QString &value)
{
    const QString key = keyOf(station, kind, value);
    // Most logins have nothing to clear and write nothing.
    if (exists(db, u"SELECT 1 FROM SIS_ITL WHERE HSH_ITL = ?"_s, {key}))
        run(db, u"DELETE FROM SIS_ITL WHERE HSH_ITL = ?"_s, {key});
}

QString LoginThrottle::thisStation()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? u"?"_s : name;
}

QString LoginThrottle::waitMessage(int seconds)
{
    return u"Demasiados intentos fallidos. Espere %1 %2 antes de volver a intentarlo."_s
        .arg(seconds)
        .arg(seconds == 1 ? u"segundo"_s : u"segundos"_s);
}

} // namespace quendra
