/*
 * Plays a gear file's animations on a gear's joints. `startAnimation` gives each keyed channel a
 * decoder placed at its stream in the file's bytes. `advanceAnimation` runs those decoders frame
 * by frame, because the streams hold changes rather than values, and writes the results to the
 * joints, either directly or as a blend. Constant channels need no decoder. Decoders and keyed
 * channels are paired by index, so their order must stay the same.
 */
#include "arena/gears/SkirrowGearAnimation.h"

#include "arena/data/SkirrowGearFile.h"
#include "base/ByteReader.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kAngleCircle = 4096;
constexpr u8 kRunCode = 0x80;
constexpr u8 kWideDeltaCode = 0xC0;
constexpr u8 kRunLengthMask = 0x3F;

bool isAngle(SkirrowChannelKind kind)
{
    return kind <= SkirrowChannelKind::RotationZ;
}

s16& fieldOf(SkirrowGearJoint& joint, SkirrowChannelKind kind)
{
    const auto index = static_cast<size_t>(kind);
    // Relies on the numbering of the kinds: rotations are 0 to 2 and offsets start at 3.
    return isAngle(kind) ? joint.rotation[index] : joint.offset[index - 3];
}

/// The shorter way round the circle for angles, straight for offsets; `divisor` 0 sets the value.
void moveField(s16& field, SkirrowChannelKind kind, s16 value, s32 divisor)
{
    if (divisor == 0) {
        field = value;
        return;
    }
    s32 difference = s32{value} - field;
    if (!isAngle(kind)) {
        field = static_cast<s16>(field + difference / divisor);
        return;
    }
    // Masking and then folding gives a difference from -2048 to 2047. From 4000 to 100 it is 196,
    // so a divisor of 2 moves the angle to 4098, which wraps to 2.
    difference &= kAngleCircle - 1;
    if (difference >= kAngleCircle / 2)
        difference -= kAngleCircle;
    field = static_cast<s16>((field + difference / divisor) & (kAngleCircle - 1));
}

s8 byteAt(const Bytes& bytes, u32 offset)
{
    return static_cast<s8>(loadAt<u8>(bytes, offset));
}

/// One frame of a key stream. Past the file's end the change is 0.
void stepKeyStream(KeyStreamDecoder& decoder, const Bytes& bytes)
{
    if (decoder.repeat > 0) {
        --decoder.repeat;
        decoder.value = static_cast<s16>(decoder.value + decoder.lastDelta);
        return;
    }
    if (decoder.offset >= bytes.size()) {
        decoder.lastDelta = 0;
        return;
    }
    const u8 code = bytes[decoder.offset];
    // Shifting left and back copies bit 6 into the sign: 0x3F is 63 and 0x7F is -1.
    if (code < kRunCode) {
        // A signed 7-bit change.
        decoder.lastDelta = static_cast<s16>(static_cast<s8>(code << 1) >> 1);
        decoder.offset += 1;
    } else if ((code & kWideDeltaCode) == kWideDeltaCode) {
        // The second byte is the signed high part and the code's low 6 bits are added: 0xC5
        // followed by 0x01 gives 69, followed by 0xFF gives -59.
        decoder.lastDelta = static_cast<s16>(byteAt(bytes, decoder.offset + 1) * 64 + (code & kRunLengthMask));
        decoder.offset += 2;
    } else {
        // The last change is applied once below and then `repeat` more times, so 0x83 covers four
        // frames.
        decoder.repeat = code & kRunLengthMask;
        decoder.offset += 1;
    }
    decoder.value = static_cast<s16>(decoder.value + decoder.lastDelta);
}

bool holdsJoint(const std::vector<SkirrowGearJoint>& joints, u8 joint)
{
    return joint < joints.size();
}

} // namespace

void startAnimation(SkirrowGearAnimState& state, const SkirrowGearFile& file, s32 animation)
{
    // The decoders keep their room: a motion starts its animation every few frames of a bout.
    state.animation = kSkirrowNoAnimation;
    state.frame = 0;
    state.decoders.clear();
    if (animation < 0 || animation >= file.animationCount() || !file.present[animation])
        return;
    state.animation = static_cast<s16>(animation);
    for (const SkirrowGearChannel& channel : file.animations[animation].keyedChannels)
        state.decoders.push_back({.offset = channel.value});
}

SkirrowAnimationStep advanceAnimation(SkirrowGearAnimState& state, const SkirrowGearFile& file,
                                      std::vector<SkirrowGearJoint>& joints, s32 frames, s32 blend)
{
    // A number that the gear's file lacks plays as none, as `startAnimation` takes it: the state may have been
    // started on another file.
    if (state.animation == kSkirrowNoAnimation || state.animation < 0 || state.animation >= file.animationCount())
        return {true, state.frame};
    if (frames == 0)
        return {false, state.frame};
    const SkirrowGearAnimation& animation = file.animations[state.animation];
    // Stops at the last frame and never goes backward, as the streams can only be read forward.
    frames = std::clamp(frames, 0, s32{animation.length} - state.frame);
    state.frame = static_cast<u16>(state.frame + frames);
    // With a blend of 8 and 2 frames played, the joints move a sixth of the way; a remainder below
    // 2 sets them outright.
    const s32 remaining = blend - frames;
    const bool blending = remaining >= 2;
    const s32 divisor = blending ? remaining : 0;
    for (const SkirrowGearChannel& channel : animation.constantChannels)
        if (holdsJoint(joints, channel.joint))
            moveField(fieldOf(joints[channel.joint], channel.kind), channel.kind, static_cast<s16>(channel.value),
                      divisor);
    for (size_t i = 0; i < animation.keyedChannels.size() && i < state.decoders.size(); ++i) {
        KeyStreamDecoder& decoder = state.decoders[i];
        // Runs while blending too, since a skipped frame would leave out its change and shift
        // every later value.
        for (s32 step = 0; step < frames; ++step)
            stepKeyStream(decoder, file.bytes);
        const SkirrowGearChannel& channel = animation.keyedChannels[i];
        if (holdsJoint(joints, channel.joint))
            moveField(fieldOf(joints[channel.joint], channel.kind), channel.kind, decoder.value, divisor);
    }
    return {!blending && state.frame == animation.length, state.frame};
}

} // namespace corvath
