/*
 * Gathers the objects, portraits and voice files that battle events name by number. Loading reads
 * three files and checks the tables once, while objects are decompressed and portraits and voices
 * read from the disc on each request. `loadBattleEventObjects` stores the addresses of the disc
 * and its index, not copies, so both must outlive the result. `parseBattleEventObjects` does not
 * set those pointers, so its result alone serves only the archive's objects.
 */
#include "battle/data/BattleEventObjects.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"

namespace corvath {

namespace {

constexpr s32 kEventProgramFile = 1;
constexpr s32 kObjectArchiveFile = 3;
constexpr s32 kEventEffectSetFile = 4;

/// Where the event program keeps its portraits' table.
constexpr u64 kPortraitTableOffset = 19292;
constexpr u32 kArchivePadding = 16;

constexpr u32 kPortraitDirectory = 4;
constexpr s32 kFirstPortraitFile = 70;
constexpr u32 kVoiceDirectory = 45;
/// The one voice set whose variants share a file.
constexpr u32 kSharedVariantVoiceSet = 8;

s32 firstVoiceFile(const BattleEventObjects& objects, u32 voiceSet)
{
    // The low half of an entry is a signed file number: 0x0001FFFF gives -1. The index is not
    // checked here, so callers compare `voiceSet` with the table first.
    return static_cast<s16>(objects.voiceSets[voiceSet] & 0xFFFF);
}

Failure voiceSetPastTable(u32 voiceSet)
{
    return failure("a battle event names voice set ", voiceSet, ", past the program's table");
}

} // namespace

Result<BattleEventObjects> parseBattleEventObjects(ByteSpan program, Bytes archive, Bytes effectSet,
                                                   const std::array<u32, kVoiceSetCount>& voiceSets)
{
    BattleEventObjects objects;
    ByteReader portraits(program, kPortraitTableOffset);
    objects.portraits = portraits.read<decltype(objects.portraits)>();
    if (portraits.overran())
        return failure("the battle event program is too short to hold its portraits' table");
    if (archive.size() < 4)
        return failure("the battle events' object archive is empty");
    ByteReader in(archive);
    const u32 count = in.read<u32>();
    // Dividing avoids overflow: a count of 0x40000000 times 4 would wrap to 0 and pass. An archive
    // of 20 bytes has room for at most 4 offsets.
    if (count > (archive.size() - 4) / 4)
        return failure("the battle events' object archive is cut short");
    objects.objectOffsets.resize(count);
    for (u32& offset : objects.objectOffsets) {
        offset = in.read<u32>();
        // Offsets count from the archive's first byte, its count and table included.
        if (offset >= archive.size())
            return failure("a battle event's object starts past its archive");
    }
    // Padded after the offset checks, so an offset into the padding is still refused, and after
    // the last read through `in`, since growing the buffer may move it.
    archive.resize(archive.size() + kArchivePadding, 0);
    objects.archive = std::move(archive);
    objects.effectSet = std::move(effectSet);
    objects.voiceSets = voiceSets;
    return objects;
}

Result<BattleEventObjects> loadBattleEventObjects(const DiscImage& disc, const DiscFileIndex& index,
                                                  const std::array<u32, kVoiceSetCount>& voiceSets)
{
    Result<Bytes> program =
        readDiscFileOrFail(disc, index, kBattleEventDirectory, kEventProgramFile, FileLength::Exact);
    Result<Bytes> archive = readDiscFileOrFail(disc, index, kBattleEventDirectory, kObjectArchiveFile);
    Result<Bytes> effects =
        readDiscFileOrFail(disc, index, kBattleEventDirectory, kEventEffectSetFile, FileLength::Exact);
    // All three results are tested before any is dereferenced below.
    if (program.failed() || archive.failed() || effects.failed())
        return failure("the battle events' files cannot be read");
    CORVATH_TRY(objects, parseBattleEventObjects(*program, std::move(*archive), std::move(*effects), voiceSets));
    objects.portraitDisc = objects.voiceDisc = &disc;
    objects.portraitIndex = objects.voiceIndex = &index;
    return std::move(objects);
}

Result<Bytes> readBattleEventObject(const BattleEventObjects& objects, s32 object)
{
    // The sign is tested first, because the cast would turn -1 into a huge index.
    if (object < 0 || static_cast<u32>(object) >= objects.objectOffsets.size())
        return failure("a battle event names object ", object, ", past its archive");
    // No object lengths are stored, so the span runs to the archive's end and the decoder has to
    // find where the object stops.
    return decodeLzss(ByteSpan(objects.archive).subspan(objects.objectOffsets[object]));
}

Result<Bytes> readBattleEventPortrait(const BattleEventObjects& objects, u32 portrait, u32 variant)
{
    if (portrait >= kPortraitCount)
        return failure("a battle event names portrait ", portrait, ", past the program's table");
    // Only the lowest bit of `variant` counts, so 2 shows the same portrait as 0. The table holds
    // numbers relative to file 70: an entry of 5 reads file 75.
    const s32 file = objects.portraits[portrait][variant & 1] + kFirstPortraitFile;
    return readDiscFileOrFail(*objects.portraitDisc, *objects.portraitIndex, kPortraitDirectory, file,
                              FileLength::Exact);
}

s32 voiceVariantFile(const BattleEventObjects& objects, u32 voiceSet, u32 variant)
{
    // The set's first file is its own, and variants follow it. With first file 20, variant 1 is
    // file 22, but for set 8 every variant is file 21.
    const s32 step = voiceSet == kSharedVariantVoiceSet ? 1 : static_cast<s32>(variant) + 1;
    return firstVoiceFile(objects, voiceSet) + step;
}

Result<Bytes> readVoiceSetFile(const BattleEventObjects& objects, u32 voiceSet)
{
    if (voiceSet >= kVoiceSetCount)
        return voiceSetPastTable(voiceSet);
    return readDiscFileOrFail(*objects.voiceDisc, *objects.voiceIndex, kVoiceDirectory,
                              firstVoiceFile(objects, voiceSet), FileLength::Exact);
}

Result<Bytes> readVoiceSetVariant(const BattleEventObjects& objects, u32 voiceSet, u32 variant)
{
    // Has to come before `voiceVariantFile`, which indexes the table without a check.
    if (voiceSet >= kVoiceSetCount)
        return voiceSetPastTable(voiceSet);
    return readDiscFileOrFail(*objects.voiceDisc, *objects.voiceIndex, kVoiceDirectory,
                              voiceVariantFile(objects, voiceSet, variant), FileLength::Exact);
}

} // namespace corvath
