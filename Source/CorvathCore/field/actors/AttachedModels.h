// Where actors' models stand once carriers and drift have had their say, and the vertices of those that morph.
#pragma once

#include "base/Result.h"

namespace corvath {

struct FieldState;
struct MdlPart;

/// The part that the field draws of a model, which is its first; null when the map has no such model.
const MdlPart* findMapModel(const FieldState& state, u32 model);

/// Once for each map: gives the morphing models, and the slots that show them, vertices of their own.
Outcome prepareActorModelVertices(FieldState& state);

/// Once in each tick, after the actors have moved.
Outcome placeAttachedModels(FieldState& state);

} // namespace corvath
