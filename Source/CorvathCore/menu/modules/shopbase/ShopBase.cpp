// The shop base's construction and its look-ups of items: records, names, prices and who wears what.
#include "menu/modules/shopbase/ShopBase.h"

#include "base/ByteReader.h"
#include "kernel/state/CharacterRecord.h"
#include "kernel/state/GameState.h"
#include "menufiles/MenuFiles.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kFirstUpperWeapon = 50;
constexpr u16 kBlankCode = 195;
constexpr u16 kFirstDigitCode = 16;

// The fields of the three kinds' 16-byte records that the shops read. A field that a short record lacks reads 0.
constexpr size_t kEquipMaskAt = 0;
// A weapon's price is the u16 at bytes 4 and 5 of its record, that of the other two kinds at bytes
// 2 and 3, so a price can't be read without the record's kind.
constexpr size_t kWeaponPriceAt = 4;
constexpr size_t kOtherPriceAt = 2;

// The kernel's name tables of the three kinds.
constexpr std::array<u32, 3> kNameTables{23, 17, 22};

/// The u16 at `at`, or 0 when the record does not hold it whole.
u16 fieldOf(ByteSpan record, size_t at)
{
    // Both bytes must be there: a 5-byte record asked for offset 4 gives 0, not half a price. The
    // empty record that `itemRecord` returns without menu files therefore costs 0 and fits nobody.
    if (record.size() < at + 2)
        return 0;
    return ByteReader(record, at).read<u16>();
}

VramImage blankImage(s16 x, s16 y, s16 width, s16 height)
{
    VramImage image;
    image.rect = {x, y, width, height};
    image.pixels.assign(image.rect.area(), 0);
    return image;
}

} // namespace

InventoryKind inventoryOfKind(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Weapon: return InventoryKind::Weapons;
    case ItemKind::Accessory: return InventoryKind::Accessories;
    case ItemKind::Item: return InventoryKind::Items;
    }
    return InventoryKind::Items;
}

std::array<u8, 5> weaponSlotsBelow50(const CharacterRecord& record)
{
    return {record.weaponIndex, record.carried107[0], record.carried107[1], record.carried107[2], record.carried107[3]};
}

std::array<u8, 5> weaponSlotsFrom50(const CharacterRecord& record)
{
    return {record.firstPairedWeaponIndex, record.carried112[0], record.carried112[1], record.secondPairedWeaponIndex,
            record.carried115};
}

// 120 gives 195, 195, 17, 18, 16: two blanks, then the digits. 123456 loses its first digit, since
// 123456 / 10000 % 10 is 2.
std::array<u16, 5> numberToTextCodes(u32 number)
{
    std::array<u16, 5> codes{};
    bool leading = true;
    u32 divisor = 10000;
    for (size_t k = 0; k < codes.size(); ++k, divisor /= 10) {
        const u32 digit = number / divisor % 10;
        // Zeros stay blank until the first other digit. The last place is exempt, so 0 still shows
        // as one digit after four blanks.
        leading = leading && digit == 0 && k + 1 < codes.size();
        codes[k] = leading ? kBlankCode : static_cast<u16>(kFirstDigitCode + digit);
    }
    return codes;
}

// The description image gets its place in VRAM here once; the drawing helpers change only its
// pixels, while they move the shared medium text image for each use.
ShopBase::ShopBase(const MenuServices& services, const MenuRequest& request, u16 window4Width)
    : MenuModule(services, request), window4Width(window4Width), descriptionImage(blankImage(320, 78, 60, 13))
{
    for (ListRow& row : rows) {
        row.name.front.setColour(kNeutralColour);
        row.number.front.setColour(kNeutralColour);
    }
    listPointer.quad.setColour(kNeutralColour);
    scrollThumb.setColour(kNeutralColour);
    moneyLine.setColour(kNeutralColour);
}

// The sprite lists and text images are members, released before the module base's own.
ShopBase::~ShopBase() = default;

// The face row, the wearers and `equippedMask` read these flags, so this must run before them.
// Without a game state the flags are all cleared.
void ShopBase::findPresentCharacters()
{
    const GameState* game = services.gameState;
    const u16 mask = game ? game->joinedCharacters() & game->availableCharacters() : 0;
    for (size_t c = 0; c < present.size(); ++c)
        present[c] = c < kCharacterCount ? (mask >> c) & 1 : 0;
}

// The index in the result is the face position, the value the character: with 0, 2 and 3 present,
// character 2 stands at position 1.
std::vector<u8> ShopBase::presentCharacters(size_t limit) const
{
    std::vector<u8> characters;
    for (u8 c = 0; c < kCharacterCount && characters.size() < limit; ++c) {
        if (present[c])
            characters.push_back(c);
    }
    return characters;
}

ByteSpan ShopBase::itemRecord(u8 id, ItemKind kind) const
{
    if (!menuFiles)
        return {};
    switch (kind) {
    case ItemKind::Weapon: return menuFiles->equipment.weapon(id);
    case ItemKind::Accessory: return menuFiles->equipment.accessory(id);
    case ItemKind::Item: return menuFiles->item(id);
    }
    return {};
}

ByteSpan ShopBase::itemName(u8 id, ItemKind kind) const
{
    const KernelNameTables* names = services.text.nameTables;
    // The kind's numeric value is the index, so `kNameTables` must keep the order in which
    // `ItemKind` declares its kinds.
    return names ? names->message(kNameTables[static_cast<size_t>(kind)], id) : ByteSpan{};
}

u16 ShopBase::priceOf(ByteSpan record, ItemKind kind)
{
    return fieldOf(record, kind == ItemKind::Weapon ? kWeaponPriceAt : kOtherPriceAt);
}

u16 ShopBase::equipMaskOf(ByteSpan record, ItemKind kind)
{
    return kind == ItemKind::Item ? 0 : fieldOf(record, kEquipMaskAt);
}

u16 ShopBase::equippedMask(u8 id, ItemKind kind) const
{
    const GameState* game = services.gameState;
    // Id 0 must stop here, since the searches below would match it with a slot that holds 0.
    if (kind == ItemKind::Item || id == 0 || !game)
        return 0;
    u16 mask = 0;
    for (u8 c = 0; c < kCharacterCount; ++c) {
        if (!present[c])
            continue;
        const CharacterRecord& record = game->character(c);
        bool wears = false;
        if (kind == ItemKind::Accessory) {
            wears = std::ranges::find(record.accessoryIndices, id) != record.accessoryIndices.end();
        } else {
            // Only the half of the slots that can hold this id is searched, so id 50 is looked for
            // in the upper five alone.
            const std::array<u8, 5> slots =
                id < kFirstUpperWeapon ? weaponSlotsBelow50(record) : weaponSlotsFrom50(record);
            wears = std::ranges::find(slots, id) != slots.end();
        }
        // The bit is the character's number, not the face position: wearers 1 and 4 give 18.
        if (wears)
            mask = static_cast<u16>(mask | 1u << c);
    }
    return mask;
}

} // namespace corvath
