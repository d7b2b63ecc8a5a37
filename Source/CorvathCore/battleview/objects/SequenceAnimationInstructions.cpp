// The instructions that play, blend and release animations, pose and show bones, run key events, copy VRAM and
// start palette animations.
#include "battleview/BattleMachine.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/objects/SequenceStep.h"

namespace corvath {

namespace {

using Machine = BattleMachine;
using Step = SequenceStep;
using Slot = ObjectSlot;

// One bit for each bone track, so a release with this mask lets go of rotation, translation and
// scale together, while opcodes 13 and 14 pass a single bit.
constexpr u32 kAllTracks = 1u << kRotationTrack | 1u << kTranslationTrack | 1u << kScaleTrack;

// Operand halves count from 1. An instruction whose last operand is half k is 2(k + 1) bytes long,
// and that length is what the handlers add to s.pc: animateBone reads up to half 9 and steps 20
// bytes.
u16 half(Machine& m, const Step& s, u32 k)
{
    return readSequenceHalf(m, s, k);
}

void releaseChannels(Machine& m, Step&, Slot& o)
{
    m.objects.releaseModelChannels(o);
    // Frame -1 switches key events off, so events of the released animation do not go on without
    // it. The tagged and the per-bone release leave the key frame alone.
    o.keyFrame = -1;
}

void releaseTaggedChannels(Machine& m, Step& s, Slot& o)
{
    m.objects.releaseModelChannelsOf(o, s.operand);
}

template <u32 Tracks>
void releaseBoneTracks(Machine& m, Step& s, Slot& o)
{
    m.objects.releaseBoneChannels(o, s.operand, Tracks);
}

void resetPose(Machine& m, Step&, Slot& o)
{
    m.objects.releaseModelChannels(o);
    // Bone 0 is skipped, so its angles and translation survive the reset. The others are zeroed
    // and marked both moved and turned, since both values were written here and not by a channel.
    for (size_t bone = 1; bone < o.bones.size(); ++bone) {
        o.bones[bone].angles = {};
        o.bones[bone].translation = {};
        o.bones[bone].moved = o.bones[bone].turned = true;
    }
}

void staticPose(Machine& m, Step& s, Slot& o)
{
    if (const std::optional<AnimationHeader> header = findAnimation(m, o, s.operand, true))
        m.objects.applyStaticPose(o, *header);
}

/// The speed an animation carries its object at.
void takeAnimationSpeed(Slot& o, const AnimationHeader& header)
{
    // The absolute value keeps the speed from following the sign of the travel, as the waits
    // compare it with distances. The travel is scaled by the object first, so the speed fits its
    // size.
    o.speed = wrap16(std::abs(scaledBySlot(o, header.travel)));
}

/// Looks animation B up for the two plays; none when a chosen stance holds or the faulting lookup failed.
std::optional<AnimationHeader> animationToPlay(Machine& m, Step& s, Slot& o)
{
    // Set before the lookup, so the sequence goes on behind the instruction even when nothing is
    // played.
    s.next = s.pc + 4;
    bool hold = false;
    std::optional<AnimationHeader> header = findAnimation(m, o, s.operand, false, &hold);
    if (hold)
        return std::nullopt;
    // The first lookup is a quiet one because a held stance also ends without an animation and is
    // no error. Only when there is neither hold nor header is the lookup repeated in its faulting
    // form, for the fault alone; the header stays empty.
    if (!header)
        findAnimation(m, o, s.operand, true);
    return header;
}

void playAnimation(Machine& m, Step& s, Slot& o)
{
    const std::optional<AnimationHeader> header = animationToPlay(m, s, o);
    if (!header)
        return;
    const u16 order = half(m, s, 1);
    // The order half packs two values: 0x0105 passes true from bit 8 and 5 from the low byte.
    m.objects.playAnimation(o, *header, (order >> 8 & 1) != 0, static_cast<u8>(order));
    // All bits set marks the events as out of date, since the channels have just been replaced.
    // Waits that hold on a set bit go on holding, and waitSteps and waitForLoops test for -1 by
    // name.
    s.eventBits = -1;
    takeAnimationSpeed(o, *header);
    startKeyEvents(o, *header, order >= 256);
}

// Unlike playAnimation this starts no key events, so the ones already running keep their place.
// The speed is still taken from the new animation.
void playAnimationOnFreeBones(Machine& m, Step& s, Slot& o)
{
    const std::optional<AnimationHeader> header = animationToPlay(m, s, o);
    if (!header)
        return;
    const u16 order = half(m, s, 1);
    m.objects.playAnimationOnFreeBones(o, *header, (order >> 8 & 1) != 0, static_cast<u8>(order));
    s.eventBits = -1;
    takeAnimationSpeed(o, *header);
}

void blendIntoAnimation(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 6;
    s.eventBits = -1;
    const u16 first = half(m, s, 1), second = half(m, s, 2);
    if (const std::optional<AnimationHeader> header = findAnimation(m, o, static_cast<u8>(first), true)) {
        // Operand bit 0 picks between the linear channel kind and the one numbered after it.
        const u8 kind = static_cast<u8>(ChannelKind::Linear) + (s.operand & 1);
        // A blend lasts at least one frame: a high byte of 0 is raised to 1, while 0x0C00 gives 12
        // frames.
        const s16 frames = std::max<s16>(1, static_cast<s16>(second >> 8));
        m.objects.blendIntoAnimation(o, *header, {kind, static_cast<u8>(first >> 8), (second & 1) != 0, frames});
    }
    // Key events stop even when the lookup found nothing, because the line stands outside the
    // test. A sequence that wants events during the blend starts them afterwards with
    // keyEventsOfAnimation.
    o.keyFrame = -1;
}

// Starts an animation's key events without touching channels or speed, so events can accompany a
// blend or another animation's movement.
void keyEventsOfAnimation(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    if (const std::optional<AnimationHeader> header = findAnimation(m, o, s.operand, true))
        startKeyEvents(o, *header, half(m, s, 1) != 0);
}

void keyEventsOff(Machine&, Step&, Slot& o)
{
    o.keyFrame = -1;
}

void copyVramRectangle(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 14;
    s32 x = half(m, s, 1), y = half(m, s, 2), toX = half(m, s, 3), toY = half(m, s, 4);
    // An odd width is rounded up to the next even one: 5 becomes 6, and 4 stays 4.
    const s32 width = (readSequenceSigned(m, s, 5) + 1) / 2 * 2;
    const s16 height = readSequenceSigned(m, s, 6);
    if ((s.operand & 1) != 0) {
        // Bit 0 of the operand makes both corners relative to the object's own image. A negative
        // imageX means there is no such place, and then nothing is copied.
        if (o.vramPlace.imageX < 0)
            return;
        x += o.vramPlace.imageX;
        toX += o.vramPlace.imageX;
        y += o.vramPlace.imageY;
        toY += o.vramPlace.imageY;
    }
    m.copyVramRect({static_cast<u16>(x), static_cast<u16>(y), static_cast<s16>(width), height}, toX, toY);
}

// Reads all fifteen operand halves, builds the spec from them and starts it in the object's
// animation numbered by the operand. A number past the object's animations is passed over, with
// s.next already set.
void startPaletteAnimation(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 32;
    if (s.operand >= o.clutAnimations.size())
        return;
    std::array<u16, 16> h{};
    for (u32 k = 1; k < h.size(); ++k)
        h[k] = half(m, s, k);
    // Half 1 holds three things. With 0x82FF bit 15 asks for places relative to the object, the
    // kind is 2, and the low byte 255 sends the result to VRAM and not into another palette
    // animation.
    const u8 kind = (h[1] >> 8) & 0x7F;
    const u8 source = static_cast<u8>(h[1]);
    ClutAnimationSpec spec{.kind = kind,
                           .mode = static_cast<u32>((h[2] & 0xFF) | 0x700),
                           .target = source == 255 || source >= o.clutAnimations.size() ? kClutToVram
                                                                                        : static_cast<s16>(source),
                           .matrixSource = kind > 3,
                           .firstSource = {h[3], h[4], h[5]},
                           .secondSource = {h[6], h[7], h[8]},
                           .x = static_cast<s16>(h[9]),
                           .y = static_cast<s16>(h[10]),
                           .width = static_cast<s16>(h[11]),
                           .rows = static_cast<s16>(h[12]),
                           .rate = static_cast<s16>(h[13]),
                           .divisor = static_cast<s16>(h[14]),
                           .start = static_cast<s16>(h[15]),
                           .curve = smallIndexOrZero(h[2] >> 8)};
    // The target always moves with the object's palette place. A source moves only when its nibble
    // of half 2 is 1, the low nibble for the first and the high one for the second; otherwise its
    // three halves are kept as read.
    if ((h[1] & 0x8000) != 0) {
        if (o.vramPlace.imageX < 0)
            return;
        spec.x = wrap16(spec.x + o.vramPlace.paletteX);
        spec.y = wrap16(spec.y + o.vramPlace.paletteY);
        if ((h[2] & 0x0F) == 1) {
            spec.firstSource[0] = static_cast<u16>(spec.firstSource[0] + o.vramPlace.paletteX);
            spec.firstSource[1] = static_cast<u16>(spec.firstSource[1] + o.vramPlace.paletteY);
        }
        if ((h[2] & 0xF0) == 0x10) {
            spec.secondSource[0] = static_cast<u16>(spec.secondSource[0] + o.vramPlace.paletteX);
            spec.secondSource[1] = static_cast<u16>(spec.secondSource[1] + o.vramPlace.paletteY);
        }
    }
    startClutAnimation(m, o.clutAnimations[s.operand], spec);
}

void stopPaletteAnimation(Machine& m, Step& s, Slot& o)
{
    if (s.operand < o.clutAnimations.size())
        stopClutAnimation(m, o.clutAnimations[s.operand]);
}

void animateBone(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 20;
    s.eventBits = -1;
    const u16 first = half(m, s, 1), second = half(m, s, 2);
    // The kind is stored as a distance from the linear kind, so a high byte of 0 in half 1 means
    // linear.
    const ChannelOrder order{static_cast<u8>((first >> 8) + static_cast<u8>(ChannelKind::Linear)),
                             static_cast<u8>(second), (second >> 8) != 0, readSequenceSigned(m, s, 9)};
    m.objects.animateBone(o, s.operand, {static_cast<u8>(first)}, order, readSequenceTriple(m, s, 3),
                          readSequenceTriple(m, s, 6));
}

void parentScaleMode(Machine&, Step& s, Slot& o)
{
    // Only stored here; boneMatricesNow reads it to choose between its two computations.
    o.scaledBonesWithoutParentScale = s.operand;
}

void boneVisibility(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    m.objects.setBoneVisible(o, readSequenceSigned(m, s, 1), {s.operand});
}

void setActive(Machine&, Step& s, Slot& o)
{
    o.active = s.operand & 1;
}

// Computes the matrices in the middle of a sequence, so instructions after it can use the pose
// just set. The way without parent scale divides by the parent's scale and reports failure when
// that is 0, which becomes a fault.
void boneMatricesNow(Machine& m, Step&, Slot& o)
{
    if (o.scaledBonesWithoutParentScale == 0)
        computeBoneMatrices(o.bones, o.scale);
    else if (!computeBoneMatricesWithoutParentScale(o.bones, o.scale))
        m.objects.raiseFault("object ", o.ownSlot, "'s scaled bones divide by a parent's scale of 0");
}

void boneDrawingWord(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    if (ModelBone* bone = m.objects.boneOf(o, readSequenceSigned(m, s, 1)))
        bone->drawWord = s.operand;
}

void setScale(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    o.scale = readSequenceSigned(m, s, 1);
}

void setFlags(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    o.flags = half(m, s, 1);
}

void setBoneTransform(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 10;
    m.objects.setBoneTransform(o, readSequenceSigned(m, s, 1), {s.operand}, readSequenceTriple(m, s, 2));
}

/// The events stand behind the instruction, which jumps over them.
void inlineKeyEvents(Machine& m, Step& s, Slot& o)
{
    o.keyFrame = 0;
    o.keyLoopFrame = -1;
    o.keyDoneCount = 0;
    o.keyEventCount = s.operand;
    // The event stream begins right behind the four bytes of this instruction. Half 1 holds the
    // jump over it; without that jump the event bytes would be run as instructions.
    o.keyCursor = o.keyStreamStart = s.pc + 4;
    s.next = sequenceBranchTarget(m, s, 1);
}

void setClothLift(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    o.clothLift = readSequenceSigned(m, s, 1);
}

void boneAngleOrder(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    if (ModelBone* bone = m.objects.boneOf(o, readSequenceSigned(m, s, 1)))
        bone->yxzOrder = s.operand != 0;
}

} // namespace

// The index is the instruction's number in the sequence data, so moving a handler changes what
// existing sequences do.
void registerAnimationInstructions(SequenceOpTable& table)
{
    table[8] = releaseChannels;
    table[9] = releaseTaggedChannels;
    table[10] = releaseBoneTracks<kAllTracks>;
    table[11] = resetPose;
    table[13] = releaseBoneTracks<1u << kRotationTrack>;
    table[14] = releaseBoneTracks<1u << kTranslationTrack>;
    table[16] = staticPose;
    table[17] = playAnimation;
    table[18] = playAnimationOnFreeBones;
    table[19] = blendIntoAnimation;
    table[24] = keyEventsOfAnimation;
    table[25] = keyEventsOff;
    table[26] = copyVramRectangle;
    table[27] = startPaletteAnimation;
    table[28] = stopPaletteAnimation;
    table[29] = animateBone;
    table[30] = parentScaleMode;
    table[35] = boneVisibility;
    table[36] = setActive;
    table[39] = boneMatricesNow;
    table[93] = boneDrawingWord;
    table[94] = setScale;
    table[95] = setFlags;
    table[98] = setBoneTransform;
    table[99] = inlineKeyEvents;
    table[100] = setClothLift;
    table[107] = boneAngleOrder;
}

} // namespace corvath
