/*
 * Builds a gear's model pack and motion pack as sectioned files, some of them nested in others.
 * Most of the data is a stream of 16-bit words. Animations and scripts are turned into bytes one
 * by one, and the motion pack then puts the animation bank before the scripts and the sounds in a
 * container of their own.
 */
#include "Formats/GearPackWriter.h"

#include "Formats/LzssPacker.h"
#include "Formats/MdlWriter.h"
#include "base/ByteWriter.h"
#include "gears/runtime/ModelRuntime.h"

namespace sample {

namespace {

void writeWords(ByteWriter& out, std::initializer_list<s64> words)
{
    // Only the low 16 bits are kept, so signed values, flags and counts can share one list: -2 is
    // written as 0xFFFE.
    for (const s64 word : words)
        out.write<u16>(static_cast<u16>(word));
}

void writePoint(ByteWriter& out, const ShortVector& point)
{
    writeWords(out, {point.x, point.y, point.z});
}

Bytes writeTextureList(const std::vector<ModelTexture>& textures)
{
    std::vector<Bytes> blocks;
    for (const ModelTexture& texture : textures) {
        // The kind and six words take 16 bytes, so an even number of pixel words keeps the length
        // of a block a multiple of 4.
        if (texture.pixels.size() % 2 != 0)
            refuse("a gear's texture must have an even number of words, since its blocks stand without gaps");
        ByteWriter out;
        out.write<u32>(texture.isPalette ? ModelTexture::kPaletteKind : ModelTexture::kImageKind);
        writeWords(out, {texture.x, texture.y, texture.dx, texture.dy, texture.width, texture.height});
        out.array<u16>(texture.pixels);
        blocks.push_back(out.take());
    }
    return writeSectionedFile(blocks);
}

Bytes writeSkeleton(const GearModelPack& pack)
{
    ByteWriter out;
    out.array<SkeletonEntry>(pack.skeleton);
    // The closing entry names a part one past the last: with 12 parts, numbered 0 to 11, it says
    // 12.
    out.write<SkeletonEntry>({.part = static_cast<u16>(pack.parts.size())});
    return out.take();
}

void writeClothDescription(ByteWriter& out, const ClothDescription& cloth)
{
    // A description has no fixed size: 18 words up to and including the sphere count, then 5 for
    // each sphere, so one with 2 spheres takes 56 bytes.
    writeWords(out, {cloth.bone, cloth.yBias, cloth.scale});
    writePoint(out, cloth.offset);
    writeWords(out, {cloth.imageX, cloth.imageY, cloth.textureWidth, cloth.textureHeight, cloth.paletteX});
    for (const Rgb colour : {cloth.frontColor, cloth.backColor})
        writeWords(out, {colour.r, colour.g, colour.b});
    writeWords(out, {std::ssize(cloth.spheres)});
    for (const ClothSphereDescription& sphere : cloth.spheres) {
        writeWords(out, {sphere.bone, sphere.radius});
        writePoint(out, sphere.offset);
    }
}

Bytes writeClothMesh(const ClothMesh& mesh)
{
    ByteWriter out;
    writeWords(out, {std::ssize(mesh.points), mesh.quadCount});
    for (const ShortVector& point : mesh.points)
        writePoint(out, point);
    // The column counts and the link biases are written without a count of their own; only the
    // points, quads and links have one.
    out.array<u16>(mesh.columnCounts);
    writeWords(out, {std::ssize(mesh.links)});
    out.array<u16>(mesh.links);
    out.bytes(mesh.linkBiases);
    return out.take();
}

Bytes writeHeaderContainer(const GearModelPack& pack)
{
    ByteWriter header;
    writeWords(header,
               {0, pack.headerWord, pack.headerPair[0], pack.headerPair[1], pack.scale, pack.defaultRecord,
                pack.flags.bits(), pack.trailCount, pack.textureAnimationCount, std::ssize(pack.clothDescriptions)});
    for (const ClothDescription& cloth : pack.clothDescriptions)
        writeClothDescription(header, cloth);
    std::vector<Bytes> sections{header.take()};
    // The header is section 0, so cloth mesh `i` is section `i` + 1, in the order of
    // `clothMeshes`.
    for (const ClothMesh& mesh : pack.clothMeshes)
        sections.push_back(writeClothMesh(mesh));
    return writeSectionedFile(sections);
}

void writeTrackEntries(ByteWriter& out, ByteWriter& keys, const std::vector<BoneMotion>& bones)
{
    for (const BoneMotion& bone : bones) {
        for (const KeyTrack* const track : {&bone.rotationKeys, &bone.translationKeys}) {
            // Both tracks of all bones share one key block, and an offset is the block's size
            // before the track's keys are added. After a rotation track of 12 bytes at 0 the
            // translation track starts at 12. 0xFFFF marks a track without keys.
            out.write<u16>(track->keys.empty() ? 0xFFFF : static_cast<u16>(keys.size()));
            keys.bytes(track->keys);
        }
        writeWords(out, {GearScript::pair(bone.rotationKeys.mode, bone.translationKeys.mode)});
    }
    // Every offset is at most the final size, so this limit also keeps a real offset from reading
    // as the 0xFFFF mark.
    if (keys.size() >= 0xFFFF)
        refuse("an animation's keys outgrow their 16-bit offsets");
}

Bytes writeAnimation(const GearAnimation& animation)
{
    // The root is not counted, and its base pose is skipped below, so `bones` must hold at least
    // the root.
    const s64 posedBones = std::ssize(animation.bones) - 1;
    ByteWriter out;
    ByteWriter keys;
    writeWords(out, {0, animation.frames, 0, animation.frames == 0, 0, 0, posedBones, posedBones, animation.travel,
                     std::ssize(animation.events)});
    // The ten words before it put this field at byte 20. It is filled in once the tracks, poses
    // and keys are written and the place of the events is known.
    const size_t eventOffsetAt = out.size();
    out.padTo(AnimationHeader::kSize);
    // A static pose has no track entries; its base poses follow the header directly.
    if (animation.frames != 0)
        writeTrackEntries(out, keys, animation.bones);
    for (const BoneMotion& bone : std::span(animation.bones).subspan(1)) {
        writePoint(out, bone.angles);
        writePoint(out, bone.translation);
    }
    out.bytes(keys.data());
    out.writeAt<u32>(eventOffsetAt, static_cast<u32>(out.size()));
    for (const Bytes& event : animation.events)
        out.bytes(event);
    return out.take();
}

} // namespace

Bytes writeGearModelPack(const GearModelPack& pack)
{
    return writeSectionedFile({writeTextureList(pack.textures), writeMdlModel({pack.parts}), writeSkeleton(pack),
                               writeHeaderContainer(pack)});
}

KeyTrack absoluteKeys(const std::vector<ShortVector>& values)
{
    ByteWriter out;
    for (const ShortVector& value : values)
        writePoint(out, value);
    // No axis bit is set, so all three axes have keys: 6 bytes a frame, or 180 for 30 frames. An
    // empty list gives a track that is not animated.
    return {static_cast<u8>(ChannelKind::AbsoluteKeys), out.take()};
}

GearScript& GearScript::add(GearOpcode opcode, u8 operand, std::initializer_list<s32> words)
{
    // The opcode is the low byte and the operand the high one: opcode 0x12 with operand 1 becomes
    // 0x0112.
    words_.push_back(static_cast<u16>(pair(static_cast<u8>(opcode), operand)));
    // Negative words wrap to 16 bits, which is how a jump back is stored: an offset of -6 becomes
    // 0xFFFA.
    words_.insert(words_.end(), words.begin(), words.end());
    return *this;
}

Bytes GearScript::bytes() const
{
    ByteWriter out;
    out.array<u16>(words_);
    return out.take();
}

Bytes writeMotionPack(const std::vector<GearAnimation>& animations, const std::vector<GearScript>& scripts)
{
    std::vector<Bytes> written;
    for (const GearScript& script : scripts)
        written.push_back(script.bytes());
    return writeMotionPack(animations, written, {});
}

Bytes writeScriptTable(const std::vector<GearAnimation>& animations, const std::vector<Bytes>& scripts)
{
    std::vector<Bytes> bank;
    for (const GearAnimation& animation : animations)
        bank.push_back(writeAnimation(animation));
    // The animation bank takes section 0, so script `n` is section `n` + 1.
    std::vector<Bytes> table{writeSectionedFile(bank)};
    table.insert(table.end(), scripts.begin(), scripts.end());
    return writeSectionedFile(table);
}

Bytes writeMotionPack(const std::vector<GearAnimation>& animations, const std::vector<Bytes>& scripts,
                      const Bytes& sounds)
{
    // Three empty sections say that it has no sounds; the sounds are the second one.
    return writeSectionedFile({writeScriptTable(animations, scripts), writeSectionedFile({{}, sounds, {}})});
}

} // namespace sample
