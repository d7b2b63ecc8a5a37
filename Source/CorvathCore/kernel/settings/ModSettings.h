// The settings that choose what is laid over the disc: the player's assets, the content mod, the translation and
// the Disc 2 expansions.
#pragma once

#include "base/Types.h"

#include <string>

namespace corvath {

struct PackSettings {
    bool text = true;
    bool portraits = true;
    bool menusAndHud = true;
    bool characters = true;
    bool scenery = true;
    bool modelsAndEffects = true;

    bool operator==(const PackSettings&) const = default;
};

struct AssetSettings {
    bool external = false;
    bool captureTextures = false;
    PackSettings packs{};

    bool operator==(const AssetSettings&) const = default;
};

enum class QuillmarkArena : u8 { Original, Basic, Expert };
enum class QuillmarkPortraits : u8 { Original, Fixed, Resized };

struct QuillmarkSettings {
    bool enabled = false;
    bool script = true;
    bool storyMode = false;
    bool music = true;
    bool rebalancedParty = false;
    bool rebalancedEnemies = false;
    QuillmarkArena arena = QuillmarkArena::Original;
    QuillmarkPortraits portraits = QuillmarkPortraits::Fixed;
    bool tavielPortrait = false;
    bool quennaCafe = true;
    bool titleScreen = true;

    bool operator==(const QuillmarkSettings&) const = default;
};

enum class ItalianMovies : u8 { Original, English, Japanese };

struct ItalianSettings {
    bool enabled = false;
    bool japaneseVoices = false;
    bool japaneseCommands = false;
    ItalianMovies movies = ItalianMovies::English;

    bool operator==(const ItalianSettings&) const = default;
};

struct ModSettings {
    QuillmarkSettings quillmark{};
    ItalianSettings italian{};
    bool disc2Expansions = true;

    /// The chosen expansion's name; empty for none.
    std::string disc2Expansion{};

    bool operator==(const ModSettings&) const = default;
};

} // namespace corvath
