// The sample disc's battle effects: read from the effects' directory and played by the battle's script machine,
// each ends by itself with the numbers shown, and their scripts' slot codes are the ones the machine knows.
#include "SlotRig.h"

#include "Formats/SlotScriptWriter.h"
#include "Game/BattleEffects.h"
#include "Support/SampleDiscs.h"
#include "battleview/files/BattleSpriteFile.h"
#include "battleview/show/BattleNumbers.h"
#include "disc/files/DiscFileIndex.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

TEST(SampleEffects, EachEffectOfTheDiscPlaysToItsEnd)
{
    // The effects' directory as the battle's files read it: a count record, then each effect's sprite file and its
    // image file.
    const sample::OpenedDisc disc = openSampleDisc();
    const DiscFileRecord* count = disc.index.find(14, 1);
    ASSERT_NE(count, nullptr);
    ASSERT_EQ((-32 - s64{count->size}) / 2, s32(sample::SampleEffect::Count));
    for (s32 effect = 0; effect < s32(sample::SampleEffect::Count); ++effect) {
        SCOPED_TRACE(effect);
        auto file = parseNamedBattleSpriteFile(
            readDiscFileOrFail(disc.image, disc.index, 14, 34 + 2 * effect, FileLength::Exact), "effect");
        ASSERT_TRUE(file.ok()) << file.error();
        EXPECT_LE(disc.index.find(14, 35 + 2 * effect)->size, 16);

        SlotRig rig;
        rig.file = std::move(file->sprite);
        rig.slots.writableFiles = {&rig.file};
        BattleNumbers numbers;
        numbers.engine = &rig.engine;
        rig.slots.numbers = &numbers;
        rig.slots.actionNumber = 1;
        SpriteObject& object = rig.object();
        object.variables.setDelay(1);
        object.chainedAnimation = -1; // nothing follows the effect
        SpriteObject& target = rig.object();
        object.target = &target;
        rig.slots.targets = {&target};
        rig.slots.targetCount = 1;
        int frames = 0;
        while (object.state.endState == SpriteEndState::Running && frames < 600 && !rig.engine.faulted()) {
            rig.engine.runTasks();
            ++frames;
        }
        EXPECT_EQ(rig.fault(), "");
        EXPECT_EQ(object.state.endState, SpriteEndState::Ended);
        EXPECT_LT(frames, 600);
    }
}

TEST(SampleEffects, TheWritersSlotCodesAreTheMachines)
{
    const std::span<const u8> machine = slotCodeNumbers();
    for (const sample::SlotCode code : {sample::SlotCode::ShootTarget, sample::SlotCode::LevelFade,
                                        sample::SlotCode::ShootTargets, sample::SlotCode::ShowSlotNumber})
        EXPECT_TRUE(std::ranges::find(machine, u8(code)) != machine.end()) << int(code);
    const std::span<const u8> instructions = battleInstructionNumbers();
    for (const sample::BattleOp op : {sample::BattleOp::ColourFade, sample::BattleOp::Shake,
                                      sample::BattleOp::ShowAllNumbers, sample::BattleOp::SlotCodeWithThree})
        EXPECT_TRUE(std::ranges::find(instructions, u8(op)) != instructions.end()) << int(op);
}

} // namespace
} // namespace corvath::test
