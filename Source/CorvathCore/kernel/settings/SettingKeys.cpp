/*
 * Builds the rows that tie each key to a field, its default and the values it accepts. One list in
 * walkKeys serves two uses: over a player's record the rows point at its fields, and over null the
 * same rows carry null pointers and act as the table of defaults. The null passes from the record
 * through the groups down to the fields. The table is built once and kept, while rows over a
 * record are built anew on each call. Groups read their defaults from the table as they are
 * constructed, so the table has to come into being without a record.
 */
#include "kernel/settings/SettingKeys.h"

#include <type_traits>

namespace corvath {
namespace {

/// A member of the group, or null where no record stands behind the table.
template <typename Group, typename Member>
Member* in(Group* group, Member Group::*member)
{
    // The test is needed because applying a member pointer to a null group is undefined behaviour,
    // and could give a small non-null address that looks like a field. Returning null instead lets
    // calls be chained: with no record, the fix group is null, then its battle group is null, then
    // each flag in that group is null, and none of the rows needs a test of its own.
    return group ? &(group->*member) : nullptr;
}

// Group is deduced from both the pointer and the member, so a row that pairs a group with a member
// of an unrelated struct doesn't compile. A key's name gets no such check: it is plain text, and
// has to be kept in step with the key in the group's header by hand.
template <typename Group>
FlagSetting flag(Group* group, bool Group::*member, bool initial)
{
    return {in(group, member), initial};
}

// Number is deduced from the member alone, since type_identity_t keeps the other arguments out of
// deduction. Without it the row of "camera.zoom", with 1.25f, 0.5f and 2, would offer both float
// and int for Number and fail to compile. As it is, Number is float and the 2 converts to 2.0f. In
// the same way the whole numbers of the tilt and turn rows become floats.
template <typename Group, typename Number>
RangedSetting<Number> ranged(Group* group, Number Group::*member, std::type_identity_t<Number> initial,
                             std::type_identity_t<Number> low, std::type_identity_t<Number> high)
{
    // The order is default, low, high, and all three have the same type, so swapped arguments
    // would still compile. The row of "crt.scanlines" reads 9, 0, 10: it starts at 9 in a range
    // from 0 to 10. Nothing here checks that the default lies within the range.
    return {in(group, member), initial, low, high};
}

/// The names are in the order of the enumerators.
template <typename Group, typename Enum>
EnumSetting named(Group* group, Enum Group::*member, std::type_identity_t<Enum> initial,
                  std::initializer_list<std::string_view> names)
{
    // The row handles every enum through a pointer to u8. An enum with a wider underlying type
    // would have just one of its bytes read or written through that pointer, so such an enum is
    // refused when the program is compiled.
    static_assert(std::is_same_v<std::underlying_type_t<Enum>, u8>);
    // The cast drops the enum's own type, so that one kind of row fits them all; a null pointer
    // stays null through it. From here on the value is a plain index into the names.
    // CompassPlace::SixteenByNine becomes 1, and index 1 of "4:3", "16:9", "21:9", "screen", "off"
    // is "16:9". The number of names isn't compared with the number of enumerators, so a list that
    // is short or out of order would compile and give the wrong name for a value.
    return {reinterpret_cast<u8*>(in(group, member)), static_cast<u8>(initial), names};
}

/// Unset: the application chooses.
template <typename Group>
WindowSizeKey windowSize(Group* group, WindowSizeSetting Group::*member)
{
    // The empty braces make a WindowSizeSetting from its own initialisers, 0 by 0, for which
    // isSet() is false. This default is written here and not in the row, unlike those of the other
    // kinds. WindowSizeSetting can't take it from the table through settingDefault, as the table
    // is still being built at this point.
    return {in(group, member), {}};
}

// The default comes in as a view, which doesn't own its characters. Pass a literal, or other text
// that lasts as long as the program, because the rows of the shared table are kept until the end.
template <typename Group>
TextSetting text(Group* group, std::string Group::*member, std::string_view initial)
{
    return {in(group, member), initial};
}

/// A new player's controls, with the usa layout.
const ControlSettings& defaultControls()
{
    // The control defaults come from this function and not from literals in the rows, so the table
    // takes over whatever it fills in. It runs while the table may still be under construction.
    // Nothing it reaches may therefore call settingDefault, which would enter the initialisation
    // of the table's static a second time on the same thread, and that is undefined behaviour.
    static const ControlSettings controls = fillDefaultControls(ButtonLayout::Usa);
    // A reference to the static is handed out, not a copy, because the binding rows keep addresses
    // inside this object. They would dangle if it were a local of walkKeys.
    return controls;
}

/// Every key over `settings`, or over no record when it is null.
std::vector<SettingKey> walkKeys(PlayerSettings* settings)
{
    // Each group's pointer is taken from its parent's, so a parent has to stand above its
    // children: fix before fieldFix, assets before packs, mods before quillmark. With a record,
    // fix is the address of settings->fix and fieldFix that of settings->fix.field. Without one,
    // all of them are null. A new nested group needs its own line here, after its parent.
    FixSettings* const fix = in(settings, &PlayerSettings::fix);
    FieldFixes* const fieldFix = in(fix, &FixSettings::field);
    SoundFixes* const soundFix = in(fix, &FixSettings::sound);
    LoadFixes* const loadFix = in(fix, &FixSettings::load);
    // A key's prefix doesn't tell which group holds its field. "fix.shop_pointer_beside_words" is
    // a field of MenuFixes, while "fix.new_game_clock_from_zero" is one of ShopFixes, so look at
    // the row before moving or renaming a field.
    MenuFixes* const menuFix = in(fix, &FixSettings::menu);
    // Among the rows of the fixes, gearShopModelFieldPace in this group is the one that starts as
    // false.
    ShopFixes* const shopFix = in(fix, &FixSettings::shop);
    BattleFixes* const battleFix = in(fix, &FixSettings::battle);
    WorldMapFixes* const worldMapFix = in(fix, &FixSettings::worldMap);
    ArenaFixes* const arenaFix = in(fix, &FixSettings::arena);
    // The picture groups, unlike the control group, take their field defaults back from the rows
    // below through settingDefault. A row that is removed, renamed or given another kind must
    // change together with the group's header, or the program aborts as soon as such a group is
    // built with its defaults.
    DisplaySettings* const display = in(settings, &PlayerSettings::display);
    CrtSettings* const crt = in(settings, &PlayerSettings::crt);
    FieldSettings* const field = in(settings, &PlayerSettings::field);
    SoundSettings* const sound = in(settings, &PlayerSettings::sound);
    // This pointer has two uses: "assets.external" and "assets.capture_textures" are fields of the
    // group itself, while the keys under "assets.packs" lie one level deeper, in packs.
    AssetSettings* const assets = in(settings, &PlayerSettings::assets);
    PackSettings* const packs = in(assets, &AssetSettings::packs);
    GameSettings* const game = in(settings, &PlayerSettings::game);
    BalanceSettings* const balance = in(settings, &PlayerSettings::balance);
    // As with the assets, some rows use this group directly, such as "mods.disc2_expansions", and
    // others go through the two nested groups below.
    ModSettings* const mods = in(settings, &PlayerSettings::mods);
    QuillmarkSettings* const quillmark = in(mods, &ModSettings::quillmark);
    ItalianSettings* const italian = in(mods, &ModSettings::italian);
    CameraSettings* const camera = in(settings, &PlayerSettings::camera);
    // The plain control rows point at single fields of this group, but a binding row takes the
    // pointer to the whole group together with an action. Both are null when there is no record.
    ControlSettings* const controls = in(settings, &PlayerSettings::controls);

    // Used for defaults alone, whether or not there is a record. A player who has chosen another
    // layout still gets rows whose defaults are those of the usa layout. The ranges stand in the
    // rows, so a default changed in the controls has to stay inside them: 0 to 10 for the door
    // pause, 1 to 10 for the sensitivities and 2 to 10 for the touch opacity.
    const ControlSettings& usa = defaultControls();
    // Builds a binding row from the group, the action and the address of that action's default
    // keys. The address points into the static default controls, not into the player's record, so
    // rebinding a key in the record leaves the default as it was, and the row stays usable after
    // this function returns. The lambda captures by reference, which is sound because it is called
    // only inside this function.
    const auto keysOf = [&](BindingAction action) { return BindingSetting{controls, action, &usa.keysOf(action)}; };
    // A row: the key, the field that holds it, its default, and the range or the names that it accepts.
    return {
        {"fix.recover_party_hp_heals_hp", flag(fieldFix, &FieldFixes::recoverPartyHpHealsHp, true)},
        {"fix.zero_frame_fades_snap", flag(fieldFix, &FieldFixes::zeroFrameFadesSnap, true)},
        {"fix.slow_fades_rise_from_black", flag(fieldFix, &FieldFixes::slowFadesRiseFromBlack, true)},
        {"fix.map_change_waits_whole", flag(fieldFix, &FieldFixes::mapChangeWaitsWhole, true)},
        {"fix.gear_channel_pool_grows", flag(fieldFix, &FieldFixes::gearChannelPoolGrows, true)},
        {"fix.scrollers_wrap_within_width", flag(fieldFix, &FieldFixes::scrollersWrapWithinWidth, true)},
        {"fix.init_turn_turns_whole", flag(fieldFix, &FieldFixes::initTurnTurnsWhole, true)},
        {"fix.shake_depth_from_its_own", flag(fieldFix, &FieldFixes::shakeDepthFromItsOwn, true)},
        {"fix.ladder_only_with_its_animation", flag(fieldFix, &FieldFixes::ladderOnlyWithItsAnimation, true)},
        {"fix.hotel_counts_whole_party", flag(fieldFix, &FieldFixes::hotelCountsWholeParty, true)},
        {"fix.ship_sounds_at_their_volume", flag(fieldFix, &FieldFixes::shipSoundsAtTheirVolume, true)},
        {"fix.memory_ambience_fades", flag(fieldFix, &FieldFixes::memoryAmbienceFades, true)},
        {"fix.actors_run_in_wide_view", flag(fieldFix, &FieldFixes::actorsRunInWideView, true)},
        {"fix.party_sprites_follow_their_file", flag(fieldFix, &FieldFixes::partySpritesFollowTheirFile, true)},
        {"fix.rps_helper", flag(fieldFix, &FieldFixes::rpsHelper, true)},
        {"fix.scene_pictures", flag(fieldFix, &FieldFixes::scenePictures, true)},
        {"fix.wide_view_staging", flag(fieldFix, &FieldFixes::wideViewStaging, true)},
        {"fix.swim_stroke", flag(fieldFix, &FieldFixes::swimStroke, true)},
        {"fix.moon_glow", flag(fieldFix, &FieldFixes::moonGlow, true)},
        {"fix.sprite_frames", flag(fieldFix, &FieldFixes::spriteFrames, true)},

        {"fix.silent_start_only_for_its_song", flag(soundFix, &SoundFixes::silentStartOnlyForItsSong, true)},
        {"fix.pan_slides_end_on_target", flag(soundFix, &SoundFixes::panSlidesEndOnTarget, true)},
        {"fix.high_notes_stay_high", flag(soundFix, &SoundFixes::highNotesStayHigh, true)},

        {"fix.load_penalty_from_saved_tolerance", flag(loadFix, &LoadFixes::penaltyFromSavedTolerance, true)},
        {"fix.load_daravuvads_from_gear_in_use", flag(loadFix, &LoadFixes::daravuvadsFromGearInUse, true)},

        {"fix.menu_agility_shown_capped", flag(menuFix, &MenuFixes::agilityShownCapped, true)},
        {"fix.menu_daravuvad_bar_whole", flag(menuFix, &MenuFixes::daravuvadBarWhole, true)},
        {"fix.menu_ammunition_kept", flag(menuFix, &MenuFixes::ammunitionKept, true)},
        {"fix.menu_ether_heals_as_battle", flag(menuFix, &MenuFixes::etherHealsAsBattle, true)},
        {"fix.menu_gear_repair_own_gear", flag(menuFix, &MenuFixes::gearRepairOwnGear, true)},
        {"fix.menu_names_keep_trailing_s", flag(menuFix, &MenuFixes::namesKeepTrailingS, true)},
        {"fix.member_change_says_ep", flag(menuFix, &MenuFixes::memberChangeSaysEp, true)},
        {"fix.shop_pointer_beside_words", flag(menuFix, &MenuFixes::shopPointerBesideWords, true)},
        {"fix.gear_shop_parts_as_menu", flag(shopFix, &ShopFixes::gearShopPartsAsMenu, true)},
        {"fix.gear_shop_model_field_pace", flag(shopFix, &ShopFixes::gearShopModelFieldPace, false)},
        {"fix.shop_sale_recomputes_equipment", flag(shopFix, &ShopFixes::shopSaleRecomputesEquipment, true)},
        {"fix.new_game_clock_from_zero", flag(shopFix, &ShopFixes::newGameClockFromZero, true)},

        {"fix.battle_infinity_by_damage_alone", flag(battleFix, &BattleFixes::infinityByDamageAlone, true)},
        {"fix.battle_item_buffs_by_its_user", flag(battleFix, &BattleFixes::itemBuffsByItsUser, true)},
        {"fix.battle_ep_grows_at_last_level", flag(battleFix, &BattleFixes::epGrowsAtLastLevel, true)},
        {"fix.battle_ether_buffs_set_directly", flag(battleFix, &BattleFixes::etherBuffsSetDirectly, true)},
        {"fix.battle_every_buff_expires", flag(battleFix, &BattleFixes::everyBuffExpires, true)},
        {"fix.battle_def_up_on_foot", flag(battleFix, &BattleFixes::defUpOnFoot, true)},
        {"fix.battle_def_down_on_foot", flag(battleFix, &BattleFixes::defDownOnFoot, true)},
        {"fix.battle_failed_status_keeps_count", flag(battleFix, &BattleFixes::failedStatusKeepsCount, true)},
        {"fix.battle_immunity_items_work", flag(battleFix, &BattleFixes::immunityItemsWork, true)},
        {"fix.battle_gear_elements_expire", flag(battleFix, &BattleFixes::gearElementsExpire, true)},
        {"fix.battle_gear_stop_ends", flag(battleFix, &BattleFixes::gearStopEnds, true)},
        {"fix.battle_reveal_keeps_group", flag(battleFix, &BattleFixes::revealKeepsGroup, true)},
        {"fix.battle_gear_power_loss", flag(battleFix, &BattleFixes::gearPowerLoss, true)},
        {"fix.battle_whole_amounts", flag(battleFix, &BattleFixes::wholeAmounts, true)},
        {"fix.battle_counter_keeps_group_attack", flag(battleFix, &BattleFixes::counterKeepsGroupAttack, true)},
        {"fix.battle_orrim_second_form_hp", flag(battleFix, &BattleFixes::orrimSecondFormHp, true)},
        {"fix.battle_orrim_keeps_camera", flag(battleFix, &BattleFixes::orrimKeepsCamera, true)},
        {"fix.battle_ether_ammunition_element", flag(battleFix, &BattleFixes::etherAmmunitionElement, true)},
        {"fix.battle_trails_blend", flag(battleFix, &BattleFixes::trailsBlend, true)},
        {"fix.battle_unlit_models_take_stage_light", flag(battleFix, &BattleFixes::unlitModelsTakeStageLight, true)},
        {"fix.battle_tint_keeps_stage_palettes", flag(battleFix, &BattleFixes::tintKeepsStagePalettes, true)},
        {"fix.battle_event_waited_start_names_actor", flag(battleFix, &BattleFixes::eventWaitedStartNamesActor, true)},
        {"fix.battle_event_unscripted_defeat_is_lost",
         flag(battleFix, &BattleFixes::eventUnscriptedDefeatIsLost, true)},

        {"fix.worldmap_landmark_back_after_battle", flag(worldMapFix, &WorldMapFixes::landmarkBackAfterBattle, true)},
        {"fix.worldmap_scene14_sweep_heard", flag(worldMapFix, &WorldMapFixes::scene14SweepHeard, true)},
        {"fix.worldmap_scene18_effects_wait", flag(worldMapFix, &WorldMapFixes::scene18EffectsWait, true)},
        {"fix.worldmap_trees_in_depth_order", flag(worldMapFix, &WorldMapFixes::treesInDepthOrder, true)},

        {"fix.arena_ranged_moves_by_own_state", flag(arenaFix, &ArenaFixes::rangedMovesByOwnState, true)},
        {"fix.arena_practice_computer_at_style_level", flag(arenaFix, &ArenaFixes::practiceComputerAtStyleLevel, true)},
        {"fix.arena_practice_frame_rate_as_labelled", flag(arenaFix, &ArenaFixes::practiceFrameRateAsLabelled, true)},

        {"display.full_screen", flag(display, &DisplaySettings::fullScreen, false)},
        {"display.window_size", windowSize(display, &DisplaySettings::windowSize)},
        {"display.aspect", named(display, &DisplaySettings::aspect, DisplayAspect::Window, {"window", "16:9", "4:3"})},
        {"display.integer_scaling", flag(display, &DisplaySettings::integerScaling, false)},
        {"display.crt_filter",
         named(display, &DisplaySettings::crtFilter, CrtFilter::Off, {"off", "monitor", "tv", "custom"})},
        {"crt.scanlines", ranged(crt, &CrtSettings::scanlines, 9, 0, 10)},
        {"crt.mask", named(crt, &CrtSettings::mask, CrtMask::ApertureGrille, {"none", "aperture_grille", "slot_mask"})},
        {"crt.mask_strength", ranged(crt, &CrtSettings::maskStrength, 4, 0, 10)},
        {"crt.mask_size", named(crt, &CrtSettings::maskSize, CrtMaskSize::Fine, {"fine", "medium", "coarse"})},
        {"crt.sharpness", ranged(crt, &CrtSettings::sharpness, 10, 0, 10)},
        {"crt.color_bleed", ranged(crt, &CrtSettings::colorBleed, 0, 0, 10)},
        {"crt.glow", ranged(crt, &CrtSettings::glow, 1, 0, 10)},
        {"crt.curvature", ranged(crt, &CrtSettings::curvature, 0, 0, 10)},
        {"crt.corners", ranged(crt, &CrtSettings::corners, 0, 0, 10)},
        {"crt.vignette", ranged(crt, &CrtSettings::vignette, 0, 0, 10)},
        {"display.pause_in_background", flag(display, &DisplaySettings::pauseInBackground, true)},

        {"field.sorting", named(field, &FieldSettings::sorting, FieldSorting::SceneryToo,
                                {"painters_order", "per_pixel", "scenery_too"})},
        {"field.scenery_filter", named(field, &FieldSettings::sceneryFilter, TextureFilter::Nearest,
                                       {"nearest", "crisp", "bilinear", "upscaled"})},
        {"field.sprite_filter", named(field, &FieldSettings::spriteFilter, TextureFilter::Nearest,
                                      {"nearest", "crisp", "bilinear", "upscaled"})},
        {"field.movie_filter", named(field, &FieldSettings::movieFilter, MovieFilter::Smooth, {"smooth", "upscaled"})},
        {"field.anti_aliasing",
         named(field, &FieldSettings::antiAliasing, AntiAliasing::Msaa, {"none", "msaa", "supersampling"})},
        {"field.culling", named(field, &FieldSettings::culling, FieldCulling::InRange, {"original", "in_range"})},
        {"field.detailed_pilots", flag(field, &FieldSettings::detailedPilots, true)},
        {"field.gear_models", named(field, &FieldSettings::gearModels, GearModelUse::OutsideCutscenes,
                                    {"false", "outside_cutscenes", "true"})},
        {"field.battle_flashes",
         named(field, &FieldSettings::battleFlashes, BattleFlashes::Original, {"original", "softer", "off"})},
        {"field.compass",
         named(field, &FieldSettings::compass, CompassPlace::SixteenByNine, {"4:3", "16:9", "21:9", "screen", "off"})},

        {"sound.master_volume", ranged(sound, &SoundSettings::masterVolume, 100, 0, 100)},
        {"sound.music_volume", ranged(sound, &SoundSettings::musicVolume, 100, 0, 100)},
        {"sound.effects_volume", ranged(sound, &SoundSettings::effectsVolume, 100, 0, 100)},
        {"sound.voices_volume", ranged(sound, &SoundSettings::voicesVolume, 100, 0, 100)},
        {"sound.movies_volume", ranged(sound, &SoundSettings::moviesVolume, 100, 0, 100)},
        {"sound.output", named(sound, &SoundSettings::output, SoundOutput::Stereo, {"stereo", "wide_stereo", "mono"})},
        {"sound.in_background", flag(sound, &SoundSettings::inBackground, false)},
        {"sound.voices",
         named(sound, &SoundSettings::voices, VoiceLanguage::Automatic, {"automatic", "english", "japanese"})},
        {"sound.subtitles",
         named(sound, &SoundSettings::subtitles, SubtitleUse::Automatic, {"automatic", "on", "off"})},
        {"sound.subtitles_from",
         named(sound, &SoundSettings::subtitlesFrom, SubtitleSource::Automatic, {"automatic", "undub", "quillmark"})},

        {"assets.external", flag(assets, &AssetSettings::external, false)},
        {"assets.capture_textures", flag(assets, &AssetSettings::captureTextures, false)},
        {"assets.packs.text", flag(packs, &PackSettings::text, true)},
        {"assets.packs.portraits", flag(packs, &PackSettings::portraits, true)},
        {"assets.packs.menus_and_hud", flag(packs, &PackSettings::menusAndHud, true)},
        {"assets.packs.characters", flag(packs, &PackSettings::characters, true)},
        {"assets.packs.scenery", flag(packs, &PackSettings::scenery, true)},
        {"assets.packs.models_and_effects", flag(packs, &PackSettings::modelsAndEffects, true)},

        {"game.chapter_cards", flag(game, &GameSettings::chapterCards, true)},
        {"game.text_speed",
         named(game, &GameSettings::textSpeed, TextSpeed::Double, {"original", "double", "quadruple", "instant"})},
        {"game.auto_advance",
         named(game, &GameSettings::autoAdvance, AutoAdvance::Off, {"off", "slow", "normal", "fast"})},
        {"game.battle_speed", named(game, &GameSettings::battleSpeed, BattleSpeed::Normal, {"normal", "2x", "4x"})},
        {"balance.experience",
         named(balance, &BalanceSettings::experience, RewardRate::Original, {"original", "1.5x", "2x", "3x", "4x"})},
        {"balance.gold",
         named(balance, &BalanceSettings::gold, RewardRate::Original, {"original", "1.5x", "2x", "3x", "4x"})},
        {"balance.encounters", named(balance, &BalanceSettings::encounters, EncounterRate::Original,
                                     {"none", "quarter", "half", "original", "double"})},
        {"balance.exploration_fast_forward", flag(balance, &BalanceSettings::explorationFastForward, false)},
        {"game.party_change_anywhere", flag(game, &GameSettings::partyChangeAnywhere, false)},

        {"mods.quillmark", flag(quillmark, &QuillmarkSettings::enabled, false)},
        {"mods.quillmark.script", flag(quillmark, &QuillmarkSettings::script, true)},
        {"mods.quillmark.story_mode", flag(quillmark, &QuillmarkSettings::storyMode, false)},
        {"mods.quillmark.music", flag(quillmark, &QuillmarkSettings::music, true)},
        {"mods.quillmark.rebalanced_party", flag(quillmark, &QuillmarkSettings::rebalancedParty, false)},
        {"mods.quillmark.rebalanced_enemies", flag(quillmark, &QuillmarkSettings::rebalancedEnemies, false)},
        {"mods.quillmark.arena",
         named(quillmark, &QuillmarkSettings::arena, QuillmarkArena::Original, {"original", "basic", "expert"})},
        {"mods.quillmark.portraits",
         named(quillmark, &QuillmarkSettings::portraits, QuillmarkPortraits::Fixed, {"original", "fixed", "resized"})},
        {"mods.quillmark.taviel_portrait", flag(quillmark, &QuillmarkSettings::tavielPortrait, false)},
        {"mods.quillmark.quenna_cafe", flag(quillmark, &QuillmarkSettings::quennaCafe, true)},
        {"mods.quillmark.title_screen", flag(quillmark, &QuillmarkSettings::titleScreen, true)},
        {"mods.italian", flag(italian, &ItalianSettings::enabled, false)},
        {"mods.italian.japanese_voices", flag(italian, &ItalianSettings::japaneseVoices, false)},
        {"mods.italian.japanese_commands", flag(italian, &ItalianSettings::japaneseCommands, false)},
        {"mods.italian.movies",
         named(italian, &ItalianSettings::movies, ItalianMovies::English, {"original", "english", "japanese"})},
        {"mods.disc2_expansions", flag(mods, &ModSettings::disc2Expansions, true)},
        {"mods.disc2_expansion", text(mods, &ModSettings::disc2Expansion, "")},

        {"camera.zoom", ranged(camera, &CameraSettings::zoom, 1.25f, 0.5f, 2)},
        {"camera.tilt", ranged(camera, &CameraSettings::tilt, 0, -10, 20)},
        {"camera.turn", ranged(camera, &CameraSettings::turn, 0, -180, 180)},
        {"camera.yields_to_scenes", flag(camera, &CameraSettings::yieldsToScenes, true)},
        {"camera.steady_follow", flag(camera, &CameraSettings::steadyFollow, true)},
        {"camera.world_map_zoom", ranged(camera, &CameraSettings::worldMapZoom, 1, 0.5f, 2)},
        {"camera.world_map_tilt", ranged(camera, &CameraSettings::worldMapTilt, 0, -10, 20)},
        {"camera.world_map_turn", ranged(camera, &CameraSettings::worldMapTurn, 0, -180, 180)},

        {"controls.always_run", flag(controls, &ControlSettings::alwaysRun, usa.alwaysRun)},
        {"controls.analog_movement", flag(controls, &ControlSettings::analogMovement, usa.analogMovement)},
        {"controls.walk_into_doors", flag(controls, &ControlSettings::walkIntoDoors, usa.walkIntoDoors)},
        {"controls.door_pause", ranged(controls, &ControlSettings::doorPause, usa.doorPause, 0, 10)},
        {"controls.camera_buttons",
         named(controls, &ControlSettings::cameraButtons, usa.cameraButtons, {"rotate", "zoom"})},
        {"controls.original_button_icons",
         flag(controls, &ControlSettings::originalButtonIcons, usa.originalButtonIcons)},
        {"controls.controller_icons", named(controls, &ControlSettings::padIconStyle, usa.padIconStyle,
                                            {"automatic", "xbox", "playstation", "nintendo", "steam_deck"})},
        {"controls.button_layout",
         named(controls, &ControlSettings::buttonLayout, usa.buttonLayout, {"usa", "circle_confirms", "japan"})},
        {"controls.mouse_sensitivity",
         ranged(controls, &ControlSettings::mouseSensitivity, usa.mouseSensitivity, 1, 10)},
        {"controls.stick_sensitivity",
         ranged(controls, &ControlSettings::stickSensitivity, usa.stickSensitivity, 1, 10)},
        {"controls.touch_movement",
         named(controls, &ControlSettings::touchMovement, usa.touchMovement, {"cross", "stick"})},
        {"controls.touch_opacity", ranged(controls, &ControlSettings::touchOpacity, usa.touchOpacity, 2, 10)},
        {"controls.touch_vibration", flag(controls, &ControlSettings::touchVibration, usa.touchVibration)},

        {"controls.up", keysOf(BindingAction::Up)},
        {"controls.down", keysOf(BindingAction::Down)},
        {"controls.left", keysOf(BindingAction::Left)},
        {"controls.right", keysOf(BindingAction::Right)},
        {"controls.cross", keysOf(BindingAction::Cross)},
        {"controls.circle", keysOf(BindingAction::Circle)},
        {"controls.square", keysOf(BindingAction::Square)},
        {"controls.triangle", keysOf(BindingAction::Triangle)},
        {"controls.l1", keysOf(BindingAction::L1)},
        {"controls.r1", keysOf(BindingAction::R1)},
        {"controls.l2", keysOf(BindingAction::L2)},
        {"controls.r2", keysOf(BindingAction::R2)},
        {"controls.start", keysOf(BindingAction::Start)},
        {"controls.select", keysOf(BindingAction::Select)},
        {"controls.view_turn", keysOf(BindingAction::ViewTurn)},
        {"controls.view_tilt", keysOf(BindingAction::ViewTilt)},
        {"controls.view_zoom", keysOf(BindingAction::ViewZoom)},
        {"controls.view_reset", keysOf(BindingAction::ViewReset)},
        {"controls.save_state", keysOf(BindingAction::SaveState)},
        {"controls.load_state", keysOf(BindingAction::LoadState)},
        {"controls.next_state_slot", keysOf(BindingAction::NextStateSlot)},
        {"controls.previous_state_slot", keysOf(BindingAction::PreviousStateSlot)},
        {"controls.message_log", keysOf(BindingAction::MessageLog)},
    };
}

} // namespace

// The rows hold pointers into `settings`, so the record has to outlive them and stay where it is.
// Writing through a row changes the record at once. A copy of the record isn't covered by these
// rows and needs a call of its own. The rows come in the same order as those of settingKeyTable(),
// since both are made by the same walk, so equal positions mean equal keys.
std::vector<SettingKey> settingKeys(PlayerSettings& settings)
{
    // By the time a record exists, its groups have normally read their defaults and the shared
    // table is built. This walk doesn't touch that table; it makes a separate vector that belongs
    // to the caller.
    return walkKeys(&settings);
}

// For names, defaults and accepted values. The field pointers in these rows are null, so a value
// can't be read or written through them; use settingKeys() with a record for that.
const std::vector<SettingKey>& settingKeyTable()
{
    // The walk gets null and not a fresh PlayerSettings, because constructing one would ask this
    // very table for its defaults while the static is still being initialised. As a local static
    // it is built on the first call, so a settings group constructed before main finds it ready as
    // well, and the language makes sure that threads calling at the same time build it once.
    static const std::vector<SettingKey> table = walkKeys(nullptr);
    // The reference stays valid for the rest of the run, and the vector is const, so its rows
    // don't move. The index by name in keyNamed relies on this, as it stores the addresses of the
    // rows.
    return table;
}

} // namespace corvath
