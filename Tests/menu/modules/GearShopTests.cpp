// The gear shop's layout, its fitting of parts, its sale of stored parts and its service of the shown gear.
#include "Formats/MessageWriter.h"
#include "Game/MenuSample.h"
#include "GearShopRig.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "gears/runtime/GearBench.h"
#include "gears/shop/GearShopModel.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "menu/base/MenuWindow.h"
#include "menufiles/MenuLoader.h"
#include "menufiles/ModuleTables.h"
#include "text/TextAssets.h"
#include "text/TextContext.h"
#include "text/tables/MessageTable.h"
#include "text/window/MessageWindow.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvath::test {
namespace {

/// The gear parts store emptied: its item numbers and its counts.
struct PartsStore {
    std::span<u8> items, counts;
};

PartsStore emptyPartsStore(GameState& game)
{
    const PartsStore store{game.inventoryItems(InventoryKind::GearParts),
                           game.inventoryCounts(InventoryKind::GearParts)};
    std::ranges::fill(store.items, kNoItem);
    std::ranges::fill(store.counts, 0);
    return store;
}

TEST(GearShopTest, LayoutIsTheModuleBlocksLaidEndToEnd)
{
    GearShopTables tables;
    tables.block72772.bytes[0] = 40;  // the first face's x
    tables.block73240.bytes[2] = 7;   // the second height
    tables.block73680.bytes[4] = 99;  // the second arrow's x
    tables.block73696.bytes[295] = 3; // the last gear's pilot
    tables.block72236.values[0] = 0x0A09;
    const Bytes bytes = gearShopLayoutBytes(tables);
    ASSERT_EQ(bytes.size(), GearShopLayout::kSize);
    const GearShopLayout layout = readGearShopLayout(bytes);
    EXPECT_EQ(layout.faceX[0], 40);
    EXPECT_EQ(layout.gearHeights[1], 7);
    EXPECT_EQ(layout.arrowX[1], 99);
    EXPECT_EQ(layout.pilotList[19], 3);
    EXPECT_EQ(layout.listHeadTexts, (std::array<u8, 2>{9, 10}));
}

TEST(GearShopTest, TheModuleTakesItsCursorPlacesAndFacesFromTheLayout)
{
    SampleGearShop rig;
    const GearShopLayout layout = readGearShopLayout(gearShopLayoutBytes(rig.files.gearShopTables));
    ASSERT_EQ(layout.choiceX, (std::array<s32, 4>{0, 0, 88, 152}));
    EXPECT_TRUE(std::ranges::equal(rig.shop->cursorX, layout.cursorX));
    EXPECT_TRUE(std::ranges::equal(rig.shop->cursorY, layout.cursorY));
    EXPECT_TRUE(std::ranges::equal(rig.shop->smallCursorX, layout.choiceX));
    EXPECT_TRUE(std::ranges::equal(rig.shop->smallCursorY, layout.choiceY));
    EXPECT_TRUE(std::ranges::equal(rig.shop->faceX, layout.faceX));
    EXPECT_EQ(rig.shop->pilotList, layout.pilotList);
}

/// The frames of gear 0 are entries 1, 2 and 3 of the first table, priced 50, 100 and 300; the shop stocks 3 and 1.
struct FittingCase {
    const char* name;
    s32 downs;
    u8 fittedAfter;
    u32 moneyAfter;
    bool twoQuestions;
};

TEST(GearShopTest, FittingTakesTheOldPartBackAtHalfItsPrice)
{
    for (const FittingCase& c : {FittingCase{"a higher frame", 0, 3, 1000 + 100 / 2 - 300, false},
                                 FittingCase{"a lower frame", 1, 1, 1000 + 100 / 2 - 50, true}}) {
        GearShopRig rig([](TestGearShop& shop) {
            shop.subCursor = 1;
            return shop.startPartsList(1);
        });
        rig.parts.files.gearParts.firstTable = partTable(24, 4, 10, 0, {0, 50, 100, 300});
        rig.parts.files.gearShopStock[0] = 3;
        rig.parts.files.gearShopStock[1] = 1;
        rig.shop->readStock();
        rig.gear().firstPart = 2;
        rig.parts.game.setMoney(1000);

        rig.frames(30);
        for (s32 k = 0; k < c.downs; ++k)
            rig.frame(PadButton::Down);
        rig.frames(2);
        rig.frame(PadButton::Cross);
        if (c.twoQuestions) {
            // The notice offers no choice: a yes there buys nothing.
            rig.answerYes();
            rig.frames(5);
            EXPECT_EQ(rig.parts.game.money(), 1000u) << c.name;
        }
        rig.answerYes();
        rig.runUntilDone();
        EXPECT_TRUE(rig.done()) << c.name;
        EXPECT_EQ(rig.gear().firstPart, c.fittedAfter) << c.name;
        EXPECT_EQ(rig.parts.game.money(), c.moneyAfter) << c.name;
    }
}

/// The fitting's three texts, each a run of W's of its own length on the sample game's font, so that the width of a
/// message's first line tells which text it is.
struct FittingTexts {
    FittingTexts()
    {
        std::vector<sample::Message> table(256, sample::Message(""));
        for (const auto& [number, words] : kWords)
            table[number] = words;
        bytes = sample::writeMessageTable(table);
        prompts = sample::require(parseMessageTable(bytes));
        context = {.font = &assets.font, .nameTables = &assets.nameTables};
    }

    /// The text whose width a shown message's first line has; 0 for none of the three.
    s32 numberOf(s32 width) const
    {
        for (const auto& [number, words] : kWords) {
            MessageWindow line{54, 1};
            VramImage image;
            image.rect = VramRect::of(0, 0, 58, 13);
            image.pixels.assign(58 * 13, 0);
            if (context.renderText(line, sample::gameText(words), image, 0) == width)
                return number;
        }
        return 0;
    }

    static constexpr std::pair<s32, const char*> kWords[] = {{143, "W"}, {175, "WW"}, {178, "WWW"}};
    sample::OpenedDisc disc = openSampleDisc();
    TextAssets assets = sample::require(buildTextAssets(disc.image, disc.index, disc.executable));
    Bytes bytes;
    MessageTable prompts;
    TextContext context;
};

// A part whose number is not above the fitted part's asks notice 175 and then question 178; a higher one asks 143.
TEST(GearShopTest, FittingANumberNotHigherAsksNotice175ThenQuestion178)
{
    const FittingTexts texts;
    struct Case {
        const char* name;
        s32 downs;
        std::vector<s32> asked;
    };
    // Gear 0 holds frame 2; the rows stock frames 3, 2 and 1.
    for (const Case& c : {Case{"a higher frame", 0, {143}}, Case{"the same frame", 1, {175, 178}},
                          Case{"a lower frame", 2, {175, 178}}}) {
        GearShopRig rig([](TestGearShop& shop) {
            shop.subCursor = 1;
            return shop.startPartsList(1);
        });
        rig.shop->services.text = texts.context;
        rig.parts.files.prompts = texts.prompts;
        rig.parts.files.gearParts.firstTable = partTable(24, 4, 10, 0, {0, 50, 100, 300});
        std::ranges::copy(std::array<u8, 3>{3, 2, 1}, rig.parts.files.gearShopStock.begin());
        rig.shop->readStock();
        rig.gear().firstPart = 2;
        rig.parts.game.setMoney(1000);

        rig.frames(30);
        for (s32 k = 0; k < c.downs; ++k)
            rig.frame(PadButton::Down);
        rig.frames(2);
        rig.frame(PadButton::Cross);
        std::vector<s32> asked;
        for (size_t k = 0; k < c.asked.size(); ++k) {
            for (s32 f = 0; f < 100 && !rig.shop->messageShown; ++f)
                rig.frame();
            asked.push_back(texts.numberOf(rig.shop->messageLines[0].width));
            rig.answerYes();
            for (s32 f = 0; f < 100 && rig.shop->messageShown; ++f)
                rig.frame();
        }
        EXPECT_EQ(asked, c.asked) << c.name;
        rig.runUntilDone();
        EXPECT_TRUE(rig.done()) << c.name;
    }
}

/// The totals panel's white line under the price, as the frame hands it on.
s32 totalsLines(const GearShopRig& rig)
{
    return static_cast<s32>(std::ranges::count_if(rig.shop->frameOutput.primitives, [](const GpuPrimitive& p) {
        return p.command == gpu::kLine && p.vertices[0].colour == Rgb{255, 255, 255};
    }));
}

/// Thirty frames into fitting a frame to gear 0, which holds frame 2, with 1,000 money: the shop stocks frame 3.
struct FittingAFrame : testing::Test {
    FittingAFrame()
    {
        rig.parts.files.gearParts.firstTable = partTable(24, 4, 10, 0, {0, 50, 100, 300});
        rig.parts.files.gearShopStock[0] = 3;
        rig.shop->readStock();
        rig.gear().firstPart = 2;
        rig.parts.game.setMoney(1000);
        rig.frames(30);
    }

    GearShopRig rig{[](TestGearShop& shop) {
        shop.subCursor = 1;
        return shop.startPartsList(1);
    }};
};

TEST_F(FittingAFrame, AQuestionHidesTheTotalsWithTheFaces)
{
    EXPECT_EQ(totalsLines(rig), 1);
    rig.frame(PadButton::Cross);
    for (s32 k = 0; k < 100 && !rig.shop->messageShown; ++k)
        rig.frame();
    ASSERT_TRUE(rig.shop->messageShown);
    EXPECT_TRUE(rig.shop->moneyShown);
    EXPECT_EQ(totalsLines(rig), 0);
}

// The question's window opens over the list's three windows: each piece of theirs is drawn before any of its own.
TEST_F(FittingAFrame, TheQuestionsWindowLiesOverTheListsWindows)
{
    rig.frame(PadButton::Cross);
    for (s32 k = 0; k < 100 && !rig.shop->messageShown; ++k)
        rig.frame();
    ASSERT_TRUE(rig.shop->messageShown);
    const std::vector<GpuPrimitive>& drawn = rig.shop->frameOutput.primitives;
    // A window's pieces carry the keys from 256 + 16 n.
    const auto windowOf = [](const GpuPrimitive& p) {
        return p.key >= 256 && p.key < 368 ? s32(p.key - 256) / 16 : -1;
    };
    std::ptrdiff_t firstQuestionPiece = std::ssize(drawn);
    std::ptrdiff_t lastListPiece = -1;
    for (std::ptrdiff_t i = 0; i < std::ssize(drawn); ++i) {
        const s32 window = windowOf(drawn[static_cast<size_t>(i)]);
        if (window == 4)
            firstQuestionPiece = std::min(firstQuestionPiece, i);
        else if (window == 2 || window == 3 || window == 5)
            lastListPiece = i;
    }
    ASSERT_LT(firstQuestionPiece, std::ssize(drawn));
    ASSERT_GE(lastListPiece, 0);
    EXPECT_LT(lastListPiece, firstQuestionPiece);
}

// The shop base hands on the fitted part's name after the list's rows and before the description and the money figures,
// and the layers draw what is handed on first over what follows. Hiding the shop's sprites hides the name too.
TEST_F(FittingAFrame, TheFittedPartsNameComesBetweenTheRowsAndTheTotals)
{
    ASSERT_TRUE(rig.shop->currentPartShown);
    const std::vector<GpuPrimitive>& drawn = rig.shop->frameOutput.primitives;
    const auto at = [&](auto is) { return std::ranges::find_if(drawn, is) - drawn.begin(); };
    const auto placedAt = [](s16 x, s16 y) {
        return [x, y](const GpuPrimitive& p) { return p.vertices[0].x == x && p.vertices[0].y == y; };
    };
    const auto name = at(placedAt(212, 142));
    const auto firstRow = at(placedAt(36, 50));
    const auto description = at(placedAt(44, 18));
    const auto line = at([](const GpuPrimitive& p) {
        return p.command == gpu::kLine && p.vertices[0].colour == Rgb{255, 255, 255};
    });
    for (const auto found : {name, firstRow, description, line})
        ASSERT_LT(found, std::ssize(drawn));
    EXPECT_LT(line, description);
    EXPECT_LT(description, name);
    EXPECT_LT(name, firstRow);

    rig.shop->hideShopSprites();
    EXPECT_FALSE(rig.shop->currentPartShown);
    EXPECT_FALSE(rig.shop->moneyShown);
}

// The heading shares its sprite with the captions beside the command cursor, which stood at the screen's left edge
// before the list opened.
TEST(GearShopTest, TheListsHeadingStandsOverTheOwnedCountWindow)
{
    for (const auto& [mode, x] : {std::pair{0, 236}, std::pair{1, 206}}) {
        GearShopRig rig([mode](TestGearShop& shop) {
            shop.subCursor = 1;
            return shop.startPartsList(static_cast<u8>(mode));
        });
        rig.frames(30);
        const GpuPrimitive& heading = rig.shop->entryCaptions[static_cast<size_t>(mode)].front;
        EXPECT_EQ(heading.vertices[0].x, x) << "mode " << mode;
        EXPECT_EQ(heading.vertices[0].y, 126) << "mode " << mode;
        EXPECT_EQ(heading.vertices[3].y, 139) << "mode " << mode;
    }
}

TEST(GearShopTest, FittingAPartTheGearCannotTakeIsRefused)
{
    GearShopRig rig([](TestGearShop& shop) {
        shop.subCursor = 1;
        return shop.startPartsList(1);
    });
    rig.parts.files.gearParts.firstTable = partTable(24, 4, 10, 0, {0, 50, 100, 300});
    rig.parts.files.gearParts.firstTable[24 * 3] = 0xFE; // frame 3 fits every gear but gear 0
    rig.parts.files.gearShopStock[0] = 3;
    rig.shop->readStock();
    rig.gear().firstPart = 2;
    rig.parts.game.setMoney(1000);
    rig.frames(30);
    rig.frame(PadButton::Cross);
    rig.frames(10);
    EXPECT_FALSE(rig.shop->messageShown);
    EXPECT_EQ(rig.parts.sound.cues.back(), menu_cue::kRefused);
    EXPECT_EQ(rig.gear().firstPart, 2);
}

struct ServiceCase {
    const char* name;
    u32 money;
    u16 fuel;
    u32 hp;
    s32 questions;
    u32 moneyAfter;
    u16 fuelAfter;
    u32 hpAfter;
};

TEST(GearShopTest, ServiceRefuelsByTheHundredAndRepairs)
{
    constexpr u16 kMaxFuel = 1000;
    constexpr u32 kMaxHp = 500;
    for (const ServiceCase& c : {
             ServiceCase{"short of money", 25, 700, 100, 2, 5, 900, kMaxHp},
             ServiceCase{"250 missing", 1000, 750, 100, 1, 980, kMaxFuel, kMaxHp},
             ServiceCase{"150 missing", 1000, 850, kMaxHp, 1, 990, kMaxFuel, kMaxHp},
             ServiceCase{"50 missing", 1000, 950, kMaxHp, 1, 990, kMaxFuel, kMaxHp},
             ServiceCase{"a full tank repairs for free", 1000, kMaxFuel, 100, 1, 1000, kMaxFuel, kMaxHp},
             ServiceCase{"no money", 0, 700, 100, 2, 0, 700, 100},
             ServiceCase{"hit points below zero", 1000, kMaxFuel, 0xFFFFFFFF, 1, 1000, kMaxFuel, kMaxHp},
         }) {
        GearShopRig rig([](TestGearShop& shop) { return shop.startServiceScreen(); });
        rig.parts.game.setMoney(c.money);
        rig.gear().maxFuel = kMaxFuel;
        rig.gear().fuel = c.fuel;
        rig.gear().maxHp = kMaxHp;
        rig.gear().hp = c.hp;
        for (s32 q = 0; q < c.questions; ++q)
            rig.answerYes();
        rig.runUntilDone();
        EXPECT_TRUE(rig.done()) << c.name;
        EXPECT_EQ(rig.parts.game.money(), c.moneyAfter) << c.name;
        EXPECT_EQ(rig.gear().fuel, c.fuelAfter) << c.name;
        EXPECT_EQ(rig.gear().hp, c.hpAfter) << c.name;
    }
}

TEST(GearShopTest, ServiceOfAWholeGearSaysSoAndEndsByItself)
{
    GearShopRig rig([](TestGearShop& shop) { return shop.startServiceScreen(); });
    rig.parts.game.setMoney(100);
    rig.gear().maxFuel = rig.gear().fuel = 1000;
    rig.gear().maxHp = rig.gear().hp = 500;
    const s32 frames = rig.runUntilDone();
    EXPECT_TRUE(rig.done());
    EXPECT_GE(frames, 60);
    EXPECT_EQ(rig.parts.game.money(), 100u);
}

// A no to the refuel or the repair changes nothing, and the price goes with the question that showed it, as every
// closed question takes the total-cost number away.
TEST(GearShopTest, ANoToTheServiceTakesNothingAndThePriceGoesWithTheQuestion)
{
    for (const u16 fuel : {u16{750}, u16{1000}}) {
        SCOPED_TRACE(fuel);
        GearShopRig rig([](TestGearShop& shop) { return shop.startServiceScreen(); });
        rig.parts.game.setMoney(100);
        rig.gear().maxFuel = 1000;
        rig.gear().fuel = fuel;
        rig.gear().maxHp = 500;
        rig.gear().hp = 100;
        rig.answerNo();
        rig.runUntilDone();
        ASSERT_TRUE(rig.done());
        EXPECT_EQ(rig.shop->totalCostState, 0) << "the price stays on the screen";
        EXPECT_EQ(rig.parts.game.money(), 100u);
        EXPECT_EQ(rig.gear().fuel, fuel);
        EXPECT_EQ(rig.gear().hp, 100u);
    }
}

// The notice that a whole gear needs nothing is timed but offers the choice, so Left answers it as a yes does; for a
// full tank and whole hit points a yes does nothing, whatever the party's money against one unit's price.
TEST(GearShopTest, LeftOnTheWholeGearsNoticeEndsItAndTakesNothing)
{
    for (const u32 money : {5u, 15u}) {
        SCOPED_TRACE(money);
        GearShopRig rig([](TestGearShop& shop) { return shop.startServiceScreen(); });
        rig.parts.game.setMoney(money);
        rig.gear().maxFuel = rig.gear().fuel = 1000;
        rig.gear().maxHp = rig.gear().hp = 500;
        for (s32 f = 0; f < 100 && !rig.shop->messageShown; ++f)
            rig.frame();
        rig.frames(3);
        rig.frame(PadButton::Left);
        EXPECT_LT(rig.runUntilDone(), 10) << "the press ends the notice, and no question follows it";
        EXPECT_EQ(rig.parts.game.money(), money);
        EXPECT_EQ(rig.gear().fuel, 1000);
        EXPECT_EQ(rig.gear().hp, 500u);
        EXPECT_EQ(std::ranges::count(rig.parts.sound.cues, u16{209}), 0) << "a repair's cue sounds";
    }
}

/// The sample game's Menu files, letters and font: what the service shows a player.
struct SampleServiceWords {
    /// How wide the font sets the words, as the message window's line renders them.
    s32 widthOf(std::string_view words) const
    {
        MessageWindow line{54, 1};
        VramImage image;
        image.rect = VramRect::of(0, 0, 58, 13);
        image.pixels.assign(58 * 13, 0);
        return context.renderText(line, sample::gameText(words), image, 0);
    }

    sample::OpenedDisc disc = openSampleDisc();
    TextAssets assets = sample::require(buildTextAssets(disc.image, disc.index, disc.executable));
    TextContext context{.font = &assets.font, .nameTables = &assets.nameTables};
    std::vector<std::string> texts = sample::menuPromptTexts();
};

// In each of the service's cases the shop asks a text of its own and shows the price on the question's second line,
// whether the answer takes it or not; the sample's words for the case must fit their window, leave the price's
// digits clear, and, where nothing is taken, say so.
TEST(GearShopTest, TheSamplesServiceWordsStandClearOfThePriceAndNameNoChargeThatIsNotTaken)
{
    const SampleServiceWords words;
    struct Case {
        const char* name;
        u16 fuel;
        u32 hp;
        s32 text;
    };
    // The guardian of a new game: 240 of fuel and 900 hit points at most, 120 money.
    for (const Case& c : {Case{"the tank short", 140, 900, 166}, Case{"the hit points short", 240, 720, 181},
                          Case{"both short", 140, 720, 166}, Case{"neither short", 240, 900, 184}}) {
        GearShopRig rig([](TestGearShop& shop) { return shop.startServiceScreen(); });
        rig.parts.files = sample::require(loadMenuFiles(words.disc.image, words.disc.index, words.disc.executable));
        rig.shop->services.text = words.context;
        rig.parts.game.setMoney(120);
        rig.gear().maxFuel = 240;
        rig.gear().fuel = c.fuel;
        rig.gear().maxHp = 900;
        rig.gear().hp = c.hp;
        for (s32 f = 0; f < 100 && !rig.shop->messageShown; ++f)
            rig.frame();
        const std::array<std::string, 3> lines{words.texts[c.text], words.texts[c.text + 1], words.texts[c.text + 2]};
        ASSERT_TRUE(rig.shop->messageShown) << c.name;
        ASSERT_EQ(rig.shop->messageLines[0].width, words.widthOf(lines[0])) << c.name << ": another text shows";
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 21u) << c.name << ": " << line;

        const bool priceShown = rig.shop->totalCostState != 0;
        EXPECT_EQ(priceShown, c.text != 184) << c.name;
        if (priceShown) {
            // Each word of the second line, placed by the font, keeps a pixel clear of the digits.
            ASSERT_FALSE(rig.shop->totalCost.empty()) << c.name;
            s32 left = INT32_MAX, right = INT32_MIN;
            for (const GpuPrimitive& digit : rig.shop->totalCost) {
                left = std::min<s32>(left, digit.corners[0].x);
                right = std::max<s32>(right, digit.corners[1].x);
            }
            const s32 lineX = rig.shop->messageLines[1].front.corners[0].x;
            const std::string& second = lines[1];
            for (size_t start = second.find_first_not_of(' '); start != std::string::npos;) {
                const size_t end = std::min(second.find(' ', start), second.size());
                const s32 from = lineX + words.widthOf(second.substr(0, start));
                const s32 to = lineX + words.widthOf(second.substr(0, end));
                EXPECT_TRUE(to < left || from > right)
                    << c.name << ": \"" << second.substr(start, end - start) << "\" at " << from << " to " << to
                    << " meets the price's digits at " << left << " to " << right;
                start = second.find_first_not_of(' ', end);
            }
        }

        if (c.text != 184)
            rig.answerYes();
        rig.runUntilDone();
        ASSERT_TRUE(rig.done()) << c.name;
        if (rig.parts.game.money() != 120) {
            EXPECT_EQ(rig.gear().fuel, 240) << c.name;
            continue;
        }
        std::string said = lines[0] + " " + lines[1];
        std::ranges::transform(said, said.begin(), [](unsigned char letter) { return std::tolower(letter); });
        for (const char* cost : {"for this", "pay", "cost", "price", "buy"})
            EXPECT_EQ(said.find(cost), std::string::npos) << c.name << ": \"" << said << "\" names a cost";
        if (priceShown) {
            EXPECT_TRUE(said.find("no charge") != std::string::npos || said.find("free") != std::string::npos)
                << c.name << ": \"" << said << "\" shows a price and does not say that none is taken";
        }
    }
}

// The price, ten for each hundred of fuel short, stands at (80, 100) less the Menu's layout shift, as the nine-digit
// total-cost number does wherever it is drawn; money short of it asks text 169 once the first question is answered,
// and only a yes to that takes the money for what it buys and mends the gear.
TEST(GearShopTest, TheServicesPriceStandsAt80By100LessTheLayoutShiftAndMoneyShortOfItAsksText169)
{
    const SampleServiceWords words;
    for (const bool pays : {true, false}) {
        SCOPED_TRACE(pays);
        GearShopRig rig([](TestGearShop& shop) { return shop.startServiceScreen(); });
        rig.parts.files = sample::require(loadMenuFiles(words.disc.image, words.disc.index, words.disc.executable));
        rig.parts.files.layoutShift = 6;
        rig.shop->services.text = words.context;
        rig.parts.game.setMoney(15);
        rig.gear().maxFuel = 1000;
        rig.gear().fuel = 750;
        rig.gear().maxHp = 500;
        rig.gear().hp = 100;
        rig.frame();
        ASSERT_EQ(rig.shop->totalCostState, 2);
        const std::vector<GpuPrimitive> shown = rig.shop->totalCost;
        rig.shop->drawNumber9(20, 80, 94);
        ASSERT_EQ(shown.size(), 2u);
        for (size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k].corners[0].x, rig.shop->totalCost[k].corners[0].x) << k;
            EXPECT_EQ(shown[k].corners[0].y, rig.shop->totalCost[k].corners[0].y) << k;
            EXPECT_EQ(shown[k].vertices, rig.shop->totalCost[k].vertices) << k << ": another figure shows";
        }

        rig.answerYes();
        for (s32 f = 0; f < 100 && !(rig.shop->messageShown && rig.shop->smallCursorShown[3]); ++f)
            rig.frame();
        ASSERT_TRUE(rig.shop->messageShown);
        EXPECT_EQ(rig.shop->messageLines[0].width, words.widthOf(words.texts[169])) << "another text shows";
        pays ? rig.answerYes() : rig.answerNo();
        rig.runUntilDone();
        EXPECT_EQ(rig.parts.game.money(), pays ? 5u : 15u);
        EXPECT_EQ(rig.gear().fuel, pays ? 850 : 750);
        EXPECT_EQ(rig.gear().hp, pays ? 500u : 100u);
    }
}

// The party's money stands in window 5, (162, 166) and 96 x 20, in nine places eight apart from x 170 at y 174, the
// leading noughts left out, with the money's mark, frame 16, at (242, 174).
TEST(GearShopTest, TheServiceShowsThePartysMoneyInItsOwnBox)
{
    const sample::OpenedDisc disc = openSampleDisc();
    GearShopRig rig([](TestGearShop& shop) { return shop.startServiceScreen(); });
    rig.parts.files = sample::require(loadMenuFiles(disc.image, disc.index, disc.executable));
    rig.parts.game.setMoney(15);
    rig.gear().maxFuel = 1000;
    rig.gear().fuel = 750;
    // The box grows to its size while the question opens.
    for (s32 f = 0; f < 100 && !rig.shop->messageShown; ++f)
        rig.frame();
    const auto& fill = rig.shop->windows[5].pieces[MenuWindow::kFill].corners;
    EXPECT_EQ(std::tuple(fill[0].x + 160, fill[0].y + 112, fill[3].x - fill[0].x, fill[3].y - fill[0].y),
              std::tuple(162, 166, 96, 20));

    ASSERT_TRUE(rig.shop->moneyLineShown);
    std::vector<GpuPrimitive> expected;
    for (const auto& [frame, x] : {std::pair{1, 170 + 8 * 7}, {5, 170 + 8 * 8}, {16, 242}})
        rig.parts.files.sheet.drawFrame(frame, x, 174, 4096, expected);
    centreLayerEntries(expected, 0);
    const std::vector<GpuPrimitive>& shown = rig.shop->moneyLineSprites;
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t k = 0; k < shown.size(); ++k) {
        EXPECT_EQ(shown[k].corners, expected[k].corners) << k;
        EXPECT_EQ(shown[k].vertices, expected[k].vertices) << k;
    }
}

/// The part of the screen that a primitive covers as drawn.
struct ScreenBox {
    s32 left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;

    explicit ScreenBox(const GpuPrimitive& p)
    {
        for (const auto& vertex : p.vertices) {
            left = std::min<s32>(left, vertex.x);
            right = std::max<s32>(right, vertex.x);
            top = std::min<s32>(top, vertex.y);
            bottom = std::max<s32>(bottom, vertex.y);
        }
    }

    bool meets(const ScreenBox& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

/// What of the question's window stands on the frame of another window: its lines, its answers' cursors and its
/// total, against the corners, edges and side bar of every other window shown. The fills may lie under one another.
std::vector<std::string> wordsOnOtherFrames(const GearShopModule& shop)
{
    std::vector<std::pair<std::string, ScreenBox>> words;
    for (size_t k = 0; k < shop.messageLines.size(); ++k) {
        if (shop.messageLines[k].width > 0)
            words.emplace_back("line " + std::to_string(k), ScreenBox{shop.messageLines[k].front});
    }
    for (size_t k = 0; k < shop.smallCursors.size(); ++k) {
        if (shop.smallCursorsShown && shop.smallCursorShown[k])
            for (const GpuPrimitive& part : shop.smallCursors[k])
                words.emplace_back("cursor " + std::to_string(k), ScreenBox{part});
    }
    if (shop.totalCostState == 1)
        for (const GpuPrimitive& digit : shop.totalCost)
            words.emplace_back("the total", ScreenBox{digit});

    std::vector<std::string> met;
    for (size_t n = 0; n < shop.windows.size(); ++n) {
        const MenuWindow& window = shop.windows[n];
        if (n == 4 || !shop.windowShown[n])
            continue;
        const size_t pieces = window.hasSideBar ? MenuWindow::kFill : MenuWindow::kFirstSideBarPiece;
        for (size_t i = 0; i < pieces; ++i) {
            if (window.pieces[i].command == gpu::kEmpty)
                continue;
            for (const auto& [what, box] : words)
                if (box.meets(ScreenBox{window.pieces[i]}))
                    met.push_back(what + " on piece " + std::to_string(i) + " of window " + std::to_string(n));
        }
    }
    return met;
}

/// The windows shown, each as its number, its corner and its size, then where window 4's three lines start.
std::string windowsAndLines(const GearShopModule& shop)
{
    const auto point = [](s32 x, s32 y, char between) { return std::to_string(x) + between + std::to_string(y); };
    std::string places;
    for (size_t n = 0; n < shop.windows.size(); ++n) {
        const auto& fill = shop.windows[n].pieces[MenuWindow::kFill].corners;
        if (shop.windowShown[n])
            places += std::to_string(n) + " " + point(fill[0].x + 160, fill[0].y + 112, ',') + " " +
                      point(fill[3].x - fill[0].x, fill[3].y - fill[0].y, 'x') + "; ";
    }
    places += "lines";
    for (const TextSprite& line : shop.messageLines)
        places += " " + point(line.front.corners[0].x + 160, line.front.corners[0].y + 112, ',');
    return places;
}

// The lists' windows stay open under the questions that the lists ask, and their frames show through the question's
// window: the sample's words and answers stand clear of them, in buying, in selling and in fitting, whose list's
// window is narrower.
TEST(GearShopTest, TheSamplesListQuestionsStandClearOfTheListsFrames)
{
    const SampleServiceWords words;
    SampleGearShop rig;
    rig.shop->services.text = words.context;
    rig.parts.game.setMoney(1000);
    const auto [items, counts] = emptyPartsStore(rig.parts.game);
    items[0] = 1;
    counts[0] = 2;
    // The guardian wears the sample's second frame, which the first in stock does not better.
    rig.parts.game.gear(0).firstPart = 2;

    std::vector<s32> asked;
    std::vector<std::string> places;
    const auto until = [&](const std::function<bool()>& ready) {
        for (s32 k = 0; k < 200 && !ready(); ++k)
            rig.frame();
        return ready();
    };
    const auto press = [&](PadButton button) {
        rig.frame(button);
        rig.frames(2);
    };
    const auto subListUp = [&] {
        return rig.shop->pageShown && rig.shop->lastSubCursor == rig.shop->subCursor && rig.shop->placement.moving == 0;
    };
    const auto listUp = [&] { return rig.shop->faceRowShown && !rig.shop->spriteRow.empty(); };
    // Which of the lists' texts shows, by the widths of its three lines.
    const auto shownText = [&] {
        for (const s32 n : {140, 143, 146, 149, 175, 178}) {
            bool same = true;
            for (s32 k = 0; k < 3; ++k)
                same = same && rig.shop->messageLines[static_cast<size_t>(k)].width ==
                                   words.widthOf(words.texts[static_cast<size_t>(n + k)]);
            if (same)
                return n;
        }
        return 0;
    };
    // With the cursor on no, then on yes, and back on no.
    const auto holdToTheFrames = [&] {
        rig.frames(3);
        asked.push_back(shownText());
        places.push_back(windowsAndLines(*rig.shop));
        EXPECT_THAT(wordsOnOtherFrames(*rig.shop), testing::IsEmpty()) << "text " << asked.back();
        press(PadButton::Left);
        EXPECT_THAT(wordsOnOtherFrames(*rig.shop), testing::IsEmpty()) << "text " << asked.back() << ", yes";
        press(PadButton::Right);
    };
    // Asks with `button`, holds the question's words to the frames, and answers it with `answer`.
    const auto ask = [&](PadButton button, PadButton answer) {
        press(button);
        ASSERT_TRUE(until([&] { return rig.shop->messageShown == 1; }));
        holdToTheFrames();
        press(answer);
    };

    // Opens the gear parts of the service under the top list's hand, puts one in the deal, says no to leaving without
    // it and to making it, and backs out to the top list.
    const auto askOnTheParts = [&] {
        press(PadButton::Cross);
        ASSERT_TRUE(until(subListUp));
        press(PadButton::Cross); // the gear parts
        ASSERT_TRUE(until(listUp));
        press(PadButton::Right);
        ask(PadButton::Circle, PadButton::Cross); // leave without buying or selling? no
        ask(PadButton::Cross, PadButton::Cross);  // pay, or sell? no
        press(PadButton::Left);
        press(PadButton::Circle);
        ASSERT_TRUE(until(subListUp));
        press(PadButton::Circle);
        ASSERT_TRUE(until([&] { return rig.topListUp(); }));
    };

    ASSERT_TRUE(until([&] { return rig.topListUp(); }));
    ASSERT_NO_FATAL_FAILURE(askOnTheParts()); // buy
    press(PadButton::Down);
    ASSERT_NO_FATAL_FAILURE(askOnTheParts()); // sell

    press(PadButton::Up); // gear work, whose list opens on the service
    press(PadButton::Up);
    press(PadButton::Cross);
    ASSERT_TRUE(until(subListUp));
    press(PadButton::Down);
    press(PadButton::Down); // the frames
    press(PadButton::Cross);
    ASSERT_TRUE(until(listUp));
    ask(PadButton::Cross, PadButton::Cross); // no better than its own
    ASSERT_TRUE(until([&] { return rig.shop->messageShown && rig.shop->smallCursorShown[3]; }));
    holdToTheFrames();
    press(PadButton::Cross); // fit it all the same? no
    press(PadButton::Down);
    press(PadButton::Down);
    ask(PadButton::Cross, PadButton::Cross); // pay? no

    EXPECT_EQ(asked, (std::vector<s32>{140, 143, 146, 149, 175, 178, 143}));
    // The buying list's windows, the selling list's, which has no window 5, and the fitting list's, whose window 2 is
    // narrower and whose window 5 wider; the question's window and lines stand in the same place over each.
    const std::string lines = "lines 80,80 80,96 80,112";
    const std::string buying = "2 12,42 196x116; 3 32,14 252x20; 4 66,70 192x64; 5 224,122 64x36; " + lines;
    const std::string selling = "2 12,42 196x116; 3 32,14 252x20; 4 66,70 192x64; " + lines;
    const std::string fitting = "2 12,42 176x116; 3 32,14 252x20; 4 66,70 192x64; 5 200,122 112x36; " + lines;
    EXPECT_EQ(places, (std::vector<std::string>{buying, buying, selling, selling, fitting, fitting, fitting}));
    EXPECT_FALSE(rig.shop->failed) << rig.shop->errorText;
}

TEST(GearShopTest, SaleTakesEachStackOnlyWhatWasSoldFromIt)
{
    GearShopRig rig([](TestGearShop& shop) {
        shop.subCursor = 0;
        return shop.startSaleScreen();
    });
    rig.parts.files.gearParts.fourthTable = partTable(28, 6, 4, 0, {0, 0, 0, 0, 0, 101});
    GameState& game = rig.parts.game;
    const auto [items, counts] = emptyPartsStore(game);
    items[0] = items[1] = 5;
    counts[0] = 2;
    counts[1] = 3;
    game.setMoney(9999990);

    rig.frames(30);
    rig.frame(PadButton::Right);
    rig.frame(PadButton::Right);
    rig.frame(PadButton::Right); // the stack holds two
    rig.frame(PadButton::Down);
    rig.frames(2);
    rig.frame(PadButton::Right);
    rig.frames(2);
    rig.frame(PadButton::Cross);
    rig.answerYes();
    rig.runUntilDone();
    EXPECT_TRUE(rig.done());
    EXPECT_EQ(items[0], kNoItem);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(items[1], 5);
    EXPECT_EQ(counts[1], 2);
    // Three at half of 101, and no more than the shops' cap.
    EXPECT_EQ(game.money(), kMostMoney);
}

// The totals show the money at the start, the sale's total and the money after it: two parts at half of 101 make
// 100, one put back 50. Selling then takes the one part chosen.
TEST(GearShopTest, TheSaleTotalsFollowEachPartSoldAndPutBack)
{
    GearShopRig rig([](TestGearShop& shop) {
        shop.subCursor = 0;
        return shop.startSaleScreen();
    });
    rig.parts.files.gearParts.fourthTable = partTable(28, 6, 4, 0, {0, 0, 0, 0, 0, 101});
    for (u16 digit = 0; digit <= 9; ++digit)
        rig.parts.files.sheet.setFrame(digit, {SpritePart{.u = static_cast<u16>(10 * digit), .width = 8, .height = 8}});
    rig.shop->layout.totalsY = {20, 40, 60};
    GameState& game = rig.parts.game;
    const auto [items, counts] = emptyPartsStore(game);
    items[0] = 5;
    counts[0] = 2;
    game.setMoney(1000);
    // The number on each row of the panel, read from its digits' frames.
    const auto shown = [&rig] {
        std::array<u32, 3> numbers{};
        for (const std::vector<GpuPrimitive>& figure : rig.shop->moneyFigures)
            for (const GpuPrimitive& digit : figure)
                for (size_t k = 0; k < 3; ++k)
                    if (digit.vertices[0].y == rig.shop->layout.totalsY[k])
                        numbers[k] = 10 * numbers[k] + digit.vertices[0].u / 10u;
        return numbers;
    };

    rig.parts.files.sheet.setFrame(11, {SpritePart{.u = 200, .width = 8, .height = 8}});
    rig.parts.files.sheet.setFrame(12, {SpritePart{.u = 220, .width = 8, .height = 8}});
    rig.shop->layout.saleSprites = {.frames = {11, 12}, .x = {5, 25}, .y = {70, 70}};

    rig.frames(30);
    EXPECT_EQ(shown(), (std::array<u32, 3>{1000, 0, 1000}));
    // The screen's two sprites, the layout's frames at its places.
    ASSERT_EQ(rig.shop->spriteRow.size(), 2u);
    EXPECT_EQ(rig.shop->spriteRow[0].vertices[0].u, 200);
    EXPECT_EQ(rig.shop->spriteRow[1].vertices[0].u, 220);
    // Each press redraws the totals; a third part is not there to sell, and a part put back can be chosen again.
    const std::pair<PadButton, u32> presses[]{{PadButton::Right, 50}, {PadButton::Right, 100}, {PadButton::Right, 100},
                                              {PadButton::Left, 50},  {PadButton::Right, 100}, {PadButton::Right, 100},
                                              {PadButton::Left, 50}};
    for (const auto& [button, total] : presses) {
        rig.frame(button);
        rig.frames(2);
        EXPECT_EQ(shown(), (std::array<u32, 3>{1000, total, 1000 + total}));
    }
    // The sale takes only what is chosen when it is confirmed.
    rig.frame(PadButton::Cross);
    rig.answerYes();
    rig.runUntilDone();
    EXPECT_TRUE(rig.done());
    EXPECT_EQ(game.money(), 1050u);
    EXPECT_EQ(items[0], 5);
    EXPECT_EQ(counts[0], 1);
}

/// Shop 1's record is bytes 100 to 199 of a 150-byte stock: each kind's 20 bytes start at 20, 0, 40, 80 and 60 of
/// it, bytes past the end read 0, and only the non-zero bytes count.
TEST(GearShopTest, StockListsAreCutFromTheShopsRecordByKind)
{
    GearShopRig rig([](TestGearShop& shop) { return shop.closeScreens(); });
    Bytes& stock = rig.parts.files.gearShopStock;
    stock.resize(150);
    for (size_t i = 0; i < stock.size(); ++i)
        stock[i] = static_cast<u8>(i);
    stock[125] = 0;
    rig.shop->request.parameter = 1;
    rig.shop->readStock();
    const auto& lists = rig.shop->stock;
    EXPECT_EQ(lists[0][0], 120);
    EXPECT_EQ(lists[0][19], 139);
    EXPECT_EQ(lists[1][0], 100);
    EXPECT_EQ(lists[2][9], 149);
    EXPECT_EQ(lists[2][10], 0);
    EXPECT_EQ(rig.shop->stockCounts, (std::array<s32, 5>{19, 20, 10, 0, 0}));
}

TEST(GearShopTest, OpeningWithoutAGearInThePartyIsRefused)
{
    GearShopRig rig([](TestGearShop& shop) { return shop.runShop(); });
    rig.parts.game.setGearOfCharacter(0, 20); // a save's byte past the gears' records
    rig.frame();
    EXPECT_TRUE(rig.shop->failed);
    EXPECT_EQ(rig.shop->errorText, "the gear shop opened while no one in the party has a gear");
}

} // namespace
} // namespace corvath::test

namespace corvath::test {
namespace {

TEST(GearShopTest, BuyingStopsWhereTheStoreWouldPass99)
{
    GearShopRig rig([](TestGearShop& shop) {
        shop.subCursor = 0;
        return shop.startPartsList(0);
    });
    rig.parts.files.gearParts.fourthTable = partTable(28, 2, 4, 0, {0, 30});
    rig.parts.files.gearShopStock[80] = 1;
    rig.shop->readStock();
    GameState& game = rig.parts.game;
    const auto [items, counts] = emptyPartsStore(game);
    items[3] = 1;
    counts[3] = 98;
    game.setMoney(1000);

    rig.frames(30);
    rig.frame(PadButton::Right);
    rig.frame(PadButton::Right);
    rig.frames(2);
    EXPECT_EQ(rig.shop->cartQuantities[0], 1);
    rig.frame(PadButton::Cross);
    rig.answerYes();
    rig.runUntilDone();
    EXPECT_TRUE(rig.done());
    EXPECT_EQ(counts[3], 99);
    EXPECT_EQ(game.money(), 970u);
    // The one stack took the purchase: no other slot gained the part.
    EXPECT_EQ(std::ranges::count(items, u8{1}), 1);
}

TEST(GearShopTest, AGearPastTheTableHasNoModel)
{
    GearShopRig rig([](TestGearShop& shop) { return shop.closeScreens(); });
    const Outcome read = rig.shop->readShownGearFiles(17);
    ASSERT_TRUE(read.failed());
    EXPECT_EQ(read.error(), "the gear shop shows gear 17, which has no model");
    EXPECT_EQ(rig.shop->showReadGear(0).error(), "the gear shop shows a gear whose files it has not read");
}

TEST(GearShopTest, APlacementThatKeepsItsDepthMovesOnlyTheHeightAndTurn)
{
    GearShopRig rig([](TestGearShop& shop) { return shop.closeScreens(); });
    GearShopModule::Placement& p = rig.shop->placement;
    p.startDepth = p.targetDepth = 1024;
    p.startHeight = 0;
    p.targetHeight = -100;
    p.startTurn = -1024;
    p.targetTurn = 0;
    rig.shop->planPlacementMotion();
    p.moving = 7;
    EXPECT_EQ(p.depthFraction, 0);
    EXPECT_EQ(p.heightFraction, 65536);
    for (s32 frame = 0; frame < 20 && p.moving; ++frame) {
        rig.shop->stepPlacementMotion();
        EXPECT_EQ(p.depth, 1024);
    }
    EXPECT_EQ(p.moving, 0);
    EXPECT_EQ(p.height, -100);
}

/// A place that differs from the last only by its turn: the turn arrives in one step, where a zero turn step
/// would leave its bit set for good, and the shop could never be left.
TEST(GearShopTest, APlacementThatOnlyTurnsArrivesInOneStep)
{
    GearShopRig rig([](TestGearShop& shop) { return shop.closeScreens(); });
    GearShopModule::Placement& p = rig.shop->placement;
    p.targetTurn = 512;
    rig.shop->planPlacementMotion();
    p.moving = 7;
    rig.shop->stepPlacementMotion();
    EXPECT_EQ(p.moving, 0);
    EXPECT_EQ(p.depth, 1024);
    EXPECT_EQ(p.height, 0);
}

/// 4,176 deep in steps of 16 is 260 steps after the first, which a byte keeps as 4: the turn takes a quarter in
/// 4 steps, 256 a step, while the depth goes on moving.
TEST(GearShopTest, APlacementsFrameCountIsKeptInAByte)
{
    GearShopRig rig([](TestGearShop& shop) { return shop.closeScreens(); });
    GearShopModule::Placement& p = rig.shop->placement;
    p.targetDepth = 5200;
    p.targetTurn = 0;
    rig.shop->planPlacementMotion();
    EXPECT_EQ(p.turnStep, 16'777'216);
    p.moving = 7;
    for (s32 step = 0; step < 4; ++step)
        rig.shop->stepPlacementMotion();
    EXPECT_EQ(p.moving, 1);
    EXPECT_EQ(p.depth, 1024 + 4 * 16);
}

TEST(GearShopTest, TopListWrapsAndItsFirstEntryLeaves)
{
    SampleGearShop rig;
    for (s32 k = 0; k < 60 && !rig.topListUp(); ++k)
        rig.frame();
    ASSERT_FALSE(rig.shop->failed) << rig.shop->errorText;
    ASSERT_TRUE(rig.topListUp());
    EXPECT_EQ(rig.shop->topCursor, 2);
    EXPECT_TRUE(rig.shop->gearShown);
    EXPECT_EQ(rig.shop->panelShown, 1) << "the first gear comes with its stat panel";
    EXPECT_EQ(rig.shop->drawModePacket.drawMode, 0xE1000005u);
    // Down goes to the entry before, from the first to the last; up the other way.
    for (const auto& [button, cursor] :
         {std::pair{PadButton::Down, 1}, {PadButton::Down, 0}, {PadButton::Down, 3}, {PadButton::Up, 0}}) {
        rig.frame(button);
        rig.frame();
        EXPECT_EQ(rig.shop->topCursor, cursor);
    }
    // With one gear in the party R1 changes nothing.
    rig.frame(PadButton::R1);
    rig.frame();
    EXPECT_EQ(rig.shop->shownGear, 0);
    EXPECT_EQ(rig.shop->arrowsShown, 0);
    rig.frame(PadButton::Cross);
    for (s32 k = 0; k < 60 && !rig.host->top.done(); ++k)
        rig.frame();
    EXPECT_TRUE(rig.host->top.done());
    EXPECT_FALSE(rig.shop->gearShown);
    EXPECT_FALSE(rig.shop->failed);
}

// Confirming buy opens the sub-list, which draws its own four texts in place of the top list's and, while no
// placement moves and there is a gear to switch to, shows the arrows.
TEST(GearShopTest, TheSubListDrawsItsOwnTextsAndShowsTheArrowsOnceThePlacementRests)
{
    SampleGearShop rig;
    for (s32 k = 0; k < 60 && !rig.topListUp(); ++k)
        rig.frame();
    ASSERT_TRUE(rig.topListUp());
    ASSERT_EQ(rig.shop->topCursor, 2);
    GearShopModule& shop = *rig.shop;
    std::array<TextSprite, 4> expected{};
    shop.drawTableTexts(expected, shop.layout.saleBuyTexts, 0);
    std::array<TextSprite, 4> top{};
    shop.drawTableTexts(top, shop.layout.topTexts, 0);
    ASSERT_NE(expected[0].width, top[0].width) << "the fixture tells the two lists apart";

    shop.gearCount = 2;
    rig.frame(PadButton::Cross);
    for (s32 k = 0; k < 60 && shop.pageShown == 0; ++k)
        rig.frame();
    ASSERT_EQ(shop.pageShown, 1);
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(shop.entryCaptions[k].width, expected[k].width) << k;
        EXPECT_EQ(shop.entryCaptions[k].front.vertices[0].v, expected[k].front.vertices[0].v) << k;
    }
    // The page shown is the top entry's own row of sub-list entries, drawn once with the chosen label highlighted
    // and then left so.
    std::vector<GpuPrimitive> labels, shadows;
    for (u32 k = 0; k < 4 && shop.layout.pageEntries[2][k].labelFrame != CommandEntry::kEndOfRow; ++k) {
        const CommandEntry& entry = shop.layout.pageEntries[2][k];
        const u32 highlight = k == 0 ? CommandEntry::kHighlightStep : 0;
        rig.files.sheet.drawFrame(static_cast<int>(entry.labelFrame + highlight), 160, 150, 4096, labels);
        rig.files.sheet.drawFrame(static_cast<int>(entry.shadowFrame), 160, 150, 4096, shadows);
    }
    ASSERT_FALSE(shadows.empty());
    for (s32 frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(shop.pageLabels.shadows.size(), shadows.size()) << frame;
        ASSERT_EQ(shop.pageLabels.labels.size(), labels.size()) << frame;
        for (size_t k = 0; k < shadows.size(); ++k) {
            EXPECT_EQ(shop.pageLabels.shadows[k].vertices[0].u, shadows[k].vertices[0].u) << k;
            EXPECT_EQ(shop.pageLabels.labels[k].vertices[0].u, labels[k].vertices[0].u) << k;
        }
        rig.frame();
    }
    shop.arrowsShown = 0;
    shop.placement.moving = 1;
    rig.frame();
    EXPECT_EQ(shop.arrowsShown, 0) << "the placement still moves";
    shop.placement.moving = 0;
    rig.frame();
    EXPECT_EQ(shop.arrowsShown, 1);
}

// The top list's caption stands left of the list, beside the command cursor: on each entry it ends a few pixels short
// of the cursor's hand and of every entry of the list, as wide as the font sets it.
TEST(GearShopTest, TheSamplesTopCaptionsEndShortOfTheCursorAndTheList)
{
    const SampleServiceWords words;
    SampleGearShop rig;
    rig.shop->services.text = words.context;
    for (s32 k = 0; k < 60 && !rig.topListUp(); ++k)
        rig.frame();
    ASSERT_TRUE(rig.topListUp());
    GearShopModule& shop = *rig.shop;
    constexpr s32 kLeastGap = 4;
    for (s32 entry = 0; entry < 4; ++entry) {
        while (shop.topCursor != entry) {
            rig.frame(PadButton::Up);
            rig.frame();
        }
        const TextSprite& caption = shop.entryCaptions[static_cast<size_t>(entry)];
        ASSERT_GT(caption.width, 0) << entry;
        const ScreenBox captionBox{caption.front};
        std::vector<GpuPrimitive> beside = shop.cursorSprites;
        beside.insert(beside.end(), shop.commandLabels.labels.begin(), shop.commandLabels.labels.end());
        ASSERT_GT(beside.size(), shop.cursorSprites.size());
        for (const GpuPrimitive& piece : beside) {
            const ScreenBox box{piece};
            if (box.top < captionBox.bottom && captionBox.top < box.bottom) {
                EXPECT_GE(box.left - captionBox.right, kLeastGap) << "caption " << entry;
            }
        }
    }
}

/// Every character joined, free and with a gear: character 7 still brings none, so ten gears can be switched to.
TEST(GearShopTest, CharacterSevenNeverBringsAGear)
{
    SampleGearShop rig;
    rig.parts.game.setJoinedCharacters(0x7FF);
    rig.parts.game.setAvailableCharacters(0x7FF);
    for (u32 c = 0; c < kCharacterCount; ++c)
        rig.parts.game.setGearOfCharacter(c, 0);
    rig.frame();
    ASSERT_FALSE(rig.shop->failed) << rig.shop->errorText;
    EXPECT_EQ(rig.shop->gearCount, 10);
    EXPECT_EQ(rig.shop->gearAvailable[7], 0);
    EXPECT_EQ(rig.shop->gearAvailable[10], 1);
    EXPECT_EQ(rig.shop->gearAvailable[11], 0);
}

// The shop's gear turns at the field's pace with the setting, and three times as fast as released: a waiting script
// counts one step every second frame, or three.
TEST(GearShopTest, TheShownGearTurnsAtTheFieldsPaceOnlyWithTheSetting)
{
    for (const auto& [fieldPace, steps] : {std::pair{true, 2}, std::pair{false, 6}}) {
        SampleGearShop rig;
        rig.parts.services.shopFixes.gearShopModelFieldPace = fieldPace;
        rig.host.reset();
        rig.shop = std::make_unique<GearShopModule>(rig.parts.services, MenuRequest{.mode = 5});
        rig.host = std::make_unique<ScreenHost>(*rig.shop);
        rig.frame();
        EXPECT_EQ(rig.shop->modelParameter, fieldPace ? 0x100 : 0);

        GearScript wait;
        wait.add(Op::Wait, 0, {1000}).add(Op::Halt);
        LoadedGearModel files{parseGearModelPack(sample::writeGearModelPack(jointedModel())).value(),
                              parseMotionPack(sample::writeMotionPack({nod()}, {{}, wait})).value()};
        ASSERT_OK(showGearShopModel(rig.shop->models, {.model = 0, .script = 1}, std::move(files)));
        // Four frames hold two second frames, whichever frame the shop's own steps left it on.
        for (s32 frame = 0; frame < 4; ++frame)
            ASSERT_OK(rig.shop->models.advance());
        EXPECT_EQ(rig.shop->models.module().modelIn(1)->run.waitCount, steps) << fieldPace;
    }
}

// The stat panel is fourteen sprites, frame i of the layout at its own x and y.
TEST(GearShopTest, TheStatPanelDrawsEachOfItsFourteenFramesAtItsOwnPlace)
{
    GearShopRig rig([](TestGearShop& shop) { return shop.startPlacementMotion(); });
    TestGearShop& shop = *rig.shop;
    for (u16 i = 0; i < 14; ++i) {
        rig.parts.files.sheet.setFrame(600 + i, {SpritePart{.u = static_cast<u16>(i), .width = 8, .height = 8}});
        shop.layout.panelFrames[i] = static_cast<s16>(600 + i);
        shop.layout.panelX[i] = static_cast<s16>(-100 + 10 * i);
        shop.layout.panelY[i] = static_cast<s16>(40 - 3 * i);
    }
    shop.shownGear = 0;
    shop.drawGearStatPanel();
    ASSERT_EQ(shop.panel.size(), 14u);
    for (s32 i = 0; i < 14; ++i) {
        const GpuPrimitive& sprite = shop.panel[static_cast<size_t>(i)];
        EXPECT_EQ(sprite.vertices[0].u, i);
        EXPECT_EQ(sprite.vertices[0].x, -100 + 10 * i) << i;
        EXPECT_EQ(sprite.vertices[0].y, 40 - 3 * i) << i;
    }
}

// The gear moves 80 deeper, 40 more in height and a turn of 512 smaller at speed 16: depth leads in steps of 16, after
// the first of which it needs four more frames, so the height steps by half of that, 8, and the turn by 512 / 4 = 128
// (16.16), each short of its target until the step that would reach it puts it there and stops it.
TEST(GearShopTest, ThePlacementMovesDepthHeightAndTurnEachOnItsOwnAccumulator)
{
    SampleGearShop rig;
    rig.frame();
    ASSERT_FALSE(rig.shop->failed) << rig.shop->errorText;
    LoadedGearModel files{parseGearModelPack(sample::writeGearModelPack(jointedModel())).value(),
                          parseMotionPack(sample::writeMotionPack({nod()}, {{}, {}})).value()};
    ASSERT_OK(showGearShopModel(rig.shop->models, {.model = 0, .script = 1}, std::move(files)));
    auto& p = rig.shop->placement;
    p.startDepth = p.depth = 1024;
    p.targetDepth = 1104;
    p.startHeight = p.height = 0;
    p.targetHeight = 40;
    p.startTurn = -1024;
    p.targetTurn = -1536;
    rig.shop->planPlacementMotion();
    p.moving = 7;
    std::vector<s32> depths, heights, turns, moving;
    for (s32 frame = 0; frame < 5; ++frame) {
        rig.shop->stepPlacementMotion();
        depths.push_back(p.depth);
        heights.push_back(p.height);
        turns.push_back(rig.shop->models.module().modelIn(1)->root().angles.y);
        moving.push_back(p.moving);
    }
    using ::testing::ElementsAre;
    EXPECT_THAT(depths, ElementsAre(1040, 1056, 1072, 1088, 1104));
    EXPECT_THAT(heights, ElementsAre(8, 16, 24, 32, 40));
    EXPECT_THAT(turns, ElementsAre(-1152, -1280, -1408, -1536, -1536));
    EXPECT_THAT(moving, ElementsAre(7, 7, 7, 3, 0));
}

// The shown gear's scripts draw from the game's one random sequence, which the shop lends its models: a random jump
// steps the seed once, from 1 to 1 x 1,103,515,245 + 12,345, whose number 16,838 is in the upper half and takes the
// jump to the wait. Lent none, showing such a gear fails with the models' sentence, which stops the shop.
TEST(GearShopTest, TheShownGearsRandomJumpsDrawFromTheGamesSeed)
{
    for (const bool lent : {true, false}) {
        SampleGearShop rig;
        if (!lent) {
            rig.parts.services.randomSeed = nullptr;
            rig.host.reset();
            rig.shop = std::make_unique<GearShopModule>(rig.parts.services, MenuRequest{.mode = 5});
            rig.host = std::make_unique<ScreenHost>(*rig.shop);
        }
        rig.frame();
        ASSERT_FALSE(rig.shop->failed) << rig.shop->errorText;

        GearScript jumps;
        jumps.add(Op::JumpAtRandom, 0, {6}).add(Op::Halt).add(Op::Wait, 0, {1000}).add(Op::Halt);
        LoadedGearModel files{
            parseGearModelPack(sample::writeGearModelPack(jointedModel())).value(),
            parseMotionPack(sample::writeMotionPack({nod()}, {GearScript().add(Op::Halt), jumps})).value()};
        rig.seed = 1;
        const Outcome shown = showGearShopModel(rig.shop->models, {.model = 0, .script = 1}, std::move(files));
        if (!lent) {
            EXPECT_EQ(shown.error(), "the gears' models: the gears' module has no random numbers to draw");
            continue;
        }
        ASSERT_OK(shown);
        EXPECT_EQ(rig.seed, 1'103'527'590u);
        for (s32 frame = 0; frame < 4; ++frame)
            rig.shop->finishFrame();
        EXPECT_FALSE(rig.shop->failed) << rig.shop->errorText;
        EXPECT_GT(rig.shop->models.module().modelIn(1)->run.waitCount, 0);
    }
}

TEST(GearShopTest, TheFourResetButtonsAloneAskForARestart)
{
    for (const auto& [held, restarts] :
         {std::pair{PadButtons{PadButton::L1, PadButton::R1, PadButton::Select, PadButton::Start}, true},
          std::pair{PadButtons{PadButton::L1, PadButton::R1, PadButton::Select, PadButton::Start, PadButton::Up},
                    false}}) {
        SampleGearShop rig;
        rig.frame();
        rig.parts.pad.pushSamples({.buttons = held}, rig.parts.vblank++);
        rig.frame();
        EXPECT_EQ(rig.shop->restartAsked, restarts ? 1 : 0);
    }
}

} // namespace
} // namespace corvath::test

namespace corvath::test {
namespace {

/// Gear 0's pilot is character 3 by the Menu's list and character 5 by the gear shop's own; each has every gear
/// attack learned, which the recomputation masks with the pilot it chose.
TEST(GearShopTest, TheSettingChoosesWhosePilotListRecomputesAGear)
{
    for (const bool asMenu : {true, false}) {
        GearShopRig rig([](TestGearShop& shop) { return shop.closeScreens(); });
        GearPartTables& parts = rig.parts.files.gearParts;
        parts.fourthTable = Bytes(28, 0);
        parts.pilots[0] = 3;
        rig.shop->pilotList[0] = 5;
        rig.shop->services.shopFixes.gearShopPartsAsMenu = asMenu;
        GameState& game = rig.parts.game;
        for (const u32 pilot : {3u, 5u})
            game.sideRecord(pilot).learned(Learned::GearAttacks) = 0xFFFF;
        rig.shop->recomputeShopGear(0);
        // As the Menu does, with its mask; else as the gear shop did, with its own.
        EXPECT_EQ(game.sideRecord(3).learned(Learned::GearAttacks), asMenu ? 0xFB6F : 0xFFFF) << asMenu;
        EXPECT_EQ(game.sideRecord(5).learned(Learned::GearAttacks), asMenu ? 0xFFFF : 0xDB7F) << asMenu;
    }
}

} // namespace
} // namespace corvath::test

namespace corvath::test {
namespace {

/// Record bytes by their places in the game's gear record: 18 and 34 the items' attack parts, 60 the engine's
/// byte, 86 and 116 the counts, u16 at 64 and 112 the sums; both figures wrap in 16 bits.
TEST(GearShopTest, CompareValuesReadTheGearRecordsPlaces)
{
    for (const auto& [gear, first] : {std::pair{0u, 9474}, std::pair{5u, 9482}}) {
        GearShopRig rig([](TestGearShop& shop) { return shop.closeScreens(); });
        auto* bytes = reinterpret_cast<u8*>(&rig.parts.game.gear(gear));
        bytes[18] = 10;
        bytes[34] = 20;
        bytes[60] = 250;
        bytes[86] = 200;
        bytes[116] = 100;
        const u16 sumA = 60000, sumB = 10000;
        std::memcpy(bytes + 64, &sumA, 2);
        std::memcpy(bytes + 112, &sumB, 2);
        EXPECT_EQ(rig.shop->gearCompareValues(gear), (std::pair<u16, u16>{static_cast<u16>(first), 4464})) << gear;
    }
}

} // namespace
} // namespace corvath::test
