/*
 * Turns each gear's joint tree into depth-sorted polygon entries. For each side the lights are
 * made first, then the joints are walked parent before child, carrying one chain of matrices for
 * lighting and another for the view. Each visible part loads its light and view matrices into a
 * local GTE context, projects its vertices into renderer.projected, and then classifies and emits
 * its polygons from that buffer. The buffer is shared and refilled for each part, so a part has to
 * be finished before the next one starts.
 */
#include "arena/drawing/SkirrowGearDrawing.h"

#include "arena/drawing/SkirrowRenderer.h"
#include "arena/state/SkirrowArena.h"
#include "graphics/model/PrimitiveClassification.h"
#include "kernel/geometry/FloatMatrix.h"

#include <algorithm>

namespace corvath {
namespace {

// Both factors make the GTE's depth a quarter of the corners' average, so triangles and quads sort
// on one scale. Corners at depth 1200 give 3 * 1200 * 341 >> 12 = 299 and 4 * 1200 * 256 >> 12 =
// 300.
constexpr s16 kThreePointDepth = 341, kFourPointDepth = 256;
constexpr u32 kGearDepthShift = 2;
/// The average of the corners' depths; a plain triangle at depth 0 is culled like any other polygon.
constexpr DepthMode kGearDepthMode = DepthMode::Average;
// The last row of a picture 218 rows high.
constexpr s32 kGearRowLimit = 217;
constexpr s32 kFixedLight = 2048;

/// The model's rotation with each column scaled, placed at the context's origin.
Matrix scaledRoot(const Matrix& rotation, const SkirrowGearModel& model, const LongVector& origin)
{
    // Scaling columns stretches the model along its own axes before it is turned; scaling rows
    // would stretch it along the axes of the world. A scale of 4096 is 1.0, and the clamp stops a
    // large product from wrapping to the opposite sign.
    Matrix scaled = rotation;
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            scaled.m[row][column] = static_cast<s16>(
                std::clamp<s32>(s32{rotation.m[row][column]} * model.scale[column] >> 12, -32768, 32767));
    scaled.t = origin;
    return scaled;
}

// Places a joint relative to its parent; the caller multiplies it onto the parent's matrix.
Matrix jointLocal(const SkirrowGearJoint& joint)
{
    Matrix local = makeRotationMatrix({joint.rotation[0], joint.rotation[1], joint.rotation[2]});
    local.t = {joint.offset[0], joint.offset[1], joint.offset[2]};
    return local;
}

bool drawnUnder(const PrimitiveClass& found, u8 inRangeCulling)
{
    return inRangeCulling == 1 ? found.inRange : found.cullFlags.none();
}

// What emitPolygon needs for one part. Apart from the float copy of the view matrix it holds
// references, so it must not outlive the drawPart call that makes it.
struct PartWork {
    SkirrowRenderer& renderer;
    const SkirrowGearDrawContext& context;
    const GteContext& gte;
    const MdlPart& part;
    const SkirrowGearPartDraw& draw;
    const FloatMatrix view;
};

void emitPolygon(const PartWork& work, size_t index, const PrimitiveClass& found)
{
    const MdlPrimitive& primitive = work.part.primitives[index];
    // Copied because compute changes it, and the stored colours have to serve again for the next
    // picture. Lights of kind Never keep their stored colours.
    MdlPrimitiveLight light = work.draw.colours[index];
    if (light.lightKind != MdlLightKind::Never)
        light.compute(primitive, work.part, work.gte);
    const PolygonKindInfo info = polygonKindInfo(primitive.kind);

    DepthPrimEntry& entry = work.renderer.primitives.addPrimitive(found.depth);
    entry.kind = kSkirrowGearPolygon;
    entry.vertexCount = info.vertices;
    entry.gouraud = info.gouraud;
    entry.textured = info.textured;
    entry.semiTransparent = info.textured && (light.gpuCode & gpu::kSemiTransparent) != 0;
    entry.polygonFlags = (light.gpuCode & gpu::kRawTexture) != 0 ? 1 : 0;

    std::array<MdlTexel, 4> texels = primitive.texels;
    if (primitive.kind == kPolygonEnvironmentMapped) {
        // Needs the light matrix that drawPart loaded for this part. Three texels are replaced;
        // the fourth keeps the model's value.
        const std::array<MdlTexel, 3> mirrored =
            computeEnvironmentUvs(work.part, primitive, work.gte.light, work.context.environment);
        std::ranges::copy(mirrored, texels.begin());
    }
    // Starts inside out, so that the first texel sets all four limits.
    TexelBounds bounds{255, 255, 0, 0};
    for (size_t k = 0; k < info.vertices; ++k) {
        const u16 vertex = primitive.indices[k];
        // The entry carries both forms of a corner: its view-space position in floats, and in
        // extraA and extraB the projected screen point.
        entry.positions[k] = work.view.apply(toFloatVector(work.part.vertices[vertex]));
        entry.extraA[k] = work.renderer.projected[vertex].x;
        entry.extraB[k] = work.renderer.projected[vertex].y;
        // A flat polygon repeats its first colour at each corner.
        entry.colours[k] = light.colours[info.gouraud ? k : 0];
        if (!info.textured)
            continue;
        entry.u[k] = texels[k].u;
        entry.v[k] = texels[k].v;
        entry.texels[k] = {static_cast<float>(texels[k].u), static_cast<float>(texels[k].v)};
        bounds = {std::min(bounds.left, texels[k].u), std::min(bounds.top, texels[k].v),
                  std::max(bounds.right, texels[k].u), std::max(bounds.bottom, texels[k].v)};
    }
    if (info.textured) {
        // The low half is the texture page and the high half the palette. A primitive beyond the
        // end of the list gets 0 for both.
        const u32 word = index < work.draw.textureWords.size() ? work.draw.textureWords[index] : 0;
        entry.texturePage = static_cast<u16>(word);
        entry.clut = static_cast<u16>(word >> 16);
        entry.texelBounds = bounds;
    }
}

void drawPart(SkirrowRenderer& renderer, const SkirrowGearDrawContext& context, GteContext& gte, const MdlPart& part,
              const SkirrowGearPartDraw& draw, const Matrix& light, const Matrix& view, u32 key)
{
    // The matrices must be in the context before the vertices are projected and the polygons lit.
    // The light matrix is also kept in the renderer, where the last part drawn leaves its own.
    context.lights.loadIntoGte(gte, light);
    renderer.lastLightMatrix = gte.light;
    gte.rotation = view;
    renderer.projected.resize(part.vertices.size());
    for (size_t v = 0; v < part.vertices.size(); ++v)
        renderer.projected[v] = projectVertex(gte, part.vertices[v]);
    renderer.primitives.addTransform(static_cast<RecordKind>(kSkirrowGearRecord), key, view);

    const PartWork work{renderer, context, gte, part, draw, toFloatMatrix(view)};
    // Each polygon reads its colours by its own index, so primitives past the end of the shorter
    // list are not drawn.
    const size_t count = std::min(part.primitives.size(), draw.colours.size());
    for (size_t i = 0; i < count; ++i) {
        const MdlPrimitive& primitive = part.primitives[i];
        if (primitive.kind >= kPolygonKindCount)
            continue;
        const PrimitiveClass found = classifyProjectedPrimitive(primitive, renderer.projected, kGearDepthMode, gte,
                                                                kGearDepthShift, kGearRowLimit, context.screenWidth);
        if (drawnUnder(found, renderer.inRangeCulling))
            emitPolygon(work, i, found);
    }
}

std::array<s16, 3> lightColour(s32 r, s32 g, s32 b, u8 shift)
{
    return {static_cast<s16>(r >> shift), static_cast<s16>(g >> shift), static_cast<s16>(b >> shift)};
}

} // namespace

// Walks the tree depth first, so a parent comes before its children. Roots and children are
// stacked in reverse, which makes lower indices come out first: parents {-1, 0, 0, 1} give the
// order 0, 1, 3, 2. A joint that no root leads to is left out.
std::vector<size_t> skirrowJointOrder(const std::vector<SkirrowGearJoint>& joints)
{
    std::vector<size_t> order, stack;
    order.reserve(joints.size());
    for (size_t j = joints.size(); j-- > 0;)
        if (joints[j].parent < 0)
            stack.push_back(j);
    while (!stack.empty()) {
        const size_t joint = stack.back();
        stack.pop_back();
        order.push_back(joint);
        for (size_t child = joints.size(); child-- > 0;)
            if (joints[child].parent == static_cast<s16>(joint) && child != joint)
                stack.push_back(child);
    }
    return order;
}

FlatLights makeSkirrowGearLights(const SkirrowRenderer& renderer, const SkirrowArena& arena, size_t side)
{
    const SkirrowGear& gear = arena.gears[side];
    const SkirrowGear& opponent = arena.gears[side ^ 1];
    FlatLights lights;
    lights.setLight(0, {16, 16, 16}, {kFixedLight, kFixedLight, kFixedLight});
    // A flash of 16 passes the opponent's colour unchanged before lightShift is applied, and gives
    // (256, 128, 0) in the other case. At 0 the second light is black.
    const s32 a = gear.drawnHitFlash;
    const std::array<s16, 3> flash = (gear.secondFlags & kSkirrowLitByOpponent) != 0
                                         ? lightColour(opponent.colour[0] * a >> 4, opponent.colour[1] * a >> 4,
                                                       opponent.colour[2] * a >> 4, renderer.lightShift)
                                         : lightColour(16 * a, 8 * a, 0, renderer.lightShift);
    // The direction follows the line between the two gears, so it has to be worked out again as
    // they move.
    lights.setLight(1, gear.position - opponent.position, flash);
    lights.setLight(2, gear.position - arena.camera.position, {0, 0, 0});
    lights.setAmbient({static_cast<u16>(renderer.ambient[0] * 16), static_cast<u16>(renderer.ambient[1] * 16),
                       static_cast<u16>(renderer.ambient[2] * 16)});
    return lights;
}

void drawSkirrowGear(SkirrowRenderer& renderer, const SkirrowArena& arena, size_t side,
                     const SkirrowGearDrawContext& context)
{
    const SkirrowGearModel& model = arena.gears[side].model;
    const std::vector<SkirrowGearPartDraw>& draws = renderer.gearDraws[side];
    // Draw data is indexed by joint, not by part, so a list of another length cannot be matched
    // and the gear is skipped.
    if (draws.size() != model.joints.size())
        return;
    // A local copy, so the depth factors and the matrices of the parts do not reach the caller's
    // context.
    GteContext gte = context.gte;
    gte.zScale3 = kThreePointDepth;
    gte.zScale4 = kFourPointDepth;
    const Matrix rotation = makeRotationMatrix({model.rotation[0], model.rotation[1], model.rotation[2]});
    const Matrix rootView = composeMatrix(context.gte.rotation, scaledRoot(rotation, model, context.origin));

    // The unscaled rotation lights the parts, so that a gear's scale leaves its shading alone.
    std::vector<Matrix> lightTransforms(model.joints.size()), viewTransforms(model.joints.size());
    // The order matters because each joint reads its parent's finished matrices.
    for (const size_t j : skirrowJointOrder(model.joints)) {
        const SkirrowGearJoint& joint = model.joints[j];
        const Matrix local = jointLocal(joint);
        const bool root = joint.parent < 0;
        lightTransforms[j] = multiplyMatrix(root ? rotation : lightTransforms[joint.parent], local);
        viewTransforms[j] = composeMatrix(root ? rootView : viewTransforms[joint.parent], local);
        // This test comes after the matrices are stored, so a hidden or empty joint still places
        // its children.
        if (joint.part < 0 || static_cast<size_t>(joint.part) >= model.parts.size() || joint.hidden != 0 ||
            draws[j].colours.empty())
            continue;
        // The key holds the joint in its low 16 bits and the side above them: joint 5 of side 1 is
        // 0x10005.
        drawPart(renderer, context, gte, model.parts[joint.part], draws[j], lightTransforms[j], viewTransforms[j],
                 static_cast<u32>(j | side << 16));
    }
}

void drawSkirrowGears(SkirrowRenderer& renderer, const SkirrowArena& arena, const GteContext& camera)
{
    if (renderer.loaded != 1)
        return;
    for (size_t side = 0; side < 2; ++side) {
        // The origin is relative to the camera's target, which keeps the numbers given to the GTE
        // small when the gears are near it.
        SkirrowGearDrawContext context{.gte = camera,
                                       .origin = arena.gears[side].position - arena.camera.target,
                                       .lights = makeSkirrowGearLights(renderer, arena, side)};
        drawSkirrowGear(renderer, arena, side, context);
        // After the loop the renderer holds side 1's lights.
        renderer.lastLights = context.lights;
    }
}

} // namespace corvath
