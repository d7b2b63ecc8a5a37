// The character page, the member cards, the status screen with its Daravuvad list, the gear screen, and how the
// command list reaches them.
#include "Formats/MessageWriter.h"
#include "base/ByteWriter.h"
#include "kernel/state/GameState.h"
#include "menu/main/MenuRig.h"
#include "menu/main/status/PageLayout.h"
#include "text/TextFixtures.h"
#include "text/tables/KernelNameTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

namespace corvath::test {
namespace {

using ::testing::ElementsAre;

constexpr u16 kUpArrow = 229;
constexpr u16 kDownArrow = 227;

/// A party of 0, 1 and 2 whose digit frames (and the two arrows) can be told apart by their texture's u.
struct PageRig : MenuRig {
    explicit PageRig(MenuRequest request = {}, u16 party = 0x7) : MenuRig(request, party)
    {
        for (u16 digit = 0; digit <= 9; ++digit)
            parts.files.sheet.setFrame(digit, {SpritePart{.u = static_cast<u16>(10 * digit), .width = 8, .height = 8}});
        for (const u16 frame : {kUpArrow, kDownArrow})
            parts.files.sheet.setFrame(frame,
                                       {SpritePart{.u = static_cast<u16>(frame - 100), .width = 8, .height = 8}});
        for (u16 frame = 331; frame <= 357; ++frame)
            parts.files.sheet.setFrame(frame, {SpritePart{.width = 16, .height = 16, .pageX = 320}});
        parts.sound.cues.clear();
        menu->soundCuesOn = 1;
    }

    void ready()
    {
        menu->setUpParty();
        parts.sound.cues.clear();
    }

    /// What each primitive of a list shows: its digit, or the arrow's frame.
    static std::vector<s32> shownDigits(const std::vector<GpuPrimitive>& list)
    {
        std::vector<s32> shown;
        for (const GpuPrimitive& primitive : list) {
            const s32 u = primitive.vertices[0].u;
            shown.push_back(u >= 100 ? u + 100 : u / 10);
        }
        return shown;
    }

    static s32 width(const GpuPrimitive& primitive) { return primitive.corners[1].x - primitive.corners[0].x; }
    static s32 left(const GpuPrimitive& primitive) { return primitive.corners[0].x + 160; }
};

// An agility byte of 21 shows as 20 on the page as released while the files' mod flag is set, and as 16, the
// agility that battles use, with the fix or without the flag.
TEST(CharacterPage, AgilityShowsCappedWithTheFixOrWithoutTheModFlag)
{
    struct Case {
        bool capped;
        u8 modFlag;
        s32 agility;
    };
    for (const Case& c : {Case{false, 1, 20}, Case{true, 1, 16}, Case{false, 0, 16}}) {
        PageRig rig;
        rig.parts.services.menuFixes.agilityShownCapped = c.capped;
        rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
        rig.menu->setUpParty();
        rig.menu->gearParts.modFlag = c.modFlag;
        reinterpret_cast<u8*>(&rig.parts.game.character(0))[90] = 21;
        rig.menu->computeMemberAttributes(0);
        EXPECT_EQ(rig.menu->attributeValues[6], c.agility) << c.capped << ' ' << int{c.modFlag};
    }
}

TEST(CharacterPage, EachBarIsItsFigureAgainstTheLargestInSixtyFourPixels)
{
    PageRig rig;
    rig.menu->attributeValues = {50, 100, 0, 25, 0, 0, 1};
    rig.menu->drawAttributeBars(false, false, false);
    std::vector<s32> widths;
    for (const GpuPrimitive& bar : rig.menu->attributeBars.bars)
        widths.push_back(PageRig::width(bar));
    EXPECT_THAT(widths, ElementsAre(32, 64, 0, 16, 0, 0, 0));
    EXPECT_THAT(PageRig::shownDigits(rig.menu->attributeBars.numbers[1]), ElementsAre(1, 0, 0));
    EXPECT_EQ(rig.menu->attributeBars.rowShown[6], 1);

    // A gear has six rows; figures of nothing at all have no width and divide nothing.
    rig.menu->attributeValues = {};
    rig.menu->drawAttributeBars(true, false, true);
    EXPECT_EQ(PageRig::width(rig.menu->attributeBars.bars[0]), 0);
    EXPECT_EQ(rig.menu->attributeBars.rowShown[5], 1);
    EXPECT_EQ(rig.menu->attributeBars.rowShown[6], 0);
}

TEST(CharacterPage, TheComparisonShowsTheChangeAndAnArrowOnlyWhereTheFigureChanges)
{
    PageRig rig;
    rig.menu->attributeSnapshot = {40, 100, 60, 0, 0, 0, 0};
    rig.menu->attributeValues = {50, 100, 50, 0, 0, 0, 0};
    rig.menu->drawAttributeBars(true, true, false);
    const auto& view = rig.menu->attributeBars;
    // Better: blue, over the end of the new bar; worse: red, beyond it.
    const s32 barEnd = PageRig::left(view.bars[0]) + 32;
    EXPECT_EQ(PageRig::width(view.comparisonBars[0]), 6);
    EXPECT_EQ(PageRig::left(view.comparisonBars[0]), barEnd - 6);
    EXPECT_EQ(view.comparisonBars[0].vertices[0].colour, (Rgb{0, 0, 255}));
    EXPECT_THAT(PageRig::shownDigits(view.comparisonNumbers[0]), ElementsAre(kUpArrow, 1, 0));
    EXPECT_EQ(view.comparisonNumbers[0][0].vertices[0].colour, (Rgb{64, 64, 128}));
    EXPECT_EQ(PageRig::left(view.comparisonBars[2]), PageRig::left(view.bars[2]) + 32);
    EXPECT_EQ(view.comparisonBars[2].vertices[0].colour, (Rgb{255, 0, 0}));
    EXPECT_THAT(PageRig::shownDigits(view.comparisonNumbers[2]), ElementsAre(kDownArrow, 1, 0));
    // An unchanged figure: a bar of no width, no arrow, no difference.
    EXPECT_EQ(PageRig::width(view.comparisonBars[1]), 0);
    EXPECT_TRUE(view.comparisonNumbers[1].empty());
    EXPECT_EQ(view.comparisonShown, 1);
}

TEST(CharacterPage, TheCombinedFigureShowsTenthsOrTheSumByTheModulesRelease)
{
    struct Case {
        bool supported;
        u8 base, added, extra;
        std::vector<s32> number;
        s32 digit;
    };
    // 22 x (10 x 5 + 4) = 1188: 11.8; the sum 500 makes 22 x 5000, which wraps in 16 bits to 44464.
    for (const Case& c :
         {Case{false, 3, 2, 4, {1, 1}, 8}, Case{true, 3, 2, 4, {5}, 0}, Case{true, 250, 250, 0, {5, 0, 0}, 1}}) {
        PageRig rig;
        rig.parts.files.isSupportedMainModule = c.supported;
        rig.ready();
        CharacterRecord& record = rig.parts.game.character(0);
        record.baseWeight = c.base;
        record.addedWeight = c.added;
        record.carried121 = c.extra;
        rig.menu->drawPageStats(0, false);
        EXPECT_EQ(PageRig::shownDigits(rig.menu->pageStats.numbers[6]), c.number) << c.supported;
        EXPECT_THAT(PageRig::shownDigits(rig.menu->pageStats.numbers[8]), ElementsAre(c.digit));
        EXPECT_EQ(rig.menu->pageStatsShown, 1);
    }
}

TEST(CharacterPage, TheRidingMarkersBrightenTheOneThatSaysHowTheMemberStands)
{
    for (const u8 riding : {u8{0}, u8{1}}) {
        PageRig rig;
        rig.parts.game.setGearOfCharacter(0, 0);
        rig.ready();
        rig.parts.game.setPartySlotInGear(0, riding);
        rig.menu->drawRidingMarker(0, true);
        const auto& markers = rig.menu->pageStats.ridingMarkers;
        ASSERT_EQ(markers.size(), 2u);
        EXPECT_EQ(markers[riding].vertices[0].colour, kNeutralColour);
        EXPECT_EQ(markers[1 - riding].vertices[0].colour, Rgb::grey(32));
        EXPECT_TRUE(markers[1 - riding].has(gpu::kSemiTransparent));
        rig.menu->drawRidingMarker(0, false);
        EXPECT_TRUE(rig.menu->pageStats.ridingMarkers.empty());
    }
}

TEST(MemberCards, GearCardsAreForMembersWithAGearAndTheMarkersStandBesideTheCards)
{
    PageRig rig;
    rig.parts.game.setGearOfCharacter(1, 3);
    rig.parts.game.gear(3).hp = 900;
    rig.parts.game.gear(3).maxHp = 1200;
    rig.ready();
    rig.menu->placeCornerMarkers(2);
    rig.menu->buildMemberCards(2);
    EXPECT_EQ(rig.menu->shown[main_shown::kMemberCardsBuilt], 1);
    EXPECT_THAT(
        (std::array{rig.menu->memberCards[0].built, rig.menu->memberCards[1].built, rig.menu->memberCards[2].built}),
        ElementsAre(0, 1, 0));
    const auto& numbers = rig.menu->memberCards[1].numbers;
    // Five digits in fixed columns leave the blanks as gaps; packed, they close up.
    EXPECT_THAT(PageRig::shownDigits(numbers[1]), ElementsAre(9, 0, 0));
    EXPECT_EQ(numbers[1][0].corners[0].x, numbers[2][0].corners[0].x + 16);
    EXPECT_THAT(PageRig::shownDigits(numbers[2]), ElementsAre(1, 2, 0, 0));
    for (s32 n = 0; n < 3; ++n) {
        const GpuPrimitive& marker = rig.menu->cornerMarkers[static_cast<size_t>(n)].front();
        EXPECT_EQ(marker.vertices[0].x, 144);
        EXPECT_EQ(marker.vertices[0].y, 48 + 56 * n);
    }

    rig.parts.game.setGearOfCharacter(1, 255);
    rig.ready();
    rig.menu->buildMemberCards(2);
    EXPECT_EQ(rig.menu->memberCards[1].built, 0);
    EXPECT_EQ(rig.menu->shown[main_shown::kMemberCardsBuilt], 1);
    rig.menu->buildMemberCards(0);
    EXPECT_EQ(rig.menu->memberCards[2].built, 1);
}

TEST(MemberCards, TheCardsAreQueuedWhereTheyWereBuiltWhateverTheTransition)
{
    PageRig rig;
    rig.ready();
    rig.menu->buildMemberCards(0);
    const MainMenu::MemberCard& card = rig.menu->memberCards[0];
    const std::array<s32, 2> built{card.portrait.vertices[0].x, card.nameQuad.vertices[0].x};
    // A transition that would carry whatever follows it 40 pixels to the right.
    rig.menu->transitionContext.offsetX += 40 << 16;
    rig.menu->queueMemberCards();
    std::vector<GpuPrimitive> queued;
    rig.menu->layers.flushInto(queued);
    // The first card's portrait and name plate go in first, so they are drawn last.
    ASSERT_GE(queued.size(), 2u);
    EXPECT_EQ(queued.rbegin()[0].vertices[0].x, built[0]);
    EXPECT_EQ(queued.rbegin()[1].vertices[0].x, built[1]);
    for (const GpuPrimitive& primitive : queued)
        EXPECT_EQ(primitive.transformKind, TransformKind::Final);
}

TEST(DaravuvadList, AWholeRowsBarIsEmptyUnlessTheFixDrawsItWhole)
{
    struct Case {
        bool whole;
        u16 percent;
        s32 width;
    };
    for (const Case& c : {Case{false, 100, 0}, Case{true, 100, 54}, Case{false, 75, 40}, Case{true, 50, 27}}) {
        PageRig rig;
        rig.parts.services.menuFixes.daravuvadBarWhole = c.whole;
        rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
        rig.menu->drawDaravuvadRowValue(3, false, c.percent);
        const auto& row = rig.menu->daravuvadRows[3];
        EXPECT_EQ(PageRig::width(row.bar), c.width) << c.whole << " " << c.percent;
        EXPECT_EQ(row.bar.corners[0].y + 112, 35 + 13 * 3);
        EXPECT_EQ(row.barShown, 1);
    }
}

TEST(DaravuvadList, CharactersSevenAndEightHaveNone)
{
    PageRig rig;
    rig.parts.game.setParty({7, 1, 2});
    rig.parts.game.setJoinedCharacters(0x86);
    rig.parts.game.setAvailableCharacters(0x86);
    rig.ready();
    rig.run(rig.menu->runDaravuvadList(0));
    EXPECT_TRUE(rig.top.done());
    EXPECT_THAT(rig.parts.sound.cues, ElementsAre(menu_cue::kRefused));
    EXPECT_EQ(rig.menu->daravuvadNameShown, 0);
}

TEST(DaravuvadList, ItsWindowOpensWholeInAFreshMenu)
{
    PageRig rig;
    rig.ready();
    rig.run(rig.menu->runDaravuvadList(0));
    EXPECT_EQ(rig.menu->windowShown[2], 1);
    EXPECT_EQ(rig.menu->windows[2].pieces[MenuWindow::kFill].command, 0x3A);
}

TEST(CharacterPage, TheMemberArrowsTakeTwoPrimitivesOfEachArrowFrame)
{
    // Each arrow's frame gives its first two parts, padded with empty ones; the right arrow starts at the third.
    for (const u16 parts : {u16{1}, u16{2}, u16{3}}) {
        PageRig rig;
        for (const u16 frame : {u16{356}, u16{357}}) {
            std::vector<SpritePart> list;
            for (u16 k = 0; k < parts; ++k)
                list.push_back(SpritePart{.u = static_cast<u16>(frame - 300 + k), .width = 8, .height = 8});
            rig.parts.files.sheet.setFrame(frame, list);
        }
        rig.ready();
        rig.menu->showMemberArrows(0, 0);
        const auto& arrows = rig.menu->memberArrows;
        ASSERT_EQ(arrows.size(), 4u) << parts;
        EXPECT_EQ(arrows[0].vertices[0].u, 56);
        EXPECT_EQ(arrows[2].vertices[0].u, 57);
        EXPECT_EQ(arrows[1].command != gpu::kEmpty, parts >= 2) << parts;
        EXPECT_EQ(arrows[3].command != gpu::kEmpty, parts >= 2) << parts;
        if (parts >= 2) {
            EXPECT_EQ(arrows[3].vertices[0].u, 58);
        }
        EXPECT_EQ(rig.menu->memberArrowsShown, 1);
    }
}

// The arrows stand at the layout's left and right x on the line of the row asked for, as shown again for another row;
// a party of one member, or of one member with a gear for a gear's page, has no other to show and gets none.
TEST(CharacterPage, TheMemberArrowsStandOnTheirRowsLineOnlyWhileAnotherMemberCanBeShown)
{
    const std::array<s32, 4> rowY{120, 112, 200, 30};
    const auto lay = [&](PageRig& rig) {
        MainModuleTables& tables = rig.parts.files.mainTables;
        storeAt<s32>(tables.block151304.bytes, 4 * page_layout::kArrowX, 6);
        storeAt<s32>(tables.block151304.bytes, 4 * (page_layout::kArrowX + 1), 290);
        for (size_t row = 0; row < rowY.size(); ++row)
            storeAt<s32>(tables.block151188.bytes, 4 * row, rowY[row]);
    };
    {
        PageRig rig;
        lay(rig);
        rig.parts.game.setGearOfCharacter(0, 0);
        rig.parts.game.setGearOfCharacter(2, 1);
        rig.ready();
        for (const s32 row : {0, 2, 1, 3}) {
            SCOPED_TRACE(row);
            rig.menu->showMemberArrows(row, 1);
            const auto& arrows = rig.menu->memberArrows;
            ASSERT_EQ(arrows.size(), 4u);
            EXPECT_EQ(PageRig::left(arrows[0]), 6);
            EXPECT_EQ(PageRig::left(arrows[2]), 290);
            for (const size_t k : {0u, 2u}) {
                EXPECT_EQ(arrows[k].corners[0].y + 112, rowY[static_cast<size_t>(row)]);
                EXPECT_EQ(PageRig::width(arrows[k]), 16);
            }
        }
    }
    for (const auto& [party, gears, kind] : {std::tuple{u16{0x1}, 0, 0}, {u16{0x7}, 1, 1}}) {
        SCOPED_TRACE(kind);
        PageRig rig(MenuRequest{}, party);
        lay(rig);
        for (u32 c = 0; c < static_cast<u32>(gears); ++c)
            rig.parts.game.setGearOfCharacter(c, static_cast<u8>(c));
        rig.ready();
        rig.menu->showMemberArrows(0, kind);
        EXPECT_TRUE(rig.menu->memberArrows.empty());
        EXPECT_EQ(rig.menu->memberArrowsShown, 0);
    }
}

// Each row of the names shows one record byte's name: a member's weapon and accessories, a gear's weapons and
// parts. Item i of the weapon tables (23 and 51) is i glyphs long, of the others (17 and 50) 10 + i, so a row's
// width tells both the byte and the table it was read from.
TEST(CharacterPage, EachNameRowShowsItsOwnRecordByteFromItsOwnTable)
{
    const auto names = [](u32 extra) {
        std::vector<sample::Message> list;
        for (u32 i = 0; i < 8; ++i)
            list.push_back(std::string(extra + i, 'A'));
        return list;
    };
    const KernelNameTables tables = *parseKernelNameTables(
        sample::writeNameTables({{17, names(10)}, {23, names(0)}, {50, names(10)}, {51, names(0)}}, {}));
    const MessageFont font = pixelFont(6);
    struct Case {
        bool isGear;
        s32 layout;
        std::vector<size_t> bytes;
        std::vector<s32> glyphs;
    };
    const Case cases[]{
        {true, 0, {12, 15, 9, 10, 11}, {1, 2, 13, 14, 15}},
        {true, 1, {12, 9, 10, 11}, {1, 12, 13, 14}},
        {true, 2, {4, 5, 6, 7}, {1, 2, 3, 4}},
        {false, 0, {106, 116, 117, 118}, {1, 12, 13, 14}},
        {false, 2, {111, 112, 113, 114}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        PageRig rig;
        rig.parts.services.text.font = &font;
        rig.parts.services.text.nameTables = &tables;
        rig.parts.game.setGearOfCharacter(0, 3);
        rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
        rig.ready();
        u8* record = c.isGear ? reinterpret_cast<u8*>(&rig.parts.game.gear(3))
                              : reinterpret_cast<u8*>(&rig.parts.game.character(0));
        for (size_t row = 0; row < c.bytes.size(); ++row)
            record[c.bytes[row]] = static_cast<u8>(row + 1);
        rig.menu->drawEquipmentNames(0, c.layout, false, c.isGear);
        for (size_t row = 0; row < c.bytes.size(); ++row)
            EXPECT_EQ(rig.menu->equipmentNames[row].width, 6 * c.glyphs[row])
                << c.isGear << " layout " << c.layout << " row " << row;
    }
}

struct ScreenResult {
    u8 value = 0;
};

TEST(StatusScreen, LOneAndROneChangeTheMemberAndCancelKeepsTheMenu)
{
    PageRig rig;
    rig.ready();
    ScreenResult result;
    rig.run(rig.menu->runStatusScreen(result.value));
    for (s32 k = 0; k < 40; ++k)
        rig.frame();
    EXPECT_EQ(rig.menu->pageStatsShown, 1);
    EXPECT_EQ(rig.menu->equipmentNamesShown, 1);
    EXPECT_EQ(rig.menu->pageStats.nameQuad.clut, 0x7440);
    EXPECT_EQ(rig.menu->selection, 2);
    rig.act(PadButton::R1);
    for (s32 k = 0; k < 4; ++k)
        rig.frame();
    EXPECT_EQ(rig.menu->pageStats.nameQuad.clut, 0x7441);
    rig.act(PadButton::L1);
    rig.act(PadButton::L1);
    for (s32 k = 0; k < 4; ++k)
        rig.frame();
    EXPECT_EQ(rig.menu->pageStats.nameQuad.clut, 0x7440); // character 2, on the left of his name row
    rig.act(PadButton::Circle);
    EXPECT_TRUE(rig.top.done());
    EXPECT_EQ(result.value, 1);
}

/// Character 0 with gear 0, and a second member whose gear is character 7's own.
struct GearRig : PageRig {
    explicit GearRig(u8 first = 0, MenuRequest request = {}) : PageRig(request)
    {
        parts.game.setParty({first, 1, 2});
        parts.game.setJoinedCharacters(0x87);
        parts.game.setAvailableCharacters(0x87);
        parts.game.setGearOfCharacter(first, 0);
        ready();
        run(menu->runGearScreen(result));
        for (s32 k = 0; k < 40; ++k)
            frame();
        parts.sound.cues.clear();
    }
    u8 result = 0;
};

TEST(GearScreen, TheRideSwitchTurnsTheRidingByteAndTheOpenersFlagRefusesIt)
{
    {
        GearRig rig;
        EXPECT_EQ(rig.menu->pageStatsShown, 1);
        // Texts 4 and 5 of the page are its two headings, shown with it.
        for (const size_t heading : {4u, 5u})
            EXPECT_EQ(rig.menu->shown[main_shown::kFirstGearText + heading], 1) << heading;
        rig.act(PadButton::Down);
        EXPECT_EQ(rig.menu->selection, 3);
        rig.act(PadButton::Cross);
        EXPECT_EQ(rig.parts.game.partySlotInGear(0), 1);
        // The page is built again with the texts of the new state before the next press counts.
        for (s32 k = 0; k < 5; ++k)
            rig.frame();
        rig.act(PadButton::Cross);
        EXPECT_EQ(rig.parts.game.partySlotInGear(0), 0);
        for (s32 k = 0; k < 5; ++k)
            rig.frame();
        rig.act(PadButton::Circle);
        EXPECT_TRUE(rig.top.done());
        EXPECT_EQ(rig.result, 1);
    }
    {
        GearRig rig(0, MenuRequest{.openerFlag = 1});
        rig.act(PadButton::Down);
        rig.parts.sound.cues.clear();
        rig.act(PadButton::Cross);
        EXPECT_EQ(rig.parts.game.partySlotInGear(0), 0);
        EXPECT_THAT(rig.parts.sound.cues, ElementsAre(menu_cue::kConfirm, menu_cue::kRefused));
        for (s32 k = 0; k < 5; ++k)
            rig.frame();
        EXPECT_EQ(rig.menu->pageStatsShown, 1);
    }
}

TEST(GearScreen, CharacterSevensGearHasNothingToChangeAndNoOtherGearLeavesLOneAndROneIdle)
{
    GearRig rig(7);
    rig.act(PadButton::Cross);
    EXPECT_THAT(rig.parts.sound.cues, ElementsAre(menu_cue::kConfirm, menu_cue::kRefused));
    EXPECT_EQ(rig.menu->equipmentListShown, 0);
    for (s32 k = 0; k < 5; ++k)
        rig.frame();
    // The gear's name, 11 + its record, stands on the right of its row.
    EXPECT_EQ(rig.menu->pageStats.nameQuad.clut, 0x7441);
    rig.act(PadButton::R1);
    rig.frame();
    EXPECT_EQ(rig.menu->pageStats.nameQuad.clut, 0x7441);
    EXPECT_EQ(rig.menu->pageStatsShown, 1);
}

TEST(MenuCommands, TheEquipmentCommandReturnsToTheListWithThePanelsBack)
{
    PageRig rig;
    rig.ready();
    rig.menu->listCursor = 5;
    bool stays = false;
    rig.run(rig.menu->runMenuCommand(0, stays));
    for (s32 k = 0; k < 60; ++k)
        rig.frame();
    EXPECT_EQ(rig.menu->shown[main_shown::kFirstPanel], 0);
    EXPECT_EQ(rig.menu->transitionState, TransitionState::Idle);
    rig.act(PadButton::Circle);
    EXPECT_GT(rig.framesUntilDone(), 20);
    EXPECT_TRUE(stays);
    EXPECT_EQ(rig.menu->shown[main_shown::kFirstPanel], 1);
    EXPECT_EQ(rig.menu->equipmentListShown, 0);
    EXPECT_EQ(rig.menu->attributeBarsShown, 0);
}

// The pages of one member show the arrows of L1 and R1; back on the command list, drawn anew, they are gone.
TEST(MenuCommands, TheMemberArrowsOfAPageAreHiddenWhenItsCommandEnds)
{
    for (const s32 command : {5, 6}) {
        SCOPED_TRACE(command);
        PageRig rig;
        rig.ready();
        rig.menu->listCursor = command;
        rig.menu->lastDrawnCursor = command;
        bool stays = false;
        rig.run(rig.menu->runMenuCommand(0, stays));
        for (s32 k = 0; k < 60; ++k)
            rig.frame();
        ASSERT_EQ(rig.menu->memberArrowsShown, 1) << "three members";
        rig.act(PadButton::Circle);
        EXPECT_GT(rig.framesUntilDone(), 0);
        EXPECT_TRUE(stays);
        EXPECT_EQ(rig.menu->memberArrowsActive, 0);
        EXPECT_EQ(rig.menu->memberArrowsShown, 0);
        // The list is drawn anew, without the page's labels.
        EXPECT_EQ(rig.menu->lastDrawnCursor, MainMenu::kEmptySlot);
        EXPECT_EQ(rig.menu->shown[main_shown::kPageLabels], 0);
    }
}

} // namespace
} // namespace corvath::test
