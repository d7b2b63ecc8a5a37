// Lays the player's text overrides over a message table from the disc, and warns where a replacement does not suit
// the message it replaces or the window it opens in.
#pragma once

#include "text/codec/GameText.h"

#include <memory>
#include <string_view>

namespace corvath {

struct DiscImage;
struct TextOverrides;

/// How the program that loads a table sizes its windows.
enum class OverrideMode : u8 {
    /// By the table: a window grows with its text, up to `kLargestFieldWindow`.
    Field,
    /// By the script, which calls `OverriddenTable::checkWindow`.
    BattleEvent,
    /// Not at all, so a text larger than any of its table is suspect.
    Fixed,
};

constexpr TextSize kLargestFieldWindow{70, 13};

/// What a program keeps of a table whose messages were replaced. An empty one never warns.
struct OverriddenTable {
    std::shared_ptr<const TextOverrides> owner;
    std::string table;
    /// The replaced messages, ascending, and the size of the disc's text of each.
    std::vector<s32> numbers;
    std::vector<TextSize> discSizes;

    /// Warns when a replacement outgrows a window that held the disc's text.
    void checkWindow(s32 number, ByteSpan text, s32 width, s32 lines) const;
};

/// Warns when a replacement's window, with the face beside its text, is wider than the screen.
void checkOverrideWindowFits(const OverriddenTable& overridden, s32 number, s32 windowWidth, s32 screenWidth);

struct AppliedTable {
    Bytes bytes;
    OverriddenTable overridden;
};

/// None when no message is replaced: the caller keeps the disc's table.
std::optional<AppliedTable> applyTextOverrides(std::shared_ptr<const TextOverrides> overrides, std::string_view key,
                                               ByteSpan table, OverrideMode mode);

/// The same with the overrides that the disc carries.
std::optional<AppliedTable> overrideMessageTable(const DiscImage& disc, std::string_view key, ByteSpan table,
                                                 OverrideMode mode);

/// "70 x 13".
std::string formatWindowSize(TextSize size);

} // namespace corvath
