/*
 * Runs the world map as one program of the kernel, as a small state machine stepped once per
 * frame. It opens with a fade, then draws frames until the runner leaves a request: a menu request
 * leads through a fade into the Menu and back, while a field or battle request fills the kernel's
 * orders and ends the program. A shared countdown times the fades, and the level for each frame is
 * worked out before the countdown drops. Two frame records are filled in turn, so that the newest
 * and the one before can both be read. Free view input is gathered between frames and spent by the
 * next running frame.
 */
#include "worldmaprunner/WorldMapProgram.h"

#include "disc/identity/DiscRelease.h"
#include "kernel/Kernel.h"
#include "kernel/MenuFactory.h"
#include "kernel/pad/PadButtons.h"
#include "sound/GameSound.h"
#include "worldmap/sound/WorldMapSound.h"

#include <algorithm>
#include <cstring>

namespace corvath {
namespace {

/// The grey level of the opening fade's quad, `countdown` frames before its end.
s32 openingLevel(s32 countdown)
{
    // The countdown runs from 66 to 1. The first frame shows the kept picture unchanged, 65 gives
    // 260 - 260 = 0, 2 gives 252, and the last frame has its own level, 248.
    if (countdown == WorldMapProgram::kOpeningFrames)
        return -1;
    return countdown >= 2 ? 260 - 4 * countdown : 248;
}

// Rises from 0 at countdown 17 to 120 at 2, and ends on 112 at 1; the first frame, at 18, leaves
// the picture unchanged.
s32 toMenuLevel(s32 countdown)
{
    if (countdown == WorldMapProgram::kToMenuFrames)
        return -1;
    return countdown >= 2 ? 136 - 8 * countdown : 112;
}

// Falls from 128 at countdown 18 to 8 at 3, then holds 16 for the last two frames; the first
// frame, at 19, has no level.
s32 fromMenuLevel(s32 countdown)
{
    if (countdown == WorldMapProgram::kFromMenuFrames)
        return -1;
    return countdown >= 3 ? 8 * countdown - 16 : 16;
}

WorldMapGearMode gearModeOf(const PlayerSettings& settings)
{
    return static_cast<WorldMapGearMode>(settings.field.gearModels);
}

ViewPose settingsView(const CameraSettings& camera)
{
    return {camera.worldMapZoom, camera.worldMapTilt, camera.worldMapTurn};
}

void storeSettingsView(CameraSettings& camera, const ViewPose& view)
{
    camera.worldMapZoom = view.zoom;
    camera.worldMapTilt = view.tilt;
    camera.worldMapTurn = view.turn;
}

} // namespace

Result<std::unique_ptr<Program>> WorldMapProgram::create(Kernel& kernel)
{
    return create(kernel, worldMapRoutines());
}

Result<std::unique_ptr<Program>> WorldMapProgram::create(Kernel& kernel, const WorldMapRoutineTable& routines,
                                                         CutsceneRoutines cutsceneRoutines)
{
    CORVATH_TRY(disc, kernel.currentDisc());
    const DiscRelease release = tableReleaseOf(kernel.release);
    CORVATH_TRY(tables, readWorldMapProgramTables(*disc.image, *disc.fileIndex, release));
    CORVATH_TRY(drawingTables, readWorldMapDrawingTables(*disc.image, *disc.fileIndex, release));
    std::unique_ptr<WorldMapProgram> program(new WorldMapProgram(kernel, std::move(tables), std::move(drawingTables)));
    program->settingsGeneration_ = kernel.settingsGeneration();
    // The cast is unchecked, so the shared record must be null or the WorldMapKeptState that
    // handOver put there for the battle.
    program->keptForBattle_ = std::static_pointer_cast<WorldMapKeptState>(kernel.request.sharedRecord);
    kernel.request.battleParameters = program->drawingTables_.modelLightMatrix;
    WorldMapSound* const sound = kernel.sound ? kernel.sound->worldMapSound() : nullptr;
    // The runner keeps a reference to the tables, so it is given those inside the program object,
    // which stays at its place on the heap, and not the local ones already moved from.
    program->runner_ = std::make_unique<WorldMapRunner>(kernel, disc, program->tables_, program->keptForBattle_, sound);
    // Lent routines must be in place before enterWorldMap builds the state.
    program->runner_->routines = &routines;
    program->runner_->cutsceneRoutines = cutsceneRoutines;
    CORVATH_CHECK(enterWorldMap(*program->runner_));
    // Sound calls such as those in startWorldMapSound return nothing, so a fault in them is
    // fetched here.
    if (WorldMapSound* sound = program->runner_->sound)
        CORVATH_CHECK(sound->takeFault());
    program->drawing_ = std::make_unique<WorldMapDrawing>(program->drawingTables_, *disc.image, *disc.fileIndex,
                                                          kernel.textAssets.textCluts);
    program->drawing_->font = &kernel.textAssets.font;
    program->drawing_->setGearMode(gearModeOf(kernel.settings()));
    CORVATH_CHECK(program->drawing_->loadSceneTextures(*program->runner_));
    program->state_ = WorldMapProgramState::OpeningFade;
    program->countdown_ = kOpeningFrames;
    return std::unique_ptr<Program>(std::move(program));
}

Result<std::unique_ptr<Program>> createWorldMapProgram(Kernel& kernel)
{
    return WorldMapProgram::create(kernel);
}

WorldMapProgram::WorldMapProgram(Kernel& kernel, WorldMapProgramTables tables, WorldMapDrawingTables drawingTables)
    : kernel_(kernel), tables_(std::move(tables)), drawingTables_(std::move(drawingTables))
{
}

// The Menu goes first, then the runner, while the tables the runner refers to still exist.
WorldMapProgram::~WorldMapProgram()
{
    menu_.reset();
    runner_.reset();
}

// In the Menu the Menu sets the pace. While running, the runner asks for 2 blanks in play and 1 in
// the pause; the fades count single blanks.
s32 WorldMapProgram::vblanksPerFrame() const
{
    switch (state_) {
    case WorldMapProgramState::InMenu: return menu_ ? menu_->vblanksPerFrame() : 1;
    case WorldMapProgramState::Running: return runner_->frameLength();
    default: return 1;
    }
}

// The exploration rule holds in free play alone: pause, cutscenes, fades and the Menu go at the
// normal rule.
SpeedRule WorldMapProgram::speedRule() const
{
    const bool playing = status_ == ProgramStatus::KeepRunning && state_ == WorldMapProgramState::Running &&
                         runner_->phase == WorldMapPhase::Running && !runner_->playsCutscene();
    return playing ? SpeedRule::Exploration : SpeedRule::Normal;
}

Outcome WorldMapProgram::runFrame(std::span<const PadSample> samples)
{
    if (status_ != ProgramStatus::KeepRunning)
        return failure(programName(ProgramId::WorldMap), " has ended");
    if (kernel_.settingsGeneration() != settingsGeneration_)
        applySettings();
    // Remembered before the step, which may change the state: a frame that began in the Menu
    // leaves the chapter card alone, even when the Menu closes in it.
    const WorldMapProgramState began = state_;
    CORVATH_CHECK(stepState(samples));
    const bool paused = state_ == WorldMapProgramState::Running && runner_->inPause;
    if (!paused && began != WorldMapProgramState::InMenu)
        updateChapterCard(static_cast<s32>(samples.size()));
    return {};
}

// Carries changed settings into the running state and the drawing. The generation is noted at the
// end, so runFrame calls this again only after another change.
void WorldMapProgram::applySettings()
{
    const PlayerSettings& settings = kernel_.settings();
    WorldMapState& state = *runner_->state;
    const WorldMapFixes& fixes = settings.fix.worldMap;
    state.fixes = {fixes.landmarkBackAfterBattle, fixes.scene14SweepHeard, fixes.scene18EffectsWait,
                   fixes.treesInDepthOrder};
    state.encounters.rate = settings.balance.encounters;
    state.sprites.trimCells = settings.fix.field.spriteFrames;
    drawing_->setGearMode(gearModeOf(settings));
    settingsGeneration_ = kernel_.settingsGeneration();
}

Outcome WorldMapProgram::stepState(std::span<const PadSample> samples)
{
    // No record is filled outside Running, so previousFrameRecord gives none until drawing goes
    // on.
    if (state_ != WorldMapProgramState::Running)
        previousValid_ = false;
    switch (state_) {
    case WorldMapProgramState::OpeningFade: stepOpeningFade(samples); return {};
    case WorldMapProgramState::Running: return stepRunning(samples);
    case WorldMapProgramState::FadingToMenu: return stepFadingToMenu(samples);
    case WorldMapProgramState::InMenu: return stepInMenu(samples);
    case WorldMapProgramState::FadingFromMenu: return stepFadingFromMenu(samples);
    }
    return {};
}

// The fades do not call drawFrame, so they step the kernel themselves, once for each sample.
void WorldMapProgram::stepVblanks(std::span<const PadSample> samples)
{
    for (const PadSample& sample : samples)
        kernel_.stepVblank(sample);
}

void WorldMapProgram::stepOpeningFade(std::span<const PadSample> samples)
{
    fade_ = {WorldMapScreenFade::kOverKeptPicture, openingLevel(countdown_), runner_->openingBlend};
    stepVblanks(samples);
    if (--countdown_ == 0) {
        // Buttons pressed during the fade would otherwise still be queued for the first running
        // frame.
        kernel_.pad.clearQueue();
        state_ = WorldMapProgramState::Running;
    }
}

Outcome WorldMapProgram::stepRunning(std::span<const PadSample> samples)
{
    fade_ = {};
    WorldMapState& state = *runner_->state;
    CameraSettings& camera = kernel_.liveSettings().camera;
    // Kept so that the view can be put back below if the frame draws nothing.
    const ViewPose before = settingsView(camera);
    if (!runner_->playsCutscene()) {
        const ViewPose view = before.applyInput(accumulated_);
        storeSettingsView(camera, view);
        drawing_->viewPose = view;
        state.camera.viewTurn = static_cast<s16>(view.turnAngle());
    } else {
        // A cutscene is drawn with the default view; the player's stored view is not changed by
        // it.
        drawing_->viewPose = {};
        state.camera.viewTurn = 0;
    }
    accumulated_ = {};
    state.analogMovement = kernel_.settings().controls.analogMovement;

    // Fills the record not currently shown: -1 and 1 lead to 0, and 0 leads to 1.
    const s32 filled = currentRecord_ == 0 ? 1 : 0;
    CORVATH_CHECK(drawing_->drawFrame(*runner_, samples, drawingMode_, frames_[static_cast<size_t>(filled)]));
    if (WorldMapSound* sound = runner_->sound)
        CORVATH_CHECK(sound->takeFault());
    const bool drewFrame = drawing_->drewFrame != 0;
    if (!drewFrame)
        storeSettingsView(camera, before);
    freeView_ = drewFrame && !runner_->playsCutscene();
    if (drewFrame) {
        // Has to be read before currentRecord_ moves on. At the first frame it is still -1, so
        // there is no previous record; at the second it is 0 and there is one.
        previousValid_ = currentRecord_ != -1;
        currentRecord_ = filled;
    } else {
        previousValid_ = false;
    }

    const WorldMapRequest request = runner_->request;
    switch (request.kind) {
    case WorldMapRequestKind::Field:
    case WorldMapRequestKind::Battle: return handOver(request);
    case WorldMapRequestKind::Menu:
        state_ = WorldMapProgramState::FadingToMenu;
        countdown_ = kToMenuFrames;
        break;
    case WorldMapRequestKind::Restart: status_ = ProgramStatus::RestartConsole; break;
    case WorldMapRequestKind::None: break;
    }
    return {};
}

Outcome WorldMapProgram::stepFadingToMenu(std::span<const PadSample> samples)
{
    fade_ = {WorldMapScreenFade::kOverOwnPicture, toMenuLevel(countdown_), 2};
    stepVblanks(samples);
    if (--countdown_ == 0)
        return openMenu();
    return {};
}

Outcome WorldMapProgram::openMenu()
{
    GameState& game = kernel_.gameState;
    ProgramRequest& request = kernel_.request;
    // The mark is set aside and made Ordinary, so that SaveLoaded found after the Menu can only
    // have been set while it was open. stepInMenu puts the old mark back when no save was loaded.
    savedLoadMark_ = game.entryMode;
    game.entryMode = EntryMode::Ordinary;
    request.menuMode = 0;
    request.arenaToField = false;
    request.menuParameter = 1;

    // With the setting on, holding L2 as the fade ends opens the Menu in mode 1 instead of 0.
    const bool memberChange = kernel_.settings().game.partyChangeAnywhere && kernel_.pad.held().has(GameButton::L2);
    if (memberChange)
        request.menuMode = 1;
    const MenuOrder order{.mode = static_cast<u8>(memberChange ? 1 : 0),
                          .parameter = 1,
                          .byPlayersButton = true,
                          .leaderGearForm = runner_->state->worldMapFlag != 0};
    if (!kernel_.menuFactory)
        return failure(programName(ProgramId::Menu), " (mode 0, parameter 1, from the world map) is not run yet");
    CORVATH_ASSIGN(menu_, kernel_.menuFactory->createMenu(kernel_, order));
    state_ = WorldMapProgramState::InMenu;
    return {};
}

Outcome WorldMapProgram::stepInMenu(std::span<const PadSample> samples)
{
    fade_ = {};
    CORVATH_CHECK(menu_->runFrame(samples));
    const ProgramStatus menuStatus = menu_->status();
    if (menuStatus == ProgramStatus::RestartConsole) {
        status_ = ProgramStatus::RestartConsole;
        return {};
    }
    // StartRequested is how the Menu says it is finished; with any other status left here it
    // simply gets another frame.
    if (menuStatus != ProgramStatus::StartRequested)
        return {};
    menu_.reset();
    if (kernel_.gameState.entryMode == EntryMode::SaveLoaded)
        return leaveForStoredPlace();
    kernel_.gameState.entryMode = savedLoadMark_;
    state_ = WorldMapProgramState::FadingFromMenu;
    countdown_ = kFromMenuFrames;
    return {};
}

Outcome WorldMapProgram::stepFadingFromMenu(std::span<const PadSample> samples)
{
    fade_ = {WorldMapScreenFade::kOverOwnPicture, fromMenuLevel(countdown_), 2};
    stepVblanks(samples);
    if (--countdown_ != 0)
        return {};
    // The state changes first, so play is already Running when the runner takes up again after the
    // Menu.
    state_ = WorldMapProgramState::Running;
    return runner_->returnFromMenu();
}

Outcome WorldMapProgram::leaveForStoredPlace()
{
    if (WorldMapSound* sound = runner_->sound)
        sound->stopAllSongs();
    // The request's kind stays None, so handOver takes its path without battle orders; only the
    // next program is filled in, from the place in the loaded game.
    WorldMapRequest request;
    request.nextProgram = static_cast<u8>(kernel_.gameState.programOfPlace());
    return handOver(request);
}

Outcome WorldMapProgram::handOver(const WorldMapRequest& request)
{
    const std::vector<EncounterRegion>& regions = runner_->scene->encounterRegions;
    const bool battle = request.kind == WorldMapRequestKind::Battle;
    // Tested before the first order is written, so a bad region leaves the kernel's request as it
    // was.
    if (battle && (request.encounterRegion < 0 || request.encounterRegion >= std::ssize(regions)))
        return failure("the world map's battle is set up by encounter region ", request.encounterRegion,
                       ", which its scene lacks");
    ProgramRequest& orders = kernel_.request;
    orders.nextProgram = static_cast<ProgramId>(request.nextProgram);
    orders.fieldHandOver.leaderGearForm = runner_->state->worldMapFlag != 0;
    if (battle) {
        const EncounterRegion& region = regions[request.encounterRegion];
        static_assert(sizeof(orders.battleSetups) == 512);
        // Copies the first 512 bytes of the region, so its battle setups must stay at its start;
        // the assertion above guards the size of the target only.
        std::memcpy(orders.battleSetups.data(), &region, sizeof(orders.battleSetups));
        orders.fieldHandOver.drawnGroup = request.formation;
        // The setup index names a battle prepared, as the Field's hand-over does; no chained battle waits.
        orders.noBattlePrepared = false;
        orders.chainedBattle = 0;
        orders.battleByte = 0;
        orders.battleSoundSource = 1;
        // Comes back through create when the world map is entered after the battle.
        orders.sharedRecord = request.kept;
    }
    status_ = ProgramStatus::StartRequested;
    return {};
}

// The card is updated even when it may not show, so it learns of the change; a fade, cutscene,
// lost player control or waiting request each forbid it.
void WorldMapProgram::updateChapterCard(s32 vblanks)
{
    const WorldMapState& state = *runner_->state;
    const bool mayShow = kernel_.settings().game.chapterCards && state_ == WorldMapProgramState::Running &&
                         status_ == ProgramStatus::KeepRunning && !state.inCutscene && !state.fading &&
                         state.playerControl && !state.menuRequest &&
                         runner_->request.kind == WorldMapRequestKind::None;
    kernel_.chapterCard.update(kernel_.currentChapter(), kernel_.expansionSubtitleStory(), mayShow, vblanks);
}

void WorldMapProgram::addViewInput(const WorldMapViewInput& input)
{
    // Input is dropped, not saved up, while no free view is on screen.
    if (state_ != WorldMapProgramState::Running || !freeView_)
        return;
    accumulated_.turn += input.turn;
    accumulated_.tilt += input.tilt;
    accumulated_.zoom += input.zoom;
    // One reset among several inputs is enough and lasts until the next running frame.
    accumulated_.reset = accumulated_.reset || input.reset;
}

ViewPose WorldMapProgram::viewPose() const
{
    // Includes input not yet spent, so the answer runs ahead of the last drawn frame; otherwise
    // the view of that frame is given, or the default when nothing has been drawn.
    if (state_ == WorldMapProgramState::Running && freeView_)
        return settingsView(kernel_.settings().camera).applyInput(accumulated_);
    if (const RenderFrame* frame = currentFrameRecord())
        return {frame->drawnView.distanceScale, frame->drawnView.pitchOffset, frame->drawnView.yawOffset};
    return {};
}

const RenderFrame* WorldMapProgram::currentFrameRecord() const
{
    return currentRecord_ < 0 ? nullptr : &frames_[static_cast<size_t>(currentRecord_)];
}

const RenderFrame* WorldMapProgram::previousFrameRecord() const
{
    // With two records the other one is 1 - currentRecord_: 0 gives 1, and 1 gives 0.
    return currentRecord_ < 0 || !previousValid_ ? nullptr : &frames_[static_cast<size_t>(1 - currentRecord_)];
}

} // namespace corvath
