// The sample game held at one moment of each program, as the picture tests and the drawing benchmarks draw it: the
// square, the Menu open over it, the island of the world map, the bandits' battle and the iron hound's, fought in the
// guardian, with the ring waiting, and a practice bout in the arena. Header only: the user links SampleGame and the
// core's programs, and needs SampleGames.
//
//     HeldProgram held;
//     ASSERT_OK(held.reach(HeldMoment::Battle));
//     pictures.FollowPrograms(*held.game().kernel, *held.game().runner, true, held.menu());
//     ASSERT_OK(held.runFrame());
#pragma once

#include "Game/BattleScenes.h"
#include "Game/Maps.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "battleprogram/support/SampleBattleDriver.h"
#include "menu/program/MenuProgramFactory.h"
#include "sound/GameSound.h"
#include "worldmap/WorldMapState.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <optional>

namespace corvath::test {

enum class HeldMoment { Square, Menu, WorldMap, Battle, Arena, WorldMapMenu, GearBattle };

class HeldProgram {
public:
    /// Runs the program that the moment belongs to up to it; the sentence that stopped it on the way otherwise.
    Outcome reach(HeldMoment moment)
    {
        switch (moment) {
        case HeldMoment::Square: return reachTheSquare(150);
        case HeldMoment::Menu: return reachTheMenu();
        case HeldMoment::WorldMap: return reachTheIsland();
        case HeldMoment::Battle: return reachTheRing(sample::banditBattle(), false);
        case HeldMoment::GearBattle: return reachTheRing(sample::ironHoundBattle(), true);
        case HeldMoment::Arena: return reachTheBout();
        case HeldMoment::WorldMapMenu: return reachTheMenuOnTheIsland();
        }
        return failure("no program holds that moment");
    }

    BootedGame& game()
    {
        if (battle_)
            return battle_->game;
        return booted_ ? *booted_ : booted_.emplace(openSampleDisc(), sound_.get());
    }

    /// Null but in the Menu.
    MenuHost* menu() const { return menu_ ? menu_->currentHost : nullptr; }

    /// Null but in a battle.
    BattleProgram* battle() const { return battleProgram_; }

    /// One more frame of the program, as it goes on from its moment.
    Outcome runFrame() { return battleProgram_ ? battle_->frame(*battleProgram_) : game().runFrames(1); }

private:
    Outcome reachTheSquare(int frames)
    {
        game().kernel->gameState.setPlaceMap(sample::kSquareMap);
        CORVATH_CHECK(game().start(ProgramId::Field));
        return game().runFrames(frames);
    }

    Outcome reachTheMenu()
    {
        menu_.emplace(game().disc.executable);
        game().kernel->menuFactory = &*menu_;
        CORVATH_CHECK(reachTheSquare(90));
        for (int frame = 0; frame < 80 && !menu(); ++frame)
            CORVATH_CHECK(game().runFrames(1, PadButton::Square));
        if (!menu())
            return failure("the Menu does not open on the square");
        // Past the Menu's opening.
        return game().runFrames(60);
    }

    Outcome reachTheIsland()
    {
        game().kernel->gameState.setPlaceWord8992(1);
        game().kernel->gameState.setBlockWord(8990, 1);
        CORVATH_CHECK(game().start(ProgramId::WorldMap));
        // In the wide drawing, as the application has it drawn.
        WorldMapProgram& program = *game().runner->worldMapProgram();
        program.setDrawingMode(1);
        CORVATH_CHECK(game().runFrames(WorldMapProgram::kOpeningFrames));
        // The game's own fade uncovers the party.
        for (int frame = 0; frame < 600 && program.runner().state->fading; ++frame)
            CORVATH_CHECK(game().runFrames(1));
        return game().runFrames(10);
    }

    /// The Menu opened by its button on the island.
    Outcome reachTheMenuOnTheIsland()
    {
        menu_.emplace(game().disc.executable);
        game().kernel->menuFactory = &*menu_;
        CORVATH_CHECK(reachTheIsland());
        for (int frame = 0; frame < 80 && !menu(); ++frame)
            CORVATH_CHECK(game().runFrames(1, PadButton::Square));
        if (!menu())
            return failure("the Menu does not open on the island");
        // Past the Menu's opening.
        return game().runFrames(60);
    }

    /// Through the battle's opening lines, until the ring waits for the first member and the camera has eased onto
    /// her: the bandits' battle on foot, or the iron hound's with the leader in the guardian.
    Outcome reachTheRing(const BattleSetup& setup, bool leaderInGear)
    {
        testing::SampleBattleDriver& driver = battle_.emplace(setup);
        driver.game.kernel->gameState.setPartySlotInGear(0, leaderInGear);
        driver.showStandsIn = !leaderInGear;
        const ProgramFactory start = [&](Kernel&) -> Result<std::unique_ptr<Program>> {
            CORVATH_TRY(started, driver.startInGame());
            battleProgram_ = started.get();
            return std::unique_ptr<Program>(std::move(started));
        };
        CORVATH_CHECK(game().start(ProgramId::Battle, {{ProgramId::Battle, start}}));
        const BattleKernel& k = battleProgram_->session().kernel();
        const auto ringWaits = [&] {
            const CommandTask* top = k.input.taskCount ? &k.input.tasks[k.input.taskCount - 1] : nullptr;
            return k.turn.state == TurnStep::CommandTasks && top &&
                   top->kind == static_cast<u8>(TaskKind::CommandFlow) && top->state == 4;
        };
        for (u32 n = 0; n < 8000 && !ringWaits(); ++n)
            CORVATH_CHECK(driver.fightUntilTheEnd(*battleProgram_, {PadButton::Circle}, 1));
        if (!ringWaits())
            return failure("the bandits' battle never waits for a command");
        for (int n = 0; n < 90; ++n)
            CORVATH_CHECK(driver.frame(*battleProgram_));
        return {};
    }

    /// Practice between the sample's two gears, fought at once.
    Outcome reachTheBout()
    {
        game().kernel->request.arenaSetup = {0, 1, 0, 1, 0, 0};
        CORVATH_CHECK(game().start(ProgramId::Arena));
        return game().runFrames(60);
    }

    /// The field asks for its songs, which the sound reads from its own disc.
    const sample::OpenedDisc soundDisc_ = openSampleDisc();
    const std::unique_ptr<GameSound> sound_ = sample::require(startGameSound(soundDisc_.image));
    /// Declared before the game, so that it outlives the Menu program that the game's field holds.
    std::optional<MenuProgramFactory> menu_;
    std::optional<testing::SampleBattleDriver> battle_;
    BattleProgram* battleProgram_ = nullptr;
    std::optional<BootedGame> booted_;
};

} // namespace corvath::test
