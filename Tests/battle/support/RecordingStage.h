// A stage that shows nothing and remembers what the rules asked of it, in order.
#pragma once

#include "battle/session/BattleStage.h"

#include <string>
#include <vector>

namespace corvath::testing {

// Answers the kernel's stage calls without showing anything: calls worth checking are appended to
// a list of their kind or counted, and the rest are swallowed with a fixed answer. Order holds
// within one list but not between lists, so a message and a stage effect cannot be ordered against
// each other afterwards. Nothing here empties the lists, so they cover the whole life of the
// fixture.
class RecordingStage final : public BattleStage {
public:
    struct Pushed {
        u8 value;
        // Held by value: the caller passes a reference, and the copy keeps the losses as they
        // stood at the call.
        StatusLosses losses;
    };
    struct Performance {
        u8 a;
        u32 b;
        u8 c, d;
    };

    std::vector<std::array<u8, 3>> hudCommands;
    std::vector<Pushed> pushedWith;
    std::vector<Performance> performances;
    std::vector<std::array<s32, 2>> showControls;
    std::vector<std::array<s32, 2>> hudControls;
    std::vector<u8> stageEffects;
    std::vector<u8> messages;
    std::vector<bool> pauses;
    std::vector<EventOpRecord> eventOps;
    std::vector<u32> pushedObjects;
    std::vector<u16> markedSlots;
    u32 eventObjectsAttached = 0;
    u32 extraBanksLoaded = 0;
    // This flag and the answers below are set by the test. No override changes them, so a show set
    // running stays running until the test clears it.
    bool showRunning = false;
    bool ready = true;
    bool stopped = false;
    /// What the show's main routine answers: 0 while it waits.
    u8 showStep = 1;

    u16 frameSlots(u16) override { return 0; }
    void messageText(u8, u8) override {}
    void showMessage(u8 message) override { messages.push_back(message); }
    void startShowPerformance(u8 a, u32 b, u8 c, u8 d) override { performances.push_back({a, b, c, d}); }
    void stopShowPerformance() override {}
    void markSlots(u16 mask) override { markedSlots.push_back(mask); }
    void playStageEffect(u8 effect) override { stageEffects.push_back(effect); }
    void pushObject(u32 value) override { pushedObjects.push_back(value); }
    void pushObjectWith(u8 value, const StatusLosses& losses) override { pushedWith.push_back({value, losses}); }
    void attachEventObjects() override { ++eventObjectsAttached; }
    void loadExtraSoundBank() override { ++extraBanksLoaded; }
    EventOpResult runEventOp(const EventOpRecord& op) override
    {
        // The whole record is kept, operands included, which lets ScriptFixture::ops() list them
        // after the run. Each operation gets the same default result.
        eventOps.push_back(op);
        return {};
    }
    bool isShowRunning() override { return showRunning; }
    s32 hudControl(u8 kind, s32 value) override
    {
        hudControls.push_back({kind, value});
        return 0;
    }
    void hudCommand(u8 command, u8 a, u8 b) override { hudCommands.push_back({command, a, b}); }
    void showControl(u8 kind, s32 value) override { showControls.push_back({kind, value}); }
    void setKernel(BattleKernel&) override {}
    void stageControl(u8, s32) override {}
    void update() override {}
    bool isScreenWaveRunning() override { return false; }
    void stepScreenWave() override {}
    s32 screenWaveValue() override { return 0; }
    bool isEvenFrame() override { return false; }
    u8 stepShow() override { return showStep; }
    bool runShow() override { return true; }
    bool isReady() override { return ready; }
    void hudLayout(u8) override {}
    void setPaused(bool paused) override { pauses.push_back(paused); }
    bool hasStopped() override { return stopped; }
};

} // namespace corvath::testing
