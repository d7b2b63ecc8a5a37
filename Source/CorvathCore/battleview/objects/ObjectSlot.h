// One of the objects world's 32 slots, where every 3-D thing of a battle lives: a fighter's model or gear, the
// pieces it carries, a sequence's clones, the special model and the stage.
#pragma once

#include "battleview/objects/ClutAnimation.h"
#include "battleview/objects/TrailEmitter.h"
#include "gears/model/ModelParts.h"
#include "gears/model/ModelTextures.h"
#include "gears/packs/GearModelPack.h"
#include "gears/packs/MotionPack.h"
#include "gears/runtime/ModelBone.h"
#include "gears/runtime/ModelRuntime.h"

#include <memory>
#include <vector>

namespace corvath {

struct PairedPerformer;
struct SequencePack;

inline constexpr u32 kObjectSlotCount = 32;
inline constexpr u32 kSpecialModelSlot = 11;
inline constexpr u32 kSequenceObjectSlot = 12;
inline constexpr u32 kFirstSubObjectSlot = 13;
inline constexpr u32 kFirstCloneSlot = 19;
inline constexpr u32 kLastCloneSlot = 30;
inline constexpr u32 kStageModelSlot = 31;
inline constexpr u8 kNoHost = 255;

/// The first sub-object of battle slot `slot`; the further ones follow it.
constexpr u32 firstSubObjectOf(u32 slot)
{
    return 2 * slot + kFirstSubObjectSlot;
}

/// Bits of `ObjectSlot::flags`: the model pack's header word, and three of the sequences' own.
enum class ObjectFlag : u16 {
    NoShadow = 0x0001,
    SequenceBit1 = 0x0002,
    OwnVramPlace = 0x0004, ///< The model keeps its own VRAM place.
    FootprintAlongX = 0x0008,
    SequenceBit4 = 0x0010,
    SequenceBit5 = 0x0020,
    NoBoundsTest = 0x0040,
};

/// Bits of the flags `BattleMachine::makeObject` takes.
enum class MakeObjectFlag : u8 {
    SharesVramPlace = 0x01, ///< Writes no textures and stores no placement: an earlier object placed them.
    GroupMember = 0x02,     ///< Read by the making of objects from packs.
    NoSounds = 0x04,        ///< Registers no sound effects and does not own the pack.
    Unsequenced = 0x40,     ///< No placement, the pack's own scale, parts built unlit, and no sequence.
    NotOwner = 0x80,        ///< Does not own the pack.
};

/// The animated model's bones (bone 0 is the root), its scale (4096 is 1.0, 0 until made), the tag of its current
/// animation (`ownerTag`, none at reset) and its target point are the model runtime's own fields.
struct ObjectSlot : AnimatedModel {
    ObjectSlot() { scale = 0; }

    u8 inUse = 0;
    SequencePack* ownPack = nullptr;
    u8 ownsPack = 0; ///< The pack is queued for release when the slot is freed.
    u8 ownAnimations = 0;
    SequencePack* extensionPack = nullptr;
    u8 extensionReady = 0;
    u8 extensionPlacing = 0;
    MotionCursor pc;
    MotionCursor arrivalResume, countResume, landingResume;
    s16 floorTriangle = -1;
    u8 ownSlot = 0;
    u8 ownerSlot = 0; ///< For a clone, the slot it was cloned from.
    u8 fromModelFiles = 0;
    s16 height = 0;
    s16 shadowHalfWidth = 0;
    s16 shadowHalfDepth = 0;
    u8 stance = 0;     ///< The size byte.
    u8 queueCount = 0; ///< 0 none, 1 a sequence holds the queue, 2 to 5 one to four queued.
    std::array<u8, 4> queuedOwners{};
    std::array<u8, 4> queuedSequences{};
    u8 active = 1; ///< Animated, settled, running its key events and drawn.
    u8 signalled = 0;
    u8 keepsOwnHeight = 0;
    u8 scaledBonesWithoutParentScale = 0;
    u8 busy = 0;
    u8 loudness = 107; ///< Of its sound key events; the drawing lowers it with depth.
    u16 rememberedMarks = 0xFFFF;
    s16 clothLift = 0;
    s16 waitCounter = 0;
    u16 loopWraps = 0;
    u16 countPoints = 0, countLimit = 0;
    s16 arrivalLimit = 0;
    u16 flags = 0; ///< ObjectFlag.
    s16 followCode = 0, followBone = 0;
    ShortVector targetOffset{};
    u8 hostSlot = kNoHost;
    u8 ridesWithRotation = 0; ///< Sub-objects get 2.
    s16 hostBone = 0;
    ShortVector ridingOffset{};
    s16 floorHeight = 0;
    u8 ownEffectSetRegistered = 0;
    u8 extensionEffectSetRegistered = 0;
    s16 extensionEffectSet = 0;
    u8 extensionEffectSetKnown = 0;
    ShortVector spin{}, spinChange{};
    ShortVector velocity{}, velocityChange{};
    s16 speed = 1;
    /// Where the object's textures and palettes lie; only making an object stores it.
    ModelVramPlace vramPlace{.imageX = -1};
    s16 keyFrame = -1; ///< -1: key events off.
    s16 keyLoopFrame = -1;
    s16 keyDoneCount = 0, keyEventCount = 0;
    MotionCursor keyCursor, keyStreamStart;
    u16 marks = 0; ///< The machine's slot mark word when the sequence started.
    std::vector<GearCloth> cloths;
    std::shared_ptr<const GearModelPack> model;
    std::shared_ptr<const std::vector<BuiltModelPart>> builtParts;
    std::shared_ptr<const ModelTextureImages> cutTextures;
    std::shared_ptr<PairedPerformer> overlay; ///< None when the model has no overlay.
    std::vector<ModelBone> overlayBones;      ///< Filled when the overlay is drawn.

    std::vector<TrailEmitter> trails;          ///< As many as its model has.
    std::vector<ClutAnimation> clutAnimations; ///< As many as its model has.

    /// Every field back to its initial value; the lists keep their storage.
    void reset();
    /// The sequence state a freshly made model starts from, running from `pack`. The resume points stay.
    void resetForModel(SequencePack* pack);
};

} // namespace corvath
