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

void addNames(DiscBuilder& disc)
{
    // Item 0 of every kind is "no item".
    const std::map<s32, std::vector<Message>> tables = {
        {kAccessoryNameTable, {"", "Wool Scarf", "Copper Ring", "Lucky Pebble"}},
        {kItemNameTable, {"", "Mint Tonic", "Honey Cake", "Lamp Oil", "Brass Key"}},
        {kWeaponNameTable, {"", "Ash Staff", "Boat Hook", "Sling"}},
        {kFallbackNameTable, {"Nobody"}},
        {kButtonNameTable, {"{Cross}", "{Circle}", "{Square}", "{Triangle}", "L1", "R1", "L2", "R2"}},
        {kGearPartNameTable, {"", "Spare Boiler", "Oak Plating"}},
        {kGearWeaponNameTable, {"", "Pile Driver", "Anchor Chain"}},
    };
    disc.addFile(1, kNameTablesFile, packLzss(writeNameTables(tables, makeGlyphMap())));
}

} // namespace sample
