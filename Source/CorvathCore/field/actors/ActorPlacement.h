// Makes the slots of a map's actors, and stands actors on the walkmesh.
#pragma once

#include "field/state/ActorSlot.h"

namespace corvath {

struct ActorDefinition;
struct FieldState;

/// With `anyLayer` the actor's layer may be one that the map lacks. False after a fault.
bool placeActor(FieldState& state, u32 actor, s32 x, s32 z, bool anyLayer);
bool placeCurrentActor(FieldState& state, s32 x, s32 z, bool anyLayer);

std::vector<ActorSlot> buildActorSlots(std::span<const ActorDefinition> definitions);

ModelDrawKind modelDrawKind(SlotFlags flags, bool fogOn);
void classifyModelSlots(std::span<ActorSlot> slots, bool fogOn);

} // namespace corvath
