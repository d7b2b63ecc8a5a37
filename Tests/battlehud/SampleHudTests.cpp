#include "Formats/IndexedPicture.h"
#include "Game/Figures.h"
#include "HudFixture.h"
#include "Support/Mutation.h"
#include "Support/PlayerTexts.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "base/Lzss.h"
#include "base/Sha1.h"
#include "battle/data/BattleProgramTables.h"
#include "battlehud/HudMessageLine.h"
#include "battlehud/resources/HudTextures.h"
#include "disc/files/GameDirectories.h"
#include "disc/identity/KnownDigests.h"
#include "graphics/glyphs/GlyphButtons.h"
#include "graphics/images/Tim.h"
#include "graphics/sprite/BattleHudSheet.h"
#include "graphics/texture/TextureRef.h"
#include "kernel/state/GameState.h"
#include "kernel/state/NewGame.h"
#include "text/TextAssets.h"
#include "text/TextContext.h"
#include "text/codec/GameTextCodec.h"
#include "text/overrides/MessageTextFile.h"
#include "text/tables/MessageTable.h"

#include <iterator>
#include <map>
#include <set>

namespace corvath::test {
namespace {

/// The sample's HUD over a kernel in a HUD mode (the full one unless said) whose party is its three friends; the kernel
/// is set up, then `open` opens the bridge on it and `frames` runs the HUD a frame at a time.
struct HudRig {
    HudResources resources;
    BattleKernel kernel;
    Vram vram;
    std::optional<BattleHudBridge> bridge;
    GpuPrimitiveList list;

    explicit HudRig(HudResources hudResources, const HudOptions& options = {}, HudMode mode = HudMode::Full)
        : resources(std::move(hudResources))
    {
        bridge.emplace(resources, nullptr, options, nullptr, nullptr);
        kernel.input.inputMode = static_cast<u8>(mode);
        for (u8 s = 0; s < 3; ++s)
            kernel.places[s].id = kernel.party.characters[s] = s;
    }

    void open() { bridge->open(kernel, vram); }

    /// `layout`: the battle's layout kind that each frame sets first, as the battle does, or none.
    void frames(int count, std::optional<u8> layout = std::nullopt)
    {
        for (int frame = 0; frame < count; ++frame) {
            bridge->toggleShown();
            if (layout)
                bridge->setLayout(*layout);
            bridge->update(list, 0);
        }
    }
};

class SampleHud : public ::testing::Test {
protected:
    sample::OpenedDisc disc = openSampleDisc();

    /// The sample's HUD typing with the kernel's text, for a party of its three friends; open it with `bridge.open`.
    struct TypingHud {
        HudResources resources;
        TextAssets text;
        TextContext context;
        BattleKernel kernel;
        Vram vram;
        std::optional<BattleHudBridge> bridge;
    };

    /// None, with the test failed, when the disc lacks what it needs.
    std::unique_ptr<TypingHud> typingHud()
    {
        Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
        Result<TextAssets> text = buildTextAssets(disc.image, disc.index, disc.executable);
        EXPECT_OK(resources);
        EXPECT_OK(text);
        if (!succeeds(resources) || !succeeds(text))
            return nullptr;
        auto hud = std::make_unique<TypingHud>();
        hud->resources = std::move(*resources);
        hud->text = std::move(*text);
        hud->context.font = &hud->text.font;
        hud->context.nameTables = &hud->text.nameTables;
        hud->bridge.emplace(hud->resources, &hud->context, HudOptions{}, nullptr, nullptr);
        for (u8 s = 0; s < 3; ++s)
            hud->kernel.places[s].id = hud->kernel.party.characters[s] = s;
        return hud;
    }

    /// None, with the test failed, when the disc lacks the HUD's files.
    std::unique_ptr<HudRig> rig(const HudOptions& options = {})
    {
        Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
        EXPECT_OK(resources);
        return succeeds(resources) ? std::make_unique<HudRig>(std::move(*resources), options) : nullptr;
    }
};

TEST_F(SampleHud, TheSampleDiscHoldsEverythingTheHudDrawsWith)
{
    Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(resources);
    EXPECT_EQ(resources->sheet.frameCount(), 229u);
    EXPECT_FALSE(resources->images.empty());
    EXPECT_EQ(resources->faceTims.size(), 12 * kFaceTimSize);
    EXPECT_EQ(resources->resultFaceTims.size(), 12 * kFaceTimSize);
    EXPECT_GE(resources->resultSheet.frameCount(), 255u);
    EXPECT_FALSE(resources->sheetTextureRegions.empty());
    EXPECT_NE(resources->textCluts, (std::array<u16, kTextClutColours>{}));
    // No known digest names the sample's files, so the first layouts stand.
    EXPECT_EQ(resources->hudTables.layout, kFirstHudLayout);
    EXPECT_EQ(resources->resultLayout, ResultLayout{});
    EXPECT_EQ(resources->hudTables.panelX[2][1], 16);
}

TEST_F(SampleHud, EachFriendsFacesWearTheLookOfHisFigure)
{
    Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(resources);
    // A face's palette holds, after the clear colour, the skin, hair, coat and trim.
    for (const ByteSpan run : {ByteSpan(resources->faceTims), ByteSpan(resources->resultFaceTims)})
        for (const sample::FriendLook& friendLook : sample::kFriendLooks) {
            Result<Tim> face = readTim(run.subspan(friendLook.character * kFaceTimSize, kFaceTimSize));
            ASSERT_OK(face);
            ASSERT_TRUE(face->clut);
            const std::vector<u16>& colours = face->clut->pixels;
            ASSERT_GE(colours.size(), 4u);
            EXPECT_EQ(colours[2], sample::colourOf(friendLook.look.hair)) << "character " << friendLook.character;
            EXPECT_EQ(colours[3], sample::colourOf(friendLook.look.coat)) << "character " << friendLook.character;
        }
}

TEST_F(SampleHud, TheSheetIsReadByTheNumbersToo)
{
    Result<BattleHudSheet> sheet = loadBattleHudSheet(disc.image, disc.index);
    ASSERT_OK(sheet);
    EXPECT_EQ(sheet->frameCount, 229);
    std::vector<SpriteCell> cells;
    EXPECT_EQ(sheet->composeFrame(105, 10, 20, cells), 1);
    // A number over a fighter draws its digits, minus, miss and marks from frames of its own, and the total its
    // label: one missing frame and no number shows for the rest of the battle.
    for (const s32 frame : {114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 127, 128, 129, 145, 159}) {
        SCOPED_TRACE(frame);
        cells.clear();
        EXPECT_TRUE(sheet->composeFrame(frame, 0, 0, cells));
        EXPECT_FALSE(cells.empty());
    }
}

TEST_F(SampleHud, TheSampleFramesFitTheirRoom)
{
    const std::unique_ptr<HudRig> hud = rig(HudOptions{48, 64, 120, 1, 1, 0});
    ASSERT_TRUE(hud);
    for (u8 s = 0; s < 3; ++s) {
        hud->kernel.combatants[s].hp = static_cast<u16>(40 * s + 5);
        hud->kernel.combatants[s].maxHp = 120;
    }
    hud->open();
    BattleHudBridge& bridge = *hud->bridge;
    bridge.rebuildPanels();
    bridge.runEventCommand({29, 0, {24, 24, 144, 160, 1}});
    for (u8 window = 1; window < 3; ++window)
        bridge.runCommand(50, window, 0);
    hud->frames(8);
    EXPECT_EQ(bridge.faultCode(), 0);
    EXPECT_EQ(hud->kernel.hudBytes.windowZeroOpened, 1);
    EXPECT_EQ(bridge.hud()->memberPanels[2].hitPointCount, 6);
    EXPECT_GT(hud->list.primitives.size(), 40u);
}

TEST_F(SampleHud, TheHighlightBoxCoversTheMembersFace)
{
    const std::unique_ptr<HudRig> rigged = rig();
    ASSERT_TRUE(rigged);
    rigged->open();
    BattleHudBridge& bridge = *rigged->bridge;
    for (u8 s = 0; s < 3; ++s) {
        bridge.runCommand(37, s, 1);
        const BattleHud& hud = *bridge.hud();
        const GpuPrimitive& box = hud.highlightBox[hud.highlightParity];
        const GpuPrimitive& face = hud.memberPanels[s].slotMark[hud.memberPanels[s].labelParity];
        ASSERT_NE(face.command, 0) << int{s};
        for (size_t corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(face.vertices[corner].x, box.vertices[corner].x) << int{s};
            EXPECT_EQ(face.vertices[corner].y, box.vertices[corner].y) << int{s};
        }
    }
}

TEST_F(SampleHud, AGearTurnsDisplayAndTheComboRowFitTheirRoom)
{
    const std::unique_ptr<HudRig> rigged = rig();
    ASSERT_TRUE(rigged);
    BattleKernel& kernel = rigged->kernel;
    BattleHudBridge& bridge = *rigged->bridge;
    u32 seed = 1;
    kernel.links.randomSeed = &seed;
    kernel.gearTurn.attackFigure = 65535;
    kernel.gearTurn.boosterChance = 99;
    kernel.gearTurn.agility = 255;
    kernel.gearTurn.wear = 99;
    kernel.gearTurn.displayWord = 0xF800;
    kernel.combatants[1].fuel = 9999;
    kernel.combatants[1].maxFuel = 65535;
    kernel.input.comboInputs = {2, 3, 0, 2, 3, 0, 2};
    kernel.input.comboCount = 7;
    rigged->open();
    bridge.runCommand(32, 1, 0);
    bridge.runCommand(34, 0, 0);
    bridge.runCommand(33, 1, 0);
    bridge.runCommand(11, 1, 0);
    rigged->frames(200);
    // Only the five digits of number 1 outgrow their four places, as the turn's figures never do.
    EXPECT_EQ(bridge.faultCode(), 1);
    const BattleHud& hud = *bridge.hud();
    EXPECT_EQ(hud.target.groups[13].count, 5);
    EXPECT_EQ(hud.target.groups[12].count, 5);
    // The value pair keeps four places each: 65535 shows as 5535, then the separator.
    EXPECT_EQ(hud.target.groups[18].count, 5);
    EXPECT_EQ(hud.comboRow.iconCount, 7);
    kernel.gearTurn.attackFigure = 9999;
    rigged->open();
    bridge.runCommand(32, 1, 0);
    bridge.runCommand(34, 0, 0);
    rigged->frames(200);
    EXPECT_EQ(bridge.faultCode(), 0);
}

TEST_F(SampleHud, TheDigitsAreTypedFromTheirNameTable)
{
    const std::unique_ptr<TypingHud> hud = typingHud();
    ASSERT_TRUE(hud);
    BattleKernel& kernel = hud->kernel;
    BattleHudBridge& bridge = *hud->bridge;
    bridge.open(kernel, hud->vram);
    for (const VramImage& digit : bridge.hud()->digitImages)
        EXPECT_TRUE(std::ranges::any_of(digit.pixels, [](u16 pixel) { return pixel != 0; }));
    EXPECT_NE(bridge.hud()->digitImages[1].pixels, bridge.hud()->digitImages[7].pixels);
    // The result screen types the menus' captions once it opens; each has a width of its own.
    kernel.input.inputMode = static_cast<u8>(HudMode::None);
    bridge.runCommand(42, 0, 0);
    EXPECT_EQ(bridge.faultCode(), 0);
    for (const HudMenuLabel& label : bridge.hud()->menus.menu.menuLabels)
        EXPECT_GT(label.width, 0);
}

TEST_F(SampleHud, TheItemListTypesTheSampleItemsWithTheirHelp)
{
    const std::unique_ptr<TypingHud> hud = typingHud();
    ASSERT_TRUE(hud);
    BattleKernel& kernel = hud->kernel;
    BattleHudBridge& bridge = *hud->bridge;
    // The tonic and the cake: the sample's other items are for the field alone, and no battle lists them.
    constexpr u8 kBattleItems = 2;
    for (u8 i = 0; i < kBattleItems; ++i) {
        kernel.items.ids[i] = static_cast<u8>(i + 1);
        kernel.items.counts[i] = static_cast<u8>(3 + 9 * i);
    }
    kernel.input.listMode = 2;
    kernel.input.list.rowUnits = 13;
    bridge.open(kernel, hud->vram);
    bridge.runCommand(14, 0, 1);
    bridge.runCommand(15, 0, 0);
    for (u8 entry = 0; entry < kBattleItems; ++entry) {
        kernel.input.list.entry = entry;
        bridge.runCommand(16, 0, 0);
        ASSERT_EQ(bridge.faultCode(), 0) << int{entry};
        const MenuState& menu = bridge.hud()->menus.menu;
        EXPECT_EQ(menu.helpShown, 1);
        const GpuPrimitive& help = menu.menuQuads[MenuQuad::HelpLine1][bridge.hud()->parity];
        EXPECT_GT(help.vertices[1].x, 48) << int{entry};
    }
    GpuPrimitiveList list;
    bridge.toggleShown();
    bridge.update(list, 0);
    EXPECT_EQ(bridge.faultCode(), 0);
}

TEST_F(SampleHud, TheFriendsListTheEthersAndDaravuvadsTheyHaveLearned)
{
    const std::unique_ptr<TypingHud> hud = typingHud();
    ASSERT_TRUE(hud);
    Result<GameState> game = readNewGameState(disc.image, disc.index, hud->text.nameTables);
    ASSERT_OK(game);
    BattleKernel& kernel = hud->kernel;
    kernel.links.game = &*game;
    for (u8 s = 0; s < 3; ++s)
        kernel.combatants[s].character = s;
    BattleHudBridge& bridge = *hud->bridge;
    bridge.open(kernel, hud->vram);
    const auto typed = [&](s16 x, s16 y) {
        for (s16 row = 0; row < 13; ++row)
            for (s16 unit = 0; unit < 24; ++unit)
                if (hud->vram.pixel(x + unit, y + row) != 0)
                    return true;
        return false;
    };
    // Wren knows two ethers of her sixteen, and three daravuvads.
    bridge.runCommand(17, 0, 0);
    EXPECT_EQ(bridge.faultCode(), 0);
    EXPECT_TRUE(typed(896, 258)) << "Ember";
    EXPECT_TRUE(typed(926, 258)) << "Mend";
    EXPECT_FALSE(typed(896, 274)) << "an ether she has not learned";
    bridge.runCommand(23, 0, 0);
    bridge.runCommand(27, 0, 0);
    EXPECT_EQ(bridge.faultCode(), 0);
    EXPECT_TRUE(typed(896, 274)) << "her third daravuvad";
    EXPECT_FALSE(typed(926, 274)) << "she knows no fourth";
}

TEST_F(SampleHud, TheSampleRingsMarkersAndResultPagesFitTheirRoom)
{
    const std::unique_ptr<HudRig> hud = rig();
    ASSERT_TRUE(hud);
    BattleKernel& kernel = hud->kernel;
    BattleHudBridge& bridge = *hud->bridge;
    GameState game;
    kernel.links.game = &game;
    for (u8 s = 0; s < 3; ++s) {
        kernel.combatants[s].character = s;
        kernel.baseStats[s].attack = 20;
        kernel.rewards.statsAfter[s] = {21, 5, 5, 5, 5, 5, 5};
    }
    kernel.clock.armedCounters = {100, 100, 100};
    kernel.input.hudReadiness = {3, 0, 1};
    kernel.states[2].gearState = CombatantState::InGear;
    kernel.hudBytes.ringShown = 1;
    hud->open();
    const auto frames = [&](int count) { hud->frames(count, 1); };
    for (u8 page = 0; page < 26; ++page)
        for (u8 slot = 0; slot < 3; ++slot) {
            kernel.input.menuKind = page;
            bridge.runCommand(4, slot, 0);
            frames(1);
        }
    bridge.runCommand(8, 0, 0);
    bridge.runCommand(10, 0, 15);
    frames(30);
    EXPECT_EQ(kernel.input.hudReadiness, (std::array<u8, 3>{1, 0, 1}));
    EXPECT_EQ(bridge.faultCode(), 0);

    kernel.input.inputMode = static_cast<u8>(HudMode::None);
    kernel.results.etherTrack = 1;
    for (const u8 command : {42, 43, 44, 45, 46, 47, 48, 49, 55}) {
        bridge.runCommand(command, 0, 0);
        EXPECT_EQ(bridge.faultCode(), 0) << int{command};
    }
    bridge.runCommand(52, 1, 0);
    bridge.runCommand(53, 2, 0);
    kernel.results.totalsPanel = kernel.results.levelUpNotice = kernel.results.dropsWindow = 1;
    frames(2);
    EXPECT_EQ(bridge.faultCode(), 0);
    EXPECT_GT(hud->list.primitives.size(), 60u);
}

/// The screen rectangle that a quad covers, less the one-pixel outline that the sample's pictures have round them.
struct Inked {
    int left, top, right, bottom;
    int group;

    bool overlaps(const Inked& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

void addInked(std::vector<Inked>& inked, const GpuPrimitive& quad, int group)
{
    if (quad.command == gpu::kEmpty)
        return;
    const auto [minX, maxX] = std::minmax({quad.vertices[0].x, quad.vertices[1].x, quad.vertices[3].x});
    const auto [minY, maxY] = std::minmax({quad.vertices[0].y, quad.vertices[2].y, quad.vertices[3].y});
    inked.push_back({minX + 1, minY + 1, maxX - 1, maxY - 1, group});
}

template <size_t N>
void addInked(std::vector<Inked>& inked, const HudPairRun<N>& run, int group)
{
    for (s32 k = 0; k < std::min(run.count, run.kCapacity); ++k)
        addInked(inked, run.pairs[k][run.parity], group);
}

/// Two pieces of different groups that cover each other, by their places.
std::string firstOverlap(const std::vector<Inked>& inked)
{
    for (size_t a = 0; a < inked.size(); ++a)
        for (size_t b = a + 1; b < inked.size(); ++b)
            if (inked[a].group != inked[b].group && inked[a].overlaps(inked[b]))
                return concat("(", inked[a].left, ", ", inked[a].top, ") and (", inked[b].left, ", ", inked[b].top,
                              ")");
    return "";
}

TEST_F(SampleHud, TheRunningTotalsLabelStandsClearOfThePartysPanels)
{
    // The label is frame 129 composed at (144, 42); the panels are the HUD's, for a party of three, in a gear too.
    const std::unique_ptr<HudRig> hud = rig();
    ASSERT_TRUE(hud);
    for (u8 s = 0; s < 3; ++s)
        hud->kernel.combatants[s].hp = hud->kernel.combatants[s].maxHp = 999;
    hud->kernel.states[0].gearState = CombatantState::InGear;
    hud->open();
    hud->bridge->rebuildPanels();
    hud->frames(8);
    ASSERT_EQ(hud->bridge->faultCode(), 0);
    std::vector<Inked> inked;
    for (const GpuPrimitive& primitive : hud->list.primitives)
        if (primitive.command != gpu::kEmpty && primitive.vertices[0].y < 112)
            addInked(inked, primitive, 1);
    ASSERT_FALSE(inked.empty()) << "no panels drawn";
    Result<BattleHudSheet> sheet = loadBattleHudSheet(disc.image, disc.index);
    ASSERT_OK(sheet);
    std::vector<SpriteCell> cells;
    ASSERT_TRUE(sheet->composeFrame(129, 144, 42, cells));
    for (const SpriteCell& cell : cells)
        inked.push_back({cell.x + 1, cell.y + 1, cell.x + cell.width - 1, cell.y + cell.height - 1, 2});
    EXPECT_EQ(firstOverlap(inked), "");
}

TEST_F(SampleHud, AGearsFuelLabelStandsClearOfItsFigure)
{
    const std::unique_ptr<HudRig> hud = rig();
    ASSERT_TRUE(hud);
    for (u8 s = 0; s < 3; ++s) {
        hud->kernel.states[s].gearState = CombatantState::InGear;
        hud->kernel.combatants[s].fuel = hud->kernel.combatants[s].maxFuel = 999;
    }
    hud->open();
    for (u8 s = 0; s < 3; ++s)
        hud->bridge->runCommand(38, s, 0);
    hud->frames(2);
    ASSERT_EQ(hud->bridge->faultCode(), 0);
    std::vector<Inked> inked;
    int group = 0;
    for (const MemberPanel& panel : hud->bridge->hud()->memberPanels) {
        ASSERT_EQ(panel.mode, MemberPanelMode::InGear);
        ASSERT_EQ(panel.lowerFigureCount, 3) << "999";
        ++group;
        for (s32 k = 0; k < panel.secondTagCount; ++k)
            addInked(inked, panel.secondTags[static_cast<size_t>(k)][panel.labelParity], group);
        ++group;
        for (s32 k = 0; k < panel.lowerFigureCount; ++k)
            addInked(inked, panel.lowerFigure[static_cast<size_t>(k)][panel.lowerFigureParity], group);
    }
    EXPECT_EQ(firstOverlap(inked), "");
}

TEST_F(SampleHud, TheFiguresThatFadeOrGlowHaveTexelsThatBlend)
{
    Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(resources);
    auto vram = std::make_unique<Vram>();
    for (const VramImage& image : resources->images)
        vram->writeImage(image);
    // A texel without the semi-transparency bit is drawn as it is by a primitive that blends: a faded ring's cost
    // digits turn black, a number's fade-out and echoes and a gear turn's additive figures and their names (frame 217,
    // the turn display's first) are drawn solid.
    const auto solidTexels = [&](int frame) {
        int solid = 0;
        for (const SpritePart& part : resources->sheet.frameParts(frame)) {
            EXPECT_EQ(part.depth, 0) << frame;
            for (int y = 0; y < part.height; ++y)
                for (int x = 0; x < part.width; ++x) {
                    const int u = part.u + x;
                    const u16 word = vram->pixel(part.pageX + u / 4, part.pageY + part.v + y);
                    const u16 colour = vram->pixel(part.paletteX + ((word >> (4 * (u % 4))) & 15), part.paletteY);
                    solid += colour != 0 && (colour & kSemiTransparentBit) == 0;
                }
        }
        return solid;
    };
    std::vector<int> frames{104, 105, 106, 124, 127, 128, 145, 159, 217};
    for (int d = 0; d < 10; ++d)
        for (const int first : {114, 146, 186})
            frames.push_back(first + d);
    for (const int frame : frames)
        EXPECT_EQ(solidTexels(frame), 0) << "frame " << frame;
    EXPECT_GT(solidTexels(30), 0) << "the ring's labels stay as they were";
}

/// What a member's panel draws, as one piece of the screen.
void addInked(std::vector<Inked>& inked, const MemberPanel& panel, int group)
{
    const auto run = [&](std::span<const HudPrimPair> pairs, s32 count, u8 parity) {
        for (const HudPrimPair& pair : pairs.first(static_cast<size_t>(std::clamp<s32>(count, 0, std::ssize(pairs)))))
            addInked(inked, pair[parity], group);
    };
    addInked(inked, panel.slotMark[panel.labelParity], group);
    run(panel.labels, panel.labelCount, panel.labelParity);
    if (panel.mode == MemberPanelMode::InGear)
        run(panel.secondTags, panel.secondTagCount, panel.labelParity);
    else
        run(panel.tags, panel.tagCount, panel.labelParity);
    run(panel.hitPoints, panel.hitPointCount, panel.hitPointParity);
    run(panel.lowerFigure, panel.lowerFigureCount, panel.lowerFigureParity);
    run(panel.statePairs, panel.statePartCount, panel.barParity);
}

// The label box (window 5) opens under the first panels at the top left, as the target's or the action's name comes
// up: the panels' row under the hit points ends above the box's line, and the total's label stands clear of the box.
TEST_F(SampleHud, TheLabelBoxsLineAndTheRunningTotalStandClearOfEachOther)
{
    const std::unique_ptr<HudRig> hud = rig();
    ASSERT_TRUE(hud);
    for (u8 s = 0; s < 3; ++s) {
        hud->kernel.combatants[s].hp = hud->kernel.combatants[s].maxHp = 999;
        // The widest figure that the row shows: three digits.
        hud->kernel.states[s].actionPoints = 255;
    }
    hud->open();
    hud->bridge->rebuildPanels();
    hud->frames(8);
    ASSERT_EQ(hud->bridge->faultCode(), 0);
    const HudWindow& window = hud->bridge->hud()->windows[kLabelWindow];
    const GpuPrimitive& background = window.background[window.placedParity];
    const Inked box{background.vertices[0].x, background.vertices[0].y, background.vertices[3].x,
                    background.vertices[3].y, 0};
    ASSERT_EQ(std::tuple(box.left, box.top, box.right, box.bottom), std::tuple(8, 42, 120, 60));
    // The label's text is typed into a line from y 44 to 57, anywhere across the box.
    const Inked line{box.left, 44, box.right, 57, 0};
    std::vector<Inked> inked;
    int group = 0;
    for (const MemberPanel& panel : hud->bridge->hud()->memberPanels)
        addInked(inked, panel, ++group);
    for (const Inked& piece : inked)
        EXPECT_FALSE(piece.overlaps(line))
            << "panel " << piece.group << " at (" << piece.left << ", " << piece.top << ")";

    Result<BattleHudSheet> sheet = loadBattleHudSheet(disc.image, disc.index);
    ASSERT_OK(sheet);
    std::vector<SpriteCell> cells;
    ASSERT_TRUE(sheet->composeFrame(129, 144, 42, cells));
    for (const SpriteCell& cell : cells)
        EXPECT_FALSE(box.overlaps({cell.x + 1, cell.y + 1, cell.x + cell.width - 1, cell.y + cell.height - 1, 0}))
            << "the total's label at (" << cell.x << ", " << cell.y << ")";
}

TEST_F(SampleHud, AGearTurnsDisplayStandsClearOfThePanelsTheGearsRingAndItself)
{
    const std::unique_ptr<HudRig> hud = rig();
    ASSERT_TRUE(hud);
    BattleKernel& kernel = hud->kernel;
    BattleHudBridge& bridge = *hud->bridge;
    u32 seed = 1;
    kernel.links.randomSeed = &seed;
    // Wren in her gear, with the widest figures that the turn's places show and every status mark.
    kernel.states[0].gearState = CombatantState::InGear;
    kernel.combatants[0].fuel = kernel.combatants[0].maxFuel = 999;
    for (u8 s = 0; s < 3; ++s)
        kernel.combatants[s].hp = kernel.combatants[s].maxHp = 999;
    kernel.gearTurn.attackFigure = 9999;
    kernel.gearTurn.boosterChance = 99;
    kernel.gearTurn.agility = 255;
    kernel.gearTurn.wear = 99;
    kernel.gearTurn.displayWord = 0xF800;
    kernel.hudBytes.ringShown = 1;
    kernel.input.hudReadiness[0] = 1;
    hud->open();
    bridge.runCommand(38, 0, 0);
    const BattleHud& display = *bridge.hud();
    // The ring's commands in a gear: the near four, and those behind them.
    const std::array<u8, 8> gearPages{16, 17, 18, 19, 21, 22, 23, 24};
    for (u8 flag = 0; flag < 2; ++flag)
        for (u8 level = 0; level < 5; ++level)
            for (const u8 page : gearPages) {
                SCOPED_TRACE(concat("flag ", flag, ", level ", level, ", page ", page));
                kernel.gearTurn.gearFlag = flag;
                kernel.gearTurn.attackLevel = level;
                kernel.input.menuKind = page;
                bridge.runCommand(32, 0, 0);
                bridge.runCommand(34, 0, 0);
                bridge.runCommand(33, 0, 0);
                bridge.runCommand(4, 0, 0);
                // Until the reticle first moves and the random digits are laid out: their group shows all 20.
                const TargetGroup& digits = display.target.groups[11];
                const auto laidOut = [&] {
                    return display.target.targetDisplayPairs[226][digits.parity].command != gpu::kEmpty;
                };
                for (int frame = 0; frame < 2000 && !laidOut(); ++frame)
                    hud->frames(1, 1);
                ASSERT_EQ(bridge.faultCode(), 0);
                ASSERT_TRUE(laidOut()) << "the reticle never moves";
                std::vector<Inked> inked;
                int group = 0;
                for (const MemberPanel& panel : display.memberPanels)
                    addInked(inked, panel, ++group);
                // The reticle and its y readout drift over everything; the level's shadow lies under the level.
                const auto addGroup = [&](size_t g, int id) {
                    const TargetGroup& record = display.target.groups[g];
                    for (s32 k = 0; k < (&record == &digits ? 20 : record.count); ++k)
                        addInked(inked,
                                 display.target.targetDisplayPairs[static_cast<size_t>(targetDisplayGroupStarts[g] + k)]
                                                                  [record.parity],
                                 id);
                };
                for (const size_t g : {0, 7, 11, 12, 13, 14, 15, 16, 17, 18})
                    addGroup(g, ++group);
                addGroup(9, ++group);
                addGroup(10, group);
                // Each of the reticle's x readouts in its place at the middle.
                ++group;
                for (int x = 0; x < 16; ++x)
                    for (const SpritePart& part : hud->resources.sheet.frameParts(169 + x)) {
                        const int left = 160 + part.offsetX, top = 100 + part.offsetY;
                        inked.push_back({left + 1, top + 1, left + part.width - 1, top + part.height - 1, group});
                    }
                addInked(inked, display.memberMarker, ++group);
                const CommandRing& ring = display.commandRing;
                ++group;
                for (s32 k = 0; k < ring.firstCount; ++k)
                    addInked(inked, ring.pairs[static_cast<size_t>(k)][ring.parity], group);
                for (s32 k = 0; k < ring.secondCount; ++k)
                    addInked(inked, ring.pairs[static_cast<size_t>(CommandRing::kSecondRun + k)][ring.parity], group);
                EXPECT_GT(ring.firstCount + ring.secondCount, 4);
                EXPECT_GT(display.memberMarker.count, 0) << "Wren's marker, waiting at the lower left";
                EXPECT_EQ(firstOverlap(inked), "");
                for (const Inked& piece : inked)
                    EXPECT_TRUE(piece.left >= 0 && piece.right <= 320 && piece.top >= 0 && piece.bottom <= 224)
                        << "(" << piece.left << ", " << piece.top << ") off the screen";
            }
}

TEST_F(SampleHud, TheResultScreensCaptionsStandClearOfItsLargestFigures)
{
    const std::unique_ptr<TypingHud> hud = typingHud();
    ASSERT_TRUE(hud);
    BattleKernel& kernel = hud->kernel;
    GameState game;
    game.setMoney(999999);
    kernel.links.game = &game;
    kernel.input.inputMode = static_cast<u8>(HudMode::None);
    kernel.results.etherTrack = 1;
    for (u8 s = 0; s < 3; ++s) {
        kernel.combatants[s].hp = 999;
        kernel.combatants[s].ep = 99;
        kernel.baseStats[s] = {{99999999, 99999999}, 999, 99, 255, 255, 255, 255, 255, 255, 255};
        kernel.states[s].savedWord = 99 | 99 << 8;
        kernel.rewards.experienceGained[s] = kernel.rewards.etherGained[s] = 9999999;
        kernel.rewards.statsAfter[s] = {0, 0, 0, 0, 0, 0, 0};
    }
    kernel.rewards.moneyGained = 999999;
    BattleHudBridge& bridge = *hud->bridge;
    bridge.open(kernel, hud->vram);
    for (const u8 command : {42, 43, 44, 45, 46, 47, 48, 49})
        bridge.runCommand(command, 0, 0);
    ASSERT_EQ(bridge.faultCode(), 0);
    const ResultScreen& result = bridge.hud()->result;
    std::vector<Inked> rows;
    int group = 0;
    for (const ResultRow& row : result.rows) {
        addInked(rows, row.rowFace, ++group);
        addInked(rows, row.rowLabels, ++group);
        for (const auto* run : {&row.rowLevel, &row.rowLevelSecond, &row.rowHitPoints, &row.rowMaxHitPoints})
            addInked(rows, *run, ++group);
        for (const auto* run : {&row.rowSecondValue, &row.rowSecondMax})
            addInked(rows, *run, ++group);
        for (const auto* run : {&row.rowLongValue, &row.rowLongValueSecond})
            addInked(rows, *run, ++group);
        for (const auto* run : {&row.rowReward, &row.rowRewardSecond})
            addInked(rows, *run, ++group);
    }
    // A face, seven captions and two marks, the levels' four digits, then six, four, sixteen and fourteen.
    EXPECT_EQ(rows.size(), 3u * (1 + 9 + 4 + 6 + 4 + 16 + 14)) << "each row captioned";
    EXPECT_EQ(firstOverlap(rows), "") << "in the rows";

    bridge.runCommand(52, 0, 0);
    ASSERT_EQ(bridge.faultCode(), 0);
    std::vector<Inked> page;
    addInked(page, result.pageFace, ++group);
    addInked(page, result.pageLabels, ++group);
    addInked(page, result.pageHitPoints, ++group);
    addInked(page, result.pageHitPointsChange, ++group);
    addInked(page, result.pageSecond, ++group);
    addInked(page, result.pageSecondChange, ++group);
    for (const ResultStat& stat : result.stats) {
        addInked(page, stat.statValue, ++group);
        addInked(page, stat.statChange, ++group);
        // A fall's bar lies inside the end of the value's.
        addInked(page, stat.valueBar[stat.barParity], ++group);
        addInked(page, stat.changeBar[stat.barParity], group);
    }
    EXPECT_GE(result.pageLabels.count, 9) << "the page's captions";
    EXPECT_EQ(firstOverlap(page), "") << "on the character page";

    // The name of what a member learned stands beside his face, which moves 2 pixels toward it.
    bridge.runCommand(53, 0, 0);
    bridge.runCommand(54, 0, 0);
    ASSERT_EQ(bridge.faultCode(), 0);
    std::vector<Inked> learned;
    addInked(learned, result.pageFace, ++group);
    addInked(learned, result.learnedName[result.learnedNameParity], ++group);
    EXPECT_EQ(learned.size(), 2u) << "a face and a name";
    EXPECT_EQ(firstOverlap(learned), "") << "where a member learns something";

    bridge.runCommand(55, 0, 0);
    ASSERT_EQ(bridge.faultCode(), 0);
    std::vector<Inked> spoils;
    addInked(spoils, result.spoilsLabels, ++group);
    addInked(spoils, result.moneyWon, ++group);
    addInked(spoils, result.partyMoney, ++group);
    for (const HudPrimPair& word : result.wordQuads)
        addInked(spoils, word[result.wordParity], ++group);
    EXPECT_EQ(result.spoilsLabels.count, 2) << "the money won and the money held";
    EXPECT_EQ(firstOverlap(spoils), "") << "on the spoils page";
}

/// The frame that the console's own icons show for a HUD frame on this release (none without a row for it).
int consoleIconFrame(int frame)
{
    const ButtonGlyphTag tag = buttonGlyphTag(frame, 0);
    const std::string_view name = consoleButtonName(glyphNumberOfButton(tag.buttons, false));
    for (const SheetGlyphRow& row : battleSheetGlyphs(false))
        if (row.variant == static_cast<GlyphVariant>(tag.kind) && row.name == name)
            return row.frame;
    return -1;
}

TEST_F(SampleHud, TheConsolesOwnIconsPictureEachAttackPressAsTheRingPicturesItsButton)
{
    Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(resources);
    const auto picture = [&](int frame) {
        const std::span<const SpritePart> parts = resources->sheet.frameParts(frame);
        return parts.empty() ? std::tuple<int, int, int, int>{}
                             : std::tuple<int, int, int, int>{parts.back().u, parts.back().v, parts.back().width,
                                                              parts.back().height};
    };
    // The attack's presses with the buttons that make them, the combo row's icon of each, the ring's picture of the
    // button, and the hint mark that asks for it.
    struct Press {
        GameButton button;
        int icon, ringFrame, mark;
    };
    for (const Press& press : {Press{GameButton::Circle, 93, 11, 7}, Press{GameButton::Square, 94, 13, 8},
                               Press{GameButton::Triangle, 95, 14, 9}}) {
        SCOPED_TRACE(press.icon);
        EXPECT_EQ(buttonGlyphTag(press.icon, 0).buttons, static_cast<u16>(press.button));
        EXPECT_EQ(buttonGlyphTag(press.ringFrame, 0).buttons, static_cast<u16>(press.button));
        EXPECT_EQ(picture(consoleIconFrame(press.icon)), picture(press.ringFrame));
        // The release has no mark of the circle among its frames: its icon is drawn.
        if (const int mark = consoleIconFrame(press.mark); mark >= 0) {
            EXPECT_EQ(picture(mark), picture(press.ringFrame));
        }
    }
}

TEST_F(SampleHud, TheRingsCommandsStandClearOfEachOtherOnEveryPage)
{
    Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(resources);
    const HudProgramTables& tables = resources->hudTables;
    // Whole pictures, outlines and all: two commands' names may not run into each other.
    const auto isCommandLabel = [](u16 type) { return type >= 30 && type <= 39; };
    for (size_t page = 0; page < kCommandRingPages; ++page) {
        std::vector<Inked> labels;
        int group = 0;
        for (const u16 lists : {tables.pointedPairsSecond[page]})
            for (const int list : {lists & 255, lists >> 8}) {
                if (list >= static_cast<int>(kCommandRingLists))
                    continue;
                for (const CommandRingEntry& entry : tables.commandRings[static_cast<size_t>(list)]) {
                    if (!isCommandLabel(entry.type))
                        continue;
                    ++group;
                    for (const SpritePart& part : resources->sheet.frameParts(entry.type)) {
                        const int left = entry.x + part.offsetX, top = entry.y + part.offsetY;
                        labels.push_back({left, top, left + part.width, top + part.height, group});
                    }
                }
            }
        EXPECT_EQ(firstOverlap(labels), "") << "page " << page;
    }
}

// The ring on foot stands under the party's panels, whose widest figures and labels, on foot and in a gear, it keeps
// clear of with every piece of every page: its names, its mark and the button beside the command under the cursor.
TEST_F(SampleHud, TheRingOnFootStandsClearOfThePartysPanels)
{
    Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(resources);
    const HudProgramTables& tables = resources->hudTables;
    // The four near commands and the four behind them.
    constexpr std::array<size_t, 8> kFootPages{1, 2, 3, 4, 7, 8, 9, 10};
    for (const bool wrenInGear : {false, true}) {
        SCOPED_TRACE(wrenInGear ? "Wren in her gear" : "all on foot");
        const std::unique_ptr<HudRig> hud = rig();
        ASSERT_TRUE(hud);
        for (u8 s = 0; s < 3; ++s) {
            hud->kernel.combatants[s].hp = hud->kernel.combatants[s].maxHp = 999;
            hud->kernel.combatants[s].fuel = hud->kernel.combatants[s].maxFuel = 999;
            hud->kernel.states[s].actionPoints = 255;
        }
        if (wrenInGear)
            hud->kernel.states[0].gearState = CombatantState::InGear;
        hud->open();
        hud->bridge->rebuildPanels();
        hud->frames(8);
        ASSERT_EQ(hud->bridge->faultCode(), 0);
        std::vector<Inked> panels;
        for (const GpuPrimitive& primitive : hud->list.primitives)
            if (primitive.command != gpu::kEmpty && primitive.vertices[0].y < 112)
                addInked(panels, primitive, 0);
        ASSERT_FALSE(panels.empty()) << "no panels drawn";
        for (const size_t page : kFootPages) {
            std::vector<Inked> inked = panels;
            const u16 lists = tables.pointedPairsSecond[page];
            for (const int list : {lists & 255, lists >> 8}) {
                if (list >= static_cast<int>(kCommandRingLists))
                    continue;
                for (const CommandRingEntry& entry : tables.commandRings[static_cast<size_t>(list)])
                    for (const SpritePart& part : resources->sheet.frameParts(entry.type)) {
                        const int left = entry.x + part.offsetX, top = entry.y + part.offsetY;
                        inked.push_back({left + 1, top + 1, left + part.width - 1, top + part.height - 1, 1});
                    }
            }
            EXPECT_EQ(firstOverlap(inked), "") << "page " << page;
        }
    }
}

// The ring's mark stands on the name of the command under the cursor, each command of a ring in its own place but
// the items': the items behind the items are the same list, and share their name, so that a press between the two
// leaves the mark where it is.
TEST_F(SampleHud, TheRingsMarkStandsOnItsCommandsNameAndEachCommandHasItsOwnPlaceButTheItems)
{
    Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(resources);
    const HudProgramTables& tables = resources->hudTables;
    constexpr u16 kMark = 82;
    const auto isCommandLabel = [](u16 type) { return type >= 30 && type <= 39; };
    // The near four and the four behind them, right, down, left and up; the items are the second of each four.
    struct Ring {
        std::array<size_t, 8> pages;
        size_t items, itemsBehind;
    };
    for (const Ring& ring : {Ring{{1, 2, 3, 4, 7, 8, 9, 10}, 2, 8}, Ring{{16, 17, 18, 19, 21, 22, 23, 24}, 17, 22}}) {
        std::map<size_t, std::pair<int, int>> marks;
        for (const size_t page : ring.pages) {
            SCOPED_TRACE(::testing::Message() << "page " << page);
            std::vector<CommandRingEntry> entries;
            for (const int list : {tables.pointedPairsSecond[page] & 255, tables.pointedPairsSecond[page] >> 8})
                if (list < static_cast<int>(kCommandRingLists))
                    std::ranges::copy(tables.commandRings[static_cast<size_t>(list)], std::back_inserter(entries));
            const auto mark = std::ranges::find(entries, kMark, &CommandRingEntry::type);
            ASSERT_NE(mark, entries.end()) << "no mark";
            EXPECT_EQ(std::ranges::count(entries, kMark, &CommandRingEntry::type), 1);
            EXPECT_TRUE(std::ranges::any_of(entries, [&](const CommandRingEntry& entry) {
                return isCommandLabel(entry.type) && entry.x == mark->x && entry.y == mark->y;
            })) << "the mark stands on no command's name";
            marks[page] = {mark->x, mark->y};
        }
        EXPECT_EQ(marks[ring.items], marks[ring.itemsBehind]);
        std::set<std::pair<int, int>> places;
        for (const auto& [page, place] : marks)
            places.insert(place);
        EXPECT_EQ(places.size(), 7u) << "two commands share a place";
    }
}

TEST_F(SampleHud, TheResultFilesKnownDigestOfItsIndexedBytesTakesTheSecondColumns)
{
    // File 4 of directory 16 made to hold the first 8,948 bytes of the new game's file, short of a whole sector.
    const DiscFileRecord* newGame = disc.index.find(kMenuDirectory, kNewGameFile);
    const DiscFileRecord* resultColumns = disc.index.find(kMenuDirectory, 4);
    ASSERT_TRUE(newGame && resultColumns);
    DiscFileRecord& record = disc.index.records[static_cast<size_t>(resultColumns - disc.index.records.data())];
    record = {newGame->firstSector, 8948};
    const Result<Bytes> sectors = disc.image.readFile(record);
    ASSERT_OK(sectors);
    ASSERT_GT(sectors->size(), 8948u);

    const auto layoutWith = [&](ByteSpan known) {
        auto digests = std::make_shared<KnownDigests>(disc.image.knownDigests());
        digests->set("file.16.4.second_result_layout", sha1(known));
        sample::OpenedDisc recognised = disc;
        recognised.image.digests = digests;
        Result<HudResources> resources = loadHudResources(recognised.image, recognised.index, recognised.executable);
        EXPECT_OK(resources);
        return succeeds(resources) ? resources->resultLayout : ResultLayout{};
    };
    EXPECT_EQ(layoutWith(ByteSpan(*sectors).first(8948)), (ResultLayout{192, 200, 224, 232, 128, 128, 192, 85}));
    // The rest of the last sector never enters the digest.
    EXPECT_EQ(layoutWith(*sectors), ResultLayout{});
}

TEST_F(SampleHud, ThePlayersTextForOneHelpTableChangesThatTableAlone)
{
    const Result<HudResources> disc0 = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(disc0);
    std::string text;
    writeMessageText(text, "battle-help/ethers/0", "Scorches a foe.");
    const auto player = std::make_shared<PlayerTexts>();
    player->text = buildTextOverrides(std::vector<OverrideFile>{{"a.txt", text}}, fullTextCodec(),
                                      [](const std::string& warning) { ADD_FAILURE() << warning; });
    disc.image.externalAssets = player;
    const Result<HudResources> changed = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(changed);
    EXPECT_NE(changed->etherHelp, disc0->etherHelp);
    const Result<MessageTable> help = parseMessageTable(changed->etherHelp);
    ASSERT_OK(help);
    EXPECT_EQ(decodeGameText(help->message(0)), "Scorches a foe.");
    EXPECT_EQ(changed->battleMessages, disc0->battleMessages);
    EXPECT_EQ(changed->itemHelp, disc0->itemHelp);
    EXPECT_EQ(changed->gearEtherHelp, disc0->gearEtherHelp);
    EXPECT_EQ(changed->specialHelp, disc0->specialHelp);
}

TEST_F(SampleHud, ADiscWithoutTheListsHelpFailsWithItsSentence)
{
    disc.index.directoryStarts[35] = 0;
    EXPECT_EQ(loadHudResources(disc.image, disc.index, disc.executable).error(),
              "the disc lacks the battle lists' help");
}

TEST_F(SampleHud, AnExecutableWithoutTheTextPalettesFailsFirst)
{
    ExeImage executable = disc.executable;
    // The text ends halfway through the palettes.
    executable.textSize = 0x80050190 - executable.textAddress + 32;
    const Result<HudResources> resources = loadHudResources(disc.image, disc.index, executable);
    EXPECT_EQ(resources.error(), "the executable lacks the text's CLUTs");
}

TEST_F(SampleHud, TheCatalogueSeesEachFaceAsATextureOfItsOwn)
{
    for (const bool result : {false, true}) {
        std::vector<TextureRef> regions;
        const Outcome visited = visitHudTextures(
            disc.image, disc.index, result, [&](const Vram&, const TextureRef& region) { regions.push_back(region); });
        ASSERT_OK(visited);
        const Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
        ASSERT_OK(resources);
        const std::vector<TextureRef>& sheetRegions =
            result ? resources->resultSheetTextureRegions : resources->sheetTextureRegions;
        // Each face frame has a palette row of its own and so a key of its own: the first frame's region comes
        // once for each of the twelve faces, the other two frames' never.
        const size_t faceRegions = std::ranges::count(regions, regions.back());
        EXPECT_EQ(faceRegions, 12u) << result;
        EXPECT_EQ(regions.size(), sheetRegions.size() - 3 + 12) << result;
    }
}

TEST_F(SampleHud, TheCatalogueNeedsTheHudsFiles)
{
    disc.index.directoryStarts[18] = 0;
    EXPECT_EQ(visitHudTextures(disc.image, disc.index, true, [](const Vram&, const TextureRef&) {}).error(),
              "the disc lacks the battle HUD's files");
    EXPECT_TRUE(visitHudTextures(disc.image, disc.index, false, [](const Vram&, const TextureRef&) {}).ok());
}

/// Opens a HUD over the resources and runs it with every base display shown; false when it stopped.
bool playsOn(HudResources resources)
{
    const auto hud = std::make_unique<HudRig>(std::move(resources), HudOptions{}, HudMode::None);
    hud->open();
    hud->bridge->rebuildPanels();
    hud->bridge->runEventCommand({29, 0, {24, 24, 144, 160, 1}});
    hud->bridge->setMarker(7, true);
    hud->frames(6, 1);
    return !hud->bridge->isBusy();
}

TEST_F(SampleHud, DamagedHudResourcesStopWithASentenceOrPlayOn)
{
    const Result<HudResources> sample = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(sample);
    const Result<Bytes> program = readBattleProgram(disc.image, disc.index);
    ASSERT_OK(program);
    const auto tablesRead = [](const Bytes& bytes) {
        const Result<HudProgramTables> tables = readHudProgramTables(bytes, KnownDigests());
        EXPECT_TRUE(tables.ok() || !tables.error().empty());
        return tables.ok();
    };
    EXPECT_GT(forEachMutation(*program, tablesRead, {.cases = 150, .focusOffset = 0x52600, .focusLength = 0x1360}), 0);

    const Result<Bytes> dataFile = disc.image.readFile(*disc.index.find(kBattleDirectory, 3));
    ASSERT_OK(dataFile);
    const Result<Bytes> sheet = decodeLzssSection(*dataFile, 1);
    ASSERT_OK(sheet);
    const auto sheetPlays = [&](const Bytes& bytes) {
        Result<SpriteSheet> damaged = readSpriteSheet(bytes);
        if (!damaged.ok())
            return false;
        HudResources resources;
        resources.sheet = std::move(*damaged);
        resources.faceTims = sample->faceTims;
        resources.hudTables = sample->hudTables;
        return playsOn(std::move(resources));
    };
    forEachMutation(*sheet, sheetPlays, {.cases = 100});
    const auto facesPlay = [&](const Bytes& bytes) {
        HudResources resources;
        resources.sheet = sample->sheet;
        resources.faceTims = bytes;
        return playsOn(std::move(resources));
    };
    EXPECT_GT(forEachMutation(sample->faceTims, facesPlay, {.cases = 100}), 0);
}

} // namespace
} // namespace corvath::test
