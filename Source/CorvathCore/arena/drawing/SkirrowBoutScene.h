// The arena's 3-D pictures: the bout's, with the sky band, the gears and their ground shadows, the ring wall and the
// heightfield's floor in the depth-sorted list, and the demonstration's, with only the gears on black. Both stamp the
// frame record with the camera's values.
#pragma once

#include "kernel/geometry/GteContext.h"

namespace corvath {

class SkirrowArena;
struct DepthPrimEntry;
struct SkirrowFrameRecord;
struct SkirrowRenderer;

/// The kinds of record and entry that the floor, the wall, the sky and the shadows are drawn as.
inline constexpr u8 kSkirrowSceneRecord = 0, kSkirrowSkyRecord = 1, kSkirrowShadowRecord = 4;
inline constexpr u8 kSkirrowSceneEntry = 0, kSkirrowSkyEntry = 1, kSkirrowShadowEntry = 5;

void drawSkirrowBoutScene(SkirrowRenderer& renderer, const SkirrowArena& arena, SkirrowFrameRecord& record);
void drawSkirrowDemonstrationScene(SkirrowRenderer& renderer, const SkirrowArena& arena, SkirrowFrameRecord& record);

/// Fills a quad's corners, their projections and their texels, and the texels' bounds.
void fillSkirrowQuadEntry(DepthPrimEntry& entry, const GteContext& gte, const std::array<ShortVector, 4>& corners,
                          const std::array<ProjectedVertex, 4>& projected,
                          const std::array<std::array<u8, 2>, 4>& texels);

} // namespace corvath
