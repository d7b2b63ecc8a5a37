/*
 * Runs the 3D gear models of a field map, from loading to their link with the actors.
 * setUpFieldGears creates the module, gives it its tables, seed and channel pool, then loads the
 * slots' models and lays pilots over some of them. After that the animation, root motion and
 * lookup functions pass values between FieldActor and the model in its slot, while
 * updatePointLights colours the lights and advances the module. A map with a gear count of 0 skips
 * set-up, lighting and release; a count above 0 with no module makes updatePointLights fail.
 */
#include "field/gears/FieldGears.h"

#include "field/FieldLights.h"
#include "field/gears/GearFileSource.h"
#include "field/gears/PairedPilot.h"
#include "field/state/FieldState.h"
#include "gears/module/GearModule.h"
#include "gears/packs/FieldGearModel.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/state/GameState.h"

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
    // The count may exceed the slots there are, so it is capped before it indexes the arrays.
    for (u32 slot = 0; slot < static_cast<u32>(std::min(gears.gearCount, FieldGearSlots::kCount)); ++slot) {
        // The stored value is twice the model's number: 114 reads model 57. pilotFor is given the
        // same halved number.
        CORVATH_TRY(files, state.links.gearFileSource->readGearModel(gears.gearSlotModel[slot] / 2));
        CORVATH_CHECK(module.loadModelIntoSlot(slot, std::move(files.pack), std::move(files.motionPack),
                                               gearSlotVramPlace(state, slot), {}));
        if (const GearSlotModel* const model = module.modelIn(slot))
            gears.gearSlotStep[slot] = model->scale;
    }
    return {};
}

/// Two maps show a pilot in one of their gears, chosen by the way the party came in and who rides what.
struct PilotChoice {
    s32 kind = 0;
    /// Laid over the kind's skeleton by its variant's table, not its own.
    std::optional<s32> variant;
};

constexpr s32 kSkeletonPilotMap = 293;
constexpr u16 kSkeletonPilotEntrance = 0;
constexpr s32 kVariantPilotMap = 296;
constexpr u16 kVariantPilotEntrance = 4;
/// Character 1's gear record that his pilot's variant stands for.
constexpr u32 kVariantPilotCharacter = 1;
constexpr u8 kVariantPilotGear = 10;

// Returns nothing for a slot that keeps its plain model. Map, entrance and party state must all
// match, and the model then picks the kind: on the first map model 57 gets kind 15.
std::optional<PilotChoice> pilotFor(const FieldState& state, const GameState& game, u32 model)
{
    // The map number carries other bits, which would spoil the comparison.
    const s32 map = state.map.mapNumber & FieldMap::kNumberMask;
    const u16 entrance = state.variables[FieldVariable::Entrance];
    if (map == kSkeletonPilotMap && entrance == kSkeletonPilotEntrance && game.characterForms.zeroAlternate) {
        switch (model) {
        case 0: return PilotChoice{.kind = 0};
        case 57: return PilotChoice{.kind = 15};
        case 42: return PilotChoice{.kind = 1};
        default: return std::nullopt;
        }
    }
    if (map == kVariantPilotMap && entrance == kVariantPilotEntrance && model == 1 &&
        game.gearOfCharacter(kVariantPilotCharacter) == kVariantPilotGear)
        return PilotChoice{.kind = 2, .variant = 10};
    return std::nullopt;
}

/// The pilot's textures go where its slot's do; the pieces of the gear it keeps, to the extra rows below them.
Outcome setPilots(FieldState& state, GearModule& module)
{
    // Without a game state there is no party to judge by, and the gears stay as loaded.
    if (!state.links.gameState)
        return {};
    GearFileSource& files = *state.links.gearFileSource;
    FieldGearSlots& gears = state.gears;
    for (u32 slot = 0; slot < static_cast<u32>(std::min(gears.gearCount, FieldGearSlots::kCount)); ++slot) {
        const std::optional<PilotChoice> choice =
            pilotFor(state, *state.links.gameState, gears.gearSlotModel[slot] / 2);
        if (!choice)
            continue;
        const ModelVramPlace place = gearSlotVramPlace(state, slot);
        CORVATH_TRY(pilot, choice->variant ? files.readVariantPairedPilot(choice->kind, *choice->variant, place)
                                           : files.readSkeletonPairedPilot(choice->kind, place));
        const std::vector<VramImage> kept = pilot->keptTextureImages();
        // The kept textures are queued only if the module accepts the pilot, so a refused one
        // leaves no stray uploads.
        if (module.attachModelOverride(slot, pilot))
            module.textureUploads.insert(module.textureUploads.end(), kept.begin(), kept.end());
    }
    return {};
}

/// One channel of a light: from the near colour at its position to the far one at its range.
Result<s16> blendLightChannel(s32 light, s32 nearColour, s32 farColour, s32 range, s32 reach)
{
    const s32 difference = wrap32(static_cast<u32>(nearColour - farColour) << 16);
    // These are the two divisions that C++ leaves undefined: by zero, and the lowest integer by
    // -1.
    if (range == 0 || (range == -1 && difference == std::numeric_limits<s32>::min()))
        return gearFailure("point light ", light, "'s radius of ", range, " makes the original's division trap");
    if (range == -1)
        return static_cast<s16>(wrap32(-(static_cast<s64>(difference) * reach)) >> 16);
    // Dividing before multiplying loses a fraction, and the results depend on it; swapping the two
    // would give 40 in the example above.
    return static_cast<s16>(wrap32(static_cast<s64>(difference / range) * reach) >> 16);
}

Outcome colourPointLight(FieldState& state, s32 index)
{
    const PointLight& light = state.look.pointLights[index];
    // A light for nobody keeps the colour it had.
    if (light.actor == PointLight::kForNobody)
        return {};
    const FieldActor* const actor = state.findActor(light.actor);
    if (!actor) {
        return gearFailure("point light ", index, " follows actor ", light.actor,
                           ", which has no script state (the original reads its record's memory)");
    }
    const LongVector way = actor->wholePosition() - toLongVector(light.position);
    // Squared in 64 bits, so that a far actor is noticed by the test below instead of overflowing.
    const s64 squared = s64{way.x} * way.x + s64{way.y} * way.y + s64{way.z} * way.z;
    if (squared > std::numeric_limits<s32>::max())
        return gearFailure("point light ", index,
                           "'s actor lies so far that libgte's square root reads outside its table");
    // The reach is the full range at the light itself, 0 at the range's end and negative beyond
    // it, where the channels carry on past the far colour.
    const s32 reach = light.range - squareRoot(static_cast<s32>(squared));
    for (size_t channel = 0; channel < 3; ++channel) {
        CORVATH_ASSIGN(
            state.look.pointLightColour[index][channel],
            blendLightChannel(index, light.nearColour[channel], light.farColour[channel], light.range, reach));
    }
    return {};
}

/// The gears' own animations for the sprites' first sixteen; later ones are the gears' from 0.
constexpr std::array<u8, 16> kGearAnimations{1, 2, 2, 2, 0, 0, 0, 6, 0, 0, 0, 0, 4, 0, 8, 0};
constexpr s32 kLaterGearAnimations = 16;

/// The root faces along its z, the actor along its x.
constexpr s32 kRootHeadingOffset = 3072;

/// A division by a speed of 0 gives the sign that the console's divider leaves.
s32 perSpeed(s32 moved, u16 speed)
{
    // Wraps to 32 bits, so a movement beyond 16 signed bits changes its value or sign.
    const s32 shifted = wrap32(static_cast<s64>(moved) << 16);
    const s32 quotient = speed == 0 ? (shifted >= 0 ? -1 : 1) : shifted / speed;
    return wrap32(static_cast<s64>(quotient) << 8);
}

} // namespace

ModelVramPlace gearSlotVramPlace(const FieldState& state, u32 slot)
{
    return gearSlotVramPlace(state.gears.gearSlotBank[slot], slot);
}

ModelVramPlace gearSlotVramPlace(s32 bank, u32 slot)
{
    constexpr s32 kFirstImageX = 576;
    constexpr s32 kImageWidth = 64;
    constexpr s16 kImageY = 256;
    constexpr s32 kFirstPaletteRow = 252;
    // Images step 64 to the left for each bank and slot, while palettes step down one row by slot
    // alone. Bank 0, slot 2 gives x 448 and palette row 254.
    return {.imageX = static_cast<s16>(kFirstImageX - kImageWidth * (bank + static_cast<s32>(slot))),
            .imageY = kImageY,
            .paletteX = 0,
            .paletteY = static_cast<s16>(kFirstPaletteRow + static_cast<s32>(slot))};
}

std::optional<GearLighting> fieldGearLighting(const FieldLights& lights)
{
    // Both parts must be valid; otherwise the gears count as having no lighting.
    if (!lights.lightValid || !lights.gearLightValid)
        return std::nullopt;
    return GearLighting{lights.lightRecord, lights.gearLight.colourMatrix, lights.gearLight.backColour};
}

void refreshGearModuleSettings(FieldState& state, const FieldLights& lights)
{
    std::unique_ptr<GearLighting>& settings = state.gearModels.gearModuleSettings;
    const std::optional<GearLighting> lighting = fieldGearLighting(lights);
    if (!lighting)
        settings.reset();
    else if (settings)
        *settings = *lighting;
    else
        settings = std::make_unique<GearLighting>(*lighting);
}

Outcome setUpFieldGears(FieldState& state, const std::optional<GearLighting>& lighting)
{
    if (state.gears.gearCount == 0)
        return {};
    // Checked here because the two loading steps below use the file source without testing it.
    if (!state.links.gearFileSource)
        return gearFailure("the map has gears, and no disc to read their files from");

    FieldGearModels& models = state.gearModels;
    models.gearModule = std::make_unique<GearModule>();
    GearModule& module = *models.gearModule;
    ++state.gears.gearChangeCount;
    module.arctangentTable = state.links.atanTable;
    module.randomSeed = state.links.randomSeed;
    // The pool and the tables above are in place before any model is loaded.
    CORVATH_CHECK(module.makeChannelPool(state.gears.gearPoolSize, state.options.fixes.gearChannelPoolGrows));
    models.gearModuleSettings = lighting ? std::make_unique<GearLighting>(*lighting) : nullptr;
    module.lights = lighting;
    CORVATH_CHECK(loadSlotModels(state, module));
    // Pilots come last, since they are laid over models that must already be in their slots.
    return setPilots(state, module);
}

// Releases the models before the module itself goes. The gear count stays, so updatePointLights
// fails until the gears are set up again.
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
    // The stored numbers are already the gears' own, so they are not sent through the animation
    // table a second time.
    for (u16 slot = 0; slot < std::min(state.gears.gearCount, FieldGearSlots::kCount); ++slot)
        CORVATH_CHECK(module->playAnimation(slot, 0, static_cast<s16>(state.gears.gearSlotAnimation[slot])));
    return {};
}

// Also advances the gears' module by one, after the lights have their new colours. It is therefore
// needed on maps with gears even where no light follows an actor.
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

// Translates a sprite animation to the gears' numbering, plays it on the actor's slot and records
// it for replayGearAnimations. Problems are raised as faults on the state, as there is no result
// to return.
void playGearActorAnimation(FieldState& state, u32 index, s32 animation)
{
    if (animation < 0)
        return (void)state.raiseFault(FieldFault::NoGearModel, index);
    const s32 played = animation == kNoAnimation ? 0 : animation;
    // Number 7 becomes 6 by the table, and number 20 becomes 4 by subtraction.
    const s32 gearAnimation = played < kLaterGearAnimations ? kGearAnimations[played] : played - kLaterGearAnimations;
    const u32 slot = state.actors[index].gearSlot;
    GearModule* const module = state.gearModels.gearModule.get();
    if (!module || module->playAnimation(static_cast<u16>(slot), 0, gearAnimation).failed())
        return (void)state.raiseFault(FieldFault::NoGearModel, index);
    // Tested before the array is written; the animation has been started by this point.
    if (slot >= FieldGearSlots::kCount)
        return (void)state.raiseFault(FieldFault::GearSlotPastFour, slot);
    state.gears.gearSlotAnimation[slot] = static_cast<u16>(gearAnimation);
}

// Takes the root motion of the next gear in a running count, not of the actor's own slot, so the
// calls must come in the gears' order. A missing model leaves the count where it was.
std::optional<LongVector> takeGearRootMotion(FieldState& state, u32 index)
{
    const GearSlotModel* const model = state.gearModelOf(state.gears.gearMotionIndex);
    if (!model) {
        state.raiseFault(FieldFault::NoGearModel, index);
        return std::nullopt;
    }
    ++state.gears.gearMotionIndex;
    const u16 speed = state.actors[index].speed;
    // Both axes are negated, and the height is left out.
    return LongVector{-perSpeed(model->rootMoved.x, speed), 0, -perSpeed(model->rootMoved.z, speed)};
}

// Unlike takeGearRootMotion, this reads the actor's own slot, ignores its speed and may be called
// repeatedly without changing the count.
std::optional<LongVector> gearRootStep(FieldState& state, u32 index)
{
    const GearSlotModel* const model = state.gearModelOf(state.actors[index].gearSlot);
    if (!model) {
        state.raiseFault(FieldFault::NoGearModel, index);
        return std::nullopt;
    }
    // Whole units become 16.16: a root movement of 3 gives -196608.
    return LongVector{wrap32(-(s64{model->rootMoved.x} << 16)), 0, wrap32(-(s64{model->rootMoved.z} << 16))};
}

Outcome lookupGearActorModel(FieldState& state, u32 index, u32 slot)
{
    // The slot is tested first because it also serves as an index and a bit number below.
    GearSlotModel* const model = slot < FieldGearSlots::kCount ? state.gearModelOf(slot) : nullptr;
    if (!model) {
        return gearFailure("gear actor ", index, " is the gear actor ", slot,
                           " the drawing meets, and there is no model loaded for it (the original writes into the "
                           "module's memory)");
    }
    FieldActor& actor = state.actors[index];
    // Rebuilt from the actor at each call, so the shadow returns once the actor lands or leaves
    // the ladder.
    const bool casts = !actor.flags.hasAny({ActorFlag::Jumping, ActorFlag::NoShadow}) &&
                       !actor.floorWord.hasAny({FloorFlag::NoGearShadow, FloorFlag::Ladder});
    model->flags = casts ? model->flags.without(GearPackFlag::NoShadow) : model->flags | GearPackFlag::NoShadow;
    u16& hidden = state.gearModels.hiddenGearSlots;
    // One bit per slot: slot 2 sets or clears the value 4 and leaves the others alone.
    hidden = static_cast<u16>(state.actorSlots[index].isHidden() ? hidden | 1u << slot : hidden & ~(1u << slot));

    ShortVector& angles = model->root().angles;
    // With root motion the animation turns the actor; otherwise the actor turns the model. The two
    // offsets cancel out, so switching between the modes does not make the heading jump.
    if (actor.flags.has(ActorFlag::RootMotion))
        actor.facing = actor.modelFacing = static_cast<u16>((angles.y - kRootHeadingOffset) & kAngleMask);
    else
        angles.y = static_cast<s16>((actor.modelFacing + kRootHeadingOffset) & kAngleMask);
    // Worked out from the scale kept at loading, so repeated calls do not shrink or grow the model
    // step by step. An actor scale of 2048 halves it.
    model->scale = static_cast<s16>(actor.scale.x * state.gears.gearSlotStep[slot] >> kFixedShift);
    model->floorY = actor.y();
    // Just x and z are set on the root; the actor's height goes in as the floor instead.
    model->root().translation.x = actor.x();
    model->root().translation.z = actor.z();
    actor.flags.clear(ActorFlag::OffScreen);
    return {};
}

} // namespace corvath
