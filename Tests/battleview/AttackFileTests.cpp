/*
 * Binds an attack's sprite file to the battle's performer, retires it again, and runs single event
 * operations against a battle begun without a disc. A call either takes effect or leaves a stop
 * code on the machine, so the tests read the return value, the stop code and the sound recorder's
 * list of calls together. Stop codes are left standing, which is why a second failure is often
 * tried on a second machine.
 */
#include "battle/data/BattleEventObjects.h"
#include "battleview/BattleMachine.h"
#include "battleview/slots/BattleObjectExtras.h"

#include "BattleFileFixtures.h"
#include "BridgeRecorders.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::ElementsAre;

// The recorder is declared before the machine that keeps its address, so it is built first and
// destroyed last; `show` refers into the machine and must follow it.
struct AttackFileFixture : testing::Test {
    test::SoundRecorder sound;
    BattleMachine machine;
    BattleShow& show = machine.show;

    AttackFileFixture() { machine.beginBattle({.keepScreen = 1, .soundBridge = &sound}); }

    /// A one-animation sprite file with an effect set of id 0x0345 behind it.
    std::unique_ptr<BattleSpriteFile> attackFile()
    {
        auto file = std::make_unique<BattleSpriteFile>();
        file->sprite = *readSpriteFile(test::smallSpriteFile());
        // The offset is taken before the resize, so it marks where the added 40 bytes begin. The
        // id lies 20 bytes into them, low byte first: 0x45, 0x03 reads as 0x0345.
        const u32 at = static_cast<u32>(file->sprite.bytes.size());
        file->sprite.bytes.resize(at + 40);
        file->sprite.bytes[at + 20] = 0x45, file->sprite.bytes[at + 21] = 0x03;
        file->sections = {{BattleSpriteSectionKind::EffectSet, at, 40}};
        file->sectionSprites.resize(1);
        return file;
    }

    // Binding looks for its performer in `actorObject`; a sprite that is only created, and not
    // named there, would not be found.
    SpriteObject& performer()
    {
        SpriteObject& made = machine.sprites.newObject();
        machine.slots.actorObject = &made;
        return made;
    }
};

TEST_F(AttackFileFixture, BindingWantsAReadyFileAndAPerformer)
{
    // File and performer are both missing here, and the file is the one reported.
    EXPECT_FALSE(show.bindAttackEffect());
    EXPECT_EQ(machine.stopCode(), StopCode::EventSpriteUnloaded);

    // A fresh machine, because the first already carries a stop code. This one has its file ready,
    // so only the performer is left to miss.
    BattleMachine other;
    other.beginBattle({.keepScreen = 1});
    other.show.attackFile = attackFile();
    other.show.attackFileReady = true;
    EXPECT_FALSE(other.show.bindAttackEffect());
    EXPECT_EQ(other.stopCode(), StopCode::MissingSlotObject);
}

TEST_F(AttackFileFixture, ThePerformerPlaysTheAttackFileAndTheSongIsTurnedDown)
{
    show.attackFile = attackFile();
    show.attackFileReady = true;
    SpriteObject& caster = performer();
    machine.slots.soundPreset = 0x0100;
    // Drops the calls made while the battle began, so the song volume found below can only come
    // from the binding.
    sound.calls.clear();
    EXPECT_TRUE(show.bindAttackEffect());
    EXPECT_EQ(machine.stopCode(), StopCode::None);
    // Both are pointers into the file that `show` owns, not copies, so the file has to outlive
    // whatever still plays from it.
    EXPECT_EQ(caster.alternativeFile, &show.attackFile->sprite);
    EXPECT_EQ(machine.slots.otherScript.file, &show.attackFile->sprite);
    EXPECT_TRUE(show.attackEffectsRegistered);
    EXPECT_EQ(machine.slots.extrasOf(caster).soundBank, 0x0345);
    // Only the lowest bit is added: 0x0100 becomes 0x0101.
    EXPECT_EQ(machine.slots.soundPreset, 0x0101);
    EXPECT_THAT(sound.calls, testing::Contains("setSongVolume 96 120"));
}

TEST_F(AttackFileFixture, AHeaderThatAsksForAnEffectObjectSpawnsOneFromThePerformer)
{
    show.attackFile = attackFile();
    show.attackFileReady = true;
    SpriteScriptFile view;
    machine.sprites.makeScriptRef(view, show.attackFile->sprite, 0, 0, 0, 0);
    // Sets the top bit of the second byte at the animations' offset. It has to be in place before
    // the binding, which reads the header.
    show.attackFile->sprite.bytes[view.animations + 1] |= 0x80;
    SpriteObject& caster = performer();
    // False is no failure here, as the stop code stays None. The effect went to a spawned object
    // instead of the caster, whose own file stays unset.
    EXPECT_FALSE(show.bindAttackEffect());
    EXPECT_EQ(machine.stopCode(), StopCode::None);
    EXPECT_EQ(caster.alternativeFile, nullptr);
    // A task may have no node, so that is checked before its object is looked at. The child is
    // known by its parent, the caster.
    const auto child = std::ranges::find_if(machine.sprites.tasks, [&](const SpriteTask& task) {
        return task.node && &task.node->object != &caster && task.node->object.parent == &caster;
    });
    ASSERT_NE(child, machine.sprites.tasks.end());
    EXPECT_EQ(machine.slots.extrasOf(child->node->object).soundBank, 0x0345);
    EXPECT_EQ(machine.slots.extrasOf(caster).soundBank, 0x0345);
}

TEST_F(AttackFileFixture, RetiredFilesLiveWhileASpriteShowsThem)
{
    show.attackFile = attackFile();
    // Retiring moves the ownership and leaves the file at its address, so this pointer can still
    // identify it afterwards.
    BattleSpriteFile* first = show.attackFile.get();
    machine.slots.writableFiles.push_back(&first->sprite);
    SpriteObject& viewer = machine.sprites.newObject();
    viewer.alternativeFile = &first->sprite;
    show.attackFileReady = true;
    show.retireAttackFile();
    EXPECT_FALSE(show.attackFileReady);
    EXPECT_EQ(show.attackFile, nullptr);
    EXPECT_TRUE(machine.slots.writableFiles.empty());
    ASSERT_EQ(show.retiredAttackFiles.size(), 1u);

    show.attackFile = attackFile();
    show.retireAttackFile();
    EXPECT_EQ(show.retiredAttackFiles.size(), 1u); // the second, which nothing shows, is gone
    EXPECT_EQ(show.retiredAttackFiles[0].get(), first);

    // Letting go of the file does not free it; the purge does, once no sprite points at it.
    viewer.alternativeFile = nullptr;
    show.purgeRetiredFiles();
    EXPECT_TRUE(show.retiredAttackFiles.empty());
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

// Kept apart from the test fixture so that a test can build further rigs of its own, each with a
// clean stop code.
struct EventRig {
    test::SoundRecorder sound;
    BattleMachine machine;
    BattleEventObjects objects{.effectSet = Bytes(24, 0)};

    EventRig()
    {
        // Low byte first, the id is 0x4321.
        objects.effectSet[20] = 0x21, objects.effectSet[21] = 0x43;
        machine.beginBattle({.eventObjects = &objects, .keepScreen = 1, .soundBridge = &sound});
    }

    void run(u8 operation, std::array<u16, 5> operands = {}) { machine.runEventOp({operation, 0, operands}); }
};

struct EventOpFixture : EventRig, testing::Test {};

TEST_F(EventOpFixture, EffectsOfTheEventsSetCarryItsIdInTheirHighHalf)
{
    machine.slots.effectMark = 1; // the second bank is in
    machine.setShowEventObjects();
    EXPECT_THAT(sound.calls, testing::Contains("addEffectSet 24"));
    EXPECT_TRUE(machine.show.eventSoundSetActive);
    sound.calls.clear();
    // The effect's number joins the set's id as 0x4321 << 16 | 7 = 0x43210007. The operand
    // u16(-20) is 65516 and comes out as -20, so it is read as signed.
    run(14, {7, u16(-20), 64, 0, 0});
    run(15, {7, 90, 0, 0, 0});
    EXPECT_THAT(sound.calls, ElementsAre("playEffectWith " + std::to_string(0x43210007) + " -20 64",
                                         "setEffectVolume " + std::to_string(0x43210007) + " 90"));
    EXPECT_EQ(machine.stopCode(), StopCode::None);

    run(32);
    EXPECT_FALSE(machine.show.eventSoundSetActive);
    sound.calls.clear();
    // With the set gone the operation stops, yet a call still reaches the sound, with effect 0.
    run(14, {7, 0, 0, 0, 0});
    EXPECT_EQ(machine.stopCode(), StopCode::NoEventEffects);
    EXPECT_THAT(sound.calls, ElementsAre("playEffectWith 0 0 0"));
}

TEST_F(EventOpFixture, TheCameraIsHeldAndANamedSlotMustHaveASprite)
{
    machine.camera.returnMode = 3;
    run(8);
    EXPECT_EQ(machine.camera.returnMode, 0);
    EXPECT_EQ(machine.camera.mode, 0);
    EXPECT_TRUE(machine.camera.held);
    EXPECT_EQ(machine.stopCode(), StopCode::None);
    // The rig gives slot 4 no sprite.
    run(17, {4, 0, 0, 0, 0});
    EXPECT_EQ(machine.stopCode(), StopCode::MissingSlotObject);
}

TEST_F(EventOpFixture, TheSlotsBankMustBeRegisteredAndMusicOperationsStop)
{
    machine.slots.soundBank = -1;
    // The fourth operand, 1, picks the slots' bank instead of the events' set; -1 means that none
    // is registered.
    run(14, {7, 0, 0, 1, 0});
    EXPECT_EQ(machine.stopCode(), StopCode::NoStageEffectSet);

    EventRig other;
    other.machine.slots.soundBank = 5;
    other.sound.calls.clear();
    // Operation 15 makes that choice in its third operand. Bank 5 and effect 3 give 5 << 16 | 3 =
    // 0x50003.
    other.run(15, {3, 50, 1, 0, 0});
    other.run(13, {96, 120, 0, 0, 0});
    EXPECT_THAT(other.sound.calls,
                ElementsAre("setEffectVolume " + std::to_string(0x50003) + " 50", "setSongVolume 96 120"));
    for (u8 operation : {9, 12}) {
        // A rig for each operation, so a stop code cannot be left over from the one before.
        EventRig music;
        music.run(operation);
        EXPECT_EQ(music.machine.stopCode(), StopCode::EventMusic) << int(operation);
    }
}

} // namespace
} // namespace corvath
