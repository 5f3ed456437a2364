#pragma once

#include "frame/widgets/PageStatement.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra {

// A delivery order as the dispatcher saw it when choosing its delivery person.
struct OrderInProcess
{
    qint64 id = 0;       // ID_FAC
    QString state;       // EST_FAC
    QString takenAt;     // HRA_FAC, the stored long time
    int changeStamp = 0; // COD_EDM
};

// Delivery orders waiting to leave ("PR") and their dispatch. Dispatching is a
// claim: one UPDATE that only an order still in process with the change stamp
// the dispatcher read can pass, so two stations dispatching the same order, or
// an order saved again meanwhile, give one result.
class DispatchStore
{
public:
    enum class Outcome { Dispatched, NotInProcess, ChangedElsewhere };
    struct Result
    {
        Outcome outcome = Outcome::NotInProcess;
        int waited = 0; // TDE_FAC written
    };

    // The orders in process, oldest first (the index on state and date).
    static PageStatement ordersInProcess();

    static std::optional<OrderInProcess> read(const QSqlDatabase &db, qint64 invoiceId);

    // Minutes from the time the order was taken to `now`, forward across
    // midnight; 0 when the stored time does not read.
    static int waitingMinutes(const QString &takenAt, const QTime &now);

    // "FC" with its delivery person, the dispatch time (HRA2_FAC), the minutes
    // it waited (TDE_FAC), the user (COD_USR2) and a new change stamp.
    static Result dispatch(const QSqlDatabase &db, const OrderInProcess &seen, int deliveryPerson,
                           int userId, const QDateTime &now);
};

} // namespace quendra
