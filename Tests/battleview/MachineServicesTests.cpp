/*
 * Calls the battle machine's services one by one and checks what they leave in its state, its VRAM
 * or the recorded sound calls. MachineFixture begins a battle with a kernel, a sound recorder and
 * one plain sprite per battle slot. Many services report failure by latching a stop code, often
 * with a message, and the first one latched stays. For that reason tests that go through several
 * cases, or need a clean code after a failure, make a fresh BattleMachine.
 */
#include "battle/data/BattleEventObjects.h"
#include "battleview/BattleMachine.h"
#include "gears/packs/BattleModelFiles.h"

#include "battle/session/BattleKernel.h"
#include "battleview/show/PartySpriteLoader.h"

#include "BridgeRecorders.h"
#include "Formats/ArctangentMaker.h"
#include "Formats/SpriteWriter.h"
#include "Formats/TmdWriter.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::ElementsAre;

// The kernel, the seed and the recorder are declared before the machine, which is given their
// addresses, so they are destroyed after it.
struct MachineFixture : testing::Test {
    BattleKernel kernel;
    u32 seed = 1;
    test::SoundRecorder sound;
    BattleMachine machine;
    std::array<SpriteObject, kBattleSlotCount> slotSprites{};

    MachineFixture()
    {
        // Set before beginBattle so that the kernel already has its random seed when the machine
        // receives it.
        kernel.links.randomSeed = &seed;
        machine.beginBattle({.kernel = &kernel, .soundBridge = &sound});
        // The fighters' sprites are not what these tests look at.
        machine.sprites.removeTask(*machine.spriteLoader);
        // Drops whatever beginning the battle recorded, so that the tests can compare the whole
        // list with their own calls.
        sound.calls.clear();
        // The slots point at the fixture's own sprites, which lets a test recognise a slot's
        // sprite by its address.
        for (u32 slot = 0; slot < kBattleSlotCount; ++slot)
            machine.slots.slotObjects[slot] = &slotSprites[slot];
    }
};

TEST_F(MachineFixture, TheFirstStopCodeAndItsMessageStay)
{
    machine.latchFirstError(StopCode::ShowFault, "the show's routines nest past their room");
    machine.latchFirstError(StopCode::WrongEffectPhase, "later");
    // Neither way of latching replaces an earlier code, whether or not it brings a message.
    machine.latchStopCode(StopCode::SpriteFault);
    EXPECT_EQ(machine.stopCode(), StopCode::ShowFault);
    EXPECT_STREQ(machine.stopMessage(), "the show's routines nest past their room");

    BattleMachine plain;
    plain.latchStopCode(StopCode::EventMusic);
    // The code was latched without a message, and the later message is dropped with its code. A
    // code and a message that are read together therefore belong to the same failure.
    plain.latchFirstError(StopCode::ShowFault, "dropped");
    EXPECT_EQ(plain.stopCode(), StopCode::EventMusic);
    EXPECT_EQ(plain.stopMessage(), nullptr);
}

TEST_F(MachineFixture, TheStopCodesAreTheSixteenOfTheBattleProgram)
{
    for (u8 code = 1; code <= 16; ++code) {
        // A fresh machine for each code, because a second latch on the same one would be ignored.
        BattleMachine fresh;
        fresh.latchStopCode(static_cast<StopCode>(code));
        EXPECT_EQ(static_cast<u8>(fresh.stopCode()), code);
    }
    EXPECT_EQ(static_cast<u8>(StopCode::HudFault), 16);
    EXPECT_EQ(static_cast<u8>(StopCode::NoStageEffectSet), 15);
}

TEST_F(MachineFixture, APerformancePastTheBattlesSlotsStopsTheShowAndChangesNothingElse)
{
    // Slot 10 is the last of the battle, so 11 is the first number to be refused. It is tried once
    // as the actor and once as the target.
    for (const auto& [actor, target] : {std::pair{11, 0}, std::pair{3, 11}}) {
        BattleMachine fresh;
        SpriteObject sprite;
        // In the second case the actor is valid and has a sprite. The actor staying null below
        // shows that both numbers are checked before either is stored.
        fresh.slots.slotObjects[3] = &sprite;
        fresh.sprites.markedTasks = 5;
        fresh.setPerformanceSlots(actor, target);
        EXPECT_EQ(fresh.stopCode(), StopCode::ShowFault);
        EXPECT_STREQ(fresh.stopMessage(), "a battle event's performance names a slot past the battle's");
        // The task marks are reset even when the slots are refused: the 5 set above becomes 0 and
        // marking is switched on.
        EXPECT_EQ(fresh.sprites.markedTasks, 0);
        EXPECT_TRUE(fresh.sprites.taskMark);
        EXPECT_EQ(fresh.slots.actorObject, nullptr);
        EXPECT_EQ(fresh.currentAttack(), 0);
    }
}

TEST_F(MachineFixture, AnActorIsPointedAtItsTarget)
{
    machine.setPerformanceSlots(3, 1);
    EXPECT_EQ(machine.slots.actorObject, &slotSprites[3]);
    EXPECT_EQ(slotSprites[3].target, &slotSprites[1]);
    EXPECT_EQ(machine.slots.targets[0], &slotSprites[1]);
    // The mask has one bit per slot, so target 1 gives 1 << 1.
    EXPECT_EQ(machine.slots.targetMask, 0b10);
    EXPECT_EQ(machine.currentAttack(), 1);
    EXPECT_EQ(machine.stopCode(), StopCode::None);
    // Slot 10 is the battle's last.
    machine.setPerformanceSlots(10, 10);
    EXPECT_EQ(machine.slots.actorObject, &slotSprites[10]);
    // The mask is replaced and not added to: the bit for slot 1 from the first performance is
    // gone.
    EXPECT_EQ(machine.slots.targetMask, 1 << 10);
    EXPECT_EQ(machine.stopCode(), StopCode::None);
}

TEST_F(MachineFixture, TheEventsSoundSetNeedsTheEventsObjects)
{
    // Answers 0 and also latches a code, unlike an effect set that is merely too short, which
    // answers 0 without stopping.
    EXPECT_EQ(machine.eventEffectSetWord(), 0u);
    EXPECT_EQ(machine.stopCode(), StopCode::NoEventEffects);

    BattleMachine fresh;
    // The word is read from bytes 20 and 21, so 21 bytes are one too few. Filling them with 0xFF
    // would make a partial read show up as something other than 0.
    BattleEventObjects short21{.effectSet = Bytes(21, 0xFF)};
    fresh.show.eventObjects = &short21;
    EXPECT_EQ(fresh.eventEffectSetWord(), 0u);
    EXPECT_EQ(fresh.stopCode(), StopCode::None);
    BattleEventObjects full{.effectSet = Bytes(22, 0)};
    full.effectSet[20] = 0x34, full.effectSet[21] = 0x12;
    fresh.show.eventObjects = &full;
    // The two bytes 0x34, 0x12 form 0x1234 with the low byte first, and that goes into the upper
    // 16 bits.
    EXPECT_EQ(fresh.eventEffectSetWord(), 0x12340000u);
}

TEST_F(MachineFixture, AChannelRunsOnlyInItsOwnPhase)
{
    struct Case {
        s32 channel, phase;
        bool stops;
    };
    // Channels 25, 29, 36, 37 and 84 go with phases 2, 3, 4, 5 and 6; channel 50 is not refused in
    // phase 6.
    for (const Case& c : {Case{25, 2, false}, Case{25, 3, true}, Case{29, 3, true}, Case{36, 4, false},
                          Case{37, 5, false}, Case{84, 6, false}, Case{84, 2, true}, Case{50, 6, false}}) {
        BattleMachine fresh;
        SpriteObject sprite;
        fresh.channelPhase = c.phase;
        fresh.runScreenEffect(c.channel, sprite, {}, 0);
        // Looks for this one code only. Channel 84 in phase 6 still stops for want of model
        // tables, which does not count as a wrong phase.
        EXPECT_EQ(fresh.stopCode() == StopCode::WrongEffectPhase, c.stops) << c.channel << " in " << c.phase;
    }
}

TEST_F(MachineFixture, RecolouringAPerformerWhoseModelCannotBeReadStopsTheShow)
{
    sample::TmdObjectArt art;
    art.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    sample::TmdPrimitiveArt flat{.colours = {{100, 110, 120}}};
    flat.vertices = {0, 1, 2};
    art.primitives = {flat};
    SpriteFile model;
    model.bytes = sample::writeTmdObject(art);
    SpriteObject& performer = machine.sprites.newObject();
    performer.setWholePosition({0, 0, 1000});
    machine.slots.extrasOf(performer).modelFile = &model;
    SpriteObject plain;
    EXPECT_TRUE(machine.lightObject(plain)) << "a sprite without a model has nothing to recolour";

    // Drawing comes first because it records the model's range in the frame being built, and that
    // drawn range is what the lighting recolours.
    ASSERT_EQ(machine.drawSpritePerformer(performer, false), StopCode::None);
    ASSERT_FALSE(machine.buildingFrame().modelRanges.empty());
    EXPECT_TRUE(machine.lightObject(performer));
    // The bytes are spoilt after a successful draw and a successful recolouring. The failure that
    // follows shows that lightObject reads the model's bytes again on each call.
    model.bytes.assign(8, 0xFF);
    EXPECT_FALSE(machine.lightObject(performer));
    EXPECT_EQ(machine.stopCode(), StopCode::DrawingRefused);
}

TEST_F(MachineFixture, ChannelTwentyNineFlingsAPerformersModelApartOnePiecePerPrimitive)
{
    sample::TmdObjectArt art;
    art.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
    // The copy is made before the vertices are set, so both triangles share the colour and differ
    // only in their corners.
    sample::TmdPrimitiveArt first{.colours = {{100, 110, 120}}}, second = first;
    first.vertices = {0, 1, 2};
    second.vertices = {1, 3, 2};
    art.primitives = {first, second};
    SpriteFile model;
    model.bytes = sample::writeTmdObject(art);
    const ArctangentTable arctangents = sample::makeArctangentTable();
    machine.objectTasks.arctangents = &arctangents;
    SpriteObject& performer = machine.sprites.newObject();
    machine.slots.extrasOf(performer).modelFile = &model;
    // Channel 29 is accepted in phase 3.
    machine.channelPhase = 3;
    machine.runScreenEffect(29, performer, packModelPieces({.lifetime = 5}), 0);
    EXPECT_EQ(machine.stopCode(), StopCode::None);
    ASSERT_EQ(machine.objectTasks.modelTasks.size(), 1u);
    const ModelPiecesTask& task = *machine.objectTasks.modelTasks[0];
    EXPECT_TRUE(task.inUse);
    // One piece per primitive: the two triangles that make up the square fly apart separately,
    // though they share vertices 1 and 2.
    EXPECT_EQ(task.pieces.size(), 2u);
    // The task keeps a pointer to the model's bytes, not a copy, so the sprite file has to live as
    // long as the task does.
    EXPECT_EQ(task.modelBytes, &model.bytes);
    EXPECT_EQ(task.countdown, 5);
}

TEST_F(MachineFixture, WithoutASoundBridgeEverySoundServiceAnswersNothing)
{
    // No battle is begun here, so there is no bridge. The services answer 0 or false, and a
    // missing bridge is not an error that stops the battle.
    BattleMachine silent;
    silent.playEffect({1, 2, 3, 4, 5});
    silent.addEffectSet(nullptr, 0);
    EXPECT_EQ(silent.setSongVolume(96, 120), 0);
    EXPECT_FALSE(silent.hasEffectSet(3));
    silent.loadBankAt(Bytes(4), 2, {0, 0, 4});
    EXPECT_EQ(silent.stopCode(), StopCode::None);
}

TEST_F(MachineFixture, ASectionPastItsFileReachesTheBridgeAsNoBytesWithItsSize)
{
    // Of the three sections, only the one at offset 4 with 8 bytes fits in 16 bytes. Offset 16 is
    // already past the end, although by just one byte.
    const Bytes file(16, 0);
    machine.loadBankAt(file, 1, {.kind = 3, .offset = 16, .size = 40});
    machine.loadBankAt(file, 2, {.kind = 3, .offset = 4, .size = 8});
    machine.addEffectSetAt(file, {.kind = 2, .offset = 99, .size = 12}, 0);
    // Both loads release the second bank first; the number passed with the file then chooses which
    // load follows.
    EXPECT_THAT(sound.calls, ElementsAre("releaseSecondBank", "loadSecondBankAtOwnAddress 40", "releaseSecondBank",
                                         "loadSongBank 8", "addEffectSet 12"));
    // A section outside the file is passed on as a null pointer together with its stated size, so
    // a bridge must not take a nonzero size as proof that there are bytes.
    EXPECT_THAT(sound.sectionPointers, ElementsAre(nullptr, file.data() + 4, nullptr));
}

TEST_F(MachineFixture, TheSoundWordsPassOnWhatTheBridgeTakes)
{
    // 0x30005 is 196613: the word reaches the bridge whole, with its upper half still in place.
    machine.playEffectOnLastSlot({0x30005, 0, 0, 0, 0});
    machine.playEffectInSlot({7, 2, 0, 0, 0});
    machine.fadeEffectVolume({7, 96, 120, 0, 0});
    machine.slots.soundBank = 4;
    // The bank number goes into the upper 16 bits, 4 << 16.
    EXPECT_EQ(machine.stageEffectSetWord(), 0x40000u);
    EXPECT_THAT(sound.calls,
                ElementsAre("playEffectOnLastSlot 196613", "playEffectInSlot 7 2", "fadeEffectVolume 7 96 120"));
}

TEST_F(MachineFixture, ABonePointGoesThroughTheObjectsTransform)
{
    ObjectSlot& slot = machine.objects.slots[4];
    slot.inUse = 1;
    slot.floorHeight = -300;
    slot.bones.resize(2);
    // Bone 0 is the object's root, and its world matrix places the object. The matrix of bone 1 is
    // relative to that, as the sums below show.
    slot.bones[0].world = kIdentityMatrix;
    slot.bones[0].world.t = {100, 200, 300};
    slot.bones[0].translation = {100, 200, 300};
    slot.bones[1].world = kIdentityMatrix;
    slot.bones[1].world.t = {10, 0, 0};
    LongVector out{};
    ASSERT_TRUE(machine.partPoint(4, 0, {1, 2, 3}, false, out));
    EXPECT_EQ(out, (LongVector{101, 202, 303}));
    ASSERT_TRUE(machine.partPoint(4, 1, {1, 2, 3}, true, out));
    // x is 100 + 10 + 1 and z is 300 + 0 + 3. With the ground flag set, y is not summed at all but
    // taken from the floor height, -300.
    EXPECT_EQ(out, (LongVector{111, -300, 303}));
    // Refused in turn are a bone past the two, a negative bone, a slot that is not in use and a
    // slot number past the last one.
    EXPECT_FALSE(machine.partPoint(4, 2, {}, false, out));
    EXPECT_FALSE(machine.partPoint(4, -1, {}, false, out));
    EXPECT_FALSE(machine.partPoint(5, 0, {}, false, out));
    EXPECT_FALSE(machine.partPoint(32, 0, {}, false, out));
    ASSERT_TRUE(machine.objectRoot(4, out));
    EXPECT_EQ(out, (LongVector{100, 200, 300}));
    EXPECT_FALSE(machine.objectRoot(33, out));
}

TEST(BattleFrame, ABattleSlotsSpriteStandsAsTallAsItsModelEachFrame)
{
    BattleMachine machine;
    machine.beginBattle({});
    machine.sprites.removeTask(*machine.spriteLoader);
    SpriteObject& sprite = *machine.slotEffectScale(3);
    EXPECT_EQ(machine.slots.extrasOf(sprite).size, 0) << "no model yet";

    // The model comes in later: 800 high, at half its scale.
    ObjectSlot& slot = machine.objects.slots[3];
    slot.inUse = 1;
    slot.bones.resize(1);
    // Scales have 12 fraction bits, so 4096 is 1 and the object's 2048 is a half: 800 x 2048 >> 12
    // = 400.
    slot.bones[0].scale = {4096, 4096, 4096};
    slot.height = 800;
    slot.scale = 2048;
    machine.update();
    EXPECT_EQ(machine.slots.extrasOf(sprite).size, 400);
    EXPECT_EQ(machine.slots.extrasOf(sprite).halfSize, 200);

    // The root's and the object's scales are multiplied first: 100 x ((4095 x 2049) >> 12 = 2048) >> 12 is 50, where
    // scaling the height by each in turn would give 49.
    slot.bones[0].scale.y = 4095;
    slot.height = 100;
    slot.scale = 2049;
    machine.update();
    EXPECT_EQ(machine.slots.extrasOf(sprite).size, 50);
    // So is a battle object made for an effect.
    machine.objects.slots[5] = slot;
    // No update runs after slot 5 is filled, so slotEffectScale has to work out the size itself
    // when it is asked for the sprite.
    EXPECT_EQ(machine.slots.extrasOf(*machine.slotEffectScale(5)).size, 50);
}

TEST_F(MachineFixture, AnEmptySlotThatReactsFaultsTheObjects)
{
    machine.startReaction(6, 0x10, 3);
    EXPECT_EQ(machine.objects.fault, "the battle's objects: an empty slot 6 reacts");
    // The chosen slot and the marks are stored even though the reaction fails.
    EXPECT_EQ(machine.objects.chosenSlot, 6);
    EXPECT_EQ(machine.objects.slotMarks, 0x10);
    // The fault text stays with the objects at first; the next update turns it into the machine's
    // stop code.
    machine.update();
    EXPECT_EQ(machine.stopCode(), StopCode::ObjectsFault);

    BattleMachine past;
    // A number past the last slot is reported just like an empty slot, and it too is kept as the
    // chosen slot.
    past.startReaction(40, 0x20, 3);
    EXPECT_EQ(past.objects.fault, "the battle's objects: an empty slot 40 reacts");
    EXPECT_EQ(past.objects.chosenSlot, 40);
}

TEST_F(MachineFixture, TheSecondSpecialFrameIsCounted)
{
    EXPECT_FALSE(machine.countToTwo());
    // True only when the count arrives at 2. The third call answers false again while the count
    // goes on to 3.
    EXPECT_TRUE(machine.countToTwo());
    EXPECT_FALSE(machine.countToTwo());
    EXPECT_EQ(machine.slots.specialFrameCredit, 3);
}

TEST_F(MachineFixture, TheFirstFramesStepOnceMoreForEveryTwoEnemiesPastTwo)
{
    // Two enemies are free, and every two beyond them add a step, rounded down: (8 - 2) / 2 = 3
    // and (5 - 2) / 2 = 1. Fewer than two give 0, not a negative number.
    for (const auto& [enemies, steps] : {std::pair{8, 3}, std::pair{1, 0}, std::pair{5, 1}, std::pair{0, 0}}) {
        BattleKernel crowd;
        for (u32 slot = kFirstEnemySlot; slot < kFirstEnemySlot + static_cast<u32>(enemies); ++slot) {
            crowd.present[slot] = 1;
            crowd.places[slot].id = 16;
        }
        // A party member is present as well, to show that the count looks at enemy slots only.
        crowd.present[0] = 1;
        BattleMachine fresh;
        fresh.beginBattle({.kernel = &crowd});
        // Read straight after beginBattle, so the steps are already set for the first frame
        // without an update.
        EXPECT_EQ(fresh.stepCount, steps) << enemies;
    }
    BattleKernel unlike;
    for (u32 slot = kFirstEnemySlot; slot < kCombatantCount; ++slot) {
        unlike.present[slot] = 1;
        // Every enemy slot is filled, which would give extra steps with id 16 as above. With id 17
        // there are none, so the rule depends on the id as well as the number.
        unlike.places[slot].id = 17;
    }
    BattleMachine fresh;
    fresh.beginBattle({.kernel = &unlike});
    EXPECT_EQ(fresh.stepCount, 0);
}

TEST_F(MachineFixture, ABattleStartsTheGeometryAndTheWaveAtRest)
{
    // The offsets carry 16 fraction bits, so these are the whole screen positions 160 and 164.
    EXPECT_EQ(machine.gte.offsetX, 160 << 16);
    EXPECT_EQ(machine.gte.offsetY, 164 << 16);
    EXPECT_EQ(machine.gte.projection, 512);
    EXPECT_EQ(machine.waveCount, BattleMachine::kWaveIdle);
    EXPECT_EQ(machine.camera.pitch, 192);
    EXPECT_EQ(machine.slots.drawBuffer, 1);
    // The objects reach the machine's services through this pointer, so it has to name the machine
    // that owns them.
    EXPECT_EQ(machine.objects.host, &machine);
    EXPECT_EQ(machine.ready, 0);
}

TEST_F(MachineFixture, TheCameraTakesTheKernelsStartShotAndANumberClearsItsByte)
{
    kernel.presentation.startShot = 0x18;
    // The shot is read when a battle begins. The fixture has already begun one, so it takes a
    // second call for the new value to reach the camera.
    machine.beginBattle({.kernel = &kernel});
    EXPECT_EQ(machine.camera.mode, BattleCameraMode::Framing);
    EXPECT_EQ(machine.camera.shotSlots, 0x18);

    // Set to 1 beforehand so that the 0 read below must come from showNumber.
    kernel.presentation.numberShown = 1;
    machine.numbers.enabled = true;
    machine.numbers.showNumber(slotSprites[0], 12, 0);
    EXPECT_EQ(kernel.presentation.numberShown, 0);
}

TEST_F(MachineFixture, TheClosingWaveCounts334FramesAndStepsOnEverySecondOfThem)
{
    machine.wave.reset(4);
    machine.waveCount = 0;
    int steps = 0;
    // The limit of 1000 makes a wave that fails to come to rest end in a failed check and not in
    // an endless loop.
    while (machine.waveCount < BattleMachine::kWaveIdle && steps < 1000) {
        machine.stepScreenWave();
        ++steps;
    }
    EXPECT_EQ(steps, 334);
    // The count advances on all 334 frames, but the wave itself moves on fewer than half of them.
    EXPECT_EQ(machine.wave.steps, 164);
    // At rest a further step changes neither the count nor the wave, so it may be called on every
    // frame.
    machine.stepScreenWave();
    EXPECT_EQ(machine.waveCount, BattleMachine::kWaveIdle);
    EXPECT_EQ(machine.wave.steps, 164);
}

TEST_F(MachineFixture, CopiedPixelsLandAtTheirNewPlace)
{
    const std::array<u16, 4> pixels = {1, 2, 3, 4};
    machine.writeVramRow({10, 20, 2, 2}, pixels);
    machine.copyVramRect({10, 20, 2, 2}, 100, 30);
    std::array<u16, 4> read{};
    machine.readVramRect({100, 30, 2, 2}, read);
    EXPECT_THAT(read, ElementsAre(1, 2, 3, 4));
    std::array<u16, 3> room{};
    // Asks for eight pixels across the last column, 1023, while the buffer has room for only
    // three.
    machine.readVramRect({1020, 30, 8, 1}, room);
    EXPECT_THAT(room, ElementsAre(0, 0, 0));
}

TEST_F(MachineFixture, ACopyWrapsAtTheConsolesLastRowAndColumn)
{
    const std::array<u16, 4> corners = {5, 6, 7, 8};
    // Each value goes to one corner of the 1024 x 512 area. A 2 x 2 copy from (1023, 511)
    // continues at column 0 and at row 0, so it picks them up as 5, 6, 7, 8.
    machine.writeVramRow({1023, 511, 1, 1}, std::span(corners).subspan(0, 1));
    machine.writeVramRow({0, 511, 1, 1}, std::span(corners).subspan(1, 1));
    machine.writeVramRow({1023, 0, 1, 1}, std::span(corners).subspan(2, 1));
    machine.writeVramRow({0, 0, 1, 1}, std::span(corners).subspan(3, 1));
    machine.copyVramRect({1023, 511, 2, 2}, 200, 41);
    std::array<u16, 4> read{};
    machine.readVramRect({200, 41, 2, 2}, read);
    EXPECT_THAT(read, ElementsAre(5, 6, 7, 8)) << "not the extra rows below the console's";

    // A negative width counts as empty. The pixels of the first copy are still there afterwards
    // because nothing is written over them.
    machine.copyVramRect({1023, 511, -2, 2}, 200, 41);
    machine.readVramRect({200, 41, 2, 2}, read);
    EXPECT_THAT(read, ElementsAre(5, 6, 7, 8)) << "an empty rectangle writes nothing";
}

TEST_F(MachineFixture, TheEffectStripsGoBackToThePlacesTheSpecialImagesList)
{
    machine.placeTableImages();
    EXPECT_EQ(machine.stopCode(), StopCode::BattleFileMissing) << "no objects' tables to list the strips";
    EXPECT_STREQ(machine.stopMessage(), "the battle's objects have no model tables");

    BattleMachine fresh;
    // The party gears' three VRAM places, (0, 0), (64, 0) and (128, 0), list the strips.
    GearModelFiles files;
    files.tables.partyPlaces = {0, 64, 128};
    fresh.objects.modelFiles = &files;
    const std::array<u16, 3> marks = {11, 22, 33};
    // The holding places run from right to left while the party's places run from left to right:
    // strip 0 waits at 640 and goes to column 0.
    const std::array<u16, 3> holdingX = {640, 576, 512};
    // The mark sits in the last of the strip's 256 rows, so finding it in row 255 shows that the
    // strip is copied to its full height.
    for (u32 strip = 0; strip < 3; ++strip)
        fresh.writeVramRow({holdingX[strip], 256 + 255, 1, 1}, std::span(marks).subspan(strip, 1));
    fresh.placeTableImages();
    EXPECT_EQ(fresh.stopCode(), StopCode::None);
    for (u32 strip = 0; strip < 3; ++strip) {
        std::array<u16, 1> read{};
        fresh.readVramRect({static_cast<u16>(64 * strip), 255, 1, 1}, read);
        EXPECT_EQ(read[0], marks[strip]) << strip;
    }
}

// The stage's lighting holds the stage's palette in the objects' own animation while it runs, and its end writes
// the held colours back.
TEST_F(MachineFixture, TheStagesPaletteIsCapturedAndWrittenBack)
{
    const std::array<u16, 3> colours = {0x7FFF, 0x001F, 0x03E0};
    machine.writeVramRow({256, 480, 3, 1}, colours);
    // This rectangle decides which colours the lighting holds, so it has to be set before the
    // lighting starts.
    machine.stageTint = {.x = 256, .y = 480, .width = 3, .height = 1};
    StageEffectServices& lighting = machine;
    lighting.startStageLighting();
    EXPECT_TRUE(machine.objects.collector.running);
    // Blackens the palette while it is held. Only the held copy can bring the colours back, so the
    // final comparison cannot pass by accident.
    machine.writeVramRow({256, 480, 3, 1}, std::array<u16, 3>{});
    lighting.endStageLighting();
    EXPECT_FALSE(machine.objects.collector.running);
    std::array<u16, 3> read{};
    machine.readVramRect({256, 480, 3, 1}, read);
    EXPECT_EQ(read, colours);
}

// A level fade holds the stage's palette from its start and gives it back when its tween ends: a fade to level 16
// holds there, and one back to 0 over two steps ends on the fourth frame after it starts; one to level 0 in no steps
// from level 0 ends at once.
TEST_F(MachineFixture, ALevelFadeGivesTheStagesPaletteBackWhenItEnds)
{
    const std::array<u16, 3> colours = {0x7FFF, 0x001F, 0x03E0};
    machine.stageTint = {.x = 256, .y = 480, .width = 3, .height = 1};
    // The fade counts as running while the task list has a task that calls it back; its own level
    // says nothing about that.
    const auto running = [&] {
        return std::ranges::any_of(machine.sprites.tasks,
                                   [&](const SpriteTask& task) { return task.callback == &machine.levelFade; });
    };
    const auto paletteBack = [&] {
        std::array<u16, 3> read{};
        machine.readVramRect({256, 480, 3, 1}, read);
        return read == colours;
    };
    machine.writeVramRow({256, 480, 3, 1}, colours);
    machine.levelFade.start(16, 2, 1, 0, 0, 0);
    EXPECT_TRUE(machine.objects.collector.running);
    machine.writeVramRow({256, 480, 3, 1}, std::array<u16, 3>{});
    // Eight frames are far more than the two-step fade needs. It must still be listed afterwards,
    // because ending at level 16 would give the palette back too early.
    for (int frame = 0; frame < 8; ++frame)
        machine.sprites.runTasks();
    EXPECT_TRUE(running()) << "the fade holds level 16";
    // Starts from the held level 16. The palette in VRAM is still black at this point, so the
    // colours found at the end were written by the fade's end.
    machine.levelFade.start(0, 2, 1, 0, 0, 0);
    for (int frame = 1; frame < 4; ++frame) {
        machine.sprites.runTasks();
        EXPECT_TRUE(running()) << frame;
    }
    machine.sprites.runTasks();
    EXPECT_FALSE(running());
    EXPECT_FALSE(machine.objects.collector.running);
    EXPECT_TRUE(paletteBack());

    // With no change of level and no steps, the fade ends inside start(), before a single task has
    // run.
    machine.levelFade.start(0, 0, 1, 0, 0, 0);
    EXPECT_FALSE(running());
    EXPECT_FALSE(machine.objects.collector.running);
    EXPECT_TRUE(paletteBack());
}

// A value equal to either of the two becomes the other in every placement record; others stay.
TEST_F(MachineFixture, SwappingTwoSlotsValuesSwapsThemInEveryPlacement)
{
    // Both values appear twice, around one that must stay. Each record has to be changed once, by
    // its old value: replacing 4 by 9 throughout and then 9 by 4 would leave no 9 at all.
    for (const s32 slot : {4, 9, 2, 9, 4})
        machine.slots.attachments.push_back({.objectSlot = slot});
    machine.swapSlotValues(4, 9);
    std::vector<s32> slots;
    for (const BoneAttachment& record : machine.slots.attachments)
        slots.push_back(record.objectSlot);
    EXPECT_EQ(slots, (std::vector<s32>{9, 4, 2, 4, 9}));
}

TEST_F(MachineFixture, OnlyAPartySlotWithACharacterReadsAnAttackFile)
{
    // The refusal comes back as the result's error. The value 0x10A gets past this check and fails
    // at the next need, the sprite sources.
    EXPECT_EQ(machine.readAttackFile(11).error(), "a party slot without a character reads an attack file");
    EXPECT_EQ(machine.readAttackFile(255).error(), "a party slot without a character reads an attack file");
    EXPECT_EQ(machine.readAttackFile(0x10A).error(), "the battle has no sprite sources");
}

TEST_F(MachineFixture, TheCommonEffectsImagesNeedTheirFile)
{
    // The caller gets false, and the reason is latched as a stop code with its message.
    EXPECT_FALSE(machine.placePendingImages());
    EXPECT_EQ(machine.stopCode(), StopCode::BattleFileMissing);
    EXPECT_STREQ(machine.stopMessage(), "the battle has no sprite sources");
}

TEST_F(MachineFixture, WithoutTheEventsObjectsTheShowCannotTakeThem)
{
    machine.setShowEventObjects();
    EXPECT_EQ(machine.stopCode(), StopCode::BattleFileMissing);
    EXPECT_STREQ(machine.stopMessage(), "the battle has no battle events' effect set");
}

TEST_F(MachineFixture, ATotalWithoutTheHudsPicturesStopsTheFrame)
{
    machine.numbers.enabled = true;
    machine.numbers.reserveCells();
    machine.numbers.totalValue = 30;
    machine.numbers.totalKind = 11;
    machine.numbers.showNumber(slotSprites[3], 30, 0);
    // Showing the number also starts the total's task. This is asserted because without that task
    // the update would have no label to look for, and the stop below would go untested.
    ASSERT_TRUE(machine.sprites.hasTask(machine.numbers.total));
    machine.update();
    EXPECT_EQ(machine.stopCode(), StopCode::BattleFileMissing);
    EXPECT_STREQ(machine.stopMessage(), "the HUD's picture sheet has no label for the total");
}

TEST_F(MachineFixture, AFilesEffectSetsAreRemovedFromTheBridge)
{
    BattleSpriteFile file;
    file.sprite.bytes.assign(64, 0);
    // Each section has a kind, an offset and a size. Both effect sets are removed, even the one at
    // offset 80 that lies past the file's 64 bytes, and the sound bank between them is left alone.
    file.sections = {{BattleSpriteSectionKind::EffectSet, 16, 30},
                     {BattleSpriteSectionKind::SoundBank, 20, 4},
                     {BattleSpriteSectionKind::EffectSet, 80, 4}};
    machine.removeFileEffectSets(file);
    EXPECT_THAT(sound.calls, ElementsAre("removeEffectSet", "removeEffectSet"));
}

// An extension's sprite file may have more than the three sections that a sprite file has; fewer is unreadable.
TEST_F(MachineFixture, AnExtensionsSpriteFileOfFourSectionsIsKeptAndOfTwoStopsTheBattle)
{
    const Bytes sprite = sample::writeSpriteFile({{{{{128}}}}, {{{{sample::IndexedPicture(4, 1)}}}}});
    for (const u8 sections : {4, 2}) {
        SCOPED_TRACE(sections);
        BattleMachine fresh;
        // The sprite file lies inside a larger record, behind 8 bytes of its own.
        Bytes record(8, 0xAA);
        record.insert(record.end(), sprite.begin(), sprite.end());
        // The sprite file begins behind the 8 bytes of filler, and its first byte is the number of
        // sections, which is overwritten here with 4 or 2.
        record[8] = sections;
        // The last two arguments are the start and the end of the file within the record, not a
        // start and a length.
        fresh.addSpriteFile(record, 8, static_cast<u32>(record.size()));
        // A range past the record's bytes holds no file.
        BattleMachine past;
        past.addSpriteFile(record, 8, static_cast<u32>(record.size()) + 1);
        EXPECT_EQ(past.stopCode(), StopCode::BattleFileMissing);
        if (sections == 4) {
            EXPECT_EQ(fresh.stopCode(), StopCode::None);
            ASSERT_EQ(fresh.extensionSprites.size(), 1u);
            const SpriteScriptFile& script = fresh.slots.otherScript;
            // The script refers to the file inside the kept entry, so that entry has to stay for
            // as long as the script is used.
            EXPECT_EQ(script.file, &fresh.extensionSprites[0]->file);
            EXPECT_EQ((std::array{script.cellAtX, script.cellAtY, script.paletteX, script.paletteY}),
                      (std::array<u16, 4>{896, 256, 0, 464}));
        } else {
            EXPECT_EQ(fresh.stopCode(), StopCode::BattleFileMissing);
            // A refused file is not kept, so no half-read entry remains in the list.
            EXPECT_TRUE(fresh.extensionSprites.empty());
        }
    }
}

} // namespace
} // namespace corvath
