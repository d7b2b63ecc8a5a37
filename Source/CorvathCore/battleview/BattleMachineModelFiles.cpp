/*
 * Loads gear, special and scene models and sequence extensions by handing each request to the
 * battle's model files. Every loader goes through one helper, which turns an absent file set into
 * a failed Result, so callers handle one kind of failure and never a null pointer.
 */
#include "battleview/BattleMachine.h"

#include "gears/packs/BattleModelFiles.h"

namespace corvath {

namespace {

// The return type follows the callable, so one null check serves both the GearModelData and the
// SequenceExtension loaders.
template <typename Load>
auto fromModelFiles(const GearModelFiles* files, Load load) -> decltype(load(*files))
{
    if (!files)
        return failure("the battle has no model files to read from");
    return load(*files);
}

} // namespace

Result<GearModelData> BattleMachine::loadGearModel(s32 gear, s32 variant)
{
    return fromModelFiles(objects.modelFiles, [&](const GearModelFiles& f) { return f.loadGearModel(gear, variant); });
}

Result<GearModelData> BattleMachine::loadSpecialModel(s32 model)
{
    return fromModelFiles(objects.modelFiles, [&](const GearModelFiles& f) { return f.loadSpecialModel(model); });
}

Result<SequenceExtension> BattleMachine::loadExtension(s32 file)
{
    return fromModelFiles(objects.modelFiles, [&](const GearModelFiles& f) { return f.loadExtension(file); });
}

Result<GearModelData> BattleMachine::loadSceneModel(s32 scene, s32 entry)
{
    return fromModelFiles(objects.modelFiles, [&](const GearModelFiles& f) { return f.loadSceneModel(scene, entry); });
}

} // namespace corvath
