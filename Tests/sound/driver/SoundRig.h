// A sound core with one sine instrument, and the means to play short streams on it and to listen.
#pragma once

#include "Formats/DriverTableMaker.h"
#include "Formats/SoundWriters.h"
#include "sound/SoundCore.h"
#include "sound/driver/SoundDriverState.h"

#include <gmock/gmock.h>

#include <cmath>
#include <deque>
#include <numbers>

namespace corvath::test {

using sample::require;
using sample::Track;
using testing::ElementsAre;
using Op = SequenceOp;

/// Instrument 0 is 525 Hz at note 60; instrument 1 is the same an octave higher.
inline Bytes sineBank(u16 id = 0, s32 address = 0)
{
    sample::BankInstrument sine{.loopStart = 0, .envelope = {.sustainRate = 127, .releaseRate = 9, .sustainLevel = 15}};
    for (int n = 0; n < 84; ++n)
        sine.samples.push_back(static_cast<s16>(20000 * std::sin(2 * std::numbers::pi * n / 84)));
    std::array instruments{sine, sine};
    instruments[1].tuning = 12 * 256;
    return sample::writeInstrumentBank(id, instruments, address);
}

inline const DriverTables& driverTables()
{
    static const DriverTables tables = sample::makeDriverTables();
    return tables;
}

/// For one thread, which is why it may keep the driver and the sound unit without their lock.
struct SoundRig {
    SoundRig() { driver.loadBank(require(parseInstrumentBank(sineBank()))); }

    SongPlayer& play(SongSequence sequence)
    {
        SongPlayer& player = *driver.addSong(sequences.emplace_back(std::move(sequence)));
        driver.playSong(player, 127, 0);
        return player;
    }

    /// Plays the track on `voice`, and runs up to its first events. Each driver tick is then one sequencer tick.
    SoundChannel& play(const Track& track, size_t voice = 0)
    {
        sample::Song file{.reverb = {.type = 7}, .tracks = std::vector<Track>(voice + 2)};
        file.tracks.back() = track;
        file.percussion[60] = {.instrument = 1, .note = 50, .pan = 9};
        song = &play(require(parseSmds(sample::writeSong(file))));
        song->clock.tempo = Fade::at(256);
        song->clock.retime();
        tick(2);
        return song->channels().back();
    }

    const EffectFile& addEffects(const std::vector<sample::Effect>& effects, u16 id = 0, u16 bank = 0)
    {
        driver.addEffectFile(effectFiles.emplace_back(require(parseSeds(sample::writeEffectFile(id, bank, effects)))));
        return effectFiles.back();
    }

    void tick(int count = 1)
    {
        while (count-- > 0)
            driver.tick();
    }

    std::vector<s16> render(size_t frames)
    {
        std::vector<s16> out(2 * frames);
        core.render(out);
        return out;
    }

    /// Of the left side, from its first to its last upward crossing; 0 for silence.
    double frequency(size_t frames = 8000)
    {
        render(2000);
        const std::vector<s16> out = render(frames);
        std::vector<double> crossings;
        for (size_t n = 2; n < out.size(); n += 2) {
            if (out[n - 2] < 0 && out[n] >= 0)
                crossings.push_back(n / 2.0 - double(out[n]) / (out[n] - out[n - 2]));
        }
        return crossings.size() < 2 ? 0 : 44100.0 * (crossings.size() - 1) / (crossings.back() - crossings.front());
    }

    u16 read(u32 offset) const { return unit.readSpuRegister(offset); }

    std::deque<SongSequence> sequences;
    std::deque<EffectFile> effectFiles;
    SoundCore core{driverTables()};
    SoundDriver& driver = *lockSoundDriver(core).driver;
    Spu& unit = *lockSoundDriver(core).spu;
    SongPlayer* song = nullptr;
};

inline Track drone(u32 note)
{
    return Track().op(Op::LoopPoint).note(note, 250).end();
}

} // namespace corvath::test
