// Sprite performers: their models lit, projected and emitted into the battle frame, and their pieces.
#include "battleview/drawing/SpritePerformerDrawer.h"

#include "battleview/effects/ObjectTaskPool.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {
namespace {

// An average depth below 65536 shifted by 16 is 0, so each polygon of a model at the back gets
// depth 4076 whatever its distance.
constexpr u32 kBackShift = 16;
constexpr s32 kBackDepth = 4076;
constexpr u32 kShift = 2;
// The two limits act differently: a polygon beyond the farthest is dropped, while one nearer than
// the nearest is moved out to 5 and still drawn.
constexpr s32 kFarthestDepth = 4095, kNearestDepth = 5;
/// The projection's flags that drop a quad, and a triangle.
constexpr u32 kQuadDropFlag = 1u << 15, kTriangleDropFlag = 1u << 14;
constexpr u32 kPieceTag = 0x78000000;
constexpr u32 kColourBits = 0xFFFFFF;
// On the scale that lightFromStage uses for the stage's back colour, this equals a byte of 32.
constexpr s32 kOwnBackColour = 512;
// Lies outside the range 0 to 3 of real blends, so it can mark a primitive that has none imposed.
constexpr u8 kOwnBlend = 255;

ShortVector toShort(const TmdPoint& point)
{
    return {point.x, point.y, point.z};
}

/// The primitive's texture words as the GPU packet lays them out: the corners' coordinates, then the palette
/// and the page in the further word.
void copyTextureWords(const TmdPrimitive& primitive, BattleDrawModelPrimitive& out)
{
    for (size_t i = 0; i < 4; ++i) {
        out.textureWords[2 * i] = primitive.texcoords[i][0];
        out.textureWords[2 * i + 1] = primitive.texcoords[i][1];
    }
    // The palette takes the low half and the page the high half: palette 0x1234 and page 0x0015
    // give 0x00151234.
    out.further = u32{primitive.palette} | u32{primitive.texturePage} << 16;
}

// Only the low three bytes are replaced by the lit colour; the top byte of the plain word is
// carried through. A normal index outside the model leaves the plain colour. Callers check `i`
// against the normal count first.
u32 shadedColour(const GteContext& gte, const TmdObject& model, const TmdPrimitive& primitive, size_t i, u32 plain)
{
    const u16 normal = primitive.normalIndices[i];
    if (normal >= model.normals.size())
        return plain;
    return (plain & ~kColourBits) | (shadeNormal(gte, toShort(model.normals[normal])) & kColourBits);
}

// Decides whether emitModel keeps a light record: a model without normals is not shaded, so its
// pieces need no light.
bool hasLitPrimitive(const TmdObject& model)
{
    for (const TmdPrimitive& primitive : model.primitives)
        if (primitive.normalCount != 0)
            return true;
    return false;
}

BattleDrawObject headerOf(const SpriteObject& object, u32 tag)
{
    // Positions carry 16 fraction bits, so 0x00280000 becomes 40.
    const LongVector at = object.position() >> 16;
    return {.id = tag,
            .kind = BattleObjectKind::Model,
            .x = static_cast<s16>(at.x),
            .y = static_cast<s16>(at.y),
            .z = static_cast<s16>(at.z)};
}

// The default is a dropped primitive, which is what the bare returns in project rely on.
struct Projection {
    bool kept = false;
    u32 z = 0;
};

Projection project(const GteContext& gte, const TmdObject& model, const TmdPrimitive& primitive)
{
    std::array<ProjectedVertex, 4> p{};
    const size_t count = primitive.vertexCount == 4 ? 4 : 3;
    for (size_t i = 0; i < count; ++i) {
        // This check also covers emitModel, which reads the vertices of an accepted triangle or
        // quad without testing the indices again.
        const u16 index = primitive.vertexIndices[i];
        if (index >= model.vertices.size())
            return {};
        p[i] = projectVertex(gte, toShort(model.vertices[index]));
        // The facing test runs as soon as three corners are known, so a quad is judged by its
        // first three. Zero area is dropped along with the side turned away.
        if (i == 2 && normalClip(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y) <= 0)
            return {};
    }
    const u32 drop = count == 4 ? kQuadDropFlag : kTriangleDropFlag;
    for (size_t i = 0; i < count; ++i)
        if ((p[i].flags & drop) != 0)
            return {};
    const u32 z = count == 4 ? averageZ4(gte, p[0].z, p[1].z, p[2].z, p[3].z) : averageZ3(gte, p[0].z, p[1].z, p[2].z);
    return {true, z};
}

} // namespace

// The pointers, the loaded model and the stage light stay as they are; only the parity and the
// light records start afresh.
void SpritePerformerDrawer::reset()
{
    frameParity = 0;
    lightRecords.clear();
}

// The geometry, view, frame and order pointers must be set beforehand. The model is read into
// `store`, the light and transform go into the shared geometry state, and emitModel then works
// from those two.
bool SpritePerformerDrawer::drawPerformer(const SpriteObject& object, const PerformerLook& look, const Matrix& base,
                                          u32 tag, bool screenAligned)
{
    if (!readTmdObject(look.modelFile, look.modelPlace, store))
        return false;
    GteContext& gte = *geometry;
    const Matrix keptLight = gte.light, keptColour = gte.colorMatrix;
    const std::array<s32, 3> keptBack = gte.backColor;
    const s32 keptX = gte.offsetX, keptY = gte.offsetY;
    // Screen alignment overrides the performer's own light, so such a performer can still be lit
    // by an armed stage light.
    const bool own = look.ownLight && !screenAligned;
    const bool stageLit = stageLightArmed == 1 && !own;
    if (stageLit) {
        // Multiplying by the base takes the light into the model's space, so the normals can be
        // used unrotated.
        gte.light = multiplyMatrix(stageLight, base);
        gte.colorMatrix = stageColour;
        gte.backColor = stageBackColour;
    }
    Matrix transform = base;
    if (screenAligned) {
        const LongVector at = object.position() >> 16;
        // Only the position goes through the camera; the rotation part of the base is kept, so the
        // model does not turn with the view.
        transform.t = applyMatrix(*view, toShortVector(at)) + view->t;
    } else {
        if (own) {
            Matrix k{};
            // A first row of ones adds up the three rows of the rotated matrix, giving a light
            // along the diagonal of the turned axes. The other rows stay zero, so one light
            // remains, and its colour goes in column 0 below.
            k.m[0] = {kFixedOne, kFixedOne, kFixedOne};
            gte.light = multiplyMatrix(k, multiplyMatrix(makeRotationMatrix(look.lightAngles), base));
            gte.colorMatrix = {};
            for (size_t c = 0; c < 3; ++c)
                gte.colorMatrix.m[c][0] = look.lightColour[c];
            gte.backColor = {kOwnBackColour, kOwnBackColour, kOwnBackColour};
        }
        // With ThroughCamera set, the base is used as the complete transform and the view is not
        // applied a second time.
        if (!object.flags.has(SpriteFlag::ThroughCamera))
            transform = composeMatrix(*view, base);
        if (look.centredOffset) {
            // Screen offsets have 16 fraction bits; emitModel shifts them back, so the part
            // records 160 and 112.
            gte.offsetX = 160 << 16;
            gte.offsetY = 112 << 16;
        }
    }
    gte.rotation = transform;
    const bool atTheBack = object.flags.has(SpriteFlag::AtTheBack);
    emitModel(object, look, tag, atTheBack ? kBackShift : kShift, atTheBack ? kBackDepth : look.depthOffset);
    gte.offsetX = keptX;
    gte.offsetY = keptY;
    // Only the stage's light is undone here. The values of a performer's own light and the
    // rotation remain in the geometry state after the call.
    if (stageLit) {
        gte.light = keptLight;
        gte.colorMatrix = keptColour;
        gte.backColor = keptBack;
    }
    return true;
}

// Expects the model in `store` and its transform in the geometry state. The part and the object
// header are added even when no polygon survives, and so is the range, then with a count of 0.
void SpritePerformerDrawer::emitModel(const SpriteObject& object, const PerformerLook& look, u32 tag, u32 shift,
                                      s32 bias)
{
    const GteContext& gte = *geometry;
    // Taken before the push, this is the index of the part about to be added; the object index
    // below works the same way.
    const u16 transformIndex = static_cast<u16>(frame->modelParts.size());
    frame->modelParts.push_back({.transform = gte.rotation,
                                 .screenX = gte.offsetX >> 16,
                                 .screenY = gte.offsetY >> 16,
                                 .object = static_cast<u16>(frame->objects.size())});
    frame->objects.push_back(headerOf(object, tag));
    if (hasLitPrimitive(store)) {
        PerformerLightRecord* record = findLightRecord(look.modelSerial);
        if (!record)
            record = &lightRecords.emplace_back(PerformerLightRecord{.modelSerial = look.modelSerial});
        // Only this frame's parity is overwritten, so the other half still holds the light of an
        // earlier frame. Drawing again also clears the recoloured mark.
        record->halves[frameParity & 1] = {.hasLight = 1,
                                           .coloursChanged = 0,
                                           .light = gte.light,
                                           .colour = gte.colorMatrix,
                                           .backColour = gte.backColor};
    }
    const u64 first = frame->modelPrims.size();
    for (size_t n = 0; n < store.primitives.size(); ++n) {
        const TmdPrimitive& primitive = store.primitives[n];
        const Projection projected = project(gte, store, primitive);
        if (!projected.kept)
            continue;
        // The bias is added after the shift: z 4000 with shift 2 and bias -10 gives 990.
        const s32 depth = static_cast<s32>(projected.z >> (shift & 31)) + bias;
        if (depth > kFarthestDepth)
            continue;
        BattleDrawModelPrimitive out{.transform = transformIndex,
                                     .primitive = static_cast<u16>(n),
                                     .vertexCount = primitive.vertexCount,
                                     .modeA = primitive.textured,
                                     .modeB = primitive.gouraud};
        for (size_t i = 0; i < primitive.vertexCount && i < 4; ++i) {
            const u16 index = primitive.vertexIndices[i];
            const TmdPoint& vertex = store.vertices[index];
            out.vertices[i] = {vertex.x, vertex.y, vertex.z};
            const u32 plain = primitive.colourWord(i, look.colourState);
            // Corners without a normal keep the plain colour: a triangle with one normal is shaded
            // at corner 0 only.
            out.colours[i] = i < primitive.normalCount ? shadedColour(gte, store, primitive, i, plain) : plain;
        }
        copyTextureWords(primitive, out);
        // Modes 1 to 4 become blends 0 to 3, and 5 wraps to 0. Textured primitives ignore the
        // performer's mode.
        out.blend = out.modeA != 0 || look.blendMode == 0 ? kOwnBlend : static_cast<u8>((look.blendMode - 1) & 3);
        order->push_back({BattleDrawKind::ModelPrimitive, static_cast<s32>(frame->modelPrims.size()),
                          std::max(depth, kNearestDepth)});
        frame->modelPrims.push_back(out);
    }
    // The range ties the drawn primitives to their object and model, which is how refreshColours
    // finds them within the same frame.
    frame->modelRanges.push_back({.object = &object,
                                  .modelSerial = look.modelSerial,
                                  .first = first,
                                  .count = frame->modelPrims.size() - first});
}

// Changes colours already emitted this frame, without projecting again. It reloads `store`, so the
// model held there may differ afterwards. A refusal part-way leaves earlier changes in place.
bool SpritePerformerDrawer::refreshColours(const SpriteObject& object, const PerformerLook& look)
{
    // Both parities are marked, so buildPieceColours stops using the old light for fixed-colour
    // primitives until the model is drawn again.
    if (PerformerLightRecord* record = findLightRecord(look.modelSerial))
        for (PerformerLightRecord::Half& half : record->halves)
            half.coloursChanged = 1;
    for (const BattleDrawModelRange& range : frame->modelRanges) {
        if (range.object != &object || range.modelSerial != look.modelSerial || look.modelFile.empty())
            continue;
        if (!readTmdObject(look.modelFile, look.modelPlace, store))
            return false;
        for (u64 p = range.first; p < range.first + range.count; ++p) {
            BattleDrawModelPrimitive& drawn = frame->modelPrims[p];
            if (drawn.primitive >= store.primitives.size())
                return false;
            const TmdPrimitive& primitive = store.primitives[drawn.primitive];
            if (primitive.fixedColour != 1 || primitive.vertexCount == 0)
                continue;
            // The plain colour is written without shading, which matches what buildPieceColours
            // gives a recoloured piece.
            for (size_t i = 0; i < primitive.vertexCount && i < 4; ++i)
                drawn.colours[i] = primitive.colourWord(i, look.colourState);
        }
    }
    return true;
}

// Fills the shape flags, texture data and colours; the piece's corners, position and angles are
// left to the caller. `n` must be a valid primitive index.
void SpritePerformerDrawer::buildPieceColours(const PerformerLook& look, const TmdObject& model, size_t n,
                                              ModelPiece& piece) const
{
    const TmdPrimitive& primitive = model.primitives[n];
    piece.vertexCount = primitive.vertexCount;
    piece.textured = primitive.textured;
    piece.gouraud = primitive.gouraud;
    piece.texcoords = primitive.texcoords;
    piece.textureWords = u32{primitive.palette} | u32{primitive.texturePage} << 16;
    // Set 0 is for even frames and set 1 for odd ones, so a piece keeps the light that each parity
    // was drawn under.
    for (size_t set = 0; set < 2; ++set) {
        const PerformerLightRecord::Half* lit = nullptr;
        for (const PerformerLightRecord& record : lightRecords) {
            const PerformerLightRecord::Half& half = record.halves[set];
            // Here the lowest bit decides, so a fixed-colour value of 3 counts as well as 1. A
            // half rejected for this leaves `lit` null and the plain colours are used.
            const bool recoloured = (primitive.fixedColour & 1) != 0 && half.coloursChanged == 1;
            if (record.modelSerial == look.modelSerial && half.hasLight == 1 && !recoloured) {
                lit = &half;
                break;
            }
        }
        // A copy takes the stored light, which lets the method stay const and leaves the shared
        // state untouched.
        GteContext gte = *geometry;
        if (lit) {
            gte.light = lit->light;
            gte.colorMatrix = lit->colour;
            gte.backColor = lit->backColour;
        }
        for (size_t i = 0; i < primitive.vertexCount && i < 4; ++i) {
            const u32 plain = primitive.colourWord(i, look.colourState);
            piece.colours[set][i] =
                lit && i < primitive.normalCount ? shadedColour(gte, model, primitive, i, plain) : plain;
        }
    }
}

void SpritePerformerDrawer::drawPieceObject(const PieceObjectView& pieces)
{
    const Matrix local = composeMatrix(*view, pieces.placement);
    const u16 header = static_cast<u16>(frame->objects.size());
    // One header serves all the pieces, while each has its own transform. An id of 5 becomes
    // 0x78000005.
    frame->objects.push_back({.id = kPieceTag | pieces.id, .kind = BattleObjectKind::Model});
    for (size_t i = 0; i < pieces.pieces.size(); ++i) {
        const ModelPiece& piece = pieces.pieces[i];
        Matrix t = makeRotationMatrix({piece.angles[0], piece.angles[1], piece.angles[2]});
        t.t = piece.position >> 16;
        // The transform index is read before the part is pushed at the end of the loop, so it
        // names that part.
        BattleDrawModelPrimitive out{.transform = static_cast<u16>(frame->modelParts.size()),
                                     .primitive = static_cast<u16>(i),
                                     .vertexCount = piece.vertexCount,
                                     .modeA = piece.textured,
                                     .modeB = piece.gouraud};
        // Four corners are copied even for a triangle; the vertex count tells how many matter.
        for (size_t c = 0; c < 4; ++c) {
            out.vertices[c] = {piece.corners[c].x, piece.corners[c].y, piece.corners[c].z};
            out.textureWords[2 * c] = piece.texcoords[c][0];
            out.textureWords[2 * c + 1] = piece.texcoords[c][1];
        }
        out.further = piece.textureWords;
        out.colours = piece.colours[frameParity & 1];
        // Pieces are neither projected nor culled here, and they share depth 0, so depth does not
        // order them among themselves.
        order->push_back({BattleDrawKind::ModelPrimitive, static_cast<s32>(frame->modelPrims.size()), 0});
        frame->modelPrims.push_back(out);
        frame->modelParts.push_back({.transform = composeMatrix(local, t),
                                     .screenX = geometry->offsetX >> 16,
                                     .screenY = geometry->offsetY >> 16,
                                     .object = header});
    }
}

// The pointer leads into a vector and is invalid once a new record makes it grow, so it must not
// be kept.
PerformerLightRecord* SpritePerformerDrawer::findLightRecord(s32 serial)
{
    for (PerformerLightRecord& record : lightRecords)
        if (record.modelSerial == serial)
            return &record;
    return nullptr;
}

const PerformerLightRecord* SpritePerformerDrawer::findLightRecord(s32 serial) const
{
    for (const PerformerLightRecord& record : lightRecords)
        if (record.modelSerial == serial)
            return &record;
    return nullptr;
}

} // namespace corvath
