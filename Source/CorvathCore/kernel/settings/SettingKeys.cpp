#include "kernel/settings/SettingKeys.h"

#include <type_traits>

namespace corvath {
namespace {

template <typename Number>
RangedSetting<Number> ranged(Number& field, std::type_identity_t<Number> low, std::type_identity_t<Number> high)
{
    return {&field, low, high};
}

/// The names are in the order of the enumerators.
template <typename Enum>
EnumSetting named(Enum& field, std::initializer_list<std::string_view> names)
{
    static_assert(std::is_same_v<std::underlying_type_t<Enum>, u8>);
    return {reinterpret_cast<u8*>(&field), names};
}

} // namespace

std::vector<SettingKey> settingKeys(PlayerSettings& settings)
{
    PlayerSettings& s = settings;
    const auto keysOf = [&](BindingAction action) { return BindingSetting{&s.controls, action}; };
    return {
        {"fix.recover_party_hp_heals_hp", &s.fix.field.recoverPartyHpHealsHp},
        {"fix.zero_frame_fades_snap", &s.fix.field.zeroFrameFadesSnap},
        {"fix.slow_fades_rise_from_black", &s.fix.field.slowFadesRiseFromBlack},
        {"fix.map_change_waits_whole", &s.fix.field.mapChangeWaitsWhole},
        {"fix.gear_channel_pool_grows", &s.fix.field.gearChannelPoolGrows},
        {"fix.scrollers_wrap_within_width", &s.fix.field.scrollersWrapWithinWidth},
        {"fix.init_turn_turns_whole", &s.fix.field.initTurnTurnsWhole},
        {"fix.shake_depth_from_its_own", &s.fix.field.shakeDepthFromItsOwn},
        {"fix.ladder_only_with_its_animation", &s.fix.field.ladderOnlyWithItsAnimation},
        {"fix.hotel_counts_whole_party", &s.fix.field.hotelCountsWholeParty},
        {"fix.ship_sounds_at_their_volume", &s.fix.field.shipSoundsAtTheirVolume},
        {"fix.memory_ambience_fades", &s.fix.field.memoryAmbienceFades},
        {"fix.actors_run_in_wide_view", &s.fix.field.actorsRunInWideView},
        {"fix.party_sprites_follow_their_file", &s.fix.field.partySpritesFollowTheirFile},
        {"fix.rps_helper", &s.fix.field.rpsHelper},
        {"fix.scene_pictures", &s.fix.field.scenePictures},
        {"fix.wide_view_staging", &s.fix.field.wideViewStaging},
        {"fix.swim_stroke", &s.fix.field.swimStroke},
        {"fix.moon_glow", &s.fix.field.moonGlow},
        {"fix.sprite_frames", &s.fix.field.spriteFrames},

        {"fix.silent_start_only_for_its_song", &s.fix.sound.silentStartOnlyForItsSong},
        {"fix.pan_slides_end_on_target", &s.fix.sound.panSlidesEndOnTarget},
        {"fix.high_notes_stay_high", &s.fix.sound.highNotesStayHigh},

        {"fix.load_penalty_from_saved_tolerance", &s.fix.load.penaltyFromSavedTolerance},
        {"fix.load_daravuvads_from_gear_in_use", &s.fix.load.daravuvadsFromGearInUse},

        {"fix.menu_agility_shown_capped", &s.fix.menu.agilityShownCapped},
        {"fix.menu_daravuvad_bar_whole", &s.fix.menu.daravuvadBarWhole},
        {"fix.menu_ammunition_kept", &s.fix.menu.ammunitionKept},
        {"fix.menu_ether_heals_as_battle", &s.fix.menu.etherHealsAsBattle},
        {"fix.menu_gear_repair_own_gear", &s.fix.menu.gearRepairOwnGear},
        {"fix.menu_names_keep_trailing_s", &s.fix.menu.namesKeepTrailingS},
        {"fix.member_change_says_ep", &s.fix.menu.memberChangeSaysEp},
        {"fix.shop_pointer_beside_words", &s.fix.menu.shopPointerBesideWords},
        {"fix.gear_shop_parts_as_menu", &s.fix.menu.gearShopPartsAsMenu},
        {"fix.gear_shop_model_field_pace", &s.fix.menu.gearShopModelFieldPace},
        {"fix.shop_sale_recomputes_equipment", &s.fix.menu.shopSaleRecomputesEquipment},
        {"fix.new_game_clock_from_zero", &s.fix.menu.newGameClockFromZero},

        {"fix.battle_infinity_by_damage_alone", &s.fix.battle.infinityByDamageAlone},
        {"fix.battle_item_buffs_by_its_user", &s.fix.battle.itemBuffsByItsUser},
        {"fix.battle_ep_grows_at_last_level", &s.fix.battle.epGrowsAtLastLevel},
        {"fix.battle_ether_buffs_set_directly", &s.fix.battle.etherBuffsSetDirectly},
        {"fix.battle_every_buff_expires", &s.fix.battle.everyBuffExpires},
        {"fix.battle_def_up_on_foot", &s.fix.battle.defUpOnFoot},
        {"fix.battle_def_down_on_foot", &s.fix.battle.defDownOnFoot},
        {"fix.battle_failed_status_keeps_count", &s.fix.battle.failedStatusKeepsCount},
        {"fix.battle_immunity_items_work", &s.fix.battle.immunityItemsWork},
        {"fix.battle_gear_elements_expire", &s.fix.battle.gearElementsExpire},
        {"fix.battle_gear_stop_ends", &s.fix.battle.gearStopEnds},
        {"fix.battle_reveal_keeps_group", &s.fix.battle.revealKeepsGroup},
        {"fix.battle_gear_power_loss", &s.fix.battle.gearPowerLoss},
        {"fix.battle_whole_amounts", &s.fix.battle.wholeAmounts},
        {"fix.battle_counter_keeps_group_attack", &s.fix.battle.counterKeepsGroupAttack},
        {"fix.battle_orrim_second_form_hp", &s.fix.battle.orrimSecondFormHp},
        {"fix.battle_orrim_keeps_camera", &s.fix.battle.orrimKeepsCamera},
        {"fix.battle_ether_ammunition_element", &s.fix.battle.etherAmmunitionElement},
        {"fix.battle_trails_blend", &s.fix.battle.trailsBlend},
        {"fix.battle_unlit_models_take_stage_light", &s.fix.battle.unlitModelsTakeStageLight},
        {"fix.battle_tint_keeps_stage_palettes", &s.fix.battle.tintKeepsStagePalettes},
        {"fix.battle_event_waited_start_names_actor", &s.fix.battle.eventWaitedStartNamesActor},
        {"fix.battle_event_unscripted_defeat_is_lost", &s.fix.battle.eventUnscriptedDefeatIsLost},

        {"fix.worldmap_landmark_back_after_battle", &s.fix.worldMap.landmarkBackAfterBattle},
        {"fix.worldmap_scene14_sweep_heard", &s.fix.worldMap.scene14SweepHeard},
        {"fix.worldmap_scene18_effects_wait", &s.fix.worldMap.scene18EffectsWait},
        {"fix.worldmap_trees_in_depth_order", &s.fix.worldMap.treesInDepthOrder},

        {"fix.arena_ranged_moves_by_own_state", &s.fix.arena.rangedMovesByOwnState},
        {"fix.arena_practice_computer_at_style_level", &s.fix.arena.practiceComputerAtStyleLevel},
        {"fix.arena_practice_frame_rate_as_labelled", &s.fix.arena.practiceFrameRateAsLabelled},

        {"display.full_screen", &s.display.fullScreen},
        {"display.window_size", &s.display.windowSize},
        {"display.aspect", named(s.display.aspect, {"window", "16:9", "4:3"})},
        {"display.integer_scaling", &s.display.integerScaling},
        {"display.crt_filter", named(s.display.crtFilter, {"off", "monitor", "tv", "custom"})},
        {"crt.scanlines", ranged(s.crt.scanlines, 0, 10)},
        {"crt.mask", named(s.crt.mask, {"none", "aperture_grille", "slot_mask"})},
        {"crt.mask_strength", ranged(s.crt.maskStrength, 0, 10)},
        {"crt.mask_size", named(s.crt.maskSize, {"fine", "medium", "coarse"})},
        {"crt.sharpness", ranged(s.crt.sharpness, 0, 10)},
        {"crt.color_bleed", ranged(s.crt.colorBleed, 0, 10)},
        {"crt.glow", ranged(s.crt.glow, 0, 10)},
        {"crt.curvature", ranged(s.crt.curvature, 0, 10)},
        {"crt.corners", ranged(s.crt.corners, 0, 10)},
        {"crt.vignette", ranged(s.crt.vignette, 0, 10)},
        {"display.pause_in_background", &s.display.pauseInBackground},

        {"field.sorting", named(s.field.sorting, {"painters_order", "per_pixel", "scenery_too"})},
        {"field.scenery_filter", named(s.field.sceneryFilter, {"nearest", "crisp", "bilinear", "upscaled"})},
        {"field.sprite_filter", named(s.field.spriteFilter, {"nearest", "crisp", "bilinear", "upscaled"})},
        {"field.movie_filter", named(s.field.movieFilter, {"smooth", "upscaled"})},
        {"field.anti_aliasing", named(s.field.antiAliasing, {"none", "msaa", "supersampling"})},
        {"field.culling", named(s.field.culling, {"original", "in_range"})},
        {"field.detailed_pilots", &s.field.detailedPilots},
        {"field.gear_models", named(s.field.gearModels, {"false", "outside_cutscenes", "true"})},
        {"field.battle_flashes", named(s.field.battleFlashes, {"original", "softer", "off"})},
        {"field.compass", named(s.field.compass, {"4:3", "16:9", "21:9", "screen", "off"})},

        {"sound.master_volume", ranged(s.sound.masterVolume, 0, 100)},
        {"sound.music_volume", ranged(s.sound.musicVolume, 0, 100)},
        {"sound.effects_volume", ranged(s.sound.effectsVolume, 0, 100)},
        {"sound.voices_volume", ranged(s.sound.voicesVolume, 0, 100)},
        {"sound.movies_volume", ranged(s.sound.moviesVolume, 0, 100)},
        {"sound.output", named(s.sound.output, {"stereo", "wide_stereo", "mono"})},
        {"sound.in_background", &s.sound.inBackground},
        {"sound.voices", named(s.sound.voices, {"automatic", "english", "japanese"})},
        {"sound.subtitles", named(s.sound.subtitles, {"automatic", "on", "off"})},
        {"sound.subtitles_from", named(s.sound.subtitlesFrom, {"automatic", "undub", "quillmark"})},

        {"assets.external", &s.assets.external},
        {"assets.capture_textures", &s.assets.captureTextures},
        {"assets.packs.text", &s.assets.packs.text},
        {"assets.packs.portraits", &s.assets.packs.portraits},
        {"assets.packs.menus_and_hud", &s.assets.packs.menusAndHud},
        {"assets.packs.characters", &s.assets.packs.characters},
        {"assets.packs.scenery", &s.assets.packs.scenery},
        {"assets.packs.models_and_effects", &s.assets.packs.modelsAndEffects},

        {"game.chapter_cards", &s.game.chapterCards},
        {"game.text_speed", named(s.game.textSpeed, {"original", "double", "quadruple", "instant"})},
        {"game.auto_advance", named(s.game.autoAdvance, {"off", "slow", "normal", "fast"})},
        {"game.battle_speed", named(s.game.battleSpeed, {"normal", "2x", "4x"})},
        {"balance.experience", named(s.balance.experience, {"original", "1.5x", "2x", "3x", "4x"})},
        {"balance.gold", named(s.balance.gold, {"original", "1.5x", "2x", "3x", "4x"})},
        {"balance.encounters", named(s.balance.encounters, {"none", "quarter", "half", "original", "double"})},
        {"balance.exploration_fast_forward", &s.balance.explorationFastForward},
        {"game.party_change_anywhere", &s.game.partyChangeAnywhere},

        {"mods.quillmark", &s.mods.quillmark.enabled},
        {"mods.quillmark.script", &s.mods.quillmark.script},
        {"mods.quillmark.story_mode", &s.mods.quillmark.storyMode},
        {"mods.quillmark.music", &s.mods.quillmark.music},
        {"mods.quillmark.rebalanced_party", &s.mods.quillmark.rebalancedParty},
        {"mods.quillmark.rebalanced_enemies", &s.mods.quillmark.rebalancedEnemies},
        {"mods.quillmark.arena", named(s.mods.quillmark.arena, {"original", "basic", "expert"})},
        {"mods.quillmark.portraits", named(s.mods.quillmark.portraits, {"original", "fixed", "resized"})},
        {"mods.quillmark.taviel_portrait", &s.mods.quillmark.tavielPortrait},
        {"mods.quillmark.quenna_cafe", &s.mods.quillmark.quennaCafe},
        {"mods.quillmark.title_screen", &s.mods.quillmark.titleScreen},
        {"mods.italian", &s.mods.italian.enabled},
        {"mods.italian.japanese_voices", &s.mods.italian.japaneseVoices},
        {"mods.italian.japanese_commands", &s.mods.italian.japaneseCommands},
        {"mods.italian.movies", named(s.mods.italian.movies, {"original", "english", "japanese"})},
        {"mods.disc2_expansions", &s.mods.disc2Expansions},
        {"mods.disc2_expansion", &s.mods.disc2Expansion},

        {"camera.zoom", ranged(s.camera.zoom, 0.5f, 2)},
        {"camera.tilt", ranged(s.camera.tilt, -10, 20)},
        {"camera.turn", ranged(s.camera.turn, -180, 180)},
        {"camera.yields_to_scenes", &s.camera.yieldsToScenes},
        {"camera.steady_follow", &s.camera.steadyFollow},
        {"camera.world_map_zoom", ranged(s.camera.worldMapZoom, 0.5f, 2)},
        {"camera.world_map_tilt", ranged(s.camera.worldMapTilt, -10, 20)},
        {"camera.world_map_turn", ranged(s.camera.worldMapTurn, -180, 180)},

        {"controls.always_run", &s.controls.alwaysRun},
        {"controls.analog_movement", &s.controls.analogMovement},
        {"controls.walk_into_doors", &s.controls.walkIntoDoors},
        {"controls.door_pause", ranged(s.controls.doorPause, 0, 10)},
        {"controls.camera_buttons", named(s.controls.cameraButtons, {"rotate", "zoom"})},
        {"controls.original_button_icons", &s.controls.originalButtonIcons},
        {"controls.controller_icons",
         named(s.controls.padIconStyle, {"automatic", "xbox", "playstation", "nintendo", "steam_deck"})},
        {"controls.button_layout", named(s.controls.buttonLayout, {"usa", "circle_confirms", "japan"})},
        {"controls.mouse_sensitivity", ranged(s.controls.mouseSensitivity, 1, 10)},
        {"controls.stick_sensitivity", ranged(s.controls.stickSensitivity, 1, 10)},
        {"controls.touch_movement", named(s.controls.touchMovement, {"cross", "stick"})},
        {"controls.touch_opacity", ranged(s.controls.touchOpacity, 2, 10)},
        {"controls.touch_vibration", &s.controls.touchVibration},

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

} // namespace corvath
