// A real field on a tiny disc, stepped a frame at a time without drawing. A test folder that uses it LINKS
// FieldTestSupport.
//
//     RunningField field({.script = kLeaderScript + "actor 2 script 2: ...", .places = {{2, {100, 0, 0}}}});
//     ASSERT_OK(field.start());                   // entered, faded in, and taking input
//     ASSERT_OK(field.step(10, PadButton::Up));
//     EXPECT_EQ(field.actor(1).x(), ...);
#pragma once

#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "field/party/PartySpriteFiles.h"
#include "field/support/TestMap.h"
#include "fieldrunner/FieldRunner.h"

namespace corvath::test {

/// The keys that give the field's face buttons.
constexpr PadButton padKeyOf(GameButton button)
{
    return static_cast<PadButton>(std::rotl(mirrorFaceButtons(static_cast<u16>(button)), 8));
}
inline constexpr PadButton kMenuKey = padKeyOf(kMenuButton);
inline constexpr PadButton kConfirmKey = padKeyOf(kConfirmButton);
inline constexpr PadButton kRunKey = padKeyOf(kRunButton);
inline constexpr PadButton kActionKey = padKeyOf(kActionButton);

/// The whole sample game, whose first map is the square.
inline sample::DiscBuilder sampleGameDisc()
{
    sample::DiscBuilder disc;
    sample::addSampleGame(disc);
    return disc;
}

class RunningField {
public:
    /// The first map is the one that is entered.
    explicit RunningField(const TestMap& map = {}) : RunningField(std::vector{map}) {}
    explicit RunningField(const std::vector<TestMap>& maps) : RunningField(fieldDisc(maps), maps.front().number) {}
    /// For a `fieldDisc` with more files on it.
    RunningField(const sample::DiscBuilder& disc, u32 firstMap);

    /// Makes a new runner, with `settings` and `sound`, and runs the map's init scripts.
    Outcome enter(EntryFlags flags = {});
    /// `enter`, and then the 32 frames of the fade-in, in which the scripts already run.
    Outcome start();
    /// Makes a new runner that comes back to where `record` was made.
    Outcome comeBack(const FieldReturnRecord& record);

    Outcome step(int frames = 1, const PadSample& sample = {});
    Outcome step(int frames, PadButtons held) { return step(frames, PadSample{held}); }
    /// A frame with the buttons down, and one with them up.
    Outcome press(PadButtons buttons);
    /// Gives the frames that it took.
    Result<int> stepUntil(FrameState wanted, PadButtons held = {});

    FieldState& state() { return runner->state; }
    FieldActor& actor(u32 index) { return state().actors.at(index); }
    FieldActor& leader() { return actor(state().party.leader); }
    /// By the address that script text gives it: `variable(0x400)` is `var[400]`.
    u16& variable(u32 address) { return state().variables.at(address); }

    BootedGame game;
    Kernel& kernel = *game.kernel;
    // Change these before entering.
    PlayerSettings settings;
    FieldSoundLinks sound;
    s32 map;

    PartySpriteFiles partySprites{game.disc.image, game.disc.index};
    std::unique_ptr<FieldRunner> runner;

private:
    void makeRunner();
};

} // namespace corvath::test
