// The object slots' draw packets of one frame: a transform record for each drawn part of a model, the kept
// polygons that point at them, shadows, cloth polygons and trail quads, and the depth-ordered list that names
// every record. The objects world fills one record and the frame takes it whole, by a move that keeps the lists'
// storage on both sides.
#pragma once

#include "gears/model/GearCloth.h"
#include "gears/model/ModelParts.h"
#include "gears/model/ModelTextures.h"

#include <array>
#include <vector>

namespace corvath {

struct MdlPart;

/// One drawn part of a model, which the frame capture keys by slot and bone.
struct PartDraw {
    Matrix modelView{}; ///< After billboarding.
    const MdlPart* part = nullptr;
    const BuiltModelPart* built = nullptr;
    u8 slot = 0; ///< 31 for the stage.
    s16 bone = 0;
    std::array<u8, 3> colour{}; ///< 0 for the stage.
    u8 keptPiece = 0;           ///< One of a paired performer's own pieces that stay on show.
};

/// One kept polygon of a drawn part.
struct PrimitiveDraw {
    u32 partDraw = 0;
    u16 primitive = 0;
    std::array<u8, 12> colours{};
    std::array<u8, 6> environmentTexture{}; ///< Only for polygons of kind 16.
};

struct ShadowDraw {
    Matrix transform{};
    /// (a, 0, b), (-a, 0, b), (a, 0, -b), (-a, 0, -b) for the slot's shadow half-width a and half-depth b.
    std::array<ShortVector, 4> corners{};
    std::array<u8, 3> colour{};
    u8 slot = 0;
};

struct TrailQuad {
    u16 segment = 0;
    u16 mode = 0; ///< 0: the corners are screen points, their first two values x and y.
    /// The first point's previous and current corner, then the second point's.
    std::array<ShortVector, 4> corners{};
    std::array<u8, 3> colour{};
    u8 flag = 0;
};

enum class ObjectDrawKind : u8 { Primitive = 0, Shadow = 1, ClothPolygon = 2, TrailQuad = 3 };

/// The object slots' render record: what to draw, ending with the depth that orders it.
struct ObjectDrawOrderEntry {
    ObjectDrawKind kind = ObjectDrawKind::Primitive;
    u32 index = 0;
    s32 depth = 0;
};

/// A light that follows a bone of an object.
struct ObjectPointLight {
    ShortVector position{};
    s16 strength = 0; ///< 0: off.
    ShortVector offset{};
    u16 followedSlot = 0;
    s16 followedBone = 0; ///< A skeleton entry; the bone record is the one after it.
};

struct ObjectPackets {
    std::vector<PartDraw> parts;
    std::vector<PrimitiveDraw> primitives;
    std::vector<ShadowDraw> shadows;
    std::vector<ClothPolygon> clothPolygons;
    std::vector<TrailQuad> trailQuads;
    std::vector<ObjectDrawOrderEntry> order;
    Matrix view{};
    /// The drawn models' images, kept alive while the taker uses them.
    ModelTextureImages textureImages;
    std::array<ObjectPointLight, 2> pointLights{};

    /// The six lists emptied, their storage kept.
    void clearLists()
    {
        parts.clear();
        primitives.clear();
        shadows.clear();
        clothPolygons.clear();
        trailQuads.clear();
        order.clear();
    }
};

/// The objects' lights of a frame, as the frame hands them on with its records.
struct ObjectLightData {
    Matrix light{};
    Matrix colour{};
    std::array<s32, 3> backColour{};
    std::array<ObjectPointLight, 2> pointLights{};
};

} // namespace corvath
