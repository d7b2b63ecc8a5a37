// A model in one of the slots of the gears' module, and the record of it that the owner draws from.
#pragma once

#include "gears/model/ModelParts.h"
#include "gears/model/ModelTextures.h"
#include "gears/runtime/ModelRuntime.h"
#include "kernel/geometry/FloatMatrix.h"

namespace corvath {

/// Other parts, shown on a slot model's skeleton.
class GearModelOverride {
public:
    virtual ~GearModelOverride() = default;

    virtual const GearModelPack& pack(u32 slot) const = 0;
    virtual const std::vector<BuiltModelPart>& builtParts() const = 0;
    virtual std::shared_ptr<const ModelTextureImages> textureImages() const = 0;

    /// Fills `out` with a bone for each that its built parts name.
    virtual void poseBones(std::span<const ModelBone> bones, std::vector<ModelBone>& out,
                           const std::optional<FloatTransform>& placement) const = 0;
};

/// A list of events in the motion pack, each for one frame of an animation.
struct ModelTimeline {
    static constexpr s16 kOff = -1;

    s16 position = kOff;
    s16 loopFrame = kOff;
    u16 eventsDone = 0;
    u16 eventCount = 0;
    MotionCursor nextEvent;
    MotionCursor firstEvent;
};

/// Starts of scripts that wait until the running script lets them through.
struct HeldStarts {
    static constexpr u8 kRoom = 4;

    /// 0 while starts are made at once; otherwise one more than are waiting.
    u8 heldCount = 0;
    /// The slot whose pack has each script, and its number.
    std::array<u8, kRoom> heldOwners{};
    std::array<u8, kRoom> heldScripts{};
};

/// Where a model's script is between its runs.
struct GearScriptState {
    MotionCursor script;
    /// Where it goes on once the model is near its target, its timer has run out, or it has landed.
    MotionCursor nearContinuation;
    MotionCursor timerContinuation;
    MotionCursor landContinuation;
    u16 waitCount = 0;
    u16 wrapCount = 0;
    u16 timerCount = 0;
    u16 timerLimit = 0;
    s16 reachDistance = 0;
    /// A length that scripts set, measure against and divide by.
    s16 range = 1;
    /// Set by one script for another to wait on.
    bool signal = false;
    /// The module's play flags as a script noted them, and as they were when it started.
    s16 marker = -1;
    u16 playMask = 0;
};

struct RootMotion {
    /// In eighths of an angle unit.
    ShortVector spin;
    ShortVector spinStep;
    /// Along the model's own axes.
    ShortVector velocity;
    ShortVector velocityStep;
};

/// The bone of another model that a model rides on.
struct GearRide {
    static constexpr u8 kNoHost = 255;

    u8 hostSlot = kNoHost;
    bool hostRotates = false;
    s16 hostBone = 0;
    ShortVector hostOffset;
};

struct GearSlotModel : AnimatedModel {
    u8 slot = 0;

    // From its pack.
    std::shared_ptr<const std::vector<MdlPart>> parts;
    std::array<s16, 2> headerPair{};
    u8 defaultRecord = 0;
    Flags<GearPackFlag> flags;
    u8 trailCount = 0;
    u8 textureAnimationCount = 0;

    ModelVramPlace vramPlace;
    std::shared_ptr<const ModelTextureImages> textureImages;
    std::vector<BuiltModelPart> builtParts;
    std::vector<GearCloth> cloths;
    s16 windLift = 0;

    /// A hidden model does not animate, but its script runs.
    bool shown = true;
    /// Until it is set, each step stands the root on `floorY`.
    bool groundFree = false;
    bool scaledBones = false;
    s16 floorY = 0;

    GearScriptState run;
    HeldStarts held;
    ModelTimeline timeline;
    RootMotion motion;
    GearRide ride;

    /// The root's translation before the last steps, and that less its translation after them.
    LongVector rootBefore;
    LongVector rootMoved;

    /// For an owner that places the model more finely than the root can.
    std::optional<FloatTransform> placement;
    std::shared_ptr<GearModelOverride> override;
    std::vector<ModelBone> overrideBones;

    /// A length along the model's own z, in the world's units.
    s32 scaleAlongZ() const { return scale * root().scale.z >> kFixedShift; }
    /// The one of its two sizes that its pack flags choose: across it, or along it.
    s16 measuredSize() const { return headerPair[flags.has(GearPackFlag::MeasuredAcross) ? 0 : 1]; }
};

/// A built part where its bone has put it, in the model's space.
struct GearAttachment {
    u16 bone = 0;
    u16 part = 0;
    bool visible = false;
    Matrix world;
    u16 word = 0;
};

struct GearShadow {
    LongVector ground;
    s16 shadowAngle = 0;
    /// 4.12; it shrinks as the model rises.
    s16 shadowSize = 0;
    std::array<s16, 2> headerPair{};
};

/// An owner's placement of a model in the world, in the game's fixed point: each element rounded and held within 16
/// bits, the translation rounded.
Matrix gearFloatToGteMatrix(const FloatTransform& placement);

struct GearSlotDrawing {
    bool filled = false;
    bool shown = false;
    s16 scale = 0;
    Matrix rootLocal;
    Matrix rootWorld;
    std::optional<FloatTransform> placement;
    /// One for each of `builtParts`.
    std::vector<GearAttachment> attachments;
    std::optional<GearShadow> shadow;

    /// These belong to the slot's model. The cloths' points are in the space that the root is placed in.
    std::span<const MdlPart> parts;
    std::span<const BuiltModelPart> builtParts;
    std::span<const GearCloth> cloths;
};

} // namespace corvath
