// The battle's host of the sprite engine: the eleven battle slots' sprite objects, the current targets, the camera
// guides, the object handlers and the effect pools, and the scratch state of the battle's own script
// instructions. It lives inside the objects world for the whole of it, is prepared at each battle's start and
// cleared at its end.
#pragma once

#include "battleview/camera/BattleCamera.h"
#include "battleview/effects/EffectTasks.h"
#include "battleview/slots/BattleObjectExtras.h"
#include "graphics/sprite/SpriteHost.h"
#include "graphics/sprite/SpriteTask.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace corvath {

class ApproachTask;
class ArrivalTask;
class AttachTask;
class BattleKernel;
class BattleNumbers;
class BattleSlotsServices;
class ColourFadeTask;
class LevelFadeTask;
class ShakeTask;
class ShatterTask;
class SpriteEngine;
class StageFloor;
class TrailTask;
struct ArctangentTable;
struct GteContext;
struct SlotSpriteSpawn;
struct SpriteFile;

inline constexpr u32 kBattleSlotCount = 11;
inline constexpr u32 kBattleTargetCount = 12;

/// The colour the battle screen is cleared with while its flag is set.
struct BattleBackgroundColour {
    u8 flag = 0;
    std::array<u8, 3> colour{};
};

/// The step and destroy behaviour that the battle gives the sprite objects it makes.
enum class SlotHandlerKind : u8 { Plain, Slot, Guide, Orbit, Path };
inline constexpr size_t kSlotHandlerKinds = 5;

/// How the battle's draw emitters draw an object, by its step handler.
enum class SlotDrawClass : u8 { Scripted = 0, Plain = 2, SlotModel = 3, Foreign = 4 };

class BattleSlots;

/// One of a handler's two hooks, with its way back to the slots.
class SlotHook : public SpriteHook {
public:
    SlotHook(BattleSlots& slots, SlotHandlerKind kind, bool destroys) : slots_(slots), kind_(kind), destroys_(destroys)
    {
    }
    void call(SpriteObject& object) override;
    SlotHandlerKind kind() const { return kind_; }

private:
    BattleSlots& slots_;
    SlotHandlerKind kind_;
    bool destroys_;
};

struct SlotHandler {
    std::unique_ptr<SlotHook> step, destroy;
};

/// A sprite pinned to a point on a bone of an object slot's model.
struct BoneAttachment {
    SpriteObject* sprite = nullptr;
    u32 spriteId = 0;
    s32 objectSlot = 0;
    s32 bone = 0;
    ShortVector point{};
    u8 useGround = 0;
    SpriteHook* previousStep = nullptr;
    s32 lastX = 0, lastY = 0, lastZ = 0;
    u8 valid = 0;
};

class BattleSlots : public SpriteHost, public BattleCameraListener {
public:
    // Links; none is owned.
    SpriteEngine* engine = nullptr;
    u32* randomSeed = nullptr;
    const ArctangentTable* arctangents = nullptr;
    GteContext* screenState = nullptr;
    BattleKernel* kernel = nullptr;
    BattleCamera* battleCamera = nullptr; ///< Named apart from the host's `camera()`.
    StageFloor* stageFloor = nullptr;
    ColourFadeTask* colourFade = nullptr;
    ShakeTask* screenShake = nullptr;
    LevelFadeTask* levelFade = nullptr;
    BattleNumbers* numbers = nullptr;
    BattleSlotsServices* service = nullptr;

    // What the show and the scripts set.
    SpriteObject* actorObject = nullptr;
    SpriteObject* selectedObject = nullptr;
    s32 actionNumber = 0; ///< 1-based; 0 none.
    std::array<SpriteObject*, kBattleTargetCount> targets{};
    s32 targetCount = 0;
    u16 targetMask = 0;
    u8 scriptsEnded = 0;
    u32 effectVariant = 0;
    SpriteObject* lastPicked = nullptr;
    u8 loopFlag = 0;
    u8 voiceGate = 0;
    u16 voiceMask = 0;
    /// Its high byte is the HUD's suspended byte.
    u16 soundPreset = 0;
    u8 slotMark = 0;
    u8 effectMark = 0; ///< The second sound bank is in.
    SpriteScriptFile sharedScript;
    SpriteScriptFile otherScript;
    s32 soundBank = -1; ///< -1: none registered.
    std::vector<SpriteFile*> writableFiles;
    std::array<SpriteObject*, kBattleSlotCount> slotObjects{};
    u8 paused = 0;
    u8 stageHidden = 0;
    BattleBackgroundColour backgroundColour;
    BattleBackgroundColour savedBackgroundColour;
    s32 drawBuffer = 0;                          ///< The frame parity.
    std::array<SpriteObject*, 2> cameraGuides{}; ///< The eye's guide, the target's guide.
    u8 guideCount = 0;
    std::array<ShortVector, 2> savedCameraPoints{};
    s32 specialFrameCredit = 0;
    s32 specialFrameCount = 0;
    s32 modelSerial = 0;
    std::vector<BoneAttachment> attachments;
    s32 lastResult = 0;
    std::vector<std::unique_ptr<ApproachTask>> approachTasks;
    std::vector<std::unique_ptr<AttachTask>> attachTasks;
    std::vector<std::unique_ptr<TrailTask>> trailTasks;
    TrailSnapshot trailSnapshot;
    std::vector<std::unique_ptr<ShatterTask>> shatterTasks;
    std::vector<std::unique_ptr<ArrivalTask>> distanceTasks;
    u16 trailColour = 0;                                        ///< The colour word of the last trail drawn.
    std::array<SpriteObject*, kBattleSlotCount> slotObjectsB{}; ///< The list that the slot accessors read.

    BattleSlots();
    ~BattleSlots() override;
    BattleSlots(const BattleSlots&) = delete;
    BattleSlots& operator=(const BattleSlots&) = delete;

    void beginBattle();
    void endBattle();

    // The sprite engine's host.
    void runScript(SpriteObject& object) override; ///< With the slot-code machine, which runs the script.
    void updateGround(SpriteObject& object) override;
    SpriteScriptFile& makeModelView(SpriteKind kind, const SpriteFile* file) override;
    void setupModelKind(SpriteObject& object) override;
    SpriteObject* currentObject() override { return actorObject; }
    std::optional<ShortVector> locate(u8 code, SpriteObject& object) override;
    Matrix camera() override;
    void hostInstruction(SpriteObject& object, u8 operand, bool isCall) override;
    Bytes* hostBytes(const SpriteFile* file) override;
    void colourChanged(SpriteObject& object) override;
    void cameraModeChanged(s32 mode) override;

    /// A sound of the object's bank, or of the battle's with `battleBank`; a negative bank plays nothing.
    void playObjectSound(SpriteObject& object, u8 effect, bool battleBank);
    void dropCameraGuides();

    // The slots and their objects.
    static u32 slotOf(const SpriteObject& object);
    static void setSlotOf(SpriteObject& object, u32 slot) { object.hostSlot = static_cast<s32>(slot & 15); }
    SpriteObject* slotObject(u32 slot) const { return slot < kBattleSlotCount ? slotObjectsB[slot] : nullptr; }
    SlotDrawClass handlerClassOf(const SpriteObject& object) const;
    void destroySlotObject(u32 slot);
    void releaseSlotObject(u32 slot);
    void forgetObject(const SpriteObject& object);
    /// Seven setup values: five of `SpriteEngine::setupObject`, the animation and the facing byte (0 right, 1 left).
    void spawnSlotObject(u32 slot, const SpriteFile& file, const std::array<s32, 7>& setup);
    SpriteObject& makeFreeObject(const SpriteFile& file, const ShortVector& position);
    void dropObject(SpriteObject& object);
    /// A sprite object for a battle slot, a fresh one of `size` when it has none.
    SpriteObject* slotObjectOrNew(s32 slot, s32 size);
    SlotSnapshot snapshotSlots() const;
    void startCameraShot(u16 mask);
    s32 targetIndexOf(const SpriteObject* object) const;
    void advanceTarget(SpriteObject& object);
    void startOrbit(SpriteObject& object);
    void installHandler(SpriteObject& object, SlotHandlerKind kind);

    // Sprites on bones.
    bool spawnSlotSprite(const SlotSpriteSpawn& spawn, s32 first, s32 second);
    void swapAttachmentSlots(s32 a, s32 b);
    void followBone(SpriteObject& sprite);

    void showActionNumbers();

    /// The battle's own state of an object, fresh for an object it has not seen.
    BattleObjectExtras& extrasOf(const SpriteObject& object);
    /// The battle's state of an object it has seen; none for any other.
    const BattleObjectExtras* findExtras(const SpriteObject& object) const;

    // The handlers' two halves, called through their hooks.
    void stepWith(SlotHandlerKind kind, SpriteObject& object);
    void destroyWith(SlotHandlerKind kind, SpriteObject& object);

    /// The placement record of a slot, as the kernel keeps it: byte `n` of its game layout.
    u8 placementByte(u32 slot, u32 n) const;
    ShortVector homeOf(u32 slot) const;

private:
    void resetBattleObject(SpriteObject& object);
    void adoptCameraGuide(SpriteObject& object);
    void stepPlain(SpriteObject& object);
    void stepSlot(SpriteObject& object);
    void stepGuide(SpriteObject& object);
    void destroyGuide(SpriteObject& object);
    SpriteHook* stepHookOf(const SpriteObject& object) const;

    SlotHandler& handler(SlotHandlerKind kind);
    const SlotHandler& handler(SlotHandlerKind kind) const;

    SlotHandler plainHandler, slotHandler, guideHandler, orbitHandler, pathHandler;
    std::unordered_map<const SpriteObject*, BattleObjectExtras> extras_;
};

} // namespace corvath
