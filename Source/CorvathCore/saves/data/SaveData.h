// The game's own memory-card save: the 7,936 bytes behind a card block's 256-byte header, laid out as the game
// lays them out, so that saves move both ways between Corvath and the console's cards. Bytes 7,004 to 7,934 hold
// Corvath's own extension block: the Disc 2 expansion, the party's display order, the form flags, the start kind
// and restore entries that give the exact state back of a save written in a form the game as released resumes.
#pragma once

#include "base/Result.h"
#include "kernel/state/CharacterForms.h"
#include "kernel/state/PartyOrder.h"

#include <array>
#include <string>

namespace corvath {

struct CardSave;
enum class ExpansionMode : u8;
enum class StartKind : u8;

inline constexpr size_t kSaveDataSize = 7936;
/// A card block: the header that the console's card browser shows, then the save data.
inline constexpr size_t kSaveHeaderSize = 256;
/// The first twelve characters of a card directory name that holds one of this game's saves.
inline constexpr std::string_view kGameSaveNamePrefix = "BASLUS-08152";

inline constexpr size_t kSaveExpansionNameLength = 64;
inline constexpr std::string_view kExtensionTag = "CRVH";
/// The folder name of the example expansion, which a save in expansion mode 2 with no name plays.
inline constexpr std::string_view kExampleExpansionName = "Disc 2 examples";

struct SaveData {
    std::array<u8, kSaveDataSize> bytes{};

    bool operator==(const SaveData&) const = default;
};

/// The sum of bytes 0 to 7,934, modulo 256.
u8 saveChecksum(const SaveData& save);
SaveData sealSaveData(SaveData save);

/// A copy of a slot file's bytes, once their size and checksum hold.
Result<SaveData> checkSaveData(ByteSpan bytes);

/// The save data of a card save of this game, after its name and checksum checks.
Result<SaveData> readSaveBlock(const CardSave& save);

// Queries that read only the save's bytes.
u32 playFramesOfSave(const SaveData& save);
u8 slotNumberOfSave(const SaveData& save);
bool hasExtensionBlock(const SaveData& save);
ExpansionMode expansionModeOfSave(const SaveData& save);
StartKind readSaveStartKind(const SaveData& save);
std::string expansionNameOfSave(const SaveData& save);
PartyOrder partyOrderOfSave(const SaveData& save);
CharacterForms characterFormsOfSave(const SaveData& save);

} // namespace corvath
