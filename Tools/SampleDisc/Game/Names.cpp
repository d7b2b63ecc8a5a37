// The names that the sample game's messages insert, and the glyph map.
#include "Game/Names.h"

#include "Game/ItemNumbers.h"

#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/MessageWriter.h"
#include "text/TextAssets.h"
#include "text/codec/GameText.h"

namespace sample {

std::vector<GlyphCode> makeGlyphMap()
{
    // Both digit sets are the narrow digits: the Menu writes its numbers from the second set into columns as wide as
    // eight pixels to a digit (a shop's price runs from x 140 up to the cart's mark at 180).
    std::vector<GlyphCode> map;
    for (const char* digits : {"0123456789-+", "0123456789-+"}) {
        const std::vector<GlyphCode> set = listGlyphCodes(gameText(digits));
        map.insert(map.end(), set.begin(), set.end());
        map.resize(map.size() + kGlyphMapDigitSetSize - set.size());
    }
    for (GlyphCode glyph = kFirstGlyph; glyph <= kLastAsciiGlyph; ++glyph)
        map.push_back(glyph);
    // The Menu writes its numbers' leading blanks with this entry.
    constexpr size_t kBlankEntry = 195;
    map.resize(kBlankEntry + 1);
    map[kBlankEntry] = listGlyphCodes(gameText(" ")).front();
    // Enter Name's end cell shows the font's marker.
    constexpr size_t kEndEntry = 31;
    constexpr GlyphCode kMarkerGlyph = 0x82;
    map[kEndEntry] = kMarkerGlyph;
    return map;
}

namespace {

constexpr s32 kEtherNameTable = 20;
constexpr s32 kGearEtherNameTable = 48;
constexpr s32 kSpecialNameTable = 52;
/// The moves of a friend's gear, by his character number from this table: the daravuvads its combos end in, which
/// the combo row names as the next steps of a gear's attack.
constexpr s32 kFirstGearMoveTable = 28;

/// The lamp oil and the key are for the field alone, and the keeper's plan takes the number of the item that shows
/// the garden's plan.
std::vector<Message> itemNames()
{
    constexpr size_t kGardenPlanItem = 97;
    std::vector<Message> names{"", "Mint Tonic", "Honey Cake"};
    names.resize(kLampOilItem, "");
    names.push_back("Lamp Oil");
    names.resize(kBrassKeyItem, "");
    names.push_back("Brass Key");
    names.resize(kGardenPlanItem, "");
    names.push_back("Valley Plan");
    return names;
}

/// Bram's bolts take the numbers of ammunition, from 50.
std::vector<Message> weaponNames()
{
    constexpr size_t kFirstAmmunition = 50;
    std::vector<Message> names{"", "Ash Staff", "Boat Hook", "Sling", "Oak Club", "Reed Bow", "Crossbow", "Arbalest"};
    names.resize(kFirstAmmunition, "");
    names.push_back("Iron Bolts");
    names.push_back("Fire Bolts");
    return names;
}

/// The battle HUD's digits, then the captions its menus and result screen type once: entries 10 to 20 in one
/// plane of their cells and 21 to 31 in the other. Beside the chosen item, ether or special the lists show two of
/// them by its record's kind word: entry 17, 18 or 19 by its bits 12 and 14 and entry 22, 23 or 31 by its low bits.
/// For an item that word is whom it aims at (bit 12 the foes, bit 14 oneself; a low bits' group of 0 one, 1 the
/// whole side, 2 those standing together), but for an ether or a special the same bits say other things, so the
/// captions that every one of the sample's ethers and items shows are a blank (a space: an empty entry is a missing
/// one, which stops the HUD), and the help line says whom it is for.
/// Entry 15 names the ether list's footer, the member's EP over his most.
std::vector<Message> hudDigitsAndCaptions()
{
    return {"0",  "1",  "2",        "3",    "4",   "5",   "6",   "7",   "8",    "9",     "Back",
            "EP", "Lv", "HP",       "Cost", "EP",  "All", "Foe", " ",   "Self", "Found", "Gold",
            " ",  " ",  "learned!", "Hit",  "Atk", "Def", "Mag", "Aid", "Fuel", "Row"};
}

/// Sixteen names for each friend, by his character number: his ethers, and his gear's.
std::vector<Message> etherNames(const std::vector<std::vector<Message>>& byCharacter)
{
    std::vector<Message> names;
    for (const std::vector<Message>& own : byCharacter) {
        std::vector<Message> sixteen = own;
        sixteen.resize(16, "");
        names.insert(names.end(), sixteen.begin(), sixteen.end());
    }
    return names;
}

} // namespace

void addNames(DiscBuilder& disc)
{
    // Item 0 of every kind is "no item".
    const std::map<s32, std::vector<Message>> tables = {
        {kAccessoryNameTable, {"", "Wool Scarf", "Copper Ring", "Lucky Pebble"}},
        {kDigitNameTable, hudDigitsAndCaptions()},
        {kItemNameTable, itemNames()},
        {kWeaponNameTable, weaponNames()},
        {kFallbackNameTable, {"Nobody"}},
        {kButtonNameTable, {"{Cross}", "{Circle}", "{Square}", "{Triangle}", "L1", "R1", "L2", "R2"}},
        {kGearPartNameTable, {"", "Spare Boiler", "Oak Plating"}},
        {kGearWeaponNameTable, {"", "Pile Driver", "Anchor Chain"}},
        // Each friend's own moves: the daravuvads his combos end in, which his name table holds.
        {0, {"Whirl Cut", "Rising Edge", "Falling Star"}},
        {1, {"Boat Swing", "Hook Pull", "Tide Slam"}},
        {2, {"Pebble Rain", "Skip Shot", "Wind Stone"}},
        {4, {"Bolt Volley", "Pin Shot", "Iron Rain"}},
        // Bram, character 4, learns his two after his first battle.
        {kEtherNameTable,
         etherNames(
             {{"Ember", "Mend"}, {"Stone Skin", "Rally"}, {"Frost", "Soothe", "Gust"}, {}, {"Spark Bolt", "Salve"}})},
        {kGearEtherNameTable, etherNames({{"Flare", "Patch"}, {}, {}})},
        {kFirstGearMoveTable,
         {"Iron Jab", "Hammer", "Twin Strike", "Quake", "Rush", "Crusher", "Iron Storm", "Finale"}},
        {kFirstGearMoveTable + 1, {"Hook Jab", "Anchor", "Undertow", "Breaker"}},
        {kFirstGearMoveTable + 2, {"Sling Jab", "Gust", "Squall", "Tempest"}},
        // The guardian's four specials; the first is the repair that the Menu offers.
        {kSpecialNameTable, {"Repair", "Steam Vent", "Bulwark", "Overdrive"}},
    };
    disc.addFile(1, kNameTablesFile, packLzss(writeNameTables(tables, makeGlyphMap())));
}

} // namespace sample
