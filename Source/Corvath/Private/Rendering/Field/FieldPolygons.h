// Writing polygons into either half of the 3-D scene.
#pragma once

#include "Rendering/Field/FieldScene.h"
#include "graphics/colour/Rgb.h"
#include "graphics/model/MdlModel.h"

namespace corvath {

/// A triangle or a quad, with its corners in the console's order: top left, top right, bottom left, bottom right.
struct FPolygonShape {
    std::array<FFieldCorner, 4> Corners{};
    u8 CornerCount = 4;

    void SetObject(u32 object);
    /// Each corner takes its own colour, not the first's.
    void ShadeSmoothly();

    /// For coordinates that name the first and the last texel, as a model's do.
    TexelBounds NamedTexels() const;
    /// For coordinates that lie on the texels' outer edges, as a sprite's do.
    TexelBounds EnclosedTexels() const;

    void AppendTriangles(u32 polygon, std::vector<FFieldCorner>& corners) const;
};

/// Everything of a model's polygon but where its corners are. `offset` scrolls its texture, wrapping in the page.
FPolygonShape ShapeOfPrimitive(u8 kind, const std::array<MdlTexel, 4>& texels, MdlTexel offset = {});

/// The polygon of a shape that came from a model, for its kind and its GPU command code.
FFieldPolygon ModelPolygon(const FPolygonShape& shape, u8 kind, u8 gpuCode, TexturePage page, ClutPosition clut);

FFieldColors PackColors(const std::array<Rgb, 4>& colours, u8 frameFlags = 0);

} // namespace corvath
