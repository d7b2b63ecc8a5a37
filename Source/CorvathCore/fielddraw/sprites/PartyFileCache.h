// The party's sprite files as mirrors need them, each read at most once.
#pragma once

#include "graphics/sprite/SpriteFile.h"

#include <map>

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

/// Sprite numbers up to this one are characters; gears begin at the next constant.
inline constexpr s32 kLastCharacterSprite = 10;
inline constexpr s32 kFirstGearSprite = 16;

class PartyFileCache {
public:
    PartyFileCache(const DiscImage& disc, const DiscFileIndex& index) : disc_(&disc), index_(&index) {}

    /// Null for a file that cannot be read, or whose frames bring no pixels. It stays while the cache lives.
    const SpriteFile* spriteFile(s32 spriteNumber, bool recoloured);

    const DiscImage& disc() const { return *disc_; }
    const DiscFileIndex& fileIndex() const { return *index_; }

private:
    const DiscImage* disc_;
    const DiscFileIndex* index_;
    std::map<std::pair<s32, bool>, std::optional<SpriteFile>> files_;
};

} // namespace corvath
