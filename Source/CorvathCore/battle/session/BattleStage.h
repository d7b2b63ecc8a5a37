// The one way the battle's rules reach what the player sees and hears. The presentation implements it; the
// rules hold it through the kernel and never see what stands behind it. No operation fails: the presentation
// keeps its first stop code, which `hasStopped` reports.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

class BattleKernel;

/// What a status took from a fighter at the end of its turn, which the show puts up over it.
struct StatusLosses {
    s32 hp;
    s32 ep;
    s32 fuel;
};

/// One operation of a battle event's script as the machine hands it on. Operations 26, 27 and 29 to 31 go to
/// the HUD, the others to the show.
struct EventOpRecord {
    u8 operation;
    u8 spare;
    std::array<u16, 5> operands;
};
static_assert(sizeof(EventOpRecord) == 12);

/// What an operation hands back to the script that asked for it.
struct EventOpResult {
    s32 first;
    s32 second;
};

/// A performance that plays where its performer stands, walking no route.
inline constexpr u8 kStayHome = 1;

class BattleStage {
public:
    virtual ~BattleStage() = default;

    /// The camera frames the live fighters of `mask`; its state word.
    virtual u16 frameSlots(u16 mask) = 0;
    virtual void messageText(u8 line, u8 message) = 0;
    virtual void showMessage(u8 message) = 0;
    /// A playback of the performer in slot `b` on target `c`, the actor after it `d`; `a` says how it walks:
    /// `kStayHome` where it stands, 0 along the route the rules laid out.
    virtual void startShowPerformance(u8 a, u32 b, u8 c, u8 d) = 0;
    virtual void stopShowPerformance() = 0;
    /// Markers over the fighters of `mask`, whose models take the highlight colour.
    virtual void markSlots(u16 mask) = 0;
    virtual void playStageEffect(u8 effect) = 0;
    virtual void pushObject(u32 value) = 0;
    virtual void pushObjectWith(u8 value, const StatusLosses& losses) = 0;
    virtual void attachEventObjects() = 0;
    virtual void loadExtraSoundBank() = 0;
    virtual EventOpResult runEventOp(const EventOpRecord& op) = 0;
    virtual bool isShowRunning() = 0;
    virtual s32 hudControl(u8 kind, s32 value) = 0;
    /// One of the HUD's 56 commands; the rules use no answer of it.
    virtual void hudCommand(u8 command, u8 a, u8 b) = 0;
    virtual void showControl(u8 kind, s32 value) = 0;
    virtual void setKernel(BattleKernel& kernel) = 0;
    /// 0 prepares the start with a transition kind, 1 opens the HUD, 2 builds the objects world (value: event
    /// battle), 3 rebuilds the panels, 4 releases the start's effect set (value: stop its sounds first).
    virtual void stageControl(u8 kind, s32 value) = 0;
    virtual void update() = 0;
    virtual bool isScreenWaveRunning() = 0;
    virtual void stepScreenWave() = 0;
    virtual s32 screenWaveValue() = 0;
    virtual bool isEvenFrame() = 0;
    /// One step of the show's main routine: 0 while a routine waits, 1 when it has ended or stopped.
    virtual u8 stepShow() = 0;
    /// Runs the show's routines: false while one waits, true once none is left.
    virtual bool runShow() = 0;
    virtual bool isReady() = 0;
    virtual void hudLayout(u8 kind) = 0;
    virtual void setPaused(bool paused) = 0;
    /// The presentation or the HUD has stopped; the session then stops the rules with their fault 28.
    virtual bool hasStopped() = 0;
};

} // namespace corvath
