// The sample disc's battle effects: read from the effects' directory and played by the battle's script machine,
// each ends by itself with the numbers shown, and their scripts' slot codes are the ones the machine knows.
#include "SlotRig.h"

#include "Formats/SlotScriptWriter.h"
#include "Game/BattleEffects.h"
#include "Support/Mutation.h"
#include "Support/SampleDiscs.h"
#include "battleview/files/BattleSpriteFile.h"
#include "disc/files/DiscFileIndex.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

/// The effect file's bytes, as the effects' directory keeps them: each effect's sprite file, then its images.
Bytes effectFileBytes(const sample::OpenedDisc& disc, s32 effect)
{
    return readDiscFileOrFail(disc.image, disc.index, 14, 34 + 2 * effect, FileLength::Exact).value();
}

/// Plays the effect of this sprite file from a performer at one target until it ends, faults or 600 frames
/// have passed; the fault's sentence, or none.
struct EffectPlay {
    std::string fault;
    bool ended = false;
    int frames = 0;
};
EffectPlay playEffect(SpriteFile file)
{
    EffectRig effect(std::move(file));
    EffectPlay play;
    play.frames = effect.play(600);
    play.fault = effect.rig.fault();
    play.ended = effect.ended();
    return play;
}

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
        const EffectPlay play = playEffect(std::move(file->sprite));
        EXPECT_EQ(play.fault, "");
        EXPECT_TRUE(play.ended);
        EXPECT_LT(play.frames, 600);
    }
}

TEST(SampleEffects, DamagedEffectFilesAreRefusedOrPlayedToAnEndOrASentence)
{
    // Whole effect files, header, sections and scripts, damaged and then played as the show plays them.
    const sample::OpenedDisc disc = openSampleDisc();
    for (s32 effect = 0; effect < s32(sample::SampleEffect::Count); ++effect) {
        SCOPED_TRACE(effect);
        int played = 0;
        const int refused = forEachMutation(effectFileBytes(disc, effect),
                                            [&](const Bytes& damaged) {
                                                Result<BattleSpriteFile> file = parseBattleSpriteFile(damaged);
                                                if (file.failed()) {
                                                    EXPECT_FALSE(file.error().empty());
                                                    return false;
                                                }
                                                ++played;
                                                const EffectPlay play = playEffect(std::move(file->sprite));
                                                // A stopped effect says why; one that plays on is cut off by the
                                                // frames' limit.
                                                return play.fault.empty();
                                            },
                                            {.cases = 120, .seed = static_cast<u32>(effect + 1)});
        EXPECT_GT(played, 0) << "some damage leaves a file that still reads";
        EXPECT_LT(refused, 120);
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
