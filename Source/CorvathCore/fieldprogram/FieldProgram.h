// The Field program: it owns what lives across map changes, runs the field's frames, and acts on what the field asks
// for. The Menu, a movie and a translation's notice run inside it.
#pragma once

#include "field/SelfLoop.h"
#include "field/party/PartySpriteFiles.h"
#include "fielddraw/FieldSceneState.h"
#include "fielddraw/FieldViewCamera.h"
#include "fieldprogram/FieldProgramSound.h"
#include "fieldrunner/FieldRunner.h"
#include "kernel/Program.h"
#include "kernel/overlays/BootNotice.h"

namespace corvath {

class FieldMovie;

class FieldProgram final : public Program {
public:
    FieldProgram(Kernel& kernel, const GameDisc& disc, FieldSceneState scene);
    ~FieldProgram() override;

    s32 vblanksPerFrame() const override;
    Outcome runFrame(std::span<const PadSample> samples) override;
    ProgramStatus status() const override { return status_; }
    SpeedRule speedRule() const override;

    FieldRunner& runner() { return runner_; }
    const FieldRunner& runner() const { return runner_; }
    const FieldSceneState& scene() const { return scene_; }
    const FieldViewCamera& viewCamera() const { return view_; }
    /// Ignored while the Menu, a movie or the notice is up.
    void addViewInput(const FieldViewInput& input);
    /// Whether the picture shows the field wider than the console's screen, for the frames that follow.
    void setWideView(bool wide) { wideView_ = wide; }

    // The frame drawn last, and the one before it: of the same map, or of any. Each is null until there is one.
    const FieldFrameRecord* currentFrameRecord() const { return framesDrawn_ > 0 ? &record(1) : nullptr; }
    const FieldFrameRecord* previousFrameRecord() const { return previousValid_ ? lastFrameRecord() : nullptr; }
    const FieldFrameRecord* lastFrameRecord() const { return framesDrawn_ > 1 ? &record(2) : nullptr; }
    /// How many frames the field has drawn since it started; none are while the Menu, a movie or the notice is up.
    u64 framesDrawn() const { return framesDrawn_; }

    // Each is null unless it is up.
    Program* menu() const { return menu_.get(); }
    const FieldMovie* movie() const { return movie_.get(); }
    const BootNotice* notice() const { return notice_.get(); }

private:
    friend Result<std::unique_ptr<Program>> createFieldProgram(Kernel& kernel);

    // FieldProgram.cpp
    void applySettings();
    Outcome startField();
    Outcome stepField(std::span<const PadSample> samples);
    Outcome advanceMovie(s32 vblanks);
    void retireMovie();
    Outcome drawFrame(std::span<const PadSample> samples);
    const FieldFrameRecord& record(u64 framesAgo) const { return frameRecords_[(framesDrawn_ - framesAgo) % 2]; }
    void uploadMovieFrame();
    void noteMapLoad();
    void stepChapterCard(s32 vblanks);
    Outcome showNotice();
    Outcome stepNotice(std::span<const PadSample> samples);

    // FieldRequests.cpp
    Outcome takeRequest();
    Outcome handOver(const FieldRequest& request);
    Outcome handOverToBattle(const BattleOrder& order);
    Outcome startMovie(const FieldMovieRequest& request);
    Outcome startMenu(const MenuOrder& order);
    Outcome stepMenu(std::span<const PadSample> samples);
    Outcome resumeAfterMenu();
    Outcome leaveSelfLoop();

    Kernel& kernel_;
    FieldProgramSound sound_;
    PartySpriteFiles partySpriteFiles_;
    FieldRunner runner_;
    FieldSceneState scene_;
    FieldViewCamera view_;
    FieldCulling culling_ = FieldCulling::InRange;
    std::array<FieldFrameRecord, 2> frameRecords_;
    u64 framesDrawn_ = 0;
    bool previousValid_ = false;
    std::optional<s32> uploadedMovieFrame_;
    FramePhase lastFramePhase_ = FramePhase::Ordinary;
    std::unique_ptr<BootNotice> notice_;
    std::unique_ptr<Program> menu_;
    std::unique_ptr<FieldMovie> movie_;

    s32 settingsGeneration_ = 0;
    s32 recordMapSerial_ = 0;
    SelfLoopWatch selfLoop_;
    bool restartAfterMenu_ = false;
    bool wideView_ = false;
    ProgramStatus status_ = ProgramStatus::KeepRunning;
};

Result<std::unique_ptr<Program>> createFieldProgram(Kernel& kernel);

} // namespace corvath
