/*
 * Sets up the runner, spreads the player's settings over the map's state, and hands requests to
 * the host. Settings are kept in the runner and copied out by applyOptions, so a changed option
 * reaches the field only through that call. A request puts the frame driver into WaitingForHost; a
 * departure that will come back takes a snapshot first, which makeReturnRecord later passes on.
 */
#include "fieldrunner/FieldRunner.h"

#include "field/FieldDiscFiles.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "field/sprites/FieldSpriteSystem.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldrunner/Departure.h"
#include "fieldrunner/FieldBattleSnapshot.h"
#include "kernel/Kernel.h"

namespace corvath {

namespace {

/// The setting counts tenths of a second.
constexpr s32 kVblanksPerDoorPauseStep = 6;

} // namespace

FieldRunner::FieldRunner(Kernel& hostKernel, const GameDisc& gameDisc, PartySpriteFiles& partySprites,
                         FieldSoundLinks soundLinks)
    : kernel(hostKernel), disc(*gameDisc.image), fileIndex(*gameDisc.fileIndex), partySpriteFiles(partySprites),
      sound(soundLinks), fileReader(std::make_unique<FieldDiscFiles>(disc, fileIndex))
{
    // The request counts discs from zero and the options from one, so index 0 becomes disc 1. It
    // is set before applySettings, which copies the options into the state.
    options.discNumber = static_cast<u8>(kernel.request.discIndex + 1);
    applySettings(kernel.settings());
}

// Defined here because the header only declares some of the types held by unique_ptr, and deleting
// them needs their full definitions.
FieldRunner::~FieldRunner() = default;

void FieldRunner::applySettings(const PlayerSettings& settings)
{
    options.fixes = settings.fix.field;
    options.encounterBalance = settings.balance.encounters;
    options.alwaysRun = settings.controls.alwaysRun;
    options.analogMovement = settings.controls.analogMovement;
    options.walkIntoDoors = settings.controls.walkIntoDoors;
    // A setting of 5, half a second, gives 30 vertical blanks.
    doorPause = settings.controls.doorPause * kVblanksPerDoorPauseStep;
    partyChangeAnywhere = settings.game.partyChangeAnywhere;
    textSpeed = settings.game.textSpeed;
    autoAdvance = settings.game.autoAdvance;
    applyOptions();
}

void FieldRunner::setDiscNumber(u8 number)
{
    options.discNumber = number;
    applyOptions();
}

// The text context receives pointers into the kernel, which therefore has to outlive the state.
// The sprite system may still be null, and is then passed over.
void FieldRunner::applyOptions()
{
    state.options = options;
    TextContext& text = state.messageWindows->textContext;
    text.font = &kernel.textAssets.font;
    text.nameTables = &kernel.textAssets.nameTables;
    text.messageLog = kernel.messageLog;
    text.textSpeed = textSpeed;
    text.autoAdvance = autoAdvance;
    if (spriteSystem)
        spriteSystem->engine().trimCells = options.fixes.spriteFrames;
}

void FieldRunner::raiseRequest(const FieldRequest& wanted, ChainPoint resumeAt)
{
    request = wanted;
    resumeCode = resumeAt;
    frameState = FrameState::WaitingForHost;
}

Outcome FieldRunner::raiseDepartureRequest(FieldRequestKind kind)
{
    // A battle that leads on to another map does not return to this one, so it needs no snapshot.
    const bool comesBack =
        kind == FieldRequestKind::Arena || (kind == FieldRequestKind::Battle && !state.departures.battleThenMap);
    if (comesBack) {
        // Built apart and stored only when complete, so a failed save leaves the earlier snapshot
        // in place.
        auto snapshot = std::make_shared<FieldBattleSnapshot>();
        CORVATH_CHECK(saveSnapshot(*snapshot));
        battleSnapshot = std::move(snapshot);
    }
    FieldRequest departure{.kind = kind};
    // Prepared before it is raised: on failure the runner does not start waiting for its host.
    CORVATH_CHECK(prepareDeparture(state, departure));
    raiseRequest(departure);
    return {};
}

Outcome FieldRunner::saveSnapshot(FieldBattleSnapshot& snapshot) const
{
    return saveForBattle(state, snapshot);
}

// The snapshot is shared with the record, not copied, and is null if none has been taken.
FieldReturnRecord FieldRunner::makeReturnRecord() const
{
    return {.groupWeights = state.encounter.groupWeights,
            .drawnGroup = state.encounter.drawnGroup,
            .leaderGearForm = state.party.leaderGearForm,
            .skirrowResult = state.departures.skirrowResult,
            .timerCounter = state.clock.timerCounter,
            .timerMode = state.clock.timerMode,
            .menuArg = state.menu.menuArg,
            .menuPending = state.menu.menuPending,
            .spriteKeptValues = spriteKeptValues(),
            .battleSnapshot = battleSnapshot};
}

} // namespace corvath
