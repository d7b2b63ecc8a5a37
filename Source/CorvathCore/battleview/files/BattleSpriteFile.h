// A battle sprite file: a container whose first three sections are a sprite file and whose further sections each
// hold a sound bank, a sound effect set or a sprite file of its own. The battle draws its fighters, their attacks
// and its effects from these.
#pragma once

#include "base/Result.h"
#include "graphics/sprite/SpriteFile.h"

#include <optional>
#include <vector>

namespace corvath {

enum class BattleSpriteSectionKind : u8 { SoundBank = 0, EffectSet = 1, Sprite = 2 };

/// A section from the fourth on, where its bytes lie in the file.
struct BattleSpriteSection {
    BattleSpriteSectionKind kind = BattleSpriteSectionKind::Sprite;
    u32 offset = 0;
    u32 length = 0;
};

struct BattleSpriteFile {
    SpriteFile sprite; ///< Sections 0 to 2; it keeps the whole file's bytes.
    bool isAttackFile = false;
    std::vector<BattleSpriteSection> sections;
    /// One for each of `sections`: the sprite of a sprite section, none for the others.
    std::vector<std::optional<SpriteFile>> sectionSprites;

    /// Mutes the oranges and dark reds of every palette of the file, its sections' sprites too.
    void recolorPaletteOranges();
};

Result<BattleSpriteFile> parseBattleSpriteFile(ByteSpan bytes);
/// A failed read is handed on; a parse failure is put behind `name` and ": ".
Result<BattleSpriteFile> parseNamedBattleSpriteFile(const Result<Bytes>& read, std::string_view name);

} // namespace corvath
