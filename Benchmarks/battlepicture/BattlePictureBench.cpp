// Building the picture of a battle frame, which happens once for every frame that the window shows: blending the
// last two captured frames and turning the blend into the scene's draw lists and the HUD's quads.
#include "Allocations.h"
#include "OffscreenGpu.h"
#include "Platform/Gpu/Gpu.h"
#include "Platform/System/Folders.h"
#include "Platform/Window/Window.h"
#include "Rendering/Battle/BattleScreen.h"
#include "battleview/frame/BattleFrameCapture.h"
#include "graphics/primitives/PrimitiveQuadConverter.h"
#include "graphics/vram/Vram.h"
#include "kernel/settings/PictureSettings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace corvath {
namespace {

constexpr int kFighters = 11;
/// About 64 x 80 units of a fighter, in parts of 24 x 24.
constexpr int kPartsPerFighter = 10;
// Half a side: corners run from -12 to 12, which makes the 24 x 24 part.
constexpr s16 kFighterPart = 12;
constexpr int kQuadsPerEffect = 6;
constexpr int kSegmentsPerTrail = 8;
constexpr int kStageItems = 40;
constexpr int kHudPrimitives = 150;
// The two differ only in bit 25, which the trails' colour sets as well.
constexpr u32 kTexturedQuad = 0x2C808080, kAdditive = 0x2E808080;

/// A frame being built, with its order before the sort.
struct FrameBeingBuilt {
    BattleFrameData frame;
    // Entries refer to quads, trails and records by index, not by pointer, so the frame's vectors
    // may still grow while it is built.
    std::vector<BattleDrawEntry> unsorted;
};

/// `half` is half of a part's side.
void addSprite(FrameBeingBuilt& frame, u32 id, BattleObjectKind kind, int quads, s16 half, s32 x, u32 colour)
{
    // The object goes in before its quads, because each quad names its owner as the last object in
    // the list.
    frame.frame.objects.push_back({.id = id, .kind = kind, .x = static_cast<s16>(x)});
    for (int part = 0; part < quads; ++part) {
        BattleDrawQuad& quad = frame.frame.quads.emplace_back();
        quad.transform = kIdentityMatrix;
        // Parts overlap in a slanting column: part 0 lies at x, -40 and part 9 at x + 9, -4. Each
        // is one deeper than the last, so the sort has distinct depths within a sprite.
        quad.transform.t = {x + part, -40 + 4 * part, 1200};
        const auto minus = static_cast<s16>(-half);
        quad.corners = {{{minus, minus, 0}, {half, minus, 0}, {minus, half, 0}, {half, half, 0}}};
        quad.left = 0, quad.right = quad.bottom = static_cast<s16>(2 * half), quad.top = 0;
        quad.texture = 0x0108 | 0x7800u << 16 | (colour == kAdditive ? 1u << 5 : 0);
        quad.colour = colour;
        quad.depth = 300 + part;
        quad.object = static_cast<u16>(frame.frame.objects.size() - 1);
        frame.unsorted.push_back({BattleDrawKind::Quad, static_cast<s32>(frame.frame.quads.size() - 1), quad.depth});
    }
}

/// A frame of `effects` running effects among 11 fighters, their shadows, the stage's bands and the HUD.
BattleFrameData makeFrame(int effects, s32 frameNumber)
{
    FrameBeingBuilt built;
    BattleFrameData& frame = built.frame;
    frame.frameNumber = frameNumber;
    frame.view = kIdentityMatrix;
    frame.projectionDistance = 512;
    frame.screenOffset = {160, 112};
    frame.backgroundMode = 1;
    // The frame number doubles as the movement. Frames 1 and 2 put fighter 0 at x = -499 and -498,
    // so a blend between them has a real difference to work out, while the ids stay the same in
    // both. Trails, stage and HUD do not move.
    const s32 shift = frameNumber;
    for (int fighter = 0; fighter < kFighters; ++fighter) {
        addSprite(built, static_cast<u32>(fighter), BattleObjectKind::SpriteParts, kPartsPerFighter, kFighterPart,
                  -500 + 90 * fighter + shift, kTexturedQuad);
        ShadowDraw& shadow = frame.objectPackets.shadows.emplace_back();
        shadow.transform = kIdentityMatrix;
        shadow.transform.t = {-500 + 90 * fighter + shift, 60, 1200};
        shadow.corners = {{{40, 0, 20}, {-40, 0, 20}, {40, 0, -20}, {-40, 0, -20}}};
        shadow.slot = static_cast<u8>(fighter);
        frame.objectPackets.order.push_back({ObjectDrawKind::Shadow, static_cast<u32>(fighter), 900});
        // The fighter's number serves as the record's index, since each fighter adds exactly one
        // entry to `objectPackets.order`. Another record pushed there would break the match.
        built.unsorted.push_back({BattleDrawKind::ObjectRecord, fighter, 900});
    }
    for (int effect = 0; effect < effects; ++effect) {
        const u32 id = BattleDrawTag::Channel + static_cast<u32>(effect);
        addSprite(built, id, BattleObjectKind::Channel, kQuadsPerEffect, 16, -300 + 20 * effect + shift, kAdditive);
        for (int segment = 0; segment < kSegmentsPerTrail; ++segment) {
            const auto y = static_cast<s16>(40 + 6 * segment);
            // Each segment starts on the edge where the one before ended: 40 to 46, then 46 to 52,
            // up to 88. The owner is the last object, so this must follow the effect's own
            // `addSprite`.
            frame.trails.push_back({.previousEdge = {100, y, 140, y},
                                    .newEdge = {100, static_cast<s16>(y + 6), 140, static_cast<s16>(y + 6)},
                                    .previousDepth = 800,
                                    .newDepth = 800,
                                    .colour = 0x2DF0F0F0 | 1u << 25,
                                    .object = static_cast<u16>(frame.objects.size() - 1)});
            built.unsorted.push_back({BattleDrawKind::Trail, static_cast<s32>(frame.trails.size() - 1), 200});
        }
    }
    for (int item = 0; item < kStageItems; ++item) {
        StageDrawItem& band = frame.stageDraw.items.emplace_back();
        const auto y = static_cast<s16>(item * 5);
        band.corners = {{{0, y}, {320, y}, {0, static_cast<s16>(y + 5)}, {320, static_cast<s16>(y + 5)}}};
    }
    // One entry stands for all forty bands, and one for the whole HUD, however many primitives it
    // has. With 10 effects the sort gets 121 entries from the fighters, 140 from the effects and
    // these 2, 263 in all.
    built.unsorted.push_back({BattleDrawKind::Stage, 0, kStageDepth});
    built.unsorted.push_back({BattleDrawKind::Hud, 0, kHudDepth});
    for (int primitive = 0; primitive < kHudPrimitives; ++primitive) {
        GpuPrimitive& drawn = frame.hud.primitives.emplace_back();
        drawn.command = gpu::kTexturedQuad;
        // Keys start at 1 and are the same in both frames, so a primitive has the same key in the
        // previous HUD as in the current one.
        drawn.key = static_cast<u32>(primitive + 1);
        // Twenty primitives of 16 x 8 to a row, from y = 160 down. The last, 149, is in column 9
        // of row 7, so its corner 3 lies at 9 * 16 + 16 = 160, 160 + 56 + 8 = 224.
        for (size_t corner = 0; corner < 4; ++corner)
            drawn.vertices[corner] = {.x = static_cast<s16>(primitive % 20 * 16 + corner % 2 * 16),
                                      .y = static_cast<s16>(160 + primitive / 20 * 8 + corner / 2 * 8)};
    }
    sortDrawOrder(built.unsorted, frame.order);
    // A member of a local is not moved implicitly on return; without the move all the frame's
    // vectors would be copied.
    return std::move(built.frame);
}

void buildBattlePicture(benchmark::State& state)
{
    const int effects = static_cast<int>(state.range(0));
    const BattleFrameData previous = makeFrame(effects, 1), current = makeFrame(effects, 2);
    // Index 0 holds the newer frame and index 1 the older, the order in which
    // `interpolateBattleFrame` is given them below.
    std::array<BattleFrameCapture, 2> captures;
    captureBattleFrame(previous, captures[1]);
    captureBattleFrame(current, captures[0]);
    BattleFrameBlend blend;
    BattleBlendScratch scratch;
    FieldSettings settings;
    FBattleLayers layers;
    PrimitiveQuadConverter converter;
    // The blend has to be filled before the layers are split from it. Everything written here
    // lives outside the lambda, so its storage is used again for the next picture.
    const auto picture = [&] {
        interpolateBattleFrame(captures[0], &captures[1], blend, scratch, 0.5f);
        SplitBattleLayers(current, &blend, settings, nullptr, layers);
        converter.convert(current.hud, &previous.hud, layers.ScreenQuads, 0.5f);
    };
    // An untimed first run lets the reused buffers grow, so the count below shows what a repeated
    // picture allocates. That count is the sum over all iterations, not a figure per picture.
    picture();
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        picture();
        allocated += bench::allocations - before;
    }
    state.counters["allocations"] = double(allocated);
    state.counters["polygons"] = double(layers.Back.DynamicPolygons.size());
    state.SetLabel("budget: 1 ms with 10 effects");
}

/// The whole picture of a battle frame, built and drawn into a window of 960 x 672, three times the console's, with
/// `field.sorting` the second argument.
void drawBattlePicture(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the screen and the target texture.
    bench::OffscreenGpu offscreen;
    const int effects = static_cast<int>(state.range(0));
    const BattleFrameData previous = makeFrame(effects, 1);
    BattleFrameData current = makeFrame(effects, 2);
    Vram vram;
    // As large as the widest texture area in use: an effect's part reaches 2 * 16 = 32 each way, a
    // fighter's 24.
    vram.writeImage({.rect = {512, 0, 32, 32}, .pixels = std::vector<u16>(32 * 32, 0x4A52)});
    current.vram = &vram;
    FieldSettings settings;
    settings.sorting = static_cast<FieldSorting>(state.range(1));
    FBattleScreen screen(nullptr, offscreen.gpu->maxTextureSize());
    // The view only points at a frame, so `previous` and `current` must both stay alive while the
    // screen uses it.
    FBattleProgramView view{.Ready = true, .Frame = &previous, .Vram = &vram};
    // The older frame is handed over first, then the newer, so that the screen has seen two core
    // frames before a picture is asked for halfway between them.
    screen.AfterCoreFrame(settings, view, true, nullptr);
    view.Frame = &current;
    screen.AfterCoreFrame(settings, view, false, nullptr);
    platform::Texture target({"Window", {960, 672}});
    for (auto _ : state) {
        const FScreenPicturePtr picture = screen.MakePicture(settings, view, 0.5f);
        picture->Render(*offscreen.gpu, target, {target.bounds(), 3});
        // Waiting inside the loop counts the GPU's work in each iteration; otherwise the time
        // could cover little more than issuing the commands.
        offscreen.finish(target);
    }
    state.SetLabel("budget: 33 ms for 30 frames a second");
}

BENCHMARK(buildBattlePicture)->Arg(1)->Arg(10)->Arg(32)->Unit(benchmark::kMicrosecond);
// The sorting travels as an integer argument and is cast back through `state.range(1)`.
BENCHMARK(drawBattlePicture)
    ->Args({10, static_cast<int>(FieldSorting::PaintersOrder)})
    ->Args({10, static_cast<int>(FieldSorting::SceneryToo)})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvath

BENCHMARK_MAIN();
