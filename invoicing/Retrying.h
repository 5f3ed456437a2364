#pragma once

#include "frame/DbError.h"

namespace quendra::invoicing {

// Runs a whole transaction again when the server chose it as a deadlock
// victim, a lock wait ran out, or a unique key caught a race (two stations
// taking the same identity in the same second). Each attempt must begin and
// end its own transaction; any other error, or the last attempt's, goes up.
template <typename Work> auto withRetries(Work work, int attempts = 5)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const DbError &e) {
            const bool race =
                e.cause() == DbError::Cause::Locked || e.cause() == DbError::Cause::Duplicate;
            if (!race || attempt >= attempts)
                throw;
        }
    }
}

} // namespace quendra::invoicing
