#include "field/gears/FieldGears.h"

#include "field/FieldLights.h"
#include "field/gears/GearFileSource.h"
#include "field/state/FieldState.h"
#include "gears/module/GearModule.h"
#include "gears/packs/FieldGearModel.h"
#include "kernel/geometry/SquareRoot.h"

#include <limits>

namespace corvath {

namespace {

template <typename... Pieces>
Failure gearFailure(const Pieces&... pieces)
{
    return failure("the field's gears: ", pieces...);
}

Outcome loadSlotModels(FieldState& state, GearModule& module)
{
    FieldGearSlots& gears = state.gears;
    for (u32 slot = 0; slot < static_cast<u32>(std::min(gears.gearCount, FieldGearSlots::kCount)); ++slot) {
        CORVATH_TRY(files, state.links.gearFileSource->readGearModel(gears.gearSlotModel[slot] / 2));
        CORVATH_CHECK(module.loadModelIntoSlot(slot, std::move(files.pack), std::move(files.motionPack),
                                               gearSlotVramPlace(state, slot), {}));
        if (const GearSlotModel* const model = module.modelIn(slot))
            gears.gearSlotStep[slot] = model->scale;
    }
    return {};
}

/// One channel of a light: from the near colour at its position to the far one at its range.
Result<s16> blendLightChannel(s32 light, s32 nearColour, s32 farColour, s32 range, s32 reach)
{
    const s32 difference = wrap32(static_cast<u32>(nearColour - farColour) << 16);
    if (range == 0 || (range == -1 && difference == std::numeric_limits<s32>::min()))
        return gearFailure("point light ", light, "'s radius of ", range, " makes the original's division trap");
    if (range == -1)
        return static_cast<s16>(wrap32(-(static_cast<s64>(difference) * reach)) >> 16);
    return static_cast<s16>(wrap32(static_cast<s64>(difference / range) * reach) >> 16);
}

Outcome colourPointLight(FieldState& state, s32 index)
{
    const PointLight& light = state.look.pointLights[index];
    if (light.actor == PointLight::kForNobody)
        return {};
    const FieldActor* const actor = state.findActor(light.actor);
    if (!actor) {
        return gearFailure("point light ", index, " follows actor ", light.actor,
                           ", which has no script state (the original reads its record's memory)");
    }
    const LongVector way = actor->wholePosition() - toLongVector(light.position);
    const s64 squared = s64{way.x} * way.x + s64{way.y} * way.y + s64{way.z} * way.z;
    if (squared > std::numeric_limits<s32>::max())
        return gearFailure("point light ", index,
                           "'s actor lies so far that libgte's square root reads outside its table");
    const s32 reach = light.range - squareRoot(static_cast<s32>(squared));
    for (size_t channel = 0; channel < 3; ++channel) {
        CORVATH_ASSIGN(
            state.look.pointLightColour[index][channel],
            blendLightChannel(index, light.nearColour[channel], light.farColour[channel], light.range, reach));
    }
    return {};
}

} // namespace

ModelVramPlace gearSlotVramPlace(const FieldState& state, u32 slot)
{
    constexpr s32 kFirstImageX = 576;
    constexpr s32 kImageWidth = 64;
    constexpr s16 kImageY = 256;
    constexpr s32 kFirstPaletteRow = 252;
    const s32 bank = state.gears.gearSlotBank[slot];
    return {.imageX = static_cast<s16>(kFirstImageX - kImageWidth * (bank + static_cast<s32>(slot))),
            .imageY = kImageY,
            .paletteX = 0,
            .paletteY = static_cast<s16>(kFirstPaletteRow + static_cast<s32>(slot))};
}

std::optional<GearLighting> fieldGearLighting(const FieldLights& lights)
{
    if (!lights.lightValid || !lights.gearLightValid)
        return std::nullopt;
    return GearLighting{lights.lightRecord, lights.gearLight.colourMatrix, lights.gearLight.backColour};
}

Outcome setUpFieldGears(FieldState& state, const std::optional<GearLighting>& lighting)
{
    if (state.gears.gearCount == 0)
        return {};
    if (!state.links.gearFileSource)
        return gearFailure("the map has gears, and no disc to read their files from");

    FieldGearModels& models = state.gearModels;
    models.gearModule = std::make_unique<GearModule>();
    GearModule& module = *models.gearModule;
    ++state.gears.gearChangeCount;
    module.arctangentTable = state.links.atanTable;
    module.randomSeed = state.links.randomSeed;
    CORVATH_CHECK(module.makeChannelPool(state.gears.gearPoolSize, state.options.fixes.gearChannelPoolGrows));
    models.gearLighting = lighting ? std::make_unique<GearLighting>(*lighting) : nullptr;
    module.lights = lighting;
    return loadSlotModels(state, module);
}

void freeFieldGears(FieldState& state)
{
    if (state.gears.gearCount == 0)
        return;
    if (GearModule* const module = state.gearModels.gearModule.get())
        module->releaseModels();
    state.gearModels.gearModule.reset();
}

Outcome replayGearAnimations(FieldState& state)
{
    GearModule* const module = state.gearModels.gearModule.get();
    if (!module)
        return gearFailure("the gears' last animations are played again with no gears loaded");
    for (u16 slot = 0; slot < std::min(state.gears.gearCount, FieldGearSlots::kCount); ++slot)
        CORVATH_CHECK(module->playAnimation(slot, 0, static_cast<s16>(state.gears.gearSlotAnimation[slot])));
    return {};
}

Outcome updatePointLights(FieldState& state)
{
    if (state.gears.gearCount == 0)
        return {};
    GearModule* const module = state.gearModels.gearModule.get();
    if (!module) {
        return gearFailure("the field counts gears and holds no module: gears registered after the map's load, or a "
                           "movie in the scene after the module was freed for it (the original runs the movie "
                           "player's memory)");
    }
    for (s32 light = 0; light < std::ssize(state.look.pointLights); ++light)
        CORVATH_CHECK(colourPointLight(state, light));
    return module->advance(1);
}

} // namespace corvath
