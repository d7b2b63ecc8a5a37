// The gear sprites of the game's scenes that are known to stand for a 3-D gear, by a key made from the sprite's own
// bytes. They are data, like the disc digests: Content/KnownGearSprites.txt ships with none, and a file of the same
// name in the games folder is laid over it.
#pragma once

#include "base/Types.h"

#include <array>
#include <string>
#include <vector>

namespace corvath {

constexpr std::string_view kKnownGearSpritesFileName = "KnownGearSprites.txt";

struct KnownGearSprite {
    /// The record is the key and these values, 48 bytes in all.
    static constexpr size_t kValueSize = 40;

    u64 key = 0;
    std::array<u8, kValueSize> values{};
};

class KnownGearSprites {
public:
    static constexpr size_t kMostRecords = 40;

    /// Lines of "16 hexadecimal digits of the key = 80 of the values"; '#' starts a comment. A record with a key
    /// already known replaces it. Gives a sentence for each line that is skipped.
    std::vector<std::string> addLines(std::string_view text);

    /// False, adding nothing, past the game's count; a known key takes the new values.
    bool add(const KnownGearSprite& sprite);
    /// The lines that `addLines` reads.
    std::string text() const;

    std::span<const KnownGearSprite> records() const { return records_; }
    size_t size() const { return records_.size(); }

private:
    std::vector<KnownGearSprite> records_;
};

/// The front of the digest of a sprite entry, for the length that its word at byte 16 gives; 0 for an entry too short
/// to have that word.
u64 spriteFileDigestKey(ByteSpan entry);

/// The record whose key is the entry's, or null.
const KnownGearSprite* findKnownGearSprite(const KnownGearSprites& known, ByteSpan entry);

} // namespace corvath
