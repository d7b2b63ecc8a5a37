// The gears' module: the owner of the gear models that are shown outside battle. It builds them into its slots, runs
// their scripts, animates them, and leaves its owner a record of each to draw and the textures to upload.
// Once it has faulted it does nothing more.
#pragma once

#include "gears/module/GearSlotModel.h"

namespace corvath {

/// A rectangle of VRAM for the owner to copy.
struct GearVramMove {
    VramRect source;
    s16 destinationX = 0;
    s16 destinationY = 0;
};

class GearModule final : public ModelRuntime {
public:
    static constexpr u32 kSlotCount = 10;
    /// The game has room for the parts of fewer models than it has slots.
    static constexpr s32 kMaxBuiltModels = 8;

    GearModule() : ModelRuntime("the gears' models") {}

    /// What models are lit by as they are built.
    std::optional<GearLighting> lights;

    // For the owner to read between frames.
    std::array<GearSlotDrawing, kSlotCount> drawings;
    std::vector<VramImage> textureUploads;
    std::vector<GearVramMove> vramMoves;
    /// Grows whenever a slot's model is built, freed or given other parts.
    u32 changeCounter = 0;

    /// What the last `playAnimation` was given, for scripts to read.
    u16 playSlot = 0;
    u16 playFlags = 0;

    /// Null for an empty slot, and for one past the last.
    GearSlotModel* modelIn(u32 slot) const { return slot < kSlotCount ? slots_[slot].get() : nullptr; }
    s32 builtModels() const;
    bool isMotionPackLoaded(const MotionPack& pack) const override;

    /// Comes before any model; it drops those there are.
    Outcome makeChannelPool(s32 count, bool mayGrow);

    /// Both do nothing to a slot that is taken or past the last. The first starts the model's script 0.
    Outcome loadModelIntoSlot(u32 slot, GearModelPack pack, MotionPack motionPack, const ModelVramPlace& place,
                              const ShortVector& position);
    Outcome loadModelUnscripted(u32 slot, GearModelPack pack, MotionPack motionPack, const ModelVramPlace& place);
    bool attachModelOverride(u32 slot, std::shared_ptr<GearModelOverride> override);
    void freeModelSlot(u32 slot);
    /// Leaves no pool either.
    void releaseModels();

    /// Starts one of the model's scripts.
    Outcome playAnimation(u16 slot, u16 flags, s32 script);
    using ModelRuntime::playAnimation;

    /// One frame of the owner. The module steps once for every two frames, counting the extra ones.
    Outcome advance(s32 extraFrames);
    /// A frame in which nothing animates, for an owner that poses the bones itself.
    Outcome refreshPoses();
    void clearVramUploads();

    /// From the bone's space into the one that the model is placed in.
    std::optional<Matrix> boneTransform(u32 slot, s32 bone) const;

    /// Works the model's matrices out in the way it has chosen; false after a fault.
    bool computeMatrices(GearSlotModel& model);

    /// Gives the target's model a script of the source's pack and runs it, unless that model holds its starts.
    void startScript(u32 target, u32 source, s32 script);

private:
    bool canLoadInto(u32 slot) const { return !faulted() && slot < kSlotCount && !slots_[slot]; }
    bool buildModel(u32 slot, GearModelPack pack, MotionPack motionPack, const ModelVramPlace& place,
                    const ShortVector& position);
    void queueTextures(const GearModelPack& pack, const ModelVramPlace& place);
    void listAttachments(u32 slot, std::span<const BuiltModelPart> parts);

    /// Calls `visit(model)` for the filled slots, until there is a fault.
    template <typename Visit>
    void forEachModel(Visit visit);
    s32 takeSteps(s32 extraFrames);
    void blowWind(s32 steps);
    void placeOnHost(GearSlotModel& rider);

    void stepSlotModel(GearSlotModel& model, s32 frames);
    void prepareSlotDrawing(GearSlotModel& model);
    void resetSlotDrawing(u32 slot);
    GearShadow castShadow(const GearSlotModel& model);
    void stepCloth(GearSlotModel& model, GearCloth& cloth);

    void runScript(u32 slot, Flags<ChannelNews> news, s32 frames);

    std::array<std::unique_ptr<GearSlotModel>, kSlotCount> slots_;
    s32 frameCarry_ = 0;
    s16 windPhase_ = 0;
    s16 windStrength_ = 0;

    /// Of the run in progress and those nested in it.
    s32 scriptDepth_ = 0;
    s32 instructionsRun_ = 0;
};

} // namespace corvath
