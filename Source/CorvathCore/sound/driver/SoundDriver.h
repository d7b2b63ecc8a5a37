// The game's sound driver: it keeps instrument banks in sound RAM, plays up to four songs and sixteen effect channels
// on the sound unit, and owns the reverb and the main volumes. Reach it through `lockSoundDriver`.
//
// Wherever a change takes `ticks`, they are driver ticks (240 a second) and 0 means at once.
#pragma once

#include "sound/driver/DriverTables.h"

#include <memory>

namespace corvath {

class Spu;
struct BankSlot;
struct EffectFile;
struct InstrumentBank;
struct SongPlayer;
struct SongSequence;
struct SoundDriverState;

struct SoundDriverFixes {
    bool panSlidesEndOnTarget = true;
    bool highNoteCeiling = true;
};

/// Which of the player's volume settings a voice follows.
enum class VolumeGroup : u8 { Music, Effects, Voices };

enum class BankPlacement : s8 {
    Anywhere = -1,
    /// At the bank's own address when it names one.
    Preferred = 0,
    OwnAddress = 1,
};

enum class OutputMode : u8 { Mono, Stereo, RightInverted, LeftInverted };

/// An effect file's id above an effect's 16-bit number.
using EffectReference = s32;
constexpr EffectReference kAnyEffect = -1;

constexpr EffectReference effectReference(u16 fileId, u16 effect)
{
    return static_cast<EffectReference>(u32{fileId} << 16 | effect);
}

constexpr u16 effectFileId(EffectReference effect)
{
    return static_cast<u16>(effect >> 16);
}

constexpr u16 effectNumber(EffectReference effect)
{
    return static_cast<u16>(effect);
}

class SoundDriver {
public:
    SoundDriver(SoundDriver&&) noexcept;
    SoundDriver& operator=(SoundDriver&&) noexcept;
    ~SoundDriver();

    void tick();

    /// Silences every voice where it stands; `resume` carries on with the same sound.
    void pause();
    void resume();

    void setFixes(SoundDriverFixes fixes);
    void setCdVolume(s32 volume, s32 ticks);
    void setOutputMode(OutputMode mode);

    /// Either inverted mode reads as `RightInverted`.
    OutputMode outputMode() const;
    VolumeGroup voiceGroup(u32 voice) const;

    /// Adds the recordings that replace songs to interleaved stereo frames, at a Q15 gain.
    void mixReplacements(std::span<s16> samples, s32 gain);

    // Banks. A load copies the bank, and gives null when no slot or no sound RAM is free.
    BankSlot* loadBank(const InstrumentBank& bank, BankPlacement placement = BankPlacement::Preferred);

    /// Effects played from such a bank follow the volume of voices.
    BankSlot* loadBankFlagged(const InstrumentBank& bank, BankPlacement placement = BankPlacement::Preferred);

    /// Also null when a bank with that id is loaded.
    BankSlot* loadBankOnce(const InstrumentBank& bank, BankPlacement placement = BankPlacement::Preferred);
    void unloadBank(BankSlot& slot);
    BankSlot* findBank(u16 id) const;

    // Songs. The sequence must outlive its player; null means that all four players are taken.
    SongPlayer* addSong(const SongSequence& sequence);
    void playSong(SongPlayer& song, s32 volume, s32 ticks);
    void resumeSong(SongPlayer& song, s32 volume, s32 ticks);
    void stopSong(SongPlayer& song);
    void removeSong(SongPlayer& song);
    void stopAllSongs();

    /// A song stops when its volume reaches 0, and continues when it is raised again.
    void setSongVolume(SongPlayer& song, s32 volume, s32 ticks);

    /// 256, and also 0, is the song's own tempo.
    void setSongTempoScale(SongPlayer& song, s32 scale, s32 ticks);
    void setSongTranspose(SongPlayer& song, s32 semitones, s32 ticks);
    void setSongPan(SongPlayer& song, s32 offset, s32 ticks);

    /// Each set bit mutes a track. Any mask but 0 also plays the sequence in place of its replacement.
    void setSongTrackMask(SongPlayer& song, s32 mask);

    // Effects. A file must live until it is removed; false means that the list is full or its id is taken.
    bool addEffectFile(const EffectFile& file);
    void removeEffectFile(const EffectFile& file);
    const EffectFile* findEffectFile(u16 id) const;

    // A slot (0 to 15) names a pair of effect channels, as does its odd neighbour. Volume and pan are bytes.
    void playEffect(EffectReference effect);
    void playEffectWith(EffectReference effect, s32 volume, s32 pan);
    void playEffectInSlot(s32 slot, EffectReference effect);
    void playEffectInSlotWith(s32 slot, EffectReference effect, s32 volume, s32 pan);
    void playEffectOnLastSlot(EffectReference effect);
    void playEffectOnPair12(EffectReference effect);
    void stopEffect(EffectReference effect);
    void stopEffectSlot(s32 slot);
    void stopEffectsOfFile(const EffectFile& file);
    void stopAllEffects();
    void setEffectVolume(EffectReference effect, s32 volume);
    void setSlotVolume(s32 slot, s32 volume);
    void setSlotPan(s32 slot, s32 pan);

    /// These two count the effect channels' sequencer ticks, and take 0 as 1.
    void fadeEffectVolume(EffectReference effect, s32 volume, s32 ticks);
    void fadeSlotVolume(s32 slot, s32 volume, s32 ticks);

    /// A bit for each effect channel that plays the effect, or `kAnyEffect`.
    u32 effectVoiceMask(EffectReference effect) const;

    const SoundDriverState& state() const { return *state_; }

private:
    friend SoundDriver createSoundDriver(Spu& spu, const DriverTables& tables, SoundDriverFixes fixes);
    explicit SoundDriver(std::unique_ptr<SoundDriverState> state);

    std::unique_ptr<SoundDriverState> state_;
};

/// Resets the sound unit, which must outlive the driver.
SoundDriver createSoundDriver(Spu& spu, const DriverTables& tables, SoundDriverFixes fixes);

} // namespace corvath
