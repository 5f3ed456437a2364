#include "WriteTransaction.h"

#include <QRandomGenerator>
#include <QThread>

namespace quendra::retrying {

namespace {

constexpr int Tries = 12;
constexpr int FirstPauseMs = 10;
constexpr int LongestPauseMs = 800;

} // namespace

bool worthAnotherTry(const DbError &error, RetryOn retryOn)
{
    return error.cause() == DbError::Cause::Locked || (retryOn == RetryOn::ConflictsAndDuplicates &&
                                                       error.cause() == DbError::Cause::Duplicate);
}

bool pauseBefore(int nextTry)
{
    if (nextTry > Tries)
        return false;
    // Doubling, capped, each pause between half and one and a half of its
    // step so that stations that collided do not collide again in step.
    const int step = std::min(LongestPauseMs, FirstPauseMs << std::min(nextTry - 2, 10));
    QThread::msleep(ulong(QRandomGenerator::global()->bounded(step / 2, step + step / 2 + 1)));
    return true;
}

} // namespace quendra::retrying
