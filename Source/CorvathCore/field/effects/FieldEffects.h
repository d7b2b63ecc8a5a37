// The field's particle effects. Scripts compose a template of eight streams and start it in one of 64 slots; the
// tick emits, places and moves the particles, and frees a slot when it has gone quiet.
#pragma once

#include "base/Result.h"
#include "graphics/colour/Rgb.h"
#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

struct FieldState;

inline constexpr size_t kEffectTrackCount = 8;
inline constexpr size_t kEffectSlotCount = 64;

/// What a stream is anchored to.
enum class EffectOwnerKind : u8 {
    Actor,
    GearJoint,
    ActorModel,
    ScaledActor, ///< With the actor's scale, and its height turned toward the camera as a sprite's is.
};

/// One stream of particles. Members start at the values of a fresh template.
struct EffectTrack {
    static constexpr s16 kEmitsForever = 0x7FFF;
    /// Bits of `flags`; the accessors below name its fields.
    static constexpr u16 kRandomRoll = 0x01, kNoDepthSpread = 0x40, kWholeRadius = 0x80;
    static constexpr int kOwnerKindShift = 4;

    struct FacingOffset {
        s16 x = 0, z = 0;
    };

    /// 0 is in front of everything; 1 to 3 are before, at and behind its true depth.
    u32 depthClass() const { return bitField(flags, 1, 2); }
    EffectOwnerKind ownerKind() const { return static_cast<EffectOwnerKind>(bitField(flags, kOwnerKindShift, 2)); }
    u32 blendField() const { return bitField(flags, 8, 2); }

    s16 reserved = 0; ///< Scripts write it, and nothing reads it.
    s16 delay = 0;
    s16 emissionTime = 128; ///< Ticks in which dead particles are emitted again.
    s16 count = 0;          ///< 0 switches the stream off.
    s32 speed = 32768;      ///< 4.12 units in a tick.
    ShortVector origin{};
    ShortVector aim{0, -1000, 0};
    ShortVector acceleration{};
    s16 speedFactor = 1;
    u16 spreadRadius = 0;
    u16 speedSpread = 256;
    u16 flags = 0;
    std::array<FacingOffset, 8> facingOffsets{}; ///< By the way that the owner faces on the screen.
    s16 scale = 2048;
    s16 owner = 0;
    s16 picture = 0;
    s16 stagger = 1; ///< The k-th particle emitted in one tick waits k times this.
    s16 particleLife = 28;
    ShortVector size{456, 456, 456};
    ShortVector sizeStep{32, 32, 32};
    Rgb colour{128, 32, 0};
    std::array<s8, 3> colourStep{-4, -1, 0};
    s16 gearSlot = 0;
    s16 joint = 0;
    s16 fixedRoll = 0;
};

struct EffectParticle {
    bool alive = false;
    s16 delay = 0; ///< Ticks until it is placed in the world.
    s16 life = 0;
    s16 roll = 0;
    LongVector position{}; ///< In the emitter's frame until it is placed, then in the world as 4.12.
    LongVector velocity{};
    LongVector acceleration{};
    ShortVector size{};
    ShortVector sizeStep{};
    Rgb colour{};
    std::array<s8, 3> colourStep{};
    bool visible = false; ///< It moved in this tick, and is drawn.
    bool hidden = false;  ///< Its joint had no transform when it was placed.
};

using EffectTracks = std::array<EffectTrack, kEffectTrackCount>;

struct EffectSlot {
    bool busy = false;
    s16 owner = -1;
    EffectTracks tracks{};
    std::array<std::vector<EffectParticle>, kEffectTrackCount> particles;
};

struct FieldEffects {
    /// Starts a fresh template, but for its gear slots and joints.
    void initSlot(s32 owner);
    /// Starts the template in the first free slot; false when there is none.
    bool allocateSlot(s32 owner);
    /// Ends the emission. With `kill`, the particles in flight die at their next step.
    void stopOwnedBy(s32 owner, bool kill);
    void freeSlot(size_t slot);
    void freeAllSlots();
    /// At the start of each tick, so that particles that are not stepped are not drawn.
    void hideParticles();

    EffectTracks effectTemplate{};
    s32 effectOwner = 0;
    s32 effectMode = 0;   ///< The `EffectOwnerKind`, shifted to its place in a track's flags.
    s32 effectValueA = 0; ///< The gear slot.
    s32 effectValueB = 0; ///< The joint.
    s32 currentTrack = 0;
    std::array<EffectSlot, kEffectSlotCount> slots;
};

Outcome stepEffects(FieldState& state);

std::string effectFaultText(size_t slot, std::string_view sentence);

} // namespace corvath
