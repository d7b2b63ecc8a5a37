/*
 * Reads the bank files, which have consecutive numbers, and the effect file from the disc, then
 * loads the banks into the driver; the effects are returned without being registered here.
 */
#include "sound/ResidentSounds.h"

#include "disc/files/GameDirectories.h"
#include "sound/SoundCore.h"

namespace corvath {

Result<ResidentSounds> loadResidentSounds(SoundCore& core, const DiscImage& disc, const DiscFileIndex& index)
{
    using Set = ResidentSounds;
    Set sounds;
    std::array<InstrumentBank, sounds.banks.size()> banks;
    for (s32 n = 0; n < std::ssize(banks); ++n)
        CORVATH_ASSIGN(banks[n], readSongBank(disc, index, kProgramDirectory, Set::kFirstBankFile + n));
    CORVATH_ASSIGN(sounds.effects, readEffectFile(disc, index, kFieldDirectory, Set::kEffectFile));

    // Taken only after the disc reads above, so that the driver is not locked while they run.
    const SoundDriverLock lock = lockSoundDriver(core);
    for (s32 n = 0; n < std::ssize(banks); ++n) {
        sounds.banks[n] = lock->loadBank(banks[n]);
        if (!sounds.banks[n])
            return failure("sound RAM has no room for the bank of file ", Set::kFirstBankFile + n, " of directory 1");
    }
    return sounds;
}

} // namespace corvath
