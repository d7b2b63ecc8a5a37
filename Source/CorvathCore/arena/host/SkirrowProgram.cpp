/*
 * Starts a visit to the arena and answers for its state afterwards. `start` checks the request and
 * the boot's data, then `startVisit` builds the sound, the arena and the renderer in that order
 * and hands over to one of two ways in. A script visit opens the menus with the portraits of every
 * gear; a one-match visit loads its two gears at once and begins with the versus screen or the
 * bout. The saved word and record in the game state are read on the way, and a first visit through
 * the menus writes its own starting choices there.
 */
#include "arena/host/SkirrowProgram.h"

#include "arena/bout/SkirrowComputerPlayer.h"
#include "arena/data/SkirrowData.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/host/SkirrowArenaFlags.h"
#include "arena/menus/SkirrowMenuFrames.h"
#include "arena/menus/SkirrowTutorial.h"
#include "arena/sound/SkirrowSound.h"
#include "arena/state/SkirrowArena.h"
#include "disc/image/DiscImage.h"
#include "disc/overlays/ModFiles.h"
#include "kernel/Kernel.h"
#include "sound/GameSound.h"
#include "sound/music/FieldSongPlayer.h"
#include "text/TextAssets.h"

namespace corvath {

namespace {

/// Its stage is the other arena.
constexpr u8 kOtherStageGear = 5;
/// Offered once every opponent has been beaten.
constexpr u8 kLastOpponent = 22;
// Frames the versus screen stays up once it is done.
constexpr s32 kVersusCountdown = 4;
/// The kernel's 32 text colours, where the font's palette words 0x3FD4 and 0x3FD5 find them.
constexpr VramRect kTextColoursRect{320, 255, 32, 1};

/// What the arena's uploads are recorded as, which texture packs sort their replacements by. They are the arena's
/// own and differ from the field's: a match's gear textures and portraits count with the menus and the HUD.
constexpr SourceKind kArenaDefaultKind = SourceKind::Model;
constexpr SourceKind kArenaPicturesKind = SourceKind::Scenery;
constexpr SourceKind kColourRowsKind = SourceKind::Text;

// Null when there is no sound, no song player or no song playing, so callers must accept having no
// song.
SongPlayer* fieldSong(const Kernel& kernel)
{
    const FieldSongPlayer* songs = kernel.sound ? kernel.sound->songPlayer() : nullptr;
    return songs && songs->playing() ? songs->current() : nullptr;
}

// Falls back to the game's own rules without a disc, without mod files, or for a mode other than 1
// and 2. A mode of 3 is therefore never cast into `SkirrowRules`.
SkirrowRules rulesOf(const Kernel& kernel)
{
    const Result<GameDisc> disc = kernel.currentDisc();
    if (disc.failed() || !disc.value().image->modFiles)
        return SkirrowRules::Game;
    const u8 mode = disc.value().image->modFiles->options.arenaMode;
    return mode == 1 || mode == 2 ? static_cast<SkirrowRules>(mode) : SkirrowRules::Game;
}

// The context points into the kernel's assets and names, so the kernel must outlive the program
// that keeps it.
TextContext textContextOf(const Kernel& kernel)
{
    const GameSettings& game = kernel.settings().game;
    return {.font = &kernel.textAssets.font,
            .nameTables = &kernel.textAssets.nameTables,
            .nameProvider = &kernel.names,
            .textSpeed = game.textSpeed,
            .autoAdvance = game.autoAdvance,
            .messageLog = kernel.messageLog};
}

} // namespace

Result<std::unique_ptr<Program>> createSkirrowProgram(Kernel& kernel)
{
    CORVATH_TRY(program, SkirrowProgram::start(kernel));
    return std::unique_ptr<Program>(std::move(program));
}

Result<std::unique_ptr<SkirrowProgram>> SkirrowProgram::start(Kernel& kernel)
{
    SkirrowMatchRequest request = SkirrowMatchRequest::fromBytes(kernel.request.arenaSetup);
    CORVATH_CHECK(checkSkirrowMatchRequest(request));
    // `startVisit` dereferences this data without asking again, so its absence has to end the
    // start here.
    if (!kernel.skirrowData)
        return failure(programName(ProgramId::Arena), " has no data from the boot");
    auto program = std::make_unique<SkirrowProgram>(kernel);
    CORVATH_CHECK(program->startVisit(request));
    return program;
}

// Leaves the arena and the renderer null. Only `start` goes on to `startVisit`, and `arena()` and
// `renderer()` may not be called before that has built them.
SkirrowProgram::SkirrowProgram(Kernel& kernel) : kernel_(kernel), text_(textContextOf(kernel))
{
    vram_.defaultSourceKind = kArenaDefaultKind;
}

// Defined here because the header only declares the arena, sound and renderer types, and
// `unique_ptr` needs them complete to destroy them.
SkirrowProgram::~SkirrowProgram() = default;

Outcome SkirrowProgram::startVisit(const SkirrowMatchRequest& request)
{
    const SkirrowData& data = *kernel_.skirrowData;
    // Without a sound core the visit goes on silently, and the arena is given a null sound.
    if (SoundCore* core = kernel_.soundCore()) {
        sound_ = std::make_unique<SkirrowSound>(*core, data.effects, fieldSong(kernel_));
        if (!sound_->effectsRegistered())
            return failure("the sound driver has no room for the arena's effects");
    }
    arena_ = std::make_unique<SkirrowArena>(data, kernel_.randomSeed, sound_.get());
    arena_->resetComputerPlayer = initSkirrowAi;
    arena_->seedDebrisSizes();
    arena_->seedWakeDropSizes();
    // This must come before the record is read below, because it may set the saved record back to
    // 0.
    copySettings(request);
    arena_->textContext = &text_;
    arena_->messages = &data.messages.table;
    arena_->bout.opponentsBeaten = kernel_.gameState.arenaRecord();
    arena_->bout.allBeaten = readSkirrowFlags(kernel_.gameState.arenaFlags()).allBeaten;
    writePictures();
    // The renderer has to exist before either way in, since loading a match's gears fills its draw
    // lists.
    renderer_ = std::make_unique<SkirrowRenderer>(data.drawingTables, data.pictures, data.heightfield,
                                                  data.program.arctangents);

    SkirrowMatchRequest orders = request;
    if (request.mode == SkirrowMatchRequest::kScriptMode)
        return startScriptVisit();
    return startOneMatch(orders);
}

// Fills the match's settings from three places: the fixes and rules chosen for the game, the
// request, and the saved word. Both vibrations stay off while the saved word is not valid.
void SkirrowProgram::copySettings(const SkirrowMatchRequest& request)
{
    SkirrowMatchSettings& match = arena_->match;
    const ArenaFixes& fixes = kernel_.settings().fix.arena;
    match.rangedMovesByOwnState = fixes.rangedMovesByOwnState;
    match.practiceComputerAtStyleLevel = fixes.practiceComputerAtStyleLevel;
    match.practiceFrameRateAsLabelled = fixes.practiceFrameRateAsLabelled;
    match.rules = rulesOf(kernel_);
    match.winsNeeded = request.winsNeeded;
    match.computerLevel = request.computerLevel;

    GameState& game = kernel_.gameState;
    const u32 flags = game.arenaFlags();
    match.vibration = skirrowFlagsValid(flags) ? readSkirrowFlags(flags).vibration : std::array<bool, 2>{};
    // Script mode and an edge-rule match both prepare the saved word, but only script mode takes
    // its wins and level from it; the edge-rule match keeps the request's.
    if (request.mode != 0) {
        SkirrowSavedChoices saved;
        // `saved` keeps its defaults here, two wins and level 0, which are the same choices the
        // new word holds.
        if (!skirrowFlagsValid(flags)) {
            game.setArenaFlags(firstSkirrowFlags(flags));
            match.vibration = {};
        } else {
            // After a full set of wins the record starts again from 0. The all-beaten bit is not
            // touched, so `startVisit` still finds it set.
            if (readSkirrowFlags(flags).allBeaten)
                game.setArenaRecord(0);
            saved = readSkirrowFlags(flags);
        }
        if (request.mode == SkirrowMatchRequest::kScriptMode) {
            match.winsNeeded = saved.winsNeeded;
            match.computerLevel = saved.computerLevel;
        }
    }
    match.edgeRule = request.mode == SkirrowMatchRequest::kEdgeRuleMatch;
}

void SkirrowProgram::writePictures()
{
    const SkirrowData& data = *kernel_.skirrowData;
    {
        // The inner scope ends this source kind before the colour rows are written under theirs.
        const ScopedSourceKind kind(vram_, kArenaPicturesKind);
        for (const VramImage& image : data.pictures.uploads)
            vram_.writeImage(image);
    }
    const ScopedSourceKind kind(vram_, kColourRowsKind);
    vram_.writeImage(makeSkirrowPaletteImage(data.drawingTables));
    vram_.writeImage(makeSkirrowRampImage(data.drawingTables));
    // The captions and the lesson windows show their two planes through these.
    const TextCluts& colours = kernel_.textAssets.textCluts;
    vram_.writeImage({.rect = kTextColoursRect, .pixels = std::vector<u16>(colours.begin(), colours.end())});
}

Outcome SkirrowProgram::startOneMatch(SkirrowMatchRequest& request)
{
    // Clears the mode in the kernel's request only. `copySettings` has already taken the edge rule
    // from it.
    kernel_.request.arenaSetup[0] = 0;
    matchGears_ = {request.gear0, request.gear1};
    arena_->resetFlames();
    SkirrowMatchSettings& match = arena_->match;
    // `checkSkirrowMatchRequest` has let through kinds 0 to 2 only, so one of these cases is
    // always taken.
    switch (static_cast<SkirrowRequestKind>(request.matchKind)) {
    case SkirrowRequestKind::Practice:
        match.kind = SkirrowMatchKind::Practice;
        match.computerControlled = {false, true};
        break;
    case SkirrowRequestKind::VersusComputer:
        match.kind = SkirrowMatchKind::PlayerVersusComputer;
        match.computerControlled = {false, true};
        // The second side is the computer's gear, and it alone decides the stage.
        arena_->bout.stageVariant = request.gear1 == kOtherStageGear ? 1 : 0;
        versusComputer_ = true;
        break;
    case SkirrowRequestKind::Tutorial:
        match.kind = SkirrowMatchKind::Tutorial;
        match.computerControlled = {false, false};
        startTutorial(*arena_);
        break;
    }
    // The gears are loaded after `copySettings` has set the match's rules, under which `setGear`
    // checks their hit points.
    CORVATH_CHECK(loadSkirrowMatchGears());
    // Only a match against the computer has a versus screen. The others go to the bout phase,
    // where the first frame calls `enterBout`.
    if (!versusComputer_) {
        arena_->stopFlames();
        phase_ = SkirrowProgramPhase::Bout;
        return {};
    }
    CORVATH_TRY(disc, kernel_.currentDisc());
    CORVATH_TRY(portraits, readSkirrowPortraits(*disc.image, *disc.fileIndex, matchGears_));
    const ScopedSourceKind kind(vram_, kSkirrowMatchGearKind);
    for (const VramImage& image : portraits)
        vram_.writeImage(image);
    phase_ = SkirrowProgramPhase::Presentation;
    countdown_ = kVersusCountdown;
    return {};
}

// Prepares the menus: the gears on offer follow from the story variable, and the portraits are
// read once here and kept, so that they can be written to the VRAM again whenever the arena asks.
// No match gear is loaded until the menus request a bout.
Outcome SkirrowProgram::startScriptVisit()
{
    scriptMode_ = true;
    SkirrowArena& arena = *arena_;
    arena.match.scriptMode = true;
    arena.match.computerControlled[0] = true;
    const GameState& game = kernel_.gameState;
    CORVATH_ASSIGN(arena.offeredGears, selectableGears(arena.data.gearTable, game.variable(kStoryVariable)));
    // The mark beside the list keeps the last opponent from being added twice.
    if (arena.bout.allBeaten && !arena.gear22Added) {
        arena.offeredGears.push_back(kLastOpponent);
        arena.gear22Added = true;
    }
    CORVATH_TRY(disc, kernel_.currentDisc());
    std::array<u8, kSkirrowGearCount> everyGear{};
    for (size_t gear = 0; gear < everyGear.size(); ++gear)
        everyGear[gear] = static_cast<u8>(gear);
    CORVATH_ASSIGN(portraits_, readSkirrowPortraits(*disc.image, *disc.fileIndex, everyGear));
    // Nothing in the arena asks for them first, and the gear chooser shows them from its first frame.
    arena.requests.portraitsAgain = true;
    resetSkirrowMenus(arena);
    arena.vblankCounter = game.frameCounter;
    phase_ = SkirrowProgramPhase::Menus;
    // One vblank until `menusFrame` takes over the arena's own frame length.
    frameLength_ = 1;
    return {};
}

bool SkirrowProgram::readsSecondPort() const
{
    const SkirrowMatchSettings& match = arena_->match;
    return match.kind == SkirrowMatchKind::PlayerVersusPlayer ||
           (match.kind == SkirrowMatchKind::Practice &&
            match.practiceBehaviour == static_cast<u8>(PracticeBehaviour::Controller2));
}

const SkirrowRenderer& SkirrowProgram::renderer() const
{
    return *renderer_;
}

const SkirrowFrameRecord* SkirrowProgram::newerRecord() const
{
    return newer_ < 0 ? nullptr : &records_[static_cast<size_t>(newer_)];
}

// After the first picture this is no longer null, yet the record it returns has not been drawn
// into. `continuous()` is false then, so ask it before using the two records together.
const SkirrowFrameRecord* SkirrowProgram::olderRecord() const
{
    return newer_ < 0 ? nullptr : &records_[static_cast<size_t>(1 - newer_)];
}

} // namespace corvath
