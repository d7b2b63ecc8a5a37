// The Menu's files besides its pictures: the game's data file (directory 16, file 2) and the programs of the main
// Menu and of the four Menu modules (files 5, 6, 8, 9 and 10), whose tables lie at fixed places.
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/MessageWriter.h"
#include "Game/GearShopSample.h"
#include "Game/GrowthTable.h"
#include "Game/ItemNumbers.h"
#include "Game/MenuSample.h"
#include "Game/ModulesSample.h"
#include "Game/ShopSample.h"
#include "Game/StoryFlags.h"
#include "base/ByteWriter.h"
#include "menu/main/status/PageLayout.h"

#include <tuple>

#include <algorithm>
#include <map>

namespace sample {

namespace {

using namespace menu_sample;

constexpr u32 kMenuFilesDirectory = 16;
constexpr u32 kDataSectionCount = 56;
constexpr u32 kGearCount = 20;
constexpr u32 kGearItemCount = 32;
/// The items that the Menu's records and help describe, reaching past those for the field alone.
constexpr u32 kDescribedItems = 64;
constexpr u32 kPartEntries = 8;

// The main Menu's program: where its tables lie, and how long it is before its place names' texts.
constexpr u32 kPilots = 149512;
constexpr u32 kCursorX = 150016;
constexpr u32 kCursorY = 150060;
constexpr u32 kMainEntries = 151964;
constexpr u32 kStartEntries = 152020;
constexpr u32 kLabelPlacements = 152044;
constexpr u32 kPartyPanelTexts = 152872;
constexpr u32 kStartScreenTexts = 152880;
constexpr u32 kSavesCommandTexts = 152892;
constexpr u32 kSettingChoiceTexts = 152948;
constexpr u32 kNameRowX = 152952;
constexpr u32 kNameRowY = 153028;
constexpr u32 kCornerMarkers = 150104;
constexpr u32 kPanelDecorationX = 150136;
constexpr u32 kPanelDecorationY = 150216;
constexpr u32 kPanelFieldOffsets = 150296;
constexpr u32 kMainEntryHelpLabels = 151140;
constexpr u32 kStartEntryHelpLabels = 151172;
constexpr u32 kPanelDecorationFrames = 152396;
constexpr u32 kCommandPages = 150368;
constexpr u32 kSaveEntryPlaces = 149652;
constexpr u32 kSavePositionEntry = 149532;
constexpr u32 kDetailDecorationFrames = 152724;
constexpr u32 kDetailDecorationPlaces = 151448;
constexpr u32 kDetailPortraits = 151556;
constexpr u32 kDetailPlayTime = 151520;
constexpr u32 kDetailTitle = 151628;
constexpr u32 kEtherEntryBits = 149192;
constexpr u32 kEtherListWidth = 149384;
constexpr u32 kEtherDetailX = 149396;
constexpr u32 kEtherDetailWidth = 149408;
constexpr u32 kMenuEtherMasks = 149488;
constexpr u32 kEtherNumberX = 151004;
constexpr u32 kEtherNumberY = 151060;
constexpr u32 kItemLabelPlaces = 151236;
constexpr u32 kEtherLabelX = 151272;
constexpr u32 kEtherPointLabelX = 151296;
constexpr u32 kFuelLabelX = 151328;
constexpr u32 kEtherLabelY = 151336;
constexpr u32 kEtherPointLabelY = 151340;
constexpr u32 kEtherLabelTexts = 152904;
constexpr u32 kPlaceKeys = 154408;
constexpr u32 kPlaceOffsets = 154544;
constexpr u32 kPlaceTexts = 154680;
constexpr size_t kPlaceNames = 68;

Bytes records(u32 count, u32 size, u8 fill = 0)
{
    return Bytes(static_cast<size_t>(count) * size, fill);
}

Bytes helpTable(std::string_view what, u32 count)
{
    std::vector<Message> lines;
    for (u32 n = 0; n < count; ++n)
        lines.emplace_back(std::string(what) + " " + std::to_string(n + 1) + ".");
    return writeMessageTable(lines);
}

/// A part table's entries: the first table gives the guardian's 900 hit points, the third its 240 fuel, and the
/// fourth's first entry is a part of type 5, a crew's kit, which lets the pilot repair his gear. Every gear may fit
/// every part, and each better part costs more at the gear shop. The first two tables reach the parts that every
/// battle early in the story fits to gears 13 and 15 (first part 88, second part 40), which a save made after a
/// battle names.
Bytes partTable(u32 table)
{
    constexpr std::array<u32, 4> kEntrySizes{24, 20, 16, 28};
    constexpr std::array<u32, 4> kEntries{89, 41, kPartEntries, kPartEntries};
    constexpr std::array<u32, 4> kPriceAt{10, 4, 10, 4};
    constexpr std::array<u16, 4> kFirstPrice{40, 30, 30, 20};
    constexpr std::array<u16, 4> kPriceStep{30, 40, 20, 25};
    ByteWriter out;
    for (u32 entry = 0; entry < kEntries[table]; ++entry) {
        const size_t start = out.size();
        out.fill(kEntrySizes[table]);
        out.writeAt<u32>(start, 0xFFFFF);
        out.writeAt<u16>(start + kPriceAt[table], static_cast<u16>(kFirstPrice[table] + kPriceStep[table] * entry));
        if (table == 0)
            out.writeAt<u32>(start + 4, 900 + 100 * entry);
        if (table == 2)
            out.writeAt<u16>(start + 6, static_cast<u16>(240 + 20 * entry));
        if (table == 3 && entry == 0) {
            out.writeAt<u8>(start + 21, 5);
            out.writeAt<u16>(start + 22, 1);
        }
    }
    return out.take();
}

/// The items: a tonic that heals one friend 100, a cake that heals everyone 50, lamp oil for the field's lamps and
/// the keys, which the Menu cannot use and the shop does not buy. An item's bytes 2 and 3 are its price, 4 and 5 say
/// whom it is for (bit 0: everyone), byte 6 where it can be used (bit 7: the Menu; bit 4: it cannot be sold), byte 8
/// how much, bytes 10 and 11 what it restores (bit 15: hit points).
Bytes itemRecords()
{
    constexpr u8 kInMenu = 0x80;
    constexpr u8 kFieldOnly = 0x40;
    constexpr u8 kCannotBeSold = 0x10;
    constexpr u16 kRestoresHp = 0x8000;
    ByteWriter out;
    out.fill(16 * kDescribedItems);
    const auto item = [&](u32 id, u16 price, u16 whom, u8 where, u8 amount, u16 restores) {
        out.writeAt<u16>(16 * id + 2, price);
        out.writeAt<u16>(16 * id + 4, whom);
        out.writeAt<u8>(16 * id + 6, where);
        out.writeAt<u8>(16 * id + 8, amount);
        out.writeAt<u16>(16 * id + 10, restores);
    };
    item(1, 101, 0, kInMenu, 2, kRestoresHp);
    item(2, 20, 1, kInMenu, 1, kRestoresHp);
    item(kLampOilItem, 40, 0, kFieldOnly, 0, 0);
    item(kBrassKeyItem, 0, 0, kCannotBeSold, 0, 0);
    return out.take();
}

/// The buttons of each friend's first three daravuvads, as the Daravuvad list shows them.
constexpr u8 kNoButton = 255;
constexpr std::array<std::array<u8, 5>, 3> kDaravuvadButtons{{
    {kFirstButtonIcon + 2, kFirstButtonIcon + 2, kFirstButtonIcon + 3, kNoButton, kNoButton},
    {kFirstButtonIcon + 3, kFirstButtonIcon + 2, kFirstButtonIcon, kNoButton, kNoButton},
    {kFirstButtonIcon + 2, kFirstButtonIcon + 3, kFirstButtonIcon + 3, kFirstButtonIcon + 1, kNoButton},
}};

/// A friend's commands: his battle moves first, then from byte 880 his sixteen ethers of 40 bytes: bytes 0 and 1
/// whom it is for (bit 0: one friend) and its kind (bit 12 harms, bit 14 guards), byte 17 its power, byte 19 its
/// cost. Wren's Mend and Isa's Soothe heal; Ember, Frost and Stone Skin are for battles.
Bytes commandSection(u32 character)
{
    struct Ether {
        u32 row;
        u16 attributes;
        u8 power, cost;
    };
    constexpr u16 kOne = 0x0001, kHarms = 0x1000, kGuards = 0x4000;
    const std::array<std::vector<Ether>, 3> ethers{{
        {{0, kHarms | kOne, 6, 4}, {1, kOne, 4, 3}},
        {{0, kGuards | kOne, 0, 5}, {1, 0, 0, 6}},
        {{0, kHarms | kOne, 7, 5}, {1, 0, 3, 4}},
    }};
    ByteWriter out;
    out.fill(880 + 40 * 16);
    // Byte 303 of each of his first daravuvads' 40 bytes: how many buttons it takes.
    if (character < ethers.size()) {
        for (size_t row = 0; row < kDaravuvadButtons.size(); ++row)
            out.writeAt<u8>(303 + 40 * row,
                            static_cast<u8>(std::ranges::count_if(kDaravuvadButtons[row],
                                                                  [](u8 button) { return button != kNoButton; })));
    }
    if (character < ethers.size()) {
        for (const Ether& ether : ethers[character]) {
            const size_t at = 880 + 40 * ether.row;
            out.writeAt<u16>(at, ether.attributes);
            out.writeAt<u8>(at + 17, ether.power);
            out.writeAt<u8>(at + 19, ether.cost);
        }
    }
    return out.take();
}

/// A gear's commands: its battle moves, then from byte 840 its twelve gear ethers and from byte 1480 its six
/// abilities, 40 bytes each. An ability's bytes 0 and 1 say whom it is for (bit 0: one gear), bytes 36 and 37 what a
/// later one costs in fuel; the first is the repair, which the Menu prices by the gear's hit points. Only the
/// guardian has abilities.
Bytes gearCommandSection(u32 gear)
{
    constexpr size_t kAbilitiesAt = 1480;
    constexpr size_t kAbilities = 6;
    constexpr u16 kOne = 0x0001;
    if (gear != 0)
        return records(4, 40);
    ByteWriter out;
    out.fill(kAbilitiesAt + 40 * kAbilities);
    out.writeAt<u16>(kAbilitiesAt, kOne);
    return out.take();
}

/// Two lines for each of a friend's sixteen ethers, by his character number.
Bytes etherHelp()
{
    const std::array<std::array<std::string_view, 4>, 5> lines{{
        {"Burns one foe.", "For battles.", "Heals one friend.", "A little, for 3 EP."},
        {"Hardens one friend.", "For battles.", "Lifts the spirits.", "For battles."},
        {"Chills one foe.", "For battles.", "Heals everyone.", "A little, for 4 EP."},
        {},
        {"Shocks one foe.", "For battles.", "Heals one friend.", "For battles."},
    }};
    std::vector<Message> messages;
    for (const auto& own : lines) {
        for (size_t n = 0; n < 32; ++n)
            messages.emplace_back(n < own.size() ? std::string(own[n]) : std::string());
    }
    return writeMessageTable(messages);
}

/// Two lines for each of a gear's abilities, eight to a gear.
Bytes gearAbilityHelp()
{
    std::vector<Message> lines{"Mends one gear.", "Costs fuel by HP."};
    lines.resize(8, "");
    return writeMessageTable(lines);
}

Bytes itemHelp()
{
    std::vector<Message> lines{"", std::string(kMintTonicHelp), std::string(kHoneyCakeHelp)};
    lines.resize(kDescribedItems, "");
    lines[kLampOilItem] = "Keeps a lamp burning.";
    lines[kBrassKeyItem] = "Opens a village door.";
    return writeMessageTable(lines);
}

struct Arm {
    u16 wearers; ///< A bit for each character who may use it.
    u8 weaponClass;
    u8 power;
    u16 price;
};

/// The weapons: each friend's own, two more that the party carries and the spare crossbow that Bram brings; from 50
/// on, the bolts that he brings too, ammunition for a weapon of the crossbows' class.
Bytes weaponRecords()
{
    constexpr u16 kBram = 0x10;
    constexpr u8 kCrossbows = 4;
    const std::map<u8, Arm> weapons{{1, {0x1, 1, 6, 120}},
                                    {2, {0x2, 2, 8, 150}},
                                    {3, {0x4, 3, 5, 80}},
                                    {4, {0x7, 0, 9, 240}},
                                    {5, {0x4, 3, 7, 180}},
                                    {6, {kBram, kCrossbows, 7, 220}},
                                    {7, {kBram, kCrossbows, 9, 300}},
                                    {50, {kBram, kCrossbows, 2, 20}},
                                    {51, {kBram, kCrossbows, 4, 60}}};
    // Ten empty records follow the last.
    const size_t count = size_t{weapons.rbegin()->first} + 1 + 10;
    ByteWriter out;
    out.fill(16 * count);
    for (const auto& [id, arm] : weapons) {
        const size_t start = 16 * size_t{id};
        out.writeAt<u16>(start, arm.wearers);
        out.writeAt<u16>(start + 4, arm.price);
        out.writeAt<u8>(start + 6, arm.weaponClass);
        out.writeAt<u8>(start + 12, arm.power);
    }
    return out.take();
}

/// The accessories: a scarf that guards, a ring that strikes harder and a pebble that dodges; the ring and the
/// pebble are both charms, and a friend wears one charm at a time.
Bytes accessoryRecords()
{
    struct Charm {
        u8 guard, amount, raised;
        u16 exclusion;
        u16 price;
    };
    constexpr std::array<Charm, 4> kAccessories{
        {{0, 0, 0, 0, 0}, {2, 0, 0, 0, 60}, {0, 3, 0x80, 1, 200}, {0, 4, 0x02, 1, 160}}};
    ByteWriter out;
    for (const Charm& charm : kAccessories) {
        const size_t start = out.size();
        out.fill(16);
        out.writeAt<u16>(start, 0x7);
        out.writeAt<u16>(start + 2, charm.price);
        out.writeAt<u8>(start + 8, charm.guard);
        out.writeAt<u8>(start + 12, charm.amount);
        out.writeAt<u8>(start + 13, charm.raised);
        out.writeAt<u16>(start + 14, charm.exclusion);
    }
    out.fill(16 * 12);
    return out.take();
}

/// The gears' items: the guardian's pile driver and the anchor chain it may take instead.
Bytes gearItemRecords()
{
    Bytes records = Bytes(static_cast<size_t>(kGearItemCount) * 20, 0);
    for (const u32 item : {1u, 2u}) {
        records[20 * item + 4] = 0x1;                        // the guardian, gear 0
        records[20 * item + 8] = static_cast<u8>(60 * item); // the gear shop's price
        records[20 * item + 15] = 1;
    }
    return records;
}

/// Three lines of description for each item, by its number. Each gap (entry, number) lets the entries from that one
/// on stand for the items from that number on.
Bytes descriptionTable(const std::vector<std::array<std::string_view, 3>>& items,
                       const std::vector<std::pair<size_t, size_t>>& gaps = {})
{
    std::vector<Message> lines;
    for (size_t entry = 0; entry < items.size(); ++entry) {
        for (const auto& [gapEntry, number] : gaps)
            if (gapEntry == entry)
                lines.resize(3 * number, "");
        for (const std::string_view line : items[entry])
            lines.emplace_back(std::string(line));
    }
    return writeMessageTable(lines);
}

/// Sections 1 to 56. Sections 40 to 42 are both gears' commands and the shops' descriptions, so they are message
/// tables.
Bytes dataFile()
{
    std::vector<Bytes> sections(kDataSectionCount + 1);
    sections[1] = itemRecords();
    sections[2] = weaponRecords();
    sections[3] = accessoryRecords();
    for (u32 character = 0; character < 11; ++character)
        sections[4 + character] = commandSection(character);
    sections[15] = itemHelp();
    sections[16] = etherHelp();
    for (u32 table = 0; table < 4; ++table)
        sections[17 + table] = partTable(table);
    sections[21] = helpTable("A gear ability's help", 8);
    sections[22] = gearAbilityHelp();
    for (u32 gear = 0; gear < kGearCount; ++gear)
        sections[23 + gear] = gearCommandSection(gear);
    for (u32 kind = 0; kind < 3; ++kind)
        sections[40 + kind] = shopDescriptions(kind);
    sections[43] = gearItemRecords();
    sections[44] = makeGrowthTable();
    const std::array<std::string_view, 12> laterHelp{
        "An armor",
        "A frame",
        "An engine",
        "The gear shop's armor",
        "The gear shop's frame",
        "The gear shop's engine",
        "The gear shop's weapon",
        "The gear shop's part",
        "A weapon",
        "An accessory",
        "A gear weapon",
        "A gear part",
    };
    for (u32 n = 0; n < laterHelp.size(); ++n)
        sections[45 + n] = helpTable(laterHelp[n], 8);
    // The gear shop's names of the armors, frames and engines, and its descriptions of the five kinds of part.
    for (u32 kind = 0; kind < 3; ++kind)
        sections[45 + kind] = gearPartNames(kind);
    constexpr std::array<u32, 5> kDescriptionSections{48, 49, 50, 52, 51};
    for (u32 kind = 0; kind < kDescriptionSections.size(); ++kind)
        sections[kDescriptionSections[kind]] = gearPartDescriptions(kind);
    // The description lines start 8 inside their window, whose right edge the stats window's frame overlaps from 4
    // inside it: 10 letters of 8 end clear of that frame. The hero takes another name, so his staff's lines do not
    // name him.
    sections[53] = descriptionTable({{"", "", ""},
                                     {"A staff of", "ash wood.", "Power 6."},
                                     {"Tobin's", "boat hook.", "Power 8."},
                                     {"A sling of", "Isa's own.", "Power 5."},
                                     {"Oak club.", "For anyone", "Power 9."},
                                     {"A reed bow", "Steady aim", "Power 7."},
                                     {"Bram's", "crossbow.", "Power 7."},
                                     {"A heavy", "crossbow.", "Power 9."},
                                     {"Iron bolts", "for a", "crossbow."},
                                     {"Fire bolts", "for a", "crossbow."}},
                                    {{8, 50}});
    sections[54] = descriptionTable({{"", "", ""},
                                     {"A scarf of", "warm wool.", "Guard 2."},
                                     {"A copper", "ring charm", "Strike +3."},
                                     {"A lucky", "stone.", "Evade 4."}});
    sections[55] = descriptionTable({{"", "", ""}, {"A pile", "driver.", ""}, {"An anchor", "on a chain", ""}});
    sections[56] = descriptionTable(
        {{"", "", ""}, {"A boiler", "for long", "marches."}, {"Oak planks", "bolted to", "the frame."}});
    std::vector<Bytes> packed;
    for (u32 section = 1; section <= kDataSectionCount; ++section)
        packed.push_back(packLzss(sections[section]));
    return writeSectionedFile(packed);
}

struct CommandEntry {
    s32 label;
    s32 mark;
};

/// The saves page: its command pages, the cards' blocks over the details band, and the band's layout.
void addSavesPage(MemoryImage& program)
{
    std::array<std::array<u32, 8>, 15> pages{};
    for (auto& row : pages)
        row.fill(0xFFFF);
    for (const size_t row : {kLoadingSavesPage, kWritingSavesPage, kPromptSavesPage}) {
        for (u32 k = 0; k < 4; ++k) {
            pages[row][2 * k] = kSavesLabels + k;
            pages[row][2 * k + 1] = kSavesShadows + k;
        }
    }
    // Where the third entry loads, as the fourth does, it says so: both say "Load".
    pages[kLoadingSavesPage][4] = kThirdEntryLoads;
    pages[kLoadingSavesPage][5] = kThirdEntryLoadsShadow;
    // The gear screen's four entries and the status screen's three.
    for (u32 k = 0; k < 4; ++k) {
        pages[corvath::page_layout::kGearCommandRow][2 * k] = kGearPageLabels + k;
        pages[corvath::page_layout::kGearCommandRow][2 * k + 1] = kGearPageShadows + k;
    }
    for (u32 k = 0; k < 3; ++k) {
        pages[corvath::page_layout::kStatusCommandRow][2 * k] = kStatusPageLabels + k;
        pages[corvath::page_layout::kStatusCommandRow][2 * k + 1] = kStatusPageShadows + k;
    }
    program.place("the command pages", kCommandPages, pages);
    // Three rows of five blocks a card, above the details band: the question's window takes the bottom right of the
    // screen. The left card stands from x 12 and the right from x 204, clear of the page's shoulder buttons and dots
    // between them; entry 15 is each card's spare, which no position shows.
    std::array<s32, 64> blocks{};
    std::array<s32, 30> positions{};
    for (s32 card = 0; card < 2; ++card) {
        for (s32 block = 0; block < 16; ++block) {
            const size_t entry = static_cast<size_t>(16 * card + block);
            blocks[entry] = 12 + 192 * card + 20 * (block / 3);
            blocks[32 + entry] = 6 + 17 * (block % 3);
        }
        for (s32 block = 0; block < 15; ++block)
            positions[static_cast<size_t>(15 * card + block)] = 16 * card + block;
    }
    program.place("the saves blocks' places", kSaveEntryPlaces, blocks);
    program.place("the saves positions' blocks", kSavePositionEntry, positions);

    // The band: the slot and the play time on the left, the names of the members' rows after them, then a column of
    // 80 pixels for each member, the last one ending at the screen's edge: the portrait, the name beside it and under
    // the name the level, EP and HP.
    std::array<s32, 9> decorations{};
    decorations.fill(0xFFFF);
    program.place("the details' decorations", kDetailDecorationFrames, decorations);
    std::array<s32, 18> decorationPlaces{};
    decorationPlaces[0] = 106;
    decorationPlaces[9] = 81;
    program.place("the details' decorations' places", kDetailDecorationPlaces, decorationPlaces);
    program.place(
        "the details' portraits and numbers", kDetailPortraits,
        std::array<s32, 18>{80, 160, 240, 96, 96, 96, 104, 100, 0, 0, 104, 120, 134, 120, 104, 110, 126, 110});
    program.place("the details' play time", kDetailPlayTime, std::array<s32, 9>{23, 43, 0, 8, 16, 28, 36, 48, 56});
    program.place("the details' title", kDetailTitle, std::array<s32, 2>{48, 76});
}

/// The character page, its bars and names, the member cards, and the status, equipment and gear screens.
void addPageLayout(MemoryImage& program)
{
    using namespace corvath::page_layout;
    constexpr u32 kNone = 0xFFFF;
    // The page: under the portrait the level, HP and EP with their most, the experience, what is still to go and
    // the weight in tenths. A gear's page shows its HP and fuel, each with its most a line under it, the pilot's level,
    // experience and what is still to go, and the gear's power, all named in a column at the left: the Menu draws a
    // gear's figures further left than a member's, and some a line or two lower, so each of its labels has a place of
    // its own, or a frame whose letters stand off its place.
    std::array<s32, 48> page{};
    std::fill(page.begin(), page.begin() + 2 * kDecorationCount, static_cast<s32>(kNone));
    const std::array<std::pair<u16, u16>, 8> named{{{kHpRowMarks, kGearHpLabel},
                                                    {kEpRowMarks, kGearFuelLabel},
                                                    {kLevelLabel, kNone},
                                                    {kNone, kGearExperienceLabel},
                                                    {kNone, kNextLabel},
                                                    {kWeightRowMarks, kNone},
                                                    {kNone, kGearPowerLabel},
                                                    {kNone, kLevelLabel}}};
    const std::array<ScreenPoint, 8> namedAt{
        {{24, 80}, {24, 96}, {24, 66}, {4, 126}, {4, 156}, {24, 176}, {4, 184}, {4, 66}}};
    for (size_t k = 0; k < named.size(); ++k) {
        page[k] = named[k].first;
        page[kDecorationCount + k] = named[k].second;
        page[kDecorationPlaces + 2 * k] = namedAt[k].x;
        page[kDecorationPlaces + 2 * k + 1] = namedAt[k].y;
    }
    // HP, most HP, EP, most EP, the level, the experience to go, the weight, the experience. A gear's most HP and most
    // fuel come 56 to the left of a member's, a line under its figures.
    const std::array<ScreenPoint, kNumberCount> numbers{
        {{40, 80}, {88, 80}, {48, 96}, {88, 96}, {40, 66}, {48, 156}, {40, 176}, {40, 126}}};
    for (size_t k = 0; k < numbers.size(); ++k) {
        page[kNumberPlaces + 2 * k] = numbers[k].x;
        page[kNumberPlaces + 2 * k + 1] = numbers[k].y;
    }
    program.place("the character page", 152476, page);
    std::array<s32, 6> pageMarks{};
    pageMarks[kNamePlace] = 88;
    pageMarks[kNamePlace + 1] = 16;
    pageMarks[kRidingFrames] = kWalkingMarker;
    pageMarks[kRidingFrames + 1] = kRidingMarker;
    // The arrows stand at the screen's edges, clear of the frames of the windows beside them.
    pageMarks[kArrowX] = 0;
    pageMarks[kArrowX + 1] = 304 - menu_sample::kR1Beyond;
    program.place("the character page's name, markers and arrows", 151304, pageMarks);
    // The status and gear pages' row stands in the gap of the gear page's column of labels between its experience and
    // what is still to go, which the status page leaves free at the edges too. The fourth row, the Daravuvad list's, is
    // the first of the saves page's label offsets. The ether list's are under its details, in the screen's bottom
    // corners.
    program.place("the member arrows' rows", 151188, std::array<s32, kArrowRows - 1>{142, 112, 200});

    std::array<s32, 14> barLabels{};
    for (size_t k = 0; k < barLabels.size(); ++k)
        barLabels[k] = kFirstBarLabel + static_cast<s32>(k);
    program.place("the bars' labels", 152668, barLabels);
    // From the page's base, 152 on the status page and 128 beside the equipment; 38 and 144 down, so that the seven
    // rows fill the equipment screen's lower window and end above the gear page's riding markers. A bar lies on its
    // label's line of ink.
    std::array<s32, 18> bars{};
    for (size_t j = 0; j < kBarRows; ++j) {
        bars[2 * j] = -14;
        bars[2 * j + 1] = -5 + 8 * static_cast<s32>(j);
    }
    bars[kBarPlace] = 2;
    bars[kBarPlace + 1] = -2;
    bars[kBarNumberPlace] = 70;
    bars[kBarNumberPlace + 1] = -5;
    program.place("the bars' places", 150848, bars);
    // The names' rows: the status page's five, then beside the equipment's slot labels, weapons then ammunition.
    program.place("the equipment names' rows", 150920,
                  std::array<s32, 13>{118, 132, 146, 160, 174, 30, 60, 74, 88, 30, 46, 62, 78});

    // The cards, in the target window at the left, one every 56 pixels down with the marker at its right: the
    // portrait, the name beside it and under the name the level, HP and EP with their most; a gear's card has its
    // most HP under its HP.
    struct CardMark {
        u16 frame;
        ScreenPoint at;
    };
    const std::array<std::array<CardMark, 5>, 2> cardMarks{{
        {{{kLevelLabel, {72, 32}},
          {kHpLabel, {72, 44}},
          {kEpLabel, {72, 56}},
          {kSlashMark, {112, 44}},
          {kSlashMark, {112, 56}}}},
        {{{kLevelLabel, {72, 32}}, {kHpLabel, {72, 44}}, {kSlashMark, {88, 56}}, {kNone, {}}, {kNone, {}}}},
    }};
    const std::array<std::array<ScreenPoint, kCardNumbers>, 2> cardNumbers{{
        {{{88, 32}, {88, 44}, {120, 44}, {96, 56}, {120, 56}}},
        {{{88, 32}, {88, 44}, {104, 56}, {0, 0}, {0, 0}}},
    }};
    std::array<s32, 18> cardFrames{};
    cardFrames.fill(static_cast<s32>(kNone));
    std::array<s32, 68> cards{};
    for (size_t kind = 0; kind < 2; ++kind) {
        s32* at = cards.data() + kind * kCardKindWords;
        for (size_t k = 0; k < cardMarks[kind].size(); ++k) {
            cardFrames[kind * kCardFrames + k] = cardMarks[kind][k].frame;
            at[2 * k] = cardMarks[kind][k].at.x;
            at[2 * k + 1] = cardMarks[kind][k].at.y;
        }
        at[kCardPortrait] = 20;
        at[kCardPortrait + 1] = 20;
        at[kCardName] = 72;
        at[kCardName + 1] = 20;
        for (size_t k = 0; k < kCardNumbers; ++k) {
            at[kCardNumberPlaces + 2 * k] = cardNumbers[kind][k].x;
            at[kCardNumberPlaces + 2 * k + 1] = cardNumbers[kind][k].y;
        }
    }
    program.place("the member cards' frames", 152796, cardFrames);
    // The name plates of the equipment screen and the ether list, each beside the arrows that change the member and
    // clear of every window's frame: the equipment's between the slot labels' window and the description's, the ether
    // list's below its windows. A plate's left edge is 36 short of its place.
    cards[kNamePlates] = 60;
    cards[kNamePlates + 1] = 113;
    cards[kNamePlates + 2] = 196;
    cards[kNamePlates + 3] = 200;
    program.place("the member cards", 151636, cards);

    // The status screen: its commands' captions stand left of the cursor; the level and experience's names.
    program.place(
        "the status screen's places", 151368,
        std::array<s32, 9>{kPageCaptionOffset, kPageCaptionOffset, kPageCaptionOffset, 208, 104, 24, 112, 24, 142});
    program.place("the Daravuvad list's name", 149372, std::array<s32, 2>{240, 16});
    // The equipment screen: the slot labels and the slot cursor beside the names.
    program.place("the slot labels' rows", 151344, std::array<s32, 6>{16, 46, 16, 32, 48, 64});
    program.place("the slot cursor's rows", 150972, std::array<s32, 8>{28, 58, 72, 86, 28, 44, 60, 76});
    // The gear screen's headings: how the member stands, under the riding markers, and his gear, over its picture.
    program.place("the gear screen's headings", 151116, std::array<s32, 6>{120, 4, 0, 104, 0, 0});
    // Among the ethers' label texts: the slots' labels of a member and of a gear, the Daravuvad list's title, and
    // the gear screen's texts on foot and riding.
    std::array<u8, 28> labels{kPromptWeapon,
                              kPromptAccessory,
                              kPromptAmmunition,
                              kPromptAmmunition,
                              kPromptAmmunition,
                              kPromptAmmunition,
                              kPromptWeapon,
                              kPromptParts,
                              kPromptAmmunition,
                              kPromptAmmunition,
                              kPromptAmmunition,
                              kPromptAmmunition,
                              kPromptDaravuvads,
                              0,
                              0,
                              0,
                              kPromptEquip,
                              kPromptEthers,
                              kPromptSkills,
                              kPromptRide,
                              kPromptOnFoot,
                              kPromptGear,
                              kPromptEquip,
                              kPromptEthers,
                              kPromptSkills,
                              kPromptWalk,
                              kPromptRiding,
                              kPromptGear};
    program.place("the equipment's and gear's label texts", 152920, labels);
}

Bytes mainMenuProgram()
{
    MemoryImage program(0);
    std::array<u8, kGearCount> pilots{};
    program.place("the gears' pilots", kPilots, pilots);

    // The command lists' cursor stands before each entry's word, the first lowest, its gem 2 short of the word.
    std::array<s32, 11> x{};
    std::array<s32, 11> y{};
    for (size_t entry = 0; entry < x.size(); ++entry) {
        const ListPlace place = listPlace(static_cast<int>(entry % 7));
        x[entry] = place.x - 6;
        y[entry] = place.y + 6;
    }
    // The Menu puts the cursor on its Options entry 10 to the left of the last entry's, and the Options label at x 14:
    // the last entry's place stands 6 further left, so that the gem ends 2 short of that label.
    x[6] -= 6;
    // A command page's cursor, from place 7 on, stands before its entries at the bottom left, its gem 2 short of the
    // word.
    for (s32 entry = 7; entry < 11; ++entry) {
        const ListPlace place = menuPagePlace(entry - 7);
        x[static_cast<size_t>(entry)] = place.x - 7;
        y[static_cast<size_t>(entry)] = place.y + 6;
    }
    program.place("the command cursor's x", kCursorX, x);
    program.place("the command cursor's y", kCursorY, y);

    std::array<CommandEntry, 7> main{};
    for (s32 n = 0; n < 7; ++n)
        main[n] = {kMainLabels + n, kMainShadows + n};
    program.place("the main command list", kMainEntries, main);
    std::array<CommandEntry, 3> start{};
    for (s32 n = 0; n < 3; ++n)
        start[n] = {kStartLabels + n, kStartMarks + n};
    program.place("the start command list", kStartEntries, start);
    std::array<std::array<s32, 8>, 11> placements{};
    placements[8][4] = kOptionsLabel;
    placements[8][5] = kOptionsMark;
    program.place("the labels' placements", kLabelPlacements, placements);

    // What each command does, at the screen's left edge on the line of the entry above the cursor's.
    program.place("the main list's captions", kPartyPanelTexts, std::array<u8, 8>{36, 37, 38, 39, 40, 41, 42, 43});
    // A caption stands 22 pixels on from where the offset puts it.
    std::array<s32, 7> captionOffsets{};
    for (size_t entry = 0; entry < captionOffsets.size(); ++entry)
        captionOffsets[entry] = mainCaptionLeft(entry) - 22 - x[entry];
    program.place("the main list's captions' places", kMainEntryHelpLabels, captionOffsets);
    // A panel is the portrait with the name beside it, and under the name HP and EP, each over its most, the level
    // and the experience still to go; each row is labelled, and the values end at one edge.
    std::array<s32, 20> decorations{};
    decorations.fill(0xFFFF);
    std::array<s32, 20> decorationX{}, decorationY{};
    const std::array<std::array<s32, 3>, 6> labels{{{kHpLabel, 52, 13},
                                                    {kSlashMark, 88, 13},
                                                    {kEpLabel, 52, 23},
                                                    {kSlashMark, 88, 23},
                                                    {kLevelLabel, 52, 33},
                                                    {kNextLabel, 52, 43}}};
    for (size_t k = 0; k < labels.size(); ++k)
        std::tie(decorations[k], decorationX[k], decorationY[k]) = std::tuple(labels[k][0], labels[k][1], labels[k][2]);
    program.place("the panels' decorations", kPanelDecorationFrames, decorations);
    program.place("the decorations' x", kPanelDecorationX, decorationX);
    program.place("the decorations' y", kPanelDecorationY, decorationY);
    // Level, HP, most HP, EP, most EP, experience to go, two unused, the name.
    program.place("the panels' fields", kPanelFieldOffsets,
                  std::array<s32, 18>{64, 33, 64, 13, 96, 13, 72, 23, 96, 23, 52, 43, 0, 0, 0, 0, 52, 0});
    // Two markers at the screen's top corners, and the question's answers on its third line, each 6 before its word
    // (the answers stand at letters 3 and 15 of the message's column at x 132): clear of it, as the left one is.
    program.place("the corner markers", kCornerMarkers, std::array<s32, 8>{8, 8, 300, 8, 150, 196, 246, 196});
    // The start list's captions, one for each of its commands in order, stand where the main list's do; it shows
    // only its first three texts, and the program keeps the status screen's first four after the fourth.
    program.place("the start screen's texts", kStartScreenTexts,
                  std::array<u8, 8>{10, 8, 7, 9, kPromptEquip, kPromptEthers, kPromptDaravuvads, kPromptEquip});
    // They stand as the list with its entry that quits places them, one entry up.
    std::array<s32, 3> startCaptionOffsets{};
    for (size_t entry = 0; entry < startCaptionOffsets.size(); ++entry)
        startCaptionOffsets[entry] = kListCaptionLeft - 22 - x[entry + 1];
    program.place("the start list's captions' places", kStartEntryHelpLabels, startCaptionOffsets);
    program.place("the status screen's last texts", kStartScreenTexts + 8,
                  std::array<u8, 2>{kPromptExperience, kPromptToNext});
    addPageLayout(program);
    program.place("the saves page's texts", kSavesCommandTexts,
                  std::array<u8, 12>{kEmptyPrompt, kEmptyPrompt, kEmptyPrompt, 0, 0, 0, kEmptyPrompt, kEmptyPrompt,
                                     kEmptyPrompt, 0, 0, 0});
    addSavesPage(program);
    program.place("the setting choice's texts", kSettingChoiceTexts, std::array<u8, 4>{21, 22, 35, 0});
    std::array<s32, 9> rowX{};
    std::array<s32, 9> rowY{};
    for (s32 row = 0; row < 9; ++row) {
        // The names' images lie in texture page 6, clear of the portraits' page.
        rowX[row] = 0;
        rowY[row] = 13 * row;
    }
    program.place("the name rows' x", kNameRowX, rowX);
    program.place("the name rows' y", kNameRowY, rowY);

    // The ether list: twelve entries in two columns in a window at the top, the highlighted one's name and help
    // under it at the left, and at the right the ether points over the entry's labels. The items screen's labels
    // stand on its details' line.
    std::array<u16, 16> entryBits{};
    for (size_t i = 0; i < entryBits.size(); ++i)
        entryBits[i] = static_cast<u16>(0x8000 >> i);
    program.place("the ethers' entry bits", kEtherEntryBits, entryBits);
    // Mend and Soothe, entry 1, may be cast in the Menu.
    program.place("the ethers cast in the Menu", kMenuEtherMasks, std::array<u16, 12>{2, 0, 2});
    std::array<std::array<u8, 5>, 13> buttons{};
    for (auto& row : buttons)
        row.fill(kNoButton);
    std::ranges::copy(kDaravuvadButtons, buttons.begin());
    program.place("the daravuvads' buttons", 149420, buttons);
    program.place("the ether list's widths", kEtherListWidth, std::array<s32, 3>{288, 288, 288});
    program.place("the ether details' x", kEtherDetailX, std::array<s32, 3>{200, 200, 200});
    program.place("the ether details' widths", kEtherDetailWidth, std::array<s32, 3>{104, 104, 104});
    std::array<s32, 14> numberX{};
    std::array<s32, 14> numberY{};
    for (size_t row = 0; row < 12; ++row) {
        numberX[row] = row % 2 ? 276 : 140;
        numberY[row] = 18 + 16 * static_cast<s32>(row / 2);
    }
    // The ether points and their most, or a gear's fuel in five places and its pilot's most EP, each digit 8 pixels
    // wide, in the 96 pixels of their window from x 200: the figures stand a few pixels after the labels "EP" and
    // "Fuel", a fuel of three figures stands as far from the most EP after it, and the most ends inside the frame.
    numberX[12] = 226;
    numberX[13] = 272;
    numberY[12] = numberY[13] = 140;
    program.place("the ether numbers' x", kEtherNumberX, numberX);
    program.place("the ether numbers' y", kEtherNumberY, numberY);
    program.place("the items' label places", kItemLabelPlaces,
                  std::array<s32, 9>{176, 176, 176, 232, 232, 232, 232, 0, 147});
    program.place("the ether labels' x", kEtherLabelX, std::array<s32, 6>{204, 204, 204, 252, 252, 252});
    program.place("the ether points' labels' x", kEtherPointLabelX, std::array<s32, 2>{204, 254});
    program.place("the fuel's labels' x", kFuelLabelX, std::array<s32, 2>{204, 262});
    program.place("the ether labels' y", kEtherLabelY, std::array<s32, 1>{172});
    program.place("the ether points' labels' y", kEtherPointLabelY, std::array<s32, 1>{140});
    // Harm, Heal, Guard; Rest, Aid, Self; then EP and the slash between the points and their most, or for a gear's
    // abilities Fuel, with no room left to name the pilot's most EP after it.
    program.place("the ether list's labels", kEtherLabelTexts,
                  std::array<u8, 16>{44, 45, 46, 47, 48, 49, 14, 50, 44, 45, 46, 47, 48, 49, 15, kEmptyPrompt});

    // A save is named by its story value, which stays at the new game's all through the first disc but on the
    // shepherd's patch: the village square below the value that the patch steps to, the shepherd's fire from there up
    // to the value at which the second disc begins, which the save that the disc change offers keeps (it wakes by the
    // fire), and the valley's end from the value that the valley steps to on, for saves made there and the cleared
    // game's.
    std::array<u16, kPlaceNames> keys{};
    std::array<u16, kPlaceNames> offsets{};
    const Bytes square = gameText("The village square");
    const Bytes fire = gameText("The shepherd's fire");
    const Bytes valleysEnd = gameText("The valley's end");
    keys.fill(0xFFFF);
    keys[0] = kByTheFireStory;
    keys[1] = kValleysEndStory;
    offsets.fill(static_cast<u16>(square.size() + fire.size()));
    offsets[0] = 0;
    offsets[1] = static_cast<u16>(square.size());
    program.place("the save places' keys", kPlaceKeys, keys);
    program.place("the save places' offsets", kPlaceOffsets, offsets);
    Bytes texts = square;
    texts.insert(texts.end(), fire.begin(), fire.end());
    texts.insert(texts.end(), valleysEnd.begin(), valleysEnd.end());
    program.place("the save places' names", kPlaceTexts, texts);
    return program.bytes();
}

} // namespace

MenuDiscFiles makeMenuDiscFiles()
{
    return {
        .pictures = writeMenuPictureFile(),
        .data = dataFile(),
        .mainModule = mainMenuProgram(),
        .memberChange = memberChangeModuleProgram(),
        .enterName = enterNameModuleProgram(),
        .shop = shopModuleProgram(),
        .gearShop = gearShopModuleProgram(),
    };
}

void addMenuDiscFiles(DiscBuilder& disc, const MenuDiscFiles& files)
{
    const std::array<std::pair<u32, const Bytes*>, 7> numbered{{
        {1, &files.pictures},
        {2, &files.data},
        {5, &files.mainModule},
        {6, &files.memberChange},
        {8, &files.enterName},
        {9, &files.shop},
        {10, &files.gearShop},
    }};
    for (const auto& [file, bytes] : numbered) {
        if (!bytes->empty())
            disc.addFile(kMenuFilesDirectory, file, *bytes);
    }
    if (!files.mainModule.empty())
        disc.addDigest("program.menu.main.known", files.mainModule);
}

void addMenu(DiscBuilder& disc)
{
    addMenuDiscFiles(disc, makeMenuDiscFiles());
}

} // namespace sample
