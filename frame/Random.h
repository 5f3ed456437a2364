#pragma once

#include <QtGlobal>

namespace quendra {

// Change stamps and working ids; tests seed it for repeatable runs.
class Random
{
public:
    static void seed(quint32 value);
    static void reseedFromSystem();
    // Uniform in [0, bound).
    static quint32 bounded(quint32 bound);
    // 1 .. 10 000 000, never equal to the previous stamp.
    static int changeStamp(int previous);
    // The complement of a uniform 0 .. 9 999 999: -10 000 000 .. -1.
    static int workingId();
};

} // namespace quendra
