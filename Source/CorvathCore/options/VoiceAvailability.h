// Which voices and subtitles the discs and mods at hand can give; the Sound page offers only those.
#pragma once

#include "base/Types.h"

namespace corvath {

struct VoiceAvailability {
    /// The USA discs, with English voices.
    u8 englishVoices = 0;
    /// The undub discs, with Japanese voices and their subtitles.
    u8 undubVoices = 0;
    u8 quillmarkSubtitles = 0;
    /// The Quillmark mod shows its subtitles unless told not to. The Sound page does not read it.
    u8 quillmarkSubtitlesByDefault = 0;
    /// A translation's discs carry subtitles: 1 counts for the page's rows, any nonzero value for its help.
    u8 translationSubtitles = 0;

    bool operator==(const VoiceAvailability&) const = default;
};

} // namespace corvath
