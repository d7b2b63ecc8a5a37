// Writers for the sound driver's files: command streams, instrument banks, songs and effect files.
#pragma once

#include "Formats/BuildError.h"
#include "sound/driver/CommandStream.h"
#include "sound/driver/EffectFile.h"
#include "sound/driver/InstrumentBank.h"
#include "sound/driver/SongSequence.h"

#include <map>

namespace sample {

/// A song's track or an effect's channel: `Track().op(SequenceOp::Pan, 40).play("c4/4 e4/2 r g4/8").end()`.
class Track {
public:
    static constexpr u32 kSixteenth = 12;

    template <typename... Operands>
    Track& op(SequenceOp opcode, Operands... operands)
    {
        return command(opcode, {static_cast<u8>(operands)...});
    }

    /// Middle C is 60. A note that is too long for one event is held on.
    Track& note(u32 number, u32 ticks);
    Track& rest(u32 ticks);

    /// Notes by name and octave ("f#4") or "r" for a rest, each with an optional length in sixteenths ("/2") that
    /// holds until the next. A "|" is for the eye.
    Track& play(std::string_view score);

    /// For the notes that follow.
    Track& velocity(u8 level);
    Track& end() { return op(SequenceOp::End); }

    const Bytes& bytes() const { return bytes_; }

private:
    Track& command(SequenceOp opcode, Bytes operands);
    Track& wait(SequenceOp opcode, u32 ticks);

    Bytes bytes_;
    u8 velocity_ = 100;

    /// Known only since the last command, which may have jumped.
    std::optional<u32> octave_;
};

struct BankInstrument {
    std::vector<s16> samples;
    std::optional<size_t> loopStart;

    /// In 256ths of a semitone. With 0, note 60 plays the samples at 44,100 Hz.
    s16 tuning = 0;
    InstrumentEnvelope envelope;
};

Bytes writeInstrumentBank(u16 id, std::span<const BankInstrument> instruments, s32 address = 0);

struct Song {
    u16 id = 0;
    u16 bankId = 0;
    SongReverb reverb;

    /// Track 0 has no voice. An empty track is left out.
    std::vector<Track> tracks;
    std::map<u8, PercussionEntry> percussion;
};

Bytes writeSong(const Song& song);

struct Effect {
    std::array<Track, 2> channels;
    u8 volume = 0x80;
};

Bytes writeEffectFile(u16 id, u16 bankId, std::span<const Effect> effects, Flags<EffectFileFlag> flags = {});

/// Makes the checksum hold again after the bytes were changed.
void balanceEffectFile(Bytes& file);

} // namespace sample
