// The floors that an actor's next step finds above and below it, one for each layer.
#pragma once

#include "field/map/Walkmesh.h"

namespace corvath {

struct FieldActor;
struct FieldState;

inline constexpr s32 kNoFloor = 0x7FFFFFFF;

struct LayerFloor {
    s32 height = kNoFloor;
    s32 top = kNoFloor; ///< The far side of the floor's slab.
    s32 layer = 0;
};

struct LayerResults {
    /// By layer until they are sorted.
    std::array<LayerFloor, kMaxWalkmeshLayers> floors{{{.layer = 0}, {.layer = 1}, {.layer = 2}, {.layer = 3}}};
    /// Always by layer.
    std::array<s16, kMaxWalkmeshLayers> triangles{};
    std::array<LongVector, kMaxWalkmeshLayers> normals{};
};

enum class LayerProbe : u8 { Found, NotFound, BadData };

/// Whether a layer's attribute words count for the actor, or it is plain floor to it.
bool floorAttributesApply(const FieldState& state, const FieldActor& actor, u32 layer);

/// Probes a layer at the actor's position plus its velocity.
LayerProbe locateActorInLayer(const FieldState& state, const FieldActor& actor, u32 layer, LayerResults& results);

/// Puts the first three floors in order, the highest first.
void sortLayerResults(LayerResults& results);

} // namespace corvath
