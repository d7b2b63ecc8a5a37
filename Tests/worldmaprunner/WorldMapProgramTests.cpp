/*
 * Runs the world map program frame by frame on the sample's island and checks how it is entered,
 * faded, paused, left for the field, a battle or the Menu, and entered again. Programs read the
 * place words of the shared game state as they are made, so a test writes those first. It then
 * sets the runner's state by hand and either plays a frame or calls the runner directly. What one
 * program leaves in the kernel is what the next one made in the same test starts from, which the
 * battle tests rely on.
 */
#include "Formats/LzssPacker.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "Support/BootedGame.h"
#include "Support/IdleWorldMap.h"
#include "Support/Results.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Lzss.h"
#include "disc/overlays/ModFiles.h"
#include "expansions/ExpansionDocuments.h"
#include "kernel/MenuFactory.h"
#include "kernel/state/GameState.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace corvath {
namespace {

using test::BootedGame;

constexpr u16 kIsland = 1;
// Byte offsets of words in the game state's block. The word at `kEntry` is the one
// `setPlaceWord8992` writes: it gives the scene to enter, and a leave for battle adds 0x8000 to
// it, so the island's 1 becomes 0x8001 until the world map is entered again.
constexpr size_t kPlaceMap = 8986, kFacing = 8988, kEntrance = 8990, kEntry = 8992;
// The vehicle word holds the vehicle's type in its low bits and 0x4000 while the party is aboard.
// The position-stored word becomes 1 when a Menu request on foot keeps the party's place, and 0
// again on the return.
constexpr size_t kVehicleWord = 6196, kPositionStored = 6198;

u16 word(const GameState& game, size_t offset)
{
    return loadAt<u16>(game.block(), offset);
}

struct WorldMapProgramFixture : testing::Test {
    BootedGame game;
    GameState& state = game.kernel->gameState;

    WorldMapProgramFixture()
    {
        // Both words have to be in place before `create`, which takes the scene and the entrance
        // from them.
        state.setPlaceWord8992(kIsland);
        state.setBlockWord(kEntrance, 1);
    }

    // Passes `kIdleRoutines` where the game's own routines would otherwise be used, as in the last
    // lines of the test of refused entries.
    Result<std::unique_ptr<Program>> create() { return WorldMapProgram::create(*game.kernel, test::kIdleRoutines); }

    static Outcome frame(Program& program, PadButtons held = {})
    {
        // A frame fails unless it gets one pad sample for each of its vertical blanks. The number
        // changes with the phase, 1 in the opening and 2 while running, so the program is asked
        // each time.
        CORVATH_TRY(samples, test::padSamplesFor(program.vblanksPerFrame(), {held}));
        return program.runFrame(samples);
    }

    /// The sample's program with the scene's entry in the scene table starting no loop.
    void clearLoopCode(u16 scene)
    {
        constexpr u32 kSceneTable = 0x2BA8C, kLoopCode = 6;
        // Entries are 8 bytes and scene n is entry n + 2, with the loop code at byte 6. For scene
        // 8 that is 0x2BA8C + 80 + 6 = 0x2BAE2.
        patchProgram(kSceneTable + 8 * (scene + 2u) + kLoopCode, {0});
    }

    /// The sample's program with the words at `address` replaced.
    void patchProgram(u32 address, std::initializer_list<u16> words)
    {
        constexpr u32 kProgramDirectory = 1;
        constexpr s32 kWorldmapProgram = 15;
        const DiscFileRecord* record = game.disc.index.find(kProgramDirectory, kWorldmapProgram);
        // The program is stored compressed, so it is unpacked, changed at the plain offset and
        // packed again. Call this before the program is made, since a program already made has
        // read its tables.
        Bytes program = sample::require(decodeLzss(sample::require(game.disc.image.readFileExact(*record))));
        for (const u16 value : words) {
            storeAt<u16>(program, address, value);
            address += 2;
        }
        // The record's number is its distance from the start of the index's records, which holds
        // because `find` answers a pointer into that same array.
        ModEntry entry{.recordNumber = static_cast<s32>(record - game.disc.index.records.data()),
                       .bytes = std::make_shared<const Bytes>(sample::packLzss(program))};
        game.disc.image.setModFiles(makeModFiles(game.disc.index, 1, {std::move(entry)}));
    }

    /// Past the opening fade, with the screen fade over and the party in control.
    std::unique_ptr<WorldMapProgram> running()
    {
        std::unique_ptr<Program> made = sample::require(create());
        auto* program = static_cast<WorldMapProgram*>(made.release());
        // EXPECT and not ASSERT, because GoogleTest's fatal checks return from the function
        // without a value and so do not compile in one that returns something.
        for (s32 i = 0; i < WorldMapProgram::kOpeningFrames; ++i)
            EXPECT_OK(frame(*program));
        // The opening ends with the state's screen fade still on. Left at 1 it would keep Start
        // from pausing, drop Menu requests and refuse save states, so the tests clear it by hand.
        program->runner().state->fading = 0;
        return std::unique_ptr<WorldMapProgram>(program);
    }

    /// A program as `running` leaves it, with its runner and the runner's state to hand.
    struct Running {
        std::unique_ptr<WorldMapProgram> program;
        // Both references point into what `program` owns, so they are valid for as long as this
        // struct keeps it.
        WorldMapRunner& runner;
        WorldMapState& s;
    };
    Running runningProgram()
    {
        std::unique_ptr<WorldMapProgram> program = running();
        WorldMapRunner& runner = program->runner();
        // Moving the pointer leaves the program where it is on the heap, so the runner taken
        // before the move still refers to it.
        return {std::move(program), runner, *runner.state};
    }
};

TEST_F(WorldMapProgramFixture, EntryTakesTheSceneOfThePlaceWordAndStartsTheLoopAtTheEntrance)
{
    const std::unique_ptr<Program> program = sample::require(create());
    const WorldMapRunner& runner = static_cast<const WorldMapProgram&>(*program).runner();
    const WorldMapState& s = *runner.state;
    EXPECT_EQ(runner.phase, WorldMapPhase::Running);
    EXPECT_EQ(s.travelMode, 1);
    EXPECT_EQ(s.sceneNumber, 1);
    // Positions are fixed point with 12 fraction bits, hence the shift. Entrance 1 starts the
    // party at the village's x and 120 units past its z.
    EXPECT_EQ(s.startPosition[0], test::island::kVillageX << 12);
    EXPECT_EQ(s.startPosition[2], (test::island::kVillageZ + 120) << 12);
    EXPECT_EQ(s.fading, 1);
    EXPECT_EQ(s.camera.projectionDistance, 256);
    for (s32 slot = 0; slot < 15; ++slot)
        EXPECT_NE(s.tasks[slot].runRoutine, 0) << slot;
    EXPECT_EQ(s.tasks[3].startRoutine, 7);
    EXPECT_EQ(s.spriteObjects.size(), 64u);
    EXPECT_EQ(s.partyCount, 3);
    EXPECT_EQ(s.gearShown[0], 0);
    // The second member of the sample's party has no gear, and his slot holds 255 where the first
    // member's holds 0.
    EXPECT_EQ(s.gearShown[1], 255);
    EXPECT_TRUE(s.partySprites[3]);
    EXPECT_FALSE(s.partySprites[4]);
}

TEST_F(WorldMapProgramFixture, TheLoopSpawnsItsFifteenFixedPairsInOrderAndABattleRestartsTwelveOfThem)
{
    // Slot, start and run routine of each fixed pair, and the start routine that a return from a battle gives it
    // (0: the slot runs on as it was kept).
    const struct {
        u8 start, run, restart;
    } pairs[15] = {{1, 2, 1},    {3, 4, 49},   {5, 6, 50},   {7, 6, 51},   {8, 9, 52},
                   {10, 11, 53}, {12, 11, 54}, {13, 14, 55}, {15, 16, 56}, {17, 18, 0},
                   {19, 20, 0},  {21, 22, 0},  {23, 24, 23}, {25, 26, 25}, {27, 28, 27}};
    const std::unique_ptr<Program> entered = sample::require(create());
    const WorldMapState& s = *static_cast<const WorldMapProgram&>(*entered).runner().state;
    // The island belongs to an era that adds no pairs of its own.
    ASSERT_EQ(s.era, 1);
    for (size_t slot = 0; slot < 15; ++slot) {
        EXPECT_EQ(s.tasks[slot].startRoutine, pairs[slot].start) << slot;
        EXPECT_EQ(s.tasks[slot].runRoutine, pairs[slot].run) << slot;
    }
    // The slots after the fixed pairs stay free here, which rests on the era checked above.
    for (size_t slot = 15; slot < kWorldMapTaskSlots; ++slot)
        EXPECT_TRUE(s.tasks[slot].isFree()) << slot;

    const std::unique_ptr<WorldMapProgram> program = running();
    // Exit code 1 with the player's control gone makes the next frame leave for a battle. That
    // keeps the state in the request and marks the entry word, so the `create` after it takes the
    // return path.
    program->runner().state->exitCode = 1;
    program->runner().state->playerControl = 0;
    ASSERT_OK(frame(*program));
    const std::unique_ptr<Program> back = sample::require(create());
    const WorldMapState& again = *static_cast<const WorldMapProgram&>(*back).runner().state;
    ASSERT_EQ(again.returnFromBattle, 1);
    for (size_t slot = 0; slot < 15; ++slot) {
        // Slots 9 to 11 have 0 here and are expected to show the start routine of the first entry.
        // Slots 12 to 14 name the same routine both times, so their restart looks like a first
        // start. The run routine is the same on both paths.
        const u8 start = pairs[slot].restart != 0 ? pairs[slot].restart : pairs[slot].start;
        EXPECT_EQ(again.tasks[slot].startRoutine, start) << slot;
        EXPECT_EQ(again.tasks[slot].runRoutine, pairs[slot].run) << slot;
    }
}

TEST_F(WorldMapProgramFixture, CharacterZerosAlternateFormShowsTheFieldsSpriteOfHimWhenTheDiscHasIt)
{
    // Set before the program is made, so that the alternate sprite has already been looked for by
    // the time the opening is over.
    state.characterForms.zeroAlternate = true;
    const std::unique_ptr<WorldMapProgram> program = running();
    WorldMapRunner& runner = program->runner();
    // This disc lacks the map that shows him: the failed read is silent and is not tried again.
    EXPECT_TRUE(runner.partySprites.alternateTried);
    EXPECT_FALSE(runner.partySprites.alternate);
    EXPECT_EQ(runner.partySprites.extraRows, 0);
    // `order` holds character numbers by party slot, so the position of 0 is the slot he is shown
    // in. If he were missing the search would give the end, which the check below turns into a
    // failure.
    const auto zeroSlot = std::ranges::find(runner.partySprites.order, u8{0}) - runner.partySprites.order.begin();
    ASSERT_LT(zeroSlot, 3) << "the sample party has character 0";
    ASSERT_TRUE(runner.state->partySprites[zeroSlot]);

    // A form change shows him anew, now with an alternate sprite of other bytes than his own.
    const size_t other = zeroSlot == 0 ? 1 : 0;
    ASSERT_TRUE(runner.state->partySprites[other]);
    // Its picture goes into the drawing's extra rows only while he shows it.
    const VramImage picture{.rect = {10, 1000, 2, 1}, .pixels = {0x1234, 0x7FFF}};
    const Vram& vram = program->drawing()->vram;
    runner.partySprites.alternate = VelkFieldSprite{.sprite = *runner.state->partySprites[other], .texture = picture};
    ASSERT_NE(runner.state->partySprites[zeroSlot]->bytes, runner.partySprites.alternate->sprite.bytes);
    // The sprite is chosen anew when the form changes, so the form is switched off for one frame
    // and on again for the next. The first frame also shows that the picture stays out of VRAM
    // while his ordinary form is shown.
    state.characterForms.zeroAlternate = false;
    ASSERT_OK(frame(*program));
    EXPECT_EQ(runner.partySprites.extraRows, 0);
    EXPECT_EQ(vram.pixel(10, 1000), 0);
    state.characterForms.zeroAlternate = true;
    ASSERT_OK(frame(*program));
    EXPECT_EQ(runner.partySprites.extraRows, 1);
    EXPECT_EQ(runner.state->partySprites[zeroSlot]->bytes, runner.partySprites.alternate->sprite.bytes);
    // The picture is 2 pixels wide and 1 high at (10, 1000), so its two values land at x 10 and x
    // 11 of that one row.
    EXPECT_EQ(vram.pixel(10, 1000), 0x1234);
    EXPECT_EQ(vram.pixel(11, 1000), 0x7FFF);
    EXPECT_EQ(runner.state->partyCount, 3);
}

TEST_F(WorldMapProgramFixture, TheActiveExpansionsDocumentsAddToTheErasSceneInItsOwnGames)
{
    Disc2Expansion expansion;
    // One document for each era from 0 to 8, so the scene finds its own whichever era it belongs
    // to. The island takes the one for era 1. The story range 0-32767 holds at any story value
    // that is not negative.
    for (u32 era = 0; era <= 8; ++era)
        ASSERT_OK(addDocument(expansion, concat("T/disc2/", era, ".txt"), true,
                              concat("world map ", era, "\ndot 5\nvehicle away at story 0-32767\n")));
    game.kernel->fallbackExpansion = &expansion;
    const auto entered = [&](ExpansionMode mode) {
        state.expansionMode = mode;
        const std::unique_ptr<Program> program = sample::require(create());
        const WorldMapRunner& runner = static_cast<const WorldMapProgram&>(*program).runner();
        // Dot 5 is bit 5 of `knownDots`, so the pair reads (1, true) when the document was applied
        // and (0, false) when it was not.
        return std::pair((runner.scene->knownDots >> 5) & 1, runner.state->vehicleAway != 0);
    };
    EXPECT_EQ(entered(ExpansionMode::Expansion), std::pair(1u, true));
    EXPECT_EQ(entered(ExpansionMode::OriginalDisc2), std::pair(0u, false));

    Disc2Expansion clashing;
    for (u32 era = 0; era <= 8; ++era)
        ASSERT_OK(addDocument(clashing, concat("T/disc2/", era, ".txt"), false,
                              concat("world map ", era,
                                     "\nplace in vehicle x 0 z 0 width 1 height 1 to map 1 entrance 0 "
                                     "name #9999\n")));
    game.kernel->fallbackExpansion = &clashing;
    // The mode is still `OriginalDisc2` from the last call above. These documents were added with
    // `false` where the first ones had `true`, and they are read in that mode all the same. The
    // error names the document of the island's era.
    EXPECT_EQ(create().error(), "T/disc2/1.txt: the world map has no name 9999") << "the island is of era 1";
}

TEST_F(WorldMapProgramFixture, EntryRefusesWhatTheWorldMapCannotPlay)
{
    struct Case {
        u16 entry;
        u16 vehicle;
        const char* sentence;
    };
    // Has to come before the cases: the refusal of scene 8 depends on its loop code being 0 in the
    // patched program.
    clearLoopCode(8);
    const Case cases[] = {
        {0, 0, "the world map was entered with scene 0, the program's own test start with a party of its own"},
        {0x8001, 0, "the world map returns from a battle without what it kept for it"},
        {8, 0, "the world map's scene 8 starts with exit code 0, which runs no loop"},
        {19, 0, "the world map's cutscene scene 19 is not built yet"},
        {1, 0x4005, "the party is aboard a vehicle of type 5, which the world map has no travel mode for"},
    };
    for (const Case& c : cases) {
        state.setPlaceWord8992(c.entry);
        state.setBlockWord(kVehicleWord, c.vehicle);
        EXPECT_EQ((create()).error(), c.sentence);
    }
    // With the game's own routines the island starts.
    state.setPlaceWord8992(kIsland);
    // The last case left vehicle type 5 in this word, which would refuse the island as well.
    state.setBlockWord(kVehicleWord, 0);
    EXPECT_OK(WorldMapProgram::create(*game.kernel));
}

TEST(WorldMapTravelMode, ComesFromTheVehicleWordOrTheRidingBytes)
{
    GameState game;
    // Bit 0x4000 says the party is aboard and the low bits give the type: type 1 travels in mode
    // 4, type 2 in mode 5, types 3 and 4 both in mode 7. The last word, 0x0003, names a type
    // without the bit, so the party is on foot in mode 1.
    const std::pair<u16, s32> vehicles[] = {{0x4001, 4}, {0x4002, 5}, {0x4003, 7}, {0x4004, 7}, {0x0003, 1}};
    for (const auto& [vehicle, mode] : vehicles) {
        game.setBlockWord(kVehicleWord, vehicle);
        EXPECT_EQ(travelModeFor(game, false), mode) << vehicle;
    }
    EXPECT_EQ(travelModeFor(game, true), 1);
    // The vehicle word is still 0x0003 from the loop, which is not aboard, so the riding bytes
    // decide. One member in a gear, here the third, is enough for mode 2.
    game.setPartySlotInGear(2, 1);
    EXPECT_EQ(travelModeFor(game, false), 2);
    // Types 0 and 5 have no mode. A member still rides a gear from the step above, yet the answer
    // is not 2, so the vehicle word is asked before the riding bytes. The comma sets the word and
    // then passes the same game on.
    for (const u16 type : {0x4000, 0x4005})
        EXPECT_EQ(travelModeFor((game.setBlockWord(kVehicleWord, type), game), false), std::nullopt);
}

TEST_F(WorldMapProgramFixture, TheOpeningFadeLasts66FramesOverTheProgramBefore)
{
    std::unique_ptr<Program> made = sample::require(create());
    auto& program = static_cast<WorldMapProgram&>(*made);
    std::vector<s32> levels;
    for (s32 i = 0; i < 66; ++i) {
        // Asked before the frame is played, because the 66th frame already moves the program on to
        // its running state with two blanks a frame.
        EXPECT_EQ(program.vblanksPerFrame(), 1);
        ASSERT_OK(frame(program));
        EXPECT_EQ(program.fade().kind, 1u);
        EXPECT_EQ(program.fade().blend, 2u);
        levels.push_back(program.fade().level);
    }
    // From the second frame the level climbs by 4: frame i has 4 x (i - 1), so index 2 gives 4 and
    // index 64 gives 252. The last frame does not reach 256 but steps back to 248.
    EXPECT_EQ(levels[0], -1);
    EXPECT_EQ(levels[1], 0);
    EXPECT_EQ(levels[2], 4);
    EXPECT_EQ(levels[64], 252);
    EXPECT_EQ(levels[65], 248);
    EXPECT_EQ(program.state(), WorldMapProgramState::Running);
    EXPECT_EQ(program.vblanksPerFrame(), 2);
    ASSERT_OK(frame(program));
    EXPECT_EQ(program.fade(), WorldMapScreenFade{});
}

TEST_F(WorldMapProgramFixture, ARunningFrameLastsTwoBlanksAndTheRestartButtonsEndIt)
{
    const std::unique_ptr<WorldMapProgram> program = running();
    // One sample is right for an opening frame but one short for a running frame, which refuses
    // it.
    const std::vector<PadSample> one(1);
    EXPECT_EQ((program->runFrame(one)).error(), "the world map's frame lasts 2 vertical blanks, not 1");

    const std::unique_ptr<WorldMapProgram> other = running();
    const PadButtons reset{PadButton::Select, PadButton::Start, PadButton::L1, PadButton::R1};
    // The four buttons must be held alone: with Cross added the program keeps running. The exact
    // set ends it in the very frame it is held, and a further frame is then an error.
    ASSERT_OK(
        frame(*other, PadButtons{PadButton::Select, PadButton::Start, PadButton::L1, PadButton::R1, PadButton::Cross}));
    EXPECT_EQ(other->status(), ProgramStatus::KeepRunning);
    ASSERT_OK(frame(*other, reset));
    EXPECT_EQ(other->status(), ProgramStatus::RestartConsole);
    EXPECT_EQ((frame(*other)).error(), "the world map program has ended");
}

TEST_F(WorldMapProgramFixture, PausedFramesAreNotCounted)
{
    const std::unique_ptr<WorldMapProgram> program = running();
    const WorldMapRunner& runner = program->runner();
    ASSERT_OK(frame(*program));
    // Read after one ordinary frame. The next two frames, the one that brings Start and the one
    // that acts on it, count two blanks each, which gives the 4 expected below.
    const u32 before = state.frameCounter;
    // The tick reads the samples of the frame before.
    ASSERT_OK(frame(*program, PadButtons{PadButton::Start}));
    ASSERT_OK(frame(*program));
    EXPECT_EQ(runner.phase, WorldMapPhase::PauseBegun);
    const u32 atPause = state.frameCounter;
    EXPECT_EQ(atPause, before + 4);
    // Paused frames last one blank. None of the ten may move the counter, which is compared with
    // `atPause` once the pause is over.
    for (s32 i = 0; i < 10; ++i) {
        EXPECT_EQ(program->vblanksPerFrame(), 1);
        ASSERT_OK(frame(*program));
    }
    EXPECT_EQ(runner.phase, WorldMapPhase::Paused);
    // Here Start acts in the frame that brings it, unlike the Start that began the pause, which
    // took one frame more.
    ASSERT_OK(frame(*program, PadButtons{PadButton::Start}));
    EXPECT_EQ(runner.phase, WorldMapPhase::PauseEnding);
    ASSERT_OK(frame(*program));
    EXPECT_EQ(runner.phase, WorldMapPhase::Running);
    EXPECT_EQ(state.frameCounter, atPause);

    // While the screen fade runs, Start does not pause.
    program->runner().state->fading = 1;
    ASSERT_OK(frame(*program, PadButtons{PadButton::Start}));
    ASSERT_OK(frame(*program));
    EXPECT_EQ(runner.phase, WorldMapPhase::Running);
}

TEST_F(WorldMapProgramFixture, APlacesExitWritesItsMapFacingAndEntryWord)
{
    const std::unique_ptr<WorldMapProgram> program = running();
    WorldMapState& s = *program->runner().state;
    // The fifth word is the map and the sixth the entry word written on leaving. `present` has to
    // be set as well, since a leave for the field without a place's record fails, as the second
    // half shows.
    s.trigger.place = {0, 0, 10, 10, 0x0123, 0x0007, 0, 0};
    s.trigger.present = 1;
    s.camera.yaw = 0x0456;
    // Exit code 0 leaves for the field and 1 for a battle. The frame acts on it with the player's
    // control at 0.
    s.exitCode = 0;
    s.playerControl = 0;
    ASSERT_OK(frame(*program));
    EXPECT_EQ(program->status(), ProgramStatus::StartRequested);
    EXPECT_EQ(word(state, kPlaceMap), 0x0123);
    EXPECT_EQ(word(state, kFacing), 0x0456);
    EXPECT_EQ(word(state, kEntry), 0x0007);
    // Game variable 2 tells the field which place was left by, as the place's index plus 1024.
    EXPECT_EQ(state.variable(2), s.placeIndex + 1024);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);

    // The entry word now holds the 7 written by the leave above, and this program is made from it.
    // It has no trigger record, so its leave is refused.
    const std::unique_ptr<WorldMapProgram> placeless = running();
    placeless->runner().state->playerControl = 0;
    placeless->runner().state->exitCode = 0;
    EXPECT_EQ((frame(*placeless)).error(), "the world map left for the field with no place's record");
}

TEST_F(WorldMapProgramFixture, ABattleTakesTheRegionsSetupsAndTheNextWorldMapWhatWasKept)
{
    const std::unique_ptr<WorldMapProgram> program = running();
    WorldMapState& s = *program->runner().state;
    const WorldMapScene& scene = *program->runner().scene;
    ASSERT_FALSE(scene.encounterRegions.empty());
    s.exitCode = 1;
    s.playerControl = 0;
    // 5 and 7 as whole units in the 12-bit fixed point. The view focus comes back as the start
    // position of the next world map, and the trail index as it was.
    s.viewFocus = {5 << 12, 0, 7 << 12, 0};
    s.trailIndex = 9;
    ASSERT_OK(frame(*program));
    const ProgramRequest& request = game.kernel->request;
    EXPECT_EQ(request.nextProgram, ProgramId::Battle);
    // The 512 bytes are the battle setups of region 0, which the request takes as a copy of the
    // scene's record.
    EXPECT_EQ(std::memcmp(request.battleSetups.data(), &scene.encounterRegions[0], 512), 0);
    EXPECT_EQ(request.battleSoundSource, 1);
    ASSERT_TRUE(request.sharedRecord);
    EXPECT_EQ(word(state, kEntry), 0x8000 | kIsland);

    // The mark 0x8000 in the entry word sends this `create` down the return path. It also takes
    // the mark off again, so `far` below is an ordinary entry.
    std::unique_ptr<Program> back = sample::require(create());
    const WorldMapState& again = *static_cast<const WorldMapProgram&>(*back).runner().state;
    EXPECT_EQ(again.startPosition[0], 5 << 12);
    EXPECT_EQ(again.trailIndex, 9);
    EXPECT_EQ(again.returnFromBattle, 1);
    EXPECT_EQ(word(state, kEntry), kIsland);

    // A region past the scene's would be read past its end.
    const std::unique_ptr<WorldMapProgram> far = running();
    far->runner().state->exitCode = 1;
    far->runner().state->playerControl = 0;
    far->runner().request.encounterRegion = 16;
    EXPECT_EQ(frame(*far).error(), "the world map's battle is set up by encounter region 16, which its scene lacks");
}

TEST_F(WorldMapProgramFixture, TheCameraKeysPoseTheViewAndTheFixKeysReachTheStateWhenTheSettingsChange)
{
    const std::unique_ptr<WorldMapProgram> program = running();
    PlayerSettings settings = game.kernel->settings();
    settings.camera.worldMapZoom = 1.5f;
    settings.camera.worldMapTilt = 10.0f;
    settings.camera.worldMapTurn = 90.0f;
    settings.fix.worldMap.treesInDepthOrder = false;
    settings.fix.worldMap.landmarkBackAfterBattle = false;
    game.kernel->applySettings(settings);
    // New settings show from the next frame on, without the program being made anew.
    ASSERT_OK(frame(*program));
    const ViewPose& view = program->drawing()->viewPose;
    EXPECT_EQ((std::array{view.zoom, view.tilt, view.turn}), (std::array{1.5f, 10.0f, 90.0f}));
    // A quarter turn is 1,024 of the 4,096 in a full one.
    EXPECT_EQ(program->runner().state->camera.viewTurn, 1024);
    // One byte for each fix. The last is the trees' depth order, the one that changes to 1 in the
    // second half, and the first is the landmark after a battle. The two in the middle were not
    // touched here and are on.
    EXPECT_EQ(program->runner().state->fixes, (std::array<u8, 4>{0, 1, 1, 0}));

    settings.fix.worldMap.treesInDepthOrder = true;
    settings.camera.worldMapTurn = -45.0f;
    game.kernel->applySettings(settings);
    ASSERT_OK(frame(*program));
    // An eighth of a turn the other way: -45 / 360 x 4096 = -512. The angle keeps its sign and is
    // not wrapped to 3584.
    EXPECT_EQ(program->runner().state->camera.viewTurn, -512);
    EXPECT_EQ(program->runner().state->fixes, (std::array<u8, 4>{0, 1, 1, 1}));
}

TEST_F(WorldMapProgramFixture, TheMenuFadesEighteenFramesAndNeedsTheFactory)
{
    const std::unique_ptr<WorldMapProgram> program = running();
    program->runner().state->menuRequest = 1;
    // This frame only takes the request and keeps the party's place. The fade begins with the
    // frame after it.
    ASSERT_OK(frame(*program));
    EXPECT_EQ(word(state, kPositionStored), 1);
    EXPECT_EQ(program->state(), WorldMapProgramState::FadingToMenu);
    std::vector<s32> levels;
    Outcome last;
    // Stops early at a failure, so the count of 18 levels below also proves that the first 17
    // frames succeeded.
    for (s32 i = 0; i < 18 && !last.failed(); ++i) {
        last = frame(*program);
        levels.push_back(program->fade().level);
        EXPECT_EQ(program->fade().kind, 2u);
    }
    EXPECT_EQ(levels.size(), 18u);
    EXPECT_EQ(levels[0], -1);
    EXPECT_EQ(levels[1], 0);
    // Frame i has the level 8 x (i - 1), so index 16 gives 120. The last frame steps back by 8 to
    // 112, and it is also the one that would open the Menu and fails for want of a factory.
    EXPECT_EQ(levels[16], 120);
    EXPECT_EQ(levels[17], 112);
    EXPECT_EQ((last).error(), "the Menu program (mode 0, parameter 1, from the world map) is not run yet");
}

/// A Menu that ends after a given number of frames, with the order it was made for.
struct EndingMenus : MenuFactory {
    struct Menu : Program {
        explicit Menu(s32 frames) : left(frames) {}
        s32 vblanksPerFrame() const override { return 1; }
        Outcome runFrame(std::span<const PadSample>) override
        {
            --left;
            return {};
        }
        ProgramStatus status() const override
        {
            // With `left` at 3 the first two frames leave 2 and 1 and it keeps running. The third
            // leaves 0 and it asks for another program, which is how the world map learns that the
            // Menu is over.
            return left > 0 ? ProgramStatus::KeepRunning : ProgramStatus::StartRequested;
        }
        s32 left;
    };

    Result<std::unique_ptr<Program>> createMenu(Kernel&, const MenuOrder& made) override
    {
        // Kept so that the test can read what the Menu was asked for. The counter shows that it
        // was made just once, also after the fade back.
        order = made;
        ++created;
        return std::unique_ptr<Program>(std::make_unique<Menu>(3));
    }

    MenuOrder order;
    s32 created = 0;
};

TEST_F(WorldMapProgramFixture, TheMenuOpensThroughTheFactoryAndItsEndFadesBackNineteenFrames)
{
    EndingMenus menus;
    game.kernel->menuFactory = &menus;
    const std::unique_ptr<WorldMapProgram> program = running();
    program->runner().state->menuRequest = 1;
    ASSERT_OK(frame(*program));
    // The Menu is opened with its mode, the byte after it and its parameter set afresh, and the state's entry mode
    // cleared for it; the entry mode comes back when the Menu ends without a load.
    ProgramRequest& request = game.kernel->request;
    // Values that a fresh order has to overwrite. If one were merely left as it was, the tuple
    // compared below would show it.
    request.menuMode = 7;
    request.arenaToField = true;
    request.menuParameter = 9;
    state.entryMode = EntryMode::AtStart;
    for (s32 i = 0; i < WorldMapProgram::kToMenuFrames; ++i)
        ASSERT_OK(frame(*program));
    ASSERT_EQ(menus.created, 1);
    EXPECT_EQ(program->state(), WorldMapProgramState::InMenu);
    EXPECT_EQ(menus.order.mode, 0);
    EXPECT_EQ(menus.order.parameter, 1);
    EXPECT_TRUE(menus.order.byPlayersButton);
    EXPECT_EQ(std::tuple(request.menuMode, request.arenaToField, request.menuParameter), std::tuple(0, false, 1));
    EXPECT_EQ(state.entryMode, EntryMode::Ordinary);

    // The Menu's three frames, the last of which ends it.
    for (s32 i = 0; i < 3; ++i) {
        ASSERT_OK(frame(*program));
        EXPECT_EQ(program->fade().kind, 0u);
        EXPECT_EQ(program->fade().level, -1);
    }
    EXPECT_EQ(program->state(), WorldMapProgramState::FadingFromMenu);
    EXPECT_EQ(state.entryMode, EntryMode::AtStart);
    std::vector<s32> levels;
    for (s32 i = 0; i < 19; ++i) {
        // Checked before each frame, so the program may go back to running in the 19th frame and
        // not sooner.
        EXPECT_EQ(program->state(), WorldMapProgramState::FadingFromMenu) << i;
        ASSERT_OK(frame(*program));
        levels.push_back(program->fade().level);
        EXPECT_EQ(program->fade().kind, 2u);
    }
    // -1 at 19, then 8 x countdown - 16 down to countdown 3, and 16 at 2 and 1.
    std::vector<s32> expected{-1};
    // Countdown 18 gives 8 x 18 - 16 = 128 and countdown 3 gives 8. The level then rises to 16 for
    // the last two frames.
    for (s32 countdown = 18; countdown >= 3; --countdown)
        expected.push_back(8 * countdown - 16);
    expected.insert(expected.end(), {16, 16});
    EXPECT_EQ(levels, expected);
    EXPECT_EQ(program->state(), WorldMapProgramState::Running);
    EXPECT_EQ(program->status(), ProgramStatus::KeepRunning);
    EXPECT_EQ(menus.created, 1);
}

TEST_F(WorldMapProgramFixture, ASaveStateIsOfferedOnlyWhileThePartyStandsIdle)
{
    const std::unique_ptr<WorldMapProgram> program = running();
    WorldMapRunner& runner = program->runner();
    EXPECT_TRUE(runner.canSaveState());
    runner.state->camera.yaw = 0x1234;
    state.setPartySlotInGear(1, 1);
    // The save place goes into a copy of the game state, as a save state takes one from a game
    // that goes on running.
    GameState copy = state;
    runner.storeSavePlace(copy);
    EXPECT_EQ(word(copy, kPositionStored), 1);
    // The yaw's high byte 0x12 stays 0x12 under the mask 0x3F, and flipping bit 0x20 makes it
    // 0x32, so 0x1234 is stored as 0x3234.
    EXPECT_EQ(word(copy, kFacing), 0x3234);
    EXPECT_EQ(word(copy, 6206), 1);

    runner.state->trigger.windowMessage = 2;
    EXPECT_FALSE(runner.canSaveState());
    // -1 means that no message is wanted. It is put back so that the next check fails for the fade
    // alone.
    runner.state->trigger.windowMessage = -1;
    runner.state->fading = 1;
    EXPECT_FALSE(runner.canSaveState());
}

// On foot a Menu request keeps the party's place for the Menu: the position-stored word, the camera's yaw with its high
// byte masked to 0x3F and bit 0x20 flipped, and one riding word for each of the three party slots; the minimap's word
// after them is left alone. Select, and no other button, turns the minimap's bit 0 over.
TEST_F(WorldMapProgramFixture, AMenuRequestOnFootKeepsThePlaceAndTheRidingWordsAndSelectTurnsTheMinimapOver)
{
    const auto [program, runner, s] = runningProgram();
    // 0x0100 is Select. The minimap word starts at 0 and goes 1, then stays 1 for the other
    // button, then 0 and 1 again. Ending on 1 lets the later check see that the Menu request
    // leaves it alone.
    for (const auto& [pressed, minimap] : {std::pair<u16, u16>{0x0100, 1}, {0x0001, 1}, {0x0100, 0}, {0x0100, 1}}) {
        s.pad.pressed = pressed;
        ASSERT_OK(runner.checkExits());
        EXPECT_EQ(word(state, 6210), minimap) << pressed;
    }
    s.pad.pressed = 0;
    // Slots 0 and 2 ride and slot 1 does not, so the words at 6204, 6206 and 6208 must read 1, 0,
    // 1, and a mixed-up order of 0 and 1 would show.
    for (const s32 slot : {0, 1, 2})
        state.setPartySlotInGear(slot, slot != 1);
    s.camera.yaw = 0xC456;
    s.menuRequest = 1;
    ASSERT_OK(runner.checkExits());
    EXPECT_EQ(runner.request.kind, WorldMapRequestKind::Menu);
    EXPECT_EQ(word(state, kPositionStored), 1);
    // 0xC4 masked with 0x3F is 0x04, and with bit 0x20 flipped it is 0x24. The low byte 0x56 is
    // kept.
    EXPECT_EQ(word(state, kFacing), 0x2456);
    EXPECT_EQ(word(state, 6204), 1);
    EXPECT_EQ(word(state, 6206), 0);
    EXPECT_EQ(word(state, 6208), 1);
    EXPECT_EQ(word(state, 6210), 1);

    // Back from the Menu the request is cleared, the stored position let go and the world-map flag put back.
    s.worldMapFlag = 1;
    s.menuRequest = 1;
    ASSERT_OK(runner.returnFromMenu());
    EXPECT_EQ(s.menuRequest, 0);
    EXPECT_EQ(runner.request.kind, WorldMapRequestKind::None);
    EXPECT_EQ(word(state, kPositionStored), 0);
    EXPECT_EQ(s.worldMapFlag, 0);
    // The first return cleared the request, so a second one has nothing to come back from and is
    // an error.
    EXPECT_EQ(runner.returnFromMenu().error(), "the world map is not waiting on the menu");
}

// Aboard a vehicle a Menu request leaves for the field instead, by vehicle place 2 of the program's tables, and marks
// the vehicle word as left.
TEST_F(WorldMapProgramFixture, AMenuRequestAboardLeavesByTheVehiclePlace)
{
    constexpr u32 kVehiclePlaces = 0x2BBD4;
    constexpr s16 kExitX = 16100, kExitZ = 16200;
    // Places are 16 bytes each, so place 2 lies at 0x2BBD4 + 32 = 0x2BBF4. The patch comes before
    // the program is made, which reads the table from the disc.
    patchProgram(kVehiclePlaces + 2 * 16, {u16(kExitX), u16(kExitZ), 64, 48, 0x0123, 5, 0, 0});
    const auto [program, runner, s] = runningProgram();
    s.travelMode = 4;
    s.menuRequest = 1;
    ASSERT_OK(runner.checkExits());
    EXPECT_EQ(runner.request.kind, WorldMapRequestKind::Field);
    const TriggerRecord expected{kExitX, kExitZ, 64, 48, 0x0123, 5, 0, 0};
    EXPECT_EQ(std::memcmp(&runner.request.place, &expected, sizeof(expected)), 0);
    // The trigger is marked with where the place came from: kind 4 for the vehicle places, and the
    // index 2 in them.
    EXPECT_EQ(s.trigger.kind, 4);
    EXPECT_EQ(s.trigger.index, 2);
    EXPECT_EQ(word(state, kPlaceMap), 0x0123);
    EXPECT_EQ(word(state, kEntry), 5);
    EXPECT_NE(word(state, kVehicleWord) & 0x2000, 0);
}

// A place whose kind word is 3 is looked up again as the party leaves: the first record of trigger list 3 that holds
// the view focus (its edges included) and whose last word is game variable 0 becomes the place left by. A place of
// another kind is not.
TEST_F(WorldMapProgramFixture, AStoryPlaceIsLookedUpAgainInTriggerList3ByGameVariable0)
{
    constexpr u16 kStory = 77;
    for (const auto& [kind, story, map] :
         {std::tuple<u16, u16, u16>{3, kStory, 0x0202}, {3, kStory + 1, 0x0101}, {0, kStory, 0x0101}}) {
        SCOPED_TRACE(concat("kind ", kind, ", story ", story));
        const auto [program, runner, s] = runningProgram();
        // The first record reaches from 40 to 49 and misses the focus at 50, though its story word
        // fits. The second has no size and starts at 50, so it holds the focus just because edges
        // count.
        runner.scene->triggerLists[3] =
            std::vector<TriggerRecord>{{40, 40, 9, 9, 0x0303, 3, 0, kStory}, {50, 50, 0, 0, 0x0202, 2, 0, kStory}};
        state.setVariable(0, story);
        s.viewFocus = {50 << 12, 0, 50 << 12, 0};
        s.trigger.place = {0, 0, 100, 100, 0x0101, 1, 0, kind};
        s.trigger.present = 1;
        s.exitCode = 0;
        s.playerControl = 0;
        ASSERT_OK(runner.checkExits());
        EXPECT_EQ(word(state, kPlaceMap), map);
        // Kind 3 and index 1 name the list and the record that replaced the place. Where the story
        // or the kind does not fit, both stay -1 and the first place's map 0x0101 is written.
        EXPECT_EQ(s.trigger.kind, map == 0x0202 ? 3 : -1);
        EXPECT_EQ(s.trigger.index, map == 0x0202 ? 1 : -1);
    }
}

// A Menu request waits for no fade: while the screen fades it is dropped, and the Menu does not open.
TEST_F(WorldMapProgramFixture, AMenuRequestDuringTheFadeIsDropped)
{
    const auto [program, runner, s] = runningProgram();
    s.fading = 1;
    s.menuRequest = 1;
    ASSERT_OK(runner.checkExits());
    EXPECT_EQ(runner.request.kind, WorldMapRequestKind::None);
    // Dropped and not put off: with the request back at 0, the Menu does not open once the fade is
    // over either.
    EXPECT_EQ(s.menuRequest, 0);
    EXPECT_EQ(word(state, kPositionStored), 0);
}

// The gears are not boarded while the screen fades, a Menu request waits, a trigger's message is wanted, the player
// has no control or an encounter is due.
TEST_F(WorldMapProgramFixture, TheTravelButtonsDoNothingWhileTheWorldMapIsBusy)
{
    const auto [program, runner, s] = runningProgram();
    const std::array<std::pair<const char*, void (*)(WorldMapState&, s32)>, 5> busy{{
        {"fading", [](WorldMapState& w, s32 on) { w.fading = static_cast<u8>(on); }},
        {"a Menu request", [](WorldMapState& w, s32 on) { w.menuRequest = on; }},
        {"a message", [](WorldMapState& w, s32 on) { w.trigger.windowMessage = static_cast<s16>(on ? 2 : -1); }},
        {"no control", [](WorldMapState& w, s32 on) { w.playerControl = static_cast<u8>(!on); }},
        {"an encounter due", [](WorldMapState& w, s32 on) { w.encounters.due = on; }},
    }};
    for (const auto& [what, set] : busy) {
        set(s, 1);
        // Set anew for each cause, because `toggleGears` takes the pair even when it may not act.
        s.l2r2NewlyHeld = 1;
        runner.toggleGears();
        // The first member is the one to look at, as he has a gear and would board it if the cause
        // did not hold him back.
        EXPECT_EQ(s.partyMemberInGear(0), 0) << what;
        set(s, 0);
    }
}

// In the wild an encounter that is due starts a battle, the riding words kept for it; while a trigger's message is
// wanted none starts, nor on the village's tame grass, where the regions pick nobody. Either way the due count is
// spent.
TEST_F(WorldMapProgramFixture, ADueEncounterStartsABattleUnlessAMessageIsWanted)
{
    for (const auto& [message, wild] : {std::pair{true, true}, {false, false}, {false, true}}) {
        SCOPED_TRACE(concat(message ? "a message wanted" : "no message", wild ? " in the wild" : " in the village"));
        const auto [program, runner, s] = runningProgram();
        state.setPartySlotInGear(0, 1);
        const s32 z = wild ? test::island::kWildEdgeZ - 100 : test::island::kVillageZ + 120;
        s.viewFocus = {test::island::kVillageX << 12, 0, z << 12, 0};
        s.trigger.nameMessage = static_cast<s16>(message ? 3 : -1);
        // A due encounter need not pick a battle, so one try would prove little. The loop makes up
        // to 64 and stops at the first battle, which takes the player's control. In the two cases
        // without a battle the 64 tries run out.
        for (s32 tries = 0; tries < 64 && s.playerControl; ++tries) {
            s.encounters.due = 1;
            ASSERT_OK(runner.checkExits());
            EXPECT_EQ(s.encounters.due, 0);
        }
        const bool battle = wild && !message;
        EXPECT_EQ(s.playerControl, battle ? 0 : 1);
        EXPECT_EQ(runner.request.kind, battle ? WorldMapRequestKind::Battle : WorldMapRequestKind::None);
        if (battle) {
            EXPECT_EQ(s.exitCode, 1);
            EXPECT_EQ(runner.request.encounterRegion, 1);
            // The first member was put in his gear above, and the battle keeps that in the first
            // riding word.
            EXPECT_EQ(word(state, 6204), 1);
        }
    }
}

// With the no-place-update flag the world map leaves for the field with the place words as they stand, and needs no
// place's record to do so.
TEST_F(WorldMapProgramFixture, ALeaveWithoutPlaceUpdateKeepsThePlaceWords)
{
    const auto [program, runner, s] = runningProgram();
    state.setBlockWord(kPlaceMap, 0x0042);
    // The trigger's record is left unset on purpose: without this flag the same leave would fail
    // for want of one.
    s.noPlaceUpdate = 1;
    s.exitCode = 0;
    s.playerControl = 0;
    ASSERT_OK(runner.checkExits());
    EXPECT_EQ(runner.request.kind, WorldMapRequestKind::Field);
    EXPECT_EQ(word(state, kPlaceMap), 0x0042);
    EXPECT_EQ(state.variable(2), s.placeIndex + 1024);
    EXPECT_EQ(runner.phase, WorldMapPhase::Ended);
}

// L2 and R2 newly held board the gears or leave them, and the pair is taken once whether or not it may act.
TEST_F(WorldMapProgramFixture, TheTravelButtonsBoardTheGearsOrLeaveThemAndAreTakenOnce)
{
    const auto [program, runner, s] = runningProgram();
    s.worldMapFlag = 1;
    s.l2r2NewlyHeld = 1;
    runner.toggleGears();
    EXPECT_EQ(s.l2r2NewlyHeld, 0);
    EXPECT_EQ(s.partyMemberInGear(0), 0);
    s.worldMapFlag = 0;
    // The first pass boards and the second leaves. The riding word lags one step behind: it reads
    // 0 after boarding and 1 after leaving.
    for (const u8 riding : {1, 0}) {
        s.l2r2NewlyHeld = 1;
        runner.toggleGears();
        EXPECT_EQ(s.l2r2NewlyHeld, 0);
        EXPECT_EQ(s.partyMemberInGear(0), riding);
        EXPECT_EQ(s.partyMemberInGear(1), 0) << "the second member has no gear";
        EXPECT_EQ(word(state, 6204), 1 - riding) << "the riding words keep the bytes from before";
    }
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

TEST(WorldMapView, TakesTheViewControlWithinItsBounds)
{
    struct Case {
        ViewPose from;
        WorldMapViewInput input;
        ViewPose to;
    };
    // Zoom stays within 0.5 and 2, and a positive input lowers it. Tilt stays within -10 and 20,
    // so 15 + 10 stops at 20. Turn wraps instead: 170 + 20 = 190 becomes -170, and -170 - 10 =
    // -180 becomes 180. A reset gives the plain view whatever else is pressed, here a turn of 5.
    const Case cases[] = {
        {{1.0f, 0, 0}, {.zoom = 1.0f}, {0.5f, 0, 0}},     {{0.5f, 0, 0}, {.zoom = 1.0f}, {0.5f, 0, 0}},
        {{1.0f, 0, 0}, {.zoom = -3.0f}, {2.0f, 0, 0}},    {{1.0f, 15, 0}, {.tilt = 10}, {1.0f, 20, 0}},
        {{1.0f, 0, 0}, {.tilt = -30}, {1.0f, -10, 0}},    {{1.0f, 0, 170}, {.turn = 20}, {1.0f, 0, -170}},
        {{1.0f, 0, -170}, {.turn = -10}, {1.0f, 0, 180}}, {{2.0f, 20, 90}, {.turn = 5, .reset = 1}, {1.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        const ViewPose to = c.from.applyInput(c.input);
        EXPECT_FLOAT_EQ(to.zoom, c.to.zoom);
        EXPECT_FLOAT_EQ(to.tilt, c.to.tilt);
        EXPECT_FLOAT_EQ(to.turn, c.to.turn);
    }
    EXPECT_EQ((ViewPose{1.0f, 0, 90}).turnAngle(), 1024);
    // A negative turn stays negative, the same value the camera's `viewTurn` gets from the
    // settings.
    EXPECT_EQ((ViewPose{1.0f, 0, -45}).turnAngle(), -512);
}

} // namespace
} // namespace corvath
