#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace quendra {

// Moving a workstation to another shift, authorised by any enabled user's
// credentials once the current shift's cash count is made. The workstation's
// own row (DAT_LPM of its shift file), and on register 1 the published shift
// in the parameters (DAT_PMT), move to the chosen shift and to today's date.
class ShiftChange
{
public:
    enum class Outcome {
        Changed,
        NotCounted,    // the current shift has no valid cash count
        NoShiftChosen, // no other shift to change to
        NoUserName,
        NoPassword,
        Throttled, // too many failures with that name on this station
        WrongCredentials,
        UserDisabled,
    };
    struct Request
    {
        int shift = 0; // ID_TRN chosen
        QString userName;
        QString password;
        QDate today;
    };
    struct Result
    {
        Outcome outcome = Outcome::NotCounted;
        int waitSeconds = 0;  // for Throttled
        int authorisedBy = 0; // for Changed
    };

    // The logged action of a change, and of a try with wrong credentials.
    static const QString LogText;
    static const QString FailedLogText;

    ShiftChange(const QSqlDatabase &shared, const QSqlDatabase &local, QString station);

    // The shifts to change to (every one but the workstation's current shift,
    // in table order): ID_TRN and NOM_TRN.
    QString choicesSql() const;
    int currentShift() const;

    // Checks in order, then writes both databases. Nothing is written when a
    // check fails or a statement fails (DbError), but a wrong password is
    // counted and logged. Both transactions stay open until every statement
    // has run; the shared one commits first, so the workstation never moves to
    // a shift the shared database did not take.
    Result apply(const Request &request);

private:
    bool counted();
    Result checkCredentials(const Request &request);

    QSqlDatabase m_shared;
    QSqlDatabase m_local;
    QString m_station;
};

} // namespace quendra
