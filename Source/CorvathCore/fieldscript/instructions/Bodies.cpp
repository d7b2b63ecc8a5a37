// What the current actor is shown as: a sprite of the map or a gear, with its place in VRAM and its extra animations.
#include "field/actors/ActorSprites.h"
#include "field/sprites/FieldSpriteInterface.h"
#include "fieldscript/run/MoveHelpers.h"
#include "graphics/sprite/SpriteObject.h"
#include "graphics/texture/TextureWords.h"

namespace corvath {

namespace {

/// Of a present actor. False after a fault.
bool showMapSprite(const Instruction& in, s32 sprite, s32 palette, bool noAnimationCheck)
{
    // The low byte of the sprite number with the script's mark joined in, which tells
    // setActorSprite where the choice came from.
    const u8 source = static_cast<u8>(sprite | ActorSprite::kChosenByScript);
    // The flags below change only once the sprite is set, so a failure returns before any of them
    // is touched.
    if (!setActorSprite(in.state, in.actorIndex(), SpriteSource::Map, sprite, palette, source, noAnimationCheck))
        return false;
    syncCurrentActorSprite(in.state);
    in.actor.flags.set(ActorFlag::BoundSprite);
    in.actor.flags.clear(ActorFlag::NoShadow);
    in.slot().status.clear(SlotFlag::Hidden);
    return true;
}

template <bool WithPalette>
void setSprite(Instruction& in)
{
    const s32 sprite = in.value(0);
    // showMapSprite needs a present actor, so this has to come before it.
    markCurrentActorPresent(in.state);
    // The template flag decides two things: with a palette the operand is used and true is passed
    // for noAnimationCheck, without one the palette is 0 and false is passed.
    if (showMapSprite(in, sprite, WithPalette ? in.value(1) : 0, WithPalette)) {
        // Contacts come back for plain sprites here. The gear path shares showMapSprite but does
        // not clear this flag.
        in.actor.flags.clear(ActorFlag::NoContacts);
        in.next();
    }
}

void setGearModel(Instruction& in)
{
    const u16 model = in.bits(0);
    FieldGearSlots& gears = in.state.gears;
    markCurrentActorPresent(in.state);
    // gearCount is also the next free slot, so it has to be below kCount before it may serve as an
    // index.
    if (gears.gearCount >= FieldGearSlots::kCount)
        return in.fault(FieldFault::GearSlotPastFour, gears.gearCount);
    if (!showMapSprite(in, 0, 0, true))
        return;
    // The slot is claimed after the sprite has succeeded, so a failure uses none up. The actor and
    // the arrays get the count from before the increment: 0 for the first gear.
    const u8 slot = in.actor.gearSlot = static_cast<u8>(gears.gearCount++);
    in.actor.flags.set(ActorFlag::Gear);
    // Models are kept doubled, so operand 3 is stored as 6.
    gears.gearSlotModel[slot] = static_cast<u16>(2 * model);
    gears.gearSlotBank[slot] = 0;
    in.next();
}

void setHiddenModel(Instruction& in)
{
    // When the reset fails the script stays on this instruction.
    if (resetCurrentActorSprite(in.state))
        in.next();
}

FieldSpriteInterface* requireSpriteSystem(const Instruction& in)
{
    // The fault is raised here, so callers need do no more than leave when they get null.
    if (!in.state.links.spriteSystem)
        in.fault(FieldFault::NoSpriteSystem, in.actorIndex());
    return in.state.links.spriteSystem;
}

void loadExtAnim(Instruction& in)
{
    constexpr s32 kFirstAnimationFile = 1914;
    // Yielding comes before the test, so that a script waiting for its turn to load also gives way
    // to the others.
    in.yield();
    // The flag is one for the whole field, so a load under way holds back every other actor's.
    // Leaving without next() makes the script try this instruction again.
    if (in.state.run.extAnimLoading)
        return;
    // The operand counts from the first animation file: 3 asks for file 1917.
    const s32 file = kFirstAnimationFile + in.value(0);
    in.actor.extraAnimationFile = static_cast<u16>(file);
    FieldSpriteInterface* const sprites = requireSpriteSystem(in);
    if (!sprites)
        return;
    if (!sprites->loadAlternativeFile(static_cast<s32>(in.actorIndex()), file))
        return in.fault(FieldFault::NoSuchSprite, file);
    // Raised only after the load was accepted, since a refused one would otherwise block later
    // loads.
    in.state.run.extAnimLoading = true;
    in.next();
}

void loadExtAnimWait(Instruction& in)
{
    if (FieldSpriteInterface* const sprites = requireSpriteSystem(in)) {
        // Lowers what loadExtAnim raised, so that the next load can start, whichever actor asks
        // for it.
        in.state.run.extAnimLoading = false;
        sprites->useAlternativeFile(static_cast<s32>(in.actorIndex()));
        in.yield();
        in.next();
    }
}

void playExtAnim(Instruction& in)
{
    // The complement makes the number negative: 0 becomes -1 and 5 becomes -6, so the byte's range
    // lands on -1 to -256.
    in.actor.scriptAnimation = wrap16(~in.byte(0));
    in.next();
}

void playExtAnimReset(Instruction& in)
{
    // The end mark of an earlier animation has to go, or it could be taken for the end of this
    // one.
    in.actor.flags.clear(ActorFlag::AnimationEnded);
    playExtAnim(in);
}

void freeExtAnim(Instruction& in)
{
    in.actor.extraAnimationFile = kNoExtraAnimationFile;
    in.yield();
    in.next();
}

/// Two operands: a texture page, 16 to a row, and a row within it.
SpriteTexturePlace texturePlace(const Instruction& in, size_t first)
{
    const auto [page, row] = in.values<2>(first);
    // Page 0x13 with row 5 is column 3 and second row of pages: x is 3 * kPageAlignment and y is
    // kPageTexels + 5.
    return {static_cast<u16>((page & 15) * kPageAlignment), static_cast<u16>((page >> 4) * kPageTexels + row)};
}

/// The actor remembers the places, for when it is given its sprite again. Slot 0 is the sprite's own.
template <SheetMode Mode>
void setTextureSlots(Instruction& in)
{
    constexpr bool kWithColours = Mode == SheetMode::ImageAndColours;
    // With no sprite to place, nothing is remembered either and the script does not advance.
    SpriteObject* const sprite = requireCurrentActorSprite(in.state);
    if (!sprite)
        return;
    ActorSprite& kept = in.actor.sprite;
    kept.sheetMode = Mode;
    // The count takes in slot 0: 2 covers the image in slot 1, and 3 adds the colours in slot 2.
    sprite->resetImagePlacement(kWithColours ? 3 : 2);

    const SpriteTexturePlace image = sprite->textureSlots[1] = texturePlace(in, 0);
    // x was made as a multiple of kPageAlignment, so the division gives back the page column, 0 to
    // 15. The row is kept within the height of VRAM.
    kept.imagePage = static_cast<u8>(image.x / kPageAlignment);
    kept.imageRow = image.y % kVramHeight;
    if (kWithColours) {
        const SpriteTexturePlace colours = sprite->textureSlots[2] = texturePlace(in, 2);
        kept.colourPage = static_cast<u8>(colours.x / kPageAlignment);
        kept.colourRow = colours.y % kVramHeight;
    }
    in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::SetModel, setSprite<false>},
    {Opcode::SetSprite, setSprite<true>},
    {Opcode::SetGearModel, setGearModel},
    {Opcode::SetHiddenModel, setHiddenModel},
    {Opcode::LoadExtAnim, loadExtAnim},
    {Opcode::LoadExtAnimWait, loadExtAnimWait},
    {Opcode::PlayExtAnim, playExtAnim},
    {Opcode::PlayExtAnimReset, playExtAnimReset},
    {Opcode::FreeExtAnim, freeExtAnim},
    {Opcode::SetTextureSlots, setTextureSlots<SheetMode::Image>},
    {Opcode::SetTextureSlots2, setTextureSlots<SheetMode::ImageAndColours>},
};

} // namespace

HandlerRows bodyInstructions()
{
    return kRows;
}

} // namespace corvath
