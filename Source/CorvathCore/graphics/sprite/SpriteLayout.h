// What lies where in a sprite file. The reader checks a file through these views and the engine plays it through
// the same ones. Scripts can point anywhere, so every read is bounded: a byte past the end is 0.
#pragma once

#include "base/Arithmetic.h"
#include "base/Types.h"

namespace corvath {

struct SpriteFile;

/// The bytes of a sprite file, or of no file.
class SpriteBytes {
public:
    SpriteBytes(ByteSpan bytes) : bytes_(bytes) {}
    SpriteBytes(const SpriteFile* file);

    bool holds(u64 position, u64 length = 1) const { return position + length <= bytes_.size(); }
    u8 byte(u64 position) const { return position < bytes_.size() ? bytes_[position] : 0; }
    u16 word(u64 position) const { return static_cast<u16>(byte(position) | byte(position + 1) << 8); }
    u32 longWord(u64 position) const { return word(position) | u32{word(position + 2)} << 16; }

    /// Where the word at `position` points, counted from itself.
    u32 follow(u32 position) const { return position + word(position); }

    /// Fills `words` from `position` on.
    void copyWords(u64 position, std::span<u16> words) const;

private:
    ByteSpan bytes_;
};

/// The animation section: a count, one offset for each animation, and then the frame-number table.
struct SpriteAnimationTable {
    SpriteBytes bytes;
    u32 position;

    u32 count() const { return bitField(bytes.byte(position), 0, 6); }
    u32 fileParameter() const { return bitField(bytes.word(position), 6, 6); }
    u32 entry(u32 index) const { return position + 2 + 2 * index; }
    u32 header(u32 index) const { return position + bytes.word(entry(index)); }
    u32 frameNumberTable() const { return entry(count()); }
};

/// How many views of the figure an animation has. The facings to one side are the other side's, mirrored.
enum class SpriteDirectionMode : u8 { Two, Four, Eight, Fixed };

constexpr u32 directionListCount(SpriteDirectionMode mode)
{
    return mode == SpriteDirectionMode::Four ? 3 : mode == SpriteDirectionMode::Eight ? 5 : 1;
}

struct SpriteAnimationHeader {
    static constexpr u32 kFixedSize = 4;
    static constexpr u8 kKeepMotion = 0x08, kKeepRotation = 0x10, kKeepScale = 0x20;

    SpriteBytes bytes;
    u32 position;

    SpriteDirectionMode directionMode() const { return SpriteDirectionMode(bytes.byte(position) & 3); }
    s32 gravity() const { return signExtend(bytes.byte(position) >> 2, 6); }
    u8 options() const { return bytes.byte(position + 1); }
    u8 spawnKind() const { return static_cast<u8>(bitField(options(), 0, 3) | bitField(options(), 6, 1) << 3); }
    u32 script() const { return bytes.follow(position + 2); }
    u32 directionList(u32 index) const { return bytes.follow(position + kFixedSize + 2 * index); }
};

/// A direction list's entries are words: a frame number and this bit.
constexpr u16 kSpriteFrameNumberMask = 0x1FF;
constexpr u16 kSpriteFrameMirrored = 0x200;

/// A frame: its header, one reference to a cell for each part, and then the parts' placements.
struct SpriteFrameHeader {
    static constexpr u8 kLongPlacements = 0x80;

    SpriteBytes bytes;
    u32 section;
    u32 position;
    bool compact;

    u32 size() const { return compact ? 4 : 6; }
    u32 partCount() const { return bitField(bytes.byte(position), 0, 6); }
    bool hasLongPlacements() const { return bytes.byte(position) & kLongPlacements; }
    u8 heightB() const { return bytes.byte(position + 1); }
    u8 width() const { return bytes.byte(position + 2); }
    u8 heightA() const { return bytes.byte(position + 3); }

    /// Full frames only: the VRAM that the cells take, in 16-bit units and rows.
    u8 areaWidth() const { return bytes.byte(position + 4); }
    u8 areaHeight() const { return bytes.byte(position + 5); }

    u32 reference(u32 part) const { return position + size() + part * (compact ? 2 : 4); }
    u32 cell(u32 part) const { return section + bytes.word(reference(part)) * (compact ? 1 : 4); }

    /// Full frames only: where a part's cell goes inside that area.
    u32 cellX(u32 part) const { return bitField(bytes.word(reference(part) + 2), 0, 5); }
    u32 cellY(u32 part) const { return bitField(bytes.word(reference(part) + 2), 5, 6); }

    u32 placements() const { return reference(partCount()); }
    u32 placementSize() const { return hasLongPlacements() ? 5 : 3; }
};

/// The frame section. Frames count from 1.
struct SpriteFrameTable {
    static constexpr u16 kCompact = 0x8000;

    SpriteBytes bytes;
    u32 position;

    u32 count() const { return bytes.word(position) & kSpriteFrameNumberMask; }
    u32 partLimit() const { return bitField(bytes.word(position), 9, 6); }
    bool compact() const { return bytes.word(position) & kCompact; }

    SpriteFrameHeader frame(u32 number) const
    {
        return {bytes, position, position + bytes.word(position + 2 * number), compact()};
    }
};

/// A cell that brings its pixels.
struct SpriteFullCell {
    static constexpr u32 kHeaderSize = 4;

    SpriteBytes bytes;
    u32 position;

    u8 width() const { return bytes.byte(position); }
    u8 height() const { return bytes.byte(position + 1); }
    bool eightBit() const { return bytes.byte(position + 2) & 1; }
    u32 texelsPerUnit() const { return eightBit() ? 2 : 4; }
    u32 unitsPerRow() const { return width() / texelsPerUnit(); }
    u32 pixels() const { return position + kHeaderSize; }
    u32 size() const { return kHeaderSize + 2 * unitsPerRow() * height(); }
};

/// A cell that names a rectangle of texture.
struct SpriteCompactCell {
    static constexpr u8 kPageGiven = 0x10;

    SpriteBytes bytes;
    u32 position;

    bool eightBit() const { return bytes.byte(position) & 1; }
    u32 slot() const { return bitField(bytes.byte(position), 1, 3); }

    /// Whether the cell names its page and palette outright, which takes one more byte.
    bool pageGiven() const { return bytes.byte(position) & kPageGiven; }
    u32 paletteColumn() const { return bitField(bytes.word(position), 5, 4); }
    u32 paletteRow() const { return bitField(bytes.word(position), 9, 4); }

    u32 size() const { return pageGiven() ? 6 : 5; }
    u8 u() const { return bytes.byte(position + size() - 4); }
    u8 v() const { return bytes.byte(position + size() - 3); }
    u8 width() const { return bytes.byte(position + size() - 2); }
    u8 height() const { return bytes.byte(position + size() - 1); }
};

/// A byte in front of a placement: options for the part, or the part group of it and the parts that follow.
struct SpritePrefix {
    static constexpr u8 kPrefix = 0x80, kGroup = 0x40;
    static constexpr u8 kOption0 = 0x01, kOption1 = 0x02, kFlipVertical = 0x04;
    static constexpr u8 kGroupAngle = 0x10, kGroupOffset = 0x20;

    u8 bits;

    bool has(u8 bit) const { return bits & bit; }
    u8 group() const { return bits & 7; }
    u32 size() const
    {
        return 1 + (has(kGroup) ? 2 * has(kGroupOffset) + has(kGroupAngle) : has(kOption0) + has(kOption1));
    }
};

/// A placement proper: an attribute byte and the part's offset from the anchor.
struct SpritePartPlacement {
    static constexpr u8 kFlipHorizontal = 0x40;

    SpriteBytes bytes;
    u32 position;
    bool isLong;

    u32 palette() const { return bitField(bytes.byte(position), 0, 4); }

    /// The blend mode plus 1; 0 leaves it to the object.
    u32 blend() const { return bitField(bytes.byte(position), 4, 2); }
    bool flipsHorizontally() const { return bytes.byte(position) & kFlipHorizontal; }
    s16 x() const { return isLong ? wrap16(bytes.word(position + 1)) : wrap8(bytes.byte(position + 1)); }
    s16 y() const { return isLong ? wrap16(bytes.word(position + 3)) : wrap8(bytes.byte(position + 2)); }
};

/// The palette section: sets of as many 16-colour palettes each.
struct SpritePaletteTable {
    SpriteBytes bytes;
    u32 position;

    u32 coloursPerSet() const { return 16 * bytes.word(position); }
    u32 set(u32 index) const { return position + 4 + index * 2 * coloursPerSet(); }
};

} // namespace corvath
