/*
 * Checks how objects get their models and sequences, and how sequence code reads the battle's
 * records. Party gears go from partyGearModels into a VRAM place and a slot, packs become objects
 * through makeObjectFromPacks, and extension packs are placed by placeExtensionImages before
 * startSequence can run them. The read tests set up kernel records and compare the value or the
 * refusal. The fuzz tests feed in random and damaged sequences, which must play on or end in a
 * fault. A fault latches in its machine, so many tests take a fresh SequenceWorld for a second
 * case.
 */
#include "battleview/objects/RulesReads.h"

#include "Formats/DiscBuilder.h"
#include "Formats/SpriteWriter.h"
#include "SequenceFixture.h"
#include "Support/Mutation.h"
#include "gears/packs/BattleModelFiles.h"

#include <gmock/gmock.h>

#include <random>

namespace corvath {
namespace {

using sample::BattleSequence;
using test::kObjectsPrefix;

struct ObjectModels : test::SequenceFixture {};

// Freeing a slot does not give its VRAM place back. The three places are bits 0 to 2 of
// usedGearPlaces, 7 when all are taken, so slot 1 asking again without being marked as reloaded
// counts as a fourth gear.
TEST_F(ObjectModels, AFourthPartyGearFaultsEvenAfterAnEarlierOneIsFreed)
{
    machine.objects.gearLoadsPending = 4;
    for (u32 slot = 0; slot < 3; ++slot) {
        machine.objects.partyGearModels[slot].emplace();
        ++machine.objects.partyGearModelsRead;
        placeGearModel(machine, slot);
    }
    EXPECT_EQ(fault(), "");
    EXPECT_EQ(machine.objects.usedGearPlaces, 7);
    machine.freeObjectSlot(1);
    machine.objects.partyGearModels[1].emplace();
    placeGearModel(machine, 1);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "a fourth gear model takes a VRAM place past the three");
}

TEST_F(ObjectModels, AGearLoadedAgainAfterAFormChangeTakesItsOwnPlace)
{
    // Three placements now and three after the form change.
    machine.objects.gearLoadsPending = 6;
    for (const u32 slot : {2u, 0u, 1u}) {
        machine.objects.partyGearModels[slot].emplace();
        ++machine.objects.partyGearModelsRead;
        placeGearModel(machine, slot);
    }
    // Places are handed out in the order of loading: slot 2 came first and has place 0, slot 0 has
    // place 1 and slot 1 has place 2.
    EXPECT_THAT(machine.objects.gearPlaceOfSlot, testing::ElementsAre(1, 2, 0));
    // The whole party's form change frees the three and loads them again.
    machine.objects.reloadedGears = 0b111;
    // The order differs from the first round on purpose. Were places still handed out by order,
    // the result would be 0, 1, 2 and not 1, 2, 0.
    for (const u32 slot : {0u, 1u, 2u}) {
        machine.freeObjectSlot(static_cast<s32>(slot));
        machine.objects.partyGearModels[slot].emplace();
        ++machine.objects.partyGearModelsRead;
        placeGearModel(machine, slot);
    }
    EXPECT_EQ(fault(), "");
    EXPECT_THAT(machine.objects.gearPlaceOfSlot, testing::ElementsAre(1, 2, 0));
    // Each placement uses up its slot's bit, so a later load without a new mark is treated as
    // another gear again.
    EXPECT_EQ(machine.objects.reloadedGears, 0);
    EXPECT_EQ(machine.objects.usedGearPlaces, 7);
}

TEST_F(ObjectModels, TheLastPendingGearSetsThePlacedFlag)
{
    // One load is pending, so the placement below brings the count to zero and raises the flag.
    // Taking the flag also clears it, which is why the second take finds nothing.
    machine.objects.gearLoadsPending = 1;
    machine.objects.partyGearModels[2].emplace();
    placeGearModel(machine, 2);
    EXPECT_TRUE(takeGearPlacedFlag(machine));
    EXPECT_FALSE(takeGearPlacedFlag(machine));
    // Slot 0 was never given a model, so there is nothing to place.
    placeGearModel(machine, 0);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "a gear model is made for slot 0 without its files read");
}

TEST_F(ObjectModels, AModelSharedAfterOneMadeWithoutKeepingItFaults)
{
    const Bytes motion = sample::writeBattleMotionPack(test::objectAnimations(), {BattleSequence().add(0)});
    // The argument after the slot is 0 here, which makes the object from the given model without
    // keeping it for others. The 1 in the next call asks for the model kept last, and there is
    // none.
    makeObjectFromPacks(machine, 3, 0, motion, modelBytes, 0, 256, 448);
    makeObjectFromPacks(machine, 4, 1, motion, modelBytes, 0, 256, 448);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "slot 4 shares a model the last object made let go");
}

TEST_F(ObjectModels, DamagedPacksFaultWithTheirReadersSentence)
{
    // Eight zero bytes are no readable model. The empty motion pack beside them is not what gets
    // reported; the model's sentence is.
    makeObjectFromPacks(machine, 3, 0, {}, Bytes(8, 0), 0, 256, 448);
    EXPECT_THAT(fault(), testing::StartsWith(std::string(kObjectsPrefix) + "slot 3's model: "));
    test::SequenceWorld other;
    // This time the model is good and the motion pack damaged, so the sentence must name the
    // sequences.
    makeObjectFromPacks(other.machine, 3, 0, Bytes(8, 0), other.modelBytes, 0, 256, 448);
    EXPECT_THAT(other.fault(), testing::StartsWith(std::string(kObjectsPrefix) + "slot 3's sequences: "));
}

TEST_F(ObjectModels, TheSpecialModelIsMadeOnlyForSequenceTwo)
{
    // Sequence 1 makes no model and goes straight to performing, which slot 11 cannot do while it
    // is empty. Sequence 2 below gets as far as looking for its files.
    makeSpecialModel(machine, 1, 0);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "a sequence is performed by the empty slot 11");
    test::SequenceWorld other;
    makeSpecialModel(other.machine, 2, 0);
    EXPECT_EQ(other.fault(), std::string(kObjectsPrefix) + "a special model is made without its files read");
}

TEST_F(ObjectModels, AnExtensionsSoundSetIdMustLieInsideItsSoundSection)
{
    // Bytes 20 to 30 are the sound section; an id 20 bytes into it would lie at 40, past its end.
    for (const u32 end : {30u, 42u}) {
        test::SequenceWorld world;
        ObjectSlot& object = world.make({});
        auto bytes = std::make_shared<MotionPack>();
        bytes->bytes.resize(64);
        // The id is stored low byte first, so 0x34 and 0x12 read as 0x1234.
        bytes->bytes[40] = 0x34;
        bytes->bytes[41] = 0x12;
        // A section is given by its start and its end, the end being the first byte outside it.
        // The id takes bytes 40 and 41, so 42 is the smallest end that holds it.
        SequencePack& extension = world.machine.objects.addExtensionModel({.pack = bytes, .sounds = {20, end}});
        object.extensionPack = &extension;
        placeExtensionImages(world.machine, object);
        if (end == 30) {
            EXPECT_EQ(world.fault(), std::string(kObjectsPrefix) + "an extension's sound effects lie past it");
            // The extension is not marked ready after the fault, so its sequences are not taken
            // for usable.
            EXPECT_EQ(object.extensionReady, 0);
        } else {
            EXPECT_EQ(world.fault(), "");
            EXPECT_EQ(object.extensionEffectSet, 0x1234);
            EXPECT_EQ(object.extensionEffectSetRegistered, 1);
            EXPECT_EQ(object.extensionReady, 1);
        }
    }
}

// Once its images and sounds are placed, an extension hands its sprite section over: the section's file becomes the
// other sprite that slot scripts spawn from. One without a sprite section hands nothing over.
TEST_F(ObjectModels, AnExtensionsSpriteSectionBecomesTheOtherSprite)
{
    const Bytes sprite = sample::writeSpriteFile({{{{{128}}}}, {{{{sample::IndexedPicture(4, 1)}}}}});
    for (const bool hasSprites : {true, false}) {
        SCOPED_TRACE(hasSprites);
        test::SequenceWorld world;
        ObjectSlot& object = world.make({});
        auto bytes = std::make_shared<MotionPack>();
        // Eight bytes of filler put the sprite section at offset 8, so a reader that ignored the
        // section's start would fail.
        bytes->bytes.assign(8, 0);
        bytes->bytes.insert(bytes->bytes.end(), sprite.begin(), sprite.end());
        // Without sprites the section runs from 8 to 8. The sprite bytes are still in the pack, so
        // the empty section alone must keep them from being used.
        const PackSection sprites{8, hasSprites ? static_cast<u32>(bytes->bytes.size()) : 8};
        object.extensionPack = &world.machine.objects.addExtensionModel({.pack = bytes, .sprites = sprites});
        placeExtensionImages(world.machine, object);
        EXPECT_EQ(world.fault(), "");
        EXPECT_EQ(object.extensionReady, 1);
        ASSERT_EQ(world.machine.extensionSprites.size(), hasSprites ? 1u : 0u);
        if (hasSprites) {
            // The script points into the file held by the machine's own list, so the list's entry
            // has to live as long as scripts may spawn from it.
            EXPECT_EQ(world.machine.slots.otherScript.file, &world.machine.extensionSprites[0]->file);
        }
    }
}

TEST(SequenceExtensions, AGroupsFileIsLoadedByItsSequenceThenPlacedAndRunFromSequence80)
{
    // Group 2 lies 4 files past its base: base 5 names file 9 of directory 42.
    sample::DiscBuilder disc;
    sample::MemoryImage& program = disc.program(16);
    std::array<u8, BattleObjectTables::kExtensionGroups> groups{};
    groups[2] = 4;
    program.place("extension groups", program.addressOf(342592), groups);
    program.padTo(BattleObjectTables::kProgramSize);
    disc.addFile(42, 9,
                 sample::writeSequenceExtension(test::objectAnimations(), {BattleSequence().add(0)},
                                                {.sounds = sample::writeEmptyEffectSet(0x0203)}));
    const sample::OpenedDisc opened = disc.open();
    const Result<GearModelFiles> files = openGearModelFiles(opened.image, opened.index);
    ASSERT_TRUE(files.ok()) << files.error();

    test::SequenceWorld world;
    // The machine keeps a plain pointer. The files are declared before the world, so they are
    // destroyed after it.
    world.machine.objects.modelFiles = &*files;
    // The two sequences listed are numbers 1 and 2. The first loads group 2 with base 5, the
    // second asks for group 17.
    ObjectSlot& object = world.make({BattleSequence().add(4, 5, {2}).add(5).add(0), BattleSequence().add(4, 5, {17})});
    startSequence(world.machine, 3, 3, 1);
    ASSERT_EQ(world.fault(), "");
    ASSERT_NE(object.extensionPack, nullptr);
    EXPECT_EQ(object.extensionReady, 1);
    EXPECT_EQ(object.extensionEffectSet, 0x0203);
    // The load instruction takes 4 bytes, its operand word included, so the sequence now waits on
    // instruction 5 at byte 4. One update moves it past that instruction's 2 bytes, to 6.
    EXPECT_EQ(world.parkedAt(3, 1), 4);
    updateObjects(world.machine, {}, 1, 0);
    EXPECT_EQ(world.parkedAt(3, 1), 6);

    startSequence(world.machine, 3, 3, 80);
    EXPECT_EQ(world.fault(), "");
    // Sequence numbers from 80 on are looked up in the extension's pack and no longer in the
    // object's own.
    EXPECT_EQ(object.pc.pack.get(), object.extensionPack->pack.get());

    // While an extension is loaded, a further load instruction is passed over, so even the
    // impossible group 17 does no harm here. After unloadExtension the same sequence looks the
    // group up and faults.
    startSequence(world.machine, 3, 3, 2);
    EXPECT_EQ(world.fault(), "");
    unloadExtension(world.machine, object);
    startSequence(world.machine, 3, 3, 2);
    EXPECT_EQ(world.fault(), std::string(kObjectsPrefix) + "a sequence loads extension group 17, past the program's "
                                                           "table");
}

struct RulesReads : test::SequenceFixture {};

TEST_F(RulesReads, SlotPlacesReadOnIntoThePerformanceRecordsUntilTheLast)
{
    // The low half is x and the high half z, both signed: 0xFF9C is -100 and 0x00C8 is 200. The
    // place has no height, so y is 0.
    kernel.places[2].placement = 0x00C8'FF9C;
    EXPECT_EQ(readSlotPlace(machine, 2), (ShortVector{-100, 0, 200}));
    // Slot 11 is read from the records that follow the slot records, and that is no fault; slot 93
    // lies beyond those too.
    EXPECT_TRUE(readSlotPlace(machine, 11));
    EXPECT_EQ(fault(), "");
    EXPECT_FALSE(readSlotPlace(machine, 93));
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "the objects read the place of slot 93, past the performance "
                                                     "records after the slot records");
}

TEST_F(RulesReads, WithoutACurrentRecordAResultReadsTheNinthSlotRecord)
{
    // Game byte 260 + 2 is byte 10 of slot record 9: the low byte of its place's x.
    kernel.places[9].placement = 5;
    EXPECT_EQ(readAttackResult(machine, 2), 5);
    EXPECT_TRUE(attackResultMatches(machine, 2, 0));
    // The byte read is 5, binary 101, so bit 1 is clear and the mask 0x02 finds nothing. A mask of
    // 0 asks for nothing and matches.
    EXPECT_FALSE(attackResultMatches(machine, 2, 0x02));
    EXPECT_EQ(readAttackResult(machine, 1), 0);
}

TEST_F(RulesReads, KeyEventBytesCountFromTheFightersByte257AndRefuseWhatThePortDoesNotKeep)
{
    // A combatant's record is 368 bytes long, so 257 + 111 = 368 is byte 0 of the next combatant,
    // number 1.
    EXPECT_EQ(readKeyEventByte(machine, 0, 111), kernel.combatants[1].layoutByte(0));
    // This works out to 143, and 257 + 143 = 400 is byte 32 of combatant 1.
    EXPECT_FALSE(readKeyEventByte(machine, 0, 32 - 257 + 368));
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "key event 1 reads byte 32 of a combatant's record, which the "
                                                     "port does not keep");
}

TEST_F(RulesReads, SlotCodesNameSlotsFromTheObject)
{
    ObjectSlot& object = make({});
    object.ownerSlot = 7;
    machine.objects.chosenSlot = 5;
    // Bit 8 marks slot 8, the answer expected for code 255. Codes 248 and 247 give 19 and 20,
    // where the first sub-objects of slot 3 are made, and 12 is an ordinary slot number that
    // stands for itself.
    machine.objects.slotMarks = 0x0100;
    const std::vector<std::pair<u8, u8>> codes = {{247, 20}, {248, 19}, {249, 3}, {250, 31}, {252, 7},
                                                  {253, 3},  {254, 5},  {255, 8}, {12, 12}};
    for (const auto& [code, slot] : codes)
        EXPECT_EQ(resolveSlotCode(machine, object, code), slot) << int{code};
    // Bit 13 is outside the slots this search covers, so a mark there counts as no mark.
    machine.objects.slotMarks = 0x2000;
    EXPECT_EQ(firstMarkedSlot(machine), kNoMarkedSlot);
}

// An eighth of 100 hit points is 12 in whole numbers. A gear with 12 is not below that and keeps
// stance 1, while one with 11 takes stance 6.
TEST_F(RulesReads, AChosenStanceComesFromTheFightersGearAndTheObjectsFlags)
{
    struct Case {
        u16 flags;      ///< The object's drawing flags: bits 7, 8 and 10.
        u32 gearHp;     ///< Of 100.
        u8 reactions;   ///< Layout byte 54.
        u8 attackLevel; ///< Layout byte 328.
        u16 gearStatus; ///< Layout 288; bit 10 holds the stance.
        u8 stance;      ///< The stored stance, after 9 before.
    };
    // 27 for battle byte 4 under bit 8; 6 for a gear below an eighth of its hit points under bit 7, unless byte
    // 54's bit 0 is set; 1 otherwise, unless bit 10 keeps the stance as it was; bit 7 of the stance from bit 10 of
    // the gear's flags.
    for (const Case& c : {Case{0x000, 100, 0, 0, 0, 1}, Case{0x100, 100, 0, 4, 0, 27}, Case{0x000, 100, 0, 4, 0, 1},
                          Case{0x080, 12, 0, 0, 0, 1}, Case{0x080, 11, 0, 0, 0, 6}, Case{0x080, 11, 1, 0, 0, 1},
                          Case{0x400, 100, 0, 0, 0, 9}, Case{0x000, 100, 0, 0, 0x400, 0x81}}) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.gearHp << " " << int{c.stance});
        ObjectSlot& object = make({});
        object.flags = c.flags;
        // A value that none of the rules produce, so finding 9 afterwards proves that the stance
        // was left as it was.
        object.stance = 9;
        Combatant& fighter = kernel.combatants[object.ownSlot];
        fighter.gearHp = c.gearHp;
        fighter.gearMaxHp = 100;
        fighter.hitReactFlags = c.reactions;
        fighter.attackLevel = c.attackLevel;
        fighter.gearStatus = c.gearStatus;
        bool hold = false;
        // Code 255 asks for the chosen stance. Bit 7 of the result also comes back through hold,
        // which of these cases only the last, 0x81, sets.
        stanceAnimation(machine, object, 255, hold);
        EXPECT_EQ(object.stance, c.stance);
        EXPECT_EQ(hold, (c.stance & 0x80) != 0);
    }
}

TEST_F(RulesReads, TheNextRecordsCodePassesOver247AndStopsAt254)
{
    kernel.queue[4].performance = 247;
    kernel.queue[5].performance = 255;
    // Record 4 holds 247 and is passed over; record 5's 255 comes back as 254.
    EXPECT_EQ(nextRecordCode(machine, 4), 254);
    // Record 31 is the last, so passing over its 247 leaves nothing to read.
    kernel.queue[31].performance = 247;
    EXPECT_FALSE(nextRecordCode(machine, 31));
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "the objects look for a record's code past the records");
}

TEST_F(RulesReads, APackQueuedForReleaseIsNoLongerLoadedUnlessItIsAnExtension)
{
    SequencePack& own = machine.objects.addModel({std::make_shared<MotionPack>()});
    SequencePack& extension = machine.objects.addExtensionModel({std::make_shared<MotionPack>()});
    // The extension gets the number after the ordinary model's 0, so both kinds are numbered in
    // one row.
    EXPECT_EQ(extension.modelIndex, 1);
    machine.objects.queueModelRelease(&own);
    machine.objects.queueModelRelease(&extension);
    EXPECT_FALSE(machine.objects.isPackLoaded(&own));
    EXPECT_TRUE(machine.objects.isPackLoaded(&extension));
}

/// Random instructions, their operands random too, run on an object for a few frames.
Bytes randomSequence(std::mt19937& random)
{
    BattleSequence sequence;
    // Opcodes stay below 120, while the byte that follows takes its full range.
    std::uniform_int_distribution<int> byte(0, 255), opcode(0, 119);
    for (int i = 0; i < 24; ++i) {
        sequence.add(static_cast<u8>(opcode(random)), static_cast<u8>(byte(random)));
        // Four pairs of small bytes follow each instruction. Read as words, low byte first, they
        // stay at or below 0x030F; an instruction that takes fewer operands leaves the rest to be
        // run as instructions 0 to 15.
        for (int k = 0; k < 4; ++k)
            sequence.add(static_cast<u8>(byte(random) % 16), static_cast<u8>(byte(random) % 4));
    }
    return sequence.bytes();
}

TEST(SequenceFuzz, RandomSequencesEndInAFaultOrPlayOn)
{
    // A fixed seed, so a round that fails comes up again when the same build is run.
    std::mt19937 random(25);
    for (int round = 0; round < 200; ++round) {
        test::SequenceWorld world;
        // A second object in slot 4 gives random instructions another object to act on. The marks
        // set below, 0x18, are bits 3 and 4, the numbers of the two slots.
        world.make({}, 4);
        BattleSequence sequence;
        sequence.raw(randomSequence(random));
        ObjectSlot& object = world.make({sequence});
        object.marks = 0x18;
        startSequence(world.machine, 3, 3, 1);
        for (int frame = 0; frame < 8; ++frame)
            updateObjects(world.machine, {}, frame % 3, 0);
        // Playing on for eight frames is as good an outcome as a fault. A fault must carry the
        // objects' own prefix, so a refusal from elsewhere would show.
        if (world.machine.objects.faulted()) {
            EXPECT_THAT(world.fault(), testing::StartsWith(std::string(kObjectsPrefix)));
        }
    }
}

TEST(SequenceFuzz, DamagedMotionPacksAreRefusedOrRun)
{
    const Bytes motion = sample::writeBattleMotionPack(
        test::objectAnimations({}),
        {BattleSequence().add(17, 1, {0x0101}).add(34, 255, {3}).add(0), BattleSequence().add(1, 0, {2}).add(0)},
        sample::writeEmptyEffectSet(0x0302));
    test::forEachMutation(motion, [&](const Bytes& damaged) {
        // A new machine for each damaged copy, as a fault latched by one would hide what the next
        // does.
        test::SequenceWorld world;
        makeObjectFromPacks(world.machine, 3, 0, damaged, world.modelBytes, 0, 256, 448);
        for (int frame = 0; frame < 6; ++frame)
            updateObjects(world.machine, {}, 1, 0);
        // Tells the helper whether this copy was accepted and ran its six frames without a fault.
        return !world.machine.objects.faulted();
    });
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

struct SpecialModelFiles : test::SequenceFixture {};

TEST_F(SpecialModelFiles, ALoadThatFailsIsTheObjectsFaultAndKeepsNoFiles)
{
    // No model files were given to this machine, so the read fails at once. The pointer must stay
    // null, as a half-read set would pass for a loaded one.
    machine.readSpecialModelFiles(3, 0, 0, 0);
    EXPECT_EQ(fault(), std::string(test::kObjectsPrefix) + "the battle has no model files to read from");
    EXPECT_EQ(machine.objects.specialModelFiles, nullptr);
}

} // namespace
} // namespace corvath
