// The player's volumes, and the choice of voices and subtitles.
#pragma once

#include "kernel/settings/SettingDefault.h"

namespace corvath {

// Holds the player's sound choices in one plain record, whose fields look up their defaults by key
// name in the settings table, so a default is changed there and not here. The enums are one byte
// wide because the table handles such a setting as a position in a list of names; the order of
// their members must therefore match that list.
enum class SoundOutput : u8 { Stereo, WideStereo, Mono };
enum class VoiceLanguage : u8 { Automatic, English, Japanese };
enum class SubtitleUse : u8 { Automatic, On, Off };
enum class SubtitleSource : u8 { Automatic, Undub, Quillmark };

/// Volumes are in percent.
struct SoundSettings {
    s32 masterVolume = settingDefault<s32>("sound.master_volume");
    s32 musicVolume = settingDefault<s32>("sound.music_volume");
    s32 effectsVolume = settingDefault<s32>("sound.effects_volume");
    s32 voicesVolume = settingDefault<s32>("sound.voices_volume");
    s32 moviesVolume = settingDefault<s32>("sound.movies_volume");
    SoundOutput output = settingDefault<SoundOutput>("sound.output");
    bool inBackground = settingDefault<bool>("sound.in_background");
    VoiceLanguage voices = settingDefault<VoiceLanguage>("sound.voices");
    SubtitleUse subtitles = settingDefault<SubtitleUse>("sound.subtitles");
    SubtitleSource subtitlesFrom = settingDefault<SubtitleSource>("sound.subtitles_from");

    bool operator==(const SoundSettings&) const = default;
};

} // namespace corvath
