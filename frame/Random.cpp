/*
 * One process-wide generator, seeded from the system on first use and reseedable for repeatable
 * tests, serves bounded draws, change stamps and working ids.
 */
#include "Random.h"

#include <QRandomGenerator>

namespace quendra {

namespace {
QRandomGenerator &generator()
{
    static QRandomGenerator gen(QRandomGenerator::system()->generate());
    return gen;
}
} // namespace

void Random::seed(quint32 value)
{
    generator().seed(value);
}

void Random::reseedFromSystem()
{
    generator().seed(QRandomGenerator::system()->generate());
}

quint32 Random::bounded(quint32 bound)
{
    return generator().bounded(bound);
}

int Random::changeStamp(int previous)
{
    int stamp = 0;
    do {
        stamp = int(bounded(10000000)) + 1;
    } while (stamp == previous);
    return stamp;
}

int Random::workingId()
{
    // Bitwise complement gives -x-1: 0 becomes -1 and 9 999 999 becomes -10 000 000, so working
    // ids never overlap change stamps.
    return ~int(bounded(10000000));
}

} // namespace quendra
