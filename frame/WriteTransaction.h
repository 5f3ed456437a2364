#pragma once

#include "Db.h"

namespace quendra {

// A unique key refusing a row can be a race too (two stations taking the same
// identity in the same second): work that builds such keys asks to be run
// again on it as well.
enum class RetryOn { Conflicts, ConflictsAndDuplicates };

namespace retrying {
// True when the server or the cluster gave up this transaction because of
// another one (deadlock, lock wait timeout, certification failure, a node not
// yet ready) and running it again whole may succeed.
bool worthAnotherTry(const DbError &error, RetryOn retryOn);
// Waits a growing, randomised pause before try number `nextTry` (2, 3...);
// false when the tries are used up (a few seconds in all).
bool pauseBefore(int nextTry);
} // namespace retrying

// Every write is one unit of work: `work(transaction)` reads, writes and
// commits the transaction it is given (returning without commit rolls back);
// when it loses to another station it runs again from the start, so it must
// derive everything from the database and its arguments, not from what an
// earlier try left behind. The error goes up only when it still fails.
template <typename Work>
auto writeTransaction(const QSqlDatabase &db, Work &&work, RetryOn retryOn = RetryOn::Conflicts)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(db);
            return work(transaction);
        } catch (const DbError &e) {
            if (!retrying::worthAnotherTry(e, retryOn) || !retrying::pauseBefore(attempt + 1))
                throw;
        }
    }
}

} // namespace quendra
