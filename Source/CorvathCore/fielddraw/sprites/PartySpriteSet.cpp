/*
 * Decides for each party slot which character is seen there and, when the map shows another, lends
 * the actor a second sprite object that copies his movements. `update` has to run first in a
 * frame, as it fills `members_`, from which later questions about an actor are answered.
 * `mirrorOf` then finds the actor's slot, picks a file from the disc cache or the map, checks that
 * both files share the animation being played, and passes the work to the mirror set. Where
 * nothing fits, the result is empty and the actor keeps his own sprite.
 */
#include "fielddraw/sprites/PartySpriteSet.h"

#include "field/party/PartySpriteFiles.h"
#include "field/state/FieldState.h"
#include "kernel/state/CharacterForms.h"
#include "kernel/state/PartyOrder.h"

namespace corvath {
namespace {

constexpr SpriteMirrorPlaces kMirrorPlaces{.columnBase = 0, .imageRow = 576, .clutX = 320, .clutRowBase = 512};

/// Animations below these mean the same in every character's file, and in every gear's or pilot's.
constexpr s32 kSharedOnFootAnimations = 15;
constexpr s32 kSharedBasicAnimations = 4;

std::optional<size_t> partySlotOfActor(const FieldParty& party, s32 actor)
{
    for (size_t slot = 0; slot < kPartySize; ++slot)
        if (actor == party.partySlots[slot] || actor == party.parkedGearActors[slot])
            return slot;
    return std::nullopt;
}

PartySlots slotsInGears(const PartySpriteFiles* files)
{
    PartySlots inGear{};
    for (size_t slot = 0; files && slot < kPartySize; ++slot)
        inGear[slot] = files->fileNumbers[slot] >= kFirstGearSprite && files->fileNumbers[slot] != kNoPartySprite;
    return inGear;
}

bool hasAnimation(const SpriteFile& file, s32 animation)
{
    // A negative number turns into a huge unsigned one, so this single test refuses both -1 and a
    // number past the end.
    return static_cast<u32>(animation) < file.animationCount();
}

} // namespace

const SpriteFile* findPilotFile(const FieldState& state, std::span<const SpriteFile> mapFiles, u32 character)
{
    if (state.party.partyGearMode == 0)
        return nullptr;
    // The number indexes the map's own files, and the result points into `mapFiles`; callers
    // compare it with an object's file by address.
    const std::optional<u32> number = characterSpriteNumber(character, state.party.partyGearMode);
    return number && *number < mapFiles.size() ? &mapFiles[*number] : nullptr;
}

PartySpriteSet::PartySpriteSet(const DiscImage& disc, const DiscFileIndex& index)
    : files_(disc, index), mirrors_(2 * kPartySize, kMirrorPlaces)
{
}

void PartySpriteSet::update(const FieldState& state, const PartyOrder& order, const CharacterForms& forms, bool follow)
{
    const PartySlots& own = state.party.partyCharacters;
    const PartySlots characters =
        follow ? reorderPartyByFlags(order, own, slotsInGears(state.links.partySpriteFiles)) : own;
    members_ = {};
    for (size_t slot = 0; slot < kPartySize; ++slot) {
        const u8 character = characters[slot];
        // Above 10 there is no character, and the slot's empty Member means that nothing is
        // replaced.
        if (character > kLastCharacterSprite)
            continue;
        Member& member = members_[slot];
        if (character != own[slot])
            member.following = character;
        member.velk = character == 0 && forms.zeroAlternate;
        member.recoloured = character == 1 && forms.oneRecoloured;
        // `shown` stays empty unless something differs. If the scripts put 3 in the slot and 5 is
        // moved in, `following` becomes 5, and so does `shown` when 5 is its own base. A
        // recoloured character 1 who was not moved gets `shown` but no `following`.
        const u8 shown = forms.baseCharacter(character);
        if (shown != own[slot] || member.velk || member.recoloured)
            member.shown = shown;
    }
}

std::optional<s32> PartySpriteSet::spriteNumberOf(const FieldState& state, s32 actor) const
{
    const std::optional<size_t> slot = partySlotOfActor(state.party, actor);
    return slot ? members_[*slot].shown : std::nullopt;
}

ShownSprite PartySpriteSet::spriteFileOf(const FieldState& state, s32 actor)
{
    const std::optional<size_t> slot = partySlotOfActor(state.party, actor);
    if (slot && (members_[*slot].velk || members_[*slot].recoloured))
        return onFoot(members_[*slot]);
    return {spriteNumberOf(state, actor)};
}

ShownSprite PartySpriteSet::onFoot(const Member& member)
{
    // `shown` has a value on both ways in: `update` sets it for each velk or recoloured member,
    // and `mirrorOf` tests it before choosing a file.
    if (!member.velk)
        return {member.shown, files_.spriteFile(*member.shown, member.recoloured)};
    if (const VelkFieldSprite* velk = velkSprite())
        return {member.shown, &velk->sprite, &velk->texture};
    return {member.shown};
}

const VelkFieldSprite* PartySpriteSet::velkSprite()
{
    // The flag is set before the load, so a failed load is not tried again and gives null from
    // then on.
    if (!std::exchange(velkTried_, true))
        if (Result<VelkFieldSprite> loaded = loadVelkFieldSprite(files_.disc(), files_.fileIndex()); loaded.ok())
            velk_ = std::make_unique<VelkFieldSprite>(std::move(*loaded));
    return velk_.get();
}

PartySpriteSet::Choice PartySpriteSet::chooseForPartyFile(const FieldState& state, size_t slot)
{
    const Member& member = members_[slot];
    const s32 number = state.links.partySpriteFiles->fileNumbers[slot];
    if (number < kFirstGearSprite) {
        const ShownSprite sprite = onFoot(member);
        return {sprite.file, sprite.image, kSharedOnFootAnimations, slot};
    }
    if (number == kNoPartySprite || !member.following)
        return {};
    const std::optional<u32> gear = characterOrGearSprite(*state.links.gameState, *member.following, true);
    if (!gear)
        return {};
    return {files_.spriteFile(*gear, false), nullptr, kSharedBasicAnimations, slot, *gear - kFirstGearSprite};
}

PartySpriteSet::Choice PartySpriteSet::chooseForMapFile(const FieldState& state, size_t slot,
                                                        std::span<const SpriteFile> mapFiles,
                                                        const SpriteObject& object) const
{
    if (object.primaryFile != findPilotFile(state, mapFiles, state.party.partyCharacters[slot]))
        return {};
    // A pilot and the gear of the same slot can be mirrored in one frame, so pilots use the second
    // half of the mirror slots: slot 1 takes `kPartySize + 1`.
    return {findPilotFile(state, mapFiles, *members_[slot].shown), nullptr, kSharedBasicAnimations, kPartySize + slot};
}

PartyMirror PartySpriteSet::mirrorOf(const FieldState& state, std::span<const SpriteFile> mapFiles, s32 actor,
                                     const SpriteObject& object, bool detailedPilots, s32 frameNumber, Vram& vram)
{
    const std::optional<size_t> slot = partySlotOfActor(state.party, actor);
    const FieldActor* record = state.findActor(actor);
    const PartySpriteFiles* partyFiles = state.links.partySpriteFiles;
    // The choosers use `shown`, the party files and the game state without a test of their own, so
    // these checks have to come first.
    if (!slot || !members_[*slot].shown || !record || !partyFiles || !state.links.gameState)
        return {};
    if (object.partCount == 0 || !object.primaryFile || object.currentFile != object.primaryFile)
        return {};

    Choice choice;
    // The object's file, compared by address, tells the two cases apart. With detailed pilots on,
    // the map's small sprites are not mirrored here.
    if (object.primaryFile == &partyFiles->slots[*slot])
        choice = chooseForPartyFile(state, *slot);
    else if (!detailedPilots && actor == state.party.partySlots[*slot])
        choice = chooseForMapFile(state, *slot, mapFiles, object);

    const s32 animation = object.animation;
    // The limit is exclusive: on foot, animation 14 can be mirrored and 15 cannot, and then the
    // actor's own sprite is drawn.
    if (!choice.file || animation >= choice.animationLimit || !hasAnimation(*object.primaryFile, animation) ||
        !hasAnimation(*choice.file, animation))
        return {};
    const MirrorRequest request{.file = *choice.file,
                                .image = choice.image,
                                .animation = animation,
                                .steps = mirrorSteps(*record),
                                .frameNumber = frameNumber,
                                .arctangent = state.links.atanTable};
    const SpriteObject* mirror = mirrors_.mirror(choice.mirrorSlot, object, request, vram);
    return {mirror, mirror ? choice.gear : std::nullopt};
}

} // namespace corvath
