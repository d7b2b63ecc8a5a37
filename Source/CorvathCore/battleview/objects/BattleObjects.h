// The battle's objects: the model runtime, named for the faults it raises, over the 32 object slots, with the
// state their sequences, drawing and models share: the links to the battle around them, the highlight, the
// lights, the gear loading counters, the lists of packs the sequences run from and the frame's draw packets.
#pragma once

#include "battleview/drawing/ObjectPackets.h"
#include "battleview/objects/ObjectSlot.h"
#include "battleview/objects/SequencePack.h"
#include "gears/runtime/ModelRuntime.h"

#include <memory>

namespace corvath {

class BattleCamera;
class BattleKernel;
class ObjectSetHost;
class SpriteEngine;
class StageFloor;
struct GearModelFiles;
struct GteContext;
struct StageRecord;

class BattleObjects final : public ModelRuntime {
public:
    BattleObjects() : ModelRuntime("the battle's objects") {}

    /// Whether one of the model lists still holds the pack.
    bool isMotionPackLoaded(const MotionPack& pack) const override;

    // Links, set when a battle begins; none is owned.
    BattleKernel* kernel = nullptr;
    BattleCamera* camera = nullptr;
    StageFloor* floor = nullptr;
    const GearModelFiles* modelFiles = nullptr;
    const StageRecord* stageRecord = nullptr;
    GteContext* gte = nullptr;
    ObjectSetHost* host = nullptr;
    /// The machine's four render-state bytes: trails blend, unlit models take the stage's light, tints keep the
    /// stage's palettes, and the settings byte after them.
    const u32* renderState = nullptr;
    SpriteEngine* sprites = nullptr;

    u8 transitionKind = 0;
    u8 primitiveSelection = 1; ///< The `field.culling` setting.
    u8 setupByte = 0;          ///< The battle set-up's object-set byte; nothing reads it yet.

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

    /// The reaction in progress: its slot and target mask.
    u16 reactionSlot = 0, reactionMask = 0;

    // Lights.
    std::array<PointLight, 2> pointLights{};
    Matrix lightMatrix{};
    Matrix colourMatrix{};

    // Gear loading.
    s32 gearLoadsPending = 0;
    s32 partyGearModelsRead = 0;
    u16 usedGearPlaces = 0; ///< Bits 0 to 2.
    u8 gearPlaced = 0;

    std::array<ObjectSlot, kObjectSlotCount> slots;

    /// The packs the sequences run from: the objects' own, and the extensions'.
    std::vector<std::unique_ptr<SequencePack>> ownPacks;
    std::vector<std::unique_ptr<SequencePack>> extensionPacks;

    ObjectPackets packets;
};

} // namespace corvath
