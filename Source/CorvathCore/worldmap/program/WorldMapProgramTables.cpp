/*
 * Unpacks the Worldmap program and copies its tables, at the fixed offsets of a known release,
 * into WorldMapProgramTables. readWorldMapProgram fetches and decompresses the file, and
 * parseWorldMapProgramTables checks its length once before readTravelTables and
 * readSceneObjectTables take out the values. worldMapSceneOfStory then works on the parsed tables
 * alone, turning a scene number and story value into a scene entry. The cutscene scripts are read
 * separately from the same program bytes and check their own bounds, as their length is known only
 * by walking them.
 */
#include "worldmap/program/WorldMapProgramTables.h"

#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "worldmap/program/ProgramWords.h"

#include <algorithm>
#include <cstring>

namespace corvath {

namespace {

constexpr s32 kRecord16 = 16;
constexpr s32 kLinkPairsMost = 32;
// Operations 0 to 11 are accepted.
constexpr s32 kCutsceneOperations = 12;

const WorldMapProgramLayout* layoutOf(DiscRelease release)
{
    return hasWorldMapLayout(release) ? &kUsaWorldMapProgram : nullptr;
}

// The end marker is not stored. Without one, the list is simply the first `most` words, so callers
// that need an exact length must check it themselves.
std::vector<u16> readWordList(ByteSpan program, u32 offset, s32 most)
{
    std::vector<u16> values;
    for (s32 i = 0; i < most; ++i) {
        const u16 value = loadAt<u16>(program, offset + 2 * i);
        if (value == kEndOfWordList)
            break;
        values.push_back(value);
    }
    return values;
}

/// The s32 at offsets 0 and 8 of consecutive 16-byte records.
template <size_t N>
std::array<PointXZ, N> readPointRecords(ByteSpan program, u32 offset)
{
    std::array<PointXZ, N> points{};
    // Record 3 takes its x from byte 48 and its z from byte 56; the words at 4 and 12 of a record
    // are passed over.
    for (size_t i = 0; i < N; ++i)
        points[i] = {loadAt<s32>(program, offset + kRecord16 * i), loadAt<s32>(program, offset + kRecord16 * i + 8)};
    return points;
}

/// One u16 every 4 bytes, taken in pairs.
template <size_t N>
std::array<LegXZ, N> readLegs(ByteSpan program, u32 offset)
{
    std::array<LegXZ, N> legs{};
    // Leg 2 takes x from byte 16 and z from byte 20.
    for (size_t i = 0; i < N; ++i)
        legs[i] = {loadAt<s16>(program, offset + 8 * i), loadAt<s16>(program, offset + 8 * i + 4)};
    return legs;
}

// Makes no length checks, so parseWorldMapProgramTables must have compared the program with
// kWorldMapProgramTablesEnd first.
void readTravelTables(const WorldMapProgramLayout& layout, ByteSpan program, WorldMapProgramTables& tables)
{
    readProgramArray(program, layout.sceneTable, tables.scenes);
    // A row is eight u16, or 16 bytes; the eighth row ends at byte 128, which is where
    // kWorldMapProgramTablesEnd lies.
    for (size_t row = 0; row < tables.passability.size(); ++row)
        readProgramArray(program, layout.passability + 16 * row, tables.passability[row]);
    // The line's two points lie in separate tables, 16 records of 16 bytes each, so point q of
    // slope k is 256 bytes after its point p.
    const auto first = readPointRecords<16>(program, layout.groundSlopesFirst);
    const auto second = readPointRecords<16>(program, layout.groundSlopesSecond);
    for (size_t k = 0; k < 16; ++k)
        tables.groundSlopes[k] = {first[k].x, first[k].z, second[k].x, second[k].z};
    tables.slideDirections = readPointRecords<16>(program, layout.slideDirections);
    // The stride of 8 takes one s32 from each 8 bytes: offsets 0, 8, 16 and 24.
    readProgramArray(program, layout.cellSplit, tables.cellSplit, 8);
    readProgramArray(program, layout.regionRemap, tables.regionRemap);
    readProgramArray(program, layout.touchRules, tables.touchRules);
    // The program keeps 8 bytes per gear, and this turns them so that a row holds one word for all
    // four gears. Row 2 of gear 3 comes from byte 2 * 2 + 3 * 8 = 28.
    for (size_t row = 0; row < 3; ++row)
        readProgramArray(program, layout.gearSpriteSetup + 2 * row, tables.gearSpriteSetup[row], 8);
    readProgramArray(program, layout.cameraDistances, tables.cameraDistances);
    // Both pitch rows come before both clearance rows in the program, so a set is gathered from
    // two places 16 bytes apart.
    readProgramArray(program, layout.cameraPitchesFirst, tables.cameraPitches[0].pitches);
    readProgramArray(program, layout.cameraClearancesFirst, tables.cameraPitches[0].clearances);
    readProgramArray(program, layout.cameraPitchesSecond, tables.cameraPitches[1].pitches);
    readProgramArray(program, layout.cameraClearancesSecond, tables.cameraPitches[1].clearances);
    readProgramArray(program, layout.vehiclePlaces, tables.vehiclePlaces);
    tables.driftBasePoints = readPointRecords<5>(program, layout.driftBasePoints);
    tables.vehicleGear = loadAt<u8>(program, layout.vehicleGear);
    tables.groundJourney = readLegs<4>(program, layout.travelTableA);
    tables.seaJourney = readLegs<7>(program, layout.travelTableB);
}

void readSceneObjectTables(const WorldMapProgramLayout& layout, ByteSpan program, WorldMapProgramTables& tables)
{
    readProgramArray(program, layout.spinningPairs, tables.spinningPairs);
    readProgramArray(program, layout.turningPairs, tables.turningPairs);
    // The rows hold nine u16, 18 bytes, but start 20 bytes apart, hence an offset for each row.
    for (size_t row = 0; row < 4; ++row)
        readProgramArray(program, layout.sceneObjectRows[row], tables.sceneObjectRows[row]);
    // All x values come first, then all z values. They are read unsigned, so 0x8000 and above stay
    // positive in the s32 fields.
    for (u32 i = 0; i < 8; ++i)
        tables.landmarkWaypoints[i] = {loadAt<u16>(program, layout.waypointsX + 2 * i),
                                       loadAt<u16>(program, layout.waypointsZ + 2 * i)};
    // Only the first half of a pair is tested for the end marker; a pair whose second half is
    // FFFFh is kept.
    for (u32 i = 0; i < kLinkPairsMost; ++i) {
        const auto pair = loadAt<ModelPair>(program, layout.modelLinkPairs + 4 * i);
        if (pair.first == kEndOfWordList)
            break;
        tables.modelLinkPairs.push_back(pair);
    }
    tables.model69List = readWordList(program, layout.model69List, kLinkPairsMost);
}

} // namespace

Result<Bytes> readWorldMapProgram(const DiscImage& disc, const DiscFileIndex& index, DiscRelease release)
{
    // Tested before the disc is read, so an unknown release fails without any file access.
    if (!layoutOf(release))
        return failure("no world map tables are known for this release");
    const DiscFileRecord* record = index.find(kProgramDirectory, kProgramWorldMapFile);
    if (!record || !record->holdsFile())
        return failure("the disc lacks the Worldmap program");
    CORVATH_TRY(packed, disc.readFile(*record));
    return decodeLzss(packed);
}

Result<WorldMapProgramTables> readWorldMapProgramTables(const DiscImage& disc, const DiscFileIndex& index,
                                                        DiscRelease release)
{
    CORVATH_TRY(program, readWorldMapProgram(disc, index, release));
    return parseWorldMapProgramTables(program, release);
}

Result<WorldMapProgramTables> parseWorldMapProgramTables(ByteSpan program, DiscRelease release)
{
    const WorldMapProgramLayout* layout = layoutOf(release);
    if (!layout)
        return failure("no world map tables are known for this release");
    // Reads past the program give zeros, so without this test a short program would yield tables
    // of zeros instead of an error.
    if (program.size() < kWorldMapProgramTablesEnd)
        return failure("the Worldmap program is too short to hold its tables");
    WorldMapProgramTables tables;
    tables.eraThresholds = readWordList(program, layout->eraThresholds, kWordListMost);
    tables.encounterStages = readWordList(program, layout->encounterStages, kWordListMost);
    // worldMapSceneOfStory uses a position in this list as the era, so the count fixes the eras at
    // 0 to 8 and the travel scenes at table entries 1 to 9.
    if (tables.eraThresholds.size() != kEraThresholds)
        return failure("the Worldmap program's era thresholds are not the eight known");
    readTravelTables(*layout, program, tables);
    readSceneObjectTables(*layout, program, tables);
    CORVATH_ASSIGN(tables.cutscenes, readCutsceneTables(program, release));
    return tables;
}

// For cutscene scenes era stays 0 and byEra false, so read era only when byEra is set. Number 8
// gives entry 10 and number 18 gives entry 20, the last of the 21.
Result<WorldMapSceneChoice> worldMapSceneOfStory(const WorldMapProgramTables& tables, s32 number, u16 story)
{
    if (number > kLastWorldMapSceneNumber)
        return failure("world map scene ", number, " lies past the program's scene table");
    WorldMapSceneChoice choice;
    if (number >= kFirstCutsceneSceneNumber) {
        choice.sceneIndex = number + 2;
    } else {
        // No u16 is greater than FFFFh, not even the list's end marker.
        if (story == 0xFFFF)
            return failure("story value FFFFh passes every world map era threshold");
        const auto& thresholds = tables.eraThresholds;
        // A story value equal to a threshold already belongs to the next era: with thresholds 100
        // and 200 first, story 99 gives era 0 and story 100 gives era 1. Past all eight, the
        // search ends at end(), which gives era 8.
        const auto greater = std::ranges::find_if(thresholds, [story](u16 threshold) { return threshold > story; });
        choice.era = static_cast<s32>(greater - thresholds.begin());
        choice.sceneIndex = choice.era + 1;
        choice.byEra = true;
    }
    choice.entry = tables.scenes[choice.sceneIndex];
    return choice;
}

s32 cutsceneOperationLength(u16 operation)
{
    switch (operation) {
    case 2:
    case 3:
    case 4:
    case 8:
    case 10:
    case 11: return 4;
    default: return 2;
    }
}

// Copies whole operations up to and including the closing operation 0. Operation 2 followed by
// operation 0 gives 4 + 2 = 6 words.
Result<std::vector<u16>> readCutsceneScript(ByteSpan program, u32 offset)
{
    std::vector<u16> words;
    for (;;) {
        const u64 n = words.size();
        // The test must come before the load: past the program's end loadAt gives 0, which would
        // pass for the closing operation. All lengths are even, so a script that is returned has
        // at most 1024 words.
        if (n > kCutsceneScriptMostWords - 1 || u64{offset} + 2 * n + 2 > program.size())
            return failure("a world map cutscene's script has no end");
        const u16 operation = loadAt<u16>(program, offset + 2 * n);
        if (operation >= kCutsceneOperations)
            return failure("a world map cutscene's script has operation ", operation, ", which the program lacks");
        const s32 length = cutsceneOperationLength(operation);
        // The first test covered only the operation's own word; this one covers its arguments.
        if (u64{offset} + 2 * (n + length) > program.size())
            return failure("a world map cutscene's script has no end");
        for (s32 i = 0; i < length; ++i)
            words.push_back(loadAt<u16>(program, offset + 2 * (n + i)));
        if (operation == 0)
            return words;
    }
}

Result<CutsceneScripts> readCutsceneScripts(ByteSpan program, DiscRelease release)
{
    const WorldMapProgramLayout* layout = layoutOf(release);
    if (!layout)
        return failure("no world map cutscene scripts are known for this release");
    CutsceneScripts scripts;
    CORVATH_ASSIGN(scripts.first, readCutsceneScript(program, layout->firstCutsceneScript));
    CORVATH_ASSIGN(scripts.second, readCutsceneScript(program, layout->secondCutsceneScript));
    // memcpy does not fill in zeros as loadAt does, so the whole block must lie inside the
    // program. The sum is 64-bit and cannot wrap.
    if (u64{layout->ribbonStops} + kRibbonStopBytes > program.size())
        return failure("the world map's ribbon stops lie past the program's end");
    std::memcpy(scripts.ribbonStops.data(), program.data() + layout->ribbonStops, kRibbonStopBytes);
    return scripts;
}

} // namespace corvath
