/*
 * Builds cloths from a model's descriptions and meshes, moves them frame by frame and turns them
 * into lit polygons. makeCloth lays all columns end to end in one list of points, where a rest
 * length of 0 closes each column; triangles refer to points by index. Each frame the caller places
 * the pinned points and sphere centres, then step moves the hanging points and renews the normals,
 * and draw reads both. The lists keep their size after building, so the indices stay valid.
 */
#include "gears/model/GearCloth.h"

#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/SquareRoot.h"

#include <algorithm>

namespace corvath {

namespace {

// A column with n links makes n + 1 points, the last one without a link. Counts of 2 and 3 give
// chain starts 0 and 3 and 7 points in all. `link` runs on across the columns because the mesh
// keeps their links in one flat list. All points of a column start at its pin, and step spreads
// them out.
void addColumns(GearCloth& cloth, const ClothDescription& description, const ClothMesh& mesh)
{
    const auto scaled = [&](s32 length) { return wrap16(description.scale * length / kFixedOne); };
    size_t link = 0;
    for (size_t column = 0; column < mesh.points.size(); ++column) {
        // The game reads the points without their sign.
        ShortVector top;
        for (size_t axis = 0; axis < 3; ++axis)
            top[axis] = scaled(description.offset[axis] + static_cast<u16>(mesh.points[column][axis]));
        cloth.fixedPoints.push_back(top);
        cloth.chainStarts.push_back(static_cast<u32>(cloth.points.size()));
        for (const size_t end = link + mesh.columnCounts[column]; link < end; ++link)
            cloth.points.push_back({scaled(mesh.links[link]), wrap16(mesh.linkBiases[link] + description.yBias), top});
        cloth.points.push_back({.position = top});
    }
}

/// Two triangles for each row that neighbouring columns share. The texture is stretched over each pair's rows.
bool addTriangles(GearCloth& cloth, const ClothDescription& description, const ClothMesh& mesh, s32 imageX, s32 imageY)
{
    const s32 gaps = static_cast<s32>(mesh.points.size()) - 1;
    for (s32 column = 0; column < gaps; ++column) {
        // The shorter neighbour decides: counts of 3 and 2 give 2 rows, thus 4 triangles. A column
        // has one point more than links, so row + 1 is a valid point in both. Refusing 0 rows also
        // guards the division by `rows` below.
        const s32 rows = std::min(mesh.columnCounts[column], mesh.columnCounts[column + 1]);
        if (rows == 0)
            return false;
        for (s32 row = 0; row < rows; ++row) {
            const auto add = [&](std::array<std::pair<s32, s32>, 3> corners) {
                ClothTriangle& triangle = cloth.triangles.emplace_back();
                for (size_t i = 0; i < corners.size(); ++i) {
                    const s32 x = column + corners[i].first;
                    const s32 y = row + corners[i].second;
                    triangle.points[i] = cloth.chainStarts[x] + y;
                    // A VRAM unit holds four 4-bit texels, hence 4 * imageX; u8 drops whole
                    // multiples of 256. The division comes before the multiplication, so a width
                    // of 64 over 3 gaps gives steps of 21 and ends at 63.
                    triangle.texels[i] = {u8(4 * imageX + description.textureWidth / gaps * x),
                                          u8(imageY + description.textureHeight / rows * y)};
                }
            };
            // Both triangles wind the same way round, so their normals point to the same side and
            // draw's front test agrees for the two.
            add({{{0, 0}, {1, 0}, {0, 1}}});
            add({{{1, 0}, {1, 1}, {0, 1}}});
        }
    }
    return true;
}

LongVector between(const ShortVector& from, const ShortVector& to)
{
    return toLongVector(to) - toLongVector(from);
}

s32 lengthOf(const LongVector& v)
{
    return squareRoot(v.x * v.x + v.y * v.y + v.z * v.z);
}

/// The point that lies `length` (4.12) from `from` in that direction.
ShortVector along(const ShortVector& from, const LongVector& direction, s32 length)
{
    // The direction is first brought to 8 fractional bits, then multiplied by the 4.12 length,
    // with each division cutting towards 0. For {0, 300, 400} with a directionLength of 500 the
    // parts are 153 and 204; a length of 10 * 4096 then moves the point by 5 and 7, not 6 and 8.
    // Without a direction the result is `from` itself.
    const s32 directionLength = lengthOf(direction);
    ShortVector point = from;
    for (size_t axis = 0; directionLength != 0 && axis < 3; ++axis)
        point[axis] += length * (direction[axis] * 256 / directionLength) / (256 * kFixedOne);
    return point;
}

/// Where a point inside the sphere is pushed to; none for one outside.
std::optional<ShortVector> pushedOut(const ShortVector& point, const ClothSphere& sphere, s16 scale)
{
    const LongVector outward = between(sphere.centre, point);
    // A point exactly on the surface counts as outside. One inside keeps its direction from the
    // centre: {0, 30, 40} at distance 50 becomes {0, 60, 80} for a radius of 100. At distance 0
    // there is no direction, and the centre is returned.
    const s32 distance = lengthOf(outward);
    const s32 radius = scale * sphere.radius / kFixedOne;
    if (distance >= radius)
        return std::nullopt;
    ShortVector onSurface = sphere.centre;
    for (size_t axis = 0; distance != 0 && axis < 3; ++axis)
        onSurface[axis] += outward[axis] * radius / distance;
    return onSurface;
}

// Each triangle's normal is normalized before it is added, so large and small triangles weigh
// alike. The sums and counts are cleared first because they still hold the last frame's result.
// The average is not normalized again.
bool averageNormals(GearCloth& cloth)
{
    for (ClothPoint& point : cloth.points) {
        point.triangleCount = 0;
        point.normal = {};
    }
    for (const ClothTriangle& triangle : cloth.triangles) {
        const auto corner = [&](size_t i) { return cloth.points[triangle.points[i]].position; };
        const LongVector cross = crossProduct(between(corner(1), corner(0)), between(corner(2), corner(0)));
        const LongVector normal = normalizeVector({cross.x / 8, cross.y / 8, cross.z / 8});
        for (const u32 point : triangle.points) {
            cloth.points[point].normal += normal;
            ++cloth.points[point].triangleCount;
        }
    }
    for (ClothPoint& point : cloth.points) {
        // This happens to the end of a column that is longer than its neighbours, as no row
        // reaches it. It also keeps the division below from dividing by 0.
        if (point.triangleCount == 0)
            return false;
        for (size_t axis = 0; axis < 3; ++axis)
            point.normal[axis] /= point.triangleCount;
    }
    return true;
}

} // namespace

std::optional<GearCloth> makeCloth(const ClothDescription& description, const ClothMesh& mesh,
                                   const ModelVramPlace& place)
{
    const s16 imageX = wrap16(place.imageX + description.imageX);
    const s16 imageY = wrap16(place.imageY + description.imageY);
    GearCloth cloth{.bone = description.bone, .frontColor = description.frontColor, .backColor = description.backColor};
    addColumns(cloth, description, mesh);
    // The mesh must have points before addTriangles is of use. A single column has no gaps, so it
    // yields no triangles and passes only with a quad count of 0.
    if (mesh.points.empty() || !addTriangles(cloth, description, mesh, imageX, imageY) ||
        cloth.triangles.size() != size_t{2} * mesh.quadCount)
        return std::nullopt;

    for (const ClothSphereDescription& sphere : description.spheres)
        cloth.spheres.push_back({.offset = sphere.offset, .bone = sphere.bone, .radius = wrap16(sphere.radius)});
    // The page word can only name a page's start, so the remainder goes into the texels. With
    // pages 64 units apart, an imageX of 330 gives the page at 320, and 4 * 330 wrapped to u8 is
    // 40, the texel 10 units further in.
    cloth.textureWord = {encodeTexturePage({imageX - imageX % kPageAlignment, imageY - imageY % kPageTexels,
                                            TexelDepth::Bits4, BlendMode::Add}),
                         encodeClutWord({place.paletteX + description.paletteX, place.paletteY})};
    return cloth;
}

std::optional<std::vector<GearCloth>> buildModelCloths(const GearModelPack& pack, const ModelVramPlace& place)
{
    std::vector<GearCloth> cloths;
    for (size_t i = 0; i < pack.clothDescriptions.size(); ++i) {
        // Descriptions and meshes are paired by index, so the pack must hold a mesh for every
        // description.
        std::optional<GearCloth> cloth = makeCloth(pack.clothDescriptions[i], pack.clothMeshes[i], place);
        if (!cloth)
            return std::nullopt;
        cloths.push_back(std::move(*cloth));
    }
    return cloths;
}

// Works from the pin downwards, so each point hangs from one that has already moved this frame. No
// speed is kept: the old position, the wind and the link's bias together give the new direction,
// and the link's length is then restored.
bool GearCloth::step(const ShortVector& wind, s16 scale, s16 floor)
{
    for (u32 index : chainStarts) {
        for (; points[index].restLength != 0; ++index) {
            const ClothPoint& above = points[index];
            ShortVector& hanging = points[index + 1].position;
            // Neither factor is divided out, because `along` takes the product as a 4.12 length.
            const s32 length = scale * above.restLength;
            const LongVector pull{wind.x, wind.y + above.yBias, wind.z};
            hanging = along(above.position, between(above.position, hanging) + pull, length);
            // Y grows downwards, so the smaller value is the higher one, and the point stays at or
            // above the floor.
            hanging.y = std::min(hanging.y, floor);
            for (const ClothSphere& sphere : spheres) {
                // Pushing a point out changes its distance from the one above, so it is laid on
                // the link again. Each sphere sees the result of the one before it.
                if (const std::optional<ShortVector> outside = pushedOut(hanging, sphere, scale))
                    hanging = along(above.position, between(above.position, *outside), length);
            }
        }
    }
    return averageNormals(*this);
}

// Appends to `polygons` and leaves what is already there. The projection serves only to choose,
// sort and light the triangles; the positions handed on stay in the cloth's space.
void GearCloth::draw(const GteContext& gte, const ClothDrawOptions& options, std::vector<ClothPolygon>& polygons) const
{
    for (size_t index = 0; index < triangles.size(); ++index) {
        const ClothTriangle& triangle = triangles[index];
        const auto project = [&](size_t i) { return projectVertex(gte, points[triangle.points[i]].position); };
        const ProjectedVertex a = project(0), b = project(1), c = project(2);
        const bool clipped = (a.flags | b.flags | c.flags) & GteFlag::ScreenZClamped;
        const s32 depth = averageZ3(gte, a.z, b.z, c.z) >> options.depthShift;
        if ((clipped && !options.keepClipped) || depth > options.depthLimit)
            continue;

        // A clipped corner has no usable screen position, so the side is then judged from the
        // view-space corners.
        const bool front =
            clipped ? !isTripleProductPositive(a.view, b.view, c.view) : normalClip(a.x, a.y, b.x, b.y, c.x, c.y) < 0;
        ClothPolygon& polygon = polygons.emplace_back(ClothPolygon{.texels = triangle.texels,
                                                                   .textureWord = textureWord,
                                                                   .depth = static_cast<u16>(depth),
                                                                   .order = options.order,
                                                                   .triangle = static_cast<u16>(index)});
        for (size_t i = 0; i < 3; ++i) {
            const ClothPoint& point = points[triangle.points[i]];
            polygon.positions[i] = point.position;
            // The back is lit with the reversed normal, so that the light falls on the side that
            // is seen.
            polygon.colours[i] = Rgb::fromWord(shadeNormalColor(
                gte, toShortVector(front ? point.normal : -point.normal), (front ? frontColor : backColor).word()));
            // Model 1, cloth 2 and point 5 give 0x01020005. The point's index has the low 16 bits
            // to itself, so a cloth must stay within 65536 points.
            polygon.keys[i] = u32{options.order.model} << 24 | options.order.cloth << 16 | triangle.points[i];
        }
    }
}

} // namespace corvath
