#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra::ecf {

// A signed document as stored (DAT_ECF), one row per e-NCF.
struct StoredReceipt
{
    // Where a document is on its way to the authority (EST_ECF).
    enum class State {
        Pending,                // "PE": signed, waiting for the sender
        Claimed,                // "TM": a sender took it (DUE_ECF, TCL_ECF)
        Sent,                   // "EN": received, trackId known, answer awaited
        Accepted,               // "AC"
        AcceptedWithConditions, // "AK"
        Rejected,               // "RE"
    };
    QString number; // NCF_ECF
    qint64 invoiceId = 0;
    int type = 0;
    QString modifiedNumber; // a credit note's voided e-NCF
    QByteArray xml;
    QByteArray summary; // the signed consumer summary; empty when the whole document goes
    QString securityCode;
    QDateTime signedAt;
    State state = State::Pending;
    int attempts = 0;

    static QString stateCode(State state);
    static std::optional<State> stateFromCode(const QString &code);
};

class ReceiptStore
{
public:
    // Stores a new document pending. A pending document of the same number and
    // invoice (an order in process stored again) is replaced; any other row of
    // the number makes this throw DbError (Duplicate). Returns false when the
    // number's document already left the pending state.
    static bool store(const QSqlDatabase &db, const StoredReceipt &receipt);
    static std::optional<StoredReceipt> find(const QSqlDatabase &db, const QString &number);
    // Removes a pending document; false when the number's document is no
    // longer pending (it stays). True when there was none.
    static bool withdraw(const QSqlDatabase &db, const QString &number);
};

} // namespace quendra::ecf
