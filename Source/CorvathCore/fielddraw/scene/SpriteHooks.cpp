// What the scene does with the sprites that the tick hands it.
#include "field/map/MapArchive.h"
#include "field/party/PartySpriteFiles.h"
#include "fielddraw/FieldSceneState.h"
#include "fielddraw/sprites/PartyFileCache.h"
#include "fieldrunner/FieldRunner.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

/// Bits of the map's drift byte that keep the gears from drifting with the scenery.
constexpr u8 kDriftOffBits = 0x7E;

/// The gear whose sprite a party slot's file is, for a sprite that shows one of the party's files.
std::optional<s32> partyGearOf(const FieldState& state, const SpriteObject& object)
{
    // A sprite counts as a party gear only if it points at one of the party's own file slots;
    // without those files there is no gear to name.
    const PartySpriteFiles* files = state.links.partySpriteFiles;
    if (!files)
        return std::nullopt;
    for (size_t slot = 0; slot < files->slots.size(); ++slot) {
        const s32 number = files->fileNumbers[slot];
        // The file is matched by address, not by content. Gears are numbered from
        // `kFirstGearSprite`, so that file number gives gear 0 and the next one gear 1.
        if (object.primaryFile == &files->slots[slot] && number >= kFirstGearSprite && number != kNoPartySprite)
            return number - kFirstGearSprite;
    }
    return std::nullopt;
}

} // namespace

void FieldSceneState::updateSceneActivity(const FieldState& state)
{
    sceneActivity_.sceneRunning = state.control.exitArea != 0;
}

// Needs `sceneRunning` to be up to date, so `updateSceneActivity` has to run before it.
// `partyInView_` is likewise updated before its `on` is read. Without a game state the party's
// sprites stay as they were.
void FieldSceneState::updatePartySprites(const FieldState& state)
{
    partyInView_.update(state);
    if (const GameState* game = state.links.gameState)
        partySprites_->update(state, game->partyOrder, game->characterForms,
                              partyInView_.on && !sceneActivity_.sceneRunning);
}

// Draws an actor in the first form that applies: a gear, a pilot sprite, a mirrored party sprite,
// or else the object itself.
void FieldSceneState::drawSpriteActor(s32 actor, const SpriteObject& object, const SpriteDrawPlacement& placement)
{
    // This comes before the hook's flag is touched, so a call without a record doesn't use up the
    // updates below.
    if (!frameRecord_)
        return;
    const FieldState& state = runner_->state;
    // The first actor to get here does the shared updates, and the flag keeps later actors from
    // repeating them.
    if (!std::exchange(frameHookDone_, true)) {
        updateSceneActivity(state);
        updatePartySprites(state);
    }

    // Taken from the actor's own object, so a sprite drawn in its stead still gets the actor's
    // position.
    const LongVector position = toLongVector(object.wholePosition());
    const PartyMirror mirror = partySprites_->mirrorOf(state, runner_->spriteFiles, actor, object,
                                                       pilotSprites_ != nullptr, frameCount_, vram);
    // The gear test sees the mirrored sprite if there is one. If a gear takes over, no sprite
    // parts are added for this call.
    if (showsAsGear(actor, mirror.object ? *mirror.object : object, placement, mirror.gear))
        return;
    const SpriteObject* detailed =
        pilotSprites_ ? pilotSprites_->pilotSprite(state, runner_->spriteFiles, actor, object, frameCount_, vram,
                                                   partySprites_->spriteFileOf(state, actor))
                      : nullptr;
    // The pilot sprite wins over the mirrored one. Both replacements need a placement worked out
    // from the original object, as their own frames may differ from it.
    if (detailed)
        addSpriteParts(actor, position, *detailed, PilotSpriteCache::pilotPlacement(object, *detailed, placement));
    else if (mirror.object)
        addSpriteParts(actor, position, *mirror.object, mirrorTransformOne(object, *mirror.object, placement));
    else
        addSpriteParts(actor, position, object, placement);
}

bool FieldSceneState::showsAsGear(s32 actor, const SpriteObject& object, const SpriteDrawPlacement& placement,
                                  std::optional<u32> gear)
{
    const FieldState& state = runner_->state;
    // Without a gear scene the actor stays a sprite, and so it does during a running scene unless
    // `gearsInScenes` is set.
    if (!gearScene || (!gearsInScenes && sceneActivity_.sceneRunning))
        return false;
    const FieldActor* record = state.findActor(actor);
    // The mask leaves out bits 0 and 7: a drift byte of 0x81 still lets the gear drift, while 0x02
    // stops it and passes a scroll of 0.
    const bool drifts = (state.look.sceneryDrift & kDriftOffBits) == 0;
    const GameState* game = state.links.gameState;
    const std::span<const SpriteFile> mapFiles = runner_->spriteFiles;
    // Found by address, as the file's place in the map's list is the number handed on. A sprite
    // from elsewhere, such as a party file, gets no number.
    const auto mapFile =
        std::ranges::find_if(mapFiles, [&](const SpriteFile& file) { return &file == object.primaryFile; });
    // A gear named by the mirror comes before the one found from the party's files. The sprite and
    // transform are passed as pointers to the caller's objects, which live only for this call.
    const FieldGearActor gearActor{
        .actor = actor,
        .actorCount = static_cast<s32>(state.actors.size()),
        .sprite = &object,
        .transform = &placement.transform,
        .forcedGear = gear ? std::optional<s32>(static_cast<s32>(*gear)) : partyGearOf(state, object),
        .spriteSection = runner_->mapArchive ? ByteSpan(runner_->mapArchive->spriteSection) : ByteSpan{},
        .mapLoadCounter = runner_->mapLoadSerial,
        .mapSpriteFile =
            mapFile != mapFiles.end() ? std::optional<s32>(static_cast<s32>(mapFile - mapFiles.begin())) : std::nullopt,
        .forms = game ? game->characterForms : CharacterForms{},
        .gearOfCharacterOne = game ? game->gearOfCharacter(1) : std::nullopt,
        .facing = record ? record->facing : u16{0},
        .drift = {drifts ? state.look.sceneryScroll.x : 0, drifts ? state.look.sceneryScroll.z : 0},
        .arctangents = state.links.atanTable};
    return gearScene->updateFieldActorGear(gearActor, vram);
}

void FieldSceneState::addSpriteParts(s32 actor, const LongVector& position, const SpriteObject& drawn,
                                     const SpriteDrawPlacement& placement)
{
    const bool clipped = placement.partGroup != SpritePiece::Whole;
    // The work list keeps its storage between calls, so the last sprite's parts have to go first.
    actorParts_.clear();
    if (clipped)
        emitSpritePartsClipped(drawn, placement.transform, placement.depth, placement.partGroup == SpritePiece::Upper,
                               placement.partGroupHeight, actorParts_);
    else
        spritePartGroupTransform(drawn, placement.transform, placement.depth, &actorParts_);

    std::vector<FrameTransform>& transforms = frameRecord_->transforms;
    // Dividing a key by `kKeysPerActor` gives back the actor. Actor 3 starts at 3 *
    // `kKeysPerActor`, and its next transform gets that plus 1. Only the last entry is looked at,
    // so the calls for one actor have to follow each other for its keys to count on.
    const bool sameActor = !transforms.empty() && transforms.back().key / FrameTransform::kKeysPerActor == actor;
    const s32 key = sameActor ? transforms.back().key + 1 : actor * FrameTransform::kKeysPerActor;
    // Each quad stores the index that the transform will have once it is pushed below. Nothing
    // else may be added to `transforms` in between, and the push is needed even if there are no
    // parts, for the key count.
    for (const SpritePartQuad& part : actorParts_)
        frameRecord_->partQuads.push_back({part, static_cast<u16>(transforms.size())});
    transforms.push_back({key, toFloatVector(placement.transform.t), position, clipped});
}

void FieldSceneState::drawSpriteModel(const SpriteModelDraw& model)
{
    // After one failed build, further models are skipped for as long as the error stands, so the
    // first error is the one kept.
    if (!frameRecord_ || deferredError_.failed())
        return;
    // A new map load drops the cached models. The requests point to models, so both request lists
    // have to go along with the cache. The exchange stores the new serial in the same step, so
    // this happens once per load.
    if (std::exchange(spriteModelCacheStamp_, runner_->mapLoadSerial) != runner_->mapLoadSerial) {
        spriteModelRequests_.clear();
        keptSpriteModelRequests_.clear();
        spriteModelCache_.clear();
    }
    const Result<const SpriteModel*> found = findOrBuildSpriteModel(spriteModelCache_, model.key);
    // The method returns nothing, so a failure is left in `deferredError_`.
    if (found.ok())
        spriteModelRequests_.push_back({*found, model.transform, model.depthCued, model.id});
    else
        deferredError_ = failure(found.error());
}

} // namespace corvath
