// What one battle frame draws: the camera, the background, the stage's block and the lists of draw records that
// the objects, sprite tasks, effects and HUD emit, with the order they are drawn in. The objects world builds one
// record while the renderer reads the other, and publishing swaps the two whole.
#pragma once

#include "battleview/drawing/ObjectPackets.h"
#include "battleview/stage/StagePanelFrame.h"
#include "graphics/primitives/GpuPrimitiveList.h"
#include "kernel/geometry/Matrix.h"

#include <array>
#include <vector>

namespace corvath {

class Vram;
struct SpriteObject;

/// What an order entry's index points into.
enum class BattleDrawKind : u8 {
    Quad = 0,
    Triangle = 1,
    Fade = 2,
    Hud = 3,
    ObjectRecord = 4, ///< One of the object slots' render records.
    Stage = 5,
    Point = 6,
    Line = 7,
    Trail = 8,
    ModelPrimitive = 9,
};

/// The fixed depths of the entries that stand for a whole layer; larger is farther.
inline constexpr s32 kStageDepth = 4095;
inline constexpr s32 kFadeDepth = 2;
inline constexpr s32 kHudDepth = 1;

struct BattleDrawEntry {
    BattleDrawKind kind = BattleDrawKind::Quad;
    s32 index = 0;
    s32 depth = 0;

    friend bool operator==(const BattleDrawEntry&, const BattleDrawEntry&) = default;
};

/// The high bits of a `BattleDrawObject`'s id, which say what made it.
namespace BattleDrawTag {
inline constexpr u32 Sprite = 0x00000000;
inline constexpr u32 SpritePartSet = 0x20000000;
inline constexpr u32 Channel = 0x30000000; ///< A wave or scroll drawing, or an effect's trail.
inline constexpr u32 Popup = 0x40000000;
inline constexpr u32 Echo = 0x50000000;
inline constexpr u32 TotalDigits = 0x60000000;
inline constexpr u32 TotalLabel = 0x68000000;
inline constexpr u32 Marker = 0x70000000;
inline constexpr u32 ModelPieces = 0x78000000;
} // namespace BattleDrawTag

/// The emitter kinds of `BattleDrawObject`.
enum class BattleObjectKind : u8 {
    SpriteParts = 0,
    SpritePartSet = 1,
    Popup = 2,
    Echo = 3,
    Total = 4,
    Marker = 5,
    Point = 6,
    Line = 7,
    Trail = 8,
    Model = 9,
    Channel = 10,
};

/// One drawn object's header. With its kind it keys the object's transform, by which the renderer matches it
/// between frames.
struct BattleDrawObject {
    u32 id = 0;
    BattleObjectKind kind = BattleObjectKind::SpriteParts;
    s16 x = 0, y = 0, z = 0;

    u64 key() const { return u64(kind) << 56 | u64(id) << 16; }
};

struct BattleDrawVertex {
    s16 x = 0, y = 0, z = 0;

    friend bool operator==(const BattleDrawVertex&, const BattleDrawVertex&) = default;
};

struct BattleDrawQuad {
    Matrix transform{};
    /// Top left, top right, bottom left, bottom right.
    std::array<BattleDrawVertex, 4> corners{};
    /// Texels; right = left + width and bottom = top + height.
    s16 left = 0, right = 0, top = 0, bottom = 0;
    /// Copies of top and bottom in a sprite part's quad; 0 in a picture's.
    s16 top2 = 0, bottom2 = 0;
    u32 texture = 0; ///< The texture-page word low, the CLUT word high.
    u32 colour = 0;  ///< Colour and draw-mode word.
    s32 depth = 0;
    u16 object = 0; ///< Its header's index in `objects`.
};

/// A lit triangle of the target markers' model.
struct BattleDrawTriangle {
    Matrix transform{};
    std::array<BattleDrawVertex, 3> vertices{};
    /// RGB in the low bytes; the first carries the triangle's mode byte in its high byte.
    std::array<u32, 3> colours{};
    u16 object = 0;
};

struct BattleDrawPoint {
    s16 x = 0, y = 0, z = 0;
    s16 size = 0; ///< 0 for a plain point.
    u8 plain = 0;
    u32 colour = 0;
    u8 blend = 0;
    u16 object = 0;
};

struct BattleDrawLine {
    Matrix transform{};
    BattleDrawVertex first{}, second{};
    u32 colour = 0;
    s8 blend = -1;
    u16 object = 0;
};

/// One segment of a battle slot effect's trail, in screen units.
struct BattleDrawTrailSegment {
    std::array<s16, 4> previousEdge{}; ///< x0, y0, x1, y1.
    std::array<s16, 4> newEdge{};
    u32 previousDepth = 0, newDepth = 0;
    u8 u0 = 0, u1 = 0;
    u16 rows = 0xF7F0; ///< The texel rows of its two edges, the previous in the low byte.
    u16 clut = 0x1F;
    u16 texturePage = 0x7BBF;
    u32 colour = 0;
    u16 object = 0;
};

/// A model of the frame (a sprite object's attached model or the pieces of a model task), which its primitives
/// are placed by.
struct BattleDrawTransform {
    Matrix transform{};
    s32 screenX = 0, screenY = 0; ///< Whole pixels.
    u16 object = 0;
};

struct BattleDrawModelPrimitive {
    u16 transform = 0; ///< Its model's index in `modelParts`.
    u16 primitive = 0;
    u8 vertexCount = 3;
    u8 modeA = 0, modeB = 0;
    std::array<BattleDrawVertex, 4> vertices{}; ///< In model space.
    /// Red, green, blue and a code byte.
    std::array<u32, 4> colours{};
    std::array<u8, 8> textureWords{};
    u32 further = 0;
    u8 blend = 255; ///< 255: the primitive's own; else 0 to 3.
};

/// Which run of `modelPrims` belongs to which sprite object, for the frame capture.
struct BattleDrawModelRange {
    const SpriteObject* object = nullptr;
    s32 modelSerial = 0;
    u64 first = 0, count = 0;
};

/// The screen fade of the frame, when its task ran.
struct BattleFade {
    u8 kind = 0;
    std::array<u8, 3> colour{};
    u8 extra = 0;
    bool shown = false;
};

struct BattleFrameData {
    s32 frameNumber = 0;
    Matrix view{};
    ShortVector eye{}, target{};
    std::array<s32, 2> screenOffset{};
    s32 projectionDistance = 0;
    u8 stageShown = 0;
    u8 backgroundMode = 0;
    std::array<u8, 3> backgroundColour{};
    StagePanelFrame stageDraw;
    std::vector<BattleDrawObject> objects;
    std::vector<BattleDrawQuad> quads;
    std::vector<BattleDrawTriangle> triangles;
    std::vector<BattleDrawPoint> points;
    std::vector<BattleDrawLine> lines;
    std::vector<BattleDrawTrailSegment> trails;
    std::vector<BattleDrawTransform> modelParts;
    std::vector<BattleDrawModelPrimitive> modelPrims;
    std::vector<BattleDrawModelRange> modelRanges;
    BattleFade fade;
    GpuPrimitiveList hud;
    /// The object slots' packets, taken at the end of the frame; order entries of kind 4 index their `order`.
    ObjectPackets objectPackets;
    /// Nothing fills it; it is emptied with the others.
    std::vector<BattleDrawEntry> spare;
    std::vector<BattleDrawEntry> order;
    const ObjectLightData* lights = nullptr;
    const Vram* vram = nullptr;
    u32 vramGeneration = 0;

    /// Every list empty, its storage kept.
    void clearLists();
};

} // namespace corvath
