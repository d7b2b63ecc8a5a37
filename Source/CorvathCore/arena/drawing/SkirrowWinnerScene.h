// The match winner page's picture: the winning gear turning on its own, seen from the view its body record gives, with
// a dark shadow cast on the floor from a light above and behind it.
#pragma once

#include "kernel/geometry/GteContext.h"

namespace corvath {

class SkirrowArena;
struct SkirrowFrameRecord;
struct SkirrowRenderer;

/// The kind of record and entry, and the depth bucket, of the cast shadow.
inline constexpr u8 kSkirrowCastShadowRecord = 4, kSkirrowCastShadowEntry = 5;
inline constexpr u16 kSkirrowCastShadowDepth = 4097;

void drawMatchWinnerScene(SkirrowRenderer& renderer, const SkirrowArena& arena, SkirrowFrameRecord& record);

/// The side's gear flattened onto the floor along the lines from the light through each of its vertices.
void castGearShadow(SkirrowRenderer& renderer, const SkirrowArena& arena, size_t side, const GteContext& view);

} // namespace corvath
