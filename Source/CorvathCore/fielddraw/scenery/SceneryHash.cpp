/*
 * Writes the scenery's static data into one byte buffer and returns its SHA-1, so that two
 * sceneries can be compared by digest. sceneryHash goes through models, objects, polygon
 * references and weld entries in that order, with writeModel and writePage for the nested parts.
 * Adding a field, dropping one or changing the order changes the digest of an unchanged map.
 */
#include "fielddraw/scenery/SceneryHash.h"

#include "base/ByteWriter.h"
#include "fielddraw/scenery/MapScenery.h"

#include <bit>

namespace corvath {
namespace {

void writePage(ByteWriter& out, const TexturePage& page, const ClutPosition& clut)
{
    for (const s32 value : {page.x, page.y, s32(page.depth), s32(page.blendMode), clut.x, clut.y})
        out.write<s32>(value);
}

void writeModel(ByteWriter& out, const MdlModel& model)
{
    // Only the first part of a model is hashed, and a model without parts leaves a single zero.
    if (model.parts.empty())
        return out.write<u32>(0);
    const MdlPart& part = model.parts.front();
    // Each list is preceded by its length, so that values cannot pass from one list to the next
    // and still give the same bytes.
    out.write<u32>(static_cast<u32>(part.vertices.size()));
    for (const ShortVector& vertex : part.vertices)
        for (const s16 coordinate : {vertex.x, vertex.y, vertex.z})
            out.write<s16>(coordinate);
    out.write<u32>(static_cast<u32>(part.primitives.size()));
    for (const MdlPrimitive& primitive : part.primitives) {
        out.write<u8>(primitive.kind);
        out.write<u8>(primitive.gpuCode);
        // All four corners are written whatever the kind, so even slots that a triangle does not
        // use count.
        for (size_t corner = 0; corner < 4; ++corner) {
            out.write<u16>(primitive.indices[corner]);
            out.write<u8>(primitive.texels[corner].u);
            out.write<u8>(primitive.texels[corner].v);
        }
    }
}

} // namespace

Sha1Digest sceneryHash(const MapScenery& scenery)
{
    ByteWriter out;
    out.write<u32>(static_cast<u32>(scenery.models.size()));
    for (const MdlModel& model : scenery.models)
        writeModel(out, model);
    out.write<u32>(static_cast<u32>(scenery.objects.size()));
    // The object's transform is left out, so moving an object does not change the digest.
    for (const SceneryObject& object : scenery.objects) {
        out.write<u16>(object.model);
        out.write<u32>(object.firstPrimitive);
        out.write<u32>(object.primitiveCount);
    }
    out.write<u32>(static_cast<u32>(scenery.primitiveRefs.size()));
    for (const SceneryPrimitiveRef& ref : scenery.primitiveRefs) {
        out.write<u16>(ref.object);
        out.write<u16>(ref.primitive);
        writePage(out, ref.page, ref.clut);
    }
    out.write<u32>(static_cast<u32>(scenery.vertexEntries.size()));
    for (const SceneryVertexEntry& entry : scenery.vertexEntries) {
        for (const u16 value : {entry.object, entry.vertex, entry.targetObject})
            out.write<u16>(value);
        // The exact bits are hashed, so the smallest change in a weld's position counts, and 0.0
        // differs from -0.0.
        for (const float coordinate : {entry.position.x, entry.position.y, entry.position.z})
            out.write<u32>(std::bit_cast<u32>(coordinate));
    }
    return sha1(out.data());
}

} // namespace corvath
