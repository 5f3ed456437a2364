/*
 * Opens a table account in a fixed order: refuse if the table shift already has a cash count,
 * claim the account for this station, open its screen, and hold the claim for the session until
 * the screen is destroyed. A failed opener hands the claim back. Any database error along the way
 * is shown over parent and yields null.
 */
#include "AccountOpener.h"

#include "frame/Clock.h"
#include "frame/DbError.h"
#include "frame/Helpers.h"
#include "frame/Messages.h"
#include "frame/Random.h"
#include "frame/WorkingRows.h"
#include "frame/WorkingSession.h"
#include "session/CashCountGuard.h"
#include "station/OrderStation.h"

using namespace Qt::StringLiterals;

namespace quendra {

QWidget *openTableAccount(OrderStation *main, QWidget *parent, const AccountKey &key,
                          const QString &caption, bool pendingKeptToWaiter,
                          const AccountScreenOpener &opener)
{
    const QSqlDatabase db = main->database();
    try {
        // Built from the station's local database and the shared one; its date, shift and register
        // go into the opening.
        const ShiftContext shift = ShiftContext::forTableSales(main->context().local, db);
        if (CashCountGuard::countExists(db, shift)) {
            Messages::error(parent, u"No se puede Facturar si se ha hecho un\r\nCuadre de "
                                    "Efectivo en el Turno Actual."_s);
            return nullptr;
        }
        // Each opening draws a new random working id and a change stamp from 0. The id held and
        // released below is the one the claimed row carries.
        const AccountOpening opening{.userId = main->IDU_Act,
                                     .userGroup = main->USG_Act,
                                     .workingId = Random::workingId(),
                                     .changeStamp = Random::changeStamp(0),
                                     .workingDate = shift.date,
                                     .shift = shift.shift,
                                     .cashRegister = shift.cashRegister,
                                     .now = hora_texto(Clock::now().time()),
                                     .pendingKeptToWaiter = pendingKeptToWaiter};
        const AccountStore::Claim claim = AccountStore::claim(db, key, opening);
        switch (claim.outcome) {
        case AccountStore::ClaimOutcome::Claimed:
            break;
        case AccountStore::ClaimOutcome::OpenElsewhere:
            Messages::error(parent,
                            u"Dos Personas no Pueden Trabajar una misma cuanta a la ves."_s);
            return nullptr;
        case AccountStore::ClaimOutcome::OtherWaiter:
            Messages::error(parent,
                            u"No puede Abrir una cuenta que esta trabajando el Camarero: "_s +
                                claim.waiterName);
            return nullptr;
        // No message is shown for an account that is no longer there.
        case AccountStore::ClaimOutcome::Missing:
            return nullptr;
        }
        QWidget *screen = opener(key, claim.row, caption);
        if (!screen) {
            // Restores the state the claim found, so a screen that fails to open leaves the
            // account as it was.
            AccountStore::returnClaim(db, claim.row, claim.previousState);
            return nullptr;
        }
        // Held for this program's session: should the station die with the
        // account open, the next clean-up leaves it pending for the others.
        const int workingId = claim.row.workingId;
        // Without a session nothing is held, but the release below still runs on destruction.
        if (const auto &session = main->context().session)
            WorkingRows::hold(db, session->id(), WorkingRows::OpenAccounts, workingId);
        // With main as the context, the release no longer runs once the main window is gone; db
        // and the id are captured by value.
        QObject::connect(screen, &QObject::destroyed, main, [db, workingId] {
            try {
                WorkingRows::release(db, WorkingRows::OpenAccounts, workingId);
            } catch (const DbError &) {
                // Left held: the session's end releases it.
            }
        });
        return screen;
    } catch (const DbError &e) {
        Messages::error(parent, e.userText());
    }
    return nullptr;
}

} // namespace quendra
