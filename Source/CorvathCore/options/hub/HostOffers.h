// What the Options take from the Menu's host besides the settings: the window sizes to offer and the voices and
// subtitles that the discs and mods at hand can give.
#pragma once

#include "options/DisplayChoices.h"
#include "options/VoiceAvailability.h"

namespace corvath {

struct DisplayModes;

/// The host lists the window sizes as its full-screen modes, ascending, with the window's own size as the desktop
/// mode and its flag set when full screen may be chosen; a size listed twice (at two refresh rates) is offered once.
DisplayChoices displayChoicesOf(const DisplayModes& modes);

/// The host's summary word carries the five bytes in their order, as its low five bytes.
VoiceAvailability voiceAvailabilityOf(u64 modSummary);

} // namespace corvath
