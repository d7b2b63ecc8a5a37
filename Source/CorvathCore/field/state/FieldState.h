// Everything that the scripts, the tick and the drawing share while one map runs. It is plain data
// in named groups; what works on it lives with its topic. Each map entry builds a fresh one.
#pragma once

#include "field/state/ActorSlot.h"
#include "field/state/FieldActor.h"
#include "field/state/FieldCamera.h"
#include "field/state/FieldControls.h"
#include "field/state/FieldDepartures.h"
#include "field/state/FieldFault.h"
#include "field/state/FieldLinks.h"
#include "field/state/FieldParty.h"
#include "field/state/FieldVramRequests.h"
#include "field/state/ScriptVariables.h"

#include <memory>

namespace corvath {

class GearModule;
struct FieldEffects;
struct FieldMessageWindows;
struct GearLighting;
struct GearSlotModel;
struct LoadedGearModel;
struct Tim;

/// The interpreter's place, and what its handlers tell it.
struct ScriptRun {
    u32 currentActorIndex = 0;
    FieldActor* currentActor = nullptr;
    s32 runBudget = 0;      ///< The run ends after this many instructions.
    bool yieldFlag = false; ///< Ends the run after this instruction.
    bool runToEnd = false;  ///< An init run, which does not yield.
    bool initDone = false;
    s32 spritesAssigned = 0;
    bool windowOpenedThisTick = false; ///< The scheduler clears it; a second window waits.
    bool extAnimLoading = false;       ///< From LoadExtAnim to LoadExtAnimWait.
    bool spawnSuppressed = false;      ///< ParticleSpawn does nothing.
};

struct FieldClock {
    static constexpr u8 kTimerCountsDown = 0x04; ///< Bits of `timerMode`.
    static constexpr u8 kTimerStopped = 0x80;
    /// What SetFrameRate can set: a variable's 16 bits, but never a frame shorter than one vertical blank.
    static constexpr s32 kFewestExtraBlanks = -1;
    static constexpr s32 kMostExtraBlanks = 0xFFFF;

    u8 frameParity = 0;       ///< 0 or 1; flips every tick.
    s32 extraFrameLength = 0; ///< A frame lasts 2 + this many vertical blanks.
    s32 timerCounter = 0;
    u8 timerMode = 255;
    u32 playFrames = 0; ///< The play time's frames, seconds, minutes and hours, lowest byte first.
    bool playStopped = false;
};

/// The actor whose looping sound holds a voice pair.
struct SoundOwner {
    s16 actor = -1;
    s16 sound = -1;
};

/// Any other value turns the positional sounds off.
enum class SoundListener : u16 { Leader, CameraEye, CameraTarget };

struct FieldSounds {
    std::array<SoundOwner, 3> soundOwners{}; ///< Of voice pairs 0, 2 and 4.
    SoundListener soundListener = SoundListener::Leader;
    s16 soundRange = 1023;
    u16 soundKeepMask = 0; ///< Bit k keeps pair 2k through the next map change.
};

/// What the map's scripts have asked of its gear slots.
struct FieldGearSlots {
    static constexpr s32 kCount = 4;

    s32 gearCount = 0;
    std::array<u16, kCount> gearSlotModel{}; ///< Twice the model's number.
    std::array<u16, kCount> gearSlotAnimation{};
    std::array<s32, kCount> gearSlotStep{};
    std::array<u8, kCount> gearSlotBank{};
    u16 gearPoolSize = 64;
    u32 gearMotionIndex = 0; ///< Gear actors with root motion met so far in this tick.
    u32 gearChangeCount = 0;
};

/// The gear models that the map builds from its gear slots; unlike the slots, none of it outlives the map.
struct FieldGearModels {
    /// Null while the map shows no gears.
    std::unique_ptr<GearModule> gearModule;
    /// The files that `GearModel` has read for the model it builds next; null until then.
    std::array<std::unique_ptr<LoadedGearModel>, FieldGearSlots::kCount> gearSlotFiles;
    /// What the models are lit by as they are built; null for the module's own.
    std::unique_ptr<GearLighting> gearModuleSettings;
    /// By bit, the slots whose gear actors the drawing last met hidden: a boarded gear, say. Their models are not
    /// drawn.
    u16 hiddenGearSlots = 0;
};

/// What scripts and windows project with, a tick behind the camera.
struct ScreenProjection {
    Matrix cameraGte = kIdentityMatrix;
    s16 projectionDistance = 512;
    Matrix viewBlock{}; ///< The camera matrix of the view that was last shown.
    bool viewReady = false;
    bool wideView = false; ///< The picture shows the field wider than the console's screen.
};

struct FieldState {
    FieldState();
    FieldState(FieldState&&) noexcept;
    FieldState& operator=(FieldState&&) noexcept;
    ~FieldState();

    /// The first fault wins. Always false, so that a failing step can end in `return raiseFault(...)`.
    bool raiseFault(FieldFault code, s64 argument = 0)
    {
        if (!hasFault()) {
            faultCode = code;
            faultArgument = static_cast<u32>(argument);
        }
        return false;
    }
    bool hasFault() const { return faultCode != FieldFault::None; }

    /// The gear module's model in slot 0 to 9, or null; null too without a module.
    GearSlotModel* gearModelOf(u32 slot) const;
    /// A joint's place in the world, where the module has that slot's model and joint.
    std::optional<Matrix> gearJointTransform(u32 slot, s32 joint) const;

    /// The actor or slot of that number, or null; a negative number names none.
    FieldActor* findActor(s64 index) { return elementOf(actors, index); }
    const FieldActor* findActor(s64 index) const { return elementOf(actors, index); }
    ActorSlot* findSlot(s64 index) { return elementOf(actorSlots, index); }
    const ActorSlot* findSlot(s64 index) const { return elementOf(actorSlots, index); }

    /// As `findActor`, but a missing actor is a fault.
    FieldActor* requireActor(s64 index)
    {
        FieldActor* actor = findActor(index);
        if (!actor)
            raiseFault(FieldFault::NoSuchActor, index);
        return actor;
    }

    FieldLinks links;
    FieldMap map;
    FieldOptions options;

    ScriptVariables variables;
    ScriptRun run;
    FieldFault faultCode = FieldFault::None;
    u32 faultArgument = 0;
    FieldClock clock;

    /// There are at least as many slots as actors, and neither list changes size while the map runs.
    std::vector<ActorSlot> actorSlots;
    std::vector<FieldActor> actors;
    std::vector<std::vector<ShortVector>> modelVertices; ///< By model; empty unless it morphs.
    FieldParty party;
    LeaderTrail trail;
    FieldGearSlots gears;
    FieldGearModels gearModels;

    FieldInput input;
    FieldControl control;
    TouchState touch;
    MovementRules movement;

    EncounterSchedule encounter;
    FieldDepartures departures;
    FieldMenuState menu;
    FieldMovieState movie;
    FieldSounds sounds;

    FieldCamera camera;
    ScreenProjection projection;
    SceneLook look;
    FieldVramRequests vramRequests;
    CockpitInstruments cockpitHud;
    std::unique_ptr<FieldEffects> effects;               ///< Never null.
    std::unique_ptr<FieldMessageWindows> messageWindows; ///< Never null.
    std::unique_ptr<Tim> loadedTim;

private:
    template <typename List>
    static auto elementOf(List& list, s64 index) -> decltype(list.data())
    {
        return static_cast<u64>(index) < list.size() ? list.data() + index : nullptr;
    }
};

} // namespace corvath
