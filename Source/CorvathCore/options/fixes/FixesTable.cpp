#include "options/fixes/FixesTable.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr FixRow kFixes[] = {
    {"Field",
     "fix.recover_party_hp_heals_hp",
     {"Event HP recovery", {"Events that heal the party", "restore HP. Original: some", "restore EP instead."}},
     [](PlayerSettings& s) { return &s.fix.field.recoverPartyHpHealsHp; }},
    {"Field",
     "fix.zero_frame_fades_snap",
     {"Instant fades", {"Instant screen fades happen", "right away. Original: some", "leave the screen black."}},
     [](PlayerSettings& s) { return &s.fix.field.zeroFrameFadesSnap; }},
    {"Field",
     "fix.slow_fades_rise_from_black",
     {"Slow fade-ins", {"Slow fade-ins from black play", "in full. Original: their", "start is cut off."}},
     [](PlayerSettings& s) { return &s.fix.field.slowFadesRiseFromBlack; }},
    {"Field",
     "fix.map_change_waits_whole",
     {"Map change at movies", {"Map changes wait for their", "movie to finish. Original:", "they can stall."}},
     [](PlayerSettings& s) { return &s.fix.field.mapChangeWaitsWhole; }},
    {"Field",
     "fix.gear_channel_pool_grows",
     {"Gear animations", {"Every part of a Gear", "animates. Original: some", "parts can freeze."}},
     [](PlayerSettings& s) { return &s.fix.field.gearChannelPoolGrows; }},
    {"Field",
     "fix.scrollers_wrap_within_width",
     {"Scrolling textures", {"Scrolling textures move", "smoothly. Original: some", "jump when they loop."}},
     [](PlayerSettings& s) { return &s.fix.field.scrollersWrapWithinWidth; }},
    {"Field",
     "fix.init_turn_turns_whole",
     {"Camera on map entry",
      {"A camera turned as a map", "starts stays put. Original:", "it swings from the old angle."}},
     [](PlayerSettings& s) { return &s.fix.field.initTurnTurnsWhole; }},
    {"Field",
     "fix.shake_depth_from_its_own",
     {"Screen shakes", {"Screen shakes fade out over", "their own length. Original:", "some end early or late."}},
     [](PlayerSettings& s) { return &s.fix.field.shakeDepthFromItsOwn; }},
    {"Field",
     "fix.ladder_only_with_its_animation",
     {"Ladders", {"Characters with no climbing", "animation keep their own.", "Original: garbled frames."}},
     [](PlayerSettings& s) { return &s.fix.field.ladderOnlyWithItsAnimation; }},
    {"Field",
     "fix.hotel_counts_whole_party",
     {"Sarnoth hotel", {"The hotel charges for the", "party you have. Original: a", "party of two pays for three."}},
     [](PlayerSettings& s) { return &s.fix.field.hotelCountsWholeParty; }},
    {"Field",
     "fix.ship_sounds_at_their_volume",
     {"Vossk's ship", {"The ship's hum plays at its", "intended volume. Original:", "at full volume."}},
     [](PlayerSettings& s) { return &s.fix.field.shipSoundsAtTheirVolume; }},
    {"Field",
     "fix.memory_ambience_fades",
     {"Quarne's memories", {"Room sounds fade out under", "the monologue. Original:", "they keep playing."}},
     [](PlayerSettings& s) { return &s.fix.field.memoryAmbienceFades; }},
    {"Field",
     "fix.actors_run_in_wide_view",
     {"Widescreen characters", {"Characters outside the 4:3", "area keep moving. Original:", "they stand still."}},
     [](PlayerSettings& s) { return &s.fix.field.actorsRunInWideView; }},
    {"Field",
     "fix.party_sprites_follow_their_file",
     {"Party sprites", {"Party members always use", "their own sprites. Original:", "pieces of others can show."}},
     [](PlayerSettings& s) { return &s.fix.field.partySpritesFollowTheirFile; }},
    {"Field",
     "fix.rps_helper",
     {"RPS help", {"Lose three times at Ombrel's", "rock-paper-scissors and his", "wife offers to help."}},
     [](PlayerSettings& s) { return &s.fix.field.rpsHelper; }},
    {"Field",
     "fix.scene_pictures",
     {"Scene pictures", {"Painted backdrops stretch to", "fill screens up to 21:9.", "Original: black at the sides."}},
     [](PlayerSettings& s) { return &s.fix.field.scenePictures; }},
    {"Field",
     "fix.wide_view_staging",
     {"Widescreen staging", {"No one waits in view beside", "the 4:3 area for a cue.", "Original: some can be seen."}},
     [](PlayerSettings& s) { return &s.fix.field.wideViewStaging; }},
    {"Field",
     "fix.swim_stroke",
     {"Swimming stroke", {"Dovran keeps his fast stroke", "past the waterway's exits.", "Original: it can turn slow."}},
     [](PlayerSettings& s) { return &s.fix.field.swimStroke; }},
    {"Field",
     "fix.moon_glow",
     {"Moon glow", {"The glow around the moon", "fades into the night sky.", "Original: a dark square."}},
     [](PlayerSettings& s) { return &s.fix.field.moonGlow; }},
    {"Field",
     "fix.sprite_frames",
     {"Sprite frames",
      {"Sprite pieces such as Kestrin's", "arm stay attached. Original:", "some float a few pixels off."}},
     [](PlayerSettings& s) { return &s.fix.field.spriteFrames; }},
    {"Sound",
     "fix.silent_start_only_for_its_song",
     {"Silent song starts", {"A song started silently", "doesn't silence the next one.", "Original: it does."}},
     [](PlayerSettings& s) { return &s.fix.sound.silentStartOnlyForItsSong; }},
    {"Sound",
     "fix.pan_slides_end_on_target",
     {"Sound panning", {"Sounds panning across end", "where they should. Original:", "they can end elsewhere."}},
     [](PlayerSettings& s) { return &s.fix.sound.panSlidesEndOnTarget; }},
    {"Sound",
     "fix.high_notes_stay_high",
     {"High notes", {"Notes above the range play", "at the top. Original: they", "wrap around to low notes."}},
     [](PlayerSettings& s) { return &s.fix.sound.highNotesStayHigh; }},
    {"Loading saves",
     "fix.load_penalty_from_saved_tolerance",
     {"Gear weight", {"After loading, Gear weight", "penalties use the save's", "data. Original: older data."}},
     [](PlayerSettings& s) { return &s.fix.load.penaltyFromSavedTolerance; }},
    {"Loading saves",
     "fix.load_daravuvads_from_gear_in_use",
     {"Gear Daravuvads", {"After loading, pilots keep", "the Daravuvads of their", "Gear. Original: another's."}},
     [](PlayerSettings& s) { return &s.fix.load.daravuvadsFromGearInUse; }},
    {"Menus",
     "fix.menu_agility_shown_capped",
     {"Agility display", {"Status shows agility over 16", "as 16, as battles use it.", "Original: the raw value."}},
     [](PlayerSettings& s) { return &s.fix.menu.agilityShownCapped; }},
    {"Menus",
     "fix.menu_daravuvad_bar_whole",
     {"Daravuvad bar", {"A Daravuvad learned to 100%", "shows a full bar. Original:", "the bar shows empty."}},
     [](PlayerSettings& s) { return &s.fix.menu.daravuvadBarWhole; }},
    {"Menus",
     "fix.menu_ammunition_kept",
     {"Tovald's ammo", {"Unequipping ammo keeps its", "shots. Original: shots can", "be lost."}},
     [](PlayerSettings& s) { return &s.fix.menu.ammunitionKept; }},
    {"Menus",
     "fix.menu_ether_heals_as_battle",
     {"Vidiz healing", {"Ethers heal and cost the", "same in menus as in battle.", "Original: as a basic Vidiz."}},
     [](PlayerSettings& s) { return &s.fix.menu.etherHealsAsBattle; }},
    {"Menus",
     "fix.menu_gear_repair_own_gear",
     {"Fix Frame HP", {"Repairs the caster's own", "Gear. Original: checks the", "first member's Gear."}},
     [](PlayerSettings& s) { return &s.fix.menu.gearRepairOwnGear; }},
    {"Menus",
     "fix.menu_names_keep_trailing_s",
     {"Names ending in s", {"Names keep their final s.", "Original: it is cut off, so", "Morvens shows as Morven."}},
     [](PlayerSettings& s) { return &s.fix.menu.namesKeepTrailingS; }},
    {"Menus",
     "fix.member_change_says_ep",
     {"EP in Member Change", {"Member Change shows EP, as", "every other screen does.", "Original: it shows MP."}},
     [](PlayerSettings& s) { return &s.fix.menu.memberChangeSaysEp; }},
    {"Menus",
     "fix.shop_pointer_beside_words",
     {"Shop pointer", {"The pointer at Buy, Sell and", "Exit sits beside the words.", "Original: it covers them."}},
     [](PlayerSettings& s) { return &s.fix.menu.shopPointerBesideWords; }},
    {"Menus",
     "fix.gear_shop_parts_as_menu",
     {"Gear shop parts", {"The Gear shop counts every", "part's bonus. Original: it", "skips some for a while."}},
     [](PlayerSettings& s) { return &s.fix.shop.gearShopPartsAsMenu; }},
    {"Menus",
     "fix.gear_shop_model_field_pace",
     {"Gear shop pace", {"The Gear in the shop turns", "at the normal pace. Original:", "three times faster."}},
     [](PlayerSettings& s) { return &s.fix.shop.gearShopModelFieldPace; }},
    {"Menus",
     "fix.shop_sale_recomputes_equipment",
     {"Selling equipped items", {"Selling worn equipment", "updates stats right away.", "Original: only later."}},
     [](PlayerSettings& s) { return &s.fix.shop.shopSaleRecomputesEquipment; }},
    {"Menus",
     "fix.new_game_clock_from_zero",
     {"New game play time", {"A new game's play time starts", "at zero. Original: it counts", "from power-on."}},
     [](PlayerSettings& s) { return &s.fix.shop.newGameClockFromZero; }},
    {"Battle",
     "fix.battle_infinity_by_damage_alone",
     {"Infinity chance", {"An undamaged Gear's Infinity", "chance is the same in every", "slot. Original: it varies."}},
     [](PlayerSettings& s) { return &s.fix.battle.infinityByDamageAlone; }},
    {"Battle",
     "fix.battle_item_buffs_by_its_user",
     {"Item buffs", {"Item buffs last based on", "their user. Original: on the", "previous action."}},
     [](PlayerSettings& s) { return &s.fix.battle.itemBuffsByItsUser; }},
    {"Battle",
     "fix.battle_ep_grows_at_last_level",
     {"EP at Vidiz level 99", {"EP keeps growing at Vidiz", "level 99. Original: it stops", "growing there."}},
     [](PlayerSettings& s) { return &s.fix.battle.epGrowsAtLastLevel; }},
    {"Battle",
     "fix.battle_ether_buffs_set_directly",
     {"Vidiz buffs", {"Vidiz buffs work whatever", "the element. Original: some", "elements block them."}},
     [](PlayerSettings& s) { return &s.fix.battle.etherBuffsSetDirectly; }},
    {"Battle",
     "fix.battle_every_buff_expires",
     {"Buffs wear off", {"Atk, ACC and EV UP wear off", "after their turns. Original:", "they last the whole battle."}},
     [](PlayerSettings& s) { return &s.fix.battle.everyBuffExpires; }},
    {"Battle",
     "fix.battle_def_up_on_foot",
     {"Def UP on foot", {"Def UP raises defense by half", "on foot. Original: it does", "nothing on foot."}},
     [](PlayerSettings& s) { return &s.fix.battle.defUpOnFoot; }},
    {"Battle",
     "fix.battle_def_down_on_foot",
     {"Def DOWN on foot", {"Def DOWN lowers defense by a", "third on foot. Original: it", "does nothing on foot."}},
     [](PlayerSettings& s) { return &s.fix.battle.defDownOnFoot; }},
    {"Battle",
     "fix.battle_failed_status_keeps_count",
     {"Missed status moves",
      {"A status move that misses", "doesn't reset the status's", "duration. Original: it does."}},
     [](PlayerSettings& s) { return &s.fix.battle.failedStatusKeepsCount; }},
    {"Battle",
     "fix.battle_immunity_items_work",
     {"Umbrath, Vaumbrath", {"Umbrath and Vaumbrath grant", "their immunities. Original:", "they grant none."}},
     [](PlayerSettings& s) { return &s.fix.battle.immunityItemsWork; }},
    {"Battle",
     "fix.battle_gear_elements_expire",
     {"Gear element changes",
      {"A Gear's element change wears", "off. Original: it stays, and", "clears other statuses."}},
     [](PlayerSettings& s) { return &s.fix.battle.gearElementsExpire; }},
    {"Battle",
     "fix.battle_gear_stop_ends",
     {"Gear Stop", {"A stopped Gear's sure hits", "end with its Stop. Original:", "they last the whole battle."}},
     [](PlayerSettings& s) { return &s.fix.battle.gearStopEnds; }},
    {"Battle",
     "fix.battle_gear_power_loss",
     {"Gear PWR loss", {"PWR loss lowers a Gear's", "attack until cured. Original:", "it does nothing."}},
     [](PlayerSettings& s) { return &s.fix.battle.gearPowerLoss; }},
    {"Battle",
     "fix.battle_whole_amounts",
     {"Large Gear numbers",
      {"Damage and healing on Gears", "past 65,535 stay correct.", "Original: they wrap around."}},
     [](PlayerSettings& s) { return &s.fix.battle.wholeAmounts; }},
    {"Battle",
     "fix.battle_counter_keeps_group_attack",
     {"Counters", {"A counter no longer stops a", "group attack or hits other", "enemies. Original: it can."}},
     [](PlayerSettings& s) { return &s.fix.battle.counterKeepsGroupAttack; }},
    {"Battle",
     "fix.battle_orrim_second_form_hp",
     {"Last boss's HP", {"The final form has the HP its", "script gives it. Original:", "slightly less."}},
     [](PlayerSettings& s) { return &s.fix.battle.orrimSecondFormHp; }},
    {"Battle",
     "fix.battle_orrim_keeps_camera",
     {"Orrim's first fight", {"Orrim's attack on one Gear", "can't freeze the game.", "Original: it can, at times."}},
     [](PlayerSettings& s) { return &s.fix.battle.orrimKeepsCamera; }},
    {"Battle",
     "fix.battle_ether_ammunition_element",
     {"Tovald's ether guns", {"Vidiz guns fire the element", "of the ammo loaded. Original:", "always wind and fire."}},
     [](PlayerSettings& s) { return &s.fix.battle.etherAmmunitionElement; }},
    {"Battle",
     "fix.battle_reveal_keeps_group",
     {"Hidden enemies", {"An enemy that reveals itself", "keeps its group working.", "Original: the group breaks."}},
     [](PlayerSettings& s) { return &s.fix.battle.revealKeepsGroup; }},
    {"Battle",
     "fix.battle_trails_blend",
     {"Weapon trails", {"Weapon trails blend with the", "scene. Original: they cover", "what is behind them."}},
     [](PlayerSettings& s) { return &s.fix.battle.trailsBlend; }},
    {"Battle",
     "fix.battle_unlit_models_take_stage_light",
     {"Spell lighting", {"Spells with no lighting of", "their own use the stage's.", "Original: whatever was last."}},
     [](PlayerSettings& s) { return &s.fix.battle.unlitModelsTakeStageLight; }},
    {"Battle",
     "fix.battle_tint_keeps_stage_palettes",
     {"Stage colors", {"Tints keep the stage's own", "colors. Original: flames can", "change color."}},
     [](PlayerSettings& s) { return &s.fix.battle.tintKeepsStagePalettes; }},
    {"Battle",
     "fix.battle_event_waited_start_names_actor",
     {"Battle events", {"Scripted battle events start", "every actor they name.", "Original: one can be skipped."}},
     [](PlayerSettings& s) { return &s.fix.battle.eventWaitedStartNamesActor; }},
    {"Battle",
     "fix.battle_event_unscripted_defeat_is_lost",
     {"Event defeats", {"Losing a scripted battle", "counts as a defeat. Original:", "it can end otherwise."}},
     [](PlayerSettings& s) { return &s.fix.battle.eventUnscriptedDefeatIsLost; }},
    {"World map",
     "fix.worldmap_landmark_back_after_battle",
     {"Landmarks after battle",
      {"Story landmarks stay after a", "battle. Original: hidden", "until you re-enter the area."}},
     [](PlayerSettings& s) { return &s.fix.worldMap.landmarkBackAfterBattle; }},
    {"World map",
     "fix.worldmap_scene14_sweep_heard",
     {"Sea blast sound", {"In the blast over the sea,", "the rushing sound plays too.", "Original: it is cut off."}},
     [](PlayerSettings& s) { return &s.fix.worldMap.scene14SweepHeard; }},
    {"World map",
     "fix.worldmap_scene18_effects_wait",
     {"Halvenor's falls", {"The waterfalls get all their", "particles. Original: thinner", "falls."}},
     [](PlayerSettings& s) { return &s.fix.worldMap.scene18EffectsWait; }},
    {"World map",
     "fix.worldmap_trees_in_depth_order",
     {"Overlapping trees", {"Overlapping trees keep their", "order. Original: they swap as", "the camera moves."}},
     [](PlayerSettings& s) { return &s.fix.worldMap.treesInDepthOrder; }},
    {"Arena",
     "fix.arena_ranged_moves_by_own_state",
     {"CPU ranged moves", {"The CPU picks ranged moves", "by their own strength.", "Original: by the next move's."}},
     [](PlayerSettings& s) { return &s.fix.arena.rangedMovesByOwnState; }},
    {"Arena",
     "fix.arena_practice_computer_at_style_level",
     {"Practice opponents",
      {"Easy, Normal and Hard CPUs", "play at the level they name.", "Original: the menu's level."}},
     [](PlayerSettings& s) { return &s.fix.arena.practiceComputerAtStyleLevel; }},
    {"Arena",
     "fix.arena_practice_frame_rate_as_labelled",
     {"Practice frame rate", {"Practice runs at the frame", "rate its label shows.", "Original: slower than shown."}},
     [](PlayerSettings& s) { return &s.fix.arena.practiceFrameRateAsLabelled; }},
};

/// The fix's switch in a preset of two: the fix that changes the gear shop's pace is left off by both.
bool presetValue(const FixRow& fix, FixPreset preset)
{
    return preset == FixPreset::PortEnhancements && fix.key != "fix.gear_shop_model_field_pace";
}

bool matchesPreset(const PlayerSettings& settings, FixPreset preset)
{
    return std::ranges::all_of(kFixes,
                               [&](const FixRow& fix) { return isFixOn(fix, settings) == presetValue(fix, preset); });
}

} // namespace

std::span<const FixRow> fixesTable()
{
    return kFixes;
}

/// The accessors take a record to write through; this only reads what they point to.
bool isFixOn(const FixRow& fix, const PlayerSettings& settings)
{
    return *fix.accessor(const_cast<PlayerSettings&>(settings));
}

std::span<const s32> customFixesRows()
{
    static const std::vector<s32> kRows = [] {
        std::vector<s32> rows;
        std::string_view group;
        for (s32 index = 0; index < static_cast<s32>(std::size(kFixes)); ++index) {
            if (index == 0 || kFixes[index].group != group)
                rows.push_back(~index);
            group = kFixes[index].group;
            rows.push_back(index);
        }
        return rows;
    }();
    return kRows;
}

FixPreset shownFixPreset(const PlayerSettings& settings, bool customFixesChosen)
{
    if (customFixesChosen)
        return FixPreset::Custom;
    if (matchesPreset(settings, FixPreset::PortEnhancements))
        return FixPreset::PortEnhancements;
    return matchesPreset(settings, FixPreset::Original) ? FixPreset::Original : FixPreset::Custom;
}

void applyFixPreset(PlayerSettings& settings, FixPreset preset)
{
    if (preset == FixPreset::Custom)
        return;
    for (const FixRow& fix : kFixes)
        *fix.accessor(settings) = presetValue(fix, preset);
}

} // namespace corvath
