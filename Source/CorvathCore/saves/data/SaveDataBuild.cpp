#include "saves/data/SaveDataBuild.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "kernel/state/GameState.h"
#include "kernel/state/StoryRules.h"
#include "saves/data/RestoreEntries.h"
#include "saves/data/SaveLayout.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>

namespace corvath {
namespace {

using namespace save_offset;

/// The character in each place of the display order, kNoCharacter where none counts.
PartySlots shownMembers(const GameState& game)
{
    constexpr u16 kCharacterBits = 0x7FF;
    const u16 counted = game.joinedCharacters() & game.availableCharacters() & kCharacterBits;
    const PartySlots slots = game.party();
    PartySlots members{kNoCharacter, kNoCharacter, kNoCharacter};
    const PartySlots order = partyOrderFor(game.partyOrder, slots);
    for (size_t k = 0; k < kPartySize; ++k) {
        if (order[k] == kNoSlot)
            continue;
        const u8 character = slots[order[k]];
        if (character < 16 && (counted >> character & 1))
            members[k] = character;
    }
    return members;
}

void writeSummary(SaveData& save, const GameState& game, ByteSpan block, u8 slot)
{
    std::span<u8> bytes = save.bytes;
    storeAt<u32>(bytes, kFrameCounter, game.frameCounter);
    const PartySlots members = shownMembers(game);
    for (size_t k = 0; k < kPartySize; ++k) {
        const u8 character = members[k];
        if (character == kNoCharacter) {
            bytes[kMemberShown + k] = kNoCharacter;
            continue;
        }
        const ByteSpan record = block.subspan(characterRecordOffset(character), kRecordSize);
        storeAt<u16>(bytes, kMemberCurrentHp + 2 * k, loadAt<u16>(record, 76));
        storeAt<u16>(bytes, kMemberMaxHp + 2 * k, loadAt<u16>(record, 78));
        bytes[kMemberByte80 + k] = record[80];
        bytes[kMemberByte82 + k] = record[82];
        bytes[kMemberByte98 + k] = record[98];
        bytes[kMemberByte99 + k] = record[99];
        bytes[kMemberShown + k] = game.characterForms.baseCharacter(character);
    }
    bytes[kSlot] = slot;
}

/// Names go into the save as glyph indices. A character that the glyph map lacks ends the name there: the game
/// would store a marker that no load can read back.
void writeNames(SaveData& save, GameState& game, const KernelNameTables& names, u8 leadByte)
{
    for (u32 i = 0; i < kNameCount; ++i) {
        NameIndices indices = gameTextToName(game.name(i), leadByte, names);
        std::fill(std::ranges::find(indices, kUnmappedNameGlyph), indices.end(), u16{0});
        for (size_t k = 0; k < kNameLength; ++k)
            storeAt<u16>(save.bytes, kNames + i * kNameSize + 2 * k, indices[k]);
        if (const Result<NameText> text = nameToGameText(indices, 0, names); text.ok())
            std::ranges::copy(*text, game.name(i).begin());
    }
}

void writeGears(SaveData& save, ByteSpan block)
{
    for (u32 g = 0; g < kGearCount; ++g) {
        const ByteSpan gear = block.subspan(gearRecordOffset(g), kRecordSize);
        const auto out = std::span(save.bytes).subspan(kGears + kSavedGearSize * g, kSavedGearSize);
        const auto copy = [&](const GearFieldCopy& field) {
            std::copy_n(gear.begin() + field.gearOffset, field.size, out.begin() + field.saveOffset);
        };
        std::ranges::for_each(kSavedGearParts, copy);
        std::ranges::for_each(kSavedGearState, copy);
    }
}

} // namespace

SaveData buildSaveData(GameState& game, SavePlace place, const KernelNameTables& names, u8 leadByte)
{
    std::array<u8, kStateBlockSize> block;
    std::ranges::copy(game.block(), block.begin());
    for (size_t k = 0; k < game.extraVariables.size(); ++k)
        storeAt<u16>(block, kBattleWordsOffset + 2 * k, game.extraVariables[k]);
    game.setBlock(block);
    game.setVariable(kDiscIndexVariable, place.disc);
    std::ranges::copy(game.block(), block.begin());

    SaveData save;
    writeSummary(save, game, block, place.slot);
    std::copy_n(block.begin() + kCharacterBlockOffset, kCharacterBlockSize, save.bytes.begin() + kCharacters);
    std::copy(block.begin() + kBlockTailOffset, block.end(), save.bytes.begin() + kBlockTail);
    writeNames(save, game, names, leadByte);
    writeGears(save, block);
    return save;
}

namespace {

bool wantsResumableForm(const GameState& game, const std::optional<StartPoint>& resumeAt)
{
    return game.startKind == StartKind::Cleared || resumeAt || hasStartKindFourStory(game);
}

bool hasExtensionFields(const GameState& game)
{
    return game.expansionMode != ExpansionMode::NotChosen || game.partyOrder.count != 0 ||
           game.characterForms.pack() != 0 || game.startKind != StartKind::Ordinary;
}

void writeExtensionBlock(SaveData& save, const GameState& game)
{
    std::span<u8> bytes = save.bytes;
    std::ranges::copy(kExtensionTag, bytes.begin() + kExtension);
    bytes[kExpansionMode] = static_cast<u8>(game.expansionMode);
    if (game.expansionMode == ExpansionMode::Expansion)
        std::copy_n(game.expansionName.begin(), std::min(game.expansionName.size(), kSaveExpansionNameLength),
                    bytes.begin() + kExpansionName);
    storeAt<u32>(bytes, kPartyOrder, packPartyOrder(game.partyOrder));
    bytes[kForms] = game.characterForms.pack();
    bytes[kStartKind] = static_cast<u8>(game.startKind);
}

} // namespace

SaveData saveDataFromGameState(GameState& game, SavePlace place, const KernelNameTables& names, u8 leadByte,
                               const std::optional<StartPoint>& resumeAt)
{
    SaveData save = buildSaveData(game, place, names, leadByte);
    if (wantsResumableForm(game, resumeAt)) {
        GameState resumable = game;
        if (resumeAt)
            resumeAt->apply(resumable);
        if (game.startKind == StartKind::Cleared || hasStartKindFourStory(game))
            resumable.dropCharacterOne();
        SaveData released = buildSaveData(resumable, place, names, leadByte);
        u8 count = 0;
        if (const std::optional<Bytes> entries = restoreEntriesBetween(save, released, count)) {
            released.bytes[kRestoreCount] = count;
            std::ranges::copy(*entries, released.bytes.begin() + kRestoreEntries);
            save = released;
        }
    }
    if (hasExtensionFields(game))
        writeExtensionBlock(save, game);
    return sealSaveData(save);
}

} // namespace corvath
