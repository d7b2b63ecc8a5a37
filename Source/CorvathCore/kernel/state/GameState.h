// The state of one play-through: the game's own block behind named accessors, and the few values
// that Corvath adds to it. A plain value, which saves copy whole.
#pragma once

#include "base/Result.h"
#include "kernel/state/CharacterForms.h"
#include "kernel/state/PartyOrder.h"
#include "kernel/state/ProgramId.h"
#include "kernel/state/StateBlock.h"

#include <optional>
#include <span>
#include <string>

namespace corvath {

class KernelNameTables;

/// How the start screen or the Menu was left, which decides how the next map is entered. The battle's closing
/// events leave how a battle ended in the same byte: 0 won, 1 lost, 2 escaped, 3 lost as its event allows; the
/// programs read 1 and 2 as their ways in and any other value as an ordinary one.
enum class EntryMode : u8 { Ordinary, AtStart, SaveLoaded, LostInEvent };
enum class ExpansionMode : u8 { NotChosen, OriginalDisc2, Expansion };
enum class StartKind : u8 { Ordinary = 0, Cleared = 1, NewGamePlus = 3, NewGamePlusExtended = 4 };

enum class InventoryKind : u8 { Items, Weapons, Accessories, GearWeapons, GearParts };
inline constexpr u32 kInventoryKindCount = 5;
inline constexpr u8 kNoItem = 255;

/// Indices of the game variables that the programs themselves use.
inline constexpr u32 kStoryVariable = 0;
inline constexpr u32 kEntranceVariable = 1;
inline constexpr u32 kCameraOctantVariable = 4;
inline constexpr u32 kMapVariable = 30;
/// The entrance by which a loaded game enters its field map.
inline constexpr u32 kSaveEntranceVariable = 42;
inline constexpr u32 kFirstPartyVariable = 31;
inline constexpr u32 kDiscIndexVariable = 82;

/// Bits of the progress flags.
inline constexpr u16 kProgressCopiedToTen = 0x1000;
inline constexpr u16 kProgressCopiedToNine = 0x2000;
inline constexpr u16 kProgressLateCommands = 0x4000;

/// Accessors that give no optional and no bool rely on their caller for the index.
class GameState {
public:
    /// Builds the state of a new game, with the file's names turned into game text.
    static Result<GameState> fromNewGameFile(ByteSpan file, const KernelNameTables& names);

    /// The whole block, for the formats that store it.
    std::span<const u8, kStateBlockSize> block() const;
    void setBlock(std::span<const u8, kStateBlockSize> bytes);
    /// The u16 at a byte offset of the block, for programs that name their words by offset. Nothing past the block.
    void setBlockWord(size_t offset, u16 value);

    /// The block from 5,704 on, which a save holds as it is.
    StateBlockTail& blockTail() { return block_.tail; }
    const StateBlockTail& blockTail() const { return block_.tail; }

    std::span<u8, kNameSize> name(u32 index) { return block_.names[index]; }

    u16 variable(u32 index) const { return block_.tail.variables[index]; }
    void setVariable(u32 index, u16 value) { block_.tail.variables[index] = value; }
    /// The disc that this state plays, from 0.
    u8 byte6612() const { return static_cast<u8>(variable(kDiscIndexVariable)); }
    u16 progressFlags() const { return block_.tail.progressFlags; }
    void setProgressFlags(u16 flags) { block_.tail.progressFlags = flags; }

    // The party. The three sets hold a bit for each character.
    PartySlots party() const { return block_.tail.party; }
    void setParty(const PartySlots& characters) { block_.tail.party = characters; }
    /// 1 while the slot's member rides his gear.
    u8 partySlotInGear(u32 slot) const { return block_.tail.inGear[slot]; }
    void setPartySlotInGear(u32 slot, u8 riding) { block_.tail.inGear[slot] = riding; }
    u16 joinedCharacters() const { return block_.tail.joined; }
    void setJoinedCharacters(u16 set) { block_.tail.joined = set; }
    u16 availableCharacters() const { return block_.tail.available; }
    void setAvailableCharacters(u16 set) { block_.tail.available = set; }
    u16 lockedCharacters() const { return block_.tail.locked; }
    void setLockedCharacters(u16 set) { block_.tail.locked = set; }
    /// The first character but 1 who may enter the party and is not in `slots`, or kNoCharacter.
    u8 firstEligibleMember(const PartySlots& slots) const;

    // Characters.
    CharacterRecord& character(u32 id) { return block_.characters[id]; }
    const CharacterRecord& character(u32 id) const { return block_.characters[id]; }
    CharacterSideRecord& sideRecord(u32 id) { return block_.tail.sideRecords[id]; }
    /// Up to id kLastAddressedCharacter, as the gears' pilots address them; none past it.
    std::optional<CharacterSideRecord> addressedSideRecord(u32 id) const;
    bool setAddressedSideRecord(u32 id, const CharacterSideRecord& record);
    u16 characterStat(u32 id, CharacterStat stat) const { return character(id).stat(stat); }
    void setCharacterStat(u32 id, CharacterStat stat, u16 value) { character(id).stat(stat) = value; }
    /// The two bytes that scripts add up to a character's weight.
    u8 characterByte119(u32 id) const { return character(id).baseWeight; }
    u8 characterByte120(u32 id) const { return character(id).addedWeight; }
    void setCharacterByte120(u32 id, u8 value) { character(id).addedWeight = value; }
    std::optional<u16> characterFlagWord(u32 id) const;
    bool setCharacterFlagWord(u32 id, u16 flags);
    /// Answers up to id 50: the game's scripts address records past the eleventh.
    std::optional<u8> gearOfCharacter(u32 id) const;
    bool setGearOfCharacter(u32 id, u8 gear);
    bool moveCharacterRecord(u32 from, u32 to);
    /// The experience each of a character's levels still needs, up to id 50.
    bool setCharacterToNext(u32 id, u32 toNextLevel, u32 toNextEtherLevel);

    // Gears.
    GearRecord& gear(u32 index) { return block_.gears[index]; }
    const GearRecord& gear(u32 index) const { return block_.gears[index]; }
    /// A byte of gear record `index` where the game finds it: past the twentieth, in the bytes that follow the
    /// records. None where that passes the block.
    std::optional<u8> addressedGearByte(u32 index, size_t offset) const;
    std::optional<u32> gearHp(u32 index) const;
    std::optional<u32> gearMaxHp(u32 index) const;
    bool setGearHp(u32 index, u32 hp);
    /// Restores every gear's hit points and fuel.
    void copyGearRecordFields();
    bool moveGearRecord(u32 from, u32 to);

    // Belongings.
    u32 money() const { return block_.tail.money; }
    void setMoney(u32 amount) { block_.tail.money = amount; }
    std::span<u8> inventoryCounts(InventoryKind kind);
    ByteSpan inventoryCounts(InventoryKind kind) const;
    std::span<u8> inventoryItems(InventoryKind kind);
    ByteSpan inventoryItems(InventoryKind kind) const;
    /// The game marks an empty slot with id 0 in some places and with 255 in others.
    bool isFreeSlot(InventoryKind kind, size_t slot) const;
    /// The load of an ammunition item, 100 when full: a member's at block byte 8,838 + id, a gear's at 8,886 + id.
    /// None for an id whose byte would lie past the block.
    std::optional<u8> ammunitionCharge(bool ofGear, u8 item) const;
    bool setAmmunitionCharge(bool ofGear, u8 item, u8 charge);
    /// The first slot that holds at least one `item`.
    std::optional<size_t> findItem(InventoryKind kind, u8 item) const;
    bool removeOneItem(InventoryKind kind, u8 item);

    // The place to resume at.
    u16 placeMap() const { return block_.tail.place.map; }
    void setPlaceMap(u16 map) { block_.tail.place.map = map; }
    u16 placeFacing() const { return block_.tail.place.facing; }
    u16 placeWord8992() const { return block_.tail.place.entrance; }
    void setPlaceWord8992(u16 entrance) { block_.tail.place.entrance = entrance; }
    u16 placeWord8994() const { return block_.tail.place.song; }
    void setPlaceWord8994(u16 song) { block_.tail.place.song = song; }
    void storeFieldPlace(u16 map, u16 facing, u16 word8992, u16 word8994);
    void storeScriptPlace(u16 map, u16 word8990, u16 facing, u16 word8992);
    ProgramId programOfPlace() const;

    // What the world map and the arena keep.
    /// The four words at 6188 as one value, the first word lowest.
    u64 words6188() const { return std::bit_cast<u64>(block_.tail.worldMapPos); }
    void setWords6188(u16 first, u16 second, u16 third, u16 fourth)
    {
        block_.tail.worldMapPos = {first, second, third, fourth};
    }
    u16 word6196() const { return block_.tail.worldMapFlags; }
    void setWord6196(u16 word) { block_.tail.worldMapFlags = word; }
    u32 dword6212() const { return block_.tail.worldMapState; }
    /// The word at 6222 in the low half, the one at 6226 in the high half.
    u32 words6222And6226() const;
    u64 arenaRecord() const { return std::bit_cast<u64>(block_.tail.arenaRecord); }
    void setArenaRecord(u64 record) { block_.tail.arenaRecord = std::bit_cast<std::array<u32, 2>>(record); }
    u32 arenaFlags() const { return block_.tail.arenaFlags; }
    void setArenaFlags(u32 flags) { block_.tail.arenaFlags = flags; }

    /// Puts a cleared game at the point where it goes on.
    void applyStoryRestart();
    /// Takes character 1 out of the party, as a save for the game as released needs.
    void dropCharacterOne();
    /// An extended New Game+ that has passed the point where character 1 leaves the story.
    bool hasStartKindFourStory() const;

    EntryMode entryMode = EntryMode::Ordinary;
    u16 headerWord = 0;
    u8 headerKind = 0;                    ///< The main Menu's remembered cursor.
    std::array<u16, 16> extraVariables{}; ///< Of the battle's scripts.
    u32 frameCounter = 0;
    ExpansionMode expansionMode = ExpansionMode::NotChosen;
    std::string expansionName;
    PartyOrder partyOrder;
    CharacterForms characterForms;
    StartKind startKind = StartKind::Ordinary;

private:
    std::span<u8, kStateBlockSize> writableBlock();
    template <typename Record, typename Field = Record>
    std::optional<Field> addressed(u32 id, size_t field = 0) const;
    template <typename Record, typename Field = Record>
    bool setAddressed(u32 id, const Field& value, size_t field = 0);

    StateBlock block_{};
};

} // namespace corvath
