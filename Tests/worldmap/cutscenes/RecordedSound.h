// A world map sound that plays nothing and keeps, in order, each call a cutscene makes of it.
#pragma once

#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "sound/SoundCore.h"
#include "sound/driver/DriverTables.h"
#include "worldmap/sound/WorldMapSound.h"

#include <string>
#include <utility>
#include <vector>

namespace corvath::test {

struct SoundHolder {
    SoundCore core{DriverTables{}};
    DiscImage disc;
    DiscFileIndex index;
};

class RecordedSound : SoundHolder, public WorldMapSound {
public:
    RecordedSound() : WorldMapSound(core, nullptr, disc, index) {}

    void playEffect(s32 effect) override { calls.push_back("effect " + std::to_string(effect)); }
    void playEffectOnSecondLastSlot(s32 effect) override { calls.push_back("second-last " + std::to_string(effect)); }
    void setSongVolume(s32 level, s32 ticks) override
    {
        calls.push_back("song volume " + std::to_string(level) + " over " + std::to_string(ticks));
    }
    void fadeEffectVolume(s32 effect, s32 level, s32 ticks) override
    {
        calls.push_back("effect " + std::to_string(effect) + " to " + std::to_string(level) + " over " +
                        std::to_string(ticks));
    }

    /// The calls made since the last look, which are then forgotten.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
};

} // namespace corvath::test
