#include "Game/SampleGame.h"

namespace sample {

void addSampleGame(DiscBuilder& disc)
{
#define SAMPLE_AREA(add)                                                                                               \
    void add(DiscBuilder&);                                                                                            \
    add(disc);
#include "Game/Areas.inc"
#undef SAMPLE_AREA
}

} // namespace sample
