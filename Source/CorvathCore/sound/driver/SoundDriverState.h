// Everything inside the sound driver, in one allocation, and the steps that its source files share.
#pragma once

#include "sound/driver/OutputStage.h"
#include "sound/driver/SongPlayer.h"
#include "sound/driver/VoiceTable.h"

namespace corvath {

constexpr u8 kEffectChannelCount = 16;

struct SoundDriverState {
    SoundDriverState(Spu& unit, const DriverTables& driverTables, SoundDriverFixes driverFixes)
        : tables(driverTables), fixes(driverFixes), spu(unit, tables.spu), output(spu, ram, tables)
    {
    }

    DriverTables tables;
    SoundDriverFixes fixes;
    SpuControl spu;
    SoundRamAllocator ram;
    OutputStage output;
    VoiceTable voices;
    LfoRandom random;
    u32 tickCount = 0;
    bool paused = false;

    // Switches of the game's driver that none of its programs moves.
    bool duplicateEffectIds = false;
    bool effectsEnabled = true;
    bool songsSetReverb = true;
    bool effectReverbAllowed = true;

    std::array<BankSlot, 16> bankSlots;

    /// In the order of loading and of registration.
    ShortList<BankSlot*, 16> banks;
    ShortList<const EffectFile*, 16> effectFiles;

    std::array<SongPlayer, 4> songs;
    SongPlayer effects;

    /// The players that are ticked, newest first.
    ShortList<SongPlayer*, 5> activePlayers;

    BankSlot* findBank(u16 id) const;

    /// Falls back to the bank that was loaded first.
    BankSlot* bankForChannel(u16 id) const;
    const EffectFile* findEffectFile(u16 id) const;
};

/// One driver tick of a playing player's fades and clock, with the sequencer ticks that fall due.
void songTick(SoundDriverState& driver, SongPlayer& player);

/// Reads a channel's stream up to its next note or rest.
void runChannelEvents(SoundDriverState& driver, SongPlayer& player, SoundChannel& channel);

/// Runs the command at the channel's position.
void runSequenceCommand(SoundDriverState& driver, SongPlayer& player, SoundChannel& channel);

void stopChannel(SoundDriverState& driver, SongPlayer& player, SoundChannel& channel);

/// Turns what a player's channels ask for into values and keys for their voices.
void updateVoices(SoundDriverState& driver, SongPlayer& player);

/// Left, then right.
std::array<s16, 2> voiceVolume(const SoundChannel& channel, const SongPlayer& player, bool stereo);

/// Plays an effect on a free pair of channels, or else on the one that can best be spared.
void playEffectOnAnyPair(SoundDriverState& driver, EffectReference effect, s16 volume, s16 pan);
void stopEffectChannels(SoundDriverState& driver, EffectReference effect);

} // namespace corvath
