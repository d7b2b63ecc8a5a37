// The world map as program 3: it owns the Worldmap program's tables and the runner that plays the world map, and
// adds what lies between programs: the opening fade, the fades to the Menu and back with the Menu run inside it,
// the hand-over to the Field or a battle, and the restart. Towards the engine layer it gathers the free view's input
// and publishes a screen fade.
#pragma once

#include "graphics/scene/RenderFrame.h"
#include "kernel/Program.h"
#include "kernel/state/GameState.h"
#include "worldmap/drawing/WorldMapDrawing.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmaprunner/WorldMapRunner.h"

#include <memory>

namespace corvath {

class Kernel;

enum class WorldMapProgramState : u8 { OpeningFade, Running, FadingToMenu, InMenu, FadingFromMenu };

/// The quad the engine layer lays over the picture.
struct WorldMapScreenFade {
    static constexpr u32 kNone = 0;
    static constexpr u32 kOverKeptPicture = 1; ///< the picture of the program before
    static constexpr u32 kOverOwnPicture = 2;  ///< the world map's last picture, drawn without blending

    u32 kind = kNone;
    s32 level = -1; ///< grey level; -1 shows the last picture unchanged
    u32 blend = 2;  ///< the semi-transparency mode: 2 subtracts, 1 adds

    bool operator==(const WorldMapScreenFade&) const = default;
};

class WorldMapProgram final : public Program {
public:
    static constexpr s32 kOpeningFrames = 66;
    static constexpr s32 kToMenuFrames = 18;
    static constexpr s32 kFromMenuFrames = 19;

    static Result<std::unique_ptr<Program>> create(Kernel& kernel);
    /// With the task routines a test lends, and cutscene routines found before the scenes' own.
    static Result<std::unique_ptr<Program>> create(Kernel& kernel, const WorldMapRoutineTable& routines,
                                                   CutsceneRoutines cutsceneRoutines = {});
    ~WorldMapProgram() override;

    s32 vblanksPerFrame() const override;
    Outcome runFrame(std::span<const PadSample> samples) override;
    ProgramStatus status() const override { return status_; }
    SpeedRule speedRule() const override;

    /// Between core frames: the free view's input, taken only while the world map runs a frame of its own.
    void addViewInput(const WorldMapViewInput& input);
    ViewPose viewPose() const;
    const WorldMapScreenFade& fade() const { return fade_; }
    WorldMapProgramState state() const { return state_; }
    const WorldMapRunner& runner() const { return *runner_; }
    WorldMapRunner& runner() { return *runner_; }
    const Program* menu() const { return menu_.get(); }
    /// The view the last drawn frame was drawn with; none while nothing is drawn.
    s32 currentRecord() const { return currentRecord_; }
    bool previousValid() const { return previousValid_; }
    /// The newer frame record, and the one before it when it holds the frame before; none otherwise.
    const RenderFrame* currentFrameRecord() const;
    const RenderFrame* previousFrameRecord() const;
    const WorldMapDrawing* drawing() const { return drawing_.get(); }
    /// 1 once the engine layer presents the world map with a picture wider than the console's.
    void setDrawingMode(u8 mode) { drawingMode_ = mode; }

private:
    WorldMapProgram(Kernel& kernel, WorldMapProgramTables tables, WorldMapDrawingTables drawingTables);

    void applySettings();
    Outcome stepState(std::span<const PadSample> samples);
    void stepOpeningFade(std::span<const PadSample> samples);
    Outcome stepRunning(std::span<const PadSample> samples);
    Outcome stepFadingToMenu(std::span<const PadSample> samples);
    Outcome stepInMenu(std::span<const PadSample> samples);
    Outcome stepFadingFromMenu(std::span<const PadSample> samples);
    void stepVblanks(std::span<const PadSample> samples);
    Outcome openMenu();
    Outcome leaveForStoredPlace();
    Outcome handOver(const WorldMapRequest& request);
    void updateChapterCard(s32 vblanks);

    Kernel& kernel_;
    WorldMapProgramTables tables_;
    WorldMapDrawingTables drawingTables_;
    std::unique_ptr<WorldMapDrawing> drawing_;
    u8 drawingMode_ = 0; ///< 1 once the engine layer presents the world map
    std::array<RenderFrame, 2> frames_{};
    s32 currentRecord_ = -1;
    bool previousValid_ = false;
    WorldMapViewInput accumulated_{};
    bool freeView_ = true;
    std::shared_ptr<WorldMapKeptState> keptForBattle_;
    std::unique_ptr<WorldMapRunner> runner_;
    std::unique_ptr<Program> menu_;
    EntryMode savedLoadMark_ = EntryMode::Ordinary;
    WorldMapProgramState state_ = WorldMapProgramState::OpeningFade;
    s32 settingsGeneration_ = 0;
    WorldMapScreenFade fade_{};
    s32 countdown_ = 0;
    ProgramStatus status_ = ProgramStatus::KeepRunning;
};

/// The program runner's maker of program 3.
Result<std::unique_ptr<Program>> createWorldMapProgram(Kernel& kernel);

} // namespace corvath
