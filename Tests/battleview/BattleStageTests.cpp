/*
 * Drives a battle stage view over a small built disc and checks what it asks of its sound and HUD
 * bridges, which are recorders here. A stage starts unbuilt: stageControl(0, kind) registers the
 * start's effect set and plays the transition's sounds, and stageControl(2, 0) loads the stage and
 * scene and builds the objects world. Updates, show steps and controls are then read back as
 * recorded calls or as fields of the machine. When loading fails, the stage keeps a stop code and
 * a message, and the world stays unbuilt.
 */
#include "battleview/BattleStageView.h"

#include "Formats/ArctangentMaker.h"
#include "Formats/BattleSequenceWriter.h"
#include "Formats/DiscBuilder.h"
#include "battle/session/BattleKernel.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/show/PartySpriteLoader.h"
#include "kernel/state/GameState.h"

#include "BattleFileFixtures.h"
#include "BridgeRecorders.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// An effect set whose id, at byte 20, is 0x0102.
Bytes effectSet(size_t size)
{
    // The id is stored low byte first and takes bytes 20 and 21, so 22 bytes is the smallest set
    // that can hold it. A shorter one stays all zero.
    Bytes bytes(size, 0);
    if (size >= 22)
        bytes[20] = 0x02, bytes[21] = 0x01;
    return bytes;
}

/// A sound bank whose id, at byte 32, is 0x0033.
Bytes soundBank()
{
    Bytes bytes(40, 0);
    bytes[32] = 0x33;
    return bytes;
}

/// The start's effect set, the common effects' bank, and stage 0 with scene 0's graphics.
sample::OpenedDisc discWith(size_t effectSetSize, bool withStage = true, bool withScene = true)
{
    // The two switches leave out the stage's files or the scene's graphics, so that a test can
    // make exactly one of the loads fail.
    sample::DiscBuilder disc;
    disc.addFile(12, 2, effectSet(effectSetSize));
    disc.addFile(44, 5, soundBank());
    if (withStage) {
        disc.addCount(15, 5, 2);
        disc.addFile(15, 6, sample::writeStageModelFile(test::smallStagePack(), {{0, 0, 0, 0}}));
        // The stage's model runs its sequence 0 as the battle begins: it only stands.
        sample::StageRecordArt stage = test::smallStage();
        stage.sequences = {sample::BattleSequence().add(0).bytes()};
        disc.addFile(15, 7, sample::writeStageRecordFile(stage));
    }
    if (withScene)
        disc.addFile(13, 3, sample::writeSceneGraphics({}));
    return disc.open();
}

// One row of three sounds for each of the transition kinds 0 to 5. The 255 in row 1 stands for no
// sound: kind 1 plays only 4 and 6.
constexpr BattleStartSounds kStartSounds = {
    {{1, 2, 3}, {4, 255, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}}};

// The order of the members matters. The sources point into the disc, and makeStage uses the disc,
// the kernel, the sources and both recorders, so the stage comes last; it is also destroyed first.
// A test that needs another disc assigns to the member, which keeps these addresses valid, and
// then makes a new stage.
struct StageFixture : testing::Test {
    sample::OpenedDisc disc = discWith(22);
    BattleKernel kernel;
    u32 seed = 1;
    test::SoundRecorder sound;
    test::HudRecorder hud;
    BattleSpriteSources sources{.disc = &disc.image, .index = &disc.index};
    std::unique_ptr<BattleStageView> stage = makeStage(&sound, &hud);

    StageFixture() { kernel.links.randomSeed = &seed; }

    // Either bridge may be null, which gives a stage without sound or without a HUD. The kernel is
    // handed over before the stage is returned, so callers can start with stageControl.
    std::unique_ptr<BattleStageView> makeStage(SoundBridge* withSound, HudBridge* withHud)
    {
        auto made = makeBattleStage(
            {.disc = &disc.image, .index = &disc.index, .spriteSources = &sources, .startSounds = &kStartSounds},
            withSound, withHud);
        made->setKernel(kernel);
        return made;
    }

    /// The fighters' sprites are not what these tests look at: the loader leaves before its first frame.
    static void withoutSpriteLoader(BattleStageView& view)
    {
        // The loader is dereferenced, so it has to exist already: call this only after
        // stageControl(2, 0) has built the stage.
        view.machine().sprites.removeTask(*view.machine().spriteLoader);
    }

    // Building makes calls of its own, so both recorders are emptied at the end and a test sees
    // only what it causes itself.
    void build()
    {
        stage->stageControl(2, 0);
        withoutSpriteLoader(*stage);
        sound.calls.clear();
        hud.calls.clear();
    }
};

// The sounds are the calls expected after the effect set's registration, which comes first for
// every kind.
struct TransitionCase {
    u8 kind;
    std::vector<std::string> sounds;
    u8 stopCode;
};

TEST_F(StageFixture, EachTransitionKindRegistersTheEffectSetAndPlaysItsRow)
{
    // An effect's number is the set's id in the high half and the row's value in the low half:
    // 0x0102 * 65536 + 1 = 16908289. Kind 4 plays nothing although the table has a row for it, and
    // kind 6 has no row and stops the battle with code 14, after the set was registered.
    const std::vector<TransitionCase> cases = {
        {0, {"playEffectOnLastSlot 16908289", "playEffectOnLastSlot 16908290", "playEffectOnLastSlot 16908291"}, 0},
        {1, {"playEffectOnLastSlot 16908292", "playEffectOnLastSlot 16908294"}, 0},
        {4, {}, 0},
        {5, {"playEffectOnLastSlot 16908304", "playEffectOnLastSlot 16908305", "playEffectOnLastSlot 16908306"}, 0},
        {6, {}, 14},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each kind gets its own recorder and stage, so that neither calls nor a stop code carry
        // over from the case before.
        test::SoundRecorder recorder;
        auto fresh = makeStage(&recorder, &hud);
        fresh->stageControl(0, c.kind);
        ASSERT_FALSE(recorder.calls.empty());
        EXPECT_EQ(recorder.calls.front(), "addEffectSet 22");
        EXPECT_EQ(std::vector(recorder.calls.begin() + 1, recorder.calls.end()), c.sounds);
        EXPECT_EQ(fresh->stopCode(), c.stopCode);
    }
}

TEST_F(StageFixture, AnEffectSetOf21BytesStopsTheStartWithCode2)
{
    // One byte less than the id needs. The set is refused before it reaches the sound bridge, so
    // not even addEffectSet is recorded.
    disc = discWith(21);
    stage = makeStage(&sound, &hud);
    stage->stageControl(0, 0);
    EXPECT_THAT(sound.calls, IsEmpty());
    EXPECT_EQ(stage->stopCode(), 2);
    EXPECT_STREQ(stage->machine().stopMessage(), "the battle's effect set holds only 21 bytes");
    EXPECT_TRUE(stage->hasStopped());
}

TEST_F(StageFixture, ReleasingTheEffectSetStopsItsSoundsOnlyWhenAsked)
{
    stage->stageControl(0, 4);
    sound.calls.clear();
    stage->stageControl(4, 0);
    EXPECT_THAT(sound.calls, ElementsAre("removeEffectSet"));
    sound.calls.clear();
    // A second value other than 0 silences the set before it is removed. The order counts, because
    // stopEffectsOfSet is still given the set's bytes and size.
    stage->stageControl(4, 1);
    EXPECT_THAT(sound.calls, ElementsAre("stopEffectsOfSet 22", "removeEffectSet"));
}

TEST_F(StageFixture, UnbuiltItDrawsNothingAndItsShowHasEnded)
{
    stage->update();
    EXPECT_THAT(hud.calls, IsEmpty());
    EXPECT_FALSE(stage->isEvenFrame());
    EXPECT_FALSE(stage->isScreenWaveRunning());
    EXPECT_EQ(stage->screenWaveValue(), 0);
    // With no show to step, both calls report the end at once, so a caller that waits for the show
    // does not hang on an unbuilt stage.
    EXPECT_EQ(stage->stepShow(), 1);
    EXPECT_TRUE(stage->runShow());
    EXPECT_FALSE(stage->isReady());
}

TEST_F(StageFixture, BuiltItStepsAFrameWithEmptyGroups)
{
    build();
    for (int frame = 0; frame < 4; ++frame) {
        stage->update();
        // The first update after building makes an even frame, and the answer then alternates:
        // true, false, true, false.
        EXPECT_EQ(stage->isEvenFrame(), frame % 2 == 0);
        EXPECT_EQ(stage->stepShow(), 1);
        EXPECT_TRUE(stage->runShow());
    }
    EXPECT_FALSE(stage->hasStopped());
    // Two HUD calls for each of the four frames.
    EXPECT_EQ(hud.calls.size(), 8u);
    EXPECT_FALSE(stage->isShowRunning());
}

TEST_F(StageFixture, TheHudsOperationsOfAnEventGoToTheHudAndTheOthersToTheShow)
{
    // Of these seven, 28 and 32 are not the HUD's and must leave no call in its recorder.
    for (const u8 operation : {26, 27, 28, 29, 30, 31, 32})
        stage->runEventOp({.operation = operation, .spare = 0, .operands = {5, 0, 0, 0, 0}});
    EXPECT_THAT(hud.calls, ElementsAre("runEventCommand 26", "runEventCommand 27", "runEventCommand 29",
                                       "runEventCommand 30", "runEventCommand 31"));
    auto withoutHud = makeStage(&sound, nullptr);
    // With no HUD to take it, the operation comes back to the caller as its number and its first
    // operand.
    const EventOpResult answer = withoutHud->runEventOp({.operation = 27, .spare = 0, .operands = {5, 0, 0, 0, 0}});
    EXPECT_EQ(answer.first, 27);
    EXPECT_EQ(answer.second, 5);
}

TEST_F(StageFixture, HudAndShowControlsForwardTheirValues)
{
    build();
    stage->hudControl(0, 12);
    stage->hudControl(1, 3);
    stage->hudControl(2, 0);
    stage->hudCommand(40, 1, 2);
    stage->messageText(3, 9);
    stage->showMessage(4);
    stage->hudLayout(2);
    EXPECT_THAT(hud.calls, ElementsAre("secondMessageText 12", "setMarker 7 1", "clear", "runCommand 40 1 2",
                                       "messageText 3 9", "showMessage 4", "setLayout 2"));
    // The stage's sounds are numbered within this bank, so showControl(4, 7) asks for effect 3 *
    // 65536 + 7 = 196615.
    stage->machine().slots.soundBank = 3;
    stage->showControl(3, 0);
    stage->showControl(4, 7);
    stage->showControl(5, 0);
    stage->showControl(2, 0);
    // The end of a battle without events dims the whole stage: it subtracts 64 over 128 frames.
    const ColourFade& dim = stage->machine().colourFade.fade;
    EXPECT_THAT(dim.target, ElementsAre(64, 64, 64));
    EXPECT_EQ(dim.totalFrames, 128);
    EXPECT_EQ(dim.kind, 2);
    EXPECT_EQ(dim.extra, 0);
    stage->setPaused(true);
    stage->setPaused(false);
    EXPECT_THAT(sound.calls,
                ElementsAre("setSongVolume 0 240", "playEffect 196615", "stopAllEffects", "pause", "resume"));
}

TEST_F(StageFixture, AStageEffectNeedsTheStageEffectSet)
{
    build();
    stage->machine().slots.soundBank = 3;
    stage->playStageEffect(9);
    EXPECT_THAT(sound.calls, ElementsAre("playEffectOnLastSlot 196617"));
    EXPECT_EQ(stage->stopCode(), 0);
    // With a bank of -1 there is no set to number the effect in. The call is dropped, so the
    // recorder still holds one entry, and the stage stops with code 15.
    stage->machine().slots.soundBank = -1;
    stage->playStageEffect(9);
    EXPECT_EQ(sound.calls.size(), 1u);
    EXPECT_EQ(stage->stopCode(), 15);
}

TEST_F(StageFixture, TheExtraSoundBankIsLoadedOnceAndAskedForAgainWhileTheDriverHoldsIt)
{
    build();
    // This is the id in the bank's bytes. While the driver reports it as held, nothing is released
    // or loaded and effectMark stays 0, so the next call asks again.
    sound.knownBanks = {0x33};
    stage->loadExtraSoundBank();
    stage->loadExtraSoundBank();
    EXPECT_THAT(sound.calls, IsEmpty());
    EXPECT_EQ(stage->machine().slots.effectMark, 0);
    sound.knownBanks.clear();
    stage->machine().slots.voiceGate = 1;
    // The recorder does not add a loaded bank to knownBanks, so it is effectMark alone that keeps
    // the second call from loading again.
    stage->loadExtraSoundBank();
    stage->loadExtraSoundBank();
    EXPECT_THAT(sound.calls, ElementsAre("releaseSecondBank", "loadSecondBank 40"));
    EXPECT_EQ(stage->machine().slots.effectMark, 1);
    EXPECT_EQ(stage->machine().slots.voiceGate, 0);

    auto silent = makeStage(nullptr, &hud);
    silent->stageControl(2, 0);
    silent->loadExtraSoundBank();
    // The mark is set without a sound bridge too, so a silent stage does not keep trying.
    EXPECT_EQ(silent->machine().slots.effectMark, 1);
}

TEST_F(StageFixture, AStageOrSceneThatCannotBeLoadedLeavesTheObjectsWorldUnbuiltAndSaysWhy)
{
    for (const auto& [withStage, withScene] : {std::pair{false, true}, std::pair{true, false}}) {
        disc = discWith(22, withStage, withScene);
        // The expected text comes from calling the failing loader directly, so the test holds
        // whatever its wording is, and shows that the stage passes the reason on unchanged.
        const std::string why = withStage ? loadSceneGraphics(disc.image, disc.index, 0).error()
                                          : loadBattleStage(disc.image, disc.index, 0).error();
        stage = makeStage(&sound, &hud);
        stage->stageControl(2, 0);
        EXPECT_EQ(stage->stopCode(), 2);
        // Comparing a null C string with a std::string is undefined, so this has to be an
        // assertion that ends the test.
        ASSERT_NE(stage->machine().stopMessage(), nullptr);
        EXPECT_EQ(stage->machine().stopMessage(), why);
        stage->update();
        EXPECT_THAT(hud.calls, IsEmpty());
        EXPECT_FALSE(stage->isEvenFrame());
    }
}

TEST_F(StageFixture, CharacterZeroUnderItsSwitchNeedsVelksSpriteFromScene51)
{
    GameState game;
    kernel.links.game = &game;
    kernel.places[0].id = 0;
    build(); // without the switch the disc's missing scene 51 is not read
    EXPECT_EQ(stage->stopCode(), 0);
    EXPECT_EQ(stage->machine().setup.velkSprite, nullptr);

    game.characterForms.zeroAlternate = true;
    stage = makeStage(&sound, &hud);
    // The stage is not built through build(), which would reach for the sprite loader of a world
    // that stays unbuilt here.
    stage->stageControl(2, 0);
    EXPECT_EQ(stage->stopCode(), 2);
    ASSERT_NE(stage->machine().stopMessage(), nullptr);
    EXPECT_EQ(stage->machine().stopMessage(), loadVelkBattleSprite(disc.image, disc.index).error());
    EXPECT_FALSE(stage->isEvenFrame()) << "the objects world is left unbuilt";
}

TEST_F(StageFixture, TheStagesRecordGivesTheFloorBackgroundAndOpeningShot)
{
    build();
    const BattleMachine& machine = stage->machine();
    EXPECT_EQ(machine.objects.stageScale, 3000);
    EXPECT_EQ(machine.camera.eye, (ShortVector{0, -600, -1800}));
    EXPECT_EQ(machine.camera.goalTarget, (ShortVector{0, -100, 0}));
    EXPECT_FALSE(machine.floor.triangles.empty());
    EXPECT_EQ(machine.objects.shadows, 1); // the objects cast shadows once the stage is placed
}

TEST_F(StageFixture, TheStagesPanelsAreDrawnEveryFrameUnlessTheStageIsHidden)
{
    // The fixture's stage is made without an arctangent table, so this test makes one of its own
    // that has it.
    const ArctangentTable arctangents = sample::makeArctangentTable();
    auto drawn = makeBattleStage({.disc = &disc.image,
                                  .index = &disc.index,
                                  .arctangent = &arctangents,
                                  .spriteSources = &sources,
                                  .startSounds = &kStartSounds},
                                 &sound, &hud);
    drawn->setKernel(kernel);
    drawn->stageControl(2, 0);
    withoutSpriteLoader(*drawn);
    drawn->update();
    drawn->stepShow();
    // Looks at the last published frame: the stage counts as drawn if the frame has panel items or
    // if either of its two placements is valid.
    const auto placed = [&] {
        const StagePanelFrame& block = drawn->machine().publishedFrame().stageDraw;
        return !block.items.empty() || block.placements[0].valid || block.placements[1].valid;
    };
    EXPECT_TRUE(placed());
    drawn->machine().slots.stageHidden = 1;
    drawn->update();
    drawn->stepShow();
    EXPECT_FALSE(placed());
    EXPECT_FALSE(drawn->hasStopped());
}

TEST_F(StageFixture, AStoredStopCodeWinsOverTheHudsFault)
{
    // The HUD's own fault number is not shown to the caller: 5 becomes the stage's code 16. The
    // fault is still set when the code below is latched, so 8 shows which of the two wins.
    hud.fault = 5;
    EXPECT_EQ(stage->stopCode(), 16);
    EXPECT_TRUE(stage->hasStopped());
    stage->machine().latchStopCode(StopCode::ShowFault);
    EXPECT_EQ(stage->stopCode(), 8);
}

TEST(BattleStartSounds, AreReadFromTheExecutableOrNamedMissing)
{
    sample::DiscBuilder builder;
    // Six rows of three bytes, numbered from 1, so that row 5 is bytes 15 to 17 with the values
    // 16, 17 and 18.
    std::vector<u8> table(18);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<u8>(i + 1);
    builder.executable().place("the battle start sounds", 0x8004F388, table);
    const sample::OpenedDisc disc = builder.open();
    Result<BattleStartSounds> sounds = readBattleStartSounds(disc.executable);
    ASSERT_TRUE(sounds.ok()) << sounds.error();
    EXPECT_THAT((*sounds)[5], ElementsAre(16, 17, 18));
    EXPECT_EQ(readBattleStartSounds(ExeImage{}).error(), "the executable holds no battle start sounds");
}

} // namespace
} // namespace corvath
