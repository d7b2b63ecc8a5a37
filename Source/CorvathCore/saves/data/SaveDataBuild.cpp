/*
 * Turns the running game into save bytes in one or two passes. buildSaveData fills a zeroed image
 * with the game's own part. saveDataFromGameState calls it for the exact state and, where the
 * resumable form is wanted, again for an altered copy of the game, and stores the difference as
 * restore entries. The extension's other fields follow, and the checksum comes last because it
 * sums the bytes before it.
 */
#include "saves/data/SaveDataBuild.h"

#include "kernel/state/GameState.h"
#include "kernel/state/StoryRules.h"
#include "saves/data/RestoreEntries.h"
#include "saves/data/SaveLayout.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>
#include <cstring>

namespace corvath {
namespace {

/// The character in each place of the display order, kNoCharacter where none counts.
PartySlots shownMembers(const GameState& game)
{
    constexpr u16 kCharacterBits = 0x7FF;
    const u16 counted = game.joinedCharacters() & game.availableCharacters() & kCharacterBits;
    const PartySlots slots = game.party();
    PartySlots members{kNoCharacter, kNoCharacter, kNoCharacter};
    // `order` holds party slots, not characters: with slots {0, 3, 5} and order {2, 0, 1} the
    // result is {5, 0, 3} if all three count. A member who does not count leaves a gap; the others
    // do not move up.
    const PartySlots order = partyOrderFor(game.partyOrder, slots);
    for (size_t k = 0; k < kPartySize; ++k) {
        if (order[k] == kNoSlot)
            continue;
        const u8 character = slots[order[k]];
        // The mask leaves characters 0 to 10; the test against 16 keeps larger values from
        // shifting past the bits of `counted`.
        if (character < 16 && (counted >> character & 1))
            members[k] = character;
    }
    return members;
}

void writeSummary(SaveImage& save, const GameState& game, u8 slot)
{
    SaveSummary& summary = save.summary;
    summary.frameCounter = game.frameCounter;
    const PartySlots members = shownMembers(game);
    for (size_t k = 0; k < kPartySize; ++k) {
        const u8 character = members[k];
        // An empty place gets this mark, and its other fields keep the image's zeros.
        summary.shown[k] = kNoCharacter;
        if (character == kNoCharacter)
            continue;
        const CharacterRecord& record = game.character(character);
        summary.hp[k] = record.stat(CharacterStat::Hp);
        summary.maxHp[k] = record.stat(CharacterStat::MaxHp);
        summary.ep[k] = static_cast<u8>(record.stat(CharacterStat::Ep));
        summary.maxEp[k] = static_cast<u8>(record.stat(CharacterStat::MaxEp));
        summary.level[k] = record.level;
        summary.etherLevel[k] = record.etherLevel;
        // The figures above come from the character's own record; only the number shown is mapped
        // to the base character.
        summary.shown[k] = game.characterForms.baseCharacter(character);
    }
    summary.slot = slot;
}

/// Names go into the save as glyph indices. A character that the glyph map lacks ends the name there: the game
/// would store a marker that no load can read back.
void writeNames(SaveImage& save, GameState& game, const KernelNameTables& names, u8 leadByte)
{
    for (u32 i = 0; i < kNameCount; ++i) {
        NameIndices& indices = save.names[i];
        indices = gameTextToName(game.name(i), leadByte, names);
        // With the marker at index 3, the glyphs from 3 to the end become 0. Without a marker,
        // find gives the end and nothing is filled.
        std::fill(std::ranges::find(indices, kUnmappedNameGlyph), indices.end(), u16{0});
        // Reading the indices back, as convertNames does on loading, makes the running game's name
        // agree with the saved one. If that fails, the game keeps its text.
        if (const Result<NameText> text = nameToGameText(indices, 0, names); text.ok())
            std::ranges::copy(*text, game.name(i).begin());
    }
}

SavedGear savedGear(const GearRecord& gear)
{
    SavedGear saved{};
    std::memcpy(saved.build.data(), &gear, kGearBuildSize);
    saved.itemBytes = gear.itemBytes;
    saved.hp = gear.hp;
    saved.fuel = gear.fuel;
    saved.wearPercent = gear.wearPercent;
    saved.byte116 = gear.byte116;
    saved.tolerance = gear.tolerance;
    return saved;
}

} // namespace

SaveData buildSaveData(GameState& game, SavePlace place, const KernelNameTables& names, u8 leadByte)
{
    // The battle words must be in the block before its tail is copied below; gameStateFromSave
    // takes extraVariables back from them.
    game.blockTail().battleWords = game.extraVariables;
    game.setVariable(kDiscIndexVariable, place.disc);

    SaveImage save{};
    writeSummary(save, game, place.slot);
    for (u32 k = 0; k < kCharacterCount; ++k)
        save.characters[k] = game.character(k);
    save.blockTail = game.blockTail();
    writeNames(save, game, names, leadByte);
    for (u32 g = 0; g < kGearCount; ++g)
        save.gears[g] = savedGear(game.gear(g));
    return saveDataOf(save);
}

namespace {

bool wantsResumableForm(const GameState& game, const std::optional<StartPoint>& resumeAt)
{
    return game.startKind == StartKind::Cleared || resumeAt || game.hasStartKindFourStory();
}

bool hasExtensionFields(const GameState& game)
{
    return game.expansionMode != ExpansionMode::NotChosen || game.partyOrder.count != 0 ||
           game.characterForms.pack() != 0 || game.startKind != StartKind::Ordinary;
}

void writeExtensionBlock(SaveExtension& extension, const GameState& game)
{
    std::ranges::copy(kExtensionTag, extension.tag.begin());
    extension.expansionMode = static_cast<u8>(game.expansionMode);
    // The name is cut at 64 bytes and then has no terminator, which expansionNameOfSave allows
    // for.
    if (game.expansionMode == ExpansionMode::Expansion)
        std::copy_n(game.expansionName.begin(), std::min(game.expansionName.size(), extension.expansionName.size()),
                    extension.expansionName.begin());
    extension.partyOrder = std::bit_cast<std::array<u8, 4>>(packPartyOrder(game.partyOrder));
    extension.forms = game.characterForms.pack();
    extension.startKind = static_cast<u8>(game.startKind);
}

} // namespace

SaveData saveDataFromGameState(GameState& game, SavePlace place, const KernelNameTables& names, u8 leadByte,
                               const std::optional<StartPoint>& resumeAt)
{
    SaveData save = buildSaveData(game, place, names, leadByte);
    if (wantsResumableForm(game, resumeAt)) {
        // The changes for the resumable form go into a copy, so the player's running game keeps
        // its exact state.
        GameState resumable = game;
        if (resumeAt)
            resumeAt->apply(resumable);
        if (game.startKind == StartKind::Cleared || game.hasStartKindFourStory())
            resumable.dropCharacterOne();
        SaveData released = buildSaveData(resumable, place, names, leadByte);
        u8 count = 0;
        // If the entries do not fit, `save` stays in its exact form, since the resumable form
        // alone would lose what was changed.
        if (const std::optional<Bytes> entries = restoreEntriesBetween(save, released, count)) {
            SaveImage image = saveImageOf(released);
            image.extension.restoreCount = count;
            std::ranges::copy(*entries, image.extension.restoreEntries.begin());
            save = saveDataOf(image);
        }
    }
    // writeExtensionBlock leaves restoreCount and restoreEntries alone, so what was stored above
    // survives. The fields come from `game`, not from the altered copy.
    if (hasExtensionFields(game)) {
        SaveImage image = saveImageOf(save);
        writeExtensionBlock(image.extension, game);
        save = saveDataOf(image);
    }
    return sealSaveData(save);
}

} // namespace corvath
