#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "base/Lzss.h"
#include "disc/identity/DiscRelease.h"
#include "graphics/colour/Rgb.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"
#include "sound/SoundFiles.h"
#include "sound/driver/DriverTables.h"
#include "sound/driver/SoundDriver.h"
#include "sound/driver/SoundDriverState.h"
#include "sound/music/FieldSongPlayer.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/WorldMapEmitters.h"
#include "worldmap/scene/WorldMapScene.h"
#include "worldmap/sound/WorldMapSound.h"
#include "worldmap/terrain/TerrainView.h"
#include "worldmap/travel/EncounterCounter.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cstring>

namespace corvath {
namespace {

using sample::require;

struct SampleWorldMap : testing::Test {
    const sample::OpenedDisc disc = test::openSampleDisc();
};

TEST_F(SampleWorldMap, TheWorldmapProgramHoldsItsTables)
{
    const Result<WorldMapProgramTables> tables =
        readWorldMapProgramTables(disc.image, disc.index, DiscRelease::UsaDisc1);
    ASSERT_OK(tables);
    EXPECT_EQ(tables->eraThresholds.size(), 8u);
    EXPECT_EQ(tables->encounterStages.size(), 1u);
    // The story begins in the second era and stays in the third up to 400; each hundred after passes one more.
    for (s32 era = 1; era < kWorldMapEras; ++era) {
        const WorldMapSceneChoice choice =
            require(worldMapSceneOfStory(*tables, 0, u16(era == 1 ? 0 : 100 * era + 150)));
        EXPECT_EQ(choice.era, era);
        // Each era's scene has its own group, whose archive is file 44 + 11 era.
        EXPECT_EQ(choice.entry.baseFile, 43 + 11 * era);
        EXPECT_GT(choice.entry.loopCode, 1);
    }
    // The sea-lights' script: the east with its five camera cues, four cuts under cover, the last glide, the fade and
    // its end.
    EXPECT_EQ(tables->cutscenes.scripts.first.size(), 298u);
    // Halvenor's script: four steps of ship and camera, the fade, the last wait and its end.
    EXPECT_EQ(tables->cutscenes.scripts.second.size(), 54u);
    EXPECT_EQ(tables->cutscenes.closingDirector.steps.back(), kDirectorEndStep);

    const Result<WorldMapDrawingTables> drawing =
        readWorldMapDrawingTables(disc.image, disc.index, DiscRelease::UsaDisc1);
    ASSERT_OK(drawing);
    for (s32 mode = 10; mode < 16; ++mode)
        EXPECT_EQ(u16(drawing->modelDrawModes[mode]), drawing->driftTexels[mode - 10]);
    for (const TextureAnimationDef& def : drawing->textureAnimations)
        EXPECT_LT(def.frames.back().duration, 0);
}

// Every way onto the island, the strand's and the stones' ways up among them, leaves the party a step outside each of
// the island's places, so that neither a name nor a message is wanted where it arrives.
TEST_F(SampleWorldMap, EveryWayOntoTheIslandArrivesOutsideItsPlaces)
{
    const WorldMapProgramTables tables =
        require(readWorldMapProgramTables(disc.image, disc.index, DiscRelease::UsaDisc1));
    const WorldMapScene scene = require(readWorldMapScene(disc.image, disc.index, tables.scenes[1]));
    ASSERT_TRUE(scene.triggerLists[0]);
    ASSERT_EQ(scene.entrances.size(), 6u);
    for (const WorldMapEntrance& entrance : scene.entrances) {
        const RegionHit hit = findRegionAt(*scene.triggerLists[0], entrance.x << 12, entrance.z << 12);
        EXPECT_EQ(hit.found, 0) << "entrance " << entrance.number << " lies in place " << hit.index;
        EXPECT_EQ(hit.firstMessage, -1) << "entrance " << entrance.number;
        EXPECT_EQ(hit.secondMessage, -1) << "entrance " << entrance.number;
    }
}

TEST_F(SampleWorldMap, TheIslandIsASceneWithTerrainPlacesAndEncounters)
{
    const WorldMapProgramTables tables =
        require(readWorldMapProgramTables(disc.image, disc.index, DiscRelease::UsaDisc1));
    const Result<WorldMapScene> scene = readWorldMapScene(disc.image, disc.index, tables.scenes[1]);
    ASSERT_OK(scene);
    EXPECT_EQ(scene->baseFile, 43);
    EXPECT_EQ(scene->entrances.size(), 6u); // the last two the ways up from the strand and the stones lead to
    ASSERT_TRUE(scene->triggerLists[0]);
    ASSERT_EQ(scene->triggerLists[0]->size(), 8u); // the last the strand's sand west of the wreck
    EXPECT_EQ(scene->encounterRegions.size(), 16u);
    EXPECT_EQ(scene->terrain.width, 16);
    EXPECT_EQ(scene->placements.size(), 16u);
    // Every place that the party walks into has a model standing in it, to be found by.
    for (const size_t spot : {0u, 1u, 3u, 4u, 5u, 6u}) {
        const TriggerRecord& place = (*scene->triggerLists[0])[spot];
        EXPECT_TRUE(std::ranges::any_of(scene->placements,
                                        [&](const ModelPlacement& model) { return place.holds(model.x, -model.z); }))
            << "place " << spot << " has no model";
    }
    for (s32 era = 0; era < kWorldMapEras; ++era)
        EXPECT_OK(readWorldMapSceneMessages(disc.image, disc.index, era)) << era;

    // The party arrives on dry, walkable ground, and the island's middle stands above the sea.
    const TerrainView view(scene->terrain, tables);
    for (const WorldMapEntrance& entrance : scene->entrances) {
        const s32 x = entrance.x << 12, z = entrance.z << 12;
        EXPECT_GT(TerrainBlock::height(view.vertexWordAt(x, z)), 0);
        EXPECT_TRUE(view.passable(1, view.groundKind(x, z)));
    }
    EXPECT_FALSE(view.passable(1, view.groundKind(0, 0)));
    // The places that lead to the cutscenes' maps can be walked onto.
    for (const auto& [spot, map] : {std::pair{3, 506}, {4, 617}, {5, 132}, {6, 17}, {7, 617}}) {
        const TriggerRecord& place = (*scene->triggerLists[0])[static_cast<size_t>(spot)];
        const s32 x = (place.x + place.width / 2) << 12, z = (place.z + place.depth / 2) << 12;
        EXPECT_TRUE(view.passable(1, view.groundKind(x, z))) << spot;
        EXPECT_EQ(place.placeMap, map);
    }
    // In the guardian the party rides into no place: every map takes it on foot, the square too, which parks the
    // guardian only where Wren climbs out of it there.
    ASSERT_TRUE(scene->triggerLists[1]);
    std::vector<u16> ridden;
    for (const TriggerRecord& place : *scene->triggerLists[1])
        if (place.kind != TriggerRecord::kFourLineMessage)
            ridden.push_back(place.placeMap);
    EXPECT_EQ(ridden, std::vector<u16>{});
    // Their scenes play on a group of their own, with the models and emitter groups the two scenes move.
    for (const size_t entry : {18u, 20u}) {
        const Result<WorldMapScene> cutscene = readWorldMapScene(disc.image, disc.index, tables.scenes[entry]);
        ASSERT_OK(cutscene);
        EXPECT_EQ(cutscene->placements.size(), 9u);
        EXPECT_EQ(cutscene->particleEffects.size(), 15u * kEmittersPerGroup * sizeof(Emitter));
    }
    // Scenes 8 to 11 play on one group, with what scenes 9 and 10 move: the flyer, its rings and the lander (models 0
    // to 16), among which the spinner turns models 12 and 14; and emitter groups 8 to 14.
    for (const size_t entry : {10u, 11u, 12u, 13u}) {
        const Result<WorldMapScene> cutscene = readWorldMapScene(disc.image, disc.index, tables.scenes[entry]);
        ASSERT_OK(cutscene);
        // The cutscenes' groups follow the last era's, 11 files apart.
        EXPECT_EQ(cutscene->baseFile, 153);
        EXPECT_GE(cutscene->placements.size(), 17u);
        EXPECT_EQ(cutscene->particleEffects.size(), 15u * kEmittersPerGroup * sizeof(Emitter));
    }
    // Scene 14 flies the same flyer over the bay on a group of its own: the flyer, two ring pairs and three islets,
    // and emitter groups up to the flyer's wake (18).
    const Result<WorldMapScene> bay = readWorldMapScene(disc.image, disc.index, tables.scenes[16]);
    ASSERT_OK(bay);
    EXPECT_EQ(bay->baseFile, 164);
    EXPECT_GE(bay->placements.size(), 12u);
    EXPECT_EQ(bay->particleEffects.size(), 19u * kEmittersPerGroup * sizeof(Emitter));
    EXPECT_EQ(tables.cutscenes.flyerPath.size(), 12u);
    EXPECT_FALSE(view.faulted());

    // The village's first roof and the meadow's stone stand on their places: a model's world z is its placement's
    // z turned round.
    for (const auto& [placement, place] : {std::pair{5, 0}, {7, 1}}) {
        const ModelPlacement& model = scene->placements[placement];
        const TriggerRecord& trigger = (*scene->triggerLists[0])[place];
        EXPECT_GE(model.x, trigger.x) << placement;
        EXPECT_LT(model.x, trigger.x + trigger.width) << placement;
        EXPECT_GE(-model.z, trigger.z) << placement;
        EXPECT_LT(-model.z, trigger.z + trigger.depth) << placement;
    }
}

/// The cutscenes' sparks are the colours of what they are: a colour word keeps red in its low byte, and a word written
/// as 0xRRGGBB turns warm sparks blue and cool ones orange.
TEST_F(SampleWorldMap, TheCutscenesSparksAreWarmOrCoolAsWhatTheyAre)
{
    const WorldMapProgramTables tables =
        require(readWorldMapProgramTables(disc.image, disc.index, DiscRelease::UsaDisc1));
    struct Case {
        size_t sceneEntry;
        size_t group;
        bool warm;
        const char* what;
    };
    for (const Case& c : {Case{20, 13, true, "Halvenor's light"}, Case{20, 11, false, "the wreck's glints"},
                          Case{12, 9, true, "the lander's dust"}, Case{12, 12, true, "the landing's bursts"},
                          Case{16, 16, true, "the bay's bursts"}, Case{16, 17, false, "the bay's mist"},
                          Case{19, 4, true, "the boats' lanterns"}}) {
        const WorldMapScene scene = require(readWorldMapScene(disc.image, disc.index, tables.scenes[c.sceneEntry]));
        Emitter emitter;
        const size_t at = c.group * kEmittersPerGroup * sizeof(Emitter);
        ASSERT_LE(at + sizeof(Emitter), scene.particleEffects.size()) << c.what;
        std::memcpy(&emitter, scene.particleEffects.data() + at, sizeof(Emitter));
        const Rgb colour = Rgb::fromWord(emitter.startColour);
        EXPECT_EQ(colour.r > colour.b, c.warm) << c.what;
    }
}

TEST_F(SampleWorldMap, DamagedTablesAndArchivesStopWithASentenceOrPlayOn)
{
    const Bytes program = require(readWorldMapProgram(disc.image, disc.index, DiscRelease::UsaDisc1));
    const auto readsTables = [](const Bytes& bytes) {
        const bool tables = parseWorldMapProgramTables(bytes, DiscRelease::UsaDisc1).ok();
        return parseWorldMapDrawingTables(bytes, DiscRelease::UsaDisc1).ok() && tables;
    };
    EXPECT_GT(test::forEachMutation(program, readsTables,
                                    {.cases = 200, .focusOffset = 0x2A650, .focusLength = 0x2C0BC - 0x2A650}),
              0);

    const Bytes archive = require(decodeLzss(require(readWorldMapFile(disc.image, disc.index, 44))));
    const auto parses = [](const Bytes& bytes) { return parseWorldMapArchive(bytes).ok(); };
    EXPECT_GT(test::forEachMutation(archive, parses, {.cases = 200}), 0);
}

struct WorldMapSoundTest : SampleWorldMap {
    SoundCore core{require(loadSoundDriver(disc.executable))};
    WorldMapSound sound{core, nullptr, disc.image, disc.index};
};

TEST_F(WorldMapSoundTest, NothingIsFetchedBeforeTheSceneGroupIsNamed)
{
    sound.loadSong(0);
    sound.loadInstruments();
    EXPECT_EQ(sound.takeFault().error(), "the world map asked for its sound before naming its scene group");
    EXPECT_OK(sound.takeFault());
    EXPECT_EQ(sound.sceneGroup(), -1);
}

TEST_F(WorldMapSoundTest, TheIslandsSoundLoadsAndAsideSongsComeBack)
{
    sound.setSceneGroup(43);
    sound.stopFieldSong();
    sound.loadInstruments();
    sound.loadEffects();
    sound.loadSong(0);
    sound.startSong(127, 0);
    ASSERT_OK(sound.takeFault());
    EXPECT_TRUE(sound.hasLoadedBank());
    EXPECT_TRUE(sound.hasRegisteredEffects());
    SongPlayer* travel = sound.currentSong();
    ASSERT_NE(travel, nullptr);

    sound.stopAllSongs();
    sound.setSongAside();
    sound.loadSong(2);
    EXPECT_EQ(sound.songSetAside(), travel);
    EXPECT_NE(sound.currentSong(), nullptr);
    sound.takeBackSongSetAside();
    EXPECT_EQ(sound.currentSong(), travel);
    EXPECT_EQ(sound.songSetAside(), nullptr);
    sound.resumeSong(127, 240);
    sound.playEffect(1);

    // The field's hook takes the bank out, and a later load brings it back.
    sound.releaseInstruments(*lockSoundDriver(core).driver);
    EXPECT_FALSE(sound.hasLoadedBank());
    sound.loadInstruments();
    EXPECT_TRUE(sound.hasLoadedBank());
    EXPECT_OK(sound.takeFault());
}

TEST_F(WorldMapSoundTest, ASongFindsNoRoomWhenTheDriversSlotsAreTaken)
{
    const SongSequence other = require(readSongSequence(disc.image, disc.index, kWorldMapDirectory, 48));
    for (int n = 0; n < 4; ++n)
        ASSERT_NE(lockSoundDriver(core)->addSong(other), nullptr);
    sound.setSceneGroup(43);
    sound.loadSong(2);
    EXPECT_EQ(sound.takeFault().error(), "the world map's song (file 51) finds no room in the sound driver");
    EXPECT_EQ(sound.currentSong(), nullptr);
}

TEST_F(WorldMapSoundTest, AGoneObjectLeavesNoSongOrEffectsInTheDriver)
{
    {
        WorldMapSound gone{core, nullptr, disc.image, disc.index};
        gone.setSceneGroup(43);
        gone.loadEffects();
        gone.loadSong(0);
        gone.setSongAside();
        gone.loadSong(1);
        ASSERT_OK(gone.takeFault());
    }
    const SongSequence other = require(readSongSequence(disc.image, disc.index, kWorldMapDirectory, 48));
    for (int n = 0; n < 4; ++n)
        EXPECT_NE(lockSoundDriver(core)->addSong(other), nullptr) << n;
    const EffectFile effects = require(readEffectFile(disc.image, disc.index, kWorldMapDirectory, 49));
    EXPECT_TRUE(lockSoundDriver(core)->addEffectFile(effects));
}

TEST_F(SampleWorldMap, TheGameSoundMakesItsOwnAndAFieldSongsBankPushesItsInstrumentsOut)
{
    EXPECT_EQ(require(startGameSound(disc.image))->worldMapSound(), nullptr);

    std::unique_ptr<GameSound> game = require(startGameSound(disc.image, &worldMapSoundFactory()));
    WorldMapSound* const sound = game->worldMapSound();
    ASSERT_NE(sound, nullptr);
    sound->setSceneGroup(43);
    sound->loadInstruments();
    sound->loadEffects();
    sound->loadSong(0);
    ASSERT_OK(sound->takeFault());
    ASSERT_TRUE(sound->hasLoadedBank());
    // The morning song brings its own bank.
    FieldSongPlayer& field = *game->songPlayer();
    ASSERT_TRUE(field.requestSong(0));
    ASSERT_TRUE(require(field.startRequested()));
    EXPECT_FALSE(sound->hasLoadedBank());
    // Its song and effects leave the driver under a lock of its own, after the game's sound has let go of it.
    game.reset();
}

TEST_F(WorldMapSoundTest, EffectsPlayOnlyFromARegisteredFileAndTheirVolumesAndThePauseReachTheDriver)
{
    // The island's brook, which loops on two channels until it is stopped.
    constexpr s32 kBrook = 10;
    const EffectFile island = require(readEffectFile(disc.image, disc.index, kWorldMapDirectory, 49));
    const EffectReference brook = effectReference(island.id(), kBrook);
    const auto channels = [&] { return lockSoundDriver(core)->effectVoiceMask(kAnyEffect); };
    const auto velocities = [&] {
        const SoundDriverState& driver = lockSoundDriver(core)->state();
        return std::array{driver.effects.channels()[12].velocity, driver.effects.channels()[13].velocity};
    };
    sound.setSceneGroup(43);

    // With the island's id taken, the driver refuses the file: nothing is registered, no fault is kept, and every
    // effect call does nothing.
    ASSERT_TRUE(lockSoundDriver(core)->addEffectFile(island));
    sound.loadEffects();
    EXPECT_FALSE(sound.hasRegisteredEffects());
    EXPECT_OK(sound.takeFault());
    sound.playEffect(kBrook);
    sound.playEffectOnSecondLastSlot(kBrook);
    sound.setEffectVolume(kBrook, 40);
    sound.fadeEffectVolume(kBrook, 40, 4);
    EXPECT_EQ(channels(), 0u);
    lockSoundDriver(core)->removeEffectFile(island);

    sound.loadEffects();
    ASSERT_TRUE(sound.hasRegisteredEffects());
    sound.playEffectOnSecondLastSlot(kBrook);
    EXPECT_EQ(lockSoundDriver(core)->effectVoiceMask(brook), 0x3000u);

    sound.setEffectVolume(kBrook, 40);
    EXPECT_EQ(velocities(), (std::array<s16, 2>{40 << 8, 40 << 8}));
    sound.fadeEffectVolume(kBrook, 100, 4);
    EXPECT_EQ(velocities(), (std::array<s16, 2>{40 << 8, 40 << 8}));
    for (s32 tick = 0; tick < 60; ++tick)
        lockSoundDriver(core)->tick();
    EXPECT_EQ(velocities(), (std::array<s16, 2>{100 << 8, 100 << 8}));

    // The pause holds every channel where it stands, and the resume lets them carry on.
    sound.pause();
    EXPECT_TRUE(lockSoundDriver(core)->state().paused);
    EXPECT_EQ(lockSoundDriver(core)->effectVoiceMask(brook), 0x3000u);
    sound.resume();
    EXPECT_FALSE(lockSoundDriver(core)->state().paused);
    sound.stopAllEffects();
    EXPECT_EQ(channels(), 0u);
    EXPECT_OK(sound.takeFault());
}

TEST_F(WorldMapSoundTest, EachFileOfAGroupHasItsPlaceAndAMissingOneIsTheReadersFault)
{
    const struct {
        void (*load)(WorldMapSound&);
        s32 file;
    } cases[]{
        {[](WorldMapSound& s) { s.loadInstruments(); }, 24}, {[](WorldMapSound& s) { s.loadSong(0); }, 25},
        {[](WorldMapSound& s) { s.loadEffects(); }, 26},     {[](WorldMapSound& s) { s.loadSong(1); }, 27},
        {[](WorldMapSound& s) { s.loadSong(2); }, 28},
    };
    sound.setSceneGroup(43);
    sound.loadInstruments();
    sound.loadSong(0);
    ASSERT_OK(sound.takeFault());
    // Another group empties the cache, but what is in the driver stays there.
    sound.setSceneGroup(20);
    EXPECT_TRUE(sound.hasLoadedBank());
    EXPECT_NE(sound.currentSong(), nullptr);
    for (const auto& c : cases) {
        c.load(sound);
        EXPECT_EQ(sound.takeFault().error(), concat("the disc lacks file ", c.file, " of directory 36"));
    }
    EXPECT_TRUE(sound.hasLoadedBank());
    EXPECT_NE(sound.currentSong(), nullptr);
}

} // namespace
} // namespace corvath
