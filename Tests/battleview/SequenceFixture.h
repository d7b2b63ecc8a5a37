// A battle's objects world with a small jointed model whose sequences a test writes, in slot 3 unless it says
// otherwise.
#pragma once

#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/objects/ObjectOperations.h"

#include "BridgeRecorders.h"
#include "Formats/BattleSequenceWriter.h"
#include "Support/JointedGear.h"

#include <gtest/gtest.h>

namespace corvath::test {

/// A static pose, and a cycle of four frames whose events are given.
inline std::vector<sample::GearAnimation> objectAnimations(const std::vector<Bytes>& events = {})
{
    const std::vector<sample::BoneMotion> bones(4);
    sample::GearAnimation cycle{.frames = 4, .bones = bones, .events = events};
    for (sample::BoneMotion& bone : cycle.bones)
        bone.rotationKeys = sample::absoluteKeys(std::vector<ShortVector>(4));
    return {{.bones = bones}, cycle};
}

inline GearModelPack objectModel()
{
    GearModelPack pack = jointedGearPack();
    pack.trailCount = 2;
    pack.textureAnimationCount = 1;
    pack.headerWord = 300;
    return pack;
}

struct SequenceWorld {
    BattleKernel kernel;
    u32 seed = 1;
    ArctangentTable arctangents = sample::makeArctangentTable();
    SoundRecorder sound;
    BattleMachine machine;
    Bytes modelBytes = sample::writeGearModelPack(objectModel());
    std::vector<Bytes> motions; ///< Kept, since an object may take the same bytes again.

    SequenceWorld()
    {
        kernel.links.randomSeed = &seed;
        machine.beginBattle({.kernel = &kernel, .arctangents = &arctangents, .soundBridge = &sound});
        machine.objects.channels.reset(64, false);
        sound.calls.clear();
    }

    /// Sequence 0 of the object parks; the others are the test's. `sounds` is the pack's sound effect set.
    ObjectSlot& make(const std::vector<sample::BattleSequence>& sequences, u32 slot = 3,
                     const std::vector<Bytes>& events = {}, const Bytes& sounds = {})
    {
        std::vector<sample::BattleSequence> all{sample::BattleSequence().add(0)};
        all.insert(all.end(), sequences.begin(), sequences.end());
        motions.push_back(sample::writeBattleMotionPack(objectAnimations(events), all, sounds));
        makeObjectFromPacks(machine, static_cast<s32>(slot), 0, motions.back(), modelBytes, 640, 256, 480);
        return machine.objects.slots[slot];
    }

    /// Where the object's sequence stands, from the start of sequence `sequence`.
    s64 parkedAt(u32 slot, s32 sequence) const
    {
        const ObjectSlot& object = machine.objects.slots[slot];
        if (!object.pc.isSet())
            return -1;
        return s64{object.pc.offset} - object.ownPack->pack->scriptOffset(sequence).value();
    }

    std::string fault() const { return machine.objects.fault.value_or(""); }
};

struct SequenceFixture : SequenceWorld, testing::Test {};

inline constexpr std::string_view kObjectsPrefix = "the battle's objects: ";

} // namespace corvath::test
