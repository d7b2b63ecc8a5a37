// What a 3-D frame of the world map or the arena is made of: polygons already in view space, and the transforms
// that put them there.
#pragma once

#include "graphics/colour/Rgb.h"
#include "graphics/texture/TextureWords.h"
#include "kernel/geometry/FloatMatrix.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {

/// How a record is corrected between frames. Every kind from `FirstObject` up is an object in the world.
enum class RecordKind : u8 { Scrolling, Backdrop, FirstObject };

struct RenderRecord {
    /// The kind in the top byte, over a value of the drawing code's choice.
    u32 key = 0;
    Matrix matrix{};

    /// Added to the matrix's translation.
    FloatVector offset{};

    /// Whether `floatMatrix` holds the same transform more exactly.
    bool hasFloat = false;
    FloatMatrix floatMatrix{.m = {}};

    RecordKind kind() const { return static_cast<RecordKind>(key >> 24); }
};

struct DepthPrimEntry {
    static constexpr u16 kNoTransform = 0xFFFF;

    /// What the renderer treats it as; the drawing code and the renderer agree on the numbers.
    u8 kind = 0;
    u8 vertexCount = 3;
    std::array<FloatVector, 4> positions{};

    /// Two values for each vertex that the list only carries.
    std::array<s16, 4> extraA{};
    std::array<s16, 4> extraB{};
    std::array<Rgb, 4> colours{kNeutralColour, kNeutralColour, kNeutralColour, kNeutralColour};

    bool gouraud = false;
    bool textured = false;

    /// Passed on to the renderer's polygon flags.
    u8 polygonFlags = 0;
    bool semiTransparent = false;
    BlendMode blendMode = BlendMode::Average;

    /// Keeps it out of the renderer's sorting by depth.
    bool unsorted = false;

    /// Whether the two words below may name the extra rows.
    bool extendedTexture = false;
    u16 texturePage = 0;
    u16 clut = 0;

    std::array<u8, 4> u{};
    std::array<u8, 4> v{};

    /// The same coordinates as floats.
    struct Texel {
        float u = 0;
        float v = 0;
    };
    std::array<Texel, 4> texels{};
    TexelBounds texelBounds{};

    /// When not 0, a scrolling strip that the renderer splits where its texture wraps at this width.
    u8 split = 0;

    /// Its slot in the ordering table.
    u16 key = 0;
    u16 transformIndex = 0;

    float depth() const { return positions[0].z; }
};

} // namespace corvath
