// The field's gears: the module that holds the models of a map's gear slots, set up at map entry, stepped with the
// point lights that colour them once per tick, and freed for movies and battles.
#pragma once

#include "base/Result.h"
#include "gears/model/ModelParts.h"
#include "gears/packs/GearModelPack.h"

#include <optional>

namespace corvath {

struct FieldLights;
struct FieldState;

/// Each slot's texture and colours lie in VRAM by its number and the bank that the map's scripts chose for it.
ModelVramPlace gearSlotVramPlace(const FieldState& state, u32 slot);

/// What the map's lights leave for its gears to be lit by; none until both are known.
std::optional<GearLighting> fieldGearLighting(const FieldLights& lights);

/// A new module, with a model in each slot that the map's scripts counted. Nothing for a map without gears.
Outcome setUpFieldGears(FieldState& state, const std::optional<GearLighting>& lighting);
void freeFieldGears(FieldState& state);
/// After a battle: each slot's last animation again.
Outcome replayGearAnimations(FieldState& state);
/// Once per tick: the lights' colours by their actors' distances, then one frame of the module.
Outcome updatePointLights(FieldState& state);

} // namespace corvath
