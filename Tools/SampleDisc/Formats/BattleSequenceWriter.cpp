/*
 * Builds battle sequences as lists of 16-bit halves and packs them, with animations, sounds and
 * pictures, into the files that carry them. BattleSequence gathers instructions through chained
 * calls, and the motion pack and extension writers turn each sequence into bytes before handing it
 * on. The scene graphics and image set writers lay out offset tables themselves, so their offsets
 * must follow the same sizes and padding as the data written after them.
 */
#include "Formats/BattleSequenceWriter.h"

#include "Formats/LzssPacker.h"
#include "base/ByteWriter.h"

namespace sample {

namespace {

// The scene graphics file, as this writer reads its layout: a header of 8 bytes (entry count, first column, two
// bytes of nothing, the offset of the kept data), 12 bytes for each entry (first offset, second offset, kind,
// two bytes of nothing, the sprite byte), the entries' model packs and sprite files, then the kept data: their
// motion packs and image sets.
constexpr u32 kSceneHeaderBytes = 8;
constexpr u32 kSceneEntryBytes = 12;

} // namespace

// The opcode goes in the low byte and the operand in the high one, so add(17, 0, {0x0100}) stores
// 0x0011 and 0x0100 and moves here() on by 4. Halves are cut to 16 bits: -1 is stored as 0xFFFF.
BattleSequence& BattleSequence::add(u8 opcode, u8 operand, std::initializer_list<s32> halves)
{
    halves_.push_back(static_cast<u16>(pair(opcode, operand)));
    for (const s32 half : halves)
        halves_.push_back(static_cast<u16>(half));
    return *this;
}

BattleSequence& BattleSequence::raw(const Bytes& bytes)
{
    // An odd last byte is filled up with a zero high byte, which keeps the next instruction on an
    // even place: 1, 2, 3 become 0x0201 and 0x0003.
    for (size_t i = 0; i < bytes.size(); i += 2)
        halves_.push_back(static_cast<u16>(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)));
    return *this;
}

Bytes BattleSequence::bytes() const
{
    ByteWriter out;
    out.array<u16>(halves_);
    return out.take();
}

Bytes writeBattleMotionPack(const std::vector<GearAnimation>& animations, const std::vector<BattleSequence>& sequences,
                            const Bytes& sounds)
{
    std::vector<Bytes> written;
    for (const BattleSequence& sequence : sequences)
        written.push_back(sequence.bytes());
    return writeMotionPack(animations, written, sounds);
}

Bytes writeSequenceExtension(const std::vector<GearAnimation>& animations, const std::vector<BattleSequence>& sequences,
                             const ExtensionSections& sections)
{
    std::vector<Bytes> written;
    for (const BattleSequence& sequence : sequences)
        written.push_back(sequence.bytes());
    // Position tells the sections apart, so the empty ones must stay to keep the images fifth.
    const Bytes container = writeSectionedFile({sections.sprites, sections.sounds, {}, {}, sections.images, {}});
    return writeSectionedFile({writeScriptTable(animations, written), container});
}

Bytes writeEmptyEffectSet(u16 id, size_t size)
{
    // Never shorter than 22 bytes, so that both bytes of the id fit whatever size is asked for.
    Bytes set(std::max<size_t>(size, 22), 0);
    set[20] = static_cast<u8>(id);
    set[21] = static_cast<u8>(id >> 8);
    return set;
}

Bytes writeSceneGraphics(const std::vector<SceneGraphicsEntryBytes>& entries, u8 firstColumn)
{
    // Two streams grow side by side, because the kept data can be placed only once the length of
    // all packs is known.
    ByteWriter packs, kept;
    const u32 entryData = kSceneHeaderBytes + kSceneEntryBytes * static_cast<u32>(entries.size());
    std::vector<std::pair<u32, u32>> offsets;
    for (const SceneGraphicsEntryBytes& entry : entries) {
        // Counted from the start of the file, with 0 for none. With two entries the data begins at
        // 8 + 24 = 32, and a first pack of 10 bytes is padded to 12, so the next lies at 44.
        const u32 first = entry.first.empty() ? 0 : entryData + static_cast<u32>(packs.size());
        packs.bytes(entry.first);
        packs.alignTo(4);
        u32 second = entry.sharesEntry >= 0 ? static_cast<u32>(entry.sharesEntry) : 0;
        // An entry that shares stores the other entry's index here, and its own second bytes are
        // not written.
        if (entry.sharesEntry < 0) {
            second = static_cast<u32>(kept.size());
            kept.bytes(entry.second);
            kept.alignTo(4);
        }
        offsets.emplace_back(first, second);
    }
    const u32 keptStart = entryData + static_cast<u32>(packs.size());

    ByteWriter out;
    out.write<u8>(static_cast<u8>(entries.size()));
    out.write<u8>(firstColumn);
    out.write<u16>(0);
    out.write<u32>(keptStart);
    for (size_t i = 0; i < entries.size(); ++i) {
        out.write<u32>(offsets[i].first);
        // Offsets into the kept data become file offsets now that its start is known; a shared
        // entry's index must go out unchanged.
        out.write<u32>(entries[i].sharesEntry >= 0 ? offsets[i].second : keptStart + offsets[i].second);
        out.write<u8>(entries[i].isModel ? 1 : 0);
        out.write<u16>(0);
        out.write<u8>(entries[i].spriteByte);
    }
    out.bytes(packs.data());
    out.bytes(kept.data());
    return out.take();
}

Bytes writeImageSet(const std::vector<ImageSetPicture>& images)
{
    ByteWriter out;
    out.write<u32>(static_cast<u32>(images.size()));
    // The first image follows the count and the offset table. Two images of 2 x 2 pixels lie at 12
    // and at 12 + 4 + 8 = 24.
    u32 at = 4 + 4 * static_cast<u32>(images.size());
    for (const ImageSetPicture& image : images) {
        out.write<u32>(at);
        // Advances by the pixels given, not by width times height, so the caller must make the two
        // agree.
        at += 4 + 2 * static_cast<u32>(image.pixels.size());
    }
    for (const ImageSetPicture& image : images) {
        out.write<u16>(image.width);
        out.write<u16>(image.height);
        out.array<u16>(image.pixels);
    }
    return out.take();
}

} // namespace sample
