/*
 * Runs the steps that follow a battle and checks what they show, count up, pay out and report. A
 * full run goes frame by frame: set the input code, call tallyStep, then runResultSteps, until the
 * latter answers that it is done. Kernel, game state and recording stage are shared by these
 * steps, so one run can be judged by its HUD commands, its totals and the inventories it filled.
 * Other tests call a single step, such as applyDrops or outcomeRecord, on values set by hand.
 */
#include "battle/results/BattleResults.h"
#include "battle/support/CommandFixture.h"

#include <cstring>
#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::CommandFixture;
using Hud = std::array<u8, 3>;

// Leaves one fighter in the party, as 127 marks the other two places empty, and has the results
// prepared before a test sets its own values.
struct ResultsFixture : CommandFixture {
    ResultsFixture()
    {
        kernel.places[1].id = kernel.places[2].id = 127;
        kernel.prepareResults();
    }

    /// Runs the results to their end, pressing confirm whenever they wait for it; the frames they took.
    u32 runToEnd(u32 frames = 400)
    {
        for (u32 frame = 1; frame <= frames; ++frame) {
            // 4 is the confirm button's code and 255 stands for no input. It is renewed on each
            // frame, so confirm is pressed just while the script waits for it.
            kernel.input.inputCode = kernel.script.confirmWait ? 4 : 255;
            kernel.tallyStep();
            if (!runResultSteps(kernel, {}, headerByte))
                return frame;
        }
        // One more than the limit tells a run that never ended from one that ended on the last
        // frame.
        return frames + 1;
    }

    void setExperience(u8 character, u32 experience, u32 ether)
    {
        CharacterRecord& record = game.character(character);
        record.experience = experience;
        record.etherExperience = ether;
    }

    u8 headerByte = 0;
};

TEST(BattleResults, AnEscapeALossOrAnEventsEndGiveNoDisplay)
{
    struct Case {
        u8 endCode, headerByte, requestC;
    };
    // Three cases are told by the end code, one by the header byte and one by a request. They end
    // alike: four frames, four HUD commands and the end code kept.
    for (const Case c : {Case{64, 0, 0}, Case{129, 0, 0}, Case{0x21, 0, 0}, Case{1, 3, 0}, Case{1, 0, 1}}) {
        ResultsFixture f;
        f.kernel.endCode = c.endCode;
        f.headerByte = c.headerByte;
        f.kernel.endRequests.requests[2] = c.requestC;
        EXPECT_EQ(f.runToEnd(), 4u);
        EXPECT_THAT(f.stage.hudCommands,
                    ::testing::ElementsAre(Hud{41, 0, 0}, Hud{42, 0, 0}, Hud{24, 0, 5}, Hud{24, 0, 4}));
        EXPECT_EQ(f.kernel.endCode, c.endCode);
        EXPECT_EQ(f.kernel.results.running, 0);
    }
}

TEST(BattleResults, TheDisplayAnnouncesLevelsThenDaravuvadsThenEthersWithOneFanfare)
{
    ResultsFixture f;
    BattleKernel& k = f.kernel;
    k.endCode = 1;
    k.results.state = 3; // What a won battle's rewards lead to.
    k.rewards.experienceGained[0] = 30;
    k.rewards.etherGained[0] = 20;
    k.rewards.levelsGained[0] = {1, 0};
    // The record already holds the new totals while the shown ones still stand at 1000 and 500.
    // The tally adds the 30 and 20 gained and so arrives at the same 1030 and 520.
    f.setExperience(CommandFixture::kCharacter, 1030, 520);
    k.baseStats[0].words60 = {1000, 500};
    k.input.startWords[0] = 0x8000; // He knew daravuvad 0 and no ether.
    // Bit 15 is number 0, so these are 0, 1 and 3. Number 0 was in the start word, which leaves 1
    // and 3 to announce.
    f.game.sideRecord(CommandFixture::kCharacter).learned(Learned::Daravuvads) = 0x8000 | 0x4000 | 0x1000;
    // Bit 11 is ether 4. The notice marks an ether by adding 0x80, hence the 0x84 expected below.
    f.game.sideRecord(CommandFixture::kCharacter).learned(Learned::Ethers) = 0x0800;
    // Kind 2 goes to the Items inventory; the drops test below shows kind 0 going to Weapons and
    // kind 1 to Accessories.
    k.rewards.dropItems[0] = 7;
    k.rewards.dropKinds[0] = 2;

    EXPECT_LT(f.runToEnd(), 400u);
    const auto& hud = f.stage.hudCommands;
    const auto count = [&](u8 command) {
        return std::ranges::count_if(hud, [&](const Hud& h) { return h[0] == command; });
    };
    EXPECT_EQ(count(52), 1) << "one level-up notice";
    std::vector<Hud> learned;
    std::ranges::copy_if(hud, std::back_inserter(learned), [](const Hud& h) { return h[0] == 54; });
    EXPECT_THAT(learned, ::testing::ElementsAre(Hud{54, 0, 1}, Hud{54, 0, 3}, Hud{54, 0, 0x84}));
    const std::vector<std::array<s32, 2>> fanfare = {{4, 92}, {4, 93}, {4, 94}};
    std::vector<std::array<s32, 2>> sounds;
    // Keeps the controls of kind 4 from 92 up, so other sounds on the way do not disturb the
    // comparison.
    std::ranges::copy_if(f.stage.showControls, std::back_inserter(sounds),
                         [](const auto& c) { return c[0] == 4 && c[1] >= 92; });
    EXPECT_EQ(sounds, fanfare) << "the fanfare plays once";
    EXPECT_EQ(k.baseStats[0].words60[0], 1030u) << "confirm during the tally shows the totals at once";
    EXPECT_EQ(k.baseStats[0].words60[1], 520u);
    EXPECT_EQ(k.rewards.experienceGained[0], 0u);
    EXPECT_EQ(k.endCode, 1) << "the end code comes back after the display";
    EXPECT_EQ(k.results.resultsOpen, 0);
    EXPECT_TRUE(f.game.findItem(InventoryKind::Items, 7).has_value()) << "the drop went to its inventory";
    EXPECT_EQ(hud.back(), (Hud{24, 0, 4}));
}

TEST(BattleResults, TheTallyCountsOnePointAFrame)
{
    for (const bool etherTrack : {true, false}) {
        ResultsFixture f;
        BattleKernel& k = f.kernel;
        // The tally is switched on by hand, so it runs without the steps that would normally open
        // the panel.
        k.results.totalsPanel = 1;
        k.results.tallyRunning = 1;
        k.results.etherTrack = etherTrack;
        k.rewards.experienceGained = {2, 1, 0};
        k.rewards.etherGained = {4, 0, 0};
        u32 frames = 0;
        while (k.tallyStep())
            ++frames;
        // Two points, then a frame that finds none left; four with the ether.
        EXPECT_EQ(frames, etherTrack ? 4u : 2u);
        EXPECT_EQ(k.baseStats[0].words60[0], 2u);
        EXPECT_EQ(k.baseStats[1].words60[0], 1u);
        // Without the ether track the tally does not wait for the ether: it closes on its third
        // call, when three of the four points have been counted.
        EXPECT_EQ(k.baseStats[0].words60[1], etherTrack ? 4u : 3u);
        EXPECT_EQ(k.results.tallyRunning, 0);
    }
}

TEST(BattleResults, DropsMergeAndFillTheirInventories)
{
    ResultsFixture f;
    BattleKernel& k = f.kernel;
    // An item of 0 is an empty drop. The two fives of kind 0 merge across the gap, while the five
    // of kind 1 stays an entry of its own.
    k.rewards.dropItems = {5, 0, 5, 9, 5, 0, 0, 0};
    k.rewards.dropKinds = {0, 0, 0, 0, 1, 0, 0, 0};
    std::span<u8> weapons = f.game.inventoryItems(InventoryKind::Weapons);
    std::span<u8> counts = f.game.inventoryCounts(InventoryKind::Weapons);
    std::ranges::fill(weapons, 255); // Every entry empty, as the game state marks them.
    // A stack that is nearly full, to be found by its item although earlier entries are empty.
    weapons[3] = 5;
    counts[3] = 98;
    k.applyDrops();
    EXPECT_EQ(k.results.drops[0].item, 5);
    EXPECT_EQ(k.results.drops[0].count, 2) << "the same item of the same kind is one entry";
    EXPECT_EQ(k.results.drops[1].item, 9);
    EXPECT_EQ(k.results.drops[2].kind, 1);
    EXPECT_EQ(counts[3], 99) << "98 and 2 stop at 99";
    EXPECT_EQ(weapons[0], 9) << "an entry of 255 takes a new drop";
    EXPECT_EQ(counts[0], 1);
    EXPECT_TRUE(f.game.findItem(InventoryKind::Accessories, 5).has_value());
}

TEST(BattleResults, TheBattlesItemsGoBackAndTheOutcomeIsPacked)
{
    ResultsFixture f;
    BattleKernel& k = f.kernel;
    f.game.inventoryItems(InventoryKind::Items)[2] = 11;
    f.game.inventoryCounts(InventoryKind::Items)[2] = 6;
    // The battle keeps this item in its entry 0 and the inventory in entry 2, so the count must be
    // matched by item and not by position.
    k.items.idsCopy[0] = 11;
    k.items.counts[0] = 4;
    k.writeBackBattleItems();
    EXPECT_EQ(f.game.inventoryCounts(InventoryKind::Items)[2], 4);

    k.endCode = 129;
    k.endRequests.chainedBattle = 3;
    k.endRequests.chainedTransition = 2;
    k.endRequests.chainFlag = 1;
    k.endRequests.movieBytes = {4, 5, 6};
    k.endRequests.movieWord = 0x1234;
    k.endRequests.movieFlag = 1;
    k.endRequests.counterReset = 1;
    k.endRequests.requestValue = 1;
    k.endRequests.requestFlag = 1;
    k.results.fanfare = 1;
    const OutcomeRecord outcome = k.outcomeRecord();
    // The first movie byte comes out with its top bit set, 4 as 0x84, and the word 0x1234 stands
    // low byte first in bytes 8 and 9. Bytes 7 and 11 stay 0.
    const std::array<u8, 16> expected = {129, 3, 2, 1, 0x84, 5, 6, 0, 0x34, 0x12, 1, 0, 1, 1, 1, 1};
    std::array<u8, 16> bytes;
    // The copy needs the record to be no larger than the array's 16 bytes, as its length is taken
    // from the record.
    std::memcpy(bytes.data(), &outcome, sizeof(outcome));
    EXPECT_EQ(bytes, expected);
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

TEST(BattleResults, AWonBattlePaysAndShowsWhatItGave)
{
    // Uses the plain command fixture, so that the enemy's state and the end code are in place
    // before prepareResults runs.
    testing::CommandFixture f;
    BattleKernel& k = f.kernel;
    f.kernel.places[1].id = f.kernel.places[2].id = 127;
    // Eleven growth rows of 272 bytes make 2992, followed by 400 bytes more, all zero.
    std::vector<u8> growth(2992 + 4 * 100, 0);
    // A million points to the next level keeps the 50 gained from raising one, so the totals are
    // the whole effect.
    for (u32 c = 0; c < kCharacterCount; ++c)
        f.game.character(c).toNextLevel = f.game.character(c).toNextEtherLevel = 1'000'000;
    k.combatants[testing::CommandFixture::kEnemy].status0 = 0x8000;
    k.combatants[testing::CommandFixture::kEnemy].word332 = 100;
    k.endCode = 1;
    k.prepareResults();
    u32 frames = 0;
    // The same frame as in runToEnd, but with a growth table handed to the steps.
    while (frames < 400) {
        ++frames;
        k.input.inputCode = k.script.confirmWait ? 4 : 255;
        if (!runResultSteps(k, growth, 0))
            break;
    }
    EXPECT_LT(frames, 400u);
    EXPECT_FALSE(k.failed());
    EXPECT_THAT(f.stage.hudCommands, ::testing::Contains(Hud{43, 0, 0})) << "the results opened";
    // The one fighter takes the whole 100, split between his two tracks.
    EXPECT_EQ(f.game.character(testing::CommandFixture::kCharacter).experience, 50u);
    // The record holds what was paid and this word what the display reached; both must be the 50
    // that is half of 100.
    EXPECT_EQ(k.baseStats[0].words60[0], 50u) << "the tally shows it";
    EXPECT_EQ(k.endCode, 1);
}

} // namespace
} // namespace corvath
