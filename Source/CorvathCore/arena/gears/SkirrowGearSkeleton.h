// Building a gear's posable model from its gear file, attaching an extra part to it, posing its joints into
// matrices, and finding a point of the model in the arena.
#pragma once

#include "arena/state/SkirrowGearModel.h"

namespace corvath {

struct SkirrowGear;

/// Rebuilds the model at rest from the file, taking the file's MDL parts.
void buildSkirrowGearModel(SkirrowGearModel& model, const SkirrowGearFile& file, std::vector<MdlPart> parts);

/// Appends `part` and a joint below `parent` that carries it with its own texture words.
void attachSkirrowGearPart(SkirrowGearModel& model, s16 parent, MdlPart part, const std::array<s16, 3>& rotation);

/// The root matrix from the gear's rotation and scale, then each joint's transform from its parent's.
void poseSkeleton(SkirrowGearModel& model);

/// Vertex 0, or a joint without a part, is the joint's origin; vertex v is the part's vertex v - 1. Either is
/// moved by the gear's position. A joint or vertex the model lacks gives the joint's origin, or the gear's own.
LongVector modelPoint(const SkirrowGearModel& model, s32 joint, s32 vertex, const SkirrowGear& gear);

} // namespace corvath
