/*
 * Replaces parts of the Menu's texts with the player's overrides and reads the save place names
 * out of the main program. The prompts and the help tables take the same route: an id selects the
 * override, and the bytes and their parsed table are replaced together or not at all. The place
 * names are read separately, into copies that no longer need the program's bytes.
 */
#include "menufiles/MenuTexts.h"

#include "base/ByteReader.h"
#include "menufiles/MenuFiles.h"
#include "text/overrides/OverriddenTable.h"

#include <algorithm>

namespace corvath {

namespace {

struct HelpTable {
    u32 section;
    std::string_view title;
};

// A row's position is the `table` index used throughout and also picks the entry of
// `helpTextBytes` and `helpTexts`, so reordering rows here would pair ids with the wrong texts.
// The override ids carry the section instead: index 0 gives "menu-help/15".
constexpr std::array<HelpTable, kHelpTableCount> kHelpTables{{
    {15, "the items' descriptions"},        {16, "the characters' abilities' help"},
    {21, "a gear's abilities' help"},       {22, "a gear's own abilities' help"},
    {53, "the weapons' descriptions"},      {54, "the accessories' descriptions"},
    {55, "the gear weapons' descriptions"}, {56, "the gear parts' descriptions"},
    {40, "the weapon shop's lines"},        {41, "the accessory shop's lines"},
    {42, "the item shop's lines"},          {51, "the gear shop's weapons"},
    {52, "the gear shop's parts"},          {48, "the gear shop's armors"},
    {49, "the gear shop's frames"},         {50, "the gear shop's engines"},
    {45, "the gears' armors' names"},       {46, "the gears' frames' names"},
    {47, "the gears' engines' names"},
}};

// Where the main program keeps the place names: 68 keys, 68 offsets, and the texts they point into.
constexpr size_t kPlaceNameCount = 68;
// The three runs touch: 154408 + 68 * 2 = 154544, and 136 bytes more give 154680. One size check
// against `kPlaceTexts` therefore covers each key and offset read.
constexpr size_t kPlaceKeys = 154408;
constexpr size_t kPlaceOffsets = 154544;
constexpr size_t kPlaceTexts = 154680;

/// Replaces the table when an override applies; a replacement that does not parse leaves the disc's.
void overrideTable(const DiscImage& disc, std::string_view id, Bytes& bytes, MessageTable& view)
{
    std::optional<AppliedTable> applied = overrideMessageTable(disc, id, bytes, OverrideMode::Fixed);
    if (!applied)
        return;
    // A trial parse, so that the caller's bytes and table are still untouched if it fails. The
    // parse after the move reads the bytes in their final place, so the table cannot depend on
    // `applied`, which ends with this function.
    Result<MessageTable> parsed = parseMessageTable(applied->bytes);
    if (parsed.failed())
        return;
    bytes = std::move(applied->bytes);
    view = *parseMessageTable(bytes);
}

} // namespace

u32 menuHelpSection(size_t table)
{
    return kHelpTables[table].section;
}

std::string_view menuHelpTitle(size_t table)
{
    return kHelpTables[table].title;
}

std::string menuHelpTextId(size_t table)
{
    return concat(kMenuHelpTextIdPrefix, menuHelpSection(table));
}

std::vector<SavePlaceName> readSavePlaceNames(ByteSpan mainModule)
{
    if (mainModule.size() < kPlaceTexts)
        return {};
    std::vector<SavePlaceName> names;
    for (size_t k = 0; k < kPlaceNameCount; ++k) {
        const u16 key = loadAt<u16>(mainModule, kPlaceKeys + 2 * k);
        const size_t start =
            std::min<size_t>(kPlaceTexts + loadAt<u16>(mainModule, kPlaceOffsets + 2 * k), mainModule.size());
        // `start` was limited to the program's size, so an offset past the end searches an empty
        // range and gives the empty result.
        const auto zero = std::find(mainModule.begin() + static_cast<ptrdiff_t>(start), mainModule.end(), u8{0});
        if (zero == mainModule.end())
            return {};
        names.push_back({key, Bytes(mainModule.begin() + static_cast<ptrdiff_t>(start), zero + 1)});
    }
    return names;
}

// Scans in stored order. With keys 10 and 20, value 10 gives the name of key 20, and value 20
// wraps round to the first. The span points into `names`, which must outlive it.
std::optional<ByteSpan> findSavePlaceName(std::span<const SavePlaceName> names, u16 value)
{
    if (names.empty())
        return std::nullopt;
    const auto above = std::ranges::find_if(names, [&](const SavePlaceName& name) { return name.key > value; });
    return ByteSpan(above == names.end() ? names.front().text : above->text);
}

void applyMenuTextOverrides(MenuFiles& files, const DiscImage& disc)
{
    overrideTable(disc, kMenuPromptsTextId, files.promptBytes, files.prompts);
    for (size_t table = 0; table < kHelpTableCount; ++table)
        overrideTable(disc, menuHelpTextId(table), files.helpTextBytes[table], files.helpTexts[table]);
}

} // namespace corvath
