// The settings file that a new player gets, whole: every key at its default, in its place.
#include "kernel/settings/SettingKeys.h"
#include "kernel/settings/SettingsText.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// The raw string opens with the header right behind its parenthesis and closes after a line break,
// so the text has no blank first line and ends in a newline. A key with an empty value, such as
// display.window_size, ends at the equals sign with no space behind it. Numbers stand in their
// shortest form, 1.25 and 1 but not 1.0.
constexpr std::string_view kDefaultSettingsText =
    R"(# The game's settings: one "key = value" a line. A key left out takes its default.
fix.recover_party_hp_heals_hp = true
fix.zero_frame_fades_snap = true
fix.slow_fades_rise_from_black = true
fix.map_change_waits_whole = true
fix.gear_channel_pool_grows = true
fix.scrollers_wrap_within_width = true
fix.init_turn_turns_whole = true
fix.shake_depth_from_its_own = true
fix.ladder_only_with_its_animation = true
fix.hotel_counts_whole_party = true
fix.ship_sounds_at_their_volume = true
fix.memory_ambience_fades = true
fix.actors_run_in_wide_view = true
fix.party_sprites_follow_their_file = true
fix.rps_helper = true
fix.scene_pictures = true
fix.wide_view_staging = true
fix.swim_stroke = true
fix.moon_glow = true
fix.sprite_frames = true
fix.silent_start_only_for_its_song = true
fix.pan_slides_end_on_target = true
fix.high_notes_stay_high = true
fix.load_penalty_from_saved_tolerance = true
fix.load_daravuvads_from_gear_in_use = true
fix.menu_agility_shown_capped = true
fix.menu_daravuvad_bar_whole = true
fix.menu_ammunition_kept = true
fix.menu_ether_heals_as_battle = true
fix.menu_gear_repair_own_gear = true
fix.menu_names_keep_trailing_s = true
fix.member_change_says_ep = true
fix.shop_pointer_beside_words = true
fix.gear_shop_parts_as_menu = true
fix.gear_shop_model_field_pace = false
fix.shop_sale_recomputes_equipment = true
fix.new_game_clock_from_zero = true
fix.battle_infinity_by_damage_alone = true
fix.battle_item_buffs_by_its_user = true
fix.battle_ep_grows_at_last_level = true
fix.battle_ether_buffs_set_directly = true
fix.battle_every_buff_expires = true
fix.battle_def_up_on_foot = true
fix.battle_def_down_on_foot = true
fix.battle_failed_status_keeps_count = true
fix.battle_immunity_items_work = true
fix.battle_gear_elements_expire = true
fix.battle_gear_stop_ends = true
fix.battle_reveal_keeps_group = true
fix.battle_gear_power_loss = true
fix.battle_whole_amounts = true
fix.battle_counter_keeps_group_attack = true
fix.battle_orrim_second_form_hp = true
fix.battle_orrim_keeps_camera = true
fix.battle_ether_ammunition_element = true
fix.battle_trails_blend = true
fix.battle_unlit_models_take_stage_light = true
fix.battle_tint_keeps_stage_palettes = true
fix.battle_event_waited_start_names_actor = true
fix.battle_event_unscripted_defeat_is_lost = true
fix.worldmap_landmark_back_after_battle = true
fix.worldmap_scene14_sweep_heard = true
fix.worldmap_scene18_effects_wait = true
fix.worldmap_trees_in_depth_order = true
fix.arena_ranged_moves_by_own_state = true
fix.arena_practice_computer_at_style_level = true
fix.arena_practice_frame_rate_as_labelled = true
display.full_screen = false
display.window_size =
display.aspect = window
display.integer_scaling = false
display.crt_filter = off
crt.scanlines = 9
crt.mask = aperture_grille
crt.mask_strength = 4
crt.mask_size = fine
crt.sharpness = 10
crt.color_bleed = 0
crt.glow = 1
crt.curvature = 0
crt.corners = 0
crt.vignette = 0
display.pause_in_background = true
field.sorting = scenery_too
field.scenery_filter = nearest
field.sprite_filter = nearest
field.movie_filter = smooth
field.anti_aliasing = msaa
field.culling = in_range
field.detailed_pilots = true
field.gear_models = outside_cutscenes
field.battle_flashes = original
field.compass = 16:9
sound.master_volume = 100
sound.music_volume = 100
sound.effects_volume = 100
sound.voices_volume = 100
sound.movies_volume = 100
sound.output = stereo
sound.in_background = false
sound.voices = automatic
sound.subtitles = automatic
sound.subtitles_from = automatic
assets.external = false
assets.capture_textures = false
assets.packs.text = true
assets.packs.portraits = true
assets.packs.menus_and_hud = true
assets.packs.characters = true
assets.packs.scenery = true
assets.packs.models_and_effects = true
game.chapter_cards = true
game.text_speed = double
game.auto_advance = off
game.battle_speed = normal
balance.experience = original
balance.gold = original
balance.encounters = original
balance.exploration_fast_forward = false
game.party_change_anywhere = false
mods.quillmark = false
mods.quillmark.script = true
mods.quillmark.story_mode = false
mods.quillmark.music = true
mods.quillmark.rebalanced_party = false
mods.quillmark.rebalanced_enemies = false
mods.quillmark.arena = original
mods.quillmark.portraits = fixed
mods.quillmark.taviel_portrait = false
mods.quillmark.quenna_cafe = true
mods.quillmark.title_screen = true
mods.italian = false
mods.italian.japanese_voices = false
mods.italian.japanese_commands = false
mods.italian.movies = english
mods.disc2_expansions = true
mods.disc2_expansion =
camera.zoom = 1.25
camera.tilt = 0
camera.turn = 0
camera.yields_to_scenes = true
camera.steady_follow = true
camera.world_map_zoom = 1
camera.world_map_tilt = 0
camera.world_map_turn = 0
controls.always_run = true
controls.analog_movement = true
controls.walk_into_doors = true
controls.door_pause = 5
controls.camera_buttons = rotate
controls.original_button_icons = false
controls.controller_icons = automatic
controls.button_layout = usa
controls.mouse_sensitivity = 5
controls.stick_sensitivity = 5
controls.touch_movement = cross
controls.touch_opacity = 10
controls.touch_vibration = true
controls.up = W Up Gamepad_DPad_Up Gamepad_LeftStick_Up
controls.down = S Down Gamepad_DPad_Down Gamepad_LeftStick_Down
controls.left = A Left Gamepad_DPad_Left Gamepad_LeftStick_Left
controls.right = D Right Gamepad_DPad_Right Gamepad_LeftStick_Right
controls.cross = E Enter Gamepad_FaceButton_Bottom
controls.circle = Q Escape Gamepad_FaceButton_Right
controls.square = F Gamepad_FaceButton_Left
controls.triangle = SpaceBar Gamepad_FaceButton_Top
controls.l1 = Tab Gamepad_LeftShoulder
controls.r1 = R Gamepad_RightShoulder
controls.l2 = One Gamepad_LeftTrigger
controls.r2 = Four Gamepad_RightTrigger
controls.start = P Gamepad_Special_Right
controls.select = BackSpace Gamepad_Special_Left
controls.view_turn = MouseX Gamepad_RightX
controls.view_tilt =
controls.view_zoom = MouseWheelAxis -Gamepad_RightY
controls.view_reset = MiddleMouseButton Gamepad_RightThumbstick
controls.save_state = F5
controls.load_state = F9
controls.next_state_slot = F7
controls.previous_state_slot = F6
controls.message_log = L Gamepad_LeftThumbstick
)";

// Compares the whole text at once, so the order and spelling of the keys, the form of the values
// and the line breaks all count. A new key, a changed default or a key that moves needs the same
// change in the text above.
TEST(SettingsText, EveryKeyStartsAtItsDocumentedDefault)
{
    // The braces stand for a fresh PlayerSettings, so this checks what the record itself holds.
    // The defaults named by the key table are compared with the record further down.
    EXPECT_EQ(writeSettingsText({}), kDefaultSettingsText);
}

// Visitor for the value of a SettingKey. std::visit compiles only if every alternative of the
// variant can be passed to a call operator here, so a new kind of setting needs one that takes it.
struct DefaultCheck {
    // Printed when a check fails, since a bare true or 5 would not tell which key it belongs to.
    // It is a view, so the name must outlive the visitor.
    std::string_view key;

    void operator()(const FlagSetting& flag) const { EXPECT_EQ(*flag.field, flag.initial) << key; }
    void operator()(const WindowSizeKey& size) const { EXPECT_EQ(*size.field, size.initial) << key; }
    void operator()(const TextSetting& text) const { EXPECT_EQ(*text.field, text.initial) << key; }
    // Bindings have no field pointer: the keys are looked up by action in the record's controls.
    // The initial value is itself a pointer here, so it is followed to compare the keys and not an
    // address.
    void operator()(const BindingSetting& binding) const
    {
        EXPECT_EQ(binding.controls->keysOf(binding.action), *binding.initial) << key;
    }

    template <typename Number>
    void operator()(const RangedSetting<Number>& number) const
    {
        EXPECT_EQ(*number.field, number.initial) << key;
        // Both ends belong to the range. A default outside it would not survive saving, because
        // reading limits the value: crt.glow stops at 10, so a default of 12 would come back as
        // 10.
        EXPECT_TRUE(number.low <= number.initial && number.initial <= number.high) << key;
    }

    void operator()(const EnumSetting& choice) const
    {
        EXPECT_EQ(*choice.field, choice.initial) << key;
        // The initial value is a position in the list of names, so with four names only 0 to 3
        // will do.
        EXPECT_LT(choice.initial, choice.names.size()) << key;
    }
};

// The defaults exist twice, in the members of PlayerSettings and in the key table. This test holds
// the two together, key by key.
TEST(SettingKeys, ANewRecordHoldsTheTablesDefaultsAndEachLiesInItsRange)
{
    // The keys made from this record refer to its fields, so it has to stay alive and in place
    // while they are used.
    PlayerSettings settings;
    const std::vector<SettingKey> keys = settingKeys(settings);
    // An assertion that ends the test, because the loop uses one index for both lists and would
    // run past the end of a shorter table.
    ASSERT_EQ(keys.size(), settingKeyTable().size());
    for (size_t at = 0; at < keys.size(); ++at) {
        // Names are compared by position, so the two lists must agree in order as well as in
        // content.
        EXPECT_EQ(keys[at].name, settingKeyTable()[at].name);
        std::visit(DefaultCheck{keys[at].name}, keys[at].value);
    }
}

// A wrong key or type is a mistake in the program, not in a player's file, so settingDefault ends
// the process. EXPECT_DEATH runs the call in a child process and matches its error output, which
// lets the test go on afterwards.
TEST(SettingKeysDeathTest, AGroupNamingAKeyThatIsNotItsOwnEndsTheProgram)
{
    EXPECT_DEATH(settingDefault<bool>("fix.no_such_fix"), "fix.no_such_fix, which the table lacks");
    // The key exists, but it holds a flag, so asking for a number must fail and not convert the
    // flag to 1.
    EXPECT_DEATH(settingDefault<s32>("fix.moon_glow"), "fix.moon_glow, which holds another type");
}

} // namespace
} // namespace corvath
