// The booted sample game asked for one of its battles, fought through the Battle program with a stage that shows
// nothing. The driver stands in for the HUD, which readies a member's panel, opens the events' message frames and
// types their lines, and for the show, which blocks the input while a turn plays, and presses the pad as a player
// would. A test and the battle benchmark share it; it
// links core_battleprogram, core_boot and SampleGame, and needs SampleGames.
#pragma once

#include "Support/BootedGame.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battle/session/CommandInput.h"
#include "battle/session/TurnSteps.h"
#include "battle/support/RecordingStage.h"
#include "battleprogram/BattleProgram.h"
#include "battleprogram/GamePresentation.h"
#include "text/TextContext.h"
#include "text/window/MessageWindow.h"

#include <initializer_list>

namespace corvath::testing {

struct SampleBattleDriver {
    static constexpr u32 kSetupIndex = 3;

    explicit SampleBattleDriver(const BattleSetup& setup, u32 seed = 11)
    {
        ProgramRequest& request = game.kernel->request;
        request.battleSetups[kSetupIndex] = setup;
        request.fieldHandOver.drawnGroup = kSetupIndex;
        request.noBattlePrepared = false;
        request.battleByte = 2;
        request.fieldFlag = true;
        game.kernel->randomSeed = seed;
    }

    Result<std::unique_ptr<BattleProgram>> start()
    {
        return BattleProgram::start(*game.kernel, [this](Kernel&, const BattleData&) -> Result<BattlePresentation> {
            BattlePresentation presentation;
            auto made = std::make_unique<RecordingStage>();
            stage = made.get();
            presentation.stage = std::move(made);
            presentation.stopReport = [this] { return report; };
            return presentation;
        });
    }

    /// The same battle shown through the game's own presentation: its stage, and the game's sound when it has one.
    Result<std::unique_ptr<BattleProgram>> startInGame()
    {
        return BattleProgram::start(*game.kernel, makeGamePresentation);
    }

    /// One frame of the program holding `buttons`.
    Outcome frame(BattleProgram& program, PadButtons buttons = {})
    {
        BattleKernel& k = program.session().kernel();
        for (u8& readiness : k.input.hudReadiness)
            if (readiness == 3)
                readiness = 1;
        k.presentation.frameReady = 1;
        if (k.script.window)
            for (int tick = 0; tick < 8; ++tick)
                k.script.window->tick(text);
        if (showStandsIn && k.turn.state == TurnStep::AwaitReaction)
            k.prepareShowRoutine();
        samples.assign(static_cast<size_t>(program.vblanksPerFrame()), {buttons});
        vblanksRun += samples.size();
        return program.runFrame(samples);
    }

    /// A press of each button in turn, a frame each, and a frame between.
    Outcome press(BattleProgram& program, std::initializer_list<PadButton> buttons)
    {
        for (const PadButton button : buttons) {
            CORVATH_CHECK(frame(program, PadButtons{button}));
            CORVATH_CHECK(frame(program));
        }
        return {};
    }

    /// Fights until the program hands over: the ring's command by `ringPresses`, then square after square until
    /// the turn's points run out (in a gear, the first level), a confirm for each line of the events and now and
    /// then through the results.
    /// The driver's steps it took, or the sentence that stopped it.
    Result<u32> fightUntilTheEnd(BattleProgram& program, std::initializer_list<PadButton> ringPresses,
                                 u32 frames = 20000)
    {
        for (u32 n = 0; n < frames; ++n) {
            if (program.status() != ProgramStatus::KeepRunning)
                return n;
            BattleKernel& k = program.session().kernel();
            if (showStandsIn && k.input.comboFinished && !k.input.inputBlocked)
                k.prepareShowRoutine();
            CORVATH_CHECK(step(program, k, ringPresses, n));
        }
        return frames;
    }

    /// Escapes on every turn of the party until the program hands over; the frames it took.
    Result<u32> fleeUntilTheEnd(BattleProgram& program, u32 frames = 4000)
    {
        return fightUntilTheEnd(program, {PadButton::Left, PadButton::Left, PadButton::Circle}, frames);
    }

    test::BootedGame game;
    RecordingStage* stage = nullptr;
    bool showStandsIn = true; ///< The stand-in stage has no show of its own.
    StageStopReport report;
    TextContext text;
    std::vector<PadSample> samples;
    u64 vblanksRun = 0; ///< The console's time that the frames took.

private:
    Outcome step(BattleProgram& program, const BattleKernel& k, std::initializer_list<PadButton> ringPresses, u32 n)
    {
        const CommandTask* top = k.input.taskCount ? &k.input.tasks[k.input.taskCount - 1] : nullptr;
        const bool commanding = k.turn.state == TurnStep::CommandTasks && top;
        // The attack's input opens from the ring by itself.
        const bool attackOpen = k.input.menuKind == 5 || k.input.menuKind == 25 || k.input.menuKind >= 100;
        // The ring waits for the next frame; with an attack's input open that frame's press goes to the input.
        if (commanding && top->kind == static_cast<u8>(TaskKind::CommandFlow) && top->state == 4)
            return attackOpen ? press(program, {PadButton::Square}) : press(program, ringPresses);
        if ((program.session().state() == SessionState::Results && n % 8 == 0) || k.script.confirmWait)
            return press(program, {PadButton::Circle});
        return frame(program);
    }
};

} // namespace corvath::testing
