// Plays any bytes as a song and as a sound effect file on the sound driver, as the game plays them: two seconds of
// ticks each, rendered to samples, with the sample's sound driver tables.
#include "Formats/DriverTableMaker.h"
#include "FuzzInput.h"
#include "sound/SoundCore.h"
#include "sound/driver/EffectFile.h"
#include "sound/driver/SongSequence.h"
#include "sound/driver/SoundDriver.h"

using namespace corvath;

namespace {

constexpr size_t kFramesRendered = 2 * 44100;

const DriverTables& driverTables()
{
    static const DriverTables tables = sample::makeDriverTables();
    return tables;
}

void render(SoundCore& core)
{
    std::vector<s16> out(2 * kFramesRendered);
    core.render(out);
}

void playSong(Bytes bytes)
{
    Result<SongSequence> sequence = parseSmds(std::move(bytes));
    if (sequence.failed())
        return;
    SoundCore core{driverTables()};
    {
        SoundDriverLock driver = lockSoundDriver(core);
        SongPlayer* song = driver->addSong(*sequence);
        if (!song)
            return;
        driver->playSong(*song, 127, 0);
    }
    render(core);
}

void playEffects(Bytes bytes)
{
    Result<EffectFile> file = parseSeds(std::move(bytes));
    if (file.failed())
        return;
    SoundCore core{driverTables()};
    {
        SoundDriverLock driver = lockSoundDriver(core);
        if (!driver->addEffectFile(*file))
            return;
        for (u16 effect = 0; effect < 4; ++effect)
            driver->playEffect(effectReference(file->id(), effect));
    }
    render(core);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    playSong(Bytes(data, data + size));
    playEffects(Bytes(data, data + size));
    return 0;
}
