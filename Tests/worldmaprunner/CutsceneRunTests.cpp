// A cutscene entered from the game state, played through the world map program to its end: the scripted scene 18
// on the sample's island, its script in a copy of the Worldmap program, and its other routines lent by the test.
#include "Formats/LzssPacker.h"
#include "Support/BootedGame.h"
#include "Support/IdleWorldMap.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "base/Lzss.h"
#include "disc/overlays/ModFiles.h"
#include "graphics/scene/RenderFrame.h"
#include "graphics/texture/TextureWords.h"
#include "graphics/vram/Vram.h"
#include "kernel/state/GameState.h"
#include "worldmap/cutscenes/CutsceneScript.h"
#include "worldmap/drawing/WorldMapDrawing.h"
#include "worldmap/scene/WorldMapEmitters.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace corvath {
namespace {

constexpr u32 kProgramDirectory = 1;
constexpr s32 kWorldmapProgram = 15;
constexpr u32 kSceneTable = 0x2BA8C, kSecondScript = 0x2B170;
constexpr u16 kSceneEighteen = 18;
/// Scene 18's entry in the program's scene table, and the island's, where the sample's travel goes.
constexpr s32 kSceneEighteenEntry = kSceneEighteen + 2, kIslandEntry = 1;
/// The beacon's blaze, scene 13, whose group has six models.
constexpr s32 kBlazeEntry = 13 + 2;
constexpr s32 kCameraSlot = 2;

/// Scene 18's camera, which counts the signals the script gives it; its ship and the camera's start stand by.
u16 countSignals(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (task.signal != 0) {
        task.moreWork[5] += task.signal;
        task.signal = 0;
    }
    return taskState(TaskState::Run);
}

u16 standBy(WorldMapState&, s32)
{
    return taskState(TaskState::Run);
}

constexpr std::array kLent{
    CutsceneRoutine{152, standBy},
    CutsceneRoutine{153, countSignals},
    CutsceneRoutine{154, standBy},
    CutsceneRoutine{155, standBy},
};

/// The last drawn frame's particle quads that can be seen: two pixels or more across, with a texel in their middle
/// that their palette does not leave transparent.
s32 shownParticles(const WorldMapProgram& program)
{
    constexpr u16 kParticleClut = 32720;
    const RenderFrame* frame = program.currentFrameRecord();
    if (!frame)
        return 0;
    const Vram& vram = program.drawing()->vram;
    s32 shown = 0;
    for (const DepthPrimEntry& quad : frame->entries) {
        if (quad.clut != kParticleClut || !quad.textured)
            continue;
        const auto [left, right] = std::minmax({quad.extraA[0], quad.extraA[1], quad.extraA[2], quad.extraA[3]});
        const TexturePage page = decodeTexturePage(quad.texturePage);
        const ClutPosition clut = decodeClutWord(quad.clut);
        const s32 u = (quad.u[0] + quad.u[3]) / 2, v = (quad.v[0] + quad.v[3]) / 2;
        const u16 texels = vram.pixel(page.x + u / 4, page.y + v);
        const u16 index = static_cast<u16>(texels >> (4 * (u % 4)) & 15);
        shown += page.depth == TexelDepth::Bits4 && right - left >= 2 && vram.pixel(clut.x + index, clut.y) != 0;
    }
    return shown;
}

/// The last drawn frame's quads on the sea-lights' ribbon page that can be seen: lit, and two pixels or more across.
s32 shownRibbons(const WorldMapProgram& program)
{
    constexpr u16 kRibbonPage = 123;
    const RenderFrame* frame = program.currentFrameRecord();
    if (!frame)
        return 0;
    return static_cast<s32>(std::ranges::count_if(frame->entries, [](const DepthPrimEntry& quad) {
        const auto [left, right] = std::minmax({quad.extraA[0], quad.extraA[1], quad.extraA[2], quad.extraA[3]});
        const Rgb colour = quad.colours[0];
        return quad.textured && quad.texturePage == kRibbonPage && right - left >= 2 &&
               colour.r + colour.g + colour.b > 0;
    }));
}

/// The last drawn frame's quads on a page that show: two pixels or more across, with a texel in their middle that
/// their palette does not leave transparent. Each is given to `seen`.
template <typename Seen>
void forEachShownQuadOn(const WorldMapProgram& program, u16 pageWord, Seen seen)
{
    const RenderFrame* frame = program.currentFrameRecord();
    if (!frame)
        return;
    const Vram& vram = program.drawing()->vram;
    for (const DepthPrimEntry& quad : frame->entries) {
        if (!quad.textured || quad.texturePage != pageWord)
            continue;
        const auto [left, right] = std::minmax({quad.extraA[0], quad.extraA[1], quad.extraA[2], quad.extraA[3]});
        const TexturePage page = decodeTexturePage(quad.texturePage);
        const ClutPosition clut = decodeClutWord(quad.clut);
        const s32 u = (quad.u[0] + quad.u[3]) / 2, v = (quad.v[0] + quad.v[3]) / 2;
        const s32 shift = texelShift(page.depth), bits = 16 >> shift;
        const u16 texels = vram.pixel(page.x + (u >> shift), page.y + v);
        const s32 index = texels >> (bits * (u & ((1 << shift) - 1))) & ((1 << bits) - 1);
        if (right - left >= 2 && vram.pixel(clut.x + index, clut.y) != 0)
            seen(quad);
    }
}

/// The widest that a model's polygons of the last drawn frame stand on the screen, in pixels.
s32 drawnWidth(const WorldMapProgram& program, u32 model)
{
    const RenderFrame* frame = program.currentFrameRecord();
    if (!frame)
        return 0;
    constexpr u32 kModelRecord = 3;
    s32 left = INT32_MAX, right = INT32_MIN;
    for (const DepthPrimEntry& polygon : frame->entries) {
        if (polygon.transformIndex >= frame->records.size() ||
            frame->records[polygon.transformIndex].key != (kModelRecord << 24 | model))
            continue;
        for (size_t i = 0; i < polygon.vertexCount; ++i) {
            left = std::min<s32>(left, polygon.extraA[i]);
            right = std::max<s32>(right, polygon.extraA[i]);
        }
    }
    return right > left ? right - left : 0;
}

struct CutsceneRun : testing::Test {
    test::BootedGame game;
    GameState& state = game.kernel->gameState;

    /// The sample's program with scene 18 on the group of the scene table's entry `from` (the island's unless given)
    /// and the script given.
    void useScript(std::initializer_list<u16> script, s32 from = kIslandEntry)
    {
        const DiscFileRecord* record = game.disc.index.find(kProgramDirectory, kWorldmapProgram);
        Bytes program = sample::require(decodeLzss(sample::require(game.disc.image.readFileExact(*record))));
        std::memcpy(program.data() + kSceneTable + 8 * kSceneEighteenEntry, program.data() + kSceneTable + 8 * from, 8);
        u32 at = kSecondScript;
        for (const u16 word : script) {
            storeAt<u16>(program, at, word);
            at += 2;
        }
        ModEntry entry{.recordNumber = static_cast<s32>(record - game.disc.index.records.data()),
                       .bytes = std::make_shared<const Bytes>(sample::packLzss(program))};
        game.disc.image.setModFiles(makeModFiles(game.disc.index, 1, {std::move(entry)}));
        state.setPlaceWord8992(kSceneEighteen);
        state.setBlockWord(8990, 0);
    }

    Result<std::unique_ptr<Program>> create()
    {
        return WorldMapProgram::create(*game.kernel, test::kIdleRoutines, kLent);
    }

    static Outcome frame(Program& program)
    {
        CORVATH_TRY(samples, test::padSamplesFor(program.vblanksPerFrame(), {PadButtons{}}));
        return program.runFrame(samples);
    }
};

TEST_F(CutsceneRun, AScriptedCutscenePlaysToItsEndAndHandsOverToTheFieldAtItsPlace)
{
    // Wait 40 ticks, signal the camera, wait 40 more, end.
    useScript({1, 40, 2, kCameraSlot, 3, 0, 1, 40, 0, 0});
    const std::unique_ptr<Program> made = sample::require(create());
    auto& program = static_cast<WorldMapProgram&>(*made);
    const WorldMapRunner& runner = program.runner();
    ASSERT_TRUE(runner.playsCutscene());
    EXPECT_EQ(runner.state->tasks[1].startRoutine, kSecondScriptStart);
    EXPECT_EQ(runner.openingBlend, 2u);

    s32 frames = 0;
    bool savableInside = false;
    while (program.status() == ProgramStatus::KeepRunning && frames < 400) {
        ASSERT_OK(frame(program));
        savableInside |= runner.phase == WorldMapPhase::Running && runner.canSaveState();
        ++frames;
    }
    EXPECT_FALSE(savableInside);
    EXPECT_EQ(runner.state->tasks[kCameraSlot].moreWork[5], 3);
    EXPECT_EQ(program.status(), ProgramStatus::StartRequested);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
    EXPECT_EQ(state.placeMap(), 617);
    EXPECT_EQ(state.placeWord8992(), 4);
    EXPECT_GT(frames, 80 / 2);
}

TEST_F(CutsceneRun, AScenesOwnRoutinesRefuseTooFewModelsAndAFaultingScriptStopsTheWorldMap)
{
    // The blaze's group has six models, three short of the ship's.
    useScript({0, 0}, kBlazeEntry);
    EXPECT_EQ(WorldMapProgram::create(*game.kernel, test::kIdleRoutines).error(),
              "scene 18 has 6 models where Halvenor is models 7 and 8");

    useScript({5, 3});
    const std::unique_ptr<Program> made = sample::require(create());
    Outcome played;
    // The script runs once the opening fade is over.
    for (s32 frames = 0; played.ok() && frames < WorldMapProgram::kOpeningFrames + 2; ++frames)
        played = frame(*made);
    EXPECT_EQ(played.error(), "a world map cutscene's script starts effect 3 at a place it has not named");
}

/// The sample's own cutscenes, as its island's spots start them: entered from the place, played with the game's
/// routines to the end, and handed over to the field where their records leave.
TEST_F(CutsceneRun, TheSamplesCutscenesPlayToTheirEndsAndLeaveForTheirMaps)
{
    struct Case {
        u16 scene;
        u16 map, entrance;
        s32 firstTask; ///< the director's or the script's start
        bool sprays;   ///< whether it starts particle emitters
        u16 entranceIn = 0;
    };
    for (const Case& c :
         {Case{16, 506, 0, 131, false}, Case{18, 617, 4, kSecondScriptStart, true}, Case{10, 272, 0, 69, true},
          Case{9, 270, 0, 63, true}, Case{14, 282, 0, 109, true}, Case{12, 273, 2, 81, true},
          Case{13, 132, 2, 99, true}, Case{15, 417, 1, 121, true, 0}, Case{15, 417, 2, 121, true, 1},
          Case{15, 417, 3, 121, true, 2}, Case{17, 617, 2, kFirstScriptStart, true}}) {
        state.setPlaceMap(0x403);
        state.setPlaceWord8992(c.scene);
        state.setBlockWord(8990, c.entranceIn);
        const std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
        auto& program = static_cast<WorldMapProgram&>(*made);
        const WorldMapRunner& runner = program.runner();
        ASSERT_TRUE(runner.playsCutscene());
        EXPECT_EQ(runner.state->tasks[1].startRoutine, c.firstTask);
        s32 frames = 0, mostShown = 0;
        // The fleet's director alone takes 1,456 ticks.
        while (program.status() == ProgramStatus::KeepRunning && frames < 1600) {
            ASSERT_OK(frame(program)) << c.scene;
            mostShown = std::max(mostShown, shownParticles(program));
            ++frames;
        }
        EXPECT_EQ(mostShown > 0, c.sprays) << c.scene;
        // Halvenor's hull, 80 units tall from its keel, stands out of the sea (32 units up) by the end.
        if (c.scene == 18) {
            EXPECT_LT(runner.state->models[7].y - 80, -32);
        }
        EXPECT_EQ(program.status(), ProgramStatus::StartRequested) << c.scene;
        EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
        EXPECT_EQ(state.placeMap(), c.map);
        EXPECT_EQ(state.placeWord8992(), c.entrance);
        EXPECT_GT(frames, 100);
    }
}

/// The sea-lights: the ribbons move three times, to the east of the island, the far west and the north, and the
/// camera goes with them, so each set of stops is seen; before the first the ribbons are black.
TEST_F(CutsceneRun, TheSamplesSeaLightsAreSeenAtEachOfTheirThreeSetsOfStops)
{
    constexpr size_t kFirstRibbon = 81;
    state.setPlaceMap(0x404);
    state.setPlaceWord8992(17);
    const std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
    auto& program = static_cast<WorldMapProgram&>(*made);
    const WorldMapState& world = *program.runner().state;
    ASSERT_EQ(world.models.size(), 86u);
    std::map<s32, s32> mostShownAt;
    for (s32 frames = 0; program.status() == ProgramStatus::KeepRunning && frames < 1200; ++frames) {
        ASSERT_OK(frame(program));
        s32& most = mostShownAt[world.models[kFirstRibbon].x];
        most = std::max(most, shownRibbons(program));
    }
    ASSERT_EQ(mostShownAt.size(), 4u) << "the first ribbon stands where it is placed, and then at its three stops";
    EXPECT_EQ(mostShownAt[world.scene->placements[kFirstRibbon].x], 0);
    EXPECT_EQ(std::ranges::count_if(mostShownAt, [](const auto& shown) { return shown.second > 0; }), 3);
}

/// The lookout's glass: the view turns where the pad steers it and lasts until circle, for either scene of the shared
/// record, and then leaves for the lookout at its way in 7.
TEST_F(CutsceneRun, TheSamplesLookoutViewTurnsUntilCircleAndLeavesBeforeTheStand)
{
    constexpr s32 kSpunSails = 12;
    for (const u16 scene : {11, 8}) {
        state.setPlaceMap(0x404);
        state.setPlaceWord8992(scene);
        const std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
        auto& program = static_cast<WorldMapProgram&>(*made);
        const WorldMapRunner& runner = program.runner();
        ASSERT_TRUE(runner.playsCutscene());
        EXPECT_EQ(runner.state->tasks[1].startRoutine, 61);
        const auto run = [&](s32 frames, PadButtons held) {
            for (s32 k = 0; k < frames && program.status() == ProgramStatus::KeepRunning; ++k) {
                const std::vector<PadSample> samples =
                    sample::require(test::padSamplesFor(program.vblanksPerFrame(), {held}));
                ASSERT_OK(program.runFrame(samples)) << scene;
                ASSERT_FALSE(runner.phase == WorldMapPhase::Running && runner.canSaveState()) << scene;
            }
        };
        run(120, {});
        ASSERT_EQ(program.status(), ProgramStatus::KeepRunning) << "the view ended by itself";
        const Matrix sails = runner.state->models[kSpunSails].transform;
        const s16 yaw = runner.state->camera.yaw;
        run(20, PadButtons{PadButton::Right});
        EXPECT_NE(runner.state->camera.yaw, yaw) << "right does not turn the view";
        EXPECT_NE(runner.state->models[kSpunSails].transform.m, sails.m) << "the mill's sails stand still";
        EXPECT_GT(std::ranges::count_if(runner.state->emitters.particles, [](const Particle& p) { return p.shape; }), 0)
            << "no surf breaks on the rock";
        EXPECT_GT(shownParticles(program), 0) << "the surf is not seen";
        run(2, {});
        run(2, PadButtons{PadButton::Circle});
        run(400, {});
        EXPECT_EQ(program.status(), ProgramStatus::StartRequested) << scene;
        EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
        EXPECT_EQ(state.placeMap(), 17);
        EXPECT_EQ(state.placeWord8992(), 7);
    }
}

/// The rings widen and the star falls in the looks their scenes give them: the ring look's texels through the
/// particles' palette, each ripple dimming as it widens, and the star and its hoops tinted blue. The blaze's rings
/// widen from the beacon's hill, which its scene's camera looks at.
TEST_F(CutsceneRun, TheSamplesRingsAndFallingStarShowTheLooksTheirScenesGiveThem)
{
    constexpr u16 kRingPage = 253, kStarPage = 124, kNosePage = 60;
    constexpr u32 kBeaconsHill = 2;
    for (const u16 scene : {10, 13, 14, 15}) {
        state.setPlaceMap(0x403);
        state.setPlaceWord8992(scene);
        state.setBlockWord(8990, 0);
        const std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
        auto& program = static_cast<WorldMapProgram&>(*made);
        std::map<u16, s32> shown;
        std::set<u8> ringBrightness;
        s32 tinted = 0, widestHill = 0;
        for (s32 frames = 0; program.status() == ProgramStatus::KeepRunning && frames < 1600; ++frames) {
            ASSERT_OK(frame(program)) << scene;
            widestHill = std::max(widestHill, drawnWidth(program, kBeaconsHill));
            for (const u16 page : {kRingPage, kStarPage, kNosePage})
                forEachShownQuadOn(program, page, [&](const DepthPrimEntry& quad) {
                    ++shown[page];
                    if (page == kRingPage)
                        ringBrightness.insert(quad.colours[0].r);
                    tinted += page != kRingPage && quad.colours[0] == Rgb{60, 60, 192};
                });
        }
        EXPECT_GT(shown[kRingPage], 0) << scene;
        EXPECT_EQ(shown[kStarPage] > 0 && shown[kNosePage] > 0, scene == 15) << scene;
        // The hill is 510 units across, seen from 2,048 units at first and 768 at last at a projection of 256.
        if (scene == 13) {
            EXPECT_GE(widestHill, 510 * 256 / 2048) << "the beacon's hill is not seen";
        }
        if (scene == 15) {
            EXPECT_GT(tinted, 0) << "the star is not blue";
            ASSERT_FALSE(ringBrightness.empty());
            EXPECT_EQ(*ringBrightness.rbegin(), 128);
            EXPECT_LT(*ringBrightness.begin(), 64) << "the ripples do not fade";
        }
    }
}

/// The old stones' pillars and light brighten in the looks scene 16 gives them: the pillars to a warm (252, 126, 63),
/// the light by a step a tick until the director stops it.
TEST_F(CutsceneRun, TheSamplesStonesBrightenInTheLooksTheirSceneGivesThem)
{
    constexpr u16 kPillarPage = 102, kLightPage = 38;
    state.setPlaceMap(0x403);
    state.setPlaceWord8992(16);
    const std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
    auto& program = static_cast<WorldMapProgram&>(*made);
    s32 warmPillars = 0;
    std::set<u8> lightLevels;
    for (s32 frames = 0; program.status() == ProgramStatus::KeepRunning && frames < 1200; ++frames) {
        ASSERT_OK(frame(program));
        forEachShownQuadOn(program, kPillarPage, [&](const DepthPrimEntry& quad) {
            warmPillars += quad.colours[0] == Rgb{252, 126, 63};
        });
        forEachShownQuadOn(program, kLightPage, [&](const DepthPrimEntry& quad) {
            if (quad.colours[0].r == quad.colours[0].g && quad.colours[0].g == quad.colours[0].b)
                lightLevels.insert(quad.colours[0].r);
        });
    }
    EXPECT_GT(warmPillars, 0);
    EXPECT_GT(lightLevels.size(), 20u) << "the light does not brighten";
}

/// The waver moves each picture row by one of its range's shifts, a fresh one every tick, so two rows of a pillar can
/// lie a range less one pixel apart: while that stays narrower than the pillar is drawn, the old stones shimmer as
/// whole pillars rather than falling into flakes. And they do shimmer.
TEST_F(CutsceneRun, TheSamplesStonesShimmerWithoutFallingApart)
{
    state.setPlaceMap(0x403);
    state.setPlaceWord8992(16);
    const std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
    auto& program = static_cast<WorldMapProgram&>(*made);
    program.setDrawingMode(1);
    const WorldMapState& world = *program.runner().state;
    s32 widestSpread = 0, wavered = 0;
    for (s32 frames = 0; program.status() == ProgramStatus::KeepRunning && frames < 1200; ++frames) {
        ASSERT_OK(frame(program));
        const s32 width = drawnWidth(program, 0);
        if (!world.waver.setUp || width == 0)
            continue;
        const s32 spread = *std::ranges::max_element(world.waver.rowRanges) - 1;
        ASSERT_LT(spread, width) << "at frame " << frames;
        widestSpread = std::max(widestSpread, spread);
        wavered += spread > 1;
    }
    // A swell grows the range by one a tick for as long as its entry lasts, two ticks more than its duration of three,
    // from the 2 that the swell before it shrank to: to 7, whose shifts lie six pixels apart at most.
    EXPECT_EQ(widestSpread, 6) << "the stones do not shimmer as their swells grow";
    EXPECT_GE(wavered, 40);
}

/// The flyer reads as a flyer when scene 10's camera stands back 2,400 units after its landing.
TEST_F(CutsceneRun, TheSamplesFlyerReadsFromTheLandingsFarView)
{
    constexpr s32 kFarView = 2400 << 12;
    state.setPlaceMap(0x403);
    state.setPlaceWord8992(10);
    const std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
    auto& program = static_cast<WorldMapProgram&>(*made);
    const WorldMapState& world = *program.runner().state;
    s32 widest = 0;
    for (s32 frames = 0; program.status() == ProgramStatus::KeepRunning && frames < 1200; ++frames) {
        ASSERT_OK(frame(program));
        if (world.camera.distance == kFarView && !world.models[0].hidden)
            widest = std::max(widest, drawnWidth(program, 0));
    }
    // Of the picture's 320 pixels.
    EXPECT_GE(widest, 10);
}

} // namespace
} // namespace corvath
