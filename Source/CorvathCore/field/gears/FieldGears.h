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
ModelVramPlace gearSlotVramPlace(s32 bank, u32 slot);
ModelVramPlace gearSlotVramPlace(const FieldState& state, u32 slot);

/// What the map's lights leave for its gears to be lit by; none until both are known.
std::optional<GearLighting> fieldGearLighting(const FieldLights& lights);
/// The lighting that models built from now on take: what the lights are after this tick, or none.
void refreshGearModuleSettings(FieldState& state, const FieldLights& lights);

/// A new module, with a model in each slot that the map's scripts counted. Nothing for a map without gears.
Outcome setUpFieldGears(FieldState& state, const std::optional<GearLighting>& lighting);
void freeFieldGears(FieldState& state);
/// After a battle: each slot's last animation again.
Outcome replayGearAnimations(FieldState& state);
/// Once per tick: the lights' colours by their actors' distances, then one frame of the module.
Outcome updatePointLights(FieldState& state);

// A gear actor's animations, steps and facing go to the model of its gear slot; each of these faults where that slot
// has no model.

/// A sprite actor's animation number becomes the gear's own by the gears' table.
void playGearActorAnimation(FieldState& state, u32 actor, s32 animation);
/// The move that the next gear's animation carries its actor by this tick, in 16.16, or none after a fault. Gears with
/// root motion are met in slot order.
std::optional<LongVector> takeGearRootMotion(FieldState& state, u32 actor);
/// The step of a gear actor whose animation moves it, in 16.16; none after a fault.
std::optional<LongVector> gearRootStep(FieldState& state, u32 actor);
/// The drawing meets a gear actor: its model takes the actor's place and size, and the two share a facing.
Outcome lookupGearActorModel(FieldState& state, u32 actor, u32 slot);

} // namespace corvath
