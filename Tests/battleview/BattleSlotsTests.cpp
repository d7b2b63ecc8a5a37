// The battle slots as the sprite engine's host: points, camera guides, the target list, handlers and sprites on
// bones, and the models that objects take from their scripts.
#include "SlotRig.h"

#include "Support/Results.h"
#include "battleview/files/BattleSpriteFile.h"
#include "battleview/slots/SlotModels.h"
#include "battleview/slots/SlotSpriteSpawn.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

TEST(BattleSlots, TheMeanOfNoTargetsIsTheConsolesDivisionByZero)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    object.setWholePosition({10, -4, 30});
    // No target has been set yet, so point 2 has nothing to average and gives -1 on every axis,
    // while point 4 still gives the object's own whole position.
    EXPECT_EQ(rig.slots.locate(2, object), (ShortVector{-1, -1, -1}));
    EXPECT_EQ(rig.slots.locate(4, object), (ShortVector{10, -4, 30}));

    SpriteObject& first = rig.object();
    SpriteObject& second = rig.object();
    first.setWholePosition({0, 0, 0});
    second.setWholePosition({21, 0, -9});
    rig.slots.targets = {&first, &second};
    rig.slots.targetCount = 2;
    // Two targets sum to (21, 0, -9). Halved, 10.5 becomes 10 and -4.5 becomes -5, so the mean
    // rounds down; rounding toward zero would give -4.
    EXPECT_EQ(rig.slots.locate(2, object), (ShortVector{10, 0, -5}));

    // Forgetting a target clears its entry but neither closes the gap nor lowers the count. Code
    // that walks the list must expect a null below targetCount; here the null comes first, so the
    // mean ends as it does for an empty list.
    rig.slots.forgetObject(first);
    EXPECT_EQ(rig.slots.targets[0], nullptr);
    EXPECT_EQ(rig.slots.targetCount, 2);
    EXPECT_EQ(rig.slots.locate(2, object), (ShortVector{-1, -1, -1})) << "the mean stops at the forgotten target";
    // The result is an optional, so a point number that gets no answer stays distinct from (-1,
    // -1, -1), which is a real return value.
    EXPECT_EQ(rig.slots.locate(9, object), std::nullopt);
}

TEST(BattleSlots, PointsOfTheLastTestTheScreenAndTheSlotsHome)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    rig.run(object, 0);
    EXPECT_EQ(rig.slots.locate(5, object), (ShortVector{-1, -1, -1}));
    // Nothing but lastResult changes between the two calls, so it alone moves point 5 from (-1,
    // -1, -1) to the origin.
    rig.slots.lastResult = 1;
    EXPECT_EQ(rig.slots.locate(5, object), (ShortVector{0, 0, 0}));

    rig.gte.offsetX = 160 << 16;
    rig.gte.offsetY = 112 << 16;
    // Object coordinates and screen offsets carry 16 fraction bits. 77 << 16 is therefore a whole
    // z of 77, which point 23 hands back with x and y at 0 for this offset.
    object.z = 77 << 16;
    EXPECT_EQ(rig.slots.locate(23, object), (ShortVector{0, 0, 77}));

    // The word packs two signed halves, x low and z high: 0x0064 is 100 and 0xFF38 is 65336 -
    // 65536 = -200. It has no room for y, which comes back as 0. The object must be given slot 4
    // before point 38 can find this place.
    rig.kernel->places[4].placement = 0xFF38'0064; // x 100, z -200
    BattleSlots::setSlotOf(object, 4);
    EXPECT_EQ(rig.slots.locate(38, object), (ShortVector{100, 0, -200}));
}

TEST(BattleSlots, AdvancingTheTargetWalksTheListAndFallsOffItsEnd)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    SpriteObject& a = rig.object();
    SpriteObject& b = rig.object();
    SpriteObject& stranger = rig.object();
    rig.slots.targets = {&a, &b};
    rig.slots.targetCount = 2;
    object.target = &a;
    rig.slots.advanceTarget(object);
    EXPECT_EQ(object.target, &b);
    rig.slots.advanceTarget(object);
    EXPECT_EQ(object.target, nullptr);
    // A target that is not in the list leads to the first entry, whereas stepping past the last
    // one leaves null. The two cases must not be merged.
    object.target = &stranger;
    rig.slots.advanceTarget(object);
    EXPECT_EQ(object.target, &a);
}

TEST(BattleSlots, ASlotObjectIsMadeOnceAndHoldsItsSlot)
{
    SlotRig rig;
    rig.kernel->places[3].placement = 0x0010'0020;
    SpriteObject* made = rig.slots.slotObjectOrNew(3, 600);
    ASSERT_NE(made, nullptr);
    // The slot already has an object, so the second call returns it and its size of 100 has no
    // effect: the half size checked below is still 600 / 2 = 300.
    EXPECT_EQ(rig.slots.slotObjectOrNew(3, 100), made);
    EXPECT_EQ(rig.slots.slotObject(3), made);
    EXPECT_EQ(BattleSlots::slotOf(*made), 3u);
    // 0x0010'0020 holds x 0x20 = 32 in its low half and z 0x10 = 16 in its high half.
    EXPECT_EQ(made->wholePosition(), (ShortVector{32, 0, 16}));
    EXPECT_EQ(rig.slots.extrasOf(*made).halfSize, 300);
    EXPECT_EQ(rig.slots.handlerClassOf(*made), SlotDrawClass::SlotModel);
    // The slots run from 0 to 10, so 11 is the first number past the end and must give null
    // instead of reading beyond the array.
    EXPECT_EQ(rig.slots.slotObject(11), nullptr);

    rig.slots.destroySlotObject(3);
    EXPECT_EQ(rig.slots.slotObject(3), nullptr);
    // The array entry itself is checked as well as the lookup, since a pointer left there would
    // dangle once the object is destroyed.
    EXPECT_EQ(rig.slots.slotObjects[3], nullptr);
}

// Each step a slot object stands where its object slot's model stands, its root; while that slot holds no model it
// stays where it was.
TEST(BattleSlots, ASlotObjectStandsAtItsModelsRootWhileThereIsOne)
{
    SlotRig rig;
    rig.kernel->places[3].placement = 0x0010'0020;
    SpriteObject& made = *rig.slots.slotObjectOrNew(3, 600);
    rig.services.slotPosition = {100, -200, 300};
    // slotPosition is already filled in, so a step that ignored this flag would move the object to
    // (100, -200, 300) at once.
    rig.services.slotPositionKnown = false;
    rig.slots.stepWith(SlotHandlerKind::Slot, made);
    EXPECT_EQ(made.wholePosition(), (ShortVector{32, 0, 16}));
    rig.services.slotPositionKnown = true;
    rig.slots.stepWith(SlotHandlerKind::Slot, made);
    EXPECT_EQ(made.wholePosition(), (ShortVector{100, -200, 300}));
}

TEST(BattleSlots, PinnedAndOrbitingSpritesAreDrawnAsPlainOnes)
{
    SlotRig rig;
    rig.slots.otherScript = rig.slots.sharedScript = {};
    rig.engine.makeScriptRef(rig.slots.otherScript, rig.file, 0, 0, 0, 0);
    SlotSpriteSpawn spawn{.scriptReference = 1, .objectSlot = 5, .bone = 2, .attach = 1};
    ASSERT_TRUE(rig.slots.spawnSlotSprite(spawn, 0, 0));
    ASSERT_EQ(rig.slots.attachments.size(), 1u);
    SpriteObject& pinned = *rig.slots.attachments[0].sprite;
    EXPECT_EQ(rig.slots.handlerClassOf(pinned), SlotDrawClass::Plain);

    SpriteObject& owner = rig.object();
    SpriteObject& orbiting = rig.object();
    orbiting.released = false;
    orbiting.anchorParent = &owner;
    rig.slots.startOrbit(orbiting);
    EXPECT_EQ(rig.slots.handlerClassOf(owner), SlotDrawClass::Plain);
    EXPECT_EQ(rig.fault(), "");

    // An object straight from the engine, neither pinned nor orbiting, is classed Scripted, which
    // shows that Plain is not just the default answer.
    SpriteObject& loose = rig.engine.newObject();
    EXPECT_EQ(rig.slots.handlerClassOf(loose), SlotDrawClass::Scripted);
}

TEST(BattleSlots, APinnedSpriteFollowsItsBoneAndKeepsItsLastPlace)
{
    SlotRig rig;
    rig.engine.makeScriptRef(rig.slots.otherScript, rig.file, 0, 0, 0, 0);
    SlotSpriteSpawn spawn{.scriptReference = 1, .objectSlot = 3, .bone = 1, .attach = 1};
    ASSERT_TRUE(rig.slots.spawnSlotSprite(spawn, 0, 0));
    SpriteObject& pinned = *rig.slots.attachments[0].sprite;

    rig.services.bonePoint = {5, -6, 7};
    rig.slots.followBone(pinned);
    EXPECT_EQ(pinned.wholePosition(), (ShortVector{5, -6, 7}));
    // With the bone unknown, followBone leaves the position from the last successful step and
    // raises no fault.
    rig.services.boneKnown = false;
    rig.slots.followBone(pinned);
    EXPECT_EQ(pinned.wholePosition(), (ShortVector{5, -6, 7}));
    EXPECT_EQ(rig.fault(), "");

    rig.slots.swapAttachmentSlots(3, 5);
    EXPECT_EQ(rig.slots.attachments[0].objectSlot, 5);
    // The swap works in both directions: the first call moved the attachment from 3 to 5, and the
    // same arguments now move it from 5 back to 3.
    rig.slots.swapAttachmentSlots(3, 5);
    EXPECT_EQ(rig.slots.attachments[0].objectSlot, 3);

    // boneKnown is still false, so this second sprite has never had a place to keep. That is what
    // separates it from the first one: following the bone now raises a fault.
    ASSERT_TRUE(rig.slots.spawnSlotSprite(spawn, 0, 0));
    SpriteObject& never = *rig.slots.attachments[1].sprite;
    rig.slots.followBone(never);
    EXPECT_EQ(rig.fault(), "sprite script: instruction 49403 is not supported");
}

TEST(BattleSlots, ASecondGuideIsRefusedUnlessItReplacesAndTheLastRestoresTheCamerasMode)
{
    SlotRig rig;
    rig.camera.goalEye = {1, 2, 3};
    rig.camera.returnMode = BattleCameraMode::Framing;
    SpriteObject& eye = rig.object();
    eye.kind = SpriteKind::FirstGuide;
    rig.slots.setupModelKind(eye);
    EXPECT_EQ(rig.slots.cameraGuides[0], &eye);
    EXPECT_EQ(rig.camera.mode, BattleCameraMode::Guided);

    SpriteObject& refused = rig.object();
    refused.kind = SpriteKind::FirstGuide;
    rig.slots.setupModelKind(refused);
    // A refused guide has its pc set to 0 and does not take over cameraGuides[0], yet it is
    // counted. Its destruction must lower the count again, or the camera would never leave Guided.
    EXPECT_EQ(refused.pc, 0u);
    EXPECT_EQ(rig.slots.guideCount, 2);

    SpriteObject& target = rig.object();
    target.kind = SpriteKind(13);
    rig.slots.setupModelKind(target);
    // Setup rewrites kind 13 to 11 and puts the object in the second guide place, which was free.
    EXPECT_EQ(target.kind, SpriteKind(11));
    EXPECT_EQ(rig.slots.cameraGuides[1], &target);

    rig.camera.goalEye = {9, 9, 9};
    // Destroying the first guide puts back the goal eye from before it was set up. The count runs
    // 3, 2, 1, 0 over the three destructions, and the camera takes returnMode only at 0.
    rig.engine.destroyObject(eye);
    EXPECT_EQ(rig.camera.goalEye, (ShortVector{1, 2, 3}));
    rig.engine.destroyObject(refused);
    EXPECT_EQ(rig.camera.mode, BattleCameraMode::Guided);
    rig.engine.destroyObject(target);
    EXPECT_EQ(rig.slots.guideCount, 0);
    EXPECT_EQ(rig.camera.mode, BattleCameraMode::Framing);
}

TEST(BattleSlots, TheBattlesOwnObjectsAreOfTheKindTheirKindWordNames)
{
    // Kind word 0x8000: bits 13 to 16 hold the kind, 4, and no other bit is set.
    constexpr u32 kKindWord = 0x8000;
    SlotRig rig;
    SpriteObject& loose = rig.slots.makeFreeObject(rig.file, {1, 2, 3});
    SpriteObject& slot = *rig.slots.slotObjectOrNew(4, 20);
    // A free object and a slot object come from different calls but must agree in kind and have no
    // mode bits set.
    for (const SpriteObject* made : {&loose, &slot}) {
        EXPECT_EQ(u32(made->kind), (kKindWord >> 13) & 15);
        EXPECT_EQ(made->mode.bits(), 0u);
    }
}

TEST(BattleSlots, AReplacingGuideOutlivesTheGuideItReplaces)
{
    SlotRig rig;
    rig.camera.goalEye = {1, 2, 3};
    rig.camera.returnMode = BattleCameraMode::Framing;
    SpriteObject& old = rig.object();
    old.kind = SpriteKind::FirstGuide;
    rig.slots.setupModelKind(old);
    rig.camera.goalEye = {9, 9, 9};

    SpriteObject& replacing = rig.object();
    replacing.kind = SpriteKind(12);
    rig.slots.setupModelKind(replacing);
    EXPECT_EQ(rig.slots.cameraGuides[0], &replacing);
    // The count ends at 1 and not 2, because the old guide gives up its share when it is replaced.
    EXPECT_EQ(rig.slots.guideCount, 1);
    EXPECT_EQ(rig.camera.mode, BattleCameraMode::Guided);
    EXPECT_EQ(replacing.frame, 1);
    // The old guide put back the goal it found, and the new one starts from it.
    EXPECT_EQ(rig.camera.goalEye, (ShortVector{1, 2, 3}));
    EXPECT_EQ(replacing.position(), (LongVector{1 << 16, 2 << 16, 3 << 16}));
    // The new guide must still own a task after the old one is gone. Tasks can have no node, hence
    // the null test before the object is compared.
    EXPECT_TRUE(std::ranges::any_of(
        rig.engine.tasks, [&](const SpriteTask& task) { return task.node && &task.node->object == &replacing; }));
}

/// A file that scripts may write, holding a TMD object entry at `entry` whose vertex table lies `table` bytes on.
SpriteFile withModelEntry(u32 entry, u32 table, u32 count)
{
    SpriteFile file = scriptFile({0x30});
    file.bytes.resize(entry + 64, 0);
    // Bytes are stored lowest first whatever the host's order, so 0x2000'0000 becomes 00 00 00 20.
    const auto put32 = [&](u32 at, u32 value) {
        for (int i = 0; i < 4; ++i)
            file.bytes[at + i] = static_cast<u8>(value >> (8 * i));
    };
    // The table offset counts from the entry, not from the start of the file: 32 puts the first
    // vertex at entry + 32. The vertex count follows four bytes later.
    put32(entry, table);
    put32(entry + 4, count);
    return file;
}

TEST(BattleSlots, VerticesAreScaledOnceAndOnlyInsideTheFile)
{
    SlotRig rig;
    const u32 entry = static_cast<u32>(rig.file.bytes.size());
    SpriteFile file = withModelEntry(entry, 32, 2);
    rig.slots.writableFiles = {&file};
    // A vertex takes 8 bytes, with 16-bit x, y and z at 0, 2 and 4, so the second starts at entry
    // + 40. Scaling multiplies by 8: this x of 3 becomes 24.
    file.bytes[entry + 32] = 3;
    file.bytes[entry + 40 + 4] = 0xFF; // the second vertex's z, -1 before and -8 after
    file.bytes[entry + 40 + 5] = 0xFF;
    ASSERT_TRUE(scaleTmdVertices(rig.slots, &file, entry));
    EXPECT_EQ(file.bytes[entry + 32], 24);
    EXPECT_EQ(file.bytes[entry + 44] | file.bytes[entry + 45] << 8, 0xFFF8);
    ASSERT_TRUE(scaleTmdVertices(rig.slots, &file, entry));
    EXPECT_EQ(file.bytes[entry + 32], 24) << "the mark keeps a second call from scaling again";
    EXPECT_EQ(rig.fault(), "");

    // The file ends at entry + 64. 0x2000'0000 vertices of 8 bytes come to 2^32, which wraps to 0
    // in 32 bits; offset 0xFFFF'FFF0 wraps to 16 bytes before the entry; offset 60 leaves 4 bytes
    // where a vertex needs 8.
    for (const auto& [table, count] : {std::pair<u32, u32>{32, 0x2000'0000}, {0xFFFF'FFF0, 1}, {60, 1}}) {
        SlotRig damaged;
        SpriteFile broken = withModelEntry(entry, table, count);
        const Bytes before = broken.bytes;
        damaged.slots.writableFiles = {&broken};
        EXPECT_FALSE(scaleTmdVertices(damaged.slots, &broken, entry));
        // The bounds must be checked before the first write, so a refused table leaves the file
        // exactly as it was.
        EXPECT_EQ(broken.bytes, before);
        EXPECT_EQ(damaged.fault(), "sprite script: instruction 243 is not supported");
    }

    SlotRig readOnly;
    SpriteFile kept = withModelEntry(entry, 32, 2);
    // The entry is the same valid one as before. It is refused because its file is not listed in
    // writableFiles, and scaling changes the file in place.
    readOnly.slots.writableFiles.clear();
    EXPECT_FALSE(scaleTmdVertices(readOnly.slots, &kept, entry));
}

TEST(BattleSlots, ANewBattleForgetsTheLastOnesFilesAndObjects)
{
    SlotRig rig;
    ASSERT_FALSE(rig.slots.writableFiles.empty());
    rig.slots.slotObjectOrNew(2, 100);
    rig.slots.beginBattle();
    EXPECT_TRUE(rig.slots.writableFiles.empty());
    EXPECT_EQ(rig.slots.slotObject(2), nullptr);
    EXPECT_EQ(rig.engine.host, &rig.slots);
    rig.slots.endBattle();
    // The engine and the camera hold plain pointers to the slots, so both are cleared when the
    // battle ends.
    EXPECT_EQ(rig.engine.host, nullptr);
    EXPECT_EQ(rig.camera.listener, nullptr);
}

TEST(BattleSlots, AModelOnAFlatObjectIsRefused)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    object.transformable = false;
    attachTmdModel(rig.slots, object, 0, 8);
    EXPECT_EQ(rig.fault(), "sprite script: instruction 243 is not supported");
}

} // namespace
} // namespace corvath::test

namespace corvath::test {
namespace {

TEST(BattleSlots, AnEffectFileInstallsItsSectionsInOrder)
{
    SlotRig rig;
    BattleSpriteFile file;
    file.sprite.bytes.assign(200, 0);
    // An effect set keeps a 16-bit value 20 bytes into its section, low byte first: 7 in the first
    // set and 0x1234 in the last. The install returns the value of the last set it reached.
    file.sprite.bytes[40 + 20] = 7;
    file.sprite.bytes[100 + 20] = 0x34, file.sprite.bytes[100 + 21] = 0x12;
    file.sections = {{BattleSpriteSectionKind::EffectSet, 40, 30},
                     {BattleSpriteSectionKind::SoundBank, 80, 10},
                     {BattleSpriteSectionKind::EffectSet, 100, 30}};
    // sectionSprites runs parallel to sections, so it is resized along with it, here and after the
    // insertion below.
    file.sectionSprites.resize(3);
    rig.slots.effectMark = 1;
    rig.slots.voiceGate = 1;
    EXPECT_EQ(installEffectFile(rig.slots, file), 0x1234);
    EXPECT_EQ(rig.services.calls, (std::vector<std::string>{"effectSet", "bank", "effectSet"}));
    EXPECT_EQ(rig.slots.effectMark, 0);
    EXPECT_EQ(rig.slots.voiceGate, 0);

    SlotRig spriteless;
    // The new section sits between the first effect set and the sound bank and has no sprite
    // loaded. The install stops there with a fault, so the bank and second set are not installed
    // and the first set's 7 is returned.
    file.sections.insert(file.sections.begin() + 1, {BattleSpriteSectionKind::Sprite, 0, 0});
    file.sectionSprites.resize(4);
    EXPECT_EQ(installEffectFile(spriteless.slots, file), 7);
    EXPECT_EQ(spriteless.fault(), "sprite script: instruction 49402 is not supported");
    EXPECT_EQ(spriteless.services.calls, (std::vector<std::string>{"effectSet"}));
}

} // namespace
} // namespace corvath::test
