/*
 * Feeds battle event operations and show routines to a rigged battle and checks the objects,
 * files, sound calls and stop codes they leave. Most tests go through run, which hands one
 * operation straight to the machine; results that take time are reached by stepping frames until
 * the request stack is empty or a listener is gone. Event objects, voice sets and effect files
 * come from small archives and discs built in the tests, which the show reaches through pointers,
 * so these locals have to outlive the operations that use them. Several tests follow a file's
 * lifetime: it must stay while a sprite or a waiting image still uses it and go afterwards.
 */
#include "ShowFixture.h"

#include "gears/packs/BattleModelFiles.h"

#include "BattleFileFixtures.h"
#include "battle/support/ScriptFixture.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/objects/ModelFiles.h"

#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "battle/data/BattleEventObjects.h"
#include "graphics/vram/VramStream.h"

#include <gmock/gmock.h>

#include <cstring>
#include <map>

namespace corvath {
namespace {

using test::ShowRig;
using ::testing::Contains;
using ::testing::ElementsAre;

// GoogleTest builds a new fixture for each test, so stops, slots and loaded files do not carry
// over. Tests that go through a table of cases make a ShowRig per case for the same reason.
struct ShowEventFixture : ShowRig, ::testing::Test {
    // Operands left out are zero, so run(28) passes five zeros and a shorter list is filled up
    // with them.
    void run(u8 operation, std::array<u16, 5> operands = {}) { machine.runEventOp({operation, 0, operands}); }
};

TEST_F(ShowEventFixture, OperationsZeroToThirtyTwoStopOnlyWhereTheyLackWhatTheyName)
{
    // Operation 4 asks for the second bank, which a battle without sprite sources lacks.
    std::map<u8, StopCode> stops{{4, StopCode::BattleFileMissing},  {5, StopCode::ShowFault},
                                 {9, StopCode::EventMusic},         {10, StopCode::EventMusic},
                                 {11, StopCode::EventMusic},        {12, StopCode::EventMusic},
                                 {14, StopCode::NoEventEffects},    {15, StopCode::NoEventEffects},
                                 {23, StopCode::BattleFileMissing}, {25, StopCode::ShowFault}};
    // The rig is new for each operation, so a stop left by one cannot be taken for the next one's.
    // The fighter stands in slot 3 because the first two operands are both 3, which gives
    // operations that name a slot an object to find.
    for (u8 operation = 0; operation <= 33; ++operation) {
        ShowRig rig;
        rig.fighter(3, 500, 0);
        rig.machine.runEventOp({operation, 0, {3, 3, 0, 0, 0}});
        // contains is asked first because operator[] would insert a value-initialised stop code
        // for an operation that is not listed.
        const StopCode expected = stops.contains(operation) ? stops[operation] : StopCode::None;
        EXPECT_EQ(rig.stop(), expected) << int(operation);
        if (expected == StopCode::BattleFileMissing) {
            EXPECT_NE(rig.message(), "") << "operation " << int(operation) << " names no file";
        }
    }
}

TEST_F(ShowEventFixture, AShakeTakesItsOffsetsInTheOrderXYZAndItsStepsLast)
{
    // From rest toward 8 in four steps, an axis shows 2 at the start.
    run(1, {8, 0, 8, 4, 0});
    // The operands are x 8, y 0, z 8 and then 4 steps. The output already holds the first step, 8
    // / 4 = 2, before any frame has run.
    EXPECT_EQ(machine.screenShake.tween.target, (ShortVector{8, 0, 8}));
    EXPECT_EQ(machine.screenShake.tween.output, (ShortVector{2, 0, 2}));
    // The step count of 4 is held as 8 total frames, twice the operand.
    EXPECT_EQ(machine.screenShake.tween.totalFrames, 8);
}

TEST_F(ShowEventFixture, AnEventAnimationTellsTheRulesWhenItEndsAndChoosesTheIdle)
{
    SpriteObject& actor = fighter(3, 500, 0);
    // Set by hand, so that its return to 0 further down shows that the end of the animation
    // reached the rules.
    kernel->script.performancePending[3] = 1;
    run(16, {3, 1, 0, 0, 0});
    EXPECT_EQ(actor.animation, 1);
    EXPECT_EQ(actor.chainedAnimation, 1);
    EXPECT_EQ(machine.slots.actionNumber, 1);
    run(16, {3, 6, 0, 0, 0});
    EXPECT_EQ(actor.chainedAnimation, -1) << "255: no idle";
    EXPECT_EQ(actor.scriptCallback, &show.doneListener);
    // The listener takes itself off when animation 6 ends, so the pending byte is read only after
    // the callback is null. Reading it straight after run would still find 1.
    ASSERT_TRUE(framesUntil([&] { return actor.scriptCallback == nullptr; }));
    EXPECT_EQ(kernel->script.performancePending[3], 0);

    // No fighter was put in slot 5, so the operation has nothing to animate and must stop instead
    // of passing over it.
    run(16, {5, 6, 0, 0, 0});
    EXPECT_EQ(stop(), StopCode::MissingSlotObject);
}

TEST_F(ShowEventFixture, WalksAndRunsSteerToTheirTarget)
{
    // The walker starts at x 500, z 0. The walk's second operand is the target's x and its fourth
    // the target's z, so keeping x at 500 makes the way run purely along z.
    SpriteObject& walker = fighter(3, 500, 0);
    run(20, {3, 500, 0, 800, 0});
    EXPECT_EQ(walker.variables.targetPoint().z, 800);
    EXPECT_EQ(walker.animation, 2);
    // Angles here fit 4096 units to a turn: toward -x is 2048, half a turn, as the event attack
    // test further down checks, and toward +z is 3072, three quarters.
    EXPECT_EQ(walker.moveAngle, 3072) << "toward +z";
    EXPECT_EQ(walker.scriptCallback, &show.doneListener);
    run(21, {3, 100, 0, 0, 0});
    EXPECT_EQ(walker.animation, 3);
    EXPECT_EQ(walker.variables.targetPoint().x, 100);

    // Delay and frame are made nonzero first, so the zeros checked below can only come from
    // operation 18.
    walker.variables.setDelay(9);
    walker.frame = 1;
    run(18, {3, 0, 0, 0, 0});
    EXPECT_EQ(walker.variables.delay(), 0);
    EXPECT_EQ(walker.frame, 0);
}

TEST_F(ShowEventFixture, EventObjectsNeedTheirRecordsAndTheirRemovalFreesTheCamera)
{
    // Held by hand with no event object loaded. Closing the empty place 2 must not let go of a
    // camera that something else may be holding.
    machine.camera.held = true;
    run(7, {2, 0, 0, 0, 0});
    EXPECT_TRUE(machine.camera.held) << "no object, no change";
    // The first operand is the place that the object is kept under, and 16 lies past the last one.
    run(5, {16, 0, 0, 0, 0});
    EXPECT_EQ(message(), "a battle event loads an object past its records");
}

/// An archive of one object, four bytes in: a sprite of one frame whose animation 0 cycles.
BattleEventObjects oneObjectArchive()
{
    BattleEventObjects objects;
    Bytes packed = sample::packLzss(sample::writeSpriteFile({{sample::SpriteAnimationArt::cycle({{1}}, 2)},
                                                             {sample::SpriteFrameArt::standing({8, 8})},
                                                             {std::vector<Colour15>(16)},
                                                             {}}));
    // The offset has to equal the length of the four leading bytes written next; if that lead
    // grows, the offset must grow with it, or the unpacker starts in the wrong place.
    objects.objectOffsets = {4};
    objects.archive = {1, 0, 0, 0};
    objects.archive.insert(objects.archive.end(), packed.begin(), packed.end());
    // Sixteen zero bytes follow the packed object, so the archive runs on past its end.
    objects.archive.resize(objects.archive.size() + 16);
    return objects;
}

TEST_F(ShowEventFixture, AnEventObjectIsLoadedAnimatedAndDropped)
{
    const BattleEventObjects objects = oneObjectArchive();
    // The show keeps only the address, so the archive must stay alive while operations 5 to 7 run.
    show.eventObjects = &objects;
    // Place 3 gets the archive's object 0: the first operand picks the place, the second the
    // object.
    run(5, {3, 0, 0, 0, 0});
    ASSERT_EQ(stop(), StopCode::None);
    ASSERT_NE(show.eventSprites[3], nullptr);
    EXPECT_TRUE(machine.camera.held);
    EXPECT_EQ(show.eventObjectFiles.size(), 1u);
    run(6, {3, 0, 0, 0, 0});
    EXPECT_EQ(show.eventSprites[3]->animation, 0);
    run(7, {3, 0, 0, 0, 0});
    EXPECT_EQ(show.eventSprites[3], nullptr);
    EXPECT_FALSE(machine.camera.held);
    EXPECT_EQ(machine.camera.returnMode, 1);

    run(5, {4, 0, 0, 0, 0});
    // The show is not told of this. Its stored pointer for place 4 may now lead to the object that
    // took over the pool entry, so closing by pointer alone could drop a stranger and free the
    // camera. Held staying true shows that the close did nothing.
    machine.sprites.destroyObject(*show.eventSprites[4]); // its script ended it
    machine.slots.makeFreeObject(file, {0, 0, 0});        // and the pool made another in its place
    run(7, {4, 0, 0, 0, 0});
    EXPECT_TRUE(machine.camera.held) << "an object that is gone is not dropped again";
}

TEST_F(ShowEventFixture, AnEventThatOpensAndClosesItsObjectWithoutEndHoldsOneFile)
{
    // The event's script opens object 0 as its record 14, closes it and jumps back, a pass a frame.
    corvath::testing::ScriptFixture script;
    // Script operation 53 opens the object and 54 closes it; operation 1 with word 0 jumps to the
    // start, so the script never reaches an end.
    script.load(corvath::testing::Code{}.op(53).imm(1).imm(0).op(54).imm(1).op(1).word(0));
    script.kernel.startScriptRun();
    const BattleEventObjects objects = oneObjectArchive();
    show.eventObjects = &objects;
    // The rig may have registered files of its own, so growth is measured from this count and not
    // from zero.
    const size_t writableBefore = machine.slots.writableFiles.size();
    u32 opened = 0;
    for (int pass = 0; pass < 300; ++pass) {
        script.more(1);
        // The script runs in its own fixture with its own stage, so the operations it queued are
        // carried over to this rig's machine by hand.
        for (const EventOpRecord& op : script.stage.eventOps) {
            opened += op.operation == 5;
            machine.runEventOp(op);
        }
        // Without this the next pass would run the old operations again along with the new ones.
        script.stage.eventOps.clear();
        frame();
        // An image still waiting to be written keeps its file alive. Each pass therefore publishes
        // its frame; otherwise dropped files could pile up and the limit of one below would not
        // hold.
        machine.sprites.flushFrameChanges();
        machine.sprites.flushImages(machine.vram);
    }
    ASSERT_FALSE(script.kernel.failed());
    ASSERT_EQ(stop(), StopCode::None) << message();
    // Guards the limits that follow, which would also pass if the script had opened nothing. The
    // bound sits below the 300 passes so that a few may go by without an open.
    EXPECT_GE(opened, 250u) << "the script loops";
    EXPECT_LE(show.eventObjectFiles.size(), 1u);
    EXPECT_LE(machine.slots.writableFiles.size(), writableBefore + 1);
}

TEST_F(ShowEventFixture, AnEventObjectsFileLivesWhileAnythingShowsItAndAReopenedObjectPlays)
{
    const BattleEventObjects objects = oneObjectArchive();
    show.eventObjects = &objects;
    // What the object's script does over a few frames: its animation waits two steps a frame, and again.
    const auto playing = [&] {
        std::vector<std::pair<s32, u32>> steps;
        run(6, {14, 0, 0, 0, 0});
        for (int step = 0; step < 4; ++step) {
            frame();
            const SpriteObject* sprite = show.eventSprite(14);
            steps.emplace_back(sprite ? sprite->variables.delay() : -1, sprite ? sprite->pc : 0);
        }
        return steps;
    };
    run(5, {14, 0, 0, 0, 0});
    ASSERT_EQ(show.eventObjectFiles.size(), 1u);
    const SpriteFile& first = show.eventObjectFiles[0].file->sprite;
    const auto firstSteps = playing();
    // The wait of 2 given to the cycle in oneObjectArchive shows first as 2, then counts down to
    // 1.
    EXPECT_EQ(firstSteps[0].first, 2);
    EXPECT_EQ(firstSteps[1].first, 1);
    // Its script queued an image from its file this frame, which is written when the frame is published.
    machine.sprites.queueImage(VramRect::of(0, 0, 4, 1), &first, 0);

    // Dropped with that image still to be written, the file stays until the image is.
    run(7, {14, 0, 0, 0, 0});
    ASSERT_EQ(show.eventObjectFiles.size(), 1u);
    EXPECT_THAT(machine.slots.writableFiles, Contains(&first));
    // Writing the image ends the first reason to keep the file. The viewer made next becomes the
    // second one, before anything has had a chance to release the file.
    machine.sprites.flushImages(machine.vram);

    // Another object still shows the file, so the next open keeps it beside its own.
    SpriteObject& viewer = machine.slots.makeFreeObject(first, {0, 0, 0});
    // Files that nothing uses are let go when an event opens or closes an object. The viewer still
    // shows the first file, so this open leaves two: the old one at index 0 and the new one after
    // it.
    run(5, {14, 0, 0, 0, 0});
    ASSERT_EQ(show.eventObjectFiles.size(), 2u);
    EXPECT_EQ(&show.eventObjectFiles[0].file->sprite, &first);
    machine.slots.dropObject(viewer);
    run(7, {14, 0, 0, 0, 0});
    EXPECT_TRUE(show.eventObjectFiles.empty()) << "once nothing shows them they go";
    // The file is gone by now, so first serves only for its address here and must not be read.
    EXPECT_THAT(machine.slots.writableFiles, ::testing::Not(Contains(&first)));

    // Opened again, the object plays from its new file as the first did.
    run(5, {14, 0, 0, 0, 0});
    ASSERT_NE(show.eventSprite(14), nullptr);
    EXPECT_TRUE(machine.camera.held);
    // Equal delays and script positions show that the reopened object starts afresh and keeps
    // nothing from the earlier run.
    EXPECT_EQ(playing(), firstSteps);
    ASSERT_EQ(show.eventObjectFiles.size(), 1u);
    EXPECT_EQ(show.eventSprite(14)->animFile, &show.eventObjectFiles[0].file->sprite);
    EXPECT_THAT(machine.slots.writableFiles, Contains(show.eventSprite(14)->animFile));

    // An object that its own script ended is not dropped, but its file goes at the next open all the same.
    machine.sprites.destroyObject(*show.eventSprite(14));
    run(7, {14, 0, 0, 0, 0});
    // The close before this found no object to drop. The open itself has to clear out the old
    // file, which leaves the count at 1 and not 2.
    run(5, {14, 0, 0, 0, 0});
    EXPECT_EQ(show.eventObjectFiles.size(), 1u);
    EXPECT_EQ(stop(), StopCode::None) << message();
}

TEST(ShowEvents, AnEventObjectThatCannotBeReadStopsTheShowSayingWhy)
{
    // The archive holds one object, four bytes in: a packed run of zeros, which is no sprite.
    BattleEventObjects objects;
    const Bytes packed = sample::packLzss(Bytes(16, 0));
    objects.objectOffsets = {4};
    objects.archive = {1, 0, 0, 0};
    objects.archive.insert(objects.archive.end(), packed.begin(), packed.end());
    const struct Case {
        u16 object;
        // Object 1 is past an archive of one and fails before any unpacking. Object 0 unpacks but
        // is no sprite; its expected text ends at the colon because the reader's own reason
        // follows, and only the start is compared.
        const char* message;
    } cases[] = {{1, "a battle event names object 1, past its archive"}, {0, "battle event object 0: "}};
    for (const Case& c : cases) {
        ShowRig rig;
        rig.show.eventObjects = &objects;
        rig.machine.runEventOp({5, 0, {3, c.object, 0, 0, 0}});
        EXPECT_EQ(rig.stop(), StopCode::BattleFileMissing) << c.object;
        EXPECT_THAT(rig.message(), ::testing::StartsWith(c.message));
    }
}

TEST_F(ShowEventFixture, DoneBytesAreClearedOnTheSlotsInUse)
{
    // Slot 2 is in use and signalled, while slot 4 is signalled without being marked in use. Only
    // the first may be cleared, so slot 4 shows that the operation looks at inUse.
    machine.objects.slots[2].inUse = 1;
    machine.objects.slots[2].signalled = 1;
    machine.objects.slots[4].signalled = 1;
    run(28);
    EXPECT_EQ(machine.objects.slots[2].signalled, 0);
    EXPECT_EQ(machine.objects.slots[4].signalled, 1);
}

TEST_F(ShowEventFixture, AVoicePlaysToItsEndAndItsSetGoesAgain)
{
    sample::DiscBuilder builder;
    // Twenty bytes, under the 22 needed to hold a set id, so the show has to go on without one.
    Bytes shortSet(20, 1);
    builder.addFile(45, 40, shortSet);
    builder.addFile(45, 41, Bytes(64, 2));
    builder.addFile(45, 42, Bytes(64, 3));
    sample::OpenedDisc disc = builder.open();
    BattleEventObjects objects;
    objects.voiceDisc = &disc.image;
    objects.voiceIndex = &disc.index;
    // The low half is the set's first file, 40, and the high half its first voice, 300. Voice 1 of
    // set 2 is therefore 300 + 1 = 301.
    objects.voiceSets[2] = 40 | 300u << 16;
    show.eventObjects = &objects;
    sound.calls.clear();
    sound.playing = true;
    run(25, {2, 1, 0, 0, 0});
    EXPECT_EQ(show.voiceId, 301u) << "a first file shorter than 22 bytes gives no set id";
    EXPECT_THAT(sound.calls, Contains("playEffect 301"));
    EXPECT_EQ(show.requestStack.count, 1);
    // The sound still plays, so the request must stay on the stack; taking the set away now would
    // cut the voice off.
    show.runRequestRoutines();
    EXPECT_EQ(show.requestStack.count, 1);
    sound.playing = false;
    // Cleared again so that ElementsAre sees only the calls made at the end, which it requires in
    // this order and with no others.
    sound.calls.clear();
    show.runRequestRoutines();
    EXPECT_EQ(show.requestStack.count, 0);
    EXPECT_THAT(sound.calls, ElementsAre("removeEffectSet", "releaseSecondBank"));

    run(25, {11, 0, 0, 0, 0});
    EXPECT_EQ(message(), "a battle event plays a voice set past the program's table");
}

TEST_F(ShowEventFixture, AnEffectFileIsReadItsImagesPlacedAndTheOldAttackFileLivesWhileShown)
{
    const auto disc = test::battleFilesDisc();
    const BattleSpriteSources sources = loadBattleEffects(disc.image, disc.index).value();
    machine.setup.spriteSources = &sources;
    giveAttackFile(0);
    BattleSpriteFile* old = show.attackFile.get();
    SpriteObject& viewer = fighter(3, 500, 0);
    // This pointer into the old file is what keeps it: the load must move the file to
    // retiredAttackFiles instead of freeing it, and old stays valid for the comparisons below.
    viewer.alternativeFile = &old->sprite;
    show.runRoutine(ShowRoutineKind::LoadEffectFile, 0);
    // The load is carried on by a request over later frames, so the new file is looked at only
    // once the stack is empty.
    ASSERT_TRUE(framesUntil([&] { return show.requestStack.count == 0; }));
    EXPECT_EQ(stop(), StopCode::None);
    EXPECT_TRUE(show.attackFileReady);
    ASSERT_NE(show.attackFile, nullptr);
    EXPECT_NE(show.attackFile.get(), old);
    ASSERT_EQ(show.retiredAttackFiles.size(), 1u);
    EXPECT_EQ(show.retiredAttackFiles[0].get(), old);
    EXPECT_THAT(machine.slots.writableFiles, Contains(&show.attackFile->sprite));

    // No frames are stepped here: the missing model tables stop the show within the call itself.
    show.runRoutine(ShowRoutineKind::LoadEffectFile, 227);
    EXPECT_EQ(stop(), StopCode::BattleFileMissing) << "effect 227 wants the special image block";
    EXPECT_EQ(message(), "the battle's objects have no model tables");
}

TEST_F(ShowEventFixture, AnEffectFileThatCannotBeReadStopsTheShowWithTheReadsReason)
{
    const auto disc = test::battleFilesDisc();
    const BattleSpriteSources sources = loadBattleEffects(disc.image, disc.index).value();
    machine.setup.spriteSources = &sources;
    show.runRoutine(ShowRoutineKind::LoadEffectFile, 6);
    // A failed read must also empty the request stack, or this wait would never be met.
    ASSERT_TRUE(framesUntil([&] { return show.requestStack.count == 0; }));
    EXPECT_EQ(stop(), StopCode::BattleFileMissing);
    EXPECT_EQ(message(), "the disc has no battle effect 6");
}

TEST_F(ShowEventFixture, EffectImagesThatAreNoImageStreamStopTheShowNamingTheEffect)
{
    // Effect 0's images are one block of no width.
    Bytes images(2 * kVramStreamSectorSize, 0);
    const VramStreamHeader header{.width = 0, .blockCount = 1, .sectorCount = 1};
    // The header overwrites the start of the zeroed bytes and the rest stays zero. The message
    // checked below joins the effect's name to the stream reader's own reason.
    std::memcpy(images.data(), &header, sizeof header);
    const auto disc = test::battleFilesDisc(2 * 2 + 32, 16, images);
    const BattleSpriteSources sources = loadBattleEffects(disc.image, disc.index).value();
    machine.setup.spriteSources = &sources;
    show.runRoutine(ShowRoutineKind::LoadEffectFile, 0);
    ASSERT_TRUE(framesUntil([&] { return show.requestStack.count == 0; }));
    EXPECT_EQ(stop(), StopCode::BattleFileMissing);
    EXPECT_EQ(message(), "battle effect 0's images: VRAM stream block is 0 units wide");
}

TEST_F(ShowEventFixture, EffectTwoTwentySevenFirstSavesTheGearsStripsInTheirHoldingPlaces)
{
    // The special image block lists the strips where the objects' tables put the party gears' models.
    GearModelFiles files;
    // Each place packs x in the low half and y in the high half, so 128 | 256 << 16 is x 128, y
    // 256, and plain 64 is x 64, y 0. These must agree with listed below.
    files.tables.partyPlaces = {64, 128 | 256u << 16, 192};
    machine.objects.modelFiles = &files;
    const std::array<std::array<u16, 2>, 3> listed{{{64, 0}, {128, 256}, {192, 0}}};
    const std::array<u16, 3> holdingX{640, 576, 512};
    for (u16 strip = 0; strip < 3; ++strip) {
        const std::array<u16, 1> mark{static_cast<u16>(100 + strip)};
        // The mark goes 63 across and 255 down, the last unit of a strip 64 wide and 256 high, so
        // a copy that falls short in either direction misses it. The values 100 to 102 tell the
        // strips apart.
        machine.writeVramRow({static_cast<u16>(listed[strip][0] + 63), static_cast<u16>(listed[strip][1] + 255), 1, 1},
                             mark);
    }
    // The marks are read back without stepping a frame, so the strips must already be copied when
    // this call returns.
    show.runRoutine(ShowRoutineKind::LoadEffectFile, 227);
    for (u16 strip = 0; strip < 3; ++strip) {
        std::array<u16, 1> read{};
        // The holding places start at row 256, so the strip that came from row 0 at x 64 has its
        // mark at x 703, y 511.
        machine.readVramRect({static_cast<u16>(holdingX[strip] + 63), 256 + 255, 1, 1}, read);
        EXPECT_EQ(read[0], 100 + strip) << strip;
    }
}

TEST(ShowEvents, AfterAFormChangeTheOtherPartyGearsLoadTheirModelsAgain)
{
    struct Case {
        u8 transformMode;
        std::array<u8, 3> inGear, characters;
        std::vector<u32> loaded;
    };
    const Case cases[] = {
        {1, {1, 0, 1}, {0, 1, 17}, {0}},   // the whole party; on foot or past character 16 none
        {2, {1, 1, 1}, {0, 1, 2}, {1, 2}}, // all but the performer, slot 0
        {0, {1, 1, 1}, {0, 1, 2}, {}},     // no form change
    };
    for (const Case& c : cases) {
        ShowRig rig;
        rig.fighter(0, 100, 0);
        // The performer is slot 0. Mode 2 leaves it out and mode 1 does not, which is why the
        // first case loads slot 0 and the second loads slots 1 and 2.
        rig.machine.slots.actorObject = rig.machine.slots.slotObject(0);
        for (u32 slot = 0; slot < 3; ++slot) {
            rig.kernel->places[slot].inGear = c.inGear[slot];
            rig.kernel->places[slot].id = c.characters[slot];
        }
        rig.show.transformMode = c.transformMode;
        rig.show.runRoutine(ShowRoutineKind::RefreshPartyGears);
        // Stops as soon as a load task appears. Where none is expected all four frames run, which
        // gives a wrong load time to show itself.
        for (int frame = 0; frame < 4 && rig.machine.objects.gearLoadTasks.empty(); ++frame)
            rig.frame();
        std::vector<u32> loaded;
        for (const auto& task : rig.machine.objects.gearLoadTasks) {
            loaded.push_back(task->slot());
            rig.machine.sprites.removeTask(*task); // the rig has no model files to read
        }
        EXPECT_EQ(loaded, c.loaded) << int{c.transformMode};
        EXPECT_EQ(rig.machine.objects.gearLoadsPending, static_cast<s32>(c.loaded.size()));
        u8 again = 0;
        // One bit per slot: slots 1 and 2 give 2 | 4 = 6, slot 0 alone gives 1, and no loads give
        // 0.
        for (const u32 slot : c.loaded)
            again = static_cast<u8>(again | 1u << slot);
        EXPECT_EQ(rig.machine.objects.reloadedGears, again) << "each takes its own place again";
        if (c.loaded.empty())
            continue;
        EXPECT_NE(rig.show.requestStack.count, 0) << "it waits while the models load";
        // The load tasks were removed above, so nothing would count this down. Setting it to 0
        // plays the part of finished loads, and one more frame must let the routine end and clear
        // the mode.
        rig.machine.objects.gearLoadsPending = 0;
        EXPECT_TRUE(rig.frame());
        EXPECT_EQ(rig.show.transformMode, 0);
        EXPECT_EQ(rig.stop(), StopCode::None);
    }
}

TEST_F(ShowEventFixture, AnEventAttackTurnsTheAttackerToItsTarget)
{
    SpriteObject& attacker = fighter(3, 500, 0);
    SpriteObject& target = fighter(0, 100, 0);
    // Slot 3 attacks slot 0 with animation 6. The target stands at x 100 and the attacker at 500,
    // so the attacker must face -x, which is 2048.
    run(22, {3, 0, u16(6), 0, 0});
    EXPECT_EQ(machine.slots.targets[0], &target);
    EXPECT_EQ(machine.slots.targets[1], nullptr);
    EXPECT_EQ(attacker.target, &target);
    EXPECT_EQ(attacker.facing, 2048);
    EXPECT_EQ(attacker.animation, 6);
    EXPECT_EQ(attacker.scriptCallback, &show.doneListener);
    EXPECT_EQ(machine.slots.actionNumber, 1);
    // Slot 9 holds no fighter, so an attack with a valid attacker still stops when its target is
    // missing.
    run(22, {3, 9, 6, 0, 0});
    EXPECT_EQ(stop(), StopCode::MissingSlotObject);
}

TEST_F(ShowEventFixture, AnAttackAtEveryoneCastsItsEffectOverEveryFighter)
{
    const auto disc = test::battleFilesDisc();
    const BattleSpriteSources sources = loadBattleEffects(disc.image, disc.index).value();
    machine.setup.spriteSources = &sources;
    SpriteObject& caster = fighter(3, 500, 0);
    SpriteObject& first = fighter(0, 100, 0);
    SpriteObject& second = fighter(1, 100, 80);
    machine.slots.actorObject = &caster;
    run(23, {3, 0, 0, 0, 0});
    EXPECT_EQ(caster.animation, 17);
    ASSERT_TRUE(framesUntil([&] { return show.requestStack.count == 0; }));
    EXPECT_EQ(stop(), StopCode::None);
    // The three are the fighters in slots 3, 0 and 1, so the caster counts among the targets.
    EXPECT_EQ(machine.slots.targetCount, 3);
    EXPECT_EQ(first.target, &caster);
    EXPECT_EQ(second.target, &caster);
    EXPECT_EQ(caster.alternativeFile, &show.attackFile->sprite);
    EXPECT_EQ(caster.scriptCallback, &show.stepListener);
    EXPECT_THAT(sound.calls, Contains("setSongVolume 96 120"));
    EXPECT_FALSE(machine.sprites.taskMark);
}

TEST_F(ShowEventFixture, TheSongComesBackAfterAnEffectLoweredIt)
{
    giveAttackFile(0);
    // Marked ready by hand, so the effect is bound at once without a disc to read from.
    show.attackFileReady = true;
    SpriteObject& caster = fighter(0, 100, 0);
    machine.slots.actorObject = &caster;
    sound.calls.clear();
    show.bindAttackEffect();
    machine.sprites.startAnimation(caster, 1); // its effect has played
    show.endArgument = 3;
    show.runRoutine(ShowRoutineKind::TurnShow);
    ASSERT_TRUE(framesUntil([&] { return show.requestStack.count == 0; }));
    // The song goes down to 96 and back to 127. IsSupersetOf allows other calls and ignores order,
    // so this shows that both were made, not which came first.
    EXPECT_THAT(sound.calls, ::testing::IsSupersetOf({"setSongVolume 96 120", "setSongVolume 127 80"}));
}

TEST_F(ShowEventFixture, AnEnemysPlaybackReadsNoAttackFile)
{
    SpriteObject& enemy = fighter(3, 500, 0);
    fighter(0, 100, 0);
    enemy.alternativeFile = &file;
    // The third argument is a mask of targets with bit 0 set, for the fighter in slot 0.
    record(0, 3, 1u << 0, 255);
    show.startPlayback(0, 3, 0, 3);
    show.runRequestRoutines();
    show.runRequestRoutines();
    EXPECT_TRUE(show.playbackActive);
    // This rig has no sprite sources, so an attempt to read an attack file would have stopped with
    // BattleFileMissing. No stop, with the walk already begun, shows that none was made.
    EXPECT_EQ(stop(), StopCode::None);
    EXPECT_EQ(show.walkMode, WalkMode::Approaching);
}

} // namespace
} // namespace corvath
