/*
 * Checks code that depends on fixed tables and offsets: the repairs to single maps' scripts, the
 * cockpit's instruments and the compass. The repair tests plant short runs of bytecode in an
 * otherwise empty image and compare it before and after, so a repair that touches the wrong map or
 * script shows up. The cockpit tests build a program that holds just a few layout records, which
 * is read into a layout and then made into pieces. The compass test gives chosen points to its
 * parts and follows them through the turn and the projection.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapFixes.h"
#include "field/overlay/Cockpit.h"
#include "field/overlay/Compass.h"
#include "field/state/FieldVramRequests.h"
#include "fieldscript/text/Assembler.h"
#include "kernel/settings/FixSettings.h"

#include <algorithm>

namespace corvath::test {
namespace {

/// Bytecode that holds the given runs, and zeros elsewhere.
EventScriptImage imageWith(const std::vector<std::pair<size_t, Bytes>>& runs)
{
    // Long enough for the furthest run used here, a byte at 2376.
    Bytes code(2400);
    for (const auto& [offset, run] : runs)
        std::ranges::copy(run, code.data() + offset);
    EventScriptImage image;
    image.appendBytecode(code);
    // Repairs may look at where a script starts. Slots 4 and 5 hold 409 and 428, which are 0x0199
    // and 0x01AC, the targets of map 84's mended jumps.
    image.entries.assign(2, {0, 0, 0, 0, 409, 428, 0, 0, 464});
    return image;
}

TEST(MapFixes, MendTheirOwnMapAndObeyTheirSetting)
{
    const struct {
        u32 map;
        bool FieldFixes::*setting;
        std::vector<std::pair<size_t, Bytes>> runs;
        size_t offset;
        u8 mended;
    } cases[] = {
        {75, nullptr, {{2197, {0, 0x85, 0x3A, 0x80, 0xA4, 8}}, {2162, {0x91, 3, 0x99, 8}}}, 2164, 0x95},
        {84, nullptr, {{898, {1, 0xA1, 1, 0, 1, 0xB4, 1, 0}}}, 903, 0xAC},
        {104, &FieldFixes::hotelCountsWholeParty, {{928, {0x40}}}, 928, 0x42},
        {272, &FieldFixes::shipSoundsAtTheirVolume, {{188, {1, 0, 0x1E}}}, 190, 1},
        {618, nullptr, {{651, {1, 0x74, 2, 0x23, 0}}, {628, {2, 2, 4, 0, 0, 0x42, 0x87, 2}}}, 634, 0x8E},
        {670, &FieldFixes::memoryAmbienceFades, {{2376, {0x0C}}}, 2376, 3},
    };
    for (const auto& [map, setting, runs, offset, mended] : cases) {
        EventScriptImage image = imageWith(runs);
        // The next map's number must leave the same bytes alone, and so must the right number with
        // the setting off. The image is therefore still untouched when the real repair runs; a
        // null setting marks a repair that has no switch.
        applyMapScriptFixes(map + 1, image, {});
        if (setting) {
            FieldFixes off;
            off.*setting = false;
            applyMapScriptFixes(map, image, off);
        }
        EXPECT_EQ(image, imageWith(runs)) << map;
        applyMapScriptFixes(map, image, {});
        // Targets are stored low byte first: in map 75 the run 0x91, 3, 0x99, 8 aims at 0x0899,
        // and changing the byte at 2164 to 0x95 makes that 0x0895.
        EXPECT_EQ(image.bytecode()[offset], mended) << map;
    }

    EventScriptImage moved = imageWith(cases[1].runs);
    // One byte's difference in where the script starts is enough for map 84 to be left alone, even
    // though the run itself matches.
    moved.entries[1][4] = 410;
    applyMapScriptFixes(84, moved, {});
    EXPECT_EQ(moved.bytecode()[903], 0xB4);

    // Maps 75 and 618 mend only a script that also holds the run their condition names.
    for (const size_t c : {0u, 4u}) {
        const auto& [map, setting, runs, offset, mended] = cases[c];
        EventScriptImage unguarded = imageWith({runs[1]});
        applyMapScriptFixes(map, unguarded, {});
        EXPECT_EQ(unguarded, imageWith({runs[1]})) << map;
    }
}

TEST(MapFixes, WriteTheInstructionsTheScriptsMeant)
{
    const struct {
        u32 map;
        std::vector<std::pair<size_t, Bytes>> guard;
        u16 offset;
        const char* released;
        const char* mended;
    } cases[] = {
        {75,
         {{2197, {0, 0x85, 0x3A, 0x80, 0xA4, 8}}},
         2162,
         "IfCharacterInParty 3 @0x0899",
         "IfCharacterInParty 3 @0x0895"},
        {84, {}, 338, "If var[002] == #0 else @0x0164", "If var[002] == #0 else @0x0166"},
        {84, {}, 898, "Jump @0x01A1\nEnd\nJump @0x01B4\nEnd", "Jump @0x0199\nEnd\nJump @0x01AC\nEnd"},
        {618, {{651, {1, 0x74, 2, 0x23, 0}}}, 628, "If var[402] > #0 else @0x0287", "If var[402] > #0 else @0x028E"},
    };
    for (const auto& [map, guard, offset, released, mended] : cases) {
        // Both texts are assembled for the place where the run lies in the script, and the mended
        // one is compared from that same offset.
        const Bytes before = assembleFieldScript(released, {.base = offset}).value().bytecode;
        const Bytes after = assembleFieldScript(mended, {.base = offset}).value().bytecode;
        std::vector<std::pair<size_t, Bytes>> runs = guard;
        // The guard run goes in as well, since maps 75 and 618 are not mended without it.
        runs.emplace_back(offset, before);
        EventScriptImage image = imageWith(runs);
        applyMapScriptFixes(map, image, {});
        EXPECT_TRUE(std::ranges::equal(image.bytecode().subspan(offset, after.size()), after)) << released;
    }
}

Bytes cockpitProgram()
{
    // The shortest program that is accepted; the test below cuts off one byte and is refused.
    // Pieces are eight bytes each from 259104 on.
    Bytes program(259976);
    storeAt<CockpitLayout::Image>(program, 258168, {16, 32, 8, 10});
    storeAt<CockpitLayout::Piece>(program, 259104 + 8 * 42, {100, 50, 0, 0x13});
    storeAt<CockpitLayout::Piece>(program, 259104 + 8 * 43, {0, 0, 0, 0x20});
    return program;
}

TEST(Cockpit, ShowsItsValuesByShiftingAndMirroringTexels)
{
    const auto layout = readCockpitLayout(cockpitProgram(), DiscRelease::UsaUndubDisc2);
    ASSERT_OK(layout);
    const auto pieces = buildCockpitPieces(*layout, {.on = true, .heading = 0x12345, .ticks = 0x10});
    // Each dial shows four bits of the heading, shifted two further than the one before. 0x12345
    // shifted by 0, 2, 4, 6 and 8 ends in 5, 1, 4, 13 and 3, and each column is one image width, 8
    // texels.
    for (size_t piece = 29; const int column : {5, 1, 4, 13, 3})
        EXPECT_EQ(pieces[piece++].corners[0].u, 16 + 8 * column);
    // Mirrored both ways, the piece starts at the far texel, 16 + 8 - 1 = 23 and 32 + 10 - 1 = 41,
    // and ends one before the near edge, at 15 and 31.
    EXPECT_EQ(pieces[42].corners[0], (GpuVertex{100, 50, 23, 41}));
    EXPECT_EQ(pieces[42].corners[3], (GpuVertex{108, 60, 15, 31}));
    EXPECT_FALSE(pieces[42].visible);
    EXPECT_EQ(pieces[43].blendStage, 2);
}

TEST(Cockpit, RefusesOtherReleasesAndDamagedPrograms)
{
    const Bytes program = cockpitProgram();
    EXPECT_EQ(readCockpitLayout(program, DiscRelease::JpnDisc1).error(),
              "no cockpit instruments' layout is known for this release");
    EXPECT_EQ(readCockpitLayout(ByteSpan(program).first(259975), DiscRelease::UsaDisc1).error(),
              "the Field program is too short to hold the cockpit instruments' layout");
    const auto read = [](const Bytes& damaged) {
        const auto layout = readCockpitLayout(damaged, DiscRelease::UsaDisc1);
        // A layout that still reads is also built into pieces, so damaged values go through both
        // functions.
        return layout.ok() && buildCockpitPieces(*layout, {.on = true})[0].visible;
    };
    EXPECT_GT(forEachMutation(program, read, {.focusOffset = 258168}), 0);
}

TEST(Compass, DialTicksMarksAndNeedleAllTurnByTheCompassAngle)
{
    FieldCompassParts parts;
    parts.pointerShapes[0].corners[0] = {0, 100, 0, 0};
    parts.dialTiles[0].corners[0] = {0, 100, 0, 0};
    // Mark 0 has no shape of its own here, so its quad moves by this offset alone; shape 4 of the
    // marks is the needle's.
    parts.markOffsets[0] = {0, 100};
    parts.marks[4].corners[0] = {0, 100, 0, 0};
    parts.sectorMasks[1] = 0x20;
    FieldVramRequests screen;
    screen.compassShown = true;
    std::vector<CompassQuad> quads;
    // Seen edge on from 400 away at a distance of 200, a point a quarter turn round from 100 north of the middle
    // lies 50 right of the middle. The needle takes the dial's turn without the marks' offset.
    for (const auto& [compassAngle, turnedX] : {std::pair<u16, s16>{0, 160}, {1024, 210}}) {
        // At angle 0 the point stays on the middle, x 160. A quarter turn, 1024, moves it 100 *
        // 200 / 400 = 50 to the right, to 210.
        screen.compassAngle = compassAngle;
        drawCompass(screen, parts, {.point = {0, 0, 400}, .distance = 200}, quads);
        // `quads` is reused for the second angle, so the same count there shows that the list is
        // not added to.
        ASSERT_EQ(quads.size(), 25u);
        for (const size_t quad : {0u, 4u, 20u, 24u})
            EXPECT_EQ(quads[quad].corners[0].x, turnedX) << "quad " << quad << " at " << compassAngle;
        // The four pointer shapes come first, then the sixteen tiles, the four marks and the needle; only the pointer
        // shapes carry the flag.
        for (size_t quad = 0; quad < quads.size(); ++quad)
            EXPECT_EQ(quads[quad].pointer, quad < 4) << "quad " << quad;
    }

    std::array<Colour15, 16> palette;
    palette.fill(0x7FFF);
    const auto row = compassSectorStates(parts, palette, 0x21);
    // The row has sixteen colours for each sector. Mask 0x20 of sector 1 shares a bit with 0x21,
    // so its colours, from index 16 on, go dark while the seven other sectors keep theirs.
    EXPECT_EQ(std::ranges::count(row, 0x7FFF), 7 * 16);
    EXPECT_EQ(row[16], 0);
}

} // namespace
} // namespace corvath::test
