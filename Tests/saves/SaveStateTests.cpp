/*
 * Captures a running field into a SaveState, turns it into bytes and back, and restores it into a
 * second booted game to see whether both agree. IdleField brings a game to the point where a
 * capture is granted, and most tests start from it. A restore fills the second game's kernel and
 * hands back a runner, which the test must put into that game before it runs frames. The slot
 * tests keep such bytes in numbered files and check the notices for empty, damaged and unwritable
 * ones.
 */
#include "Support/BootedGame.h"
#include "Support/FullDisk.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "base/ByteWriter.h"
#include "base/Crc32.h"
#include "field/actors/ActorSprites.h"
#include "field/support/TestMap.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldprogram/FieldProgram.h"
#include "fieldrunner/FieldBattleSnapshot.h"
#include "saves/state/SaveStateSlots.h"
#include "saves/state/StateCapture.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using test::BootedGame;

// Actor 2 loops for good, so a capture finds a script under way that the restored game has to
// carry on.
const std::string kWalkerScript = test::kLeaderScript + R"(
actor 2 script 1:
again:
    Wait #1
    Jump again
)";

/// A field that has faded in and stands idle, with the player in control.
struct IdleField {
    // ASSERT macros return from their function and can't be used in a constructor, so require
    // checks both results here. Place and seed are set before the start, so that the field begins
    // from them.
    IdleField()
    {
        game.kernel->gameState.setPlaceMap(1);
        game.kernel->randomSeed = 77;
        sample::require(game.start(ProgramId::Field));
        sample::require(game.runFrames(60));
    }

    FieldProgram& field() { return *game.runner->fieldProgram(); }
    FieldState& state() { return field().runner().state; }
    // The outer star opens the result; the optional inside it is empty when the state is refused.
    std::optional<SaveState> capture() { return *captureSaveState(*game.runner, *game.kernel); }

    BootedGame game{test::fieldDisc({{.script = kWalkerScript, .places = {{1, {300, 0, 200}}}}})};
};

TEST(SaveStates, AreTakenOnlyWhileTheFieldStandsIdle)
{
    IdleField idle;
    const std::optional<SaveState> state = idle.capture();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->request.nextProgram, ProgramId::Field);
    EXPECT_EQ(state->request.fieldCounter, 1u);
    EXPECT_TRUE(state->request.fieldEntered);
    ASSERT_TRUE(state->request.fieldHandOver.battleSnapshot);
    EXPECT_EQ(state->request.fieldHandOver.battleSnapshot->actors.size(), idle.state().actors.size());
    EXPECT_EQ(state->randomSeed, idle.game.kernel->randomSeed);
    // The same frame gives the same bytes.
    EXPECT_EQ(writeSaveState(*state), writeSaveState(*idle.capture()));

    // The change stays in place after the call. Each caller has to undo it before the next one, or
    // the next refusal could still come from the earlier change.
    const auto refusedWhile = [&](auto change) {
        change(idle.state());
        return !idle.capture();
    };
    EXPECT_TRUE(refusedWhile([](FieldState& s) { s.messageWindows->openMask = 1; }));
    idle.state().messageWindows->openMask = 0;
    EXPECT_TRUE(refusedWhile([](FieldState& s) { s.menu.menuRequest = RequestedMenu::MainByButton; }));
    idle.state().menu.menuRequest = RequestedMenu::None;
    EXPECT_TRUE(refusedWhile([](FieldState& s) { s.departures.battlePending = true; }));
    idle.state().departures.battlePending = false;
    EXPECT_TRUE(refusedWhile([](FieldState& s) { s.control.controlledSteered = false; }));
    idle.state().control.controlledSteered = true;
    // With all four changes undone the capture is granted again, so each refusal came from its own
    // change and left nothing behind.
    EXPECT_TRUE(idle.capture());

    (void)idle.game.runner->stop("a test stops it");
    // A stopped runner counts as a refusal, not as an error: the result still opens and holds an
    // empty optional.
    EXPECT_FALSE(idle.capture());
}

TEST(SaveStates, ResumeTheFieldFromItsSnapshot)
{
    IdleField idle;
    ASSERT_OK(idle.game.runFrames(5, PadButton::Right));
    // A mark for the saved bytes to carry. No frame runs between this line and the capture, so no
    // script can overwrite it.
    idle.state().variables.words[600] = 4242;
    const SaveState state = *idle.capture();
    const Bytes file = writeSaveState(state);

    BootedGame fresh{test::fieldDisc({{.script = kWalkerScript, .places = {{1, {300, 0, 200}}}}})};
    // A card left showing in the second game. Without it the check for 0 below would pass even if
    // the restore never touched the field.
    fresh.kernel->chapterCard.showingChapter = 3;
    // The kernel is filled in place, while the runner belongs to the caller until it is moved into
    // the game. If the bytes don't read as a state, std::get throws and the test fails here.
    Result<std::unique_ptr<ProgramRunner>> runner =
        restoreSaveState(*fresh.kernel, std::get<SaveState>(readSaveState(file)), gameProgramFactories());
    ASSERT_OK(runner);
    fresh.runner = std::move(*runner);
    EXPECT_EQ(fresh.kernel->playTime, state.playTime);
    EXPECT_EQ(fresh.kernel->chapterCard.showingChapter, 0);
    EXPECT_EQ(fresh.kernel->chapterCard.highestChapter, fresh.kernel->currentChapter());
    EXPECT_EQ(fresh.kernel->request.fieldCounter, 0u);
    // Taken after the runner has moved into the game. The move hands over the pointer and leaves
    // the runner where it is, so the reference holds while the frames run.
    const FieldState& resumed = fresh.runner->fieldProgram()->runner().state;
    EXPECT_EQ(resumed.variables.words[600], 4242);
    EXPECT_EQ(resumed.party.leader, idle.state().party.leader);
    ASSERT_OK(fresh.runFrames(40));
    EXPECT_TRUE(idle.capture());
}

TEST(SaveStates, GoOnAsTheGameWouldHaveGoneOn)
{
    // Taken after the leader came to rest, and in the middle of his walk.
    for (const int restingFrames : {3, 0}) {
        SCOPED_TRACE(restingFrames);
        IdleField idle;
        ASSERT_OK(idle.game.runFrames(5, PadButton::Right));
        // In the second round this runs no frames, so the capture directly follows the last frame
        // with the button held.
        ASSERT_OK(idle.game.runFrames(restingFrames));
        const Bytes file = writeSaveState(*idle.capture());
        BootedGame fresh{test::fieldDisc({{.script = kWalkerScript, .places = {{1, {300, 0, 200}}}}})};
        Result<std::unique_ptr<ProgramRunner>> runner =
            restoreSaveState(*fresh.kernel, std::get<SaveState>(readSaveState(file)), gameProgramFactories());
        ASSERT_OK(runner);
        fresh.runner = std::move(*runner);
        // Both games advance in lockstep with no button held, and the ASSERTs stop at the first
        // frame that differs, which is the one worth looking into.
        for (int frame = 0; frame < 45; ++frame) {
            ASSERT_OK(idle.game.runFrames(1));
            ASSERT_OK(fresh.runFrames(1));
            const FieldState& resumed = fresh.runner->fieldProgram()->runner().state;
            ASSERT_EQ(resumed.actors[1].position, idle.state().actors[1].position) << "frame " << frame;
            ASSERT_EQ(resumed.variables, idle.state().variables) << "frame " << frame;
            // The seed shows a random number drawn by just one of the games in the very frame it
            // happens, even if nothing visible has changed yet.
            ASSERT_EQ(fresh.kernel->randomSeed, idle.game.kernel->randomSeed) << "frame " << frame;
        }
    }
}

TEST(SaveStates, GatherTheFollowersOnTheLeaderAsTheFieldDoesAfterABattle)
{
    const std::string script = test::kLeaderScript + R"(
actor 2 script 0:
    SetPartyCharacter #1
    End
actor 2 script 1:
    PlayerControl
)";
    // Called once for each game, so that both run the same script on a disc of their own.
    const auto disc = [&] { return test::fieldDisc({{.script = script, .places = {{2, {300, 0, 200}}}}}); };
    BootedGame game(disc());
    game.kernel->gameState.setParty({0, 1, 255});
    game.kernel->gameState.setPlaceMap(1);
    sample::require(game.start(ProgramId::Field));
    const auto field = [](BootedGame& booted) -> const FieldState& {
        return booted.runner->fieldProgram()->runner().state;
    };
    ASSERT_OK(game.runFrames(60));
    ASSERT_OK(game.runFrames(30, PadButton::Right));
    ASSERT_OK(game.runFrames(3));
    // These two lines are preconditions: actor 2 must be a follower and stand apart from the
    // leader. If both stood on one spot, the gathering after the load could not be seen.
    ASSERT_TRUE(field(game).actors[2].flags.has(ActorFlag::FollowsTrail));
    ASSERT_NE(field(game).actorSlots[2].position(), field(game).actorSlots[1].position());

    BootedGame fresh(disc());
    const Bytes file = writeSaveState(**captureSaveState(*game.runner, *game.kernel));
    Result<std::unique_ptr<ProgramRunner>> runner =
        restoreSaveState(*fresh.kernel, std::get<SaveState>(readSaveState(file)), gameProgramFactories());
    ASSERT_OK(runner);
    fresh.runner = std::move(*runner);
    // The state keeps no trail: the party stands on the leader, and falls in behind him once he walks on.
    for (int frame = 0; frame < 40; ++frame) {
        // For frames 0 to 9 nobody steers and the party stays gathered; from frame 10 on, Right is
        // held for 30 frames in both games alike.
        const PadButtons held = frame < 10 ? PadButtons{} : PadButtons{PadButton::Right};
        ASSERT_OK(game.runFrames(1, held));
        ASSERT_OK(fresh.runFrames(1, held));
        const FieldState& resumed = field(fresh);
        // The leader has to match in every frame, although the follower stands elsewhere in the
        // restored game.
        ASSERT_EQ(resumed.actors[1].position, field(game).actors[1].position) << "frame " << frame;
        if (frame < 10) {
            // An actor's position is held twice, in its sprite object and in its slot, and both
            // have to be on the leader.
            ASSERT_EQ(actorSpriteObject(resumed, 2)->position(), actorSpriteObject(resumed, 1)->position());
            ASSERT_EQ(resumed.actorSlots[2].position(), resumed.actorSlots[1].position());
        }
    }
    // After the 30 frames of walking the follower is more than 20 behind on x, so a new trail has
    // formed from the restored start.
    EXPECT_LT(actorSpriteObject(field(fresh), 2)->position().x, actorSpriteObject(field(fresh), 1)->position().x - 20);
    EXPECT_EQ(field(fresh).variables, field(game).variables);
}

TEST(SaveStates, LoadAfterABattleThatItsEventLetThePartyLose)
{
    // The battle's closing events leave 3 where the field reads how it was entered, and the field keeps it.
    IdleField idle;
    // Set by hand in place of playing a battle; the capture takes it from the kernel's game state.
    idle.game.kernel->gameState.entryMode = EntryMode::LostInEvent;
    const Bytes file = writeSaveState(*idle.capture());
    const auto read = readSaveState(file);
    // Checked before std::get, so that a reader which refuses this entry mode fails with a message
    // and not with an exception.
    ASSERT_TRUE(std::holds_alternative<SaveState>(read)) << "the state reads as damaged";
    EXPECT_EQ(std::get<SaveState>(read).game.entryMode, EntryMode::LostInEvent);

    BootedGame fresh{test::fieldDisc({{.script = kWalkerScript, .places = {{1, {300, 0, 200}}}}})};
    Result<std::unique_ptr<ProgramRunner>> runner =
        restoreSaveState(*fresh.kernel, std::get<SaveState>(read), gameProgramFactories());
    ASSERT_OK(runner);
    fresh.runner = std::move(*runner);
    ASSERT_OK(fresh.runFrames(40));
    EXPECT_EQ(fresh.runner->fieldProgram()->runner().state.party.leader, idle.state().party.leader);
}

TEST(SaveStates, NeedTheirDisc)
{
    IdleField idle;
    SaveState state = *idle.capture();
    // The index counts from 0 and the message from 1, so 1 reads as disc 2.
    state.request.discIndex = 1;
    BootedGame fresh{test::fieldDisc({{}})};
    EXPECT_EQ(restoreSaveState(*fresh.kernel, state, gameProgramFactories()).error(),
              "the state was saved on disc 2, which the game was not given");
}

TEST(SaveStateSlots, StepRoundAndSayWhatTheyHold)
{
    const test::TemporaryFolder folder;
    SaveStateSlots slots(folder.path());
    EXPECT_EQ(slots.currentSlot(), 1);
    // Ten slots form a ring: one step back from 1 gives 10, and one step forward from 10 gives 1.
    EXPECT_EQ(slots.moveSlot(-1).text, "Slot 10: empty");
    EXPECT_EQ(slots.moveSlot(+1).text, "Slot 1: empty");

    SaveState state;
    // At 60 frames a second, 1000000 frames are 16666 seconds, or 4 hours, 37 minutes and 46
    // seconds. The notice drops the seconds and shows 4:37.
    state.game.frameCounter = 1000000;
    folder.write("Slot 2.state", writeSaveState(state));
    EXPECT_EQ(slots.moveSlot(+1), (SlotNotice{"Slot 2: 4:37", ""}));
    // An hour is 60 * 60 * 60 = 216000 frames. Hours are neither wrapped nor cut at two digits.
    EXPECT_EQ(slotPlayTime(216000 * 125), "125:00");

    // Byte 20 lies in the part that the CRC-32 covers, so one flipped bit is enough to break the
    // sum.
    Bytes damaged = writeSaveState(state);
    damaged[20] ^= 1;
    const std::filesystem::path path = folder.write("Slot 3.state", damaged);
    // Stepping onto a damaged file calls the slot empty; the reason is told only when the slot is
    // read.
    EXPECT_EQ(slots.moveSlot(+1).text, "Slot 3: empty");
    EXPECT_EQ(
        std::get<SlotNotice>(slots.readSlot()),
        (SlotNotice{"Slot 3 can't be read.", "the state " + path.string() + " is damaged: its CRC-32 does not hold"}));
    // The log names the value that is out of its range, and how bytes that hold together fail.
    const auto damageOf = [&](Bytes file) {
        storeAt<u32>(file, 12, crc32(ByteSpan(file).subspan(16)));
        folder.write("Slot 3.state", file);
        return std::get<SlotNotice>(slots.readSlot()).detail;
    };
    SaveState elsewhere = state;
    // Index 2 is refused while the file is being read, before any restore is tried.
    elsewhere.request.discIndex = 2;
    EXPECT_EQ(damageOf(writeSaveState(elsewhere)),
              "the state " + path.string() + " is damaged: it was saved on disc 3");
    Bytes longer = writeSaveState(state);
    longer.push_back(0);
    EXPECT_EQ(damageOf(longer), "the state " + path.string() + " is damaged: it has 1 bytes past its last field");
    Bytes shorter = writeSaveState(state);
    // Of the 100 bytes left, 84 come after offset 16. Their sum holds, so the reader has to notice
    // by itself that the fields run out.
    shorter.resize(100);
    EXPECT_EQ(damageOf(shorter), "the state " + path.string() + " is damaged: its fields run past its end");
    // This file still has its flipped bit and its wrong sum, yet the notice speaks of the version,
    // so the version is checked before the CRC-32.
    damaged[8] = 1;
    folder.write("Slot 3.state", damaged);
    EXPECT_EQ(std::get<SlotNotice>(slots.readSlot()),
              (SlotNotice{"Slot 3 is from another version.", "the state " + path.string() + " is of another version"}));
    slots.moveSlot(+1);
    // An empty slot is no failure, so the notice has no detail for the log.
    EXPECT_EQ(std::get<SlotNotice>(slots.readSlot()), (SlotNotice{"Slot 4 is empty.", ""}));
    EXPECT_EQ(slots.needsDiscNotice(1).text, "Slot 4 needs disc 2.");
}

TEST(SaveStateSlots, SaveWhereTheyMayAndKeepTheEarlierFile)
{
    const test::TemporaryFolder folder;
    // The test never creates States itself; the first save has to succeed all the same.
    SaveStateSlots slots(folder / "States");
    // Six steps from slot 1 lead to slot 7.
    for (int i = 0; i < 6; ++i)
        slots.moveSlot(+1);
    IdleField idle;
    EXPECT_EQ(slots.saveSlot(*idle.game.runner, *idle.game.kernel), (SlotNotice{"Saved to slot 7.", ""}));
    // Kept to compare with after the failed save, which must leave these bytes alone.
    const Bytes saved = test::readBytes(folder / "States/Slot 7.state");
    EXPECT_TRUE(std::holds_alternative<SaveState>(readSaveState(saved)));

    idle.state().messageWindows->openMask = 1;
    EXPECT_EQ(slots.saveSlot(*idle.game.runner, *idle.game.kernel), (SlotNotice{"Can't save here.", ""}));
    // Reset before the disk cases, or the saves below would be refused before they touch a file.
    idle.state().messageWindows->openMask = 0;

    // A folder in the way of the temporary file.
    std::filesystem::create_directories(folder / "States/Slot 7.state.new/x");
    // The new state is written under this temporary name first. A folder that holds something can
    // neither be opened as a file nor be removed by a plain remove, so the save has to fail.
    const SlotNotice failed = slots.saveSlot(*idle.game.runner, *idle.game.kernel);
    EXPECT_EQ(failed.text, "Slot 7 couldn't be saved.");
    EXPECT_NE(failed.detail.find("cannot be"), std::string::npos) << failed.detail;
    EXPECT_EQ(test::readBytes(folder / "States/Slot 7.state"), saved);
    // Must go before the next case, or that save would fail because of the folder and not because
    // of the full disk.
    std::filesystem::remove_all(folder / "States/Slot 7.state.new");

    // A full disk, which the log names, and which leaves no part of the new state behind.
    const std::filesystem::path slot = folder / "States/Slot 7.state";
    // Everything the check needs is packed into one string: the notice, its detail and whether the
    // temporary file is still there.
    const test::FullDiskRun run = test::onFullDisk(
        folder / "States", [&] { (void)slots.saveSlot(*idle.game.runner, *idle.game.kernel); },
        [&] {
            const SlotNotice notice = slots.saveSlot(*idle.game.runner, *idle.game.kernel);
            return concat(notice.text, ": ", notice.detail,
                          " | part left: ", std::filesystem::exists(folder / "States/Slot 7.state.new"));
        });
    // The system's own wording of the failure comes from run.reason and is not spelled out here.
    // The closing 0 is the false of exists.
    EXPECT_EQ(run.said, concat("Slot 7 couldn't be saved.: the file ", folder / "States/Slot 7.state.new",
                               " cannot be written: ", run.reason, "; the earlier ", slot, " is kept | part left: 0"));
}

} // namespace
} // namespace corvath
