/*
 * Builds the compass as a list of projected quads and fills the palette row that shows which
 * sectors are open. One dial matrix carries every part, so the pointer, tiles, marks and needle
 * turn and tilt together.
 */
#include "field/overlay/Compass.h"

#include "field/state/FieldVramRequests.h"
#include "graphics/screen/PictureSize.h"
#include "kernel/geometry/GteContext.h"

#include <algorithm>

namespace corvath {

void drawCompass(const FieldVramRequests& screen, const FieldCompassParts& parts, const CompassView& view,
                 std::vector<CompassQuad>& quads)
{
    quads.clear();
    if (!screen.compassShown)
        return;
    // The turn is applied before the tilt, so the dial spins about its own upright axis and the
    // view's tilt stays put.
    Matrix dial = multiplyMatrix(view.matrix, makeRotationY(screen.compassAngle));
    dial.t = view.point;
    const auto add = [&](const Matrix& matrix, const CompassShape& shape, const CompassTexture& texture, bool pointer) {
        quads.push_back({projectCompassQuad(matrix, view.distance, shape), texture, pointer});
    };

    // The quads come out in a fixed order: 4 pointers, 16 tiles, 4 marks and the needle, 25 in
    // all.
    for (const CompassShape& shape : parts.pointerShapes)
        add(dial, shape, parts.pointerTexture, true);
    for (const CompassShape& tile : parts.dialTiles)
        add(dial, tile, parts.tileTexture, false);
    for (size_t mark = 0; mark < parts.markOffsets.size(); ++mark) {
        Matrix offset = kIdentityMatrix;
        offset.t = {parts.markOffsets[mark].x, 0, parts.markOffsets[mark].z};
        // The offset is applied inside the dial's space, so a mark circles the middle as the dial
        // turns. The needle, last in `marks`, has no offset.
        add(composeMatrix(dial, offset), parts.marks[mark], parts.markTexture, false);
    }
    add(dial, parts.marks.back(), parts.markTexture, false);
}

std::array<GpuVertex, 4> projectCompassQuad(const Matrix& matrix, u16 distance, const CompassShape& shape)
{
    // The screen offsets are 16.16 fixed point, hence the shifts.
    const GteContext geometry{
        .rotation = matrix, .offsetX = kPictureCentreX << 16, .offsetY = kPictureCentreY << 16, .projection = distance};
    std::array<GpuVertex, 4> vertices;
    std::ranges::transform(shape.corners, vertices.begin(), [&](const CompassShape::Corner& corner) {
        const ProjectedVertex point = projectVertex(geometry, {corner.x, 0, corner.z});
        return GpuVertex{point.x, point.y, corner.u, corner.v};
    });
    return vertices;
}

std::vector<Colour15> compassSectorStates(const FieldCompassParts& parts,
                                          std::span<const Colour15, kCompassSectorColours> palette, u8 sectorsBlocked)
{
    std::vector<Colour15> row(kCompassSectorCount * kCompassSectorColours);
    for (size_t sector = 0; sector < kCompassSectorCount; ++sector)
        if (!(parts.sectorMasks[sector] & sectorsBlocked))
            std::ranges::copy(palette, row.data() + sector * kCompassSectorColours);
    return row;
}

} // namespace corvath
