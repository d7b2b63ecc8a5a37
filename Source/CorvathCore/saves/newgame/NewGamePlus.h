// A New Game+: a fresh game from the disc's new-game file that takes chosen parts of a cleared game with it. The
// options' New Game+ page makes the choices; this is what each of them carries over.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

class GameState;

/// Which parts to carry; a choice acts when its byte is exactly 1.
enum class NewGamePlusChoice : u8 { Money, Equipment, Items, Learned, Growth, LateCommands, Extended };
using NewGamePlusChoices = std::array<u8, 7>;

/// A stack holds at most this many of an item.
inline constexpr u8 kMostOfAnItem = 99;

/// Merges `count` of `item` into one inventory: onto the first stack of it, else into the first free entry, else
/// nowhere.
void mergeIntoInventory(GameState& game, u8 inventoryKind, u8 item, u32 count);

/// Writes the chosen parts of `cleared` into `fresh` and makes `fresh` a New Game+. `itemTable` is the game's item
/// table, 16 bytes an item, which marks the items that a New Game+ leaves behind.
void carryOverNewGamePlus(const GameState& cleared, GameState& fresh, const NewGamePlusChoices& choices,
                          ByteSpan itemTable);

} // namespace corvath
