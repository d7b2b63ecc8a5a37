// Shows the gears that a map draws as sprites as animated 3-D models instead: each frame the owner tells the scene,
// actor by actor, which sprite stands for a gear, where and which way it faces and what it plays; the scene loads a
// model for it once, places it in a slot of one of its gear modules with its textures in the extra VRAM rows, and
// poses it: a base pose, a walk, a run, a stance or two further cycles, blended over 6 frames on every change and
// turned toward the sprite's facing by at most 256 a frame, scaled to stand as tall as the sprite. It never fails
// its caller: what cannot be shown is left to its sprite.
#pragma once

#include "gears/module/GearModule.h"
#include "gears/scene/GearDescription.h"
#include "gears/scene/GearPerformer.h"
#include "kernel/state/CharacterForms.h"

#include <deque>
#include <memory>

namespace corvath {

class NoticeSet;
class Vram;
struct SpriteObject;

/// A gear module of the scene, with a colour for each of its models.
struct GearSceneModule {
    GearModule module;
    std::array<std::array<u8, 3>, GearModule::kSlotCount> colours{};
};

/// The motions a gear is shown in, as its sprite's animations choose them.
enum class GearMotionKind : u8 { None, Base, Walk, Run, Stance, Idle, Second };

struct GearSlotRecord {
    s32 key = -1;
    GearPerformer* performer = nullptr;
    const GearDescription* description = nullptr;
    s32 modelId = -1;
    s16 variantId = -1;
    CharacterForms forms;
    s32 module = -1;
    s32 moduleSlot = -1;
    bool pending = true;
    s32 sizeAverage = 0;
    s32 sizeMinimum = 0;
    bool active = false;
    bool activeLast = false;
    GearMotionKind wantedKind = GearMotionKind::None;
    GearMotionKind kind = GearMotionKind::None;
    /// 16.16.
    LongVector position;
    LongVector previousPosition;
    s16 floorHeight = 0;
    u16 heading = 0;
    std::array<s32, 2> drift{};
    bool velocityGiven = false;
    std::array<float, 2> velocity{};
    float scale = 0;
    float lift = 0;
    bool started = false;
    s32 turn = 0;
    /// 4,096 to a pose of the cycle.
    s32 cycleTime = 0;
    s32 blendLeft = 0;
    BonePose pose;
    BonePose fromPose;
    std::array<float, 2> clothStep{};
    float rise = 0;
    float fromRise = 0;

    bool placed() const { return module >= 0; }
};

/// What the field knows of one of its actors whose sprite may stand for a gear.
struct FieldGearActor {
    s32 actor = 0;
    s32 actorCount = 0;
    const SpriteObject* sprite = nullptr;
    /// From the plane of the sprite's parts into view space.
    const Matrix* transform = nullptr;
    /// The gear that the party's sprite shows, when it shows one.
    std::optional<s32> forcedGear;
    /// The map's sprite section, its load counter, and the sprite's file among the map's; none for another file.
    ByteSpan spriteSection;
    s32 mapLoadCounter = 0;
    std::optional<s32> mapSpriteFile;
    /// The game state's; zero without one.
    CharacterForms forms;
    std::optional<u8> gearOfCharacterOne;
    u16 facing = 0;
    /// Whole units a tick.
    std::array<s32, 2> drift{};
    const ArctangentTable* arctangents = nullptr;
};

/// What the world map knows of one of its gears.
struct WorldMapGear {
    s32 modelId = -1;
    bool running = false;
    /// 16.16.
    LongVector position;
    s16 floorHeight = 0;
    u16 heading = 0;
    float scale = 1;
    std::array<float, 2> velocity{};
    CharacterForms forms;
};

class GearScene {
public:
    static constexpr s32 kVramBanks = 24;
    static constexpr s32 kBlendFrames = 6;
    static constexpr s32 kMostTurn = 256;

    /// The disc and the index outlive the scene; so do `notices`, which hears once why a gear is left a sprite.
    GearScene(const DiscImage& disc, const DiscFileIndex& fileIndex, NoticeSet* notices = nullptr,
              std::vector<GearDescription> known = {});
    GearScene(const GearScene&) = delete;
    GearScene& operator=(const GearScene&) = delete;

    /// Whether the actor is shown as its gear this frame; false leaves it its sprite.
    bool updateFieldActorGear(const FieldGearActor& actor, Vram& vram);
    bool updateWorldMapGear(s32 key, const SpriteObject& sprite, const WorldMapGear& gear,
                            const ArctangentTable* arctangents, Vram& vram);
    /// Once a frame, before the updates.
    void shiftSlotFlags();
    /// After the updates; `stepping` when the world ticked.
    Outcome animateSlots(bool stepping);

    u32 changeCount() const;
    /// Module x 10 + 10 + slot.
    std::optional<s32> modelNumberOf(s32 key) const;
    bool isSlotRunning(s32 key) const;
    bool isSlotStanding(s32 key) const;
    void unloadModels();

    const std::deque<GearSceneModule>& modules() const { return modules_; }
    const std::vector<GearSlotRecord>& slots() const { return slots_; }
    GearModelEntries& modelEntries() { return modelEntries_; }

private:
    void bindSlotModel(GearSlotRecord& record, const SpriteObject& sprite, Vram& vram);
    const GearDescription* mapGearDescriptions(const FieldGearActor& actor);
    /// The module and slot that a new model goes into; none when no module can be made.
    std::optional<std::pair<s32, u32>> pickModuleSlot();
    bool loadIntoSlot(GearModelEntry& entry, GearModule& module, u32 slot, Vram& vram);
    void leaveAsSprite(const GearSlotRecord& record, const GearModelEntry& entry);

    GearPerformer& findPerformer(const GearModelEntry& model, const GearDescription* description, s32 gear,
                                 const GearModelEntry* paired);
    bool setUpPerformer(GearPerformer& performer, GearSlotModel& model);
    bool buildPerformer(GearPerformer& performer, s16 modelScale);

    void stepSlot(GearSlotRecord& record);
    void poseForMotion(const GearSlotRecord& record, BonePose& out);
    GearSlotModel* slotModelOf(const GearSlotRecord& record);
    const GearSlotRecord* findRecord(s32 key) const;

    NoticeSet* notices_ = nullptr;
    std::vector<GearDescription> known_;
    std::vector<const GearDescription*> descriptions_;
    s32 descriptionsKey_ = -1;
    GearModelEntries modelEntries_;
    std::deque<GearPerformer> performers_;
    std::deque<GearSceneModule> modules_;
    std::vector<GearSlotRecord> slots_;
    s32 nextVramBank_ = 0;
    s32 changeCounter_ = 0;
    BonePose scratchPose_;
    BonePose scratchPose2_;
};

/// Where bank `bank` puts a model's textures and palettes, in the extra rows.
ModelVramPlace gearSceneBankPlace(s32 bank);

/// The mean and the least of the heights of the frames that the sprite's animation 0 shows; 0 when it has none.
s32 spriteFrameSizeAverage(const SpriteObject& sprite);
s32 spriteFrameSizeMinimum(const SpriteObject& sprite);

GearMotionKind motionKindOfActor(const SpriteObject& sprite, const GearDescription* description = nullptr);

} // namespace corvath
