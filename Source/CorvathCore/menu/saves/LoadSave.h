// Putting a save of the folder in place of the running game, with a word to the player when the Disc 2 expansion it
// was made with is not at hand.
#pragma once

#include "base/Types.h"

#include <string_view>

namespace corvath {

class MenuModule;

inline constexpr std::string_view kExpansionMissingTitle = "Expansion missing: original Disc 2.";

/// False, and the game state as it was, when the bytes are no sound save, the save does not convert, or it names a
/// disc past the second (the disc check could never end).
bool loadSaveIntoGame(MenuModule& module, ByteSpan fileBytes);

} // namespace corvath
