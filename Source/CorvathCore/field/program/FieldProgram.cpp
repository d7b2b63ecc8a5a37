/*
 * Runs the field as one of the kernel's programs: it enters a map from the place in the game
 * state, then advances it frame by frame. Each frame goes to the notice if one is up, else to the
 * menu if it is open, else to the field itself. After a field frame the program looks for a notice
 * to show, for a script loop to leave and lastly for a request to take up. A movie and the chapter
 * card are stepped around the field's own frame.
 */
#include "field/FieldProgram.h"

#include "field/ChapterTriggers.h"
#include "field/FieldDiscFiles.h"
#include "field/FieldMovie.h"
#include "field/map/MapArchive.h"
#include "kernel/Kernel.h"
#include "kernel/state/StoryRules.h"

#include <utility>

namespace corvath {

namespace {

constexpr s32 kTitleMap = 490;
// The enumeration counts in bytes and the game state in words of two bytes, hence the half.
constexpr u32 kFieldRunningVariable = static_cast<u32>(FieldVariable::FieldRunning) / 2;
constexpr s32 kNoticeSong = 8;
// Turns a facing into one of eight directions: 1536 >> 9 is 3.
constexpr int kOctantShift = 9;

} // namespace

// The settings are applied before the first map is entered, and a field that fails to start is
// returned as a failure, not as a program.
Result<std::unique_ptr<Program>> createFieldProgram(Kernel& kernel)
{
    CORVATH_TRY(disc, kernel.currentDisc());
    auto program = std::make_unique<FieldProgram>(kernel, disc);
    program->applySettings();
    CORVATH_CHECK(program->startField());
    return program;
}

FieldProgram::FieldProgram(Kernel& kernel, const GameDisc& disc)
    : kernel_(kernel), sound_(kernel.sound), partySpriteFiles_(*disc.image, *disc.fileIndex),
      runner_(kernel, disc, partySpriteFiles_, sound_.links())
{
}

FieldProgram::~FieldProgram() = default;

void FieldProgram::applySettings()
{
    const PlayerSettings& settings = kernel_.settings();
    runner_.applySettings(settings);
    // Remembered so that `runFrame` applies the settings again only when the kernel's count has
    // moved on.
    settingsGeneration_ = kernel_.settingsGeneration();
}

Outcome FieldProgram::startField()
{
    GameState& game = kernel_.gameState;
    ProgramRequest& orders = kernel_.request;
    // The place is spread over the variables first, because `storePlaceForSave` later builds the
    // stored place out of these same variables.
    game.setVariable(kCameraOctantVariable, game.placeFacing() >> kOctantShift);
    game.setVariable(kEntranceVariable, game.placeWord8992());
    // On the first entry the mode is reset before the flags below read it, and no song is
    // requested.
    if (!orders.fieldEntered)
        game.entryMode = EntryMode::Ordinary;
    sound_.setRequestedSong(orders.fieldEntered ? std::optional(game.placeWord8994()) : std::nullopt);
    game.setVariable(kFieldRunningVariable, 1);

    const EntryFlags flags{.entryLoadedFromSave = game.entryMode == EntryMode::AtStart,
                           .entryFade = orders.fieldFlag,
                           .entryBlockInput = true};
    // A counter other than 0 means that the field comes back to a map it handed over, and resumes
    // it.
    CORVATH_CHECK(orders.fieldCounter != 0 ? runner_.enterMapResuming(game.placeMap(), orders.fieldHandOver, flags)
                                           : runner_.enterMapFresh(game.placeMap(), flags));
    // Cleared only once the map has been entered, so the next start is a fresh one unless the
    // counter is set again.
    orders.fieldCounter = orders.arenaReturnCount = 0;
    orders.fieldEntered = true;
    noteMapLoad();
    return {};
}

// Hands the map's battle setups to the request byte by byte. With setups of n bytes, byte n + 3 of
// the block is byte 3 of setup 1. A block that is too short leaves the remaining setups as they
// were.
void FieldProgram::noteMapLoad()
{
    recordMapSerial_ = runner_.mapLoadSerial;
    const Bytes& block = runner_.mapArchive->battleBlock;
    for (size_t at = 0; at < std::min(block.size(), kBattleSetupsSize); ++at)
        kernel_.request.battleSetups[at / sizeof(BattleSetup)][at % sizeof(BattleSetup)] = block[at];
}

s32 FieldProgram::vblanksPerFrame() const
{
    if (notice_)
        return 1;
    return menu_ ? menu_->vblanksPerFrame() : runner_.frameLength();
}

// Exploration speed holds only while the field itself is running: an ending program, a menu,
// movie, notice, pause or fade, the title map and a script looping on itself all bring the normal
// speed back.
SpeedRule FieldProgram::speedRule() const
{
    const FramePhase phase = runner_.framePhase;
    const bool interrupted =
        status_ != ProgramStatus::KeepRunning || menu_ || movie_ || notice_ || selfLoop_.isLeaving();
    const bool halted = phase == FramePhase::Paused || phase == FramePhase::MapPicture || phase == FramePhase::MenuFade;
    const bool atEitherEnd = runner_.state.map.mapNumber12 == kTitleMap || isInScriptSelfLoop(runner_.state);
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
    // The flag is cleared as it is read, so each raising shows one notice. This frame's request is
    // not taken here but waits until `stepNotice` has finished.
    if (std::exchange(runner_.fileReader->noticeFlag, false))
        return showNotice();
    if (selfLoop_.watchSelfLoop(runner_.state, samples, kernel_.pad.exchangeFaceButtons))
        return leaveSelfLoop();
    return takeRequest();
}

Outcome FieldProgram::stepField(std::span<const PadSample> samples)
{
    const s32 vblanks = static_cast<s32>(samples.size());
    // Comes before the field's frame, so that the runner works with the movie frame that belongs
    // to it.
    CORVATH_CHECK(advanceMovie(vblanks));
    CORVATH_CHECK(runFieldFrame(runner_, samples, nullptr));
    applyStartKindFourFixUp(kernel_.gameState);
    // A changed serial means that the frame loaded a map, whose battle setups must replace the
    // last map's.
    if (recordMapSerial_ != runner_.mapLoadSerial)
        noteMapLoad();
    // Stepped before the movie is retired, so in the frame that drops a movie the card still
    // counts it as playing.
    stepChapterCard(vblanks);
    retireMovie();
    return {};
}

Outcome FieldProgram::advanceMovie(s32 vblanks)
{
    if (!movie_)
        return {};
    CORVATH_TRY(frame, advanceFieldMovie(*movie_, vblanks));
    runner_.movieFrame = static_cast<s32>(frame);
    return {};
}

// At its end the movie is only asked to stop. It is dropped in a later frame, once the runner has
// left that state and no longer requests a movie.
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
    // A chapter is marked as pending even when the card may not show yet, as during a fade or
    // beside another request. The card is updated in every field frame, allowed or not.
    if (wanted)
        markPendingChapter(kernel_.chapterCard, state, chapter);
    const bool allowed = wanted && runner_.framePhase == FramePhase::Ordinary && asked == FieldRequestKind::None;
    kernel_.chapterCard.update(chapter, 0, allowed, vblanks);
}

Outcome FieldProgram::showNotice()
{
    // Read first, so that a missing picture leaves the music alone.
    CORVATH_TRY(picture, readTranslationNotice(runner_.disc, runner_.fileIndex));
    CORVATH_CHECK(sound_.restartSong(kNoticeSong));
    notice_ = std::make_unique<BootNotice>(std::move(picture));
    return {};
}

Outcome FieldProgram::stepNotice(std::span<const PadSample> samples)
{
    // No field frame runs under the notice, so the kernel is fed the pad samples here; otherwise
    // the held buttons tested below would not change.
    for (const PadSample& sample : samples)
        kernel_.stepVblank(sample);
    if (notice_->step(kernel_.pad.held()))
        return {};
    notice_.reset();
    return takeRequest();
}

} // namespace corvath
