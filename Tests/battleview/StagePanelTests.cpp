/*
 * Checks how a stage record's panels become backdrops and a ground grid, how these are drawn as a
 * list of items, and how the stage's colours are tinted and put back. Records are written to file
 * form and parsed again, so the parser takes part in these tests. Drawing reads the built panels
 * and a view, fills a frame and moves the grid's scroll on. Tinting needs its colours saved first,
 * since both applying and restoring start from that saved copy. The last test runs the same path
 * through a whole battle machine.
 */
#include "battleview/BattleMachine.h"
#include "battleview/files/BattleStageData.h"
#include "battleview/stage/StagePanels.h"

#include "BattleFileFixtures.h"
#include "Formats/ArctangentMaker.h"
#include "Support/Results.h"
#include "kernel/geometry/GteContext.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// The picture's place is deliberately off the page and palette boundaries' origin, so that the
// page, offset and palette fields each get a value other than zero.
sample::StagePanelArt grid(s16 tile = 32)
{
    return {.kind = 3,
            .anchorHeight = 0,
            .anchorDistance = 6000,
            .pictureX = 710,
            .pictureY = 300,
            .scrollOrTile = tile,
            .carriedOrHeight = 10,
            .paletteX = 512,
            .paletteY = 480,
            .spacing = 500,
            .scrollRate = 400,
            .horizonFactor = 300};
}

// The last two numbers of the shape are the grid's scroll steps, 3 and 5 by default. A record that
// fails to parse makes value() fail here, before a test looks at the panels.
StageRecord recordWith(std::vector<sample::StagePanelArt> panels, std::array<u16, 4> shape = {512, 0, 3, 5})
{
    sample::StageRecordArt stage = test::smallStage();
    stage.panels = std::move(panels);
    stage.gridShape = shape;
    return parseStageRecord(sample::writeStageRecordFile(stage)).value();
}

TEST(StagePanels, TakesTheFirstTwoPicturesAndTheFirstGrid)
{
    // Kinds 1 and 2 compete for the two backdrop places in record order, so the picture at 300 is
    // left out; the second panel of kind 3, at 900, does not replace the first.
    const StageRecord record = recordWith({{.kind = 1, .pictureX = 100, .scrollOrTile = 256},
                                           {.kind = 1, .pictureX = 200},
                                           {.kind = 2, .pictureX = 300},
                                           grid(),
                                           {.kind = 3, .pictureX = 900},
                                           {.kind = 0}});
    const StagePanels panels = buildStagePanels(record);
    ASSERT_TRUE(panels.backdrops[0] && panels.backdrops[1]);
    EXPECT_EQ(panels.backdrops[0]->textureX, 100);
    EXPECT_EQ(panels.backdrops[0]->width, 256);
    EXPECT_EQ(panels.backdrops[1]->textureX, 200);
    // A plain picture has no bands, and its colours are black but for a last byte of 32.
    EXPECT_FALSE(panels.backdrops[1]->bandsOn);
    EXPECT_EQ(panels.backdrops[1]->colours[2], (Rgb{0, 0, 32}));
    ASSERT_TRUE(panels.grid);
    // Texture pages are 64 wide and 256 high: 710 is 11 * 64 + 6 and 300 is 256 + 44. That gives
    // page column 11 with the lower-row bit 1 << 4, and leaves (6, 44) as the offset within the
    // page.
    EXPECT_EQ(panels.grid->texturePage, 11 | 1 << 4 | 1 << 5);
    // A palette's x counts in steps of 16, so 512 becomes 32, below the row 480 shifted up by 6.
    EXPECT_EQ(panels.grid->palette, 480 << 6 | 32);
    EXPECT_EQ(panels.grid->textureOffset, (std::array<u16, 2>{6, 44}));
    // The grid has 9 by 9 vertices centred on the origin. Eight cells of 500 span 4000, from -2000
    // at vertex 0 to 2000 at vertex 80.
    EXPECT_EQ(panels.grid->vertices[0], (ShortVector{-2000, 0, -2000}));
    EXPECT_EQ(panels.grid->vertices[80], (ShortVector{2000, 0, 2000}));
    EXPECT_EQ(panels.grid->skyColour, (PanelColour{10, 20, 30}));
    // The reflection is the sky's complement, channel by channel: 255 - 10, 255 - 20 and 255 - 30.
    EXPECT_EQ(panels.grid->reflectionColour, (PanelColour{245, 235, 225}));
    EXPECT_EQ(panels.grid->scrollStep, (std::array<u16, 2>{3, 5}));
}

TEST(StagePanels, ABandedPictureTakesTheStagesColours)
{
    const StagePanels panels =
        buildStagePanels(recordWith({{.kind = 2, .anchorHeight = -300, .anchorDistance = 8000, .horizonFactor = 96}}));
    ASSERT_TRUE(panels.backdrops[0]);
    EXPECT_TRUE(panels.backdrops[0]->bandsOn);
    // These numbers come from the small stage's own colours, not from the panel, which names none.
    EXPECT_EQ(panels.backdrops[0]->colours[1], (Rgb{40, 50, 60}));
    EXPECT_EQ(panels.backdrops[0]->horizon.y, -300);
    EXPECT_EQ(panels.backdrops[0]->horizon.z, 8000);
    EXPECT_EQ(panels.backdrops[0]->farHorizonFactor, 96);
    EXPECT_FALSE(panels.grid);
}

// A view without rotation, centred on column 160. The screen offsets are 16.16 fixed point, hence
// the shifts, and a point on the view axis lands on row offsetY, which lets a test push the
// horizon off either end of the screen.
GteContext lookingOnward(s32 offsetY)
{
    GteContext geometry{};
    geometry.rotation = kIdentityMatrix;
    geometry.offsetX = 160 << 16;
    geometry.offsetY = offsetY << 16;
    geometry.projection = 512;
    return geometry;
}

TEST(StagePanels, TheItemsRunFromTheTextureWindowToItsEnd)
{
    const auto arctangents = sample::makeArctangentTable();
    StagePanels panels = buildStagePanels(recordWith({grid()}));
    StagePanelFrame frame;
    drawStagePanels(panels, {0, -1500, -3000}, {0, 0, 0}, lookingOnward(112), arctangents, frame);
    ASSERT_GE(frame.items.size(), 2u);
    EXPECT_EQ(frame.items.front().setsTextureWindow, 1);
    // The window is the grid's offset within its page followed by its tile size, 32 both ways. The
    // closing item sets it back to zeros, so that what is drawn afterwards is not wrapped to the
    // tile.
    EXPECT_EQ(frame.items.front().window, (std::array<u16, 4>{6, 44, 32, 32}));
    EXPECT_EQ(frame.items.back().setsTextureWindow, 1);
    EXPECT_EQ(frame.items.back().window, (std::array<u16, 4>{}));
    EXPECT_EQ(frame.items.back().stateWord, 32);
    size_t cells = 0;
    for (const StageDrawItem& item : frame.items)
        if (item.quadKind == 2 && item.setsTextureWindow == 0) {
            ++cells;
            EXPECT_EQ(item.texturePage, panels.grid->texturePage);
        }
    EXPECT_GT(cells, 0u);
    // Eight by eight cells is the upper limit; cells out of view may be missing.
    EXPECT_LE(cells, 64u);
    // One draw moves the scroll by one step, so drawing changes the panels as well as the frame.
    EXPECT_EQ(panels.grid->scroll, (std::array<u16, 2>{3, 5}));
    EXPECT_FALSE(frame.placements[0].valid);
}

// Finds an untextured quad of one colour by its top and bottom rows. The result points into the
// frame's items, so it holds just as long as that list is unchanged.
const StageDrawItem* findFlat(const StagePanelFrame& frame, s16 top, s16 bottom, const PanelColour& colour)
{
    for (const StageDrawItem& item : frame.items)
        if (item.setsTextureWindow == 0 && item.quadKind == 0 && item.corners[0].y == top &&
            item.corners[2].y == bottom && item.colours[0] == colour)
            return &item;
    return nullptr;
}

TEST(StagePanels, AHorizonBelowTheScreenLeavesTheSkyToCoverIt)
{
    const auto arctangents = sample::makeArctangentTable();
    sample::StagePanelArt low = grid();
    low.anchorHeight = 586; // 512 / 1000 of it, 300 rows below the screen's top
    low.anchorDistance = 1000;
    StagePanels panels = buildStagePanels(recordWith({low}));
    StagePanelFrame frame;
    drawStagePanels(panels, {0, 0, -1000}, {0, 0, 0}, lookingOnward(0), arctangents, frame);
    // Row 300 is past the screen's 240 rows, so the sky quad is cut at 240 and the band that would
    // begin at the horizon is not emitted.
    EXPECT_NE(findFlat(frame, 0, 240, panels.grid->skyColour), nullptr);
    for (const StageDrawItem& item : frame.items)
        EXPECT_FALSE(item.quadKind == 1 && item.colours[0] == panels.grid->bandTopColour);
}

TEST(StagePanels, ASecondBandAboveTheScreenFillsItWithTheBottomColour)
{
    const auto arctangents = sample::makeArctangentTable();
    StagePanels panels = buildStagePanels(recordWith({grid()}));
    StagePanelFrame frame;
    // The offset of -3000 lifts the horizon and both bands above row 0. The bottom colour must
    // then cover rows 0 to 240, and the sky must be left out rather than drawn with no height.
    drawStagePanels(panels, {0, -1500, -3000}, {0, 0, 0}, lookingOnward(-3000), arctangents, frame);
    EXPECT_NE(findFlat(frame, 0, 240, panels.grid->bandBottomColour), nullptr);
    EXPECT_EQ(findFlat(frame, 0, 0, panels.grid->skyColour), nullptr);
}

TEST(StagePanels, ATileOfNoSizeGivesNoTexture)
{
    const StagePanels panels = buildStagePanels(recordWith({grid(0)}));
    BattleStageData stage;
    stage.model.pack = test::smallStagePack();
    EXPECT_TRUE(stagePanelTextureImages(panels, stage).empty());
}

TEST(StagePanels, TheStageTextureRectSpansThePalettes)
{
    GearModelPack pack;
    // With no palettes the bounds keep their starting values, least 2048 and greatest -2048, and
    // so give a size of -4096.
    EXPECT_EQ(stageTextureRect(pack), VramRect::of(2048, 2048, -4096, -4096));
    // The second palette starts at 96 + 8 = 104 and ends at 120, the first spans 100 to 116:
    // together 20 wide. Rows 480 to 484 give the height 4. The picture at (0, 0) is no palette and
    // must not stretch the rect.
    pack.textures = {{.isPalette = true, .x = 100, .y = 480, .width = 16, .height = 1},
                     {.isPalette = false, .x = 0, .y = 0, .width = 64, .height = 64},
                     {.isPalette = true, .x = 96, .y = 482, .dx = 8, .width = 16, .height = 2}};
    EXPECT_EQ(stageTextureRect(pack), (VramRect{100, 480, 20, 4}));
}

TEST(StagePanels, TintsLeaveTheSavedColoursWhenNoLayerIsActive)
{
    auto machine = std::make_unique<BattleMachine>();
    StagePanels panels = buildStagePanels(recordWith({grid(), {.kind = 2}}));
    StageTintState tint;
    tint.x = 16;
    tint.y = 490;
    tint.width = 4;
    tint.height = 1;
    VramImage palette;
    palette.rect = {16, 490, 4, 1};
    palette.pixels = {0x1111, 0x2222, 0x3333, 0x4444};
    machine->vram.writeImage(palette);
    StageTintLayers layers;
    PanelColour clear{5, 6, 7};
    saveStageColours(tint, layers, *machine, panels, clear);
    // Saving copies the palette out of video memory into the collector's first buffer; the clear
    // colour goes into the tint's saved colours, at index 8.
    EXPECT_EQ(machine->objects.collector.first, palette.pixels);
    EXPECT_EQ(tint.savedColours[8], clear);

    // Blanking the palette shows that applying writes from the saved copy and does not read video
    // memory again.
    machine->vram.writeImage({.rect = {16, 490, 4, 1}, .pixels = {0, 0, 0, 0}});
    layers.changed = 1;
    applyStageTints(tint, layers, *machine, panels, clear);
    EXPECT_EQ(machine->vram.pixel(18, 490), 0x3333);
    EXPECT_EQ(layers.changed, 0);
    EXPECT_EQ(clear, (PanelColour{5, 6, 7}));

    // An active layer of type 4 with amount 0 scales colours to nothing. A palette entry of 0x0000
    // would be transparent, so it becomes 0x0001, while the clear colour may become plain black.
    layers.layers[0] = {.active = 1, .type = 4, .amount = 0};
    layers.changed = 1;
    // Changed after the save, so that the restore at the end has to bring back the saved sky and
    // not the current one.
    panels.grid->skyColour = {1, 1, 1};
    applyStageTints(tint, layers, *machine, panels, clear);
    EXPECT_EQ(machine->vram.pixel(18, 490), 0x0000 | (0x3333 & 0x8000) | 0x0001); // never turned transparent
    EXPECT_EQ(clear, (PanelColour{0, 0, 0}));
    restoreStageColours(tint, *machine, panels, clear);
    EXPECT_EQ(machine->vram.pixel(18, 490), 0x3333);
    EXPECT_EQ(clear, (PanelColour{5, 6, 7}));
    EXPECT_EQ(panels.grid->skyColour, (PanelColour{10, 20, 30}));
}

TEST(StagePanels, AnOddWidthsExtraColumnComesBackUntinted)
{
    auto machine = std::make_unique<BattleMachine>();
    StagePanels panels;
    StageTintState tint;
    tint.x = 16;
    tint.y = 490;
    tint.width = 3;
    tint.height = 1;
    // The tint covers columns 16 to 18; column 19 holds a value of its own, which shows whether
    // the work on an odd width spills over into it.
    machine->vram.writeImage({.rect = {16, 490, 4, 1}, .pixels = {0x4210, 0x4210, 0x4210, 0x7777}});
    StageTintLayers layers;
    PanelColour clear{};
    saveStageColours(tint, layers, *machine, panels, clear);
    layers.layers[0] = {.active = 1, .type = 4, .amount = 0};
    layers.changed = 1;
    applyStageTints(tint, layers, *machine, panels, clear);
    EXPECT_EQ(machine->vram.pixel(18, 490), 0x0001); // scaled to nothing, kept from turning transparent
    EXPECT_EQ(machine->vram.pixel(19, 490), 0x7777);
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

TEST(StagePanels, ABattleOnAStageDrawsItsPanelsEachFrame)
{
    const auto arctangents = sample::makeArctangentTable();
    sample::StageRecordArt art = test::smallStage();
    art.panels = {grid(), {.kind = 2, .pictureX = 640, .scrollOrTile = 256, .carriedOrHeight = 64}};
    art.gridShape = {512, 0, 3, 5};
    BattleStageData stage;
    stage.record = parseStageRecord(sample::writeStageRecordFile(art)).value();
    stage.model.pack = test::smallStagePack();
    stage.model.pack.textures = {{.isPalette = true, .x = 32, .y = 500, .width = 16, .height = 1}};
    auto machine = std::make_unique<BattleMachine>();
    BattleMachineSetup setup;
    setup.arctangents = &arctangents;
    // The setup holds addresses, not copies. Both the arctangents and the stage are declared
    // before the machine, so they are destroyed after it.
    setup.stage = &stage;
    machine->beginBattle(setup);
    EXPECT_TRUE(machine->stagePanels.grid.has_value());
    // The tint's rect comes from the pack's palette at (32, 500), through the start of the battle.
    EXPECT_EQ(machine->stageTint.x, 32);
    EXPECT_EQ(machine->stageTint.width, 16);
    machine->update();
    const StagePanelFrame& block = machine->buildingFrame().stageDraw;
    ASSERT_FALSE(block.items.empty());
    EXPECT_EQ(block.items.front().window[2], 32);
    EXPECT_TRUE(block.placements[0].valid);
    EXPECT_FALSE(block.placements[1].valid);
    EXPECT_EQ(machine->stagePanels.grid->scroll[0], 3);
    // The panels are seen through the frame's view, as everything else of the stage is.
    GteContext view = machine->gte;
    view.rotation = machine->camera.view;
    const Backdrop expected = placeBackdrop(*machine->stagePanels.backdrops[0], machine->camera.eye,
                                            machine->camera.target, view, arctangents);
    EXPECT_EQ(block.placements[0].nearHorizon, expected.nearHorizon);
    EXPECT_EQ(block.placements[0].scroll, expected.scroll);
}

} // namespace
} // namespace corvath
