/*
 * Builds a small disc in memory, begins a battle on it and steps the sprite engine frame by frame
 * to watch the loader put scene, party and common effects in place. The loader is one of the
 * engine's tasks, so it advances only when the tasks are run, and the tests count frames exactly.
 * Who fights is read from the kernel's places, which are set before the battle begins. A run ends
 * either with the battle ready or with a stop code latched; in both cases the loader leaves the
 * engine.
 */
#include "battleview/show/PartySpriteLoader.h"

#include "Formats/BattleSequenceWriter.h"
#include "Formats/BattleSpriteWriter.h"
#include "Formats/DiscBuilder.h"
#include "Formats/SpriteWriter.h"
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/files/SceneGraphics.h"
#include "battleview/objects/ModelFiles.h"

#include "BridgeRecorders.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::Contains;

constexpr u8 kNobody = 127;

/// A fighter's sprite: one frame already in VRAM, and a stand for every animation up to the landing, 23.
Bytes fighterSprite()
{
    sample::SpriteArt art;
    art.frames = {{.parts = {{.cell = sample::SpriteTexels{0, 0, 16, 24, 0}, .prefixes = {}}}}};
    art.animations.assign(24, sample::SpriteAnimationArt::cycle({{1}}, 4));
    art.paletteSets = {std::vector<Colour15>(16)};
    return sample::writeSpriteFile(art);
}

/// The common effects' sound set, its id 0x0405 at byte 20.
Bytes commonSoundSet(size_t size = 24)
{
    Bytes bytes(size, 0);
    // The id takes bytes 20 and 21, so a file shorter than 22 bytes is left without one.
    if (size >= 22)
        bytes[20] = 0x05, bytes[21] = 0x04;
    return bytes;
}

// Describes the disc as plain fields that open() turns into files, so a failure case changes one
// field and keeps the rest readable.
struct LoaderDisc {
    std::vector<sample::SceneGraphicsEntryBytes> sceneEntries = {
        {.isModel = false,
         .first = sample::writeBattleSpriteFile(fighterSprite()),
         .second = sample::writeImageSet({{.width = 16, .height = 8, .pixels = std::vector<u16>(128, 0x7FFF)}})}};
    // An empty image list. With 1 as its first byte the list claims more than the four bytes hold,
    // which one failure case uses.
    Bytes commonImages{0, 0, 0, 0};
    Bytes soundSet = commonSoundSet();
    bool withCharacter3 = true;

    sample::OpenedDisc open() const
    {
        sample::DiscBuilder disc;
        sample::BattleSetupTables tables;
        // Only the first number of each pair becomes a file here, in directory 45: 20 for
        // character 0 and 24 for character 3.
        tables.characterFiles[0] = {20, 21};
        tables.characterFiles[3] = {24, 25};
        // Each character's images start past the widths of those before, so character 3, second in
        // the party, lands 8 to the right of character 0.
        tables.imageWidths = {8, 9, 10, 12};
        tables.imagesX = 128;
        disc.addFile(12, 4, sample::writeBattleSetupProgram(tables));
        disc.addFile(45, 20, sample::writeBattleSpriteFile(fighterSprite()));
        if (withCharacter3)
            disc.addFile(45, 24, sample::writeBattleSpriteFile(fighterSprite()));
        disc.addCount(14, 1, 36);
        disc.addFile(44, 1, commonImages);
        disc.addFile(44, 2, sample::writeBattleSpriteFile(fighterSprite()));
        disc.addFile(44, 3, soundSet);
        disc.addFile(13, 3, sample::writeSceneGraphics(sceneEntries));
        return disc.open();
    }
};

/// A battle of Wren (character 0) and character 3 against two enemies of the scene's first entry.
struct LoaderRig {
    BattleKernel kernel;
    u32 seed = 1;
    test::SoundRecorder sound;
    BattleMachine machine;
    sample::OpenedDisc disc;
    BattleSpriteSources sources;
    SceneGraphics scene;

    LoaderRig()
    {
        kernel.links.randomSeed = &seed;
        // Empties every place first, so the ones filled below are the only fighters.
        for (CombatantPlace& place : kernel.places)
            place.id = kNobody;
        kernel.places[0].id = 0;
        kernel.places[1].id = 3;
        // Both enemies name scene entry 0, which lets the tests see one file and one VRAM place
        // shared by two objects.
        kernel.places[3].id = kernel.places[4].id = 0;
    }

    void begin(const LoaderDisc& files = {}, u8 objectSetByte = 0)
    {
        disc = files.open();
        Result<BattleSpriteSources> loaded = loadBattleEffects(disc.image, disc.index);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        // Copied into the rig because the battle is given the address, and the local result is
        // gone when begin returns. The scene is kept for the same reason.
        sources = *loaded;
        Result<SceneGraphics> read = loadSceneGraphics(disc.image, disc.index, 0);
        ASSERT_TRUE(read.ok()) << read.error();
        scene = *read;
        machine.beginBattle({.kernel = &kernel,
                             .spriteSources = &sources,
                             .sceneGraphics = &scene,
                             .objectSetByte = objectSetByte,
                             .keepScreen = 1,
                             .soundBridge = &sound});
    }

    // Valid only after begin, which has the machine create the loader.
    PartySpriteLoader& loader() { return *machine.spriteLoader; }

    /// Runs the engine's tasks, the loader among them, for `frames` frames.
    void run(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
            machine.sprites.runTasks();
    }
};

// The rig stands apart from the fixture so that the failure test can build a new one for each
// case.
struct LoaderFixture : testing::Test, LoaderRig {};

TEST_F(LoaderFixture, ItPlacesTheSceneThePartyAndTheCommonEffectsAFrameAtATimeThenReadiesTheBattle)
{
    begin();
    ASSERT_TRUE(machine.sprites.hasTask(loader()));
    // The first frame places the scene's enemies only; the party follows on the second and the
    // common effects on the third.
    run(1);
    ASSERT_EQ(machine.stopCode(), StopCode::None);
    EXPECT_EQ(loader().state, SpriteLoaderState::PlaceParty);
    EXPECT_EQ(loader().sceneFileCount, 1u) << "both enemies show entry 0";
    const SpriteObject* first = machine.slots.slotObjects[3];
    const SpriteObject* second = machine.slots.slotObjects[4];
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->primaryFile, second->primaryFile) << "one parsed file";
    EXPECT_EQ(first->cellAtX, second->cellAtX) << "one VRAM place";
    EXPECT_EQ(first->cellAtY, kSceneImageRow);
    EXPECT_EQ(machine.slots.slotObjects[0], nullptr) << "the party comes a frame later";

    run(1);
    const SpriteObject* wren = machine.slots.slotObjects[0];
    const SpriteObject* third = machine.slots.slotObjects[1];
    ASSERT_NE(wren, nullptr);
    ASSERT_NE(third, nullptr);
    // The images start at the table's 128, with 256 added for the column.
    EXPECT_EQ(wren->cellAtX, 128 + 256);
    EXPECT_EQ(wren->cellAtY, 448);
    EXPECT_EQ(third->cellAtX, 128 + 256 + 8) << "past character 0's images";
    EXPECT_EQ(wren->animation, PartySpriteLoader::kLandingAnimation);
    EXPECT_EQ(wren->partLimit, 32);
    EXPECT_EQ(machine.slots.slotObjects[2], nullptr);

    run(1);
    // Bytes 0x05 and 0x04 of the sound file, low byte first. The 24 in the call below is the size
    // of the whole file.
    EXPECT_EQ(machine.slots.soundBank, 0x0405);
    EXPECT_EQ(machine.objects.commonEffects, 1);
    EXPECT_THAT(sound.calls, Contains("addEffectSet 24"));

    // The gear models' turn, the wait for them, then sixteen frames before the party is seen to stand.
    run(2 + 16);
    // Three frames have run before these eighteen, so the battle is still not ready after 21 and
    // becomes so on the 22nd.
    EXPECT_EQ(machine.ready, 0);
    run(1);
    EXPECT_EQ(machine.ready, 1);
    EXPECT_EQ(loader().state, SpriteLoaderState::Done);
    EXPECT_FALSE(machine.sprites.hasTask(loader()));
    EXPECT_EQ(machine.stopCode(), StopCode::None);
}

TEST_F(LoaderFixture, APartyMemberInAGearGetsNoSpriteAndTheSetupsByteKeepsTheSpawnAnimation)
{
    kernel.places[1].inGear = 1;
    // With the set byte at 1 the sprite keeps animation 1 from its spawn instead of going to the
    // landing, 23.
    begin({}, 1);
    run(2);
    EXPECT_EQ(machine.slots.slotObjects[1], nullptr);
    ASSERT_NE(machine.slots.slotObjects[0], nullptr);
    EXPECT_EQ(machine.slots.slotObjects[0]->animation, 1);
    // The third frame takes the common effects and the fourth queues the gear model, which leaves
    // the loader waiting.
    run(2);
    EXPECT_EQ(loader().state, SpriteLoaderState::AwaitGearModels);
    ASSERT_EQ(machine.objects.gearLoadTasks.size(), 1u) << "the member in a gear has his model queued";
    EXPECT_EQ(machine.objects.gearLoadsPending, 1);
    // The battle has no model files: the model stands in as placed, and the loader goes on.
    machine.sprites.removeTask(*machine.objects.gearLoadTasks.front());
    // The loader waits on this count, so clearing it by hand ends the wait.
    machine.objects.gearLoadsPending = 0;
    // One frame to leave the wait, sixteen of delay, and one to find the party standing.
    run(1 + 16 + 1);
    EXPECT_EQ(machine.ready, 1) << "the landing waits for no sprite of the member in a gear";
}

TEST(PartySpriteLoader, EachFailureLatchesItsStopCodeAndReasonAndTheLoaderLeaves)
{
    struct Case {
        const char* name;
        LoaderDisc files;
        u8 character = 3;
        StopCode code;
        /// Part of the stop's message; none for a stop that keeps no reason.
        const char* reason = nullptr;
    };
    LoaderDisc unreadable;
    unreadable.withCharacter3 = false;
    LoaderDisc badSprite;
    // The scene still loads with these bytes, since begin checks for that; the failure comes when
    // the loader parses the sprite to place it.
    badSprite.sceneEntries[0].first = Bytes(40, 0xFF);
    // Nine copies of a good entry, one more than the eight allowed, so the count alone is at
    // fault.
    LoaderDisc nineEntries;
    nineEntries.sceneEntries.assign(9, nineEntries.sceneEntries[0]);
    LoaderDisc shortSound;
    // One byte short of the 22 that reach the end of the id.
    shortSound.soundSet = commonSoundSet(21);
    LoaderDisc unplacedImages;
    unplacedImages.commonImages = {1, 0, 0, 0};
    // The code tells the stages apart: trouble with the scene's entries gives SceneEntryUnplaced,
    // while party sprites and common files give BattleFileMissing. The reason text then separates
    // cases that share a code.
    const Case cases[] = {
        {"a battle sprite that cannot be read", unreadable, 3, StopCode::BattleFileMissing,
         "the disc lacks file 24 of directory 45"},
        {"a character past 10", {}, 11, StopCode::BattleFileMissing, "the party slot has no battle sprite"},
        {"a scene sprite that does not parse", badSprite, 3, StopCode::SceneEntryUnplaced, "scene entry 0's sprite: "},
        {"a scene of nine entries", nineEntries, 3, StopCode::SceneEntryUnplaced,
         "the battle's scene has 9 entries, more than 8"},
        {"a common sound file of 21 bytes", shortSound, 3, StopCode::BattleFileMissing,
         "the battle's common sound file holds 21 bytes, fewer than 22"},
        {"a common image list that runs past its file", unplacedImages, 3, StopCode::BattleFileMissing,
         "the battle's common effect images run past their file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, because a latched stop code would carry over into the next.
        LoaderRig rig;
        // Has to precede begin and the frames, since the loader takes the party from the kernel's
        // places.
        rig.kernel.places[1].id = c.character;
        rig.begin(c.files);
        rig.run(4 + 16 + 1);
        EXPECT_EQ(rig.machine.stopCode(), c.code);
        if (c.reason) {
            // Ends the test here if there is no message, before the substring match would be
            // handed a null pointer.
            ASSERT_NE(rig.machine.stopMessage(), nullptr);
            EXPECT_THAT(rig.machine.stopMessage(), testing::HasSubstr(c.reason));
        }
        EXPECT_EQ(rig.loader().state, SpriteLoaderState::Done);
        EXPECT_FALSE(rig.machine.sprites.hasTask(rig.loader()));
        EXPECT_EQ(rig.machine.ready, 0);
    }
}

} // namespace
} // namespace corvath
