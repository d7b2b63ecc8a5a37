/*
 * Copies the arena's rule tables, scripts, font, names and model part out of the unpacked Skirrow
 * program into one record, at file offsets chosen by the disc release. Sizes are tested before the
 * copies, which take whole tables from fixed places. Scripts and roster names are pointed at by
 * console address, so their readers subtract the load address and refuse what falls outside. The
 * d-pad and arctangent tables come from the main executable instead. The index values are checked
 * last, on the filled record, and a failed step returns an error in place of a partly filled
 * record.
 */
#include "arena/data/SkirrowProgramTables.h"

#include "arena/data/SkirrowScriptCheck.h"
#include "base/ByteReader.h"
#include "disc/files/ExeImage.h"
#include "disc/files/GameDirectories.h"
#include "disc/identity/DiscRelease.h"
#include "kernel/geometry/ArctangentReader.h"

#include <algorithm>
#include <cstring>

namespace corvath {

namespace {

// The member defaults of `SkirrowReleaseTables` are the USA places, so the empty initializer
// already gives the full set.
constexpr SkirrowReleaseTables kUsaTables{};

// The distance between entries, one more than the 7 bytes kept of each: kind 2 is read at 136708 +
// 8 * 2 = 136724, and its eighth byte is passed over.
constexpr size_t kProjectileKindBytes = 8;
// The distance between the x and the z of a pair, not between pairs; a whole pair takes 8 bytes.
constexpr u32 kDirectionPairStride = 4;
constexpr u32 kDpadTableBytes = 16;

// The destination's type sets how many bytes are read, so resizing an array or changing a record's
// layout changes what is taken from the file. `moveChains`, 15 records of 2 bytes, takes 30.
template <typename Table>
void copyAt(ByteSpan program, u32 offset, Table& table)
{
    static_assert(std::is_trivially_copyable_v<Table>);
    table = loadAt<Table>(program, offset);
}

// Relies on the caller having tested the file's size up to the end of sound list 0, which lies
// furthest back of these tables.
void copyTables(ByteSpan program, const SkirrowReleaseTables& places, SkirrowProgramTables& tables)
{
    copyAt(program, places.motionPairs, tables.motionPairs);
    copyAt(program, places.moveChains, tables.moveChains);
    for (size_t k = 0; k < tables.projectileKinds.size(); ++k)
        copyAt(program, static_cast<u32>(places.projectileKinds + kProjectileKindBytes * k), tables.projectileKinds[k]);
    copyAt(program, places.soundPairs, tables.soundPairs);
    for (size_t list = 0; list < tables.soundLists.size(); ++list)
        copyAt(program, places.soundLists[list], tables.soundLists[list]);
}

Outcome readScripts(ByteSpan program, const SkirrowReleaseTables& places, SkirrowProgramTables& tables)
{
    if (places.scriptAreaEnd > program.size() || places.scriptAreaEnd < places.scriptAreaStart)
        return failure("the Skirrow program is too short to hold its scripts");
    const ByteSpan area = program.subspan(places.scriptAreaStart, places.scriptAreaEnd - places.scriptAreaStart);
    tables.scriptArea.assign(area.begin(), area.end());
    const u32 first = kSkirrowProgramAddress + places.scriptAreaStart;
    const u32 end = kSkirrowProgramAddress + places.scriptAreaEnd;
    // With the USA places the area is loaded from 0x80090F38 up to 0x800910F0, so an entry of
    // 0x80090F48 becomes offset 16. The end address itself is refused.
    for (size_t i = 0; i < tables.scriptEntries.size(); ++i) {
        const u32 address = loadAt<u32>(program, places.scriptEntries + 4 * i);
        if (address < first || address >= end)
            return failure("a Skirrow script starts outside the program's script area");
        tables.scriptEntries[i] = static_cast<u16>(address - first);
    }
    constexpr const char* kUnrunnable = "a Skirrow script runs an instruction its machine cannot";
    // For the USA places, 136660 - 136264 = 396 in an area of 440 bytes. A place before the area's
    // start would wrap to a huge unsigned value and fail the same test.
    const u32 eleventh = places.eleventhScript - places.scriptAreaStart;
    if (eleventh >= area.size())
        return failure(kUnrunnable);
    tables.eleventhScript = static_cast<u16>(eleventh);
    // Two calls, because a gear selection carries over between the scripts of one call: the
    // eleventh script must select its own gear, while an entry script may build on those before it
    // in the list.
    if (!checkSkirrowScripts(area, std::span(&tables.eleventhScript, 1)) ||
        !checkSkirrowScripts(area, tables.scriptEntries))
        return failure(kUnrunnable);
    // Only the first byte of each 4-byte step is read, as a signed value: pair 3 has its x at
    // 136596 + 24 = 136620 and its z at 136624.
    for (size_t i = 0; i < tables.directionPairs.size(); ++i)
        tables.directionPairs[i] = {loadAt<s8>(program, places.directionPairs + kDirectionPairStride * 2 * i),
                                    loadAt<s8>(program, places.directionPairs + kDirectionPairStride * (2 * i + 1))};
    return {};
}

/// The name runs to its NUL, or to the end of the file when it has none.
Outcome readRoster(ByteSpan program, u32 offset, SkirrowProgramTables& tables)
{
    for (s32 i = 0; i < kSkirrowGearCount; ++i) {
        const auto entry = loadAt<SkirrowRosterRecord>(program, offset + sizeof(SkirrowRosterRecord) * i);
        const u32 name = entry.nameAddress - kSkirrowProgramAddress;
        // An address below the load address wraps in the subtraction above, and is refused here
        // before `name` is used. The record's own number must equal its position, which is what
        // lets the roster be indexed by gear number.
        if (entry.gear != static_cast<u32>(i) || entry.nameAddress < kSkirrowProgramAddress || name >= program.size())
            return failure("the Skirrow roster's gear ", i, " is not where its number says");
        const auto start = program.begin() + name;
        tables.roster[i].assign(start, std::find(start, program.end(), u8{0}));
    }
    return {};
}

Outcome readDpadTables(const ExeImage& executable, const SkirrowReleaseTables& places, SkirrowProgramTables& tables)
{
    // These places are console addresses, not file offsets, so the executable resolves them. Both
    // ranges are tested before either is copied.
    if (!executable.contains(places.dpadTableA, kDpadTableBytes) ||
        !executable.contains(places.dpadTableB, kDpadTableBytes))
        return failure("the executable lacks the kernel's d-pad tables");
    std::memcpy(tables.dpadTableA.data(), executable.bytesAt(places.dpadTableA, kDpadTableBytes).data(),
                kDpadTableBytes);
    std::memcpy(tables.dpadTableB.data(), executable.bytesAt(places.dpadTableB, kDpadTableBytes).data(),
                kDpadTableBytes);
    return {};
}

/// The motions, chains and sounds name rows of the program's own tables, which the arena indexes without a check.
Outcome checkIndices(const SkirrowProgramTables& tables)
{
    // The end byte was copied raw into the enum, so until this test it may hold a value that no
    // enumerator has.
    for (const SkirrowMotionPair& pair : tables.motionPairs) {
        if (static_cast<u8>(pair.end) >= kSkirrowMotionEnds)
            return failure("an animation of the Skirrow program ends in no known way");
        if (pair.next != kSkirrowNone && pair.next >= kSkirrowMotions)
            return failure("an animation of the Skirrow program goes on to no motion it has");
    }
    // Both followers must be real moves, 0 to 14: `kSkirrowNone` fails here, unlike in the motions
    // and the sound lists.
    for (const SkirrowMoveChain& chain : tables.moveChains)
        if (chain.afterFirst >= kSkirrowMoves || chain.afterSecond >= kSkirrowMoves)
            return failure("a move of the Skirrow program chains to no move it has");
    for (const SkirrowSoundList& list : tables.soundLists)
        for (const u8 pair : list)
            if (pair != kSkirrowNone && pair >= kSkirrowSoundPairs)
                return failure("a sound list of the Skirrow program names no sound pair it has");
    return {};
}

} // namespace

// The result points at a constant that lasts as long as the program, so nobody frees it; callers
// must test it for null.
const SkirrowReleaseTables* skirrowReleaseTables(DiscRelease release)
{
    const DiscRelease tables = tableReleaseOf(release);
    return tables == DiscRelease::UsaDisc1 || tables == DiscRelease::UsaDisc2 ? &kUsaTables : nullptr;
}

Result<SkirrowProgramTables> parseSkirrowProgram(const DiscImage& disc, const DiscFileIndex& index,
                                                 const ExeImage& executable, DiscRelease release)
{
    const SkirrowReleaseTables* places = skirrowReleaseTables(release);
    if (!places)
        return failure("no Skirrow tables are known for this release");
    // The places are needed here only for the file number. The byte parser looks them up again, so
    // it can also be called on its own.
    CORVATH_TRY(program, readSkirrowFile(disc, index, kProgramDirectory, places->file));
    return parseSkirrowProgramBytes(program, executable, release);
}

Result<SkirrowProgramTables> parseSkirrowProgramBytes(ByteSpan program, const ExeImage& executable, DiscRelease release)
{
    const SkirrowReleaseTables* places = skirrowReleaseTables(release);
    if (!places)
        return failure("no Skirrow tables are known for this release");
    constexpr const char* kTooShort = "the Skirrow program is too short to hold its tables";
    SkirrowProgramTables tables;
    // List 0 ends at 140464 + 16 = 140480, behind the tables of `copyTables` and the script area,
    // so one comparison covers them. The special move commands lie at 142004, past the model
    // part's start, and need their own test.
    if (program.size() < places->soundLists[0] + sizeof(SkirrowSoundList) ||
        !spanHolds(program, places->specialMoveCommands, sizeof tables.specialMoveCommands))
        return failure(kTooShort);
    copyTables(program, *places, tables);
    auto part = readMdlPart(program.subspan(places->modelPart));
    if (part.failed())
        return failure("Vorrask's part in the Skirrow program: ", part.error());
    tables.vorraskPart = std::move(*part);
    copyAt(program, places->specialMoveCommands, tables.specialMoveCommands);
    copyAt(program, places->linkedEffects, tables.linkedEffects);
    CORVATH_CHECK(readScripts(program, *places, tables));
    if (!spanHolds(program, places->glyphTable, sizeof tables.glyphs) ||
        !spanHolds(program, places->roster, sizeof(SkirrowRosterRecord) * kSkirrowGearCount))
        return failure("the Skirrow program is too short to hold its font and roster");
    copyAt(program, places->glyphTable, tables.glyphs);
    CORVATH_CHECK(readRoster(program, places->roster, tables));
    CORVATH_ASSIGN(tables.words, readSkirrowProgramNames(program));
    CORVATH_CHECK(readDpadTables(executable, *places, tables));
    CORVATH_ASSIGN(tables.arctangents, readArctangentTable(executable));
    CORVATH_CHECK(checkIndices(tables));
    return tables;
}

// The reference points into `tables`, which must outlive it. Gears without a case of their own,
// unknown numbers included, share list 0; gear 27 gets list 3, copied from offset 140432.
const SkirrowSoundList& gearSoundList(const SkirrowProgramTables& tables, s32 gear)
{
    switch (gear) {
    case 9: return tables.soundLists[4];
    case 27: return tables.soundLists[3];
    case 29: return tables.soundLists[1];
    case 36: return tables.soundLists[2];
    default: return tables.soundLists[0];
    }
}

} // namespace corvath
