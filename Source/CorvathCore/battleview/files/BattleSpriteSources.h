// Where on the disc the battle's sprite files lie: each character's battle sprite and attack file, the battle
// effects and the common effects, with the setup program's table of the characters' files and image places. Built
// once when the battle's data are gathered, and asked by the battle's loaders and the texture export.
#pragma once

#include "battleview/files/BattleSpriteFile.h"

#include <array>

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

/// The setup program's entry for a character: both files in the battle sprites' directory.
struct CharacterBattleFiles {
    u32 battleSprite = 0;
    u32 attacks = 0;
};

struct BattleSpriteSources {
    const DiscImage* disc = nullptr;
    const DiscFileIndex* index = nullptr;
    std::array<CharacterBattleFiles, 11> characterFiles{};
    /// The width, in VRAM x units, of each character's battle-sprite images.
    std::array<u8, 12> characterImageWidths{};
    /// The images lie from this x + 256, at y 448.
    u16 characterImagesX = 0;
    s32 effectCount = 0;

    /// Characters 0 to 10; the caller checks the number.
    Result<BattleSpriteFile> characterBattleSprite(u32 character) const;
    Result<BattleSpriteFile> characterAttacks(u32 character) const;
    Result<BattleSpriteFile> effectSprite(s32 effect) const;
    /// A file the disc's maker left in place of an effect.
    bool isPlaceholderEffect(s32 effect) const;
    /// A VRAM image stream, or no bytes for an effect without images.
    Result<Bytes> effectImages(s32 effect) const;
    Result<BattleSpriteFile> commonEffects() const;
    /// An image list.
    Result<Bytes> commonEffectImages() const;
    /// Why a battle stops whose common effect images cannot be placed.
    static constexpr const char* kCommonImagesRunPast = "the battle's common effect images run past their file";
    Result<Bytes> commonFile3() const;
    Result<Bytes> commonFile5() const;
    Result<Bytes> commonFile7() const;
    Result<Bytes> setupFile2() const;
};

Result<BattleSpriteSources> loadBattleEffects(const DiscImage& disc, const DiscFileIndex& index);

} // namespace corvath
