/*
 * Seals and verifies save data and answers questions about it straight from its bytes. A slot
 * file's data goes through checkSaveData; a memory card's goes through readSaveBlock, which cuts
 * the data out of the block and then applies the same check. The queries do not verify the
 * checksum, and those about the extension block look for its tag first and give defaults without
 * it.
 */
#include "saves/data/SaveData.h"

#include "kernel/state/GameState.h"
#include "saves/card/CardSave.h"
#include "saves/data/SaveLayout.h"

#include <algorithm>
#include <numeric>

namespace corvath {

u8 saveChecksum(const SaveData& save)
{
    // The u32 sum cannot overflow: 7,935 bytes of 255 make 2,023,425. The cast keeps the low byte,
    // so a sum of 600 gives 88.
    return static_cast<u8>(std::accumulate(save.bytes.begin(), save.bytes.begin() + kSaveChecksumAt, u32{0}));
}

SaveData sealSaveData(SaveData save)
{
    // The checksum byte lies outside its own sum, so sealing twice gives the same save. A later
    // change to the other bytes calls for a new seal.
    save.bytes[kSaveChecksumAt] = saveChecksum(save);
    return save;
}

Result<SaveData> checkSaveData(ByteSpan bytes)
{
    if (bytes.size() != kSaveDataSize)
        return failure("a save's data is ", kSaveDataSize, " bytes, not ", bytes.size());
    SaveData save;
    std::ranges::copy(bytes, save.bytes.begin());
    if (saveChecksum(save) != save.bytes[kSaveChecksumAt])
        return failure("its checksum does not hold");
    return save;
}

Result<SaveData> readSaveBlock(const CardSave& save)
{
    if (!save.name.starts_with(kGameSaveNamePrefix))
        return failure("the save ", save.name, " is not one of this game's");
    // Header and data make 8,192 bytes; a longer save passes, and what follows them is not read.
    if (save.bytes.size() < kSaveHeaderSize + kSaveDataSize)
        return failure("the save ", save.name, " is too short");
    const ByteSpan data = ByteSpan(save.bytes).subspan(kSaveHeaderSize, kSaveDataSize);
    return std::move(checkSaveData(data)).withContext(concat("the save ", save.name, " is damaged"));
}

u32 playFramesOfSave(const SaveData& save)
{
    return saveImageOf(save).summary.frameCounter;
}

u8 slotNumberOfSave(const SaveData& save)
{
    return saveImageOf(save).summary.slot;
}

bool hasExtensionBlock(const SaveData& save)
{
    return std::ranges::equal(saveImageOf(save).extension.tag, kExtensionTag);
}

ExpansionMode expansionModeOfSave(const SaveData& save)
{
    const u8 mode = hasExtensionBlock(save) ? saveImageOf(save).extension.expansionMode : 0;
    // An unknown mode byte, such as 7, reads as NotChosen.
    return mode == 1 || mode == 2 ? static_cast<ExpansionMode>(mode) : ExpansionMode::NotChosen;
}

StartKind readSaveStartKind(const SaveData& save)
{
    if (!hasExtensionBlock(save))
        return StartKind::Ordinary;
    switch (saveImageOf(save).extension.startKind) {
    case 1:
    case 2: return StartKind::Cleared;
    case 3: return StartKind::NewGamePlus;
    case 4: return StartKind::NewGamePlusExtended;
    default: return StartKind::Ordinary;
    }
}

std::string expansionNameOfSave(const SaveData& save)
{
    const SaveExtension extension = saveImageOf(save).extension;
    if (!hasExtensionBlock(save) || extension.expansionMode != static_cast<u8>(ExpansionMode::Expansion))
        return {};
    const auto& field = extension.expansionName;
    // A name that fills all 64 bytes has no terminator; find then gives the field's end and the
    // whole field is the name.
    std::string name(field.begin(), std::ranges::find(field, '\0'));
    return name.empty() ? std::string(kExampleExpansionName) : name;
}

PartyOrder partyOrderOfSave(const SaveData& save)
{
    if (!hasExtensionBlock(save))
        return {};
    return parsePartyOrder(saveImageOf(save).extension.partyOrder);
}

CharacterForms characterFormsOfSave(const SaveData& save)
{
    return hasExtensionBlock(save) ? CharacterForms::unpack(saveImageOf(save).extension.forms) : CharacterForms{};
}

} // namespace corvath
