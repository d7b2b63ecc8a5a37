// The battle's objects: the model runtime, named for the faults it raises, over the 32 object slots, with the
// state their sequences, drawing and models share: the links to the battle around them, the highlight, the
// lights, the gear loading counters, the lists of packs the sequences run from and the frame's draw packets.
#pragma once

#include "battleview/drawing/ObjectDrawState.h"
#include "battleview/drawing/ObjectPackets.h"
#include "battleview/objects/ModelCamera.h"
#include "battleview/objects/ObjectSlot.h"
#include "battleview/objects/SequencePack.h"
#include "gears/runtime/ModelRuntime.h"

#include <memory>
#include <optional>

namespace corvath {

struct CameraRecord;
class BattleKernel;
class ObjectServices;
class SpriteEngine;
class StageFloor;
struct GearModelData;
struct GearModelFiles;
struct GteContext;
struct StageRecord;

class PartyGearModelTask;

/// A party member's gear models, read and waiting for their object: the main model, and a form's second model or
/// a performer overlay.
struct PartyGearModel {
    std::shared_ptr<const GearModelData> main;
    std::shared_ptr<const GearModelData> extra;
    u8 extraModel = 0;
    u8 gearByte = 0;
    u8 overlay = 0; ///< 0: a form's second model; 1: a performer overlay.
};

class BattleObjects final : public ModelRuntime {
public:
    BattleObjects() : ModelRuntime("the battle's objects") {}

    /// Whether the model lists still hold the pack: an extension's always, an own pack until it is queued for
    /// release.
    bool isMotionPackLoaded(const MotionPack& pack) const override;
    bool isPackLoaded(const SequencePack* pack) const;

    /// Takes the pack into the end of its list, its index counted across both lists.
    SequencePack& addModel(SequencePack pack);
    SequencePack& addExtensionModel(SequencePack pack);
    /// Queues the pack for release, unless it is none; answers it.
    SequencePack* queueModelRelease(SequencePack* pack);

    // Links, set when a battle begins; none is owned.
    BattleKernel* kernel = nullptr;
    CameraRecord* camera = nullptr;
    StageFloor* floor = nullptr;
    const GearModelFiles* modelFiles = nullptr;
    const StageRecord* stageRecord = nullptr;
    GteContext* gte = nullptr;
    ObjectServices* host = nullptr;
    /// The machine's four render-state bytes: trails blend, unlit models take the stage's light, tints keep the
    /// stage's palettes, and the settings byte after them.
    const u32* renderState = nullptr;
    SpriteEngine* sprites = nullptr;

    u8 transitionKind = 0;
    u8 primitiveSelection = 1; ///< The `field.culling` setting.
    u8 setupByte = 0;          ///< The battle set-up's object-set byte, the mode that instruction 51 jumps on.

    // Sequences and highlight.
    s32 stepCarry = 0;
    s16 highlightPhase = 0, windStrength = 0, pulsePhase = 0, pulseAmount = 0;
    std::array<u8, 3> highlightColour{};
    u16 ownColourSlots = 0; ///< The slots drawn in the highlight colour; the stage's markers set it.
    u8 objectsDrawn = 1;
    u8 shadows = 0;
    u8 signalled = 0;
    u16 chosenSlot = 0;
    u16 slotMarks = 0;
    s16 highlightValue = 0;
    u32 depthShift = 2;
    /// The stage record's scale word, by which made objects are scaled; binding the stage sets it.
    s16 stageScale = kFixedOne;

    /// Sequences started from inside a running one, which a sequence that restarts itself would deepen for ever.
    u32 sequenceDepth = 0;
    /// The model camera's byte: the sequences drive the camera while it is set.
    u8 modelCamera = 0;
    u8 watchedCameraTag = 255; ///< The tag a sequence waits on; 255 none.
    u8 cameraCut = 0;          ///< The next camera step starts its aims at their goals.
    u8 cameraStatus = 0;       ///< Bit 0: a track with the watched tag ran in the last camera step.
    ModelCameraTracks cameraTracks;

    /// The stage's own palette animation: the collector that gathers the stage's palette writes while its tint
    /// is on.
    ClutAnimation collector;

    // Lights.
    std::array<ObjectPointLight, 2> pointLights{};
    Matrix lightMatrix{};
    Matrix colourMatrix{};

    // What the show reads and sets.
    u8 settleRequest = 0; ///< The show waits for the objects to come to rest; taken when the show looks.
    u16 formMask = 0;     ///< The party slots whose form change is still to come.
    u16 effectNumber = 0; ///< 9 bits: the effect that a gear's record asked for.

    // Gear loading.
    s32 gearLoadsPending = 0;
    s32 partyGearModelsRead = 0;
    u16 usedGearPlaces = 0; ///< Bits 0 to 2.
    /// The place each party slot's gear took, -1 for none; a model that is loaded again after a form change takes
    /// its slot's place once more, as the party slots marked in `reloadedGears` do.
    std::array<s8, 3> gearPlaceOfSlot{-1, -1, -1};
    u8 reloadedGears = 0;
    u8 gearPlaced = 0;
    u8 commonEffects = 0; ///< The party sprite loader has placed the common effects.

    std::array<ObjectSlot, kObjectSlotCount> slots;

    std::array<std::optional<PartyGearModel>, 3> partyGearModels;
    /// The tasks that load them, owned here while the sprite engine runs them.
    std::vector<std::shared_ptr<PartyGearModelTask>> gearLoadTasks;
    std::shared_ptr<const GearModelData> specialModelFiles;
    /// The model the next object made from packs may share, and the motion pack made last with the bytes it was
    /// made from.
    std::shared_ptr<const GearModelPack> lastMadeModel;
    SequencePack* lastMotionPack = nullptr;
    const u8* lastMotionBytes = nullptr;
    u32 lastMotionLength = 0;

    /// The packs the sequences run from: the objects' own, and the extensions'.
    std::vector<std::unique_ptr<SequencePack>> ownPacks;
    std::vector<std::unique_ptr<SequencePack>> extensionPacks;
    std::vector<SequencePack*> releaseQueue;

    ObjectPackets packets;
    /// The trail pool and the scratch vertices of the drawing.
    ObjectDrawState drawing;
};

} // namespace corvath
