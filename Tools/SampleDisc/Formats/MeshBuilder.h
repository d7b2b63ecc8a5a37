// Builds the parts of models out of faces, grids and boxes. As everywhere in the game, y grows downwards.
#pragma once

#include "graphics/colour/Rgb.h"
#include "graphics/model/MdlModel.h"
#include "graphics/texture/TextureWords.h"

namespace sample {

using namespace corvath;

/// A rectangle of a texture page, and its palette.
struct SurfaceTexture {
    TexturePage page;
    ClutPosition clut;
    TexelBounds texels;
};

/// What a face is drawn with.
struct Surface {
    std::optional<SurfaceTexture> texture;

    /// Of a face without a texture. An unlit textured quad is tinted by it, 128 being no change.
    Rgb colour{128, 128, 128};

    /// A lit textured face can only be drawn where lighting is on.
    bool lit = false;
    bool semiTransparent = false;
};

/// Corners are given as they are seen from the front, which is the side that is drawn and lit.
class MeshBuilder {
public:
    /// Top left, top right, bottom left, bottom right; the texture is stretched over them.
    MeshBuilder& quad(const std::array<ShortVector, 4>& corners, const Surface& surface);

    /// Bottom left, apex, bottom right; the apex takes the middle of the texture's top edge.
    MeshBuilder& triangle(const std::array<ShortVector, 3>& corners, const Surface& surface);

    /// A wall or a floor of tiles, each with the whole texture. `across` and `down` are one tile's edges.
    MeshBuilder& grid(const ShortVector& topLeft, const ShortVector& across, const ShortVector& down, int columns,
                      int rows, const Surface& surface);

    /// Four sides and a top, between the corners with the lowest and the highest coordinates.
    MeshBuilder& box(const ShortVector& low, const ShortVector& high, const Surface& sides, const Surface& top);

    const MdlPart& part() const { return part_; }
    MdlModel model() const { return {{part_}}; }

private:
    u16 vertexAt(const ShortVector& position);
    MdlPrimitive& addFace(std::span<const ShortVector> corners, const Surface& surface);

    MdlPart part_;
};

} // namespace sample
