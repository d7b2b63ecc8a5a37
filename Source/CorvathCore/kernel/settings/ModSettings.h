// The settings that choose what is laid over the disc: the player's assets, the content mod, the translation and
// the Disc 2 expansions.
#pragma once

#include "kernel/settings/SettingDefault.h"

#include <iterator>
#include <string>

namespace corvath {

// Groups the choices of what replaces the disc's content, with a comparison for each group. The
// order of these members is mirrored by hand in `assetPackKindMask`, so a new pack has to be added
// in both places.
struct PackSettings {
    bool text = settingDefault<bool>("assets.packs.text");
    bool portraits = settingDefault<bool>("assets.packs.portraits");
    bool menusAndHud = settingDefault<bool>("assets.packs.menus_and_hud");
    bool characters = settingDefault<bool>("assets.packs.characters");
    bool scenery = settingDefault<bool>("assets.packs.scenery");
    bool modelsAndEffects = settingDefault<bool>("assets.packs.models_and_effects");

    bool operator==(const PackSettings&) const = default;
};

/// Which kinds of upload the texture packs may replace: bit 0, always set, then one bit for each pack setting in the
/// order above.
constexpr u8 assetPackKindMask(const PackSettings& packs)
{
    // The place in this list is the bit number. With text and scenery alone the bits are 0, 1 and
    // 5, so the mask is 1 + 2 + 32 = 35; with every pack on it is 127.
    const bool kinds[] = {
        true, packs.text, packs.portraits, packs.menusAndHud, packs.characters, packs.scenery, packs.modelsAndEffects};
    // Eight bits, of which seven are taken: there is room for one more kind before the type must
    // grow.
    u8 mask = 0;
    for (u8 bit = 0; bit < std::size(kinds); ++bit)
        mask |= u8(kinds[bit]) << bit;
    return mask;
}

// The pack switches keep their values whatever `external` says, and the mask above does not look
// at it.
struct AssetSettings {
    bool external = settingDefault<bool>("assets.external");
    bool captureTextures = settingDefault<bool>("assets.capture_textures");
    PackSettings packs{};

    bool operator==(const AssetSettings&) const = default;
};

enum class QuillmarkArena : u8 { Original, Basic, Expert };
enum class QuillmarkPortraits : u8 { Original, Fixed, Resized };

struct QuillmarkSettings {
    // The key is the bare `mods.quillmark`, and the other keys continue it after a dot. Nothing in
    // this struct clears the others when it is off, so they keep their choices, and a reader of
    // one has to check this too.
    bool enabled = settingDefault<bool>("mods.quillmark");
    bool script = settingDefault<bool>("mods.quillmark.script");
    bool storyMode = settingDefault<bool>("mods.quillmark.story_mode");
    bool music = settingDefault<bool>("mods.quillmark.music");
    bool rebalancedParty = settingDefault<bool>("mods.quillmark.rebalanced_party");
    bool rebalancedEnemies = settingDefault<bool>("mods.quillmark.rebalanced_enemies");
    QuillmarkArena arena = settingDefault<QuillmarkArena>("mods.quillmark.arena");
    QuillmarkPortraits portraits = settingDefault<QuillmarkPortraits>("mods.quillmark.portraits");
    bool tavielPortrait = settingDefault<bool>("mods.quillmark.taviel_portrait");
    bool quennaCafe = settingDefault<bool>("mods.quillmark.quenna_cafe");
    bool titleScreen = settingDefault<bool>("mods.quillmark.title_screen");

    bool operator==(const QuillmarkSettings&) const = default;
};

enum class ItalianMovies : u8 { Original, English, Japanese };

// Built like the group above: `enabled` has the bare key, and the rest hold their values
// independently of it.
struct ItalianSettings {
    bool enabled = settingDefault<bool>("mods.italian");
    bool japaneseVoices = settingDefault<bool>("mods.italian.japanese_voices");
    bool japaneseCommands = settingDefault<bool>("mods.italian.japanese_commands");
    ItalianMovies movies = settingDefault<ItalianMovies>("mods.italian.movies");

    bool operator==(const ItalianSettings&) const = default;
};

struct ModSettings {
    QuillmarkSettings quillmark{};
    ItalianSettings italian{};
    // This key and that of the name below differ by a final `s`: the plural is the switch, the
    // singular the text.
    bool disc2Expansions = settingDefault<bool>("mods.disc2_expansions");

    /// The chosen expansion's name; empty for none.
    std::string disc2Expansion = settingDefault<std::string>("mods.disc2_expansion");

    // Names are compared by their text, so two sets with different expansions are unequal even
    // while the switch is off in both.
    bool operator==(const ModSettings&) const = default;
};

} // namespace corvath
