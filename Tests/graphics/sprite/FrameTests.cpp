/*
 * Follows sprite art from the file writer and reader through an engine to part records, queued
 * images and pixels in VRAM. Showing a frame fills the object's parts and queues its images, and
 * flushImages must run before a pixel can be checked. Further tests cover the turning of parts
 * into quads, the refusal of damaged files and the HUD sheet's cells. Expected texture pages and
 * palettes are packed words, so a changed position shows up as a changed bit field.
 */
#include "SpriteRig.h"
#include "Support/Mutation.h"
#include "base/ByteWriter.h"
#include "graphics/sprite/BattleHudSheet.h"
#include "graphics/sprite/SpriteTransforms.h"
#include "graphics/texture/TextureRef.h"
#include "graphics/vram/Vram.h"

namespace corvath::test {
namespace {

// The one animation is a bare end instruction, so no script step changes the frame and a test
// picks the frames itself.
SpriteArt stillArt(std::vector<SpriteFrameArt> frames)
{
    return {{{{{128}}}}, std::move(frames)};
}

TEST(SpriteFrames, AFrameBringsItsCellsAndItsPaletteSet)
{
    auto rig = SpriteRig::playing({128});
    SpriteEngine::setObjectBlendMode(rig.object, 3);
    rig.show(5);
    Vram vram;
    rig.engine.flushImages(vram);
    EXPECT_EQ(vram.pixel(640, 256), 5);
    EXPECT_EQ(vram.pixel(257, 480), 0x22);
    ASSERT_EQ(rig.object.partCount, 1);
    const SpritePartRecord& part = rig.object.parts[0];
    EXPECT_EQ((std::array<int, 4>{part.x, part.y, part.width, part.height}), (std::array{-4, -2, 8, 2}));
    // Column 640 / 64 = 10 gives 0x0A, row 256 gives 0x10, and the other 0x40 comes from the blend
    // mode set above.
    EXPECT_EQ(part.texturePage, 0x5A);
    // A palette word holds the row above x / 16, so 16 stands for x 256. Pixel (257, 480), checked
    // above, is therefore entry 1 of this palette.
    EXPECT_EQ(part.clut, 480 << 6 | 16);
    EXPECT_EQ(part.colour, 0x2F000000u);
    // A page is 256 texels wide, so from u 250 there is room for 6 of the 10.
    EXPECT_EQ(textureRefOfSpritePart({.u = 250, .width = 10}).width, 6);
    rig.show(0);
    EXPECT_EQ(rig.object.partCount, 0);

    std::vector<u16> seen;
    // The twelve frames share the spot at (64, 0), so the callback has to read the pixel before
    // the next frame overwrites it.
    rig.file.forEachFrame(
        {0, 0, 64, 0}, 0, vram, [&](auto) { seen.push_back(vram.pixel(64, 0)); }, false);
    EXPECT_EQ(seen, (std::vector<u16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(vram.pixel(1, 0), 0);
    EXPECT_EQ(rig.file.paletteSetCount(), 2u);
}

TEST(SpriteFrames, TheLastFrameShownBeforeAFlushIsTheOneInVram)
{
    auto rig = SpriteRig::playing({128});
    // Both frames queue images for the same cells. The flush must leave frame 5 there, not the 7
    // queued before it.
    rig.show(7);
    rig.show(5);
    Vram vram;
    rig.engine.flushImages(vram);
    EXPECT_EQ(vram.pixel(640, 256), 5);
}

TEST(SpriteFrames, AReplacedFrameLeavesItsGroupsAndAFlippedCellIsTrimmed)
{
    IndexedPicture picture(16, 1);
    picture.fillRect({0, 0, 14, 1}, 1);
    // Frame 1 gives group 1 the offset 3 and 0xFC, which is -4 as a signed byte, and an angle of 2
    // that becomes 32. Frame 2 has a flipped cell whose two empty columns are trimmed, moving x
    // from 300 to 298.
    SpriteRig rig(stillArt({{{{picture, 0, 0, 0, {0xF1, 3, 0xFC, 2}}}}, {{{picture, 300, 0, 0x40, {0x86, 9}}}}}));
    rig.engine.trimCells = true;
    rig.engine.setFrame(rig.object, 1);
    rig.show(2);
    const SpritePartGroup& group = rig.object.partGroups[1];
    EXPECT_EQ((std::array<int, 3>{group.dx, group.dy, group.angles.z}), (std::array{3, -4, 32}));
    const SpritePartRecord& part = rig.object.parts[0];
    EXPECT_EQ((std::array<int, 3>{part.x, part.option1, part.group}), (std::array{298, 9, 4}));

    rig.object.setPartLimit(0);
    rig.show(1);
    EXPECT_EQ(rig.fault(), "sprite: a frame has more parts than the sprite has records for");
}

TEST(SpriteFrames, APictureTallerThanItsCellAreaStandsInBandsSideBySide)
{
    IndexedPicture picture(8, 100);
    picture.set(0, 0, 3);
    picture.set(0, 99, 5);
    SpriteRig rig(stillArt({SpriteFrameArt::standing(picture)}));
    rig.show(1);
    ASSERT_EQ(rig.object.partCount, 2);
    // A cell area holds 64 rows, so 100 rows become two bands of 50. The picture stands on y 0,
    // which puts their tops at -100 and -50.
    for (const auto& [index, top] : {std::pair(0, -100), {1, -50}}) {
        const SpritePartRecord& part = rig.object.parts[index];
        EXPECT_EQ((std::array<int, 4>{part.x, part.y, part.width, part.height}), (std::array{-4, top, 8, 50}));
    }
    Vram vram;
    rig.engine.flushImages(vram);
    EXPECT_EQ(vram.pixel(640, 256) & 15, 3);
    // Eight texels of 4 bits fill two VRAM pixels, so the second band starts at x 642. Picture row
    // 99 is its row 49, and the mask keeps the first of the four texels in that pixel.
    EXPECT_EQ(vram.pixel(642, 256 + 49) & 15, 5);
}

TEST(SpriteFrames, SharedCellsGoRoundThreeRows)
{
    SpriteRig rig(stillArt({{{{IndexedPicture(120, 1)}}}}));
    rig.object.kind = SpriteKind::SharedCells;
    // A picture 120 texels wide takes 30 VRAM pixels. Two fit in a row, the next row is 64 lower,
    // and the seventh picture takes the place of the first.
    for (const auto& [x, y] :
         {std::pair{768, 320}, {798, 320}, {768, 384}, {798, 384}, {768, 448}, {798, 448}, {768, 320}}) {
        rig.show(1);
        EXPECT_EQ(rig.engine.pendingImages.back().rect, VramRect::of(x, y, 30, 1));
    }
}

TEST(SpriteFrames, CompactCellsTakeTheirPageFromTheViewOrASlot)
{
    SpriteRig rig(stillArt({{{{SpriteTexels{8, 16, 24, 32, 1}}}}}));
    rig.show(1);
    EXPECT_EQ(rig.object.parts[0].texturePage, 0x1B);
    // A compact cell names texels that are already in VRAM, so it queues no image.
    EXPECT_TRUE(rig.engine.pendingImages.empty());
    rig.object.resetImagePlacement(2);
    // Column 136 / 64 gives page 2, and row 520 is 8 below 512, which sets 0x800 in the page and
    // moves v from 16 to 24.
    rig.object.textureSlots[1] = {136, 520};
    rig.show(1);
    const SpritePartRecord& part = rig.object.parts[0];
    EXPECT_EQ((std::array<int, 3>{part.texturePage, part.u, part.v}), (std::array{0x802, 10, 24}));
    rig.object.resetImagePlacement(1);
    rig.show(1);
    EXPECT_EQ(rig.fault(), "sprite: a cell takes texture slot 1, past the sprite's slots");
}

TEST(SpriteFrames, ACompactCellThatNamesItsPaletteTakesItsPageFromItsSlotAmongTheEight)
{
    // Slot s: page x 12 + s % 4, page y 1 from slot 4 on; palette (row, column) of the 16 x 16 from 0x7300.
    struct Case {
        u8 slot;
        bool eightBit;
        u16 page;
    };
    // Slot 6 gives column 12 + 2 = 14 and the lower row, so 0x1E. An 8-bit cell adds 0x80: slot 3
    // gives column 15 and 0x8F.
    for (const Case& c : {Case{6, false, 0x1E},
                          {3, true, 0x8F},
                          {0, false, 0x0C},
                          {5, true, 0x9D},
                          {4, false, 0x1C},
                          {7, true, 0x9F},
                          {1, false, 0x0D}}) {
        SpriteTexels cell{8, 16, 24, 32, c.slot, c.eightBit, std::pair<u8, u8>{5, 9}};
        SpriteRig rig(stillArt({{{{cell}}}}));
        rig.show(1);
        EXPECT_EQ(rig.object.parts[0].texturePage, c.page) << int{c.slot};
        EXPECT_EQ(rig.object.parts[0].clut, 0x7300 + 5 * 64 + 9) << int{c.slot};
    }
}

TEST(SpriteFrames, AScriptLoadsImages)
{
    auto rig = SpriteRig::playing(
        {252, 4, 0, 0, 128, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0, 0, 9, 9, 9, 9, 2, 0, 3, 0, 1, 0, 1, 0, 0x34, 0x12});
    rig.step();
    Vram vram;
    rig.engine.flushImages(vram);
    EXPECT_EQ(vram.pixel(642, 259), 0x1234);
}

TEST(SpriteFrames, ScriptImagesRunPastTheirCountToTheFirstOtherTag)
{
    // A count of 0, one image at the cells and one at an origin of (500, 300), and then a tag of neither kind.
    auto rig = SpriteRig::playing({252, 4,    0, 0, 128,  0, 0,    0, 0,                                  //
                                   0,   0x11, 0, 0, 9,    9, 9,    9, 2, 0, 3, 0, 1, 0, 1, 0, 0x34, 0x12, //
                                   1,   0x11, 0, 0, 0xF4, 1, 0x2C, 1, 5, 0, 6, 0, 1, 0, 1, 0, 0x78, 0x56, //
                                   2,   0x11, 0, 0, 0,    0, 0,    0, 7, 0, 7, 0, 1, 0, 1, 0, 0xBC, 0x9A});
    rig.step();
    Vram vram;
    rig.engine.flushImages(vram);
    // The first image's offset of (2, 3) counts from the cells at (640, 256), the second's (5, 6)
    // from its own origin. Both load despite the count of 0, while the third tag ends the run and
    // leaves (7, 7) untouched.
    EXPECT_EQ(vram.pixel(642, 259), 0x1234);
    EXPECT_EQ(vram.pixel(505, 306), 0x5678);
    EXPECT_EQ(vram.pixel(7, 7), 0);
    EXPECT_EQ(rig.fault(), "");
}

TEST(SpriteTransforms, PartsAreMirroredHiddenAndClipped)
{
    SpriteObject object{.flags = SpriteFlag::Mirrored, .partCount = 1};
    object.parts[0] = {.x = 4, .y = -20, .v = 100, .width = 16, .height = 20, .group = 1};
    object.partGroups[1].dx = 5;
    std::vector<SpritePartQuad> quads;
    spritePartGroupTransform(object, spriteBaseTransform(object), 0, &quads);
    // Mirroring turns x 4 to 20 into -4 to -20, and the group's offset of 5 into -5 in the
    // transform.
    EXPECT_EQ(quads.at(0).corners, (SpriteQuadCorners{{{-4, -20}, {-20, -20}, {-4, 0}, {-20, 0}}}));
    EXPECT_EQ(quads[0].transform, (Matrix{kIdentityMatrix.m, {-5, 0, 0}}));
    emitSpriteParts3d(object, kIdentityMatrix, 0, quads);
    EXPECT_EQ(quads.at(1).colour, 0x2C000000u);
    // Bit n hides group n, so 2 hides the part's group 1. Quads are appended, which is why an
    // unchanged size of 2 proves that nothing was drawn.
    object.hiddenGroups = 2;
    emitSpriteParts3d(object, kIdentityMatrix, 0, quads);
    EXPECT_EQ(quads.size(), 2u);

    const auto clipped = [&](bool keepAbove, s32 line) {
        emitSpritePartsClipped(object, {}, 0, keepAbove, line, quads);
        const SpritePartQuad& quad = quads.back();
        return std::array<int, 4>{quad.corners[0].y, quad.corners[2].y, quad.drawnVRange[0], quad.drawnVRange[1]};
    };
    // The part covers y -20 to 0 with v 100 to 120. A line at -4 splits it after 16 rows, so v is
    // cut at 116 on either side.
    EXPECT_EQ(clipped(true, -4), (std::array{-20, -4, 100, 116}));
    EXPECT_EQ(clipped(false, -4), (std::array{-4, 0, 116, 120}));
    object.flags.set(SpriteFlag::UpsideDown);
    // Upside down, the part runs from y 20 at v 100 to y 0 at v 120. Above the line at 4 there
    // remain its last four texture rows.
    EXPECT_EQ(clipped(true, 4), (std::array{4, 0, 116, 120}));
}

TEST(SpriteFile, NamesWhatIsDamaged)
{
    const Bytes sound = writeSpriteFile(stillArt({{{{IndexedPicture(4, 1)}}}}));
    // Offsets are those of the file stillArt writes for one animation and one frame, so a change
    // to that art or to the writer's layout moves them.
    const std::tuple<size_t, u16, const char*> cases[] = {
        {12, 900, "a section"},         {20, 0, "the animation table"},
        {26, 900, "animation 0"},       {28, 900, "animation 0's frame list"},
        {36, 0x3FF, "the frame table"}, {38, 900, "frame 1"},
        {46, 900, "frame 1's cell 0"}};
    for (const auto& [offset, word, what] : cases) {
        Bytes damaged = sound;
        storeAt<u16>(damaged, offset, word);
        EXPECT_EQ(readSpriteFile(damaged).error(), concat("sprite file: ", what, " lies outside the file"));
    }
    Bytes fourSections = sound;
    // The first byte counts the sections. The strict reader wants exactly three, the lenient one
    // also takes four.
    fourSections[0] = 4;
    EXPECT_EQ(readSpriteFile(fourSections).error(), "not a sprite file: it does not start with its three sections");
    EXPECT_OK(readSpriteFileLenient(fourSections));

    const Bytes shorterThanItsHeader(sound.begin(), sound.begin() + 19);
    EXPECT_EQ(readSpriteFile(shorterThanItsHeader).error(),
              "not a sprite file: it does not start with its three sections");
    EXPECT_EQ(readSpriteFileLenient(shorterThanItsHeader).error(),
              "not a sprite file: it does not start with at least three sections");
}

TEST(SpriteFile, ADamagedFileEndsInASentenceOrAFault)
{
    Bytes script;
    for (int code = 138; code <= 252; code += 3)
        script.insert(script.end(), {u8(code), 1, 2, 0, 16});
    const Bytes sound =
        writeSpriteFile(numberedFrames({{{script}, {{1, 2}, {3}, {4}}}, {{{180, 2, 0, 228, 0xFF, 0xFF, 130}}}}));
    Vram vram;
    // Returns false for bytes the reader refuses and true after a full run. The count below must
    // exceed 0, so that the test does not pass on refusals alone.
    const auto play = [&](const Bytes& bytes) {
        const auto file = readSpriteFile(bytes);
        if (file.failed())
            return false;
        SpriteEngine engine;
        SpriteObject object;
        engine.setupObject(object, *file, 0, 0, 64, 0, 0);
        for (int frame = 0; frame < 80; ++frame) {
            engine.stepScriptDelay(object);
            engine.flushFrameChanges();
            engine.flushImages(vram);
            // Clearing the fault and setting a short delay lets the script go on, so one bad
            // instruction does not end the run for those after it.
            if (engine.faulted()) {
                engine.clearFault();
                object.variables.setDelay(1);
            }
            // The last nine frames also turn the object and start animations -1, 0 and 1, so a
            // number below the table is tried too.
            if (frame > 70) {
                engine.runTasks();
                engine.setFacing(object, frame * 700);
                engine.startAnimation(object, frame % 3 - 1);
            }
        }
        return true;
    };
    EXPECT_GT(forEachMutation(sound, play, {.cases = 600}), 0);
}

TEST(BattleHudSheet, ComposesCellsAndRefusesWhatRunsPastIt)
{
    ByteWriter out;
    out.array<s16>(std::vector<s16>{2, 0, 12, 8, -1, 0, 1, 0, 200, 16, 8, 9, -3, 4, 0, 0, 1, 32, 500, 640, 2 << 8, 0});
    const BattleHudSheet sheet = readBattleHudSheet(out.data()).value();
    std::vector<SpriteCell> cells;
    EXPECT_EQ(sheet.composeFrame(0, 10, 20, cells), 1);
    EXPECT_EQ(sheet.composeFrame(1, 0, 0, cells), -1);
    EXPECT_EQ(sheet.composeFrame(2, 0, 0, cells), std::nullopt);
    // The cell's own offset (-3, 4) is added to (10, 20), giving (7, 24), and palette column 32 /
    // 16 = 2 goes below row 500. A single entry also shows that the two later calls added no cell.
    EXPECT_EQ(cells, (std::vector<SpriteCell>{{7, 24, 200, 16, 8, 9, 0x8AA, 500 << 6 | 2}}));
    EXPECT_EQ(readBattleHudSheet({out.data().begin(), out.data().end() - 1}).error(),
              "a frame of the battle's HUD sheet runs past it");

    EXPECT_GT(forEachMutation(out.data(),
                              [&](const Bytes& bytes) {
                                  const auto damaged = readBattleHudSheet(bytes);
                                  return damaged.ok() && damaged->composeFrame(0, 0, 0, cells);
                              }),
              0);
}

// What the sample's writer puts in a file reads back as the layout says: the animation section's count and its file
// parameter in bits 6 to 11, each animation's direction mode and list count, and the frame section's count.
TEST(SpriteFrames, TheWritersAnimationAndFrameSectionsReadBackAsTheLayoutSays)
{
    SpriteArt art =
        stillArt({SpriteFrameArt::standing(IndexedPicture(8, 2)), SpriteFrameArt::standing(IndexedPicture(8, 70))});
    // Three lists make an animation of four directions, as one list is used again mirrored.
    art.animations.push_back(SpriteAnimationArt::cycle({{1}, {2}, {1}}, 4));
    art.fileParameter = 37;
    // The tables below read through a pointer to this file, so it has to outlive them.
    const SpriteFile file = readSpriteFile(writeSpriteFile(art)).value();
    const SpriteAnimationTable animations{SpriteBytes(&file), file.animationSection};
    EXPECT_EQ(animations.count(), 2u);
    EXPECT_EQ(animations.fileParameter(), 37u);
    const SpriteAnimationHeader second{SpriteBytes(&file), animations.header(1)};
    EXPECT_EQ(second.directionMode(), SpriteDirectionMode::Four);
    EXPECT_EQ(SpriteBytes(&file).word(second.directionList(1)), 2);
    const SpriteFrameTable frames{SpriteBytes(&file), file.frameSection};
    EXPECT_EQ(frames.count(), 2u);
    EXPECT_EQ(frames.partLimit(), 2u) << "a frame 70 rows tall is two bands of the 64 that a cell area holds";
}

} // namespace
} // namespace corvath::test
