// The state that the sample game starts from: three friends at the start, with a little in their pockets, and the
// record of the fourth, who joins them in the keeper's garden.
#include "kernel/state/NewGame.h"
#include "Formats/DiscBuilder.h"
#include "Formats/MessageWriter.h"
#include "Game/Guardian.h"
#include "Game/Maps.h"
#include "Game/Names.h"
#include "Game/SampleGame.h"
#include "disc/files/GameDirectories.h"
#include "field/state/ScriptVariables.h"
#include "text/codec/GameText.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>

namespace sample {
namespace {

struct Member {
    std::string_view name;
    u8 level;
    u32 experience, toNext;
    u16 hp, ep;
    u8 attack, defence, agility, ether;
    u8 weapon;       ///< In the weapons' name table.
    u8 attackPoints; ///< A battle turn's points for the attack buttons.
    u16 daravuvads;  ///< Learned, from bit 15 down.
    u16 ethers;
    u8 weight; ///< In kilograms.
};

/// Characters 0 to 2. Tobin already knows both his ethers and each friend his three daravuvads, so that the rats'
/// battle teaches only Isa.
constexpr std::array<Member, kPartySize> kParty{{
    {"Wren", 3, 120, 80, 60, 12, 11, 9, 10, 8, 1, 4, 0xE000, 0xC000, 52},
    {"Tobin", 3, 140, 60, 84, 6, 14, 12, 7, 4, 2, 3, 0xE000, 0xC000, 78},
    {"Isa", 2, 70, 50, 46, 20, 7, 7, 13, 14, 3, 5, 0xE000, 0xC000, 41},
}};

/// Character 4, who waits in the garden. His crossbow takes bolts, and the iron ones are loaded in full.
constexpr u32 kBram = 4;
constexpr Member kBramMember{"Bram", 3, 110, 70, 64, 8, 12, 10, 11, 5, 6, 4, 0xE000, 0, 60};
constexpr u8 kIronBolts = 50;
constexpr u8 kFullLoad = 100;

/// The file spells a name in indices of the glyph map.
void setName(GameState& game, u32 slot, std::string_view name)
{
    const std::vector<GlyphCode> map = makeGlyphMap();
    NameIndices indices;
    indices.fill(kNewGameNameEnd);
    size_t length = 0;
    for (const GlyphCode glyph : listGlyphCodes(gameText(name)))
        indices.at(length++) = static_cast<u16>(std::ranges::find(map, glyph) - map.begin());
    std::ranges::copy(std::bit_cast<NameText>(indices), game.name(slot).begin());
}

void writeRecord(GameState& game, u32 id, const Member& member)
{
    setName(game, id, member.name);
    CharacterRecord& record = game.character(id);
    record.kind = static_cast<u8>(id);
    record.level = member.level;
    record.experience = member.experience;
    record.toNextLevel = member.toNext;
    record.stats = {member.hp, member.hp, member.ep, member.ep};
    record.attack = member.attack;
    record.defence = member.defence;
    record.agility = member.agility;
    record.ether = record.etherDefence = member.ether;
    record.hit = 90;
    record.evade = 10;
    record.weaponIndex = member.weapon;
    record.baseWeight = member.weight;
    CharacterSideRecord& side = game.sideRecord(id);
    side.attackPointsPerTurn = member.attackPoints;
    side.learned(Learned::Daravuvads) = member.daravuvads;
    side.learned(Learned::Ethers) = member.ethers;
}

void addMember(GameState& game, u32 id, const Member& member)
{
    writeRecord(game, id, member);
    game.setJoinedCharacters(game.joinedCharacters() | 1 << id);
}

/// His record is ready for the garden's script, which only lets him join.
void writeBramsRecord(GameState& game)
{
    writeRecord(game, kBram, kBramMember);
    game.character(kBram).firstPairedWeaponIndex = kIronBolts;
    game.setAmmunitionCharge(false, kIronBolts, kFullLoad);
}

/// Wren owns the guardian, which stands parked in the square.
void parkWrensGear(GameState& game)
{
    constexpr u32 kWren = 0;
    constexpr u8 kGuardianRecord = 0;
    game.setGearOfCharacter(kWren, kGuardianRecord);
    setName(game, kCharacterCount + kGuardianRecord, "Guardian");
    GearRecord& guardian = game.gear(kGuardianRecord);
    // It has stood out in the weather: Wren can patch it up from the Menu before he first rides it.
    guardian.maxHp = 900;
    guardian.hp = 720;
    guardian.fuel = guardian.maxFuel = 240;
    guardian.defence = guardian.armour = 14;
    guardian.agility = 9;
    guardian.mainItemValues.attackPart = 40;
    guardian.thirdPartBytes = {2, 0, 0, 10}; // Its attack figure: 10 x 2.
    // Its crew's kit lets Wren repair it, as a recount of its parts would say.
    constexpr u16 kCanRepair = 0x8000;
    game.sideRecord(kWren).flagWord |= kCanRepair;
    const auto set = [&](FieldVariable name, s16 value) {
        game.setVariable(static_cast<u32>(name) / 2, static_cast<u16>(value));
    };
    set(FieldVariable::ParkedGearMap, kSquareMap);
    set(FieldVariable::ParkedGearX, kGuardianParking.x);
    set(FieldVariable::ParkedGearZ, kGuardianParking.z);
}

GameState makeNewGame(u16 firstMap)
{
    GameState game;
    for (u32 slot = 0; slot < kNameCount; ++slot)
        setName(game, slot, "");
    for (u32 id = 0; id < kCharacterCount; ++id)
        game.character(id).gear = kNoGear;
    for (u32 id = 0; id < kParty.size(); ++id)
        addMember(game, id, kParty[id]);
    game.setAvailableCharacters(game.joinedCharacters());
    writeBramsRecord(game);
    game.setParty({0, 1, 2});
    parkWrensGear(game);

    constexpr u8 kMintTonic = 1, kHoneyCake = 2;
    game.inventoryItems(InventoryKind::Items)[0] = kMintTonic;
    game.inventoryCounts(InventoryKind::Items)[0] = 3;
    game.inventoryItems(InventoryKind::Items)[1] = kHoneyCake;
    game.inventoryCounts(InventoryKind::Items)[1] = 2;
    // What the party carries besides what it wears: a club and a bow, a scarf and two charms, and a spare part and
    // a weapon for the guardian.
    const auto carry = [&](InventoryKind kind, std::initializer_list<u8> items) {
        size_t slot = 0;
        for (const u8 item : items) {
            game.inventoryItems(kind)[slot] = item;
            game.inventoryCounts(kind)[slot++] = 1;
        }
    };
    carry(InventoryKind::Weapons, {4, 5});
    carry(InventoryKind::Accessories, {1, 2, 3});
    carry(InventoryKind::GearWeapons, {2});
    carry(InventoryKind::GearParts, {1, 2});
    game.setMoney(120);
    game.setPlaceMap(firstMap);
    return game;
}

} // namespace

void addNewGame(DiscBuilder& disc)
{
    addNewGameOn(disc, kStartMap);
}

void addNewGameOn(DiscBuilder& disc, u16 firstMap)
{
    const GameState game = makeNewGame(firstMap);
    disc.addFile(kMenuDirectory, kNewGameFile, Bytes(game.block().begin(), game.block().end()));
}

} // namespace sample
