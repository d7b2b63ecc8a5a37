// What the menus' lists read of the battle's kernel, each value under the name of its meaning. The rules keep the
// cursor as the entry it stands on, the first row shown and the units moved toward the next row; the lists see the
// cursor's place among the rows shown and the whole scroll in pixels.
#pragma once

#include "base/ByteReader.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/data/ItemRecord.h"
#include "battle/session/BattleKernel.h"
#include "kernel/state/GameState.h"

#include <optional>

namespace corvath {

/// Word `k` of a character's second record in the game state: at 2 the ethers learned on foot, at 6 those in a
/// gear, at 26 the gear's specials. None without a game state.
inline std::optional<u16> learnedWord(const BattleKernel& kernel, u32 character, u32 k)
{
    constexpr u32 kSecondRecords = 5824, kSecondRecordSize = 32;
    const u64 at = u64{kSecondRecords} + u64{kSecondRecordSize} * character + k;
    if (!kernel.links.game || at + 2 > kStateBlockSize)
        return std::nullopt;
    return loadAt<u16>(kernel.links.game->block(), at);
}

/// What `BattleHud::emitMenuQuads` draws besides the list.
enum class MenuListKind : u8 {
    None = 0,
    Vidizes = 1,
    Items = 2,
    CharacterList = 3,
    Specials = 4,
};

inline MenuListKind menuListKind(const BattleKernel& kernel)
{
    return static_cast<MenuListKind>(kernel.input.listMode);
}

/// The cursor's place among the rows shown of a list of two columns.
inline u8 listCursor(const BattleKernel& kernel)
{
    const CommandListState& list = kernel.input.list;
    return static_cast<u8>(list.entry - 2 * list.firstRow);
}

inline u8 listFirstRow(const BattleKernel& kernel)
{
    return kernel.input.list.firstRow;
}

/// The rows scrolled past and the part of a row the scroll has moved, in pixels.
inline u32 listScrollOffset(const BattleKernel& kernel)
{
    const CommandListState& list = kernel.input.list;
    return static_cast<u32>(s32{list.firstRow} * list.rowUnits + list.scrollOffset);
}

/// The party slot's member sits in his gear.
inline bool slotInGear(const BattleKernel& kernel, u8 slot)
{
    return kernel.places[slot].inGear != 0;
}

/// The party slot's character, 0 to 10.
inline u8 slotCharacter(const BattleKernel& kernel, u8 slot)
{
    return kernel.party.characters[slot];
}

/// Which sixteen names of the ethers' name table a member on foot uses. The rules keep no byte of their own for
/// it: a member's ethers are those of his character.
inline u8 vidizBlock(const Combatant& member)
{
    return member.character;
}

/// The chance that one character's ether goes beyond itself: his ether skill and the ether's own chance.
inline u8 etherChanceOf(const Combatant& member)
{
    return member.etherSkill;
}

inline u8 etherChanceOf(const AttackRecord& record)
{
    return record.specialChance;
}

/// What the Vidiz list's footer shows: the points left over the most.
struct VidizFooter {
    u16 first = 0, second = 0;
};

inline VidizFooter vidizFooterOf(const Combatant& member)
{
    return {member.ep, member.maxEp};
}

/// The specials list has one column and never scrolls.
inline u8 specialsCursorRow(const BattleKernel& kernel)
{
    return kernel.input.list.entry;
}

/// Where command 40 puts the hand: beside the event text's last glyph, in the phase the rules step.
struct PointerRequest {
    s32 frameOffset = 0;
    s16 x = 0, y = 0;
    /// The translation's text: the hand points down.
    bool turned = false;
};

inline PointerRequest pointerRequest(const BattleKernel& kernel)
{
    constexpr u8 kTurningTextMode = 2;
    const EventTextState& text = kernel.script.text;
    return {text.cursorPhase, text.cursorX, text.cursorY, kernel.script.textMode == kTurningTextMode};
}

/// A gear special: its kind flags, which choose its labels, and its cost in fuel.
struct SpecialRecord {
    u16 kindFlags = 0;
    u16 cost = 0;
};

inline SpecialRecord specialRecordOf(const BattleKernel& kernel, u8 slot, u8 row)
{
    constexpr u32 kFirstSpecial = 37;
    const AttackRecord& record = kernel.attacks[attackRecordIndex(slot, true, kFirstSpecial + row)];
    return {record.flags, record.word32};
}

/// The command mask that forbids special row `row` to a member whose command flags meet it.
inline u16 specialForbiddingMask(const BattleKernel& kernel, u8 row)
{
    constexpr std::array<size_t, 4> kMaskOfRow{13, 14, 15, 3};
    return kernel.links.tables ? kernel.links.tables->commandMasks[kMaskOfRow[row]] : 0;
}

/// Which four names and eight help lines a member's specials use: those of his gear. The rules keep no byte of
/// their own for it.
inline u8 specialsSetOf(const Combatant& member)
{
    return member.gearNumber;
}

/// The two entries that the pair box names: what character 4 has loaded, on foot or in his gear, each with the
/// count of it the party holds.
struct PairBoxEntries {
    std::array<u8, 2> ids{};
    std::array<u8, 2> counts{};
};

/// None, with the reason left to the caller, without a game state or with an entry past its count table.
inline std::optional<PairBoxEntries> pairBoxEntries(const BattleKernel& kernel, bool inGear)
{
    constexpr u32 kBoxCharacter = 4;
    constexpr u32 kGears = 41, kGearEntries = 162, kFootEntries = 210;
    constexpr size_t kFootCounts = 8838, kGearCounts = 8886;
    const GameState* game = kernel.links.game;
    if (!game)
        return std::nullopt;
    const CharacterRecord& record = game->character(kBoxCharacter);
    PairBoxEntries entries;
    if (inGear) {
        // The game takes a gear number up to 40, past the twenty records, as a script may set.
        const std::optional<u8> first = game->addressedGearByte(record.gear, offsetof(GearRecord, extraItemA));
        const std::optional<u8> second = game->addressedGearByte(record.gear, offsetof(GearRecord, extraItemC));
        if (record.gear >= kGears || !first || !second)
            return std::nullopt;
        entries.ids = {*first, *second};
    } else {
        entries.ids = {record.firstPairedWeaponIndex, record.secondPairedWeaponIndex};
    }
    const u32 limit = inGear ? kGearEntries : kFootEntries;
    const size_t counts = inGear ? kGearCounts : kFootCounts;
    for (size_t r = 0; r < 2; ++r) {
        if (entries.ids[r] >= limit)
            return std::nullopt;
        entries.counts[r] = game->block()[counts + entries.ids[r]];
    }
    return entries;
}

inline constexpr u8 kNoListEntry = 255;
inline constexpr size_t kCharacterListEntries = 7;

/// The character list as the daravuvad chain keeps it: the member's learned daravuvads with what each costs of his
/// saved points, and the detail row of the chain he has strung so far with the points it leaves him.
struct CharacterListReading {
    std::array<u8, kCharacterListEntries> ids{};
    std::array<u8, kCharacterListEntries> counts{};
    /// Changes whenever the chain does.
    u8 choice = 0;
    /// 28 fills the bar.
    u8 value = 0;
    struct Icon {
        u8 present = kNoListEntry;
        u8 frameOffset = 0;
    };
    std::array<Icon, kCharacterListEntries> icons{};
};

inline CharacterListReading characterListOf(const BattleKernel& kernel, u8 slot)
{
    constexpr u32 kFirstChainRecord = 7;
    const Combatant& member = kernel.combatants[slot];
    const u16 learned =
        kernel.maskByLearnedCount(member.character, learnedWord(kernel, member.character, 0).value_or(0));
    const CommandListState& list = kernel.input.list;
    CharacterListReading reading;
    for (u8 k = 0; k < kCharacterListEntries; ++k) {
        const bool known = (learned & (0x8000u >> k)) != 0;
        reading.ids[k] = known ? k : kNoListEntry;
        reading.counts[k] = known ? kernel.attacks[attackRecordIndex(slot, false, kFirstChainRecord + k)].carried19 : 0;
        if (k < list.chainCount)
            reading.icons[k] = {k, list.chain[k]};
    }
    reading.choice = list.chainCount;
    reading.value = list.budget;
    return reading;
}

/// The name table of a character's own moves, as he is shown.
inline u8 movesNameTable(const BattleKernel& kernel, u8 character)
{
    const u32 switches = kernel.characterSwitches();
    const CharacterForms forms{.nineAsTwo = (switches & 1) != 0, .tenAsSix = (switches >> 8 & 1) != 0};
    return forms.baseCharacter(character);
}

/// The battle event's message as the HUD shows it.
struct EventTextReading {
    bool boxOpen = false;
    bool typing = false;
    bool portraitShown = false;
    s16 x = 0, y = 0;
    MessageWindow* window = nullptr;
};

/// The box stands once the rules have made its window for a message: they hand it over with command 39 before
/// they mark the message open.
inline EventTextReading eventTextOf(const BattleKernel& kernel)
{
    const ScriptMachineState& script = kernel.script;
    return {script.window != nullptr, script.text.typing == 1, script.run.portrait == 1,
            script.text.textX,        script.text.textY,       script.window.get()};
}

/// The first word of the item's record: its targeting, whose bits also choose the list's two kind labels.
inline u16 itemKindWord(const BattleKernel& kernel, u8 item)
{
    return itemRecordOf(kernel.items.table[item]).targeting;
}

} // namespace corvath
