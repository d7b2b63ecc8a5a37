// The player's volumes, and the choice of voices and subtitles.
#pragma once

#include "base/Types.h"

namespace corvath {

enum class SoundOutput : u8 { Stereo, WideStereo, Mono };
enum class VoiceLanguage : u8 { Automatic, English, Japanese };
enum class SubtitleUse : u8 { Automatic, On, Off };
enum class SubtitleSource : u8 { Automatic, Undub, Quillmark };

/// Volumes are in percent.
struct SoundSettings {
    s32 masterVolume = 100;
    s32 musicVolume = 100;
    s32 effectsVolume = 100;
    s32 voicesVolume = 100;
    s32 moviesVolume = 100;
    SoundOutput output = SoundOutput::Stereo;
    bool inBackground = false;
    VoiceLanguage voices = VoiceLanguage::Automatic;
    SubtitleUse subtitles = SubtitleUse::Automatic;
    SubtitleSource subtitlesFrom = SubtitleSource::Automatic;

    bool operator==(const SoundSettings&) const = default;
};

} // namespace corvath
