// The sprite files of the three party slots, which no map carries: the members' own, or those of their gears.
#pragma once

#include "graphics/sprite/SpriteFile.h"
#include "kernel/state/StateBlock.h"

namespace corvath {

class GameState;
struct DiscFileIndex;
struct DiscImage;
struct FieldState;

inline constexpr s32 kNoPartySprite = 255;
inline constexpr size_t kPartySpriteBufferSize = 81920;

enum class PartySpriteMode : u8 { NotPrepared, OnFoot, InGears };

/// The Field program owns it and lends it to each map.
class PartySpriteFiles {
public:
    PartySpriteFiles(const DiscImage& image, const DiscFileIndex& index) : disc(image), fileIndex(index) {}

    const DiscImage& disc;
    const DiscFileIndex& fileIndex;
    std::array<SpriteFile, kPartySize> slots;
    std::array<s32, kPartySize> fileNumbers{kNoPartySprite, kNoPartySprite, kNoPartySprite};
    PartySpriteMode mode = PartySpriteMode::NotPrepared;
};

/// Leaves `fileNumbers` alone.
Outcome loadPartySpriteFile(PartySpriteFiles& files, u32 slot, s32 number);

/// Reads the files of the game's party and says who that is, unless they are prepared in that mode already.
Outcome preparePartySpriteFiles(PartySpriteFiles& files, bool inGears, const GameState& game, PartySlots& characters);
Outcome reloadPartySpriteFiles(PartySpriteFiles& files, const std::array<s32, kPartySize>& numbers);
void copyPartySpriteSlot(PartySpriteFiles& files, u32 from, u32 to);

/// The map sprite of a character, on a map whose pilots' sprites start at `base`.
std::optional<u32> characterSpriteNumber(u32 character, u32 base);
/// The number of his party sprite file.
std::optional<u32> characterOrGearSprite(const GameState& game, u32 character, bool inGears);

/// After the Menu: gives the actors of the slots that changed hands their new sprites.
Outcome refreshPartySprites(FieldState& state);

} // namespace corvath
