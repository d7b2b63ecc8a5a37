/*
 * Turns scores and samples into the sound driver's files. A Track gathers its command stream
 * through command, which checks operand counts, and through note, which writes its bytes directly.
 * The file writers reserve the header and any offset table first, append the contents, and fill in
 * offsets as they become known. An effect file is balanced last, once its bytes are final.
 */
#include "Formats/SoundWriters.h"

#include "Formats/AdpcmWriter.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "sound/spu/SpuRegisters.h"

#include <algorithm>

namespace sample {

namespace {

constexpr u32 kLongestEvent = 255;

u32 noteNumber(std::string_view name)
{
    // A letter's position is its semitone, the dots holding the places of the sharps. "f#4" gives
    // (4 + 1) * 12 + 5 + 1 = 66.
    constexpr std::string_view kLetters = "c.d.ef.g.a.b";
    const size_t semitone = kLetters.find(name[0]);
    const bool sharp = name.substr(1).starts_with('#');
    const auto octave = parseUnsigned(name.substr(1 + sharp));
    if (semitone == kLetters.npos || !octave)
        refuse("there is no note ", name);
    return static_cast<u32>((*octave + 1) * kSemitonesPerOctave + semitone + sharp);
}

u16 nextOffset(const ByteWriter& out)
{
    if (out.size() > 0xFFFF)
        refuse("a sound file is too long for its offsets");
    return static_cast<u16>(out.size());
}

/// Appends the stream, and puts its offset into the table entry at `entryOffset`.
void appendStream(ByteWriter& out, size_t entryOffset, const Track& track)
{
    // An empty track adds no bytes and leaves its table entry as the caller filled it.
    if (track.bytes().empty())
        return;
    out.writeAt<u16>(entryOffset, nextOffset(out));
    out.bytes(track.bytes());
}

} // namespace

Track& Track::command(SequenceOp opcode, Bytes operands)
{
    if (sequenceOperandCount(static_cast<u8>(opcode)) != operands.size())
        refuse("sequence command ", hexUpper(static_cast<u8>(opcode)), " does not take ", operands.size(), " operands");
    bytes_.push_back(static_cast<u8>(opcode));
    bytes_.insert(bytes_.end(), operands.begin(), operands.end());
    // Every command forgets the octave, so the next note states it again. This includes the Hold
    // commands that lengthen a note.
    octave_.reset();
    return *this;
}

Track& Track::wait(SequenceOp opcode, u32 ticks)
{
    // 600 ticks become events of 255, 255 and 90; 0 ticks write nothing.
    for (; ticks > 0; ticks -= std::min(ticks, kLongestEvent))
        op(opcode, std::min(ticks, kLongestEvent));
    return *this;
}

Track& Track::note(u32 number, u32 ticks)
{
    // The octave is stored after op returns, because command has just cleared it.
    if (const u32 octave = number / kSemitonesPerOctave; octave_ != octave)
        op(SequenceOp::Octave, octave).octave_ = octave;

    const u8 length = static_cast<u8>(std::min(ticks, kLongestEvent));
    // A length that is not in the table is found at its end, and the remainder turns that into
    // code 0. Code 0 means that the length follows as a byte of its own, which the table's first
    // entry therefore gets too.
    const size_t code = (std::ranges::find(kNoteLengths, length) - kNoteLengths.begin()) % kNoteLengths.size();
    bytes_.push_back(velocity_);
    bytes_.push_back(static_cast<u8>(number % kSemitonesPerOctave * kNoteLengths.size() + code));
    if (code == 0)
        bytes_.push_back(length);
    // 300 ticks are a note of 255 and a Hold of 45.
    return wait(SequenceOp::Hold, ticks - length);
}

Track& Track::rest(u32 ticks)
{
    return wait(SequenceOp::Rest, ticks);
}

Track& Track::velocity(u8 level)
{
    velocity_ = level;
    return *this;
}

Track& Track::play(std::string_view score)
{
    // A quarter note until the score says otherwise. The length carries over from word to word,
    // rests included, but not from one call of play to the next.
    u32 ticks = 4 * kSixteenth;
    for (const std::string_view word : split(score, ' ')) {
        if (word.empty() || word == "|")
            continue;
        const auto pieces = split(word, '/');
        if (pieces.size() > 1)
            ticks = static_cast<u32>(parseUnsigned(pieces[1]).value()) * kSixteenth;
        pieces[0] == "r" ? rest(ticks) : note(noteNumber(pieces[0]), ticks);
    }
    return *this;
}

Bytes writeInstrumentBank(u16 id, std::span<const BankInstrument> instruments, s32 address)
{
    ByteWriter out;
    // Samples are kept apart because the records of all instruments come before them in the file.
    ByteWriter samples;
    out.fill(sizeof(BankHeader));
    for (const BankInstrument& instrument : instruments) {
        const InstrumentEnvelope& shape = instrument.envelope;
        // Rounded down to a whole block. With 28 samples in 16 bytes, a loop start of 60 lies in
        // the third block, at byte 32. It counts from the instrument's own first sample, and is 0
        // without a loop.
        const size_t loopBytes = instrument.loopStart.value_or(0) / kAdpcmBlockSamples * kAdpcmBlockSize;
        // `start` is the size of the samples so far, so the record must be written before this
        // instrument's own are added. The envelope's fields are shifted together without masks: a
        // decay rate above 15 would spill into the sustain level.
        out.write<InstrumentRecord>({
            .start = static_cast<u32>(samples.size() / kSoundRamUnit),
            .loopStart = static_cast<u16>(loopBytes / kSoundRamUnit),
            .tuning = instrument.tuning,
            .rates = static_cast<u32>(shape.attackRate | shape.decayRate << 8 | shape.sustainLevel << 12 |
                                      shape.sustainRate << 16 | shape.releaseRate << 24),
            .modes = static_cast<u16>(shape.attackMode | shape.sustainMode << 4 | shape.releaseMode << 8),
        });
        samples.bytes(writeAdpcm(instrument.samples, instrument.loopStart));
    }

    // Taken once header and records are complete; the samples follow directly, so it is their
    // offset as well.
    const u32 headerLength = static_cast<u32>(out.size());
    out.writeAt<BankHeader>(0, {.headerLength = headerLength,
                                .sampleLength = static_cast<u32>(samples.size()),
                                .sampleOffset = headerLength,
                                .id = id,
                                .address = address});
    out.bytes(samples.data());
    return out.take();
}

Bytes writeSong(const Song& song)
{
    ByteWriter out;
    out.fill(sizeof(SongHeader) + song.tracks.size() * sizeof(u16));
    // The percussion offset is the end of the track table, so the percussion entries must be the
    // next thing written.
    out.writeAt<SongHeader>(0, {.id = song.id,
                                .trackCount = static_cast<u8>(song.tracks.size()),
                                .percussionCount = static_cast<u8>(song.percussion.size()),
                                .bankId = song.bankId,
                                .reverb = song.reverb,
                                .percussionOffset = nextOffset(out)});
    for (const auto& [key, entry] : song.percussion) {
        out.write<u8>(key);
        out.write<PercussionEntry>(entry);
    }
    for (size_t track = 0; track < song.tracks.size(); ++track)
        appendStream(out, sizeof(SongHeader) + track * sizeof(u16), song.tracks[track]);
    return out.take();
}

Bytes writeEffectFile(u16 id, u16 bankId, std::span<const Effect> effects, Flags<EffectFileFlag> flags)
{
    ByteWriter out;
    out.fill(sizeof(EffectHeader) + 2 * effects.size() * sizeof(u16));
    // Noted before the volumes are appended, as it points at the first of them.
    const u16 volumeOffset = nextOffset(out);
    for (const Effect& effect : effects)
        out.write<u8>(effect.volume);
    // Each effect has two entries in a row, one for each channel: entry 5 is channel 1 of effect
    // 2.
    for (size_t entry = 0; entry < 2 * effects.size(); ++entry)
        appendStream(out, sizeof(EffectHeader) + entry * sizeof(u16), effects[entry / 2].channels[entry % 2]);

    // Written after the streams, since the checksum's length is the size of the whole file.
    out.writeAt<EffectHeader>(0, {.checksumLength = static_cast<u32>(out.size()),
                                  .flags = flags,
                                  .effectCount = static_cast<u16>(effects.size()),
                                  .id = id,
                                  .bankId = bankId,
                                  .volumeOffset = volumeOffset});
    Bytes file = out.take();
    balanceEffectFile(file);
    return file;
}

// Takes the present sum off the balance field. A file too short for a header is left alone, and
// any later change to the summed bytes calls for another run.
void balanceEffectFile(Bytes& file)
{
    if (file.size() < sizeof(EffectHeader))
        return;
    auto header = loadAt<EffectHeader>(file, 0);
    // The length comes from the file itself, so it is held to the bytes that are there.
    header.balance -= effectChecksum(file, std::min<size_t>(header.checksumLength, file.size()));
    storeAt<EffectHeader>(file, 0, header);
}

} // namespace sample
