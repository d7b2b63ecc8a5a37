/*
 * Checks the settings text in both directions: parseSettingsText turns text into a PlayerSettings,
 * and writeSettingsText turns a record into text. Many cases do both and look for one whole line
 * in the result, which shows limits, trimming and spelling together. Others compare the record
 * with a fresh one, since a line that cannot be read raises no error and just leaves the default.
 * Whatever record comes out of reading must also survive being written and read again.
 */
#include "base/Strings.h"
#include "kernel/settings/SettingKeys.h"
#include "kernel/settings/SettingsText.h"

#include "Support/Mutation.h"

#include <gmock/gmock.h>

#include <set>

namespace corvath {
namespace {

using testing::HasSubstr;

TEST(SettingsText, TheDefaultsAreWrittenWholeAndReadBack)
{
    const std::string text = writeSettingsText({});
    EXPECT_THAT(text, testing::StartsWith("# The game's settings: one \"key = value\" a line. A key left out takes its "
                                          "default.\nfix.recover_party_hp_heals_hp = true\n"));
    EXPECT_THAT(text, testing::EndsWith("\ncontrols.message_log = L Gamepad_LeftThumbstick\n"));
    // Each line is searched for with a newline on both sides. Without the closing one,
    // "camera.tilt = 0" would also be found in "camera.tilt = 0.1", and an empty value in a filled
    // one.
    for (const char* line : {"display.window_size =", "mods.disc2_expansion =", "controls.view_tilt =",
                             "fix.gear_shop_model_field_pace = false", "camera.zoom = 1.25", "camera.tilt = 0"})
        EXPECT_THAT(text, HasSubstr(concat('\n', line, '\n')));

    const std::vector<std::string_view> lines = splitLines(text);
    // One header line and 181 keys; adding a key changes this count, and a key that starts with
    // "fix." changes the next one too.
    EXPECT_EQ(lines.size(), 1u + 181);
    EXPECT_EQ(std::ranges::count_if(lines, [](std::string_view line) { return line.starts_with("fix."); }), 67);
    EXPECT_EQ(parseSettingsText(text), PlayerSettings{});
    EXPECT_EQ(parseSettingsText(""), PlayerSettings{});
}

// Sets one key at a time and collects the lines that differ from the defaults. Two keys that share
// a field would change two lines, and a key that reaches no field would change none; both fail
// against the set of one line.
TEST(SettingsText, EveryKeyHasAFieldOfItsOwn)
{
    PlayerSettings defaults;
    // Kept in a variable because the split lines are views into it.
    const std::string defaultText = writeSettingsText(defaults);
    const std::vector<std::string_view> defaultLines = splitLines(defaultText);
    size_t ownLine = 0;
    for (const SettingKey& key : settingKeys(defaults)) {
        ++ownLine;
        // One list serves the kinds of setting that are not choices, and values that a key cannot
        // read do no harm. The numbers overshoot on purpose: -99 and 99 are limited to the two
        // ends of a range, so at least one differs from the default. For crt.glow, which starts at
        // 1, they give 0 and 10.
        std::vector<std::string_view> values{"true", "false", "-99", "99", "3x2"};
        if (const auto* choice = std::get_if<EnumSetting>(&key.value))
            values = choice->names;

        std::set<size_t> changedLines;
        for (const std::string_view value : values) {
            const std::string text = writeSettingsText(parseSettingsText(concat(key.name, '=', value)));
            const std::vector<std::string_view> lines = splitLines(text);
            for (size_t line = 0; line < lines.size(); ++line) {
                if (lines[line] != defaultLines[line])
                    changedLines.insert(line);
            }
        }
        EXPECT_EQ(changedLines, std::set{ownLine}) << key.name;
    }
}

TEST(SettingsText, ValuesAreLimitedToTheirRange)
{
    // Numbers beyond a limit move to it, but a turn of -200 is first limited to -180 and then
    // written as 180, the same direction. A number too small to hold counts as zero, so a zoom of
    // 1e-50 rises to 0.5. Of two lines for one key the later wins, yet controls.stop_at_doors
    // yields to controls.door_pause even when it comes later. W, named for two actions, stays with
    // the line that comes first.
    const std::pair<const char*, const char*> cases[] = {
        {"fix.moon_glow=false", "fix.moon_glow = false"},
        {" \tfix.moon_glow = false \r\n", "fix.moon_glow = false"},
        {"crt.glow = 42", "crt.glow = 10"},
        {"crt.glow = -3", "crt.glow = 0"},
        {"controls.touch_opacity = 1", "controls.touch_opacity = 2"},
        {"camera.zoom = 3", "camera.zoom = 2"},
        {"camera.zoom = .75", "camera.zoom = 0.75"},
        {"camera.tilt = 1e-1", "camera.tilt = 0.1"},
        {"camera.zoom = 1e-50", "camera.zoom = 0.5"},
        {"camera.world_map_tilt = -1e-50", "camera.world_map_tilt = -0"},
        {"camera.turn = -200", "camera.turn = 180"},
        {"camera.world_map_turn = -180", "camera.world_map_turn = 180"},
        {"display.window_size = 1280x720", "display.window_size = 1280x720"},
        {"mods.disc2_expansion =  a = b # c ", "mods.disc2_expansion = a = b # c"},
        {"game.text_speed = original\ngame.text_speed = instant", "game.text_speed = instant"},
        {"controls.stop_at_doors = false", "controls.door_pause = 0"},
        {"controls.door_pause = 7\ncontrols.stop_at_doors = false", "controls.door_pause = 7"},
        {"controls.down = W\ncontrols.up = W \t Up", "controls.up = Up\ncontrols.down = W"},
        {"controls.cross =", "controls.cross ="},
    };
    for (const auto& [text, written] : cases)
        EXPECT_THAT(writeSettingsText(parseSettingsText(text)), HasSubstr(concat('\n', written, '\n'))) << text;
}

// Each word of the game's choices reads as its own byte, which the programs take as it stands.
TEST(SettingsText, EachChoiceOfTheGameSettingsReadsAsItsOwnNumber)
{
    const auto byteOf = [](const GameSettings& game, std::string_view key) {
        if (key == "game.text_speed")
            return static_cast<u8>(game.textSpeed);
        if (key == "game.auto_advance")
            return static_cast<u8>(game.autoAdvance);
        return static_cast<u8>(game.battleSpeed);
    };
    const std::pair<const char*, std::vector<const char*>> choices[]{
        {"game.text_speed", {"original", "double", "quadruple", "instant"}},
        {"game.auto_advance", {"off", "slow", "normal", "fast"}},
        {"game.battle_speed", {"normal", "2x", "4x"}},
    };
    // A word's place in its list is the byte expected, so "quadruple" must read as 2; putting the
    // words in another order would change what the programs receive.
    for (const auto& [key, words] : choices)
        for (size_t number = 0; number < words.size(); ++number)
            EXPECT_EQ(byteOf(parseSettingsText(concat(key, " = ", words[number])).game, key), number)
                << key << " = " << words[number];
}

TEST(SettingsText, WhatCannotBeReadKeepsTheDefaults)
{
    // A number with a sign of plus, a fraction for a whole number or a size too big to hold is
    // refused, not limited. A later unreadable line also undoes an earlier good one: crt.glow = 5
    // followed by an empty value ends at the default 1.
    for (const char* text : {" # fix.moon_glow = false",
                             "fix.moon_glow = False",
                             "= false",
                             "fix.moon_glow false",
                             "no.such_key = 1",
                             "crt.glow = 4.5",
                             "crt.glow = +4",
                             "crt.glow = 99999999999",
                             "crt.glow = 5\ncrt.glow =",
                             "camera.zoom = +1",
                             "camera.zoom = 1,5",
                             "camera.zoom = 1 5",
                             "camera.zoom = inf",
                             "camera.zoom = nan",
                             "camera.zoom = 1e99",
                             "display.window_size = 1280x",
                             "display.window_size = 0x720",
                             "display.window_size = 1280x720x2",
                             "display.window_size = 1280 x 720",
                             "mods.quillmark.portraits = Resized",
                             "controls.stop_at_doors = true"})
        EXPECT_EQ(parseSettingsText(text), PlayerSettings{}) << text;
}

// The word "true" is accepted for a setting that has become a choice and picks Always. Choosing
// the Japanese layout changes only that field; the bindings stay those of the American one.
TEST(SettingsText, NamesChooseEnumeratorsAndTheLayoutMovesNoKey)
{
    const PlayerSettings settings = parseSettingsText("field.gear_models = true\ncontrols.button_layout = japan");
    EXPECT_EQ(settings.field.gearModels, GearModelUse::Always);
    EXPECT_EQ(settings.controls.buttonLayout, ButtonLayout::Japan);
    EXPECT_EQ(settings.controls.bindings, defaultBindings(ButtonLayout::Usa));
}

TEST(SettingsText, WhateverADamagedFileGivesSurvivesSaving)
{
    // The first reading may drop or limit anything in the damaged text, so only the record it
    // yields is compared with its own round trip.
    test::forEachMutation(asBytes(writeSettingsText({})), [](const Bytes& damaged) {
        const PlayerSettings settings = parseSettingsText(asText(damaged));
        EXPECT_EQ(parseSettingsText(writeSettingsText(settings)), settings);
        return true;
    });
}

TEST(SettingsText, EachPackKeyOpensItsOwnKindOfUpload)
{
    // Bit 0 is always set; bits 1 to 6 follow text, portraits, menus and HUD, characters, scenery, models and effects.
    constexpr std::string_view kNoPacks = "assets.packs.text = false\n"
                                          "assets.packs.portraits = false\n"
                                          "assets.packs.menus_and_hud = false\n"
                                          "assets.packs.characters = false\n"
                                          "assets.packs.scenery = false\n"
                                          "assets.packs.models_and_effects = false\n";
    // The case's text comes after the lines that close each pack, and the later line wins, so just
    // the named pack is open.
    const auto maskOf = [&](std::string_view text) {
        return assetPackKindMask(parseSettingsText(concat(kNoPacks, text)).assets.packs);
    };
    const std::pair<std::string_view, u8> cases[] = {
        {"", 0x01},
        {"assets.packs.text = true", 0x03},
        {"assets.packs.portraits = true", 0x05},
        {"assets.packs.menus_and_hud = true", 0x09},
        {"assets.packs.characters = true", 0x11},
        {"assets.packs.scenery = true", 0x21},
        {"assets.packs.models_and_effects = true", 0x41},
    };
    for (const auto& [text, mask] : cases)
        EXPECT_EQ(maskOf(text), mask) << text;
    // A fresh record has all six packs open: bits 0 to 6 together make 0x7F.
    EXPECT_EQ(assetPackKindMask(PackSettings{}), 0x7F);
}

} // namespace
} // namespace corvath
