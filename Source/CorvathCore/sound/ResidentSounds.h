// The four banks and the effect file that the game loads at its start and that every program may use.
#pragma once

#include "sound/SoundFiles.h"

namespace corvath {

class SoundCore;
struct BankSlot;

struct ResidentSounds {
    static constexpr s32 kFirstBankFile = 2;
    static constexpr s32 kEffectFile = 168;

    /// The bank that some field songs push out, and the one that event scripts swap.
    static constexpr size_t kSharedBank = 1;
    static constexpr size_t kExtraBank = 3;

    std::array<BankSlot*, 4> banks{};

    /// Whoever plays from it registers it with the driver, and must not move it meanwhile.
    EffectFile effects;
};

/// Takes the driver's lock itself. Banks that were loaded before a failure stay loaded.
Result<ResidentSounds> loadResidentSounds(SoundCore& core, const DiscImage& disc, const DiscFileIndex& index);

} // namespace corvath
