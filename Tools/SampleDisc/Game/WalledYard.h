// A small walled yard of stone off the path home: a gate back to the path, and a figure standing in the bare frame
// of a gear, which the field counts as the yard is entered. The lamp yard and the shrine are each one.
#pragma once

#include "Formats/DiscBuilder.h"
#include "Formats/MeshBuilder.h"
#include "Formats/MessageWriter.h"
#include "Game/MapKit.h"

#include <optional>

namespace sample {

/// The yard's floor runs from -100 to 100 across x and from -70 to 70 across z.
inline constexpr s16 kYardHalfWidth = 100;
inline constexpr s16 kYardHalfDepth = 70;

/// The gate back to the path stands in the middle of the east or the west wall, as the path's own gates do in theirs:
/// planks this far either side of the wall's middle, standing proud of it.
inline constexpr s16 kYardGateHalfWidth = 24;

/// The stone floor, the walls round it, of `wall`, and the gate's planks in the wall at x `gateWall` (the east or the
/// west wall's line); the caller adds what stands in the yard.
MeshBuilder walledYardMesh(const Surface& wall, s16 gateWall);

/// Writes a frame of `bones` bones standing at rest, its first bone `hipHeight` above the ground, as field gear
/// model `fieldModel`'s motion and model files and as the two gear model files after `baseFile`.
void addBareFrame(DiscBuilder& disc, u32 fieldModel, u8 baseFile, size_t bones, s16 hipHeight);

/// What sets one yard apart from another.
struct WalledYard {
    u32 map;
    std::vector<WayIn> waysIn;
    /// The map's own first two actors: the gate, which leads to the path home's way in `wayBack`, and the figure,
    /// which stands in the frame of field gear model `frameModel`.
    u8 gate, figure;
    u16 wayBack;
    u32 frameModel;
    MapPoint partyAt, figureAt;
    /// The gate's wall, as given to `walledYardMesh`; the gate takes the hero through along the wall as the path's
    /// gates do (`sideGateAt`), so the ways in stand farther out.
    s16 gateWall;
    MdlModel scenery;
    /// What the figure says to whoever talks to it. Without words the figure is only seen: it has no body, and
    /// whoever walks up to it walks through its frame.
    std::optional<Message> words = std::nullopt;
    /// With words, the map's actor after the figure: how far Cross reaches it (`talkReachAt`).
    u8 figureReach = 0;
};
void addWalledYard(DiscBuilder& disc, const WalledYard& yard);

} // namespace sample
