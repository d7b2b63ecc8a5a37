/*
 * Begins a battle on a kernel with a fixed seed, then makes, clones and frees objects in the
 * machine's slots and reads back the slots, the fault text and the recorded sound calls. Packs and
 * models are built in memory. A pack goes through the machine's object lists before an object uses
 * it, because that listing loads it. A fault stays latched and later makes leave their slot free,
 * so a test has to make the objects it needs before it provokes one.
 */
#include "battleview/BattleMachine.h"

#include "battle/session/BattleKernel.h"

#include "BridgeRecorders.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::ElementsAre;

/// Three bones beside the root, the second under the first.
std::shared_ptr<const GearModelPack> smallModel(s16 scale = kFixedOne)
{
    auto model = std::make_shared<GearModelPack>();
    // The root is not listed, so entry n describes bone n + 1 and these three entries give an
    // object four bones. The parent 0 in the second entry means entry 0, which puts bone 2 under
    // bone 1.
    model->skeleton = {{SkeletonEntry::kNone, SkeletonEntry::kNone},
                       {SkeletonEntry::kNone, 0},
                       {SkeletonEntry::kNone, SkeletonEntry::kNone}};
    model->scale = scale;
    // An object made from this model takes the word as its height and the pair as its shadow's
    // half width and half depth.
    model->headerWord = 300;
    model->headerPair = {40, 30};
    return model;
}

/// A pack whose sound container starts at 8 and ends with the pack, holding set `id` at its byte 20. Its
/// sequence table lies at 0, with sequence 0 at 4, an end that parks; `lists` takes it in, which loads it.
SequencePack soundPack(size_t size, u16 id, BattleObjects* lists = nullptr)
{
    auto pack = std::make_shared<MotionPack>();
    // The floor of 12 bytes keeps the writes to bytes 0 and 8 inside the vector when a small size
    // is asked for.
    pack->bytes.assign(std::max<size_t>(size, 12), 0);
    pack->bytes[0] = 2;
    pack->bytes[8] = 4;
    pack->scriptTableCount = 2;
    pack->hasSounds = true;
    pack->soundStart = 8;
    pack->soundEnd = static_cast<u32>(size);
    // The container's start at 8 plus byte 20 puts the id at 28 and 29, low byte first. A pack of
    // 29 bytes has no byte 29, so its id is left out and its container holds 21 bytes.
    if (size >= 30) {
        pack->bytes[28] = static_cast<u8>(id);
        pack->bytes[29] = static_cast<u8>(id >> 8);
    }
    if (lists)
        lists->addModel({pack});
    // The listed pack and the returned one are built from the same shared MotionPack.
    return {pack};
}

struct SlotFixture : testing::Test {
    BattleKernel kernel;
    u32 seed = 1;
    test::SoundRecorder sound;
    BattleMachine machine;

    SlotFixture()
    {
        kernel.links.randomSeed = &seed;
        machine.beginBattle({.kernel = &kernel, .soundBridge = &sound});
        // Drops whatever beginning the battle recorded, so the exact call lists in the tests hold
        // only what their own steps caused.
        sound.calls.clear();
    }

    const ObjectSlot& slot(u32 n) const { return machine.objects.slots[n]; }

    /// A loaded pack without sounds, whose sequence 0 parks at once.
    SequencePack* parked()
    {
        // The pack is listed on the first call and its address kept, so all objects made from it
        // in a test share one pack. The reference that addModel returns has to stay valid for as
        // long as the test runs.
        if (!parked_) {
            auto pack = std::make_shared<MotionPack>();
            pack->bytes = {2, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0};
            pack->scriptTableCount = 2;
            parked_ = &machine.objects.addModel({pack});
        }
        return parked_;
    }

private:
    SequencePack* parked_ = nullptr;
};

TEST_F(SlotFixture, TheThirtyTwoSlotsAreLaidOutByUse)
{
    // Slots 13 to 18 are the sub-objects, two for each of three party slots, and 19 to 30 are the
    // twelve clone slots.
    EXPECT_EQ(kObjectSlotCount, 32u);
    EXPECT_EQ(kSpecialModelSlot, 11u);
    EXPECT_EQ(kSequenceObjectSlot, 12u);
    EXPECT_EQ(kFirstSubObjectSlot, 13u);
    EXPECT_EQ(kFirstCloneSlot, 19u);
    EXPECT_EQ(kLastCloneSlot, 30u);
    EXPECT_EQ(kStageModelSlot, 31u);
    for (const ObjectSlot& free : machine.objects.slots) {
        EXPECT_EQ(free.inUse, 0);
        EXPECT_EQ(free.hostSlot, kNoHost);
        EXPECT_EQ(free.vramPlace.imageX, -1);
    }
}

TEST_F(SlotFixture, AnObjectIsMadeOnlyInAFreeSlotOfTheThirtyTwo)
{
    machine.makeObject(3, 0, parked(), smallModel(), {});
    ASSERT_EQ(slot(3).inUse, 1);
    EXPECT_EQ(slot(3).bones.size(), 4u);
    EXPECT_EQ(slot(3).ownSlot, 3);
    EXPECT_EQ(slot(3).height, 300);
    EXPECT_EQ(slot(3).shadowHalfWidth, 40);
    EXPECT_EQ(slot(3).shadowHalfDepth, 30);

    // The 9 is a marker: a slot that was reset and made again would have speed 1, so finding 9
    // shows that a make in a used slot changes nothing.
    machine.objects.slots[3].speed = 9;
    machine.makeObject(3, 0, parked(), smallModel(), {});
    EXPECT_EQ(slot(3).speed, 9);
    // The two ends differ: slot 32 is passed over without a fault, while slot -1 latches one.
    machine.makeObject(32, 0, parked(), smallModel(), {});
    EXPECT_FALSE(machine.objects.faulted());
    machine.makeObject(-1, 0, parked(), smallModel(), {});
    EXPECT_EQ(machine.objects.fault, "the battle's objects: an object is made in slot -1");
    // Slot 4 is free and the arguments are good, so only the latched fault keeps this object from
    // being made.
    machine.makeObject(4, 0, parked(), smallModel(), {});
    EXPECT_EQ(slot(4).inUse, 0);
}

TEST_F(SlotFixture, TheSoundContainerMustHoldTheSetsTwentyTwoBytes)
{
    // With the container starting at 8, 30 bytes leave exactly the 22 that a set needs; the 29
    // further down leave 21 and fault.
    SequencePack fits = soundPack(30, 0x0501, &machine.objects);
    machine.makeObject(5, 0, &fits, smallModel(), {});
    EXPECT_THAT(sound.calls, ElementsAre("addEffectSet 22"));
    EXPECT_EQ(slot(5).ownEffectSetRegistered, 1);
    EXPECT_EQ(slot(5).ownsPack, 1);

    SequencePack short29 = soundPack(29, 0x0502, &machine.objects);
    machine.makeObject(6, 0, &short29, smallModel(), {});
    EXPECT_EQ(machine.objects.fault, "the battle's objects: object 6's sound effects lie past its archive");
}

TEST_F(SlotFixture, ASharedEffectSetIsRegisteredAndRemovedByItsFirstObjectOnly)
{
    SequencePack first = soundPack(30, 0x0777, &machine.objects);
    // A separate pack with the same id: the set is recognised by its id, so the second object
    // registers nothing and its flag stays 0.
    SequencePack second = soundPack(30, 0x0777, &machine.objects);
    machine.makeObject(3, 0, &first, smallModel(), {});
    machine.makeObject(4, 0, &second, smallModel(), {});
    EXPECT_EQ(slot(4).ownEffectSetRegistered, 0);
    // Slot 4 did not register the set, so freeing it adds no call; the removal comes with slot 3,
    // which did.
    machine.freeObjectSlot(4);
    EXPECT_THAT(sound.calls, ElementsAre("addEffectSet 22"));
    machine.freeObjectSlot(3);
    EXPECT_THAT(sound.calls, ElementsAre("addEffectSet 22", "removeEffectSet"));
    EXPECT_TRUE(sound.registered.empty());
}

TEST_F(SlotFixture, FlagsChooseThePacksOwnershipScaleAndPlacement)
{
    // Differs from the models' 4096 so the source of each scale shows: slot 3 takes the stage's
    // 2048, slot 4 keeps its model's 4096.
    machine.objects.stageScale = 2048;
    SequencePack pack = soundPack(30, 1, &machine.objects);
    machine.makeObject(3, static_cast<u8>(MakeObjectFlag::NoSounds), &pack, smallModel(4096), {64, 256, 0, 480});
    // The pack does hold a whole set, so the empty list is the flag's doing. The object does not
    // own its pack either.
    EXPECT_THAT(sound.calls, ElementsAre());
    EXPECT_EQ(slot(3).ownsPack, 0);
    EXPECT_EQ(slot(3).scale, 2048);
    EXPECT_EQ(slot(3).vramPlace.imageX, 64);
    EXPECT_EQ(slot(3).ownAnimations, 1);

    // With these flags a null pack is accepted, and the place passed in is ignored: imageX stays
    // at -1, as in a free slot.
    machine.makeObject(4,
                       static_cast<u8>(MakeObjectFlag::Unsequenced) | static_cast<u8>(MakeObjectFlag::SharesVramPlace),
                       nullptr, smallModel(4096), {64, 256, 0, 480});
    EXPECT_EQ(slot(4).scale, 4096);
    EXPECT_EQ(slot(4).vramPlace.imageX, -1);
    EXPECT_EQ(slot(4).ownAnimations, 0);
}

TEST_F(SlotFixture, AHiddenFightersObjectStartsInactive)
{
    // Place 2 belongs to slot 2. Slot 13 is made the same way and starts active.
    kernel.places[2].hidden = 0x80;
    machine.makeObject(2, 0, parked(), smallModel(), {});
    machine.makeObject(13, 0, parked(), smallModel(), {});
    EXPECT_EQ(slot(2).active, 0);
    EXPECT_EQ(slot(13).active, 1);
}

TEST_F(SlotFixture, APartySlotFreesItsFirstTwoSubObjectsEvenWhenItIsFree)
{
    for (const u32 n : {15u, 16u, 17u})
        machine.makeObject(static_cast<s32>(n), 0, parked(), smallModel(), {});
    // Slot 1 was not made, yet its sub-objects go: they start at 13 + 2 * 1 = 15, so 15 and 16 are
    // freed, while 17 is the first of slot 2.
    machine.freeObjectSlot(1);
    EXPECT_EQ(slot(15).inUse, 0);
    EXPECT_EQ(slot(16).inUse, 0);
    EXPECT_EQ(slot(17).inUse, 1);
    // Unlike a make, freeing slot 32 is a fault.
    machine.freeObjectSlot(32);
    EXPECT_EQ(machine.objects.fault, "the battle's objects: the objects free slot 32, past their slots");
}

TEST_F(SlotFixture, ACloneTakesTheFirstFreeCloneSlotAndFaultsWhenNoneIsLeft)
{
    machine.makeObject(3, 0, parked(), smallModel(), {});
    // Fills every clone slot but 30, so the first clone has one place to go and the second has
    // none.
    for (s32 n = 19; n <= 29; ++n)
        machine.makeObject(n, 0, parked(), smallModel(), {});
    machine.cloneObject(3, 1, 255);
    ASSERT_EQ(slot(30).inUse, 1);
    EXPECT_EQ(slot(30).ownSlot, 30);
    EXPECT_EQ(slot(30).ownerSlot, 3);
    machine.cloneObject(3, 1, 255);
    EXPECT_EQ(machine.objects.fault, "the battle's objects: a sequence clones an object with every clone slot "
                                     "taken, where the original writes through a stale pointer");
}

TEST_F(SlotFixture, ACloneTakesTheBonesUnderItsBone)
{
    machine.makeObject(3, 0, parked(), smallModel(), {});
    // Hangs bones 1 and 3 from the root, so that cloning bone 0 further down reaches the whole
    // skeleton.
    machine.objects.slots[3].bones[1].parent = 0;
    machine.objects.slots[3].bones[3].parent = 0;
    machine.cloneObject(3, 1, 255);
    const auto visible = [](const ObjectSlot& object) {
        std::vector<bool> shown;
        for (const ModelBone& bone : object.bones)
            shown.push_back(bone.visible);
        return shown;
    };
    // Bones 1 and 2 pass from the source to the clone and bone 3 stays behind. The root shows in
    // neither.
    EXPECT_THAT(visible(slot(3)), ElementsAre(false, false, false, true));
    EXPECT_THAT(visible(slot(19)), ElementsAre(false, true, true, false));
    EXPECT_EQ(slot(19).model, slot(3).model);

    // This clone shows bones 1 and 2 although the source had already given them up, so its
    // visibility comes from the tree and is not copied from the source.
    machine.cloneObject(3, 0, 255);
    EXPECT_THAT(visible(slot(20)), ElementsAre(true, true, true, true));
    EXPECT_THAT(visible(slot(3)), ElementsAre(false, false, false, false));

    // The object has bones 0 to 3, which makes 4 the first index out of range.
    machine.cloneObject(3, 4, 255);
    EXPECT_EQ(machine.objects.fault, "the battle's objects: a sequence clones bone 4, which its object does not have");
}

TEST_F(SlotFixture, BonesWithScaleTracksAreNotCloned)
{
    machine.makeObject(3, 0, parked(), smallModel(), {});
    // The track sits on bone 2, not on the cloned bone 1, so the check has to look beyond the bone
    // that is named. It comes before a slot is taken: 19 stays free.
    machine.objects.slots[3].bones[2].scaleChannel = 5;
    machine.cloneObject(3, 1, 255);
    EXPECT_EQ(machine.objects.fault, "the battle's objects: a sequence clones an object whose bones have scale "
                                     "tracks, which the clone would share with it");
    EXPECT_EQ(slot(19).inUse, 0);
}

TEST_F(SlotFixture, AModelsTexturesGoToItsPlaceUnlessItKeepsItsOwn)
{
    // smallModel returns a const model, so a copy is made to take the texture.
    auto model = std::make_shared<GearModelPack>(*smallModel());
    ModelTexture texture;
    texture.width = 2;
    texture.height = 1;
    texture.pixels = {0x1234, 0x5678};
    model->textures = {texture};
    const ModelVramPlace place{320, 0, 0, 480};
    machine.makeObject(3, 0, parked(), model, place);
    const VramRect at = texture.vramPosition(place);
    EXPECT_EQ(machine.vram.pixel(at.x, at.y), 0x1234);
    EXPECT_EQ(machine.vram.pixel(at.x + 1, at.y), 0x5678);
}

TEST(SequencePack, ItsEffectSetWordNeedsTheWholeSet)
{
    // The word is the id 0x0102 with bit 16 set, which tells it from the 0 that a set cut short
    // gives.
    EXPECT_EQ(soundPack(30, 0x0102).effectSetWord(), 0x10102u);
    EXPECT_EQ(soundPack(29, 0x0102).effectSetWord(), 0u);
}

} // namespace
} // namespace corvath
