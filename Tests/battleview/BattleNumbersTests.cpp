// The numbers over the battle slots: their characters, where they stand, how they drift and fade, and the total.
#include "base/ByteWriter.h"
#include "battle/actions/PerformanceRecord.h"
#include "battleview/show/BattleNumbers.h"
#include "battleview/show/NumberPictures.h"
#include "graphics/sprite/SpriteEngine.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/Matrix.h"

#include "HudSheetFixture.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

struct NumbersRig {
    NumbersRig()
    {
        numbers.engine = &engine;
        numbers.randomSeed = &seed;
        numbers.hudSheet = &sheet;
        numbers.enabled = true;
        numbers.reserveCells();
    }

    /// (frame, x, y) of each cell.
    static std::vector<std::array<int, 3>> placed(const std::vector<SpriteCell>& cells)
    {
        std::vector<std::array<int, 3>> out;
        for (const SpriteCell& cell : cells)
            out.push_back({cell.u, cell.x, cell.y});
        return out;
    }

    u32 seed = 7;
    BattleHudSheet sheet = numberedSheet();
    SpriteEngine engine;
    BattleNumbers numbers;
    SpriteObject object;
};

TEST(BattleNumbers, CharactersStartByTheirCountTenApart)
{
    NumbersRig rig;
    rig.numbers.showNumber(rig.object, 1234, 0);
    const NumberPopup& popup = rig.numbers.popups[0];
    ASSERT_TRUE(popup.active);
    EXPECT_EQ(NumbersRig::placed(popup.cells),
              (std::vector<std::array<int, 3>>{{115, -16, -16}, {116, -6, -16}, {117, 4, -16}, {118, 14, -16}}));

    EXPECT_EQ(numberCharacterFrames(-5), (std::vector<s32>{159, 119}));
    EXPECT_EQ(numberStartX(2), -8);
    EXPECT_EQ(numberCharacterFrames(70'000).size(), 5u);
    EXPECT_EQ(numberCharacterFrames(0), (std::vector<s32>{114}));
    EXPECT_EQ(numberCharacterFrames(1'234'567).size(), 7u);
    EXPECT_EQ(numberCharacterFrames(-1'234'567).size(), 7u) << "a negative value is taken modulo 1,000,000";
    EXPECT_EQ(numberStartX(7), 0);
}

TEST(BattleNumbers, APopupDriftsTwelveOverNineFramesThenHoldsAndFades)
{
    NumbersRig rig;
    rig.object.x = 50 << 16;
    rig.numbers.showNumber(rig.object, 1234, 0);
    NumberPopup& popup = rig.numbers.popups[0];
    for (int frame = 0; frame < 9; ++frame)
        popup.run();
    EXPECT_EQ(popup.x, (50 - 9 * 12) << 16);
    EXPECT_EQ(popup.phase, 1);
    popup.run();
    EXPECT_EQ(popup.x, (50 - 9 * 12) << 16);
    for (int frame = 0; frame < 16; ++frame)
        popup.run();
    EXPECT_EQ(popup.phase, 2);
    EXPECT_EQ(popup.colour.code & 3, 2);
    int frames = 0;
    while (popup.active && frames < 100)
        popup.run(), ++frames;
    EXPECT_FALSE(popup.active);
    EXPECT_FALSE(rig.engine.hasTask(popup));
}

TEST(BattleNumbers, KindsColourTheirNumbersAndAMissFadesWithoutDigits)
{
    NumbersRig rig;
    rig.numbers.showNumber(rig.object, 9, 2);
    EXPECT_EQ(rig.numbers.popups[0].colour.green, 128);
    EXPECT_EQ(rig.numbers.popups[0].colour.code, 0x2C);

    SpriteObject other;
    rig.numbers.showNumber(other, 40, 1);
    EXPECT_EQ(NumbersRig::placed(rig.numbers.popups[1].cells),
              (std::vector<std::array<int, 3>>{{128, -8, -16}, {118, 24, -16}, {114, 34, -16}}));

    rig.numbers.showNumber(rig.object, 77, 4);
    EXPECT_FALSE(rig.numbers.popups[2].active) << "a second number replaces the first at once";
    NumberPopup& miss = rig.numbers.popups[0];
    ASSERT_TRUE(miss.active);
    EXPECT_EQ(NumbersRig::placed(miss.cells), (std::vector<std::array<int, 3>>{{124, -20, -16}}));
    int frames = 0;
    while (miss.active)
        miss.run(), ++frames;
    EXPECT_EQ(frames, 65);
}

using Colour4 = std::array<int, 4>;

Colour4 colourOf(const NumberColour& colour)
{
    return {colour.red, colour.green, colour.blue, colour.code};
}

// Each kind tints its popup: 2 green, 3 purple, 5 red and 11 blue with code bit 0 cleared, the others grey with the
// default code 0x2D. The total and its echoes take the total kind's colour: green, purple, blue or grey.
TEST(BattleNumbers, EachKindTintsItsNumberAndTheTotalAndItsEchoesTakeTheTotalsKind)
{
    const std::array<std::pair<u8, Colour4>, 7> popups{{{1, {128, 128, 128, 0x2D}},
                                                        {2, {0, 128, 0, 0x2C}},
                                                        {3, {128, 0, 128, 0x2C}},
                                                        {5, {128, 0, 0, 0x2C}},
                                                        {7, {128, 128, 128, 0x2D}},
                                                        {10, {128, 128, 128, 0x2D}},
                                                        {11, {0, 0, 128, 0x2C}}}};
    for (const auto& [kind, colour] : popups) {
        NumbersRig rig;
        rig.numbers.showNumber(rig.object, 9, kind);
        EXPECT_EQ(colourOf(rig.numbers.popups[0].colour), colour) << "kind " << int(kind);
    }
    const std::array<std::pair<u8, std::array<int, 3>>, 5> totals{
        {{2, {0, 128, 0}}, {3, {128, 0, 128}}, {11, {0, 0, 128}}, {5, {128, 128, 128}}, {1, {128, 128, 128}}}};
    for (const auto& [kind, colour] : totals) {
        NumbersRig rig;
        rig.numbers.totalKind = kind;
        rig.numbers.totalValue = 30;
        rig.numbers.showNumber(rig.object, 30, 0);
        rig.numbers.popups[0].run();
        const auto [r, g, b] = colour;
        EXPECT_EQ(colourOf(rig.numbers.total.colour), (Colour4{r, g, b, 0x2C})) << "total kind " << int(kind);
        EXPECT_EQ(colourOf(rig.numbers.echoes[0].colour), (Colour4{r, g, b, 0x2E})) << "total kind " << int(kind);
    }
}

// Kinds 10 and 11 draw frames 127 and 145 first at the start's x on the digits' line 0; serials keep 24 bits; a
// set that is not enabled shows nothing, and a slot with no object takes nothing from its record.
TEST(BattleNumbers, TheMarkedKindsSerialsAndWhatShowsNothing)
{
    for (const auto& [kind, mark] : {std::pair{10, 127}, std::pair{11, 145}}) {
        NumbersRig rig;
        rig.numbers.showNumber(rig.object, 40, static_cast<u8>(kind));
        EXPECT_EQ(NumbersRig::placed(rig.numbers.popups[0].cells),
                  (std::vector<std::array<int, 3>>{{mark, -8, 0}, {118, -8, -16}, {114, 2, -16}}))
            << "kind " << kind;
    }

    NumbersRig rig;
    rig.numbers.serialCounter = 0xFFFFFF;
    rig.numbers.showNumber(rig.object, 1, 0);
    SpriteObject other;
    rig.numbers.showNumber(other, 1, 0);
    EXPECT_EQ(rig.numbers.popups[0].serial, 0xFFFFFFu);
    EXPECT_EQ(rig.numbers.popups[1].serial, 0u);

    NumbersRig off;
    off.numbers.enabled = false;
    off.numbers.showNumber(off.object, 1, 0);
    EXPECT_FALSE(off.numbers.popups[0].active);
    EXPECT_FALSE(off.engine.hasTask(off.numbers.total));

    PerformanceRecord record{};
    record.outcomes.fill(ActionOutcome::HpDamage);
    record.amounts.fill(3);
    rig.numbers.showSlotNumber(record, 0, nullptr);
    EXPECT_EQ(record.amounts[0], 3) << "nothing is consumed without an object";
}

// A frame the sheet lacks sets the out-of-frames flag, and from then on no number composes a character, even with the
// frames back.
TEST(BattleNumbers, AMissingFrameStopsEveryNumberComposingMore)
{
    NumbersRig rig;
    const BattleHudSheet empty;
    rig.numbers.hudSheet = &empty;
    rig.numbers.showNumber(rig.object, 12, 0);
    EXPECT_TRUE(rig.numbers.outOfFrames);
    EXPECT_TRUE(rig.numbers.popups[0].cells.empty());
    rig.numbers.hudSheet = &rig.sheet;
    SpriteObject other;
    rig.numbers.showNumber(other, 12, 0);
    EXPECT_TRUE(rig.numbers.popups[1].active);
    EXPECT_TRUE(rig.numbers.popups[1].cells.empty());
}

// A miss loses 2 from each channel a frame; an echo turns by its step about both axes, grows 816 in each scale word
// and loses 4 from each channel, never below 0, for 32 frames.
TEST(BattleNumbers, AMissFadesTwoAFrameAndAnEchoGrowsTurnsAndFadesFourAFrame)
{
    NumbersRig rig;
    rig.numbers.totalKind = 2;
    rig.numbers.totalValue = 30;
    rig.numbers.showNumber(rig.object, 0, 4);
    NumberPopup& miss = rig.numbers.popups[0];
    miss.run();
    EXPECT_EQ(colourOf(miss.colour), (Colour4{126, 126, 126, 0x2E}));
    // A fading number ends when its red was below 9 before the step, not at 9.
    SpriteObject faded;
    rig.numbers.showNumber(faded, 7, 0);
    NumberPopup& fading = rig.numbers.popups[1];
    fading.phase = 2, fading.timer = 5, fading.colour.red = 9;
    fading.run();
    EXPECT_TRUE(fading.active);
    EXPECT_EQ(fading.colour.red, 1);
    fading.run();
    EXPECT_FALSE(fading.active);

    NumberEcho& echo = rig.numbers.echoes[0];
    ASSERT_TRUE(echo.active);
    echo.angles = {100, 200};
    echo.run();
    EXPECT_EQ(colourOf(echo.colour), (Colour4{0, 124, 0, 0x2E}));
    EXPECT_EQ(echo.angles[0], 100 + echo.rotationStep);
    EXPECT_EQ(echo.angles[1], 200 + echo.rotationStep);
    EXPECT_EQ(echo.scales, (std::array<s16, 3>{8192 + 816, 8192 + 816, 8192 + 816}));
    int frames = 1;
    while (echo.active && frames < 100)
        echo.run(), ++frames;
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(colourOf(echo.colour), (Colour4{0, 0, 0, 0x2E}));
}

// The total starts with the first number after a reset, its label at (144, 42), and runs on; its digits, at scale
// 8192, are built again, and an echo thrown, only when its value changes.
TEST(BattleNumbers, TheTotalStartsOnceAtItsLabelAndEchoesOnlyANewValue)
{
    NumbersRig rig;
    rig.numbers.totalValue = 30;
    rig.numbers.total.labelX = rig.numbers.total.labelY = 0;
    rig.numbers.showNumber(rig.object, 30, 0);
    EXPECT_EQ(rig.numbers.total.labelX, 144);
    EXPECT_EQ(rig.numbers.total.labelY, 42);
    EXPECT_EQ(rig.numbers.lastTotalShown, -1);
    rig.numbers.popups[0].run();
    EXPECT_EQ(rig.numbers.total.scales, (std::array<s16, 3>{8192, 8192, 8192}));
    rig.numbers.popups[0].run();
    EXPECT_FALSE(rig.numbers.echoes[1].active) << "an echo of a value already shown";

    rig.numbers.total.labelX = 0;
    SpriteObject other;
    rig.numbers.showNumber(other, 5, 0);
    EXPECT_EQ(rig.numbers.total.labelX, 0) << "a running total is not started again";
    EXPECT_EQ(rig.numbers.lastTotalShown, 30);
    rig.numbers.totalValue = 35;
    rig.numbers.popups[1].run();
    EXPECT_TRUE(rig.numbers.echoes[1].active);
    EXPECT_EQ(rig.numbers.lastTotalShown, 35);
}

TEST(BattleNumbers, TheTotalEchoesEachNewValue)
{
    NumbersRig rig;
    rig.numbers.totalValue = 30;
    rig.numbers.totalKind = 11;
    rig.numbers.showNumber(rig.object, 30, 0);
    EXPECT_TRUE(rig.engine.hasTask(rig.numbers.total));
    rig.numbers.popups[0].run();
    EXPECT_EQ(rig.numbers.lastTotalShown, 30);
    EXPECT_EQ(NumbersRig::placed(rig.numbers.total.cells),
              (std::vector<std::array<int, 3>>{{117, -8, -8}, {114, 2, -8}}));
    EXPECT_EQ(rig.numbers.total.colour.blue, 128);
    const NumberEcho& echo = rig.numbers.echoes[0];
    ASSERT_TRUE(echo.active);
    EXPECT_EQ(echo.cells[0].width, 7);
    EXPECT_NE(rig.seed, 7u);

    rig.numbers.stopTotal();
    EXPECT_FALSE(rig.engine.hasTask(rig.numbers.total));
}

TEST(BattleNumbers, AnEchoTurnsByBitsSixteenAndSeventeenOfTheNewSeed)
{
    // The new seeds of 2, 4, 1 and 3 hold 0, 1, 2 and 3 in those bits.
    const std::array<std::pair<u32, s32>, 4> cases{{{2, 16}, {4, 8}, {1, 6}, {3, -8}}};
    for (const auto& [seed, step] : cases) {
        NumbersRig rig;
        rig.seed = seed;
        rig.numbers.totalValue = 30;
        rig.numbers.showNumber(rig.object, 30, 0);
        rig.numbers.popups[0].run();
        const NumberEcho& echo = rig.numbers.echoes[0];
        ASSERT_TRUE(echo.active);
        EXPECT_EQ(echo.rotationStep, step) << "seed " << seed;
        EXPECT_EQ(rig.seed, seed * 1103515245u + 12345u);
    }
}

TEST(BattleNumbers, AResultRecordShowsEachSlotOnce)
{
    NumbersRig rig;
    PerformanceRecord record{};
    record.shownKinds.fill(static_cast<ShownKind>(0xFF));
    record.amounts.fill(0xFFFF);
    record.amounts[4] = 250;
    record.shownKinds[4] = ShownKind::Damage;
    record.shownAmounts[4] = 900;
    std::array<SpriteObject*, 11> objects{};
    objects[4] = &rig.object;
    rig.numbers.showAllSlotNumbers(record, objects, nullptr);
    EXPECT_TRUE(rig.numbers.popups[0].active);
    EXPECT_EQ(rig.numbers.totalValue, 900);
    EXPECT_EQ(record.amounts[4], 0xFFFF);
    rig.numbers.showAllSlotNumbers(record, objects, nullptr);
    EXPECT_FALSE(rig.numbers.popups[1].active);
}

TEST(BattleNumbers, TheLastOfTheElevenSlotsIsShownAndNoneBeyondIt)
{
    NumbersRig rig;
    PerformanceRecord record{};
    record.outcomes.fill(ActionOutcome::Untouched);
    record.amounts.fill(0xFFFF);
    record.outcomes[10] = ActionOutcome::HpDamage;
    record.amounts[10] = 31;
    std::array<SpriteObject, 2> fighters{};
    std::array<SpriteObject*, 11> objects{};
    objects[10] = &fighters[0];
    rig.numbers.showAllSlotNumbers(record, objects, nullptr);
    EXPECT_TRUE(rig.numbers.popups[0].active);
    EXPECT_EQ(record.amounts[10], 0xFFFF);

    // There is no twelfth slot, whatever lies behind the eleventh in the record.
    PerformanceRecord beyond{};
    rig.numbers.showSlotNumber(beyond, 11, &fighters[1]);
    EXPECT_FALSE(rig.numbers.popups[1].active);
}

TEST(BattleNumbers, ARecordsOutcomeKindsThePopupAndItsShownKindTheTotal)
{
    NumbersRig rig;
    PerformanceRecord record{};
    record.outcomes.fill(ActionOutcome::Untouched);
    record.shownKinds.fill(ShownKind::Nothing);
    record.shownWholeKinds.fill(ShownKind::Nothing);
    record.amounts.fill(0xFFFF);
    std::array<SpriteObject, 3> fighters{};
    std::array<SpriteObject*, 11> objects{};
    for (size_t i = 0; i < fighters.size(); ++i)
        objects[i] = &fighters[i];
    // A miss before anything was shown over the slot, and a recovery over a total that still shows damage.
    record.outcomes[0] = ActionOutcome::Miss;
    record.amounts[0] = 0;
    record.outcomes[1] = ActionOutcome::HpRecovery;
    record.amounts[1] = 40;
    record.shownKinds[1] = ShownKind::Damage;
    record.shownAmounts[1] = 60;
    rig.numbers.showAllSlotNumbers(record, objects, nullptr);
    EXPECT_EQ(NumbersRig::placed(rig.numbers.popups[0].cells), (std::vector<std::array<int, 3>>{{124, -20, -16}}));
    EXPECT_EQ(rig.numbers.popups[0].phase, 3);
    const NumberColour& healed = rig.numbers.popups[1].colour;
    EXPECT_EQ((std::array<int, 4>{healed.red, healed.green, healed.blue, healed.code}),
              (std::array<int, 4>{0, 128, 0, 0x2C}));
    EXPECT_EQ(rig.numbers.totalKind, 0);
    EXPECT_EQ(rig.numbers.totalValue, 60);

    // Whole amounts take the 32-bit total's kind; a counter spares the actor that follows it.
    PerformanceRecord wide = record;
    wide.wholeAmountsFlag = 1;
    wide.amounts.fill(0xFFFF);
    wide.outcomes.fill(ActionOutcome::Untouched);
    wide.outcomes[0] = ActionOutcome::Countered;
    wide.amounts[0] = 5;
    wide.wholeAmounts[0] = 5;
    wide.outcomes[2] = ActionOutcome::HpDamage;
    wide.amounts[2] = 8;
    wide.wholeAmounts[2] = 70'000;
    wide.shownWholeKinds[2] = ShownKind::Recovery;
    wide.shownWholeAmounts[2] = 70'000;
    rig.numbers.showAllSlotNumbers(wide, objects, &fighters[2]);
    EXPECT_EQ(wide.amounts[2], 8) << "the countered actor shows nothing";
    wide.outcomes[0] = ActionOutcome::HpDamage;
    rig.numbers.showAllSlotNumbers(wide, objects, &fighters[2]);
    EXPECT_EQ(wide.amounts[2], 0xFFFF);
    EXPECT_EQ(rig.numbers.totalKind, 2);
    EXPECT_EQ(rig.numbers.totalValue, 70'000);
}

TEST(BattleNumbers, PopupsEchoesAndTheTotalAreDrawnAsTaggedPictures)
{
    NumbersRig rig;
    rig.numbers.totalValue = 1234;
    rig.numbers.showNumber(rig.object, 1234, 0);
    rig.numbers.popups[0].run();
    GteContext screen;
    screen.offsetX = 160 << 16, screen.offsetY = 112 << 16, screen.projection = 512;
    BattleFrameData frame;
    std::vector<BattleDrawEntry> order;
    emitPopupPicture(rig.numbers.popups[0], screen, frame, order);
    ASSERT_EQ(frame.objects.size(), 1u);
    EXPECT_EQ(frame.objects[0].id, BattleDrawTag::Popup + rig.numbers.popups[0].serial);
    EXPECT_EQ(frame.objects[0].kind, BattleObjectKind::Popup);
    EXPECT_EQ(frame.quads.size(), 4u);

    emitEchoPictures(rig.numbers.echoes[0], screen, frame, order);
    EXPECT_EQ(frame.objects.size(), 7u) << "six copies of the echo";
    EXPECT_EQ(frame.objects.back().kind, BattleObjectKind::Echo);

    EXPECT_TRUE(emitTotalPicture(rig.numbers, screen, frame, order));
    // The ids that match the total's label and digits from frame to frame.
    EXPECT_EQ(frame.objects.back().id, 0x60000000u);
    EXPECT_EQ(frame.objects[frame.objects.size() - 2].id, 0x68000000u);
    EXPECT_EQ(frame.quads.size(), 4u + 6 * 4 + 1 + 4);

    BattleHudSheet short_sheet;
    rig.numbers.hudSheet = &short_sheet;
    EXPECT_FALSE(emitTotalPicture(rig.numbers, screen, frame, order));
}

TEST(BattleNumbers, EachEchoCopyTurnsFiveAndShrinks816FromTheOneBefore)
{
    // Copy i of an echo is turned by its angle - 5 i about x and y, and each of its scale words is 816 i smaller;
    // the doubled picture is drawn at half size in x and y, placed at (320 - 2 x, 140 - 2 y) from the screen
    // offset (x, y), halved.
    NumbersRig rig;
    rig.numbers.totalValue = 30;
    rig.numbers.showNumber(rig.object, 30, 0);
    rig.numbers.popups[0].run();
    NumberEcho echo = rig.numbers.echoes[0];
    echo.angles = {400, 300};
    echo.scales = {9000, 9100, 9200};
    GteContext screen;
    screen.offsetX = 160 << 16, screen.offsetY = 112 << 16, screen.projection = 512;
    BattleFrameData frame;
    std::vector<BattleDrawEntry> order;
    emitEchoPictures(echo, screen, frame, order);
    ASSERT_EQ(frame.objects.size(), 6u);
    const size_t cells = echo.cells.size();
    ASSERT_EQ(frame.quads.size(), 6 * cells);

    for (s16 copy = 0; copy < 6; ++copy) {
        SCOPED_TRACE(copy);
        const s16 aboutX = static_cast<s16>(400 - 5 * copy), aboutY = static_cast<s16>(300 - 5 * copy);
        const LongVector scales{9000 - 816 * copy, 9100 - 816 * copy, 9200 - 816 * copy};
        Matrix expected =
            scaleMatrixRows(scaleMatrix(makeRotationMatrix({aboutX, aboutY, 0}), scales), {2048, 2048, 4096});
        expected.t = {(320 - 2 * 160) / 2, (140 - 2 * 112) / 2, 512};
        EXPECT_EQ(frame.objects[copy].id, 0x50000000u + copy + 8 * echo.serial);
        EXPECT_EQ(frame.quads[copy * cells].transform, expected);
    }
}

TEST(BattleNumbers, TheEchoesAndTheTotalsDigitsStandAtTwiceTheirPlaceLessTwiceTheScreenOffset)
{
    // Placed at (320 - 2 x, 140 - 2 y) for the screen offset (x, y) in the doubled picture, drawn halved. An
    // offset below 160 and one above it, so that the halving hides neither figure's slip.
    struct Case {
        s32 offsetX, offsetY, placedX, placedY;
    };
    for (const Case c :
         {Case{100, 50, (320 - 200) / 2, (140 - 100) / 2}, Case{200, 90, (320 - 400) / 2, (140 - 180) / 2}}) {
        SCOPED_TRACE(c.offsetX);
        NumbersRig rig;
        rig.numbers.totalValue = 30;
        rig.numbers.showNumber(rig.object, 30, 0);
        rig.numbers.popups[0].run();
        GteContext screen;
        screen.offsetX = c.offsetX << 16, screen.offsetY = c.offsetY << 16, screen.projection = 300;
        BattleFrameData frame;
        std::vector<BattleDrawEntry> order;
        emitEchoPictures(rig.numbers.echoes[0], screen, frame, order);
        ASSERT_TRUE(emitTotalPicture(rig.numbers, screen, frame, order));
        const LongVector placed{c.placedX, c.placedY, 300};
        EXPECT_EQ(frame.quads.front().transform.t, placed) << "the echo";
        EXPECT_EQ(frame.quads.back().transform.t, placed) << "the total's digits";

        // The label stands on the screen at its own size.
        const BattleDrawQuad& label = frame.quads[frame.quads.size() - 1 - rig.numbers.total.cells.size()];
        Matrix still = makeRotationMatrix({});
        still.t = {-c.offsetX, -c.offsetY, 300};
        EXPECT_EQ(label.transform, still);
    }
}

/// Where a picture quad's corner lands on the screen: through its transform into view space, then projected
/// about the screen offset.
std::array<double, 2> onScreen(const BattleDrawQuad& quad, int corner, const GteContext& screen)
{
    const BattleDrawVertex& c = quad.corners[corner];
    const double in[3] = {double(c.x), double(c.y), double(c.z)};
    const double moved[3] = {double(quad.transform.t.x), double(quad.transform.t.y), double(quad.transform.t.z)};
    double view[3];
    for (int row = 0; row < 3; ++row) {
        view[row] = moved[row];
        for (int col = 0; col < 3; ++col)
            view[row] += quad.transform.m[row][col] * in[col] / 4096.0;
    }
    const double h = screen.projection;
    return {(screen.offsetX >> 16) + view[0] * h / view[2], (screen.offsetY >> 16) + view[1] * h / view[2]};
}

TEST(BattleNumbers, APopupStandsOnItsFighterAndTheTotalUnderItsLabel)
{
    // The battle's screen offset (160, 164) and distance 512, the camera's view the identity: a fighter at
    // (-120, 28, 1024) is seen at (160 - 60, 164 + 14) = (100, 178).
    NumbersRig rig;
    rig.object.x = -120 << 16, rig.object.y = 28 << 16, rig.object.z = 1024 << 16;
    rig.numbers.totalValue = 12;
    rig.numbers.showNumber(rig.object, 12, 0);
    rig.numbers.popups[0].x = rig.object.x; // The first step spawns the echo; the drift is not looked at here.
    rig.numbers.popups[0].run();
    rig.numbers.popups[0].x = rig.object.x;
    GteContext screen;
    screen.rotation.m = {{{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}}};
    screen.offsetX = 160 << 16, screen.offsetY = 164 << 16, screen.projection = 512;
    BattleFrameData frame;
    std::vector<BattleDrawEntry> order;
    emitPopupPicture(rig.numbers.popups[0], screen, frame, order);
    emitEchoPictures(rig.numbers.echoes[0], screen, frame, order);
    ASSERT_TRUE(emitTotalPicture(rig.numbers, screen, frame, order));
    ASSERT_EQ(frame.quads.size(), 2u + 6 * 2 + 1 + 2);

    using Point = std::array<double, 2>;
    // "12": two characters from x -8, ten apart, at y -16, each cell 8 x 12 at its own size over the fighter.
    EXPECT_EQ(onScreen(frame.quads[0], 0, screen), (Point{92, 162}));
    EXPECT_EQ(onScreen(frame.quads[0], 3, screen), (Point{100, 174}));
    EXPECT_EQ(onScreen(frame.quads[1], 0, screen), (Point{102, 162}));
    // The echo's first copy and the total's digits: the same characters at y -8 about (160, 70), the echo's
    // cells a texel smaller.
    EXPECT_EQ(onScreen(frame.quads[2], 0, screen), (Point{152, 62}));
    EXPECT_EQ(onScreen(frame.quads[2], 3, screen), (Point{159, 73}));
    const size_t label = 2 + 6 * 2;
    EXPECT_EQ(frame.objects[frame.quads[label].object].id, 0x68000000u);
    EXPECT_EQ(onScreen(frame.quads[label], 0, screen), (Point{144, 42}));
    EXPECT_EQ(onScreen(frame.quads[label + 1], 0, screen), (Point{152, 62}));
    EXPECT_EQ(onScreen(frame.quads[label + 2], 3, screen), (Point{170, 74}));
    // The sheet's cells blend by adding; the label's have their blend mode taken off, the digits keep it.
    EXPECT_EQ(frame.quads[label].texture & 0x60, 0u);
    EXPECT_EQ(frame.quads[label + 1].texture & 0x60, 0x20u);
}

} // namespace
} // namespace corvath::test
