#include "worldmap/travel/EncounterCounter.h"

namespace corvath {

void resetEncounterCounter(EncounterCounter& counter, bool longPeriod)
{
    counter.stepsLeft.fill(0);
    counter.periodLeft = 1;
    counter.period = longPeriod ? 768 : 384;
    counter.count = 1;
}

} // namespace corvath
