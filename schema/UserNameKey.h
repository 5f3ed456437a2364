#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace quendra::schema {

// Users whose names are the same once trimmed and put in upper case (or as the
// engine compares names).
struct SharedUserName
{
    QString name;
    QList<int> userIds;
};

// The unique key on user names. Names are stored trimmed and in upper case;
// names stored otherwise by older versions are brought to that form. When two
// users share a name, nothing of theirs is changed and the key waits: the
// names are reported so an administrator renames one, and the login refuses a
// shared name meanwhile.
class UserNameKey
{
public:
    // Adds the key when no name is shared; returns the shared names otherwise.
    static QList<SharedUserName> ensure(const QSqlDatabase &db);
    static bool isUnique(const QSqlDatabase &db);
    static QList<SharedUserName> sharedNames(const QSqlDatabase &db);
};

} // namespace quendra::schema
