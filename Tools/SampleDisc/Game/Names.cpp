// The names that the sample game's messages insert, and the glyph map.
#include "Game/Names.h"

#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/MessageWriter.h"
#include "text/TextAssets.h"
#include "text/codec/GameText.h"

namespace sample {

std::vector<GlyphCode> makeGlyphMap()
{
    std::vector<GlyphCode> map;
    for (const char* digits : {"0123456789-+", "０１２３４５６７８９－＋"}) {
        const std::vector<GlyphCode> set = listGlyphCodes(gameText(digits));
        map.insert(map.end(), set.begin(), set.end());
        map.resize(map.size() + kGlyphMapDigitSetSize - set.size());
    }
    for (GlyphCode glyph = kFirstGlyph; glyph <= kLastAsciiGlyph; ++glyph)
        map.push_back(glyph);
    return map;
}

namespace {

/// The keeper's plan takes the number of the item that shows the garden's plan.
std::vector<Message> itemNames()
{
    constexpr size_t kGardenPlanItem = 97;
    std::vector<Message> names{"", "Mint Tonic", "Honey Cake", "Lamp Oil", "Brass Key"};
    names.resize(kGardenPlanItem, "");
    names.push_back("Valley Plan");
    return names;
}

/// The battle HUD's digits, then the captions its menus and result screen type once: entries 10 to 20 in one
/// plane of their cells and 21 to 31 in the other.
std::vector<Message> hudDigitsAndCaptions()
{
    return {"0",  "1",  "2",        "3",    "4",   "5",   "6",   "7",    "8",    "9",     "Back",
            "EP", "Lv", "HP",       "Cost", "Use", "All", "One", "Self", "Foe",  "Found", "Gold",
            "EP", "Lv", "learned!", "Hit",  "Atk", "Def", "Mag", "Aid",  "Fuel", "Ammo"};
}

} // namespace

void addNames(DiscBuilder& disc)
{
    // Item 0 of every kind is "no item".
    const std::map<s32, std::vector<Message>> tables = {
        {kAccessoryNameTable, {"", "Wool Scarf", "Copper Ring", "Lucky Pebble"}},
        {kDigitNameTable, hudDigitsAndCaptions()},
        {kItemNameTable, itemNames()},
        {kWeaponNameTable, {"", "Ash Staff", "Boat Hook", "Sling"}},
        {kFallbackNameTable, {"Nobody"}},
        {kButtonNameTable, {"{Cross}", "{Circle}", "{Square}", "{Triangle}", "L1", "R1", "L2", "R2"}},
        {kGearPartNameTable, {"", "Spare Boiler", "Oak Plating"}},
        {kGearWeaponNameTable, {"", "Pile Driver", "Anchor Chain"}},
    };
    disc.addFile(1, kNameTablesFile, packLzss(writeNameTables(tables, makeGlyphMap())));
}

} // namespace sample
