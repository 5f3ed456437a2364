#pragma once

#include <QString>

namespace quendra::schema {

// The programs' own MariaDB account: every right on the installation's
// database and none elsewhere, under a generated password that goes to
// SIS_BD.ini (owner-only) instead of the shipped one.
class DatabaseAccount
{
public:
    struct Request
    {
        QString folder;        // program folder
        QString adminUser;     // a server account that may create users and grant
        QString adminPassword; // never on a command line
        QString account;       // empty: "qd_" + the database's name
        QString hostMask = QStringLiteral("%");
    };
    struct Result
    {
        QString account;
        QString hostMask;
        QString database;
    };

    // Throws ConfigError (bad request or settings) or DbError (the server
    // refused); a refusal half way leaves no account behind and SIS_BD.ini as it was.
    static Result create(const Request &request);
    static QString defaultAccountName(const QString &database);
};

} // namespace quendra::schema
