#include "SequenceFixture.h"

#include "battleview/files/StageRecord.h"

#include "SlotRig.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using sample::BattleSequence;
using test::kObjectsPrefix;
using testing::ElementsAre;

/// A key event record of `size` bytes at frame `frame`: kind, then the bytes from offset 3.
Bytes keyEvent(u16 frame, u8 kind, std::initializer_list<u8> rest, size_t size)
{
    Bytes event{static_cast<u8>(frame), static_cast<u8>(frame >> 8), kind};
    event.insert(event.end(), rest);
    event.resize(size, 0);
    return event;
}

void putHalf(Bytes& bytes, size_t at, s16 value)
{
    bytes[at] = static_cast<u8>(value);
    bytes[at + 1] = static_cast<u8>(value >> 8);
}

struct InlineEvents : test::SequenceWorld {
    /// Runs `events` inline from the object's sequence, then one step of them.
    ObjectSlot& runInline(const std::vector<Bytes>& events, const Bytes& sounds = {})
    {
        Bytes stream;
        for (const Bytes& event : events)
            stream.insert(stream.end(), event.begin(), event.end());
        ObjectSlot& object = make({BattleSequence()
                                       .add(99, static_cast<u8>(events.size()), {4 + static_cast<s32>(stream.size())})
                                       .raw(stream)
                                       .add(0)},
                                  3, {}, sounds);
        startSequence(machine, 3, 3, 1);
        start = object.keyCursor.offset;
        updateObjectEffects(machine, 3);
        return object;
    }
    u32 start = 0;
};

struct KeyEvents : InlineEvents, testing::Test {};

TEST_F(KeyEvents, EachOfTheNineKindsHasItsLengthAndEffect)
{
    Bytes trail = keyEvent(0, 3, {1, 1, 2, 9, 3, 255, 128, 64, 0, 0, 0}, 28);
    putHalf(trail, 14, 10);
    putHalf(trail, 24, -20);
    Bytes light = keyEvent(0, 2, {0, 1, 0, 2, 16, 32, 48}, 18);
    putHalf(light, 16, 300);
    const std::vector<Bytes> events = {
        keyEvent(0, 1, {0, 0, 1}, 20),             // a sprite effect, spawned by the slot sprites
        light,                                     // point light 0 follows the object's bone 2
        trail,                                     // emitter 1 on bone 2
        keyEvent(0, 4, {0, 0}, 6),                 // emitter 0 stops
        keyEvent(0, 5, {7, 0, 4, 9, 0}, 8),        // two effects of set word 3
        keyEvent(0, 6, {}, 4),                     // the attack's effect
        keyEvent(0, 7, {0, 1, 0}, 6),              // bone 1 hidden
        keyEvent(0, 8, {0, 0, 1, 1, 1, 1, 1}, 10), // no marked targets react
        keyEvent(0, 9, {0, 0}, 6),                 // palette animation 0 stops
    };
    ObjectSlot& object = runInline(events);
    ASSERT_EQ(fault(), "");
    EXPECT_EQ(object.keyCursor.offset - start, 20u + 18 + 28 + 6 + 8 + 4 + 6 + 10 + 6);
    EXPECT_EQ(object.keyDoneCount, 9);
    EXPECT_EQ(object.keyFrame, 1);

    EXPECT_EQ(machine.objects.pointLights[0].followedSlot, 3);
    EXPECT_EQ(machine.objects.pointLights[0].followedBone, 2);
    EXPECT_EQ(machine.objects.pointLights[0].strength, 300);
    EXPECT_EQ(machine.objects.colourMatrix.m[0][1], 16 << 4);
    EXPECT_EQ(machine.objects.colourMatrix.m[2][1], 48 << 4);

    const TrailEmitter& emitter = object.trails[1];
    EXPECT_EQ(emitter.bone, 2);
    EXPECT_EQ(emitter.mode, 0);
    EXPECT_EQ(emitter.interval, 7);
    EXPECT_EQ(emitter.life, 3);
    EXPECT_EQ(emitter.pointA.x, 10);
    EXPECT_EQ(emitter.pointB.z, -20);
    EXPECT_THAT(emitter.colour, ElementsAre(255 << 6, 128 << 6, 64 << 6));
    EXPECT_THAT(emitter.fade, ElementsAre(5440, 2730, 1365));
    EXPECT_EQ(emitter.counter, TrailEmitter::kRecordOnly);
    EXPECT_EQ(object.trails[0].bone, -1);

    EXPECT_THAT(sound.calls,
                ElementsAre("playEffect 10", "setEffectVolume 10 107", "playEffect 12", "setEffectVolume 12 107"));
    EXPECT_FALSE(object.bones[1].visible);
}

TEST_F(KeyEvents, ASpriteEffectSpawnsAtItsBonesPointAndPinsItWhenAsked)
{
    // The other script's entry 0, 10, -20, 30 from the root at (100, 0, 200), at angle 0x100 + 1024 and size
    // 512 x 4096 >> 8; the extra flag pins it to bone 0 at that offset.
    SpriteFile file = test::scriptFile({0x30});
    machine.sprites.makeScriptRef(machine.slots.otherScript, file, 0, 0, 0, 0);
    machine.slots.writableFiles.push_back(&file);
    Bytes effect = keyEvent(0, 1, {0, 0, 0}, 20);
    putHalf(effect, 6, 10);
    putHalf(effect, 8, -20);
    putHalf(effect, 10, 30);
    putHalf(effect, 14, 0x100);
    putHalf(effect, 16, 512);
    effect[18] = 1;
    effect[19] = 1;
    ObjectSlot& object = make({BattleSequence().add(99, 1, {4 + 20}).raw(effect).add(0)});
    object.root().translation = {100, 0, 200};
    computeBoneMatrices(object.bones, object.scale);
    startSequence(machine, 3, 3, 1);
    updateObjectEffects(machine, 3);
    ASSERT_EQ(fault(), "");
    EXPECT_EQ(machine.stopCode(), StopCode::None);
    ASSERT_EQ(machine.slots.attachments.size(), 1u);
    const BoneAttachment& pinned = machine.slots.attachments[0];
    EXPECT_EQ(pinned.objectSlot, 3);
    EXPECT_EQ(pinned.bone, 0);
    EXPECT_EQ(pinned.point, (ShortVector{10, -20, 30}));
    EXPECT_EQ(pinned.useGround, 0);
    EXPECT_EQ(pinned.sprite->wholePosition(), (ShortVector{110, -20, 230}));
    EXPECT_EQ(pinned.sprite->scale, 8192);
    EXPECT_EQ(pinned.sprite->facing, 0x100 + 1024);
}

TEST_F(KeyEvents, ASpriteEffectThatSpawnsNothingStopsTheShow)
{
    // The shown flag at +18 is 0, which names the common effects' sprite: no script is bound to it (only to the other
    // sprite), so its entry 0 spawns nothing, whatever the scale's high byte beside the flag says.
    SpriteFile file = test::scriptFile({0x30});
    machine.sprites.makeScriptRef(machine.slots.otherScript, file, 0, 0, 0, 0);
    machine.slots.writableFiles.push_back(&file);
    Bytes effect = keyEvent(0, 1, {0, 0, 0}, 20);
    putHalf(effect, 16, 512);
    runInline({effect});
    EXPECT_EQ(fault(), "");
    EXPECT_EQ(machine.stopCode(), StopCode::SpriteFault);
}

TEST_F(KeyEvents, ARelativePaletteAnimationPlacesBothOfItsSourcesByThePalettePlace)
{
    // The object's palette place is (0, 480). A blend of two colours whose sources both come from VRAM: the
    // first at (16, 0) and the second at (0, 0), each moved by the place, as instruction 27 moves them.
    const std::array<u16, 2> first{0x1111, 0x2222}, second{0x3333, 0x4444};
    machine.writeVramImage({0, 0, 2, 1}, first, 16, 480);
    machine.writeVramImage({0, 0, 2, 1}, second, 0, 480);
    Bytes animation = keyEvent(0, 9, {0, 1, 0, 0x81, 0}, 28);
    putHalf(animation, 12, 2);
    putHalf(animation, 14, 1);
    animation[18] = 0x11;
    animation[19] = 16;
    ObjectSlot& object = runInline({animation});
    ASSERT_EQ(fault(), "");
    ASSERT_TRUE(object.clutAnimations[0].running);
    EXPECT_THAT(object.clutAnimations[0].first, ElementsAre(0x1111, 0x2222));
    EXPECT_THAT(object.clutAnimations[0].second, ElementsAre(0x3333, 0x4444));
}

TEST(KeyEventSounds, TheStagesEchoKindAddsItsEchoAndShiftsOrSoftensTheSound)
{
    // Effect 7 of set word 3 (kind 4). Mode 1 on an echoing stage first plays the echo, 10 + the kind, in the
    // object's own set (id 0x0102); kind 3 moves mode 2 eight effects on and softens the others to
    // 107 x 73,500 >> 17 = 60.
    struct Case {
        u8 echo, mode;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {0, 1, {"playEffect 10", "setEffectVolume 10 107"}},
        {2, 1, {"playEffect 16908300", "playEffect 10", "setEffectVolume 10 107"}},
        {3, 2, {"playEffect 18", "setEffectVolume 18 107"}},
        {3, 0, {"playEffect 10", "setEffectVolume 10 60"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << "echo " << int{row.echo} << ", mode " << int{row.mode});
        InlineEvents world;
        StageRecord stage;
        stage.bytes.resize(sizeof(StageRecordHead));
        stage.bytes[offsetof(StageRecordHead, sequenceFlag)] = row.echo;
        world.machine.objects.stageRecord = &stage;
        world.runInline({keyEvent(0, 5, {7, 0, 4, 0, row.mode}, 8)}, sample::writeEmptyEffectSet(0x0102));
        EXPECT_EQ(world.fault(), "");
        std::vector<std::string> played;
        for (const std::string& call : world.sound.calls)
            if (call.starts_with("playEffect") || call.starts_with("setEffectVolume"))
                played.push_back(call);
        EXPECT_EQ(played, row.calls);
    }
}

TEST_F(KeyEvents, EventsPastTheirRecordsAreSkippedOrFaultAsTheirKindSays)
{
    ObjectSlot& object = runInline({keyEvent(0, 3, {5, 0}, 6), keyEvent(0, 3, {5, 1, 0, 0, 3}, 28),
                                    keyEvent(0, 2, {2, 1}, 18), keyEvent(0, 9, {4, 1}, 28)});
    EXPECT_EQ(fault(), "");
    EXPECT_EQ(object.keyCursor.offset - start, 6u + 28 + 18 + 28);
}

TEST_F(KeyEvents, PuttingOutALightPastTheTwoFaults)
{
    runInline({keyEvent(0, 2, {2, 0}, 6)});
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "key event 2 puts out point light 2, past the two");
}

TEST_F(KeyEvents, ATrailWithoutLifeFaults)
{
    runInline({keyEvent(0, 3, {0, 1, 0, 0, 0}, 28)});
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "a trail starts with no life, which its fade divides by");
}

TEST_F(KeyEvents, AnUnknownKindHoldsTheCursorWhileItsCountRunsOut)
{
    ObjectSlot& object = runInline({keyEvent(0, 12, {}, 4), keyEvent(0, 6, {}, 4)});
    EXPECT_EQ(object.keyCursor.offset, start);
    EXPECT_EQ(object.keyDoneCount, 2);
    EXPECT_EQ(fault(), "");
}

TEST_F(KeyEvents, AnEventForALaterFrameWaitsAndAPassedOneBlocksTheRest)
{
    ObjectSlot& object = runInline({keyEvent(0, 6, {}, 4), keyEvent(2, 7, {0, 1, 0}, 6), keyEvent(1, 6, {}, 4)});
    EXPECT_EQ(object.keyDoneCount, 1);
    updateObjectEffects(machine, 3);
    EXPECT_EQ(object.keyDoneCount, 1);
    updateObjectEffects(machine, 3);
    EXPECT_EQ(object.keyDoneCount, 2);
    EXPECT_FALSE(object.bones[1].visible);
    for (int step = 0; step < 4; ++step)
        updateObjectEffects(machine, 3);
    EXPECT_EQ(object.keyDoneCount, 2);
}

TEST_F(KeyEvents, ABoneThatTheObjectLacksFaults)
{
    runInline({keyEvent(0, 7, {0, 9, 1}, 6)});
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "key event 7 shows bone 9, which its object does not have");
}

TEST(KeyEventReactions, ReactionsStartTheMarkedTargetsSequencesByTheirResultsMarkedByTheChosenSlot)
{
    // Target 4 missed takes the sequence for result 4; its marks are the chosen slot's bit, in 16 bits.
    for (const auto& [chosen, marks] : {std::pair<u16, u16>{0, 1}, std::pair<u16, u16>{17, 0}}) {
        InlineEvents world;
        world.make({BattleSequence().add(0), BattleSequence().add(0)}, 4);
        world.machine.objects.slotMarks = 0x10;
        world.machine.objects.chosenSlot = chosen;
        world.kernel.queue[0].outcomes[4] = ActionOutcome::Miss;
        world.machine.slots.actionNumber = 1;
        world.runInline({keyEvent(0, 8, {0, 0, 1, 1, 1, 2, 1}, 10)});
        EXPECT_EQ(world.fault(), "");
        const ObjectSlot& target = world.machine.objects.slots[4];
        EXPECT_EQ(target.pc.offset, target.ownPack->pack->scriptOffset(2));
        EXPECT_EQ(target.marks, marks) << "chosen " << chosen;
        EXPECT_EQ(world.machine.objects.chosenSlot, chosen);
    }
}

} // namespace
} // namespace corvath
