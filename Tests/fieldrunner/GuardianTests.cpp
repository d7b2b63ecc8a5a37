#include "Formats/MessageWriter.h"
#include "Game/Actors.h"
#include "Game/Guardian.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "field/effects/FieldEffects.h"
#include "field/state/ScriptVariables.h"
#include "field/support/HeardSong.h"
#include "field/support/RunningField.h"
#include "field/windows/FieldMessageWindows.h"
#include "gears/module/GearModule.h"
#include "kernel/state/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

using sample::GuardianBone;

constexpr u32 kGuardian = sample::square::Guardian;
/// The guardian takes Wren aboard, and lets him out, on R2, which the field leaves to scripts while L2 is let go.
constexpr PadButton kClimbKey = padKeyOf(GameButton::R2);

class Guardian : public testing::Test {
protected:
    void SetUp() override
    {
        field.sound.music = &music;
        ASSERT_OK(field.start());
    }

    GearModule& module() { return *field.state().gearModels.gearModule; }
    GearSlotModel& model(u32 slot = 0) { return *module().modelIn(slot); }
    const ModelBone& bone(GuardianBone bone) { return model().bones.at(static_cast<size_t>(bone)); }

    /// Beside it, the climbing key climbs in; the guardian waves, and says how to climb out. Gives the right arm's
    /// lift.
    Result<s16> climbIn()
    {
        field.leader().position = field.actor(kGuardian).position - LongVector{0, 0, 60 << 16};
        CORVATH_CHECK(field.press(kClimbKey));
        CORVATH_CHECK(field.step(24));
        const s16 lift = static_cast<s16>(bone(GuardianBone::RightArm).angles.z);
        for (int frame = 0; frame < 400 && field.state().messageWindows->openMask != 0; ++frame)
            CORVATH_CHECK(field.press(kConfirmKey));
        CORVATH_CHECK(field.step(4));
        return lift;
    }

    HeardSong music;
    RunningField field{sampleGameDisc(), sample::kSquareMap};
};

// Boarding names the hero. With the longest name the naming screen takes, nine W's, each of its three lines fits its
// window, and the first runs on to "into the" rather than breaking after "climbs".
TEST_F(Guardian, BoardingNamesEvenTheLongestNameOnLinesThatFitItsWindow)
{
    const Bytes longest = sample::gameText("WWWWWWWWW");
    std::ranges::fill(field.kernel.gameState.name(0), 0);
    std::ranges::copy(longest, field.kernel.gameState.name(0).begin());
    field.leader().position = field.actor(kGuardian).position - LongVector{0, 0, 60 << 16};
    ASSERT_OK(field.press(kClimbKey));
    ASSERT_OK(field.step(120));
    const auto open = std::ranges::find_if(field.state().messageWindows->windows,
                                           [](const FieldMessageWindow& w) { return w.open && w.runtime; });
    ASSERT_NE(open, field.state().messageWindows->windows.end()) << "no words on boarding";
    const MessageWindow& words = *open->runtime;
    ASSERT_EQ(words.lineCount(), 3);
    for (s32 row = 0; row < 3; ++row)
        EXPECT_LE(words.line(row).width, kPixelsPerTextUnit * words.width()) << row;
    EXPECT_EQ(words.line(0).glyphs.size(), std::string_view("WWWWWWWWW climbs into the").size());
}

TEST_F(Guardian, StandsParkedInTheSquareWithItsLanternAndIdles)
{
    ASSERT_EQ(field.state().gears.gearCount, 2);
    EXPECT_EQ(field.actor(kGuardian).x(), sample::kGuardianParking.x);
    EXPECT_EQ(field.actor(kGuardian).z(), sample::kGuardianParking.z);
    EXPECT_EQ(model().root().translation.x, sample::kGuardianParking.x);
    EXPECT_EQ(model().cloths.size(), 1U);

    // The rest pose puts the head above the pelvis; the idle turns it from side to side.
    EXPECT_EQ(bone(GuardianBone::Head).translation.y, -46);
    std::vector<s16> headings;
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_OK(field.step(2));
        headings.push_back(static_cast<s16>(bone(GuardianBone::Head).angles.y));
    }
    EXPECT_GT(std::ranges::max(headings), 100);
    EXPECT_LT(std::ranges::min(headings), -100);

    // The walk swings the legs forward and back against each other.
    ASSERT_OK(module().playAnimation(0, 0, static_cast<s32>(sample::GuardianScript::Walk)));
    std::vector<s16> strides;
    for (int frame = 0; frame < 32; ++frame) {
        ASSERT_OK(field.step(1));
        const s16 left = static_cast<s16>(bone(GuardianBone::LeftThigh).angles.x);
        EXPECT_EQ(static_cast<s16>(bone(GuardianBone::RightThigh).angles.x), -left);
        strides.push_back(left);
    }
    EXPECT_GT(std::ranges::max(strides), 300);
    EXPECT_LT(std::ranges::min(strides), -300);

    // The lantern hangs from the left hand, wherever the hand has gone.
    const GearSlotModel& lantern = model(sample::kLanternSlot);
    EXPECT_EQ(lantern.ride.hostSlot, 0);
    EXPECT_EQ(lantern.ride.hostBone, static_cast<s16>(GuardianBone::LeftHand));
    EXPECT_TRUE(module().drawings[0].shown);
    EXPECT_TRUE(field.runner->lights.gearLightValid) << "the lamp post leaves the lights that the gears take";
    EXPECT_FALSE(module().drawings[0].parts.empty());
}

TEST_F(Guardian, IsPutAwayForAMovieAndBuiltAgainAfterIt)
{
    const u32 changes = field.state().gears.gearChangeCount;
    field.state().movie = {.moviePending = true, .movieRequest = {.lastFrame = 20}, .onlyFirstActor = MovieMode::None};
    ASSERT_OK(field.stepUntil(FrameState::MoviePlaying));
    EXPECT_EQ(field.state().gearModels.gearModule, nullptr) << "the movie plays over the gears' textures";

    field.runner->movieFrame = 20;
    ASSERT_OK(field.stepUntil(FrameState::Running));
    ASSERT_NE(field.state().gearModels.gearModule, nullptr);
    EXPECT_EQ(field.state().gears.gearChangeCount, changes + 1);
    EXPECT_NE(module().modelIn(0), nullptr);
    EXPECT_NE(module().modelIn(sample::kLanternSlot), nullptr);
    ASSERT_OK(field.step(4)) << "the point lights find their module again";
}

TEST_F(Guardian, TakesWrenAboardAndLetsHimOutInFrontOfWhereItStands)
{
    GameState& game = field.kernel.gameState;
    ASSERT_EQ(field.state().party.parkedGearActors[0], kGuardian);
    ASSERT_OK(field.press(kClimbKey));
    EXPECT_EQ(game.partySlotInGear(0), 0) << "from afar";

    const Result<s16> lift = climbIn();
    ASSERT_OK(lift);
    EXPECT_GT(*lift, 1000) << "the arm is raised in the wave";
    EXPECT_EQ(game.partySlotInGear(0), 1);
    EXPECT_TRUE(field.state().actorSlots[kGuardian].isHidden());

    ASSERT_OK(field.step(30, PadButton::Right));
    EXPECT_GT(field.leader().x(), sample::kGuardianParking.x);
    // Held down, the key climbs out once, and not back in.
    ASSERT_OK(field.step(20, kClimbKey));
    ASSERT_OK(field.step(2));
    EXPECT_EQ(game.partySlotInGear(0), 0);
    EXPECT_EQ(field.state().messageWindows->openMask, 0);
    EXPECT_FALSE(field.state().actorSlots[kGuardian].isHidden());
    EXPECT_EQ(field.leader().x(), sample::kGuardianParking.x - sample::kClimbOutDistance);
    EXPECT_EQ(field.leader().z(), sample::kGuardianParking.z);
    const FieldActor& guardian = field.state().actors[kGuardian];
    EXPECT_EQ(guardian.x(), sample::kGuardianParking.x) << "the guardian is not back where it was parked";
    EXPECT_EQ(guardian.z(), sample::kGuardianParking.z);

    // Out again, its lantern shows, and the guardian takes him aboard once more.
    EXPECT_FALSE(field.state().actorSlots[sample::square::Lantern].isHidden());
    ASSERT_OK(field.step(10));
    ASSERT_OK(climbIn());
    EXPECT_EQ(game.partySlotInGear(0), 1);
    EXPECT_TRUE(field.state().actorSlots[sample::square::Lantern].isHidden());
}

TEST_F(Guardian, TakesTheFormThatTheMenuLeftHisMemberIn)
{
    GameState& game = field.kernel.gameState;
    for (const u8 riding : {0, 1}) {
        SCOPED_TRACE(riding);
        ASSERT_OK(field.start());
        field.state().menu.menuRequest = RequestedMenu::Main;
        ASSERT_OK(field.stepUntil(FrameState::WaitingForHost));
        game.setPartySlotInGear(0, riding);
        field.state().party.partyGearMode = 1; // as on a map where the party's gears follow it
        ASSERT_OK(field.runner->resumeAfterMenu(EntryMode::Ordinary));
        ASSERT_OK(field.stepUntil(FrameState::Running));
        EXPECT_EQ(field.state().actorSlots[kGuardian].isHidden(), riding == 1);
        EXPECT_EQ(game.partySlotInGear(0), riding);
    }
}

// Left on another map, whether or not the square's flag still counts Wren aboard, it is not on the square: not in the
// well, where its place is cleared to.
TEST_F(Guardian, LeftOnAnotherMapIsNotShownOnTheSquare)
{
    GameState& game = field.kernel.gameState;
    const u32 story = sample::storyVariable(sample::StoryFlag::WrenAboard) / 2;
    const u16 storyWord = game.variable(story);
    for (const bool aboard : {false, true}) {
        SCOPED_TRACE(aboard);
        game.setPartySlotInGear(0, 0);
        game.setVariable(static_cast<u32>(FieldVariable::ParkedGearMap) / 2, static_cast<u16>(sample::kMeadowMap));
        game.setVariable(story, aboard ? static_cast<u16>(storyWord | sample::storyBit(sample::StoryFlag::WrenAboard))
                                       : storyWord);
        ASSERT_OK(field.start());
        ASSERT_OK(field.step(30));
        EXPECT_TRUE(field.state().actorSlots[kGuardian].isHidden()) << "the guardian stands in the well";
        EXPECT_EQ(field.actor(kGuardian).x(), 0);
        // Nor its lantern, which would hang at the well's edge, glowing.
        EXPECT_TRUE(field.state().actorSlots[sample::square::Lantern].isHidden()) << "the lantern hangs by the well";
        const auto& slots = field.state().effects->slots;
        EXPECT_TRUE(std::ranges::none_of(slots, [](const EffectSlot& slot) {
            return slot.busy && slot.owner == static_cast<s16>(kGuardian);
        })) << "the lantern glows by the well";
        // And nobody climbs into it there.
        field.leader().position = field.actor(kGuardian).position - LongVector{0, 0, 60 << 16};
        ASSERT_OK(field.press(kClimbKey));
        ASSERT_OK(field.step(24));
        EXPECT_EQ(field.state().messageWindows->openMask, 0u) << "Wren climbs into a guardian that is not there";
    }
}

} // namespace
} // namespace corvath::test
