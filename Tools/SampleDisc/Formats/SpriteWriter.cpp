/*
 * Builds a sprite file in memory as three sections, animations, frames and palettes, behind a
 * table of 32-bit offsets. writeSpriteFile runs the frame writer twice, because frames refer to
 * pictures that lie behind them and whose start is known only once the frames have been laid out.
 * Within a section, tables are reserved first and patched as each item lands, mostly with 16-bit
 * offsets that offsetWord checks. Input that does not fit its field goes to refuse. The two
 * makers, standing and cycle, prepare simple frames and animations for these writers.
 */
#include "Formats/SpriteWriter.h"

#include "Formats/BuildError.h"
#include "base/ByteWriter.h"

#include <algorithm>

namespace sample {

namespace {

/// What the place word of a part can reach inside a frame's cell area.
constexpr int kAreaWidth = 32, kAreaHeight = 64;

// 65535 is the last value accepted. Picture places pass through here already divided by four, so
// they can reach 262140 bytes.
u16 offsetWord(size_t offset)
{
    if (offset > 0xFFFF)
        refuse("a section of a sprite file is too long");
    return static_cast<u16>(offset);
}

// The number of lists alone picks the mode, so the two cannot disagree in the file.
SpriteDirectionMode directionModeOf(const SpriteAnimationArt& animation)
{
    for (const auto mode : {SpriteDirectionMode::Two, SpriteDirectionMode::Four, SpriteDirectionMode::Eight})
        if (directionListCount(mode) == animation.directions.size())
            return mode;
    refuse("a sprite's animation needs one, three or five direction lists");
}

void writeAnimation(ByteWriter& out, const SpriteAnimationArt& animation)
{
    // The mode sits below the gravity, of which the low six bits survive the shift and the cast.
    out.bytes(Bytes{u8(u8(directionModeOf(animation)) | animation.gravity << 2), animation.options});
    // Each link word holds the distance from itself to its target, not from the animation's start.
    // With one direction and a 3-byte script, the two links take 4 bytes, so the first holds 4;
    // the list starts after a padding byte, 8 bytes from the first link, and the second holds 6.
    size_t link = out.size();
    out.fill(2 + 2 * animation.directions.size());
    const auto linkHere = [&] {
        out.writeAt<u16>(link, offsetWord(out.size() - link));
        link += 2;
    };
    linkHere();
    if (animation.script.refusedWait)
        refuse("a sprite's step cannot wait ", *animation.script.refusedWait, " units");
    out.bytes(animation.script.bytes);
    // A script can end on an odd byte, and the lists behind it are 16-bit words.
    out.alignTo(2);
    for (const std::vector<u16>& list : animation.directions) {
        linkHere();
        out.array<u16>(list);
    }
}

Bytes writeAnimations(const SpriteArt& art)
{
    if (art.animations.size() > 63)
        refuse("a sprite file has too many animations");
    if (art.fileParameter > 63)
        refuse("a sprite file's parameter is past 63");
    if (art.formChange > 3)
        refuse("a sprite file's change of form is past 3");
    ByteWriter out;
    // The count takes bits 0-5, the parameter bits 6-11, the change of form bits 12-13 and the
    // object flag bit 15; the limits above keep them from running into each other. Two animations,
    // parameter 5 and form 1 give 2 + 320 + 4096 = 0x1142.
    out.write<u16>(static_cast<u16>(art.animations.size() | art.fileParameter << 6 | art.formChange << 12 |
                                    (art.spawnsObject ? 0x8000 : 0)));
    out.fill(2 * art.animations.size());
    // This table has no offset of its own: it starts directly behind the animations' offsets. Its
    // length may be odd, hence the alignment in the loop.
    out.bytes(art.frameNumberTable);
    for (size_t index = 0; index < art.animations.size(); ++index) {
        out.alignTo(2);
        out.writeAt<u16>(2 + 2 * index, offsetWord(out.size()));
        writeAnimation(out, art.animations[index]);
    }
    return out.take();
}

/// Lays a frame's cells out in rows.
struct CellArea {
    // The extent used so far, which only grows; x and y are where the next cell goes.
    int width = 0, height = 0;
    int x = 0, y = 0;

    u16 place(const VramRect& cell)
    {
        // A new row starts below the tallest cell so far. After a 20x10 cell, a 16x8 one would end
        // at 36, so it goes to (0, 10), its word is 10 << 5 = 320, and the area becomes 20x18.
        if (x + cell.width > kAreaWidth) {
            x = 0;
            y = height;
        }
        const u16 word = static_cast<u16>(x | y << 5);
        x += cell.width;
        width = std::max(width, x);
        height = std::max(height, y + cell.height);
        // The width is tested too, since a cell wider than the area still does not fit after
        // moving to a new row.
        if (width > kAreaWidth || height > kAreaHeight)
            refuse("the cells of a sprite's frame do not fit its area");
        return word;
    }
};

void writePlacements(ByteWriter& out, const SpriteFrameArt& frame, bool isLong)
{
    for (const SpritePartArt& part : frame.parts) {
        out.bytes(part.prefixes);
        out.write<u8>(part.attributes);
        for (const s16 offset : {part.x, part.y})
            isLong ? out.write<s16>(offset) : out.write<s8>(offset);
    }
}

/// Writes a frame and its compact cells to `out`, and its pictures to `pictures`, which will lie at `picturesAt`.
void writeFrame(ByteWriter& out, ByteWriter& pictures, size_t picturesAt, const SpriteFrameArt& frame, bool compact)
{
    // One part outside -128 to 127 makes every placement of the frame long, as the flag belongs to
    // the frame.
    const bool isLong =
        std::ranges::any_of(frame.parts, [](auto& part) { return part.x != s8(part.x) || part.y != s8(part.y); });
    out.bytes(Bytes{u8(frame.parts.size() | (isLong ? SpriteFrameHeader::kLongPlacements : 0)), frame.heightB,
                    frame.width, frame.heightA});
    size_t at = out.size();
    // Room for the table patched below: an offset per compact cell, or the area's size and then 4
    // bytes per picture. Three parts take 6 or 14 bytes.
    out.fill(compact ? 2 * frame.parts.size() : 2 + 4 * frame.parts.size());
    writePlacements(out, frame, isLong);

    CellArea area;
    for (size_t index = 0; index < frame.parts.size(); ++index) {
        if (compact) {
            // std::get throws if this cell is of another sort than the one writeFrames chose for
            // the file.
            const auto& cell = std::get<SpriteTexels>(frame.parts[index].cell);
            out.writeAt<u16>(at + 2 * index, offsetWord(out.size()));
            const u8 flags = u8(cell.eightBit | cell.slot << 1);
            if (const auto palette = cell.givenPalette) {
                // Bit 4 marks the longer, 6-byte record. The column goes to bits 5-8 and the row
                // to bits 9-12: row 1, column 3 with no flags gives 0x270, stored as 0x70, 0x02.
                const u16 word = u16(flags | 0x10 | (palette->second & 15) << 5 | (palette->first & 15) << 9);
                out.bytes(Bytes{u8(word), u8(word >> 8), cell.u, cell.v, cell.width, cell.height});
            } else {
                out.bytes(Bytes{flags, cell.u, cell.v, cell.width, cell.height});
            }
            continue;
        }
        const auto& picture = std::get<IndexedPicture>(frame.parts[index].cell);
        const VramImage image = picture.texelImage(0, 0);
        // The low half is the picture's place in 4-byte units from the section's start, the high
        // half its place in the cell area.
        out.writeAt<u32>(at + 2 + 4 * index, offsetWord((picturesAt + pictures.size()) / 4) | area.place(image.rect)
                                                                                                  << 16);
        // Rewritten after every part, so the last write holds the full extent.
        out.writeAt<u16>(at, area.width | area.height << 8);
        pictures.bytes(
            Bytes{u8(image.rect.width << texelShift(picture.depth())), u8(picture.height()), u8(picture.depth()), 0});
        pictures.array<u16>(image.pixels);
        pictures.alignTo(4);
    }
    // Keeps the next frame aligned and, after the last one, the start of the pictures, so that the
    // division by four above loses nothing.
    out.alignTo(4);
}

/// The pictures come last, since frames are found by 16-bit offsets. Returns where they should begin.
size_t writeFrames(ByteWriter& out, const std::vector<SpriteFrameArt>& frames, size_t picturesAt)
{
    size_t partLimit = 0;
    bool compact = false;
    for (const SpriteFrameArt& frame : frames) {
        partLimit = std::max(partLimit, frame.parts.size());
        compact |= !frame.parts.empty() && std::holds_alternative<SpriteTexels>(frame.parts[0].cell);
    }
    if (frames.size() > kSpriteFrameNumberMask || partLimit > 63)
        refuse("a sprite file has too many frames or parts");

    ByteWriter pictures;
    // The largest part count of the file's frames sits from bit 9 up: three frames of at most two
    // parts give 3 + 1024.
    out.write<u16>(frames.size() | partLimit << 9 | (compact ? SpriteFrameTable::kCompact : 0));
    out.padTo(roundUp(2 + 2 * frames.size(), 4));
    for (size_t index = 0; index < frames.size(); ++index) {
        out.writeAt<u16>(2 + 2 * index, offsetWord(out.size()));
        writeFrame(out, pictures, picturesAt, frames[index], compact);
    }
    out.bytes(pictures.data());
    // This does not depend on `picturesAt`, because every offset has a fixed width. That lets a
    // first pass with 0 find the value for the second.
    return out.size() - pictures.size();
}

Bytes writePalettes(const std::vector<std::vector<Colour15>>& sets)
{
    // Sets of 16 and 20 colours both become 32 long: the header says 2, and the sets are filled
    // with 32 and 24 bytes.
    size_t colours = 0;
    for (const auto& set : sets)
        colours = std::max<size_t>(colours, roundUp(set.size(), 16));
    ByteWriter out;
    out.write<u32>(colours / 16);
    for (const auto& set : sets) {
        out.array<Colour15>(set);
        out.fill(2 * (colours - set.size()));
    }
    return out.take();
}

} // namespace

SpriteFrameArt SpriteFrameArt::standing(const IndexedPicture& picture)
{
    const int width = picture.width(), height = picture.height();
    // Both divisions round up, to keep the bands nearly equal. A height of 130 gives 3 bands of
    // 44, 44 and 42 rows, placed at -130, -86 and -42. The height must be at least 1, as `bands`
    // is a divisor.
    const int bands = (height + kAreaHeight - 1) / kAreaHeight;
    const int bandHeight = (height + bands - 1) / bands;
    SpriteFrameArt frame{{}, u8(height), u8(height / 2), u8(width)};
    for (int top = 0; top < height; top += bandHeight) {
        const int rows = std::min(bandHeight, height - top);
        frame.parts.push_back({picture.cropped({0, top, width, rows}), wrap16(-width / 2), wrap16(top - height)});
    }
    return frame;
}

SpriteAnimationArt SpriteAnimationArt::cycle(std::vector<std::vector<u16>> directions, int units)
{
    SpriteScript script;
    // The first list sets the number of steps for all directions; at() throws when there is no
    // list.
    for (size_t entry = 0; entry < directions.at(0).size(); ++entry)
        script.step(SpriteStep::NextInList, units);
    return {script.op(SpriteOp::Restart), std::move(directions)};
}

Bytes writeSpriteFile(const SpriteArt& art)
{
    ByteWriter trial, frames;
    // The inner call runs first and yields where the pictures begin; only the second result is
    // kept.
    writeFrames(frames, art.frames, writeFrames(trial, art.frames, 0));

    const std::array sections{writeAnimations(art), frames.take(), writePalettes(art.paletteSets)};
    ByteWriter out;
    out.write<u32>(sections.size());
    // One offset more than there are sections: the last marks the end of the file. With three
    // sections the first starts at 20.
    out.fill(4 * (sections.size() + 1));
    for (size_t index = 0; index < sections.size(); ++index) {
        out.writeAt<u32>(4 + 4 * index, out.size());
        out.bytes(sections[index]);
        out.alignTo(4);
    }
    out.writeAt<u32>(4 + 4 * sections.size(), out.size());
    return out.take();
}

} // namespace sample
