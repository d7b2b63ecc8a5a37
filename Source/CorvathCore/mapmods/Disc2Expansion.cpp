/*
 * Picks the map mods that apply to a field map and lays the patches among them on the loaded
 * scripts and messages. Maps of a mod's own and whole maps are found by the two lookups, and
 * addPatches skips both kinds. A patch can also hang on a fix switch, named by its position in
 * kFixSwitches, so reordering that table changes which switch a mod means.
 */
#include "mapmods/Disc2Expansion.h"

#include "field/map/EventScriptImage.h"
#include "kernel/settings/FixSettings.h"
#include "mapmods/MapModBuild.h"

namespace corvath {

namespace {

/// The field's fix switches in the order of their numbers, which map mods name them by.
constexpr bool FieldFixes::*kFixSwitches[] = {
    &FieldFixes::recoverPartyHpHealsHp,
    &FieldFixes::zeroFrameFadesSnap,
    &FieldFixes::slowFadesRiseFromBlack,
    &FieldFixes::mapChangeWaitsWhole,
    &FieldFixes::gearChannelPoolGrows,
    &FieldFixes::scrollersWrapWithinWidth,
    &FieldFixes::initTurnTurnsWhole,
    &FieldFixes::shakeDepthFromItsOwn,
    &FieldFixes::ladderOnlyWithItsAnimation,
    &FieldFixes::hotelCountsWholeParty,
    &FieldFixes::shipSoundsAtTheirVolume,
    &FieldFixes::memoryAmbienceFades,
    &FieldFixes::actorsRunInWideView,
    &FieldFixes::partySpritesFollowTheirFile,
    &FieldFixes::rpsHelper,
    &FieldFixes::scenePictures,
    &FieldFixes::wideViewStaging,
    &FieldFixes::swimStroke,
    &FieldFixes::moonGlow,
    &FieldFixes::spriteFrames,
};

bool takesEffect(const MapModEntry& entry, bool include)
{
    return include || !entry.expandedDisc;
}

} // namespace

FieldFixes everyFieldFixOn()
{
    FieldFixes fixes;
    for (bool FieldFixes::*fix : kFixSwitches)
        fixes.*fix = true;
    return fixes;
}

// The range is tested before the table is read. An index of -1 gives false, so addPatches has to
// let entries without a setting through by itself.
bool fixSwitch(const FieldFixes& fixes, s64 index)
{
    return index >= 0 && static_cast<size_t>(index) < std::size(kFixSwitches) && fixes.*kFixSwitches[index];
}

// The first entry for the map decides: if it takes no effect the answer is null, even when a later
// entry has the same number. wholeMapEntry, in contrast, goes on searching.
const MapModEntry* Disc2Expansion::ownMapEntry(u32 map, bool include) const
{
    for (const MapModEntry& entry : maps) {
        if (entry.mod.isOwnMap() && entry.mod.number == map)
            return takesEffect(entry, include) ? &entry : nullptr;
    }
    return nullptr;
}

const MapModEntry* Disc2Expansion::wholeMapEntry(u32 map, bool include) const
{
    for (const MapModEntry& entry : maps) {
        if (entry.mod.whole && entry.mod.number == map && takesEffect(entry, include))
            return &entry;
    }
    return nullptr;
}

// Patches build on one another, since each is matched against the image and messages as the
// earlier ones left them. Those earlier changes stay when a later patch fails with an error.
Outcome Disc2Expansion::addPatches(u32 map, EventScriptImage& image, Bytes& messages, const FieldFixes& fixes,
                                   bool include, DiscTextSource* source, const std::optional<Sha1Digest>& discDigest,
                                   MapModsNotOn* notOn) const
{
    for (const MapModEntry& entry : maps) {
        const MapMod& mod = entry.mod;
        if (mod.number != map || mod.isOwnMap() || mod.whole || !takesEffect(entry, include) ||
            (entry.setting != -1 && !fixSwitch(fixes, entry.setting)))
            continue;
        Result<bool> added = addMapPatch(mod, image, messages, source, discDigest);
        if (added.failed())
            return failure(entry.name, ": ", added.error());
        // The pointers lead into `maps`, so they hold only while that vector is unchanged.
        if (!*added && notOn)
            notOn->push_back(&entry);
    }
    return {};
}

} // namespace corvath
