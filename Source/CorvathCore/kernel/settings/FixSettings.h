// The fixes: each is a switch between the released game's behaviour (false) and the corrected one (true). They are
// grouped by the program that reads them.
#pragma once

#include "kernel/settings/SettingDefault.h"

namespace corvath {

// Holds the switches as plain aggregates, one for each group, gathered by `FixSettings` at the
// end. Each member starts from `settingDefault` under a text key, so a default-made value already
// carries the defaults. The key repeats the member's name in lower case with underscores, in some
// groups behind a prefix. As the members of a group are of one type, values given by position
// would change meaning without an error if the members were reordered.
struct FieldFixes {
    bool recoverPartyHpHealsHp = settingDefault<bool>("fix.recover_party_hp_heals_hp");
    bool zeroFrameFadesSnap = settingDefault<bool>("fix.zero_frame_fades_snap");
    bool slowFadesRiseFromBlack = settingDefault<bool>("fix.slow_fades_rise_from_black");
    bool mapChangeWaitsWhole = settingDefault<bool>("fix.map_change_waits_whole");
    bool gearChannelPoolGrows = settingDefault<bool>("fix.gear_channel_pool_grows");
    bool scrollersWrapWithinWidth = settingDefault<bool>("fix.scrollers_wrap_within_width");
    bool initTurnTurnsWhole = settingDefault<bool>("fix.init_turn_turns_whole");
    bool shakeDepthFromItsOwn = settingDefault<bool>("fix.shake_depth_from_its_own");
    bool ladderOnlyWithItsAnimation = settingDefault<bool>("fix.ladder_only_with_its_animation");
    bool hotelCountsWholeParty = settingDefault<bool>("fix.hotel_counts_whole_party");
    bool shipSoundsAtTheirVolume = settingDefault<bool>("fix.ship_sounds_at_their_volume");
    bool memoryAmbienceFades = settingDefault<bool>("fix.memory_ambience_fades");
    bool actorsRunInWideView = settingDefault<bool>("fix.actors_run_in_wide_view");
    bool partySpritesFollowTheirFile = settingDefault<bool>("fix.party_sprites_follow_their_file");
    bool rpsHelper = settingDefault<bool>("fix.rps_helper");
    bool scenePictures = settingDefault<bool>("fix.scene_pictures");
    bool wideViewStaging = settingDefault<bool>("fix.wide_view_staging");
    bool swimStroke = settingDefault<bool>("fix.swim_stroke");
    bool moonGlow = settingDefault<bool>("fix.moon_glow");
    bool spriteFrames = settingDefault<bool>("fix.sprite_frames");

    // Compares member by member, so a switch added above is covered without any change here.
    bool operator==(const FieldFixes&) const = default;
};

// The keys carry no group prefix, like those of the field, so a new name must not clash with one
// there.
struct SoundFixes {
    bool silentStartOnlyForItsSong = settingDefault<bool>("fix.silent_start_only_for_its_song");
    bool panSlidesEndOnTarget = settingDefault<bool>("fix.pan_slides_end_on_target");
    bool highNotesStayHigh = settingDefault<bool>("fix.high_notes_stay_high");

    bool operator==(const SoundFixes&) const = default;
};

// Here the keys do have a prefix, `load_`, which the member names leave out:
// `penaltyFromSavedTolerance` is `fix.load_penalty_from_saved_tolerance`.
struct LoadFixes {
    bool penaltyFromSavedTolerance = settingDefault<bool>("fix.load_penalty_from_saved_tolerance");
    bool daravuvadsFromGearInUse = settingDefault<bool>("fix.load_daravuvads_from_gear_in_use");

    bool operator==(const LoadFixes&) const = default;
};

// Most keys begin with `menu_`, but not all, so a key cannot be derived from the member's name
// alone.
struct MenuFixes {
    bool agilityShownCapped = settingDefault<bool>("fix.menu_agility_shown_capped");
    bool daravuvadBarWhole = settingDefault<bool>("fix.menu_daravuvad_bar_whole");
    bool ammunitionKept = settingDefault<bool>("fix.menu_ammunition_kept");
    bool etherHealsAsBattle = settingDefault<bool>("fix.menu_ether_heals_as_battle");
    bool gearRepairOwnGear = settingDefault<bool>("fix.menu_gear_repair_own_gear");
    bool namesKeepTrailingS = settingDefault<bool>("fix.menu_names_keep_trailing_s");
    // No `menu_` in this key or the next. Adding it for uniformity would make it a different key.
    bool memberChangeSaysEp = settingDefault<bool>("fix.member_change_says_ep");
    bool shopPointerBesideWords = settingDefault<bool>("fix.shop_pointer_beside_words");

    bool operator==(const MenuFixes&) const = default;
};

// Keys without a common prefix. Where `shop` or `gear_shop` appears it is part of the member's
// name as well, as in `shopSaleRecomputesEquipment`.
struct ShopFixes {
    bool gearShopPartsAsMenu = settingDefault<bool>("fix.gear_shop_parts_as_menu");
    bool shopSaleRecomputesEquipment = settingDefault<bool>("fix.shop_sale_recomputes_equipment");
    bool newGameClockFromZero = settingDefault<bool>("fix.new_game_clock_from_zero");
    bool gearShopModelFieldPace = settingDefault<bool>("fix.gear_shop_model_field_pace");

    bool operator==(const ShopFixes&) const = default;
};

// Every key here begins with `battle_`, which the members omit because they are reached through
// `FixSettings::battle`.
struct BattleFixes {
    bool infinityByDamageAlone = settingDefault<bool>("fix.battle_infinity_by_damage_alone");
    bool itemBuffsByItsUser = settingDefault<bool>("fix.battle_item_buffs_by_its_user");
    bool epGrowsAtLastLevel = settingDefault<bool>("fix.battle_ep_grows_at_last_level");
    bool etherBuffsSetDirectly = settingDefault<bool>("fix.battle_ether_buffs_set_directly");
    bool everyBuffExpires = settingDefault<bool>("fix.battle_every_buff_expires");
    bool defUpOnFoot = settingDefault<bool>("fix.battle_def_up_on_foot");
    bool defDownOnFoot = settingDefault<bool>("fix.battle_def_down_on_foot");
    bool failedStatusKeepsCount = settingDefault<bool>("fix.battle_failed_status_keeps_count");
    bool immunityItemsWork = settingDefault<bool>("fix.battle_immunity_items_work");
    bool gearElementsExpire = settingDefault<bool>("fix.battle_gear_elements_expire");
    bool gearStopEnds = settingDefault<bool>("fix.battle_gear_stop_ends");
    bool revealKeepsGroup = settingDefault<bool>("fix.battle_reveal_keeps_group");
    bool gearPowerLoss = settingDefault<bool>("fix.battle_gear_power_loss");
    bool wholeAmounts = settingDefault<bool>("fix.battle_whole_amounts");
    bool counterKeepsGroupAttack = settingDefault<bool>("fix.battle_counter_keeps_group_attack");
    // The first of two separate switches with this name in them; either can be set without the
    // other.
    bool orrimSecondFormHp = settingDefault<bool>("fix.battle_orrim_second_form_hp");
    bool orrimKeepsCamera = settingDefault<bool>("fix.battle_orrim_keeps_camera");
    bool etherAmmunitionElement = settingDefault<bool>("fix.battle_ether_ammunition_element");
    bool trailsBlend = settingDefault<bool>("fix.battle_trails_blend");
    bool unlitModelsTakeStageLight = settingDefault<bool>("fix.battle_unlit_models_take_stage_light");
    bool tintKeepsStagePalettes = settingDefault<bool>("fix.battle_tint_keeps_stage_palettes");
    // In this member and the next, `event` belongs to the name and follows the group's prefix:
    // `fix.battle_event_`.
    bool eventWaitedStartNamesActor = settingDefault<bool>("fix.battle_event_waited_start_names_actor");
    bool eventUnscriptedDefeatIsLost = settingDefault<bool>("fix.battle_event_unscripted_defeat_is_lost");

    bool operator==(const BattleFixes&) const = default;
};

// The prefix is `worldmap_`, one word, although the member that holds this group is `worldMap`.
struct WorldMapFixes {
    bool landmarkBackAfterBattle = settingDefault<bool>("fix.worldmap_landmark_back_after_battle");
    // The number stays joined to its word in the key: `scene14`, not `scene_14`.
    bool scene14SweepHeard = settingDefault<bool>("fix.worldmap_scene14_sweep_heard");
    bool scene18EffectsWait = settingDefault<bool>("fix.worldmap_scene18_effects_wait");
    bool treesInDepthOrder = settingDefault<bool>("fix.worldmap_trees_in_depth_order");

    bool operator==(const WorldMapFixes&) const = default;
};

// Keys begin with `arena_`. In the last two, `practice` is part of the member's name and not a
// further group.
struct ArenaFixes {
    bool rangedMovesByOwnState = settingDefault<bool>("fix.arena_ranged_moves_by_own_state");
    bool practiceComputerAtStyleLevel = settingDefault<bool>("fix.arena_practice_computer_at_style_level");
    bool practiceFrameRateAsLabelled = settingDefault<bool>("fix.arena_practice_frame_rate_as_labelled");

    bool operator==(const ArenaFixes&) const = default;
};

// One value that carries the whole set. The empty braces run the initialisers of each group, so
// `FixSettings{}` equals another freshly made one as long as the defaults are the same.
struct FixSettings {
    FieldFixes field{};
    SoundFixes sound{};
    LoadFixes load{};
    MenuFixes menu{};
    ShopFixes shop{};
    BattleFixes battle{};
    WorldMapFixes worldMap{};
    ArenaFixes arena{};

    // Calls the comparison of each group in turn, so one differing switch anywhere makes two sets
    // unequal. A group without its own `operator==` would leave this one deleted.
    bool operator==(const FixSettings&) const = default;
};

} // namespace corvath
