// Writes battle sprite files: a sprite file's three sections, then sound banks, effect sets and sprite files of
// their own, with an offset for each section and one for the end.
#pragma once

#include "base/Types.h"

#include <vector>

namespace sample {

using namespace corvath;

/// `sprite` is a sprite file as `writeSpriteFile` makes it; each further section is kept as it is given.
Bytes writeBattleSpriteFile(ByteSpan sprite, const std::vector<Bytes>& furtherSections = {});

/// The battle's setup program as far as the battle's files read it: the characters' battle sprite and attack
/// files in the battle sprites' directory, their images' widths and the x from which their images lie.
struct BattleSetupTables {
    std::array<std::array<u32, 2>, 11> characterFiles{};
    std::array<u8, 12> imageWidths{};
    u16 imagesX = 0;
};
Bytes writeBattleSetupProgram(const BattleSetupTables& tables);

} // namespace sample
