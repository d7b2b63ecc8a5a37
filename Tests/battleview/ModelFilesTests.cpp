#include "battleview/objects/ModelFiles.h"

#include "SequenceFixture.h"
#include "battleview/drawing/ObjectDrawing.h"
#include "battleview/objects/ObjectOperations.h"
#include "gears/packs/BattleModelFiles.h"
#include "gears/performers/PairedPerformer.h"
#include "graphics/sprite/SpriteEngine.h"

namespace corvath::test {
namespace {

using sample::BattleSequence;

/// A model of `count` skeleton entries hanging from the first, each with a part, and a motion pack whose
/// sequence 0 parks.
GearModelData figureFiles(size_t count)
{
    GearModelPack pack;
    for (size_t n = 0; n < count; ++n) {
        pack.skeleton.push_back({static_cast<u16>(n), static_cast<u16>(n == 0 ? SkeletonEntry::kNone : 0)});
        pack.parts.push_back(gearSquare({.colour = {90, 90, 90}}));
    }
    std::vector<sample::BoneMotion> bones(count + 1);
    bones[1].translation = {0, -40, 0};
    const Bytes motion = sample::writeBattleMotionPack({{.bones = bones}}, {BattleSequence().add(0)});
    return sample::require(parseGearModelData(sample::writeGearModelPack(pack), motion));
}

struct ModelFiles : SequenceFixture {
    const ModelVramPlace place{640, 0, 0, 448};
};

TEST_F(ModelFiles, AModelsFilesMakeAnObjectMarkedAsMadeFromThem)
{
    fillSlotFromModelFiles(machine, 3, {.main = std::make_shared<const GearModelData>(figureFiles(3))}, place);
    const ObjectSlot& slot = machine.objects.slots[3];
    ASSERT_EQ(fault(), "");
    EXPECT_EQ(slot.inUse, 1);
    EXPECT_EQ(slot.fromModelFiles, 1);
    EXPECT_EQ(slot.busy, 1);
    EXPECT_FALSE(slot.overlay);
}

TEST_F(ModelFiles, AnOverlayIsLaidOverTheSkeletonItsTableNames)
{
    // Gear 15's table: a performer of 70 entries under an overlay of 36.
    PartyGearModel files{.main = std::make_shared<const GearModelData>(figureFiles(70)),
                         .extra = std::make_shared<const GearModelData>(figureFiles(36)),
                         .extraModel = 15,
                         .gearByte = 15,
                         .overlay = 1};
    fillSlotFromModelFiles(machine, 3, files, place);
    ASSERT_EQ(fault(), "");
    const ObjectSlot& slot = machine.objects.slots[3];
    ASSERT_TRUE(slot.overlay);
    EXPECT_EQ(slot.overlay->pairing, findSkeletonPairing(15));
    EXPECT_EQ(slot.overlay->parts.size(), 36U);
    EXPECT_EQ(slot.cutTextures, slot.overlay->textureImages());
    EXPECT_TRUE(slot.model->textures.empty());

    // It is drawn with the overlay's parts on the overlay's bones.
    beginObjectPackets(machine.objects, kIdentityMatrix, false);
    drawObject(machine, 3, kIdentityMatrix, 0);
    ASSERT_EQ(fault(), "");
    EXPECT_EQ(slot.overlayBones.size(), 37U);
    EXPECT_FALSE(machine.objects.packets.parts.empty());
    for (const PartDraw& part : machine.objects.packets.parts)
        EXPECT_EQ(part.part, &slot.overlay->overlayPack()->parts[static_cast<size_t>(part.bone - 1)]);

    // Skeletons the table was not drawn up for leave the object without an overlay, and no fault.
    files.extra = std::make_shared<const GearModelData>(figureFiles(35));
    fillSlotFromModelFiles(machine, 4, files, place);
    EXPECT_EQ(fault(), "");
    EXPECT_FALSE(machine.objects.slots[4].overlay);
}

/// A gear whose variant carries `riders` objects of its own on records (bone 1 + i, x 10 + i, y -20, z 30).
PartyGearModel gearWithRiders(size_t riders)
{
    GearModelData main = figureFiles(3);
    const GearModelData sub = figureFiles(2);
    GearVariant variant{.modelPack = sub.modelPack, .motionPack = sub.motionPack};
    for (size_t i = 0; i < riders; ++i)
        variant.parts.push_back({static_cast<u16>(1 + i), static_cast<u16>(10 + i), static_cast<u16>(-20), 30});
    main.variant = std::move(variant);
    return {.main = std::make_shared<const GearModelData>(std::move(main))};
}

TEST_F(ModelFiles, AVariantsRecordsMakeObjectsThatRideOnTheirHost)
{
    fillSlotFromModelFiles(machine, 3, gearWithRiders(3), place);
    ASSERT_EQ(fault(), "");
    for (u32 n = 19; n <= 21; ++n) {
        SCOPED_TRACE(n);
        const ObjectSlot& rider = machine.objects.slots[n];
        ASSERT_EQ(rider.inUse, 1);
        EXPECT_EQ(rider.hostSlot, 3);
        EXPECT_EQ(rider.ridesWithRotation, 2);
        EXPECT_EQ(rider.keepsOwnHeight, 1);
        EXPECT_EQ(rider.hostBone, static_cast<s16>(n - 18));
        EXPECT_EQ(rider.ridingOffset, (ShortVector{static_cast<s16>(n - 9), -20, 30}));
        EXPECT_EQ(rider.model, machine.objects.slots[19].model); // one model for the group
    }
    // The first of a group owns the shared pack; the others neither own it nor place textures.
    EXPECT_EQ(machine.objects.slots[19].ownsPack, 1);
    EXPECT_EQ(machine.objects.slots[20].ownsPack, 0);
    EXPECT_EQ(machine.objects.slots[21].vramPlace.imageX, -1);
}

TEST_F(ModelFiles, SubObjectsPastSlot31Fault)
{
    fillSlotFromModelFiles(machine, 9, gearWithRiders(2), place);
    EXPECT_EQ(machine.objects.slots[31].inUse, 1);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "a sub-object of slot 9 lies past the objects' slots");

    SequenceWorld tenth;
    fillSlotFromModelFiles(tenth.machine, 10, gearWithRiders(1), place);
    EXPECT_EQ(tenth.machine.objects.slots[10].inUse, 1);
    EXPECT_EQ(tenth.fault(), std::string(kObjectsPrefix) + "a sub-object of slot 10 lies past the objects' slots");
}

TEST_F(ModelFiles, AVariantWithoutRecordsBringsItsTexturesToItsHost)
{
    PartyGearModel files = gearWithRiders(0);
    GearModelData main = *files.main;
    main.variant->textures = std::vector<ModelTexture>{{.dx = 4, .dy = 8, .width = 1, .height = 1, .pixels = {0x1234}}};
    files.main = std::make_shared<const GearModelData>(std::move(main));
    fillSlotFromModelFiles(machine, 3, files, place);
    ASSERT_EQ(fault(), "");
    EXPECT_EQ(machine.objects.slots[19].inUse, 0);
    EXPECT_EQ(machine.vram.pixel(640 + 4, 8), 0x1234);
}

TEST_F(ModelFiles, EachPartyGearTakesThePaletteRowOf448AndItsSlot)
{
    machine.objects.gearLoadsPending = 3;
    for (const u32 slot : {2u, 0u, 1u}) {
        machine.objects.partyGearModels[slot] =
            PartyGearModel{.main = std::make_shared<const GearModelData>(figureFiles(3))};
        ++machine.objects.partyGearModelsRead;
        placeGearModel(machine, slot);
        EXPECT_EQ(machine.objects.slots[slot].vramPlace.paletteX, 0) << slot;
        EXPECT_EQ(machine.objects.slots[slot].vramPlace.paletteY, 448 + static_cast<s32>(slot)) << slot;
    }
    EXPECT_EQ(fault(), "");
}

TEST_F(ModelFiles, APartyGearIsReadOnTheTasksFirstRunAndPlacedOnItsNext)
{
    SpriteEngine* engine = std::exchange(machine.objects.sprites, nullptr);
    EXPECT_EQ(queueGearModelLoad(machine, 0), nullptr);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "a gear's model is queued without the kernel's tasks to load it");

    SequenceWorld world;
    ASSERT_TRUE(engine);
    ASSERT_EQ(queueGearModelLoad(world.machine, 1), world.machine.objects.sprites);
    EXPECT_EQ(world.machine.objects.gearLoadsPending, 1);
    PartyGearModelTask& task = *world.machine.objects.gearLoadTasks.front();
    // A latched fault holds the read back until the fault is gone.
    world.machine.objects.fault = "an earlier fault";
    task.run();
    task.run();
    EXPECT_FALSE(task.read());
    world.machine.objects.fault.reset();
    // A model read before and not yet placed holds the task back.
    world.machine.objects.partyGearModelsRead = 1;
    task.run();
    EXPECT_FALSE(task.read());
    world.machine.objects.partyGearModelsRead = 0;
    task.run();
    EXPECT_TRUE(task.read());
    // The battle has no model files, so the read faults and nothing is placed.
    EXPECT_EQ(world.fault(), std::string(kObjectsPrefix) + "the battle has no model files to read from");

    SequenceWorld past;
    readPartyGearModel(past.machine, 3);
    EXPECT_EQ(past.fault(), std::string(kObjectsPrefix) + "a gear model is read for slot 3, past the party's");
}

} // namespace
} // namespace corvath::test
