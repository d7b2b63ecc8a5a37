/*
 * Parses MDL bytes into models, copying what it keeps and checking ranges on the way. A list hands
 * each model a subspan, so a model's offsets count from its own start. Each part header then leads
 * to the vertices, normals, primitive groups, packets and MIMe data. Groups and packets are two
 * streams read in step, one packet for each index record. The vertex indices that a primitive uses
 * are checked before it is stored, and the first failure ends the whole read.
 */
#include "base/ByteReader.h"
#include "graphics/model/MdlFormat.h"
#include "graphics/model/MdlModel.h"

#include <algorithm>

namespace corvath {

namespace {

using Indices = std::array<u16, 4>;

constexpr u8 kEnvironmentCode = 0x25;
constexpr u16 kEnvironmentPage = 0x80;

Result<std::vector<ShortVector>> readVectors(ByteSpan bytes, u32 offset, u16 count)
{
    ByteReader in(bytes, offset);
    std::vector<ShortVector> vectors = in.array<ShortVector>(count);
    if (in.overran())
        return failure("MDL vectors run past the model");
    // Whatever the file has in the fourth halfword is dropped.
    for (ShortVector& vector : vectors)
        vector.pad = 0;
    return vectors;
}

/// The stream that gives each primitive its colour and texture.
class PacketSource {
public:
    PacketSource(ByteSpan bytes, u32 offset) : in_(bytes, offset) {}

    // Has to be called once for each primitive in file order, since packets have no index. State
    // words stand before the packet, so they are taken first. Untextured and environment-mapped
    // kinds do not look for them, and their packets are taken as they come.
    Result<MdlPrimitive> read(u8 kind, const Indices& indices)
    {
        const PolygonKindInfo info = polygonKindInfo(kind);
        MdlPrimitive primitive{.kind = kind, .indices = indices};
        if (info.hasTextureWords())
            takeTextureWords(primitive);
        // Taken whole even for kinds that use little of it, or the next primitive would start in
        // the wrong place.
        const ByteSpan packet = in_.bytes(info.packetSize);
        if (in_.overran())
            return failure("MDL packet source runs past the model");
        unpack(packet, info, primitive);
        return primitive;
    }

private:
    void takeTextureWords(MdlPrimitive& primitive)
    {
        for (;; in_.skip(sizeof(MdlStateWord))) {
            // The tag is the fourth byte, just where a packet has its GPU code. The first word
            // with neither tag is thus the packet itself and stays unread. The bytes 1F 00 00 C4
            // set the page to 0x001F, and if several words name a page, the last one wins.
            const auto word = loadAt<MdlStateWord>(in_.rest(), 0);
            if (word.tag == MdlStateWord::kTexturePage)
                page_ = word.value;
            else if (word.tag == MdlStateWord::kClut)
                clut_ = word.value;
            else
                break;
        }
        // A page or CLUT not named yet is stored as 0 with its flag set, so that users of the part
        // can put in the one in force.
        primitive.usesDefaultPage = !page_;
        primitive.usesDefaultClut = !clut_;
        primitive.texturePage = page_.value_or(0);
        primitive.clut = clut_.value_or(0);
    }

    static void unpack(ByteSpan packet, const PolygonKindInfo& info, MdlPrimitive& primitive)
    {
        // Nothing is taken from this packet: code and page are fixed, and the corners' coordinates
        // come from `computeEnvironmentUvs`.
        if (primitive.kind == kPolygonEnvironmentMapped) {
            primitive.gpuCode = kEnvironmentCode;
            primitive.texturePage = kEnvironmentPage;
            return;
        }
        const auto texelAt = [&](size_t offset) { return loadAt<MdlTexel>(packet, offset); };
        primitive.gpuCode = packet[3];
        // These 8 bytes have no room for a colour, so red, green and blue stay 0.
        if (info.textured && info.vertices == 3) {
            // The third corner's coordinate stands where the others have their colour.
            primitive.texels = {texelAt(4), texelAt(6), texelAt(0)};
            return;
        }
        // A quad's 12 bytes are three of colour, the GPU code, and four coordinates of two bytes
        // each.
        primitive.red = packet[0];
        primitive.green = packet[1];
        primitive.blue = packet[2];
        if (info.textured)
            primitive.texels = {texelAt(4), texelAt(6), texelAt(8), texelAt(10)};
    }

    ByteReader in_;
    // Empty until the part names one, then kept across groups, as one source serves the whole
    // part. The optional tells a named value of 0 from none at all.
    std::optional<u16> page_, clut_;
};

Result<std::vector<MdlPrimitive>> readPrimitives(ByteSpan bytes, const MdlPartHeader& header)
{
    std::vector<MdlPrimitive> primitives;
    ByteReader in(bytes, header.groups);
    PacketSource packets(bytes, header.packets);
    for (u32 index = 0; index < header.groupCount; ++index) {
        const auto group = in.read<MdlGroupHeader>();
        if (in.overran())
            return failure("MDL primitive groups run past the model");
        // Has to come before `polygonKindInfo`, which takes just the known kinds.
        if (group.kind >= kPolygonKindCount)
            return failure("MDL primitive group of unknown type ", u32{group.kind});
        // The cast turns a count of -1 into 65535 instead of a huge 64-bit number, so the request
        // stays bounded until the sign is tested below.
        const std::vector<Indices> records = in.array<Indices>(static_cast<u16>(group.count));
        if (group.count < 0 || in.overran())
            return failure("MDL primitive group runs past the model");

        for (const Indices& indices : records) {
            // With 8 vertices the highest index that passes is 7. Normals are read with the same
            // count, so this covers them too.
            if (std::ranges::max(std::span(indices).first(polygonKindInfo(group.kind).vertices)) >= header.vertexCount)
                return failure("MDL primitive uses a vertex the part does not have");
            CORVATH_TRY(primitive, packets.read(group.kind, indices));
            primitives.push_back(primitive);
        }
    }
    return primitives;
}

// Takes the entry that closes the key table, where the count and offset describe plain 16-bit
// vertex indices instead of deltas. Its normal offset is not used.
Result<std::vector<u16>> readResetList(ByteSpan bytes, const MimeKeyEntry& entry, size_t vertexCount)
{
    ByteReader in(bytes, entry.offset);
    std::vector<u16> indices = in.array<u16>(entry.count);
    if (in.overran())
        return failure("MIMe reset list runs past the model");
    if (std::ranges::any_of(indices, [&](u16 index) { return index >= vertexCount; }))
        return failure("MIMe resets a vertex the part does not have");
    return indices;
}

Result<MimeData> readMime(ByteSpan bytes, const MdlPartHeader& header)
{
    ByteReader in(bytes, header.mime);
    const u32 keyCount = in.read<u32>();
    if (in.overran())
        return failure("MIMe data lies past the model");
    // The extra entry is the reset list's. Adding it in 64 bits keeps a count of 0xFFFFFFFF from
    // wrapping to 0, which would leave `entries.back()` below without an element.
    const auto entries = in.array<MimeKeyEntry>(u64{keyCount} + 1);
    if (in.overran())
        return failure("MIMe key table runs past the model");

    MimeData mime;
    for (const MimeKeyEntry& entry : std::span(entries).first(keyCount)) {
        // The reference is good until the next key is added, so each key is filled before the loop
        // goes on.
        MimeKey& key = mime.keys.emplace_back();
        CORVATH_ASSIGN(key.vertexDeltas, readMimeDeltas(bytes, entry.offset, entry.count, header.vertexCount));
        // A key has one count for both lists, and without the flag its normal deltas stay empty.
        if (header.flags & MdlPartHeader::kMorphsNormals)
            CORVATH_ASSIGN(key.normalDeltas,
                           readMimeDeltas(bytes, entry.normalOffset, entry.count, header.vertexCount));
    }
    CORVATH_ASSIGN(mime.resetList, readResetList(bytes, entries.back(), header.vertexCount));
    return mime;
}

} // namespace

Result<std::vector<MimeDelta>> readMimeDeltas(ByteSpan bytes, u32 offset, u32 count, size_t vertexCount)
{
    ByteReader in(bytes, offset);
    std::vector<MimeDelta> deltas = in.array<MimeDelta>(count);
    if (in.overran())
        return failure("MIMe deltas run past the model");
    // `applyMimeDeltas` indexes vertices straight from these deltas, so a bad index has to be
    // caught here.
    if (std::ranges::any_of(deltas, [&](const MimeDelta& delta) { return delta.index >= vertexCount; }))
        return failure("MIMe delta moves a vertex the part does not have");
    return deltas;
}

// Callers make sure that a whole header lies at `headerPosition`. The offsets inside it are tested
// as they are followed.
Result<MdlPart> parseMdlPart(ByteSpan bytes, size_t headerPosition)
{
    const auto header = loadAt<MdlPartHeader>(bytes, headerPosition);
    MdlPart part;
    CORVATH_ASSIGN(part.vertices, readVectors(bytes, header.vertices, header.vertexCount));
    if (header.normals != header.vertices)
        CORVATH_ASSIGN(part.normals, readVectors(bytes, header.normals, header.vertexCount));
    CORVATH_ASSIGN(part.primitives, readPrimitives(bytes, header));

    const auto isGouraud = [](const MdlPrimitive& primitive) { return polygonKindInfo(primitive.kind).gouraud; };
    // Lighting takes a normal for each Gouraud corner without a test, so a part that lacks them is
    // refused here.
    if (part.normals.empty() && std::ranges::any_of(part.primitives, isGouraud))
        return failure("MDL part has Gouraud polygons but no normals");
    if (header.mime != 0)
        CORVATH_ASSIGN(part.mime, readMime(bytes, header));

    // Copied by component, which leaves the file's fourth halfword behind.
    part.boundsMin = {header.boundsMin.x, header.boundsMin.y, header.boundsMin.z};
    part.boundsMax = {header.boundsMax.x, header.boundsMax.y, header.boundsMax.z};
    part.lightDataRoom = header.lightDataRoom;
    part.morphsNormals = header.flags & MdlPartHeader::kMorphsNormals;
    return part;
}

Result<MdlPart> readMdlPart(ByteSpan bytes)
{
    if (bytes.size() < sizeof(MdlPartHeader))
        return failure("MDL part is shorter than its header");
    // Relocated offsets no longer count from the start of the bytes, so following them would lead
    // elsewhere.
    if (loadAt<MdlPartHeader>(bytes, 0).flags & MdlPartHeader::kRelocated)
        return failure("MDL part's offsets are already relocated");
    return parseMdlPart(bytes, 0);
}

Result<MdlModel> readMdlModel(ByteSpan bytes)
{
    ByteReader in(bytes);
    const auto header = in.read<MdlModelHeader>();
    if (in.overran())
        return failure("MDL model is shorter than its header");
    if (header.flags & MdlModelHeader::kRelocated)
        return failure("MDL model's offsets are already relocated");
    // A negative count is read as zero and gives a model without parts.
    const size_t partCount = std::max(header.partCount, 0);
    // One test covers all the headers that the loop loads: three parts need 3 * 56 = 168 bytes
    // behind the model header.
    if (partCount * sizeof(MdlPartHeader) > in.remaining())
        return failure("MDL model's parts run past it");

    MdlModel model;
    for (size_t index = 0; index < partCount; ++index) {
        // The reader does not move in this loop, so its position stays at 16, and the header of
        // part 2 lies at 16 + 2 * 56 = 128.
        Result<MdlPart> part = parseMdlPart(bytes, in.position() + index * sizeof(MdlPartHeader));
        if (part.failed())
            return failure("part ", index, ": ", part.error());
        model.parts.push_back(std::move(*part));
    }
    return model;
}

Result<std::vector<MdlModel>> readMdlModelList(ByteSpan bytes)
{
    ByteReader in(bytes);
    const u32 count = in.read<u32>();
    if (in.overran())
        return failure("MDL model list has no count");
    const std::vector<u32> offsets = in.array<u32>(count);
    if (in.overran())
        return failure("MDL model list's offsets run past it");

    std::vector<MdlModel> models;
    for (const u32 offset : offsets) {
        // Tested before `subspan`, which needs an offset within the bytes. An offset equal to the
        // size gives an empty span, which `readMdlModel` refuses. One model is added for each
        // offset, so the list's size is also the number of the model at hand.
        if (offset > bytes.size())
            return failure("model ", models.size(), " lies past its list");
        Result<MdlModel> model = readMdlModel(bytes.subspan(offset));
        if (model.failed())
            return failure("model ", models.size(), ": ", model.error());
        models.push_back(std::move(*model));
    }
    return models;
}

} // namespace corvath
