// The battle frame's snapshot for drawing between battle frames: once per battle frame the picture captures the
// frame's draw data, keeping the last capture, and on every displayed frame it blends the previous capture toward
// the current one. Objects, part transforms, shadows and cloth vertices are matched by keys, and the stage's screen
// items by their place in its list; a match that moved too far, and every frame after a cut, is drawn as captured.
#pragma once

#include "battleview/frame/BattleFrameData.h"
#include "kernel/geometry/FloatMatrix.h"

#include <optional>

namespace corvath {

/// Bits 56-63 a group, 16-47 an identifier, 0-15 a counter that tells apart things of the same group and identifier.
using CaptureKey = u64;

inline constexpr u64 kPartGroup = 0xFE, kShadowGroup = 0xFF;

/// One object or model of the frame.
struct TransformRecord {
    CaptureKey key = 0;
    FloatMatrix transform; ///< Into camera space.
    FloatVector position;  ///< In the battle's world.
};

/// A cloth triangle's corners and the keys that name them.
struct CapturedPolygon {
    std::array<ShortVector, 3> vertices{};
    std::array<u32, 3> keys{};
};

struct BattleFrameCapture {
    u32 frame = 0;
    Matrix camera{};
    std::array<s16, 6> cameraValues{}; ///< The eye, then the target.
    std::array<s32, 3> offsets{};      ///< The screen offset and the projection distance.
    std::array<u8, 3> firstColour{};   ///< The background colour, when the frame has one.
    bool hasKind2Layer = false;        ///< The frame's order holds a fade.
    u8 secondColourKind = 0;
    std::array<u8, 3> secondColour{};
    u8 extra = 0;
    std::array<Backdrop, 2> backdrops{}; ///< The stage's two backdrop placements.
    /// The objects, then the part transforms (group A), then the shadows (group B).
    std::vector<TransformRecord> records;
    s32 objectCount = 0;
    s32 objectAndGroupACount = 0;
    std::vector<CapturedPolygon> polygons;
    /// The stage's screen items: its colour bands and picture strips, and the texture-window states between them.
    std::vector<StageDrawItem> quads;
    std::vector<GpuPrimitive> primitives; ///< The HUD's primitives that have a key.
    /// Reused by each capture to count equal keys up.
    std::vector<std::pair<CaptureKey, u32>> keyScratch;
};

struct BattleFrameBlend {
    std::vector<FloatTransform> corrections; ///< One per record of the current capture.
    s32 objectCount = 0;
    s32 objectAndGroupACount = 0;
    FloatTransform cameraCorrection;
    std::vector<std::array<FloatVector, 3>> polygonVertices;
    std::array<float, 3> offsets{};
    std::vector<StageDrawItem> quads;
    /// The screen corners (x, y) of each of `quads`.
    std::vector<std::array<std::array<float, 2>, 4>> quadCorners;
    std::array<float, 3> firstColour{};
    std::array<float, 3> secondColour{};
    std::array<Backdrop, 2> backdrops{};
};

/// What the blend refills every frame; kept so that it stops allocating once grown.
struct BattleBlendScratch {
    struct KeyIndex {
        CaptureKey key;
        u32 index;
    };
    struct KeyVertex {
        u32 key;
        ShortVector vertex;
    };
    std::vector<KeyIndex> pairs;
    std::vector<KeyVertex> vertices;
};

void captureBattleFrame(const BattleFrameData& frame, BattleFrameCapture& capture);

/// `t` is the fraction of the way from the previous battle frame to the current one.
void interpolateBattleFrame(const BattleFrameCapture& current, const BattleFrameCapture* previous,
                            BattleFrameBlend& blend, BattleBlendScratch& scratch, float t);

} // namespace corvath
