/*
 * Looks up the floor plan that belongs to the current map, then fades it in, holds it and fades it
 * out, one step a frame. findMapPicture only reads the state and builds a ScenePicture;
 * stepMapPicture works on the picture kept in vramRequests. frameState moves from MapPictureIn
 * through MapPictureShown to MapPictureOut, and countdown drives both fades.
 */
#include "fieldrunner/MapPicture.h"

#include "fieldrunner/FieldRunner.h"

#include <algorithm>

namespace corvath {

namespace {

struct FloorPlan {
    s32 map;
    u8 item;
    u32 picture;
    s32 xScale, zScale; ///< Pixels to a unit of the world, 16.16.
    s32 originX, originY;
    bool hasFloors = false;
};

constexpr FloorPlan kFloorPlans[] = {
    {239, 97, 3, 2699, 2674, 160, 112},     {240, 97, 4, 2699, 2674, 168, 135}, {241, 97, 5, 2699, 2674, 152, 124},
    {706, 98, 6, 884, 834, 152, 122, true}, {703, 98, 8, 1003, 999, 135, 123},  {707, 98, 10, 1385, 1376, 188, 80},
    {708, 98, 9, 1061, 1061, 141, 146},     {445, 99, 11, 2853, 2793, 243, 70}, {446, 99, 11, 2853, 2793, 243, 70},
    {447, 99, 11, 2853, 2793, 81, 109},
};

constexpr u32 kFirstPictureFile = 2043;
constexpr u32 kFloorsVariable = 115;

/// From the marker's tip to its corner.
constexpr s32 kMarkerX = -4;
constexpr s32 kMarkerY = -12;

constexpr s32 kFullLevel = 128;
constexpr s32 kLevelStep = kFullLevel / kMapPictureFadeFrames;

} // namespace

std::optional<ScenePicture> findMapPicture(const FieldState& state)
{
    const auto plan = std::ranges::find(kFloorPlans, state.map.mapNumber & FieldMap::kNumberMask, &FloorPlan::map);
    const FieldActor* leader = state.findActor(state.party.leader);
    const GameState* game = state.links.gameState;
    // The order matters: plan->item may be read only once the search is known to have found a row.
    if (plan == std::end(kFloorPlans) || !leader || !game || !game->findItem(InventoryKind::Items, plan->item))
        return std::nullopt;

    // The floor falls from 15 by one for each 8 in the variable, within 0 to 31: 40 gives 10, and
    // 128 wraps to 31. The world's z runs across the plan and its x runs up it. On map 706, z =
    // 1000 gives a markerX of 152 + 12 - 4 = 160.
    return ScenePicture{.file = kFirstPictureFile + plan->picture,
                        .floor =
                            static_cast<u8>(plan->hasFloors ? (15 - (game->variable(kFloorsVariable) >> 3)) & 31 : 0),
                        .markerX = wrap16(plan->originX + (leader->z() * plan->zScale >> 16) + kMarkerX),
                        .markerY = wrap16(plan->originY + (-leader->x() * plan->xScale >> 16) + kMarkerY)};
}

Outcome FieldRunner::stepMapPicture()
{
    ScenePicture& picture = state.vramRequests.mapPicture;
    framePhase = FramePhase::MapPicture;
    picture.shown = true;
    state.clock.frameParity ^= 1;

    if (frameState == FrameState::MapPictureIn) {
        // A countdown from 16 to 1 gives levels 0, 8 and so on to 120; the shown state supplies
        // 128.
        picture.level = static_cast<u8>(kFullLevel - kLevelStep * countdown);
        if (--countdown == 0)
            frameState = FrameState::MapPictureShown;
    } else if (frameState == FrameState::MapPictureShown) {
        picture.level = kFullLevel;
        readPad();
        if (state.input.pressedOrRepeated().has(GameButton::Select)) {
            countdown = kMapPictureFadeFrames;
            frameState = FrameState::MapPictureOut;
        }
    } else {
        // The same count now gives 128 down to 8, and the next frame belongs to the chain.
        picture.level = static_cast<u8>(kLevelStep * countdown);
        if (--countdown == 0) {
            frameState = FrameState::Running;
            return continueChain(ChainPoint::Movie);
        }
    }
    return {};
}

} // namespace corvath
