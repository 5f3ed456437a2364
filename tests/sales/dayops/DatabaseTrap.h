#pragma once

#include "frame/Db.h"

#include <QString>

// A trigger that makes one write fail half way, the way a lost server or a
// full disk would: `condition` is SQL on NEW (a test constant, never input).
inline void failWhen(const QSqlDatabase &db, const QString &name, const QString &event,
                     const QString &table, const QString &condition)
{
    using namespace Qt::StringLiterals;
    if (quendra::isSqlite(db)) {
        quendra::run(db, u"CREATE TRIGGER "_s + name + u" BEFORE "_s + event + u" ON "_s + table +
                             u" WHEN "_s + condition +
                             u" BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"_s);
    } else {
        quendra::run(db, u"CREATE TRIGGER "_s + name + u" BEFORE "_s + event + u" ON "_s + table +
                             u" FOR EACH ROW BEGIN IF "_s + condition +
                             u" THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla de prueba'; "
                             "END IF; END"_s);
    }
}

inline void stopFailing(const QSqlDatabase &db, const QString &name)
{
    using namespace Qt::StringLiterals;
    quendra::run(db, u"DROP TRIGGER IF EXISTS "_s + name);
}
