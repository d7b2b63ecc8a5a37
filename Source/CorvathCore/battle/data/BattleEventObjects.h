// What battle events show beside the stage: extra objects from their archive, the speakers' portraits and the
// voiced lines, gathered once at boot and asked for one at a time while an event plays.
#pragma once

#include "base/Result.h"

#include <array>

namespace corvath {

struct DiscImage;
struct DiscFileIndex;

inline constexpr u32 kBattleEventDirectory = 32;
inline constexpr u32 kPortraitCount = 90;
inline constexpr u32 kVoiceSetCount = 11;

struct BattleEventObjects {
    /// Where portraits are read. The disc and its index outlive the record.
    const DiscImage* portraitDisc = nullptr;
    const DiscFileIndex* portraitIndex = nullptr;
    /// Where voice files are read.
    const DiscImage* voiceDisc = nullptr;
    const DiscFileIndex* voiceIndex = nullptr;
    /// With 16 zero bytes behind it, so that an object packed up to the archive's end unpacks.
    Bytes archive;
    std::vector<u32> objectOffsets;
    Bytes effectSet;
    /// Two portrait numbers, for variants 0 and 1, of each portrait.
    std::array<std::array<u8, 2>, kPortraitCount> portraits{};
    /// The low 16 bits of each, signed, are the set's first file in the voices' directory.
    std::array<u32, kVoiceSetCount> voiceSets{};
};

Result<BattleEventObjects> loadBattleEventObjects(const DiscImage& disc, const DiscFileIndex& index,
                                                  const std::array<u32, kVoiceSetCount>& voiceSets);

/// The record from the three files' bytes; the disc access is left for the caller to set.
Result<BattleEventObjects> parseBattleEventObjects(ByteSpan program, Bytes archive, Bytes effectSet,
                                                   const std::array<u32, kVoiceSetCount>& voiceSets);

Result<Bytes> readBattleEventObject(const BattleEventObjects& objects, s32 object);
Result<Bytes> readBattleEventPortrait(const BattleEventObjects& objects, u32 portrait, u32 variant);
Result<Bytes> readVoiceSetFile(const BattleEventObjects& objects, u32 voiceSet);
Result<Bytes> readVoiceSetVariant(const BattleEventObjects& objects, u32 voiceSet, u32 variant);

/// The file number of voice set `voiceSet`'s variant: set 8 has one file for both.
s32 voiceVariantFile(const BattleEventObjects& objects, u32 voiceSet, u32 variant);

} // namespace corvath
