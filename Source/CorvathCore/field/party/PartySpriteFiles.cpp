/*
 * Fetches the sprite files of the party's slots and works out which file a character needs, on
 * foot or in a gear. Preparing starts from the game's party: it settles a number for each member,
 * then has each file found in the index, read, unpacked and parsed into its slot. Reloading takes
 * ready numbers instead and skips the party. The mode kept with the slots makes a second
 * preparation in the same mode do nothing, so a caller whose party has changed must reset it
 * first.
 */
#include "field/party/PartySpriteFiles.h"

#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "field/map/FieldArchive.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

// Sprite numbers count from this file of the directory, so number 0 is file 5 and number 16 is
// file 21.
constexpr s32 kFirstSpriteFile = 5;
constexpr u32 kFirstGearSprite = 16;

/// The last two characters are later forms of earlier ones.
constexpr std::array<u8, 11> kCharacterSprites{0, 1, 2, 3, 4, 5, 6, 7, 8, 2, 6};

} // namespace

Outcome loadPartySpriteFile(PartySpriteFiles& files, u32 slot, s32 number)
{
    const s32 file = number + kFirstSpriteFile;
    const std::string name = concat("the party's sprite file ", kFieldDirectory, "/", file);
    const DiscFileRecord* record = files.fileIndex.find(kFieldDirectory, file);
    if (!record)
        return failure(name, " is not in the file index");
    CORVATH_TRY(packed, files.disc.readFile(*record));
    CORVATH_TRY(unpacked, decodeLzss(packed).withContext(name));
    if (unpacked.size() > kPartySpriteBufferSize)
        return failure(name, " unpacks past its buffer");

    // The game unpacks over the slot's last file, and a script that reads past the new one's end finds the old.
    Bytes buffer = files.slots[slot].bytes;
    // An empty slot becomes a buffer of zeroes here, while a filled one keeps its bytes. The size
    // check above ensures that the copy fits.
    buffer.resize(kPartySpriteBufferSize);
    std::ranges::copy(unpacked, buffer.begin());
    CORVATH_ASSIGN(files.slots[slot], readSpriteFile(buffer).withContext(name));
    return {};
}

Outcome preparePartySpriteFiles(PartySpriteFiles& files, bool inGears, const GameState& game, PartySlots& characters)
{
    const PartySpriteMode mode = inGears ? PartySpriteMode::InGears : PartySpriteMode::OnFoot;
    if (files.mode == mode)
        return {};

    // The copy closes gaps: a party of 2, none, 5 gives the slots 2, 5, none, and `members` is 2.
    characters.fill(kNoCharacter);
    const auto members = static_cast<u32>(std::ranges::remove_copy(game.party(), characters.begin(), kNoCharacter).out -
                                          characters.begin());
    // All numbers are settled before any file is read, so a missing gear byte leaves the slots'
    // files and the mode as they were.
    for (u32 slot = 0; slot < members; ++slot) {
        const auto number = characterOrGearSprite(game, characters[slot], inGears);
        if (!number)
            return failure("character ", characters[slot], " has no gear byte in the game state");
        files.fileNumbers[slot] = static_cast<s32>(*number);
    }
    files.mode = mode;
    for (u32 slot = 0; slot < members; ++slot)
        CORVATH_CHECK(loadPartySpriteFile(files, slot, files.fileNumbers[slot]));
    return {};
}

Outcome reloadPartySpriteFiles(PartySpriteFiles& files, const std::array<s32, kPartySize>& numbers)
{
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        files.fileNumbers[slot] = numbers[slot];
        // Emptying the slot matters twice: a slot without a sprite ends up with no bytes, and a
        // shorter file is followed by zeroes instead of the old file's rest.
        files.slots[slot] = {};
        if (numbers[slot] != kNoPartySprite)
            CORVATH_CHECK(loadPartySpriteFile(files, slot, numbers[slot]));
    }
    return {};
}

void copyPartySpriteSlot(PartySpriteFiles& files, u32 from, u32 to)
{
    files.slots[to] = files.slots[from];
    files.fileNumbers[to] = files.fileNumbers[from];
}

// Character 9 shares the sprite of character 2, so with a base of 20 both give 22. From 11 on
// there is none.
std::optional<u32> characterSpriteNumber(u32 character, u32 base)
{
    if (character >= kCharacterSprites.size())
        return std::nullopt;
    return base + kCharacterSprites[character];
}

// On foot the number is the character's own, without the sharing of `characterSpriteNumber`:
// character 9 reads file 14. Gear 3 gives number 19, and a character without a gear gets the
// number of gear 0.
std::optional<u32> characterOrGearSprite(const GameState& game, u32 character, bool inGears)
{
    if (!inGears)
        return character;
    const auto gear = game.gearOfCharacter(character);
    if (!gear)
        return std::nullopt;
    return kFirstGearSprite + (*gear == kNoGear ? 0 : *gear);
}

} // namespace corvath
