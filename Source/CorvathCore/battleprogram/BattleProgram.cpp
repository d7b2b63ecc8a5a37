/*
 * Runs one battle as a program of the kernel. start consumes the request's choice of battle, makes
 * the presentation and creates the session with pointers into the kernel, the battle data and that
 * presentation. Each runFrame feeds the pad samples to the kernel and the speed control, copies
 * the settings to the stage, ticks the session once, and then settles play time, light, faults and
 * the end of the battle in that order. A finished battle writes its outcome into the request and
 * the game state before the status changes.
 */
#include "battleprogram/BattleProgram.h"

#include "base/Strings.h"
#include "battle/results/OutcomeRecord.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battle/session/RulesFault.h"
#include "battleprogram/BattleData.h"
#include "battleprogram/BattleTransitions.h"
#include "battleview/HudBridge.h"
#include "battleview/sound/SoundBridge.h"
#include "disc/image/DiscImage.h"
#include "disc/overlays/ModFiles.h"
#include "expansions/ExpansionTrial.h"
#include "kernel/Kernel.h"
#include "kernel/runner/GameSpeed.h"

namespace corvath {

namespace {

constexpr u8 kPresentationStopped = static_cast<u8>(RulesFault::PresentationStopped);
constexpr s32 kChainedSongVolume = 127, kChainedSongTicks = 60;

const std::string& battleProgramName()
{
    static const std::string name{programName(ProgramId::Battle)};
    return name;
}

/// The battle to fight: the chained one, else the one the field or the world map chose; the chain is taken.
struct ChosenBattle {
    u32 index;
    bool chained;
};
ChosenBattle takeBattleIndex(ProgramRequest& request)
{
    // The chained number is one-based so that 0 can mean none: 5 picks formation 4. Clearing it
    // lets the next start fall back to the drawn group.
    const u8 chained = std::exchange(request.chainedBattle, 0);
    if (chained != 0)
        return {chained - 1u, true};
    return {request.fieldHandOver.drawnGroup, false};
}

BattleOptions battleOptions(const PlayerSettings& settings, bool modRules)
{
    // The options are a copy made at launch; a later change of the settings does not alter it,
    // unlike those that copySettings takes again each frame.
    const BattleFixes& fix = settings.fix.battle;
    BattleOptions options{};
    options.waitedStartNamesActor = fix.eventWaitedStartNamesActor;
    options.unscriptedDefeatIsLost = fix.eventUnscriptedDefeatIsLost;
    options.infinityByDamageAlone = fix.infinityByDamageAlone;
    options.itemBuffsByItsUser = fix.itemBuffsByItsUser;
    options.epGrowsAtLastLevel = fix.epGrowsAtLastLevel;
    options.etherBuffsSetDirectly = fix.etherBuffsSetDirectly;
    options.everyBuffExpires = fix.everyBuffExpires;
    options.defUpOnFoot = fix.defUpOnFoot;
    options.defDownOnFoot = fix.defDownOnFoot;
    options.failedStatusKeepsCount = fix.failedStatusKeepsCount;
    options.immunityItemsWork = fix.immunityItemsWork;
    options.gearElementsExpire = fix.gearElementsExpire;
    options.gearStopEnds = fix.gearStopEnds;
    options.revealKeepsGroup = fix.revealKeepsGroup;
    options.gearPowerLoss = fix.gearPowerLoss;
    options.wholeAmounts = fix.wholeAmounts;
    options.counterKeepsGroupAttack = fix.counterKeepsGroupAttack;
    options.orrimSecondFormHp = fix.orrimSecondFormHp;
    options.etherAmmunitionElement = fix.etherAmmunitionElement;
    options.orrimKeepsCamera = fix.orrimKeepsCamera;
    options.alternativeRules = modRules;
    const BalanceSettings& balance = settings.balance;
    options.experience = static_cast<u8>(balance.experience);
    options.gold = static_cast<u8>(balance.gold);
    options.encounters = static_cast<u8>(balance.encounters);
    options.explorationFastForward = balance.explorationFastForward;
    options.autoAdvance = static_cast<u8>(settings.game.autoAdvance);
    return options;
}

/// Bit 0 of the current disc's mod-file flag byte; 0 for a disc without mod files.
bool modRulesOf(const Kernel& kernel)
{
    const Result<GameDisc> disc = kernel.currentDisc();
    // A disc that cannot be had counts here as one without mod rules, not as a failure.
    return disc.ok() && disc->image && disc->image->modFiles && disc->image->modFiles->options.hasFile3088;
}

/// The active Disc 2 expansion's battle texts, laid on an event's messages; none without an expansion. The
/// expansion's own texts take part only in its games.
std::function<std::optional<Bytes>(u8, ByteSpan, ByteSpan)> eventTextsPatch(const Kernel& kernel)
{
    const Disc2Expansion* expansion = kernel.activeExpansion();
    if (!expansion)
        return {};
    const bool include = kernel.gameState.expansionMode == ExpansionMode::Expansion;
    // The callable keeps the expansion by pointer, so the expansion must outlive it, while
    // `include` is fixed at the game's mode when the battle starts.
    return [expansion, include](u8 event, ByteSpan table, ByteSpan discTable) {
        return patchBattleEventTexts(*expansion, event, table, include, discTable, nullptr);
    };
}

} // namespace

BattleLaunch makeBattleLaunch(const Kernel& kernel, const std::array<u8, 32>& setup)
{
    BattleLaunch launch;
    launch.setup = setup;
    launch.transitionKind = kernel.request.battleByte;
    launch.requestExtra = kernel.request.fieldHandOver.leaderGearForm;
    launch.options = battleOptions(kernel.settings(), modRulesOf(kernel));
    return launch;
}

std::string battleFaultSentence(u8 errorByte, const StageStopReport& report)
{
    if (errorByte != kPresentationStopped)
        return rulesFaultSentence(static_cast<RulesFault>(errorByte));
    // The stage's own code wins, and the HUD's fault counts only when that is 0: code 0 with HUD
    // fault 5 gives the HUD sentence, code 6 with HUD fault 5 the one about 3D objects.
    const u8 code = report.code != 0 ? report.code : report.hudFault != 0 ? 16 : 0;
    switch (code) {
    case 1:
        return concat("the battle's show stopped at a ", report.spriteFault.empty() ? "sprite" : report.spriteFault);
    case 6:
        return concat("the battle's 3D objects stopped: ",
                      report.objectsFault.empty() ? "no reason kept" : report.objectsFault);
    case 13: return "the battle's event plays music of its own, which no script of the game does";
    case 16: return concat("the battle's HUD stopped (its fault ", report.hudFault, ")");
    default:
        // Code 9 with the message "no model" ends in "(its fault 9: no model)", and without a
        // message in "(its fault 9)".
        return concat("the battle's show stopped (its fault ", code, report.message.empty() ? "" : ": ", report.message,
                      ")");
    }
}

BattleProgram::BattleProgram(Kernel& kernel) : kernel_(kernel), transitions_(std::make_unique<BattleTransitions>())
{
    // Every button starts as already pressed, so one still held from before the battle is no new
    // press in the first sample and cannot change the speed.
    lastSample_.buttons = PadButtons::fromBits(0xFFFF);
}

BattleProgram::~BattleProgram()
{
    // The session holds plain pointers to the stage and the transitions, so it goes before both.
    // The names and the text context are left to the members' own destruction afterwards, when the
    // HUD that types with them is gone.
    session_.reset();
    transitions_.reset();
    presentation_.stage.reset();
    presentation_.hud.reset();
    presentation_.sound.reset();
}

Result<std::unique_ptr<BattleProgram>> BattleProgram::start(Kernel& kernel,
                                                            const BattlePresentationMaker& makePresentation)
{
    ProgramRequest& request = kernel.request;
    if (request.noBattlePrepared)
        return failure(battleProgramName(), "'s scene select, which the debug menu reaches, is not run");
    // The refusal above leaves the chained battle in the request; from here on it is taken, even
    // if a later step fails.
    const ChosenBattle chosen = takeBattleIndex(request);
    const std::optional<BattleSetup> setup = request.battleSetupAt(chosen.index);
    if (!setup)
        return failure("the battle's formation ", chosen.index, " is past the kernel's table");
    request.fieldFlag = false;
    const BattleLaunch launch = makeBattleLaunch(kernel, *setup);
    if (!kernel.battleData)
        return failure(battleProgramName(), " has no battle data gathered at boot");
    const BattleData& data = *kernel.battleData;

    // The program exists before its parts so that a failure further down destroys whatever was
    // made through its destructor, in the right order.
    std::unique_ptr<BattleProgram> program(new BattleProgram(kernel));
    CORVATH_TRY(presentation, makePresentation(kernel, data));
    program->presentation_ = std::move(presentation);
    SoundBridge* sound = program->presentation_.sound.get();
    // The flag is used up only by a chained battle, and then even when there is no sound; any
    // other battle leaves it standing.
    if (chosen.chained && request.battleOneShot) {
        request.battleOneShot = false;
        if (sound)
            sound->setSongVolume(kChainedSongVolume, kChainedSongTicks);
    }
    CORVATH_TRY(disc, kernel.currentDisc());
    // The session works on these objects through pointers, so they must outlive it. The
    // presentation has to be in the program by now, because its stage is one of them.
    const BattleContext context{disc.image,
                                disc.fileIndex,
                                &kernel.gameState,
                                &kernel.notices,
                                &kernel.randomSeed,
                                &kernel.pad,
                                program->presentation_.stage.get(),
                                &data.dataFile,
                                &data.programTables,
                                data.growthTable,
                                &data.eventArchive,
                                &kernel.arctangentTable,
                                kernel.gameState.expansionMode == ExpansionMode::Expansion,
                                program->transitions_.get(),
                                eventTextsPatch(kernel)};
    CORVATH_TRY(session, createBattle(launch, context));
    program->session_ = std::move(session);
    // A fault raised while the battle was being created ends the start here instead of surfacing
    // in the first frame. The sound's sentence comes before the rules'.
    if (sound)
        if (std::optional<std::string> fault = sound->takeFault())
            return failure(*fault);
    if (program->session_->kernel().failed())
        return failure(program->faultSentence());
    return program;
}

s32 BattleProgram::vblanksPerFrame() const
{
    return session_->vblanksPerFrame();
}

SpeedRule BattleProgram::speedRule() const
{
    return session_->isUnderWay() ? SpeedRule::Battle : SpeedRule::Normal;
}

void BattleProgram::stepSpeed(const PadSample& sample)
{
    const PadButtons previous = lastSample_.buttons;
    // Kept even while the battle is not under way, so that a button held through the start
    // transition is no new press when the battle begins.
    lastSample_ = sample;
    if (!session_->isUnderWay())
        return;
    // The speed is changed in the kernel's live settings, not in a copy belonging to this battle,
    // so it stays as chosen after the battle.
    BattleSpeed& speed = kernel_.liveSettings().game.battleSpeed;
    speed = static_cast<BattleSpeed>(stepSpeedIndex(static_cast<u8>(speed), sample.buttons.without(previous)));
}

void BattleProgram::holdPlayTime()
{
    // The first stopped frame only records the play time, and each later one puts that value back,
    // undoing what was added in between. A running frame drops the record, so the next stop takes
    // a fresh one.
    if (!session_->stopsPlayTime())
        stoppedAt_.reset();
    else if (stoppedAt_)
        kernel_.playTime = *stoppedAt_;
    else
        stoppedAt_ = kernel_.playTime;
}

Outcome BattleProgram::runFrame(std::span<const PadSample> samples)
{
    if (status_ != ProgramStatus::KeepRunning)
        return failure(battleProgramName(), " has ended");
    // All samples are used up before the single session tick: two samples step the kernel and the
    // speed twice, the battle once.
    for (const PadSample& sample : samples) {
        kernel_.stepVblank(sample);
        stepSpeed(sample);
    }
    if (presentation_.copySettings)
        presentation_.copySettings(kernel_.settings());
    tickBattleSession(*session_);
    holdPlayTime();
    if (presentation_.returnLight)
        presentation_.returnLight(kernel_.request.battleParameters);
    if (SoundBridge* sound = presentation_.sound.get())
        if (std::optional<std::string> fault = sound->takeFault())
            return failure(*fault);
    // Asked before the rules' fault, so a restart wins when both arise in one frame.
    if (session_->restartAsked()) {
        status_ = ProgramStatus::RestartConsole;
        return {};
    }
    if (session_->kernel().failed())
        return failure(faultSentence());
    // Both are needed: an ended session without an outcome keeps the program running. The outcome
    // is applied before the status changes, so whoever sees StartRequested finds the request
    // filled.
    if (session_->state() == SessionState::Ended && session_->outcome()) {
        session_->outcome()->applyTo(kernel_.request, kernel_.gameState);
        status_ = ProgramStatus::StartRequested;
    }
    return {};
}

const ScreenShatter* BattleProgram::shatter() const
{
    // The transitions keep their shatter and wave after the start is over, so the session's state
    // decides whether they may still be drawn.
    return session_->state() == SessionState::Transition ? transitions_->shatter() : nullptr;
}

const BattleScreenWave* BattleProgram::screenWave() const
{
    return session_->state() == SessionState::Transition ? transitions_->screenWave() : nullptr;
}

s32 BattleProgram::transitionParity() const
{
    if (const ScreenShatter* pieces = shatter())
        return pieces->buffer;
    return session_->transitionParity();
}

std::string BattleProgram::faultSentence() const
{
    // A presentation without a report gives an empty one, and error 28 then reads "the battle's
    // show stopped (its fault 0)".
    const StageStopReport report = presentation_.stopReport ? presentation_.stopReport() : StageStopReport{};
    return battleFaultSentence(static_cast<u8>(session_->kernel().fault), report);
}

} // namespace corvath
