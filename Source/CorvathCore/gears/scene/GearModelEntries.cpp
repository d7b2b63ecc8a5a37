/*
 * Loads gear models on demand and remembers each result under its kind, id and entry.
 * `findModelEntry` returns a known entry at once, even a failed one, so a failed load is not tried
 * again. For a new key, `loadEntry` reads either a scene model or a battle gear, and opens the
 * shared battle tables when the first battle gear needs them.
 */
#include "gears/scene/GearModelEntries.h"

#include <algorithm>

namespace corvath {

namespace {

// The row number is the gear number, so the order must not change. Gear 11 is the only one with
// bones in the last column, 6 and 16.
constexpr std::array<GearPerformerDefaults, 17> kDefaults{{
    {1, 0.3f, 1, {-1, -1}},
    {1, 0.5f, 1, {-1, -1}},
    {4, 0.5f, 1, {-1, -1}},
    {4, 0.5f, 1, {-1, -1}},
    {1, 1.0f, 0, {-1, -1}},
    {4, 0.5f, 1, {-1, -1}},
    {1, 1.0f, 0, {-1, -1}},
    {1, 1.0f, 2, {-1, -1}},
    {1, 1.0f, 1, {-1, -1}},
    {4, 1.0f, 0, {-1, -1}},
    {6, 0.7f, 1, {-1, -1}},
    {4, 0.3f, 0, {6, 16}},
    {4, 0.7f, 0, {-1, -1}},
    {1, 1.0f, 1, {-1, -1}},
    {1, 1.0f, 0, {-1, -1}},
    {4, 0.7f, 0, {-1, -1}},
    {4, 0.5f, 1, {-1, -1}},
}};

Result<GearModelData> loadEntry(GearModelEntries& models, const GearModelEntry& entry)
{
    // Scene models return before the battle tables are touched, so they still load when those
    // tables cannot be read.
    if (entry.kind == GearModelKind::SceneEntry)
        return loadSceneModel(*models.disc, *models.index, entry.id, entry.entry);
    // Opening is tried once. The first failure returns its own error, and later battle gears get
    // the general message below.
    if (!models.modelFiles && !models.modelFilesFailed) {
        Result<GearModelFiles> opened = openGearModelFiles(*models.disc, *models.index);
        if (opened.failed()) {
            models.modelFilesFailed = true;
            return failure(opened.error());
        }
        models.modelFiles = std::move(opened).value();
    }
    if (!models.modelFiles)
        return failure("the Battle program's tables of gear models cannot be read");
    if (entry.id >= BattleObjectTables::kGearModels)
        return failure("gear ", entry.id, " is past the Battle program's table of gear models");
    return models.modelFiles->loadGearModel(entry.id, 0);
}

} // namespace

std::optional<GearPerformerDefaults> gearPerformerDefaults(s32 gear)
{
    // Both ends are tested before the cast to an unsigned index: 16 is the last row, and -1 or 17
    // gives nothing.
    if (gear < 0 || gear >= static_cast<s32>(kDefaults.size()))
        return std::nullopt;
    return kDefaults[static_cast<size_t>(gear)];
}

GearModelEntry& GearModelEntries::findModelEntry(GearModelKind kind, u16 id, s16 entry)
{
    const auto found = std::ranges::find_if(
        entries, [&](const GearModelEntry& e) { return e.kind == kind && e.id == id && e.entry == entry; });
    if (found != entries.end())
        return *found;
    // The new entry begins as failed, so the early returns below need only add the reason.
    GearModelEntry& made = entries.emplace_back(GearModelEntry{.kind = kind, .id = id, .entry = entry});
    if (!disc || !index) {
        made.failure = "the gear scene has no disc to read its models from";
        return made;
    }
    Result<GearModelData> data = loadEntry(*this, made);
    if (data.failed()) {
        made.failure = data.error();
        return made;
    }
    // The script is scanned before the motion pack is moved out of `data`.
    made.boneFlagLists = scanBoneFlagScript(data->motionPack);
    made.modelPack = std::move(data->modelPack);
    made.motionPack = std::move(data->motionPack);
    // Reading the files is not enough: an entry whose script scan found no end counts as failed,
    // though its packs are kept.
    made.failed = !made.boneFlagLists.reachesEnd;
    if (made.failed)
        made.failure = "its first script does not reach its end within 64 instructions";
    return made;
}

} // namespace corvath
