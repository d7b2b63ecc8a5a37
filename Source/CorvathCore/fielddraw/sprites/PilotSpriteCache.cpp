/*
 * Swaps the small sprite that the map gives a pilot for his full one, drawn at a quarter of its
 * scale. `pilotSprite` accepts an actor only while his object uses the map's pilot file and plays
 * an animation that can be followed; it then picks the full file and keeps a mirror of it in the
 * slot of his place in the party. `pilotPlacement` applies the same scale to the placement, so the
 * two belong together.
 */
#include "fielddraw/sprites/PilotSpriteCache.h"

#include "field/state/FieldState.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr SpriteMirrorPlaces kMirrorPlaces{.columnBase = 0, .imageRow = 512, .clutX = 256, .clutRowBase = 512};
// In 4.12 this is 1024, so a source scale of 4096 becomes 4096 * 1024 >> 12 = 1024 in the mirror.
constexpr s32 kDetailedScale = kFixedOne / 4;

/// Any later animation can be followed only when it is the standing one under another number.
std::optional<s32> followedAnimation(const SpriteObject& object)
{
    if (!object.view().file || object.animation < 0)
        return std::nullopt;
    if (object.animation <= kJumpAnimation)
        return object.animation;
    const SpriteAnimationTable table = object.view().animationTable();
    const auto script = [&](u32 animation) {
        return SpriteAnimationHeader{table.bytes, table.header(animation)}.script();
    };
    const u32 animation = static_cast<u32>(object.animation);
    // The number is checked against the table before its header is read; an entry with the script
    // of entry 0 plays the same, so 0 stands in.
    if (animation < table.count() && script(animation) == script(0))
        return 0;
    return std::nullopt;
}

} // namespace

PilotSpriteCache::PilotSpriteCache(const DiscImage& disc, const DiscFileIndex& index)
    : files_(disc, index), mirrors_(kPartySize, kMirrorPlaces)
{
}

const SpriteObject* PilotSpriteCache::pilotSprite(const FieldState& state, std::span<const SpriteFile> mapFiles,
                                                  s32 actor, const SpriteObject& object, s32 frameNumber, Vram& vram,
                                                  const ShownSprite& shown)
{
    const FieldActor* record = state.findActor(actor);
    // The game asks for the low byte of the object's mode word above 3; bits 0 and 1 of it are flags, so that is
    // whether any part is built.
    if (object.partCount == 0 || !record || !record->flags.has(ActorFlag::PartyCharacter))
        return nullptr;
    const SpriteFile* ownFile = findPilotFile(state, mapFiles, record->character);
    const PartySlots& party = state.party.partySlots;
    const auto place = std::ranges::find(party, actor);
    const std::optional<s32> animation = followedAnimation(object);
    // The place in the party becomes the mirror's slot, so an actor outside `partySlots` has none
    // and keeps the map's sprite.
    if (!ownFile || object.primaryFile != ownFile || place == party.end() || !animation)
        return nullptr;

    const s32 character = shown.number.value_or(record->character);
    // A file in `shown`, another form of the character, goes before the plain one. When that form
    // could not be loaded only the number is set, and the plain file is used.
    const SpriteFile* file = shown.file;
    if (!file && character >= 0 && character <= kLastCharacterSprite)
        file = files_.spriteFile(character, false);
    if (!file)
        return nullptr;
    const MirrorRequest request{.file = *file,
                                .image = shown.image,
                                .animation = *animation,
                                .steps = mirrorSteps(*record),
                                .scaleFactor = kDetailedScale,
                                .frameNumber = frameNumber,
                                .arctangent = state.links.atanTable};
    return mirrors_.mirror(static_cast<size_t>(place - party.begin()), object, request, vram);
}

SpriteDrawPlacement PilotSpriteCache::pilotPlacement(const SpriteObject& source, const SpriteObject& detailed,
                                                     const SpriteDrawPlacement& placement)
{
    return mirrorTransform(source, detailed, placement, kDetailedScale);
}

} // namespace corvath
