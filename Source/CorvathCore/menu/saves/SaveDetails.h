// What the saves screen's details panel reads out of a save row's header: the play time as seven digits, and a party
// member's name as game text. Everything is bounded by the row's 512 bytes, so a damaged save shows what it holds
// and no more.
#pragma once

#include "menu/saves/CardLists.h"

#include <array>

namespace corvath {

struct TextContext;

/// Hundreds and tens of hours, hours, tens of minutes, minutes, tens of seconds and seconds of a play time in frames
/// at 60 a second.
std::array<u8, 7> playTimeDigits(u32 frames);

/// The save's play time, as the second half of the row's header holds it.
u32 playFramesOfRow(const std::array<u8, kSaveRowHeaderSize>& header);

/// Character `character`'s name: at most ten name-glyph codes, ending at a 0 or at the header's end, as game text.
void saveNameText(const TextContext& text, const std::array<u8, kSaveRowHeaderSize>& header, u8 character,
                  Bytes& output);

} // namespace corvath
