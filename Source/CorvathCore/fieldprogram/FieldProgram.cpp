/*
 * Starts the field on a map and then runs it frame by frame. After creation, each runFrame call
 * goes to the notice if one is up, otherwise to the Menu, and otherwise to the field itself. A
 * field frame advances the movie, draws, and keeps the map data and chapter card up to date; then
 * the runner's request is looked at, which can open the Menu or a movie or end the program. The
 * kernel's request block and game state carry what passes between programs, so startField reads
 * what an earlier departure wrote there.
 */
#include "fieldprogram/FieldProgram.h"

#include "field/ChapterTriggers.h"
#include "field/FieldDiscFiles.h"
#include "field/FieldMovie.h"
#include "field/map/MapArchive.h"
#include "fielddraw/FieldBootData.h"
#include "fieldrunner/DueChecks.h"
#include "kernel/Kernel.h"
#include "kernel/ProgramRequest.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/state/StoryRules.h"

#include <utility>

namespace corvath {

namespace {

constexpr u32 kFieldRunningVariable = static_cast<u32>(FieldVariable::FieldRunning) / 2;
constexpr s32 kNoticeSong = 8;

} // namespace

Result<std::unique_ptr<Program>> createFieldProgram(Kernel& kernel)
{
    CORVATH_TRY(disc, kernel.currentDisc());
    CORVATH_TRY(scene, buildFieldScene(kernel.fieldData->drawingTables, *disc.image, *disc.fileIndex));
    auto program = std::make_unique<FieldProgram>(kernel, disc, std::move(scene));
    // The settings go in before startField, so that the runner and the scene already have them
    // when the map is entered and its scenery built.
    program->applySettings();
    CORVATH_CHECK(program->startField());
    return program;
}

// Members are initialised in the order of their declaration, and runner_ is built from
// partySpriteFiles_ and the links of sound_, so both have to stay declared before it.
FieldProgram::FieldProgram(Kernel& kernel, const GameDisc& disc, FieldSceneState scene)
    : kernel_(kernel), sound_(kernel.sound), partySpriteFiles_(*disc.image, *disc.fileIndex),
      runner_(kernel, disc, partySpriteFiles_, sound_.links()), scene_(std::move(scene)),
      view_(kernel.liveSettings().camera)
{
}

// Defined here because the header only forward-declares FieldMovie, and the unique_ptr that holds
// one needs the full type to delete it.
FieldProgram::~FieldProgram() = default;

void FieldProgram::applySettings()
{
    const PlayerSettings& settings = kernel_.settings();
    runner_.applySettings(settings);
    culling_ = settings.field.culling;
    scene_.setDetailedPilots(settings.field.detailedPilots);
    scene_.setGearMode(settings.field.gearModels, &kernel_.notices);
    // runFrame compares this with the kernel's number and applies the settings again when they
    // differ; unless it is stored here, that would happen on every frame.
    settingsGeneration_ = kernel_.settingsGeneration();
}

Outcome FieldProgram::startField()
{
    GameState& game = kernel_.gameState;
    ProgramRequest& orders = kernel_.request;
    game.setVariable(kCameraOctantVariable, game.placeFacing() >> kOctantShift);
    game.setVariable(kEntranceVariable, game.placeWord8992());
    if (!orders.fieldEntered)
        game.entryMode = EntryMode::Ordinary;
    // The place holds a song to go back to only if a field was entered before; the first entry
    // asks for none.
    sound_.setRequestedSong(orders.fieldEntered ? std::optional(game.placeWord8994()) : std::nullopt);
    game.setVariable(kFieldRunningVariable, 1);

    // AtStart can only be seen here if a field was entered before, because the reset above has
    // made any other entry Ordinary.
    const EntryFlags flags{.entryLoadedFromSave = game.entryMode == EntryMode::AtStart,
                           .entryFade = orders.fieldFlag,
                           .entryBlockInput = true};
    // The counter is raised by departures that come back, a battle or the arena. Any value but
    // zero resumes the map from the record that handOver left; zero enters it fresh.
    CORVATH_CHECK(orders.fieldCounter != 0 ? runner_.enterMapResuming(game.placeMap(), orders.fieldHandOver, flags)
                                           : runner_.enterMapFresh(game.placeMap(), flags));
    // Cleared only once the choice above has read it, or the next entry would resume from an old
    // record.
    orders.fieldCounter = orders.arenaReturnCount = 0;
    CORVATH_CHECK(scene_.buildScenery(runner_));
    orders.fieldEntered = true;
    noteMapLoad();
    return {};
}

// Marks the current map load as dealt with and copies the map's battle setups into the kernel's
// request, where handOverToBattle looks them up.
void FieldProgram::noteMapLoad()
{
    recordMapSerial_ = runner_.mapLoadSerial;
    const Bytes& block = runner_.mapArchive->battleBlock;
    // The block is flat bytes: with setups of n bytes, byte n + 1 lands in byte 1 of setup 1. A
    // longer block is cut at kBattleSetupsSize, and a shorter one leaves the remaining setups as
    // they were.
    for (size_t at = 0; at < std::min(block.size(), kBattleSetupsSize); ++at)
        kernel_.request.battleSetups[at / sizeof(BattleSetup)][at % sizeof(BattleSetup)] = block[at];
}

// Keeps the same precedence as runFrame, so the frame length belongs to whatever will take the
// samples.
s32 FieldProgram::vblanksPerFrame() const
{
    if (notice_)
        return 1;
    return menu_ ? menu_->vblanksPerFrame() : runner_.frameLength();
}

SpeedRule FieldProgram::speedRule() const
{
    const FramePhase phase = runner_.framePhase;
    const bool interrupted =
        status_ != ProgramStatus::KeepRunning || menu_ || movie_ || notice_ || selfLoop_.isLeaving();
    const bool halted = phase == FramePhase::Paused || phase == FramePhase::MapPicture || phase == FramePhase::MenuFade;
    const bool atEitherEnd = runner_.state.map.mapNumber12 == kGameOverMap || isInScriptSelfLoop(runner_.state);
    return interrupted || halted || atEitherEnd ? SpeedRule::Normal : SpeedRule::Exploration;
}

Outcome FieldProgram::runFrame(std::span<const PadSample> samples)
{
    if (status_ != ProgramStatus::KeepRunning)
        return failure(programName(ProgramId::Field), " has ended");
    if (settingsGeneration_ != kernel_.settingsGeneration())
        applySettings();
    if (notice_)
        return stepNotice(samples);
    if (menu_)
        return stepMenu(samples);

    CORVATH_CHECK(stepField(samples));
    // The exchange clears the flag, so the notice comes up once for each time it is raised. This
    // frame's request is not lost: stepNotice takes it when the notice is over.
    if (std::exchange(runner_.fileReader->noticeFlag, false))
        return showNotice();
    if (selfLoop_.watchSelfLoop(runner_.state, samples, kernel_.pad.exchangeFaceButtons))
        return leaveSelfLoop();
    return takeRequest();
}

Outcome FieldProgram::stepField(std::span<const PadSample> samples)
{
    const s32 vblanks = static_cast<s32>(samples.size());
    // The movie moves on before the drawing, so the picture uses this frame's texture.
    CORVATH_CHECK(advanceMovie(vblanks));
    CORVATH_CHECK(drawFrame(samples));
    applyStartKindFourFixUp(kernel_.gameState);
    if (recordMapSerial_ != runner_.mapLoadSerial)
        noteMapLoad();
    stepChapterCard(vblanks);
    retireMovie();
    return {};
}

Outcome FieldProgram::drawFrame(std::span<const PadSample> samples)
{
    runner_.viewAngle = view_.turnAngle();
    runner_.state.projection.wideView = wideView_;
    // The two records take turns. With framesDrawn_ at 4 this frame fills slot 0; after the
    // increment record(1) is slot (5 - 1) % 2 = 0, and record(2) is slot 1.
    CORVATH_CHECK(drawField(scene_, runner_, samples, culling_, frameRecords_[framesDrawn_ % 2], &view_));
    ++framesDrawn_;
    // Has to be worked out before stepField calls noteMapLoad. On the frame that loads a map the
    // serials still differ, so previousFrameRecord gives null instead of a frame of the old map.
    previousValid_ = recordMapSerial_ == runner_.mapLoadSerial;
    runner_.state.projection.viewBlock = view_.view().geometry.camera;
    runner_.state.projection.viewReady = true;
    return {};
}

void FieldProgram::addViewInput(const FieldViewInput& input)
{
    if (!menu_ && !movie_ && !notice_)
        view_.addInput(input);
}

/// A movie that plays inside the scene is a texture of it, which has one place for even frames and one for odd.
void FieldProgram::uploadMovieFrame()
{
    const FieldRequest& request = runner_.request;
    const MdecPicture* picture = movie_->stream().picture().get();
    const s32 frame = static_cast<s32>(movie_->stream().frameNumber());
    // The exchange stands last so that a frame number is noted only when its picture is there to
    // upload; a frame without one is tried again on the next call.
    if (request.movieMode != MovieMode::InScene || !picture || std::exchange(uploadedMovieFrame_, frame) == frame)
        return;
    // The placement holds two x, y pairs: frame 6 reads elements 0 and 1, frame 7 reads elements 2
    // and 3.
    const u16* place = &request.movie.placement[2 * (frame & 1)];
    VramImage image{VramRect::of(place[0], place[1], picture->width, picture->height)};
    image.pixels.resize(image.rect.area());
    picture->toPixels15(image.pixels);
    runner_.state.vramRequests.noteWrite(scene_.uploadMovieFrame(std::move(image), wrap16(request.movie.height)));
}

Outcome FieldProgram::advanceMovie(s32 vblanks)
{
    if (!movie_)
        return {};
    CORVATH_TRY(frame, advanceFieldMovie(*movie_, vblanks));
    runner_.movieFrame = static_cast<s32>(frame);
    uploadMovieFrame();
    return {};
}

// A movie ends in two steps: at MovieEnd it is asked to stop, and it is destroyed once the request
// is no longer for a movie. Dropping it earlier would let takeRequest start the same movie again.
void FieldProgram::retireMovie()
{
    if (movie_ && runner_.frameState == FrameState::MovieEnd)
        movie_->requestStop();
    else if (runner_.request.kind != FieldRequestKind::Movie)
        movie_.reset();
}

void FieldProgram::stepChapterCard(s32 vblanks)
{
    const FieldState& state = runner_.state;
    const s32 chapter = kernel_.chapters.chapterAt(state.variables[FieldVariable::Accumulator]);
    const FieldRequestKind asked = runner_.request.kind;
    const bool wanted = kernel_.settings().game.chapterCards && state.departures.mapSettled && !movie_ &&
                        asked != FieldRequestKind::Movie;
    if (wanted)
        markPendingChapter(kernel_.chapterCard, state, chapter);
    // A Menu that is asked for is a request too, from the script's asking to the end of the fade back: a map that
    // opens the Menu as it is entered (the start screen's) would otherwise show its card over the fade to it. The
    // script that waits for the Menu goes on a frame after the fade, and a map that it then leaves (the start screen
    // left idle for its movie) would otherwise show the card over that fade, and again as the field comes back.
    const bool menuJustOver = std::exchange(lastFramePhase_, runner_.framePhase) == FramePhase::MenuFade;
    // menuJustOver is worked out beforehand because its exchange has to run on every call; inside
    // this chain it would be skipped whenever an earlier term is false.
    const bool allowed = wanted && runner_.framePhase == FramePhase::Ordinary && asked == FieldRequestKind::None &&
                         !state.menu.requested() && !menuJustOver && !isDepartureAskedFor(state);
    kernel_.chapterCard.update(chapter, kernel_.subtitleStoryAt(state.variables[FieldVariable::Accumulator]), allowed,
                               vblanks);
}

Outcome FieldProgram::showNotice()
{
    CORVATH_TRY(picture, readTranslationNotice(runner_.disc, runner_.fileIndex));
    CORVATH_CHECK(sound_.restartSong(kNoticeSong));
    notice_ = std::make_unique<BootNotice>(std::move(picture));
    return {};
}

Outcome FieldProgram::stepNotice(std::span<const PadSample> samples)
{
    // The kernel gets every vblank's sample first, so the held buttons read below are those after
    // the last one.
    for (const PadSample& sample : samples)
        kernel_.stepVblank(sample);
    // It goes on the frame that its count reaches the end of its fade, not one frame after.
    notice_->step(kernel_.pad.held());
    if (!notice_->hasRunOut())
        return {};
    notice_.reset();
    return takeRequest();
}

} // namespace corvath
