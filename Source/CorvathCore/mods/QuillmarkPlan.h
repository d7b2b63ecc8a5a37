// Which of the Quillmark mod's files a disc gets for the player's choice of options.
#pragma once

#include "disc/overlays/ModFiles.h"
#include "kernel/settings/ModSettings.h"
#include "mods/QuillmarkFiles.h"

namespace corvath {

/// In the order of their numbers. Empty while the mod is switched off.
std::vector<ModEntry> planQuillmarkFolders(const QuillmarkFiles& mod, const QuillmarkSettings& settings,
                                           int discNumber);

/// What the game's programs must know of that plan.
ModOptions quillmarkFlags(const QuillmarkFiles& mod, const QuillmarkSettings& settings,
                          std::span<const ModEntry> entries);

/// Whether the rebalanced party's items are in use.
bool quillmarkPartyValue(const QuillmarkFiles& mod, const QuillmarkSettings& settings);

/// The arena that is in use: the original one when the chosen one is not available.
QuillmarkArena quillmarkArenaMode(const QuillmarkFiles& mod, const QuillmarkSettings& settings);

bool quillmarkArenaAvailable(const QuillmarkFiles& mod, QuillmarkArena arena, bool script);

} // namespace corvath
