/*
 * Turns the bytes of a gear's model file into textures, parts, skeleton, header values and cloths.
 * A container at the file's start leads to the four main sections, and the fourth is itself a
 * container: the header, then the cloth meshes. The parts are read before the skeleton, whose end
 * is recognised by their count, and the header before the meshes, because it tells how many cloths
 * there are. A section that cannot be read fails the whole pack.
 */
#include "gears/packs/GearModelPack.h"

#include "base/ByteReader.h"
#include "gears/packs/SectionContainer.h"

#include <numeric>

namespace corvath {

namespace {

enum PackSection { kTextures, kParts, kSkeleton, kHeaderContainer, kPackSections };

// The kind's 4 bytes and six 16-bit values.
constexpr size_t kTextureHeadBytes = 16;

ShortVector readPoint(ByteReader& in)
{
    // Braces evaluate their reads from left to right, so the three values come in file order.
    return {in.read<s16>(), in.read<s16>(), in.read<s16>()};
}

/// Each channel is the low byte of a word.
Rgb readWideColour(ByteReader& in)
{
    return {u8(in.read<u16>()), u8(in.read<u16>()), u8(in.read<u16>())};
}

/// It ends at the first entry that names a part past the last.
Result<std::vector<SkeletonEntry>> readSkeleton(ByteReader in, size_t partCount)
{
    std::vector<SkeletonEntry> skeleton;
    for (;;) {
        const SkeletonEntry entry{in.read<u16>(), in.read<u16>()};
        if (in.overran())
            return failure("the gear's skeleton runs past its file");
        // With 5 parts, an entry naming part 5 ends the list and is not kept; 0xFFFF makes a bone
        // without a part. Tested before the parent, so that the closing entry's parent is not
        // judged.
        if (entry.part != SkeletonEntry::kNone && entry.part >= partCount)
            break;
        // The third entry may name parent 0 or 1, but not 2, itself. Walking the bones in order
        // thus meets a parent before its children, and no cycle can arise.
        if (entry.parent != SkeletonEntry::kNone && entry.parent >= skeleton.size())
            return failure("a gear's bone comes before its parent");
        skeleton.push_back(entry);
    }
    if (skeleton.empty())
        return failure("the gear has no bones");
    return skeleton;
}

Result<ClothDescription> readClothDescription(ByteReader& in)
{
    // The initialisers run in the order written, so the order of the struct's fields is also the
    // file's layout.
    ClothDescription cloth{.bone = in.read<s16>(),
                           .yBias = in.read<s16>(),
                           .scale = in.read<s16>(),
                           .offset = readPoint(in),
                           .imageX = in.read<s16>(),
                           .imageY = in.read<s16>(),
                           .textureWidth = in.read<s16>(),
                           .textureHeight = in.read<s16>(),
                           .paletteX = in.read<s16>(),
                           .frontColor = readWideColour(in),
                           .backColor = readWideColour(in)};
    const u16 sphereCount = in.read<u16>();
    if (in.overran())
        return failure("a gear's cloth description runs past its file");
    while (cloth.spheres.size() < sphereCount) {
        cloth.spheres.push_back({in.read<u16>(), in.read<u16>(), readPoint(in)});
        if (in.overran())
            return failure("a gear's cloth spheres run past its file");
    }
    return cloth;
}

Outcome readHeader(ByteReader in, GearModelPack& pack)
{
    // Each byte stands in a word of its own.
    const auto readByte = [&] { return static_cast<u8>(in.read<u16>()); };
    in.skip(2);
    pack.headerWord = in.read<u16>();
    pack.headerPair = in.read<std::array<s16, 2>>();
    pack.scale = in.read<s16>();
    pack.defaultRecord = readByte();
    pack.flags = in.read<GearPackFlag>();
    pack.trailCount = readByte();
    pack.textureAnimationCount = readByte();
    pack.clothDescriptions.resize(readByte());
    if (in.overran())
        return failure("the gear's header runs past its file");
    for (ClothDescription& description : pack.clothDescriptions)
        CORVATH_ASSIGN(description, readClothDescription(in));
    return {};
}

Result<ClothMesh> readClothMesh(ByteReader in)
{
    ClothMesh mesh;
    const u16 pointCount = in.read<u16>();
    mesh.quadCount = in.read<u16>();
    if (in.overran())
        return failure("a gear's cloth lies past its file");
    while (mesh.points.size() < pointCount && !in.overran())
        mesh.points.push_back(readPoint(in));
    mesh.columnCounts = in.array<u16>(pointCount);
    const u16 linkCount = in.read<u16>();
    if (in.overran())
        return failure("a gear's cloth runs past its file");
    mesh.links = in.array<u16>(linkCount);
    mesh.linkBiases = in.array<u8>(linkCount);
    // Columns of 3, 2 and 4 links need a link count of 9. The sum is 64 bits wide, so large
    // columns cannot wrap to a false match.
    if (in.overran() || std::accumulate(mesh.columnCounts.begin(), mesh.columnCounts.end(), u64{0}) != linkCount)
        return failure("a gear's cloth has a link count its columns do not add up to");
    return mesh;
}

} // namespace

// A place replaces x and y, but dx and dy still count: an image with x 320 and dx 16 lies at 336,
// and under a place with imageX 640 at 656.
VramRect ModelTexture::vramPosition(const OptionalVramPlace& place) const
{
    if (!place)
        return VramRect::of(x + dx, y + dy, width, height);
    return isPalette ? VramRect::of(place->paletteX + dx, place->paletteY + dy, width, height)
                     : VramRect::of(place->imageX + dx, place->imageY + dy, width, height);
}

Result<std::vector<ModelTexture>> parseGearTextureList(ByteSpan file, u32 start)
{
    ByteReader in(file, start);
    const u32 count = in.read<u32>();
    if (in.overran())
        return failure("the gear's texture list lies past its file");
    // The blocks follow one another, so their offsets are not needed.
    in.skip(u64{count} * sizeof(u32));

    std::vector<ModelTexture> textures;
    while (textures.size() < count) {
        if (in.remaining() < kTextureHeadBytes)
            return failure("the gear's texture list runs past its file");
        const u32 kind = in.read<u32>();
        // Another kind ends the list without a failure, so fewer textures than the count can come
        // back.
        if (kind != ModelTexture::kImageKind && kind != ModelTexture::kPaletteKind)
            break;
        ModelTexture texture{kind == ModelTexture::kPaletteKind,
                             in.read<s16>(),
                             in.read<s16>(),
                             in.read<s16>(),
                             in.read<s16>(),
                             in.read<s16>(),
                             in.read<s16>()};
        // The head has to be read first, since its rectangle gives the number of 16-bit pixels: 16
        // by 4 makes 64.
        texture.pixels = in.array<u16>(texture.vramPosition(std::nullopt).area());
        if (in.overran())
            return failure("a gear's texture block runs past its file");
        textures.push_back(std::move(texture));
    }
    return textures;
}

Result<GearModelPack> parseGearModelPack(ByteSpan file)
{
    CORVATH_TRY(sections, readSectionOffsets(file, 0, "model pack"));
    // The parts reach to the skeleton's start, so a skeleton lying before them would make the
    // subtraction below wrap.
    if (sections.size() < kPackSections || sections[kSkeleton] < sections[kParts])
        return failure("a gear's model pack lacks its textures, parts, skeleton or header");

    GearModelPack pack;
    CORVATH_ASSIGN(pack.textures, parseGearTextureList(file, sections[kTextures]));
    CORVATH_TRY(model, readMdlModel(file.subspan(sections[kParts], sections[kSkeleton] - sections[kParts])));
    pack.parts = std::move(model.parts);
    CORVATH_ASSIGN(pack.skeleton, readSkeleton(ByteReader(file, sections[kSkeleton]), pack.parts.size()));

    CORVATH_TRY(headerSections, readSectionOffsets(file, sections[kHeaderContainer], "header container"));
    CORVATH_CHECK(readHeader(ByteReader(file, headerSections.front()), pack));
    // Section 0 is the header and cloth i's mesh is section i + 1, so two cloths need at least
    // three sections.
    if (headerSections.size() <= pack.clothDescriptions.size())
        return failure("a gear's header container lacks a mesh for each cloth");
    pack.clothMeshes.resize(pack.clothDescriptions.size());
    for (size_t cloth = 0; cloth < pack.clothMeshes.size(); ++cloth)
        CORVATH_ASSIGN(pack.clothMeshes[cloth], readClothMesh(ByteReader(file, headerSections[cloth + 1])));
    return pack;
}

} // namespace corvath
