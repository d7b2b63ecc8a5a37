/*
 * Copies the arena's drawing tables out of the unpacked Skirrow program, at offsets that depend on
 * the release. layoutOf picks the offsets, readSkirrowDrawingTables loads the program, and
 * parseSkirrowDrawingTables fills a struct that keeps no pointer into it.
 */
#include "arena/data/SkirrowDrawingTables.h"

#include "base/ByteReader.h"
#include "disc/files/GameDirectories.h"
#include "disc/identity/DiscRelease.h"

namespace corvath {

namespace {

constexpr SkirrowDrawingLayout kUsaLayout{};

/// The program's strip rows in the order the record keeps them.
constexpr std::array<size_t, kSkirrowStripRows> kStripRowOrder{0, 2, 1, 3, 4};

const SkirrowDrawingLayout* layoutOf(DiscRelease release)
{
    // Null means that no offsets are known for the release, which both callers turn into a
    // failure.
    const DiscRelease tables = tableReleaseOf(release);
    return tables == DiscRelease::UsaDisc1 || tables == DiscRelease::UsaDisc2 ? &kUsaLayout : nullptr;
}

SkirrowColourSet keptColourSet(const SkirrowColourSetRecord& record)
{
    SkirrowColourSet set;
    for (size_t c = 0; c < set.colours.size(); ++c)
        set.colours[c] = {record.colours[c][0], record.colours[c][1], record.colours[c][2]};
    set.flag = record.flag != 0;
    return set;
}

} // namespace

Result<SkirrowDrawingTables> parseSkirrowDrawingTables(ByteSpan program, DiscRelease release)
{
    const SkirrowDrawingLayout* layout = layoutOf(release);
    if (!layout)
        return failure("no Skirrow drawing tables are known for this release");
    SkirrowDrawingTables tables;
    // The colour ramp lies last, from 139760 to 140272, so a program that holds it holds the other
    // tables too. A layout that ends with another table needs that table's end tested here.
    if (program.size() < layout->tileCorners + sizeof tables.tileCorners ||
        program.size() < layout->colourRamp + sizeof tables.colourRamp)
        return failure("the Skirrow program is too short to hold the arena's drawing tables");
    tables.firstFloorCells = loadAt<decltype(tables.firstFloorCells)>(program, layout->firstFloorCells);
    tables.lastFloorCells = loadAt<decltype(tables.lastFloorCells)>(program, layout->lastFloorCells);
    tables.tileCorners = loadAt<decltype(tables.tileCorners)>(program, layout->tileCorners);
    // The records are 17 bytes long and lie end to end, so the three sets start at 138396, 138413
    // and 138430.
    for (size_t s = 0; s < tables.colourSets.size(); ++s)
        tables.colourSets[s] = keptColourSet(
            loadAt<SkirrowColourSetRecord>(program, layout->colourSets + sizeof(SkirrowColourSetRecord) * s));
    tables.gaugePoints = loadAt<decltype(tables.gaugePoints)>(program, layout->gaugePoints);
    tables.palette = loadAt<decltype(tables.palette)>(program, layout->palette);
    // Kept row 1 comes from the program's row 2, at 136936 + 32 = 136968, and kept row 2 from its
    // row 1, at 136952.
    for (size_t row = 0; row < kStripRowOrder.size(); ++row)
        tables.stripRows[row] = loadAt<std::array<u8, 16>>(program, layout->stripRows + 16 * kStripRowOrder[row]);
    tables.colourRamp = loadAt<decltype(tables.colourRamp)>(program, layout->colourRamp);
    return tables;
}

Result<SkirrowDrawingTables> readSkirrowDrawingTables(const DiscImage& disc, const DiscFileIndex& index,
                                                      DiscRelease release)
{
    // Tested before the read, so an unknown release fails without loading the program. The parser
    // tests again because it can be called on its own.
    if (!layoutOf(release))
        return failure("no Skirrow drawing tables are known for this release");
    CORVATH_TRY(program, readSkirrowFile(disc, index, kProgramDirectory, kSkirrowProgramFile));
    return parseSkirrowDrawingTables(program, release);
}

} // namespace corvath
