// What the Field program does with the requests that its field raises.
#include "field/FieldMovie.h"
#include "fielddraw/FieldBootData.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/Kernel.h"

namespace corvath {

namespace {

/// In a battle setup's second byte: battles that the story stages, which start at normal speed.
constexpr u8 kStagedBattle = 0xA0;
constexpr u8 kClearedGameMenuMode = 16;

} // namespace

// Acts on the runner's current request, departures first. It can see the same request on many
// frames, and a movie's stays set while it plays, so the check on movie_ keeps it from being
// started over.
Outcome FieldProgram::takeRequest()
{
    const FieldRequest& request = runner_.request;
    if (request.isDeparture())
        return handOver(request);
    if (request.kind == FieldRequestKind::Menu)
        return startMenu(request.menu);
    if (request.kind == FieldRequestKind::Movie && !movie_)
        return startMovie(request.movie);
    if (request.kind == FieldRequestKind::RestartConsole)
        status_ = ProgramStatus::RestartConsole;
    return {};
}

Outcome FieldProgram::handOver(const FieldRequest& request)
{
    ProgramRequest& orders = kernel_.request;
    // Made for every departure, but startField uses it only when fieldCounter is not zero.
    orders.fieldHandOver = runner_.makeReturnRecord();
    orders.battleParameters = runner_.lights.lightRecord;
    orders.fieldFlag = false;
    orders.nextProgram = request.nextProgram;

    switch (request.kind) {
    case FieldRequestKind::Battle: CORVATH_CHECK(handOverToBattle(request.battle)); break;
    case FieldRequestKind::WorldMap: CORVATH_CHECK(sound_.restoreSharedBank()); break;
    case FieldRequestKind::Arena:
        orders.arenaSetup = request.arenaSetup;
        orders.arenaToField = false;
        // Makes the next startField resume this map, which then sets both counters back to zero.
        ++orders.fieldCounter;
        ++orders.arenaReturnCount;
        break;
    default:
        sound_.stopSong();
        // A departure of this kind does not come back, so the next field is entered fresh.
        orders.fieldCounter = orders.arenaReturnCount = 0;
        if (request.newGame)
            CORVATH_CHECK(kernel_.startNewGame());
        break;
    }
    sound_.releaseEffects();
    status_ = ProgramStatus::StartRequested;
    return {};
}

Outcome FieldProgram::handOverToBattle(const BattleOrder& order)
{
    ProgramRequest& orders = kernel_.request;
    orders.battleByte = order.battleByte;
    orders.noBattlePrepared = false;
    orders.chainedBattle = 0;
    // The index picks from the setups that noteMapLoad copied. If there is none at that index, the
    // battle speed is left alone.
    const std::optional<BattleSetup> setup = orders.battleSetupAt(order.setupIndex);
    // Either bit of the mask is enough: a second byte of 0x20 or 0x80 sets normal speed, 0x40 does
    // not. Battles with their own song, which are the randomly drawn ones, skip the test.
    if (!order.ownSong && setup && ((*setup)[1] & kStagedBattle))
        kernel_.liveSettings().game.battleSpeed = BattleSpeed::Normal;
    // Without this the field would be entered fresh after the battle, as it is for a battle that
    // leads on to another map.
    if (order.comesBack)
        ++orders.fieldCounter;
    return order.ownSong ? sound_.interruptWith(order.song) : Outcome();
}

Outcome FieldProgram::startMovie(const FieldMovieRequest& request)
{
    CORVATH_ASSIGN(movie_, startFieldMovie(kernel_, request, kernel_.fieldData->movieCues));
    // Forgets the last movie's frame number. If the new movie began on the same number, its first
    // picture would be taken for one already uploaded.
    uploadedMovieFrame_.reset();
    uploadMovieFrame();
    return {};
}

Outcome FieldProgram::startMenu(const MenuOrder& order)
{
    ProgramRequest& orders = kernel_.request;
    // Reset before the Menu opens, so that a SaveLoaded found by resumeAfterMenu must have been
    // set while the Menu was up.
    kernel_.gameState.entryMode = EntryMode::Ordinary;
    orders.menuMode = order.mode;
    orders.arenaToField = false;
    orders.battleParameters = runner_.lights.lightRecord;
    orders.menuParameter = order.parameter;
    if (!kernel_.menuFactory)
        return failure(programName(ProgramId::Menu), " (mode ", u32{order.mode}, ", parameter ", u32{order.parameter},
                       order.byPlayersButton ? ", the player's button" : "", ") is not run yet");
    CORVATH_ASSIGN(menu_, kernel_.menuFactory->createMenu(kernel_, order));
    return {};
}

// Runs the Menu for one frame. When it ends normally the field resumes, unless leaveSelfLoop
// opened it; then, as when the Menu itself asks for it, the console restarts.
Outcome FieldProgram::stepMenu(std::span<const PadSample> samples)
{
    CORVATH_CHECK(menu_->runFrame(samples));
    // Copied out because menu_ may be destroyed before the status is last used.
    const ProgramStatus menuStatus = menu_->status();
    if (menuStatus == ProgramStatus::KeepRunning)
        return {};
    if (menuStatus != ProgramStatus::RestartConsole) {
        menu_.reset();
        if (!restartAfterMenu_)
            return resumeAfterMenu();
    }
    status_ = ProgramStatus::RestartConsole;
    return {};
}

Outcome FieldProgram::resumeAfterMenu()
{
    const ProgramRequest& orders = kernel_.request;
    const GameState& game = kernel_.gameState;
    // The request counts discs from 0 and the runner from 1, so index 0 becomes disc 1.
    runner_.setDiscNumber(static_cast<u8>(orders.discIndex + 1));
    // Takes back the record that startMenu lent to the request, with whatever changed in it
    // meanwhile.
    runner_.takeLightRecord(orders.battleParameters);

    const bool saveLoaded = game.entryMode == EntryMode::SaveLoaded;
    if (saveLoaded) {
        // The chapter that the loaded game stands in has been seen, and a card that the game before the load still
        // showed (the start screen's new game shows its first chapter's) belongs to that game and goes with it.
        ChapterCard& card = kernel_.chapterCard;
        card.highestChapter = kernel_.currentChapter();
        card.highestSubtitle = kernel_.expansionSubtitleStory();
        card.pendingChapter = card.showingChapter = card.showingSubtitle = card.shownFor = 0;
    }
    CORVATH_CHECK(runner_.resumeAfterMenu(game.entryMode));
    // The title map's own script goes on to a game that its Load screen has loaded.
    if (saveLoaded && orders.menuMode != static_cast<u8>(RequestedMenu::LoadGame))
        return handOver({.kind = FieldRequestKind::Program, .nextProgram = game.programOfPlace()});
    // stepMenu returns straight out of runFrame, so the request has to be looked at here to be
    // acted on in this frame.
    return takeRequest();
}

Outcome FieldProgram::leaveSelfLoop()
{
    kernel_.gameState.applyStoryRestart();
    // Tells stepMenu to restart the console instead of resuming a field whose script has come to
    // its end.
    restartAfterMenu_ = true;
    return startMenu({.mode = kClearedGameMenuMode});
}

} // namespace corvath
