// The battle's performance player: two stacks of cooperative routines that turn the rules' performance records and
// the battle events' operations into walks, animations, sequences, camera aims, effect files and voices. A
// routine never blocks; whatever takes time is waited for by yielding until the next frame.
#pragma once

#include "battle/session/BattleStage.h"
#include "battleview/files/BattleSpriteFile.h"

#include <array>
#include <memory>
#include <vector>

namespace corvath {

class BattleMachine;

/// One frame of a routine stack.
struct ShowRoutineFrame {
    u8 kind = 0;
    u8 state = 0; ///< 0 when pushed.
    s32 argA = 0;
    s32 argB = 0;
};

struct ShowRoutineStack {
    static constexpr s32 kDepth = 16;

    std::array<ShowRoutineFrame, kDepth> frames{};
    s32 count = 0; ///< The top frame is `frames[count - 1]`.
};

class BattleShow {
public:
    BattleMachine* machine = nullptr;
    ShowRoutineStack mainStack;
    ShowRoutineStack requestStack;
    bool playbackActive = false;
    u32 pendingSteps = 0;
    s16 pendingRequest = 0; ///< An effect request of the objects' sequences; 0 none.
    bool requestDone = false;
    /// The battle events' effect set of the current event; not owned.
    const Bytes* eventObjects = nullptr;
    bool eventSoundSetActive = false;

    /// The file the current performer's attacks and effects come from, and whose it is.
    std::unique_ptr<BattleSpriteFile> attackFile;
    s32 attackFileSlot = -1;
    bool attackFileReady = false;
    bool attackEffectsRegistered = false;
    /// An effect file read before its images are placed.
    std::unique_ptr<BattleSpriteFile> pendingAttackFile;
    /// Files no longer current that sprites may still show.
    std::vector<std::unique_ptr<BattleSpriteFile>> retiredAttackFiles;

    /// The event effect set's id, the 16-bit value at its byte 20; 0 without one of 22 bytes or more.
    u16 eventSoundSetId() const;

    /// Every routine and the playback dropped, for a new battle.
    void reset();
    /// Runs the main stack: true when it ran empty, false when a routine yielded.
    bool runMainRoutines();
    bool runRequestRoutines();
    void startPlayback(u8 a, u32 b, u8 c, u8 d);
    void stopPlayback();
    /// The stage's requests: each pushes its routine on the request stack and runs it.
    void prepareNextTurn(s32 value);
    void returnToStances();
    void showLosses(u8 slot, const StatusLosses& losses);
    void waitStances();
    void endBattle(s32 value);
    void changeForm(u32 value);
    void setEventObjects(const Bytes* objects);
    EventOpResult runEventOp(const HudEventOp& op);
    u32 eventEffectId(u16 effect, bool slotsBank);

    // The attack and effect files.
    /// The battle slots' scripts or any sprite object still refer to the file or one of its section sprites.
    bool isFileInUse(const BattleSpriteFile& file) const;
    /// The attack file's sections go to the battle slots and the sound bridge; the last effect set's id, or -1.
    s32 registerAttackEffects();
    /// The acting performer takes the attack file's effect: true when it plays the effect itself, false when an
    /// effect object spawned from it does (or nothing could be bound).
    bool bindAttackEffect();
    void retireAttackFile();
    /// Destroys the retired files that nothing uses any more, keeping the others in order.
    void purgeRetiredFiles();
};

} // namespace corvath
