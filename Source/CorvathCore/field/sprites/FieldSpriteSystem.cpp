/*
 * Keeps one sprite object for each actor of a map and sets it up from a file of the map or a party
 * slot. An assignment chooses the file and its place in VRAM, stands the object up and, unless
 * told not to, runs the first step of its script. Actors reach their objects through a table of
 * indices, which is how a rider and his gear exchange sprites. When a script reports an event, the
 * object's tag leads back to the actor whose flag is set.
 */
#include "field/sprites/FieldSpriteSystem.h"

#include "disc/files/GameDirectories.h"
#include "field/party/PartySpriteFiles.h"
#include "field/sprites/FieldSpriteStyle.h"
#include "field/sprites/SpriteSection.h"

#include <numeric>

namespace corvath {
namespace {

constexpr s16 kActorSpriteScale = 0x0C00;
constexpr s32 kFirstStepGravity = 0x10000;
constexpr s32 kPartySlotRows = 64;
/// What a script leaves its owner to say that the sprite has no animations.
constexpr s16 kScriptEndedValue = 255;

// Each slot has its own palette row and band of cells, and second copies lie beside the first. The
// second copy of slot 1 is moved 4 palette rows, 32 across and 64 down.
SpriteVramPlaces partySlotPlacement(s32 slot, bool second)
{
    SpriteVramPlaces places = cacheSlotPlacement();
    places.paletteY += slot + (second ? static_cast<s32>(kPartySize) : 0);
    places.cellAtX += second ? kPartySpriteColumn : 0;
    places.cellAtY += kPartySlotRows * slot;
    return places;
}

} // namespace

FieldSpriteSystem::FieldSpriteSystem(std::span<const SpriteFile> mapFiles,
                                     const std::array<SpritePlacement, kSpriteSlotCount>& placements,
                                     const PartySpriteFiles& partyFiles, const DiscImage& disc,
                                     std::span<FieldActor> actors, const DiscFileIndex& fileIndex)
    : mapFiles_(mapFiles), placements_(placements), partyFiles_(partyFiles), actors_(actors), disc_(disc),
      fileIndex_(fileIndex), objects_(actors.size()), objectOfActor_(actors.size()), alternativeOfActor_(actors.size())
{
    // Each actor begins with the object of its own number; only `swapActorSprites` changes that.
    std::iota(objectOfActor_.begin(), objectOfActor_.end(), 0);
}

std::optional<FieldSpriteSystem::ChosenFile> FieldSpriteSystem::chooseFile(const SpriteRequest& request) const
{
    // A negative number turns into a huge one, so the range checks below refuse it as well.
    const u32 file = static_cast<u32>(request.file);
    if (request.source == SpriteSource::Map) {
        // Both sizes count, since the placements are a fixed number and the map may bring fewer
        // files.
        if (file >= placements_.size() || file >= mapFiles_.size())
            return std::nullopt;
        return ChosenFile{&mapFiles_[file], spriteFilePlacement(placements_, file, request.palette), request.palette};
    }
    if (file >= kPartySize || partyFiles_.slots[file].bytes.empty())
        return std::nullopt;
    return ChosenFile{&partyFiles_.slots[file], partySlotPlacement(request.file, request.source != SpriteSource::Party),
                      0};
}

std::optional<AssignedSprite> FieldSpriteSystem::assignSprite(const SpriteRequest& request)
{
    const std::optional<ChosenFile> chosen = chooseFile(request);
    if (!hasActor(request.actor) || !chosen)
        return std::nullopt;

    // The object is the one the actor shows now. During a ride that is the other's, which is why
    // `refreshMember` trades back before it assigns.
    std::optional<SpriteObject>& held = objects_[objectOfActor_[request.actor]];
    // An object in use is set up again in place, so its pending frame change is cancelled before
    // the file under it changes.
    if (held)
        engine_.cancelFrameChange(*held);
    SpriteObject& object = held ? *held : held.emplace();
    const SpriteVramPlaces& places = chosen->places;
    engine_.setupObject(object, *chosen->file, places.paletteX, places.paletteY, places.cellAtX, places.cellAtY,
                        static_cast<u32>(chosen->palette));
    if (request.source != SpriteSource::Map)
        object.setPartLimit(kPartySpritePartLimit);

    // Measured before the object takes the field's scale.
    AssignedSprite assigned{static_cast<u32>(SpriteEngine::firstFrameMeasures(object).heightA)};
    standUp(object, request);
    if (!request.noStep) {
        engine_.stepScriptDelay(object);
        engine_.runTasks();
        assigned.ended = object.ownerValue == kScriptEndedValue;
    }
    // The ground is the whole part of the 16.16 height: 0x00640000 gives 100. This replaces the
    // request's ground, which served the first step only, and the position is set again because
    // that step may have moved the object.
    object.ground = wrap16(request.position.y >> 16);
    object.setPosition(request.position);
    return assigned;
}

void FieldSpriteSystem::standUp(SpriteObject& object, const SpriteRequest& request)
{
    object.setCoordinateShift(kFieldSpriteCoordinateShift);
    object.scale = kActorSpriteScale;
    object.gravityScale = kFieldSpriteGravityScale;
    object.setPosition(request.position);
    object.setVelocity({});
    // Kept motion covers gravity and ground only; the velocity is cleared in either case.
    if (!request.keepMotion) {
        object.gravity = kFirstStepGravity;
        object.ground = request.ground;
    }
    if (request.fogged)
        object.mode.set(SpriteMode::Fogged);
    engine_.startAnimation(object, 0);
    engine_.setMoveDirection(object, 0);
    // `signalActor` finds the actor by this tag. A swap of sprites does not alter it, so the
    // object goes on reporting to the actor it was assigned to.
    object.ownerTag = wrap16(request.actor);
    object.scriptCallback = this;
}

SpriteObject* FieldSpriteSystem::spriteObject(s32 actor)
{
    if (!hasActor(actor))
        return nullptr;
    // The list of objects keeps its size after construction, so the pointer stays good when the
    // actor gets another sprite.
    std::optional<SpriteObject>& held = objects_[objectOfActor_[actor]];
    return held ? &*held : nullptr;
}

// Only the indices change places, not the objects, so pointers to them stay valid and a second
// call with the same pair undoes the first.
void FieldSpriteSystem::swapActorSprites(s32 a, s32 b)
{
    if (hasActor(a) && hasActor(b))
        std::swap(objectOfActor_[a], objectOfActor_[b]);
}

bool FieldSpriteSystem::loadAlternativeFile(s32 actor, s32 file)
{
    if (!hasActor(actor))
        return false;
    Result<SpriteFile> read = readSpriteFileFromDisc(disc_, fileIndex_, kFieldDirectory, file);
    // Growing a deque at its end leaves its elements where they are, so pointers to earlier files
    // stay valid. A failed read keeps the actor's previous file.
    if (read.ok())
        alternativeOfActor_[actor] = &alternativeFiles_.emplace_back(std::move(*read));
    return read.ok();
}

void FieldSpriteSystem::useAlternativeFile(s32 actor)
{
    // The file belongs to the actor but goes to the object he shows now. If none was loaded for
    // him, the object's alternative becomes null.
    if (SpriteObject* object = spriteObject(actor))
        object->alternativeFile = alternativeOfActor_[actor];
}

void FieldSpriteSystem::signalActor(const SpriteObject& object)
{
    if (hasActor(object.ownerTag))
        actors_[object.ownerTag].flags.set(ActorFlag::AnimationEnded);
}

} // namespace corvath
