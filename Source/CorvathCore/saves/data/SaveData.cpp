#include "saves/data/SaveData.h"

#include "base/ByteReader.h"
#include "kernel/state/GameState.h"
#include "saves/card/CardSave.h"

#include <algorithm>
#include <numeric>

namespace corvath {

using namespace save_offset;

u8 saveChecksum(const SaveData& save)
{
    return static_cast<u8>(std::accumulate(save.bytes.begin(), save.bytes.begin() + kChecksum, u32{0}));
}

SaveData sealSaveData(SaveData save)
{
    save.bytes[kChecksum] = saveChecksum(save);
    return save;
}

Result<SaveData> checkSaveData(ByteSpan bytes)
{
    if (bytes.size() != kSaveDataSize)
        return failure("a save's data is ", kSaveDataSize, " bytes, not ", bytes.size());
    SaveData save;
    std::ranges::copy(bytes, save.bytes.begin());
    if (saveChecksum(save) != save.bytes[kChecksum])
        return failure("its checksum does not hold");
    return save;
}

Result<SaveData> readSaveBlock(const CardSave& save)
{
    if (!save.name.starts_with(kGameSaveNamePrefix))
        return failure("the save ", save.name, " is not one of this game's");
    if (save.bytes.size() < kSaveHeaderSize + kSaveDataSize)
        return failure("the save ", save.name, " is too short");
    const ByteSpan data = ByteSpan(save.bytes).subspan(kSaveHeaderSize, kSaveDataSize);
    return std::move(checkSaveData(data)).withContext(concat("the save ", save.name, " is damaged"));
}

u32 playFramesOfSave(const SaveData& save)
{
    return loadAt<u32>(save.bytes, kFrameCounter);
}

u8 slotNumberOfSave(const SaveData& save)
{
    return save.bytes[kSlot];
}

bool hasExtensionBlock(const SaveData& save)
{
    return std::ranges::equal(std::span(save.bytes).subspan(kExtension, kExtensionTag.size()), asBytes(kExtensionTag));
}

ExpansionMode expansionModeOfSave(const SaveData& save)
{
    const u8 mode = hasExtensionBlock(save) ? save.bytes[kExpansionMode] : 0;
    return mode == 1 || mode == 2 ? static_cast<ExpansionMode>(mode) : ExpansionMode::NotChosen;
}

StartKind readSaveStartKind(const SaveData& save)
{
    if (!hasExtensionBlock(save))
        return StartKind::Ordinary;
    switch (save.bytes[kStartKind]) {
    case 1:
    case 2: return StartKind::Cleared;
    case 3: return StartKind::NewGamePlus;
    case 4: return StartKind::NewGamePlusExtended;
    default: return StartKind::Ordinary;
    }
}

std::string expansionNameOfSave(const SaveData& save)
{
    if (!hasExtensionBlock(save) || save.bytes[kExpansionMode] != 2)
        return {};
    const auto field = std::span(save.bytes).subspan(kExpansionName, kSaveExpansionNameLength);
    std::string name(field.begin(), std::ranges::find(field, u8{0}));
    return name.empty() ? std::string(kExampleExpansionName) : name;
}

PartyOrder partyOrderOfSave(const SaveData& save)
{
    if (!hasExtensionBlock(save))
        return {};
    return parsePartyOrder(std::span(save.bytes).subspan(kPartyOrder, 4));
}

CharacterForms characterFormsOfSave(const SaveData& save)
{
    return hasExtensionBlock(save) ? CharacterForms::unpack(save.bytes[kForms]) : CharacterForms{};
}

} // namespace corvath
