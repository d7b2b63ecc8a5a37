// The floor plans that Select shows on a few maps, to a party that carries the plan.
#pragma once

#include "field/state/FieldVramRequests.h"

#include <optional>

namespace corvath {

struct FieldState;

inline constexpr s32 kMapPictureFadeFrames = 16;

std::optional<ScenePicture> findMapPicture(const FieldState& state);

} // namespace corvath
