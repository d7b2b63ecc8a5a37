/*
 * Lays out MDL parts, models and model lists as bytes. Each part's header has its room reserved
 * first and is written last, because its offsets are known only once `writePart` has appended the
 * vertices, normals, groups, packets and MIME data. `writeGroups` and `writePackets` walk the
 * primitives in the same order, which keeps indices and packets in step. Offsets count from the
 * start of the writer in use, so those in a model are relative to that model, even within a list.
 */
#include "Formats/MdlWriter.h"

#include "base/ByteWriter.h"
#include "graphics/model/MdlFormat.h"

#include <algorithm>

namespace sample {

namespace {

/// Appends the values and returns where they begin.
template <typename T>
u32 append(ByteWriter& out, const std::vector<T>& values)
{
    // The padding comes after the values, so the offset is aligned only if the writer already was.
    const u32 offset = out.size();
    out.array<T>(values);
    out.alignTo(4);
    return offset;
}

u16 writeGroups(ByteWriter& out, const std::vector<MdlPrimitive>& primitives)
{
    u16 groups = 0;
    for (auto next = primitives.begin(); next != primitives.end(); ++groups) {
        const u8 kind = next->kind;
        // Only neighbours of the same kind share a group: kinds A, A, B, A give three groups,
        // since sorting them would change the drawing order.
        const auto end = std::find_if(next, primitives.end(), [&](const auto& other) { return other.kind != kind; });
        out.write<MdlGroupHeader>({kind, 0, wrap16(end - next)});
        for (; next != end; ++next)
            out.array<u16>(next->indices);
    }
    return groups;
}

void writePackets(ByteWriter& out, const std::vector<MdlPrimitive>& primitives)
{
    // These are empty at first, so the first primitive with a page or palette of its own writes a
    // state word. Later ones write it only when the value changes.
    std::optional<u16> page, clut;
    for (const MdlPrimitive& primitive : primitives) {
        const PolygonKindInfo info = polygonKindInfo(primitive.kind);
        if (!info.hasTextureWords()) {
            out.write<u32>(primitive.colourWord());
            continue;
        }
        if (!primitive.usesDefaultPage && page != primitive.texturePage)
            out.write<MdlStateWord>({page.emplace(primitive.texturePage), 0, MdlStateWord::kTexturePage});
        if (!primitive.usesDefaultClut && clut != primitive.clut)
            out.write<MdlStateWord>({clut.emplace(primitive.clut), 0, MdlStateWord::kClut});

        const auto& texels = primitive.texels;
        if (info.vertices == 4) {
            out.write<u32>(primitive.colourWord());
            out.array<MdlTexel>(texels);
        } else {
            // A triangle's third texel shares a word with the GPU code, and so precedes the first
            // two.
            out.bytes(Bytes{texels[2].u, texels[2].v, 0, primitive.gpuCode});
            out.array<MdlTexel>(std::span(texels).first(2));
        }
    }
}

u32 writeMime(ByteWriter& out, const MimeData& mime)
{
    std::vector<MimeKeyEntry> entries;
    // Values in braces are evaluated from left to right, so the vertex deltas are appended before
    // the normal deltas. Both must be out before the entry table that holds their offsets.
    for (const MimeKey& key : mime.keys)
        entries.push_back({u32(key.vertexDeltas.size()), append(out, key.vertexDeltas), append(out, key.normalDeltas)});
    entries.push_back({u32(mime.resetList.size()), append(out, mime.resetList), 0});
    const u32 offset = out.size();
    // The reset list's entry follows the keys' entries but is not counted: two keys give a count
    // of 2 and three entries.
    out.write<u32>(mime.keys.size());
    append(out, entries);
    return offset;
}

void writePart(ByteWriter& out, size_t headerPosition, const MdlPart& part)
{
    MdlPartHeader header{};
    header.flags = part.morphsNormals ? MdlPartHeader::kMorphsNormals : 0;
    header.vertexCount = part.vertices.size();
    header.lightDataRoom = part.lightDataRoom;
    // Starting from a real vertex keeps the origin out of the box: x values of 10 and 30 give 10
    // to 30, not 0 to 30. A part without vertices keeps a box of zeros.
    if (!part.vertices.empty())
        header.boundsMin = header.boundsMax = part.vertices.front();
    for (const ShortVector& vertex : part.vertices) {
        for (size_t axis = 0; axis < 3; ++axis) {
            header.boundsMin[axis] = std::min(header.boundsMin[axis], vertex[axis]);
            header.boundsMax[axis] = std::max(header.boundsMax[axis], vertex[axis]);
        }
    }
    header.vertices = append(out, part.vertices);
    // A part without normals points at its vertices instead, so the offset is not left at 0.
    header.normals = part.normals.empty() ? header.vertices : append(out, part.normals);
    header.groups = out.size();
    header.groupCount = writeGroups(out, part.primitives);
    header.packets = out.size();
    writePackets(out, part.primitives);
    header.mime = part.mime ? writeMime(out, *part.mime) : 0;
    out.writeAt<MdlPartHeader>(headerPosition, header);
}

} // namespace

Bytes writeMdlPart(const MdlPart& part)
{
    ByteWriter out;
    out.fill(sizeof(MdlPartHeader));
    writePart(out, 0, part);
    return out.take();
}

Bytes writeMdlModel(const MdlModel& model)
{
    ByteWriter out;
    out.write<MdlModelHeader>({.partCount = wrap32(model.parts.size())});
    out.fill(model.parts.size() * sizeof(MdlPartHeader));
    for (size_t index = 0; index < model.parts.size(); ++index)
        writePart(out, sizeof(MdlModelHeader) + index * sizeof(MdlPartHeader), model.parts[index]);
    return out.take();
}

Bytes writeMdlModelList(const std::vector<MdlModel>& models)
{
    ByteWriter out;
    out.write<u32>(models.size());
    out.fill(4 * models.size());
    for (size_t index = 0; index < models.size(); ++index)
        out.writeAt<u32>(4 + 4 * index, append(out, writeMdlModel(models[index])));
    return out.take();
}

} // namespace sample
