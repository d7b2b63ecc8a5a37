#include "Playthrough/Harness/SecondDisc.h"

#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/StartScreen.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/Kernel.h"
#include "menu/base/MenuModule.h"
#include "menu/main/MainMenu.h"

#include <algorithm>
#include <span>
#include <vector>

namespace corvath::test {
namespace {

using namespace platform::keys;
using Step = testing::AssertionResult;

bool onMap(Playthrough& game, s32 map)
{
    return game.runUntil([&] { return game.runner().fieldProgram() && fieldOf(game).map.mapNumber12 == map; }, 10);
}

bool messageShown(Playthrough& game)
{
    return menuComesTo(game, [](MainMenu& menu) { return menu.messageShown != 0; });
}

/// Of what was heard since the sound was last taken: stereo at 44,100 Hz.
double loudnessOfTheLastHalfSecond(Playthrough& game)
{
    constexpr size_t kHalfASecond = 44100;
    const std::vector<std::int16_t> heard = game.audio.take();
    return loudness(std::span(heard).last(std::min(heard.size(), kHalfASecond)));
}

} // namespace

testing::AssertionResult restByTheFire(Playthrough& game, const MenuPageReached& reached)
{
    const auto shown = [&](std::string_view page) {
        if (reached)
            reached(page);
        game.runSeconds(0.5);
    };
    if (Step walked = walkUpTo(game, sample::fallen::Shepherd); !walked)
        return walked;
    const double songBefore = loudnessOfTheLastHalfSecond(game);
    game.tap(Enter);
    if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 5))
        return failed("the shepherd says nothing by his fire");
    // His song dies away over his offer, which his script begins as his window opens: half a second on, it is still
    // heard. The driver counts a fade in its ticks, four to a frame, and a fade of 60 meant as a second is gone by
    // then.
    game.runSeconds(0.5);
    game.audio.take();
    game.runSeconds(0.5);
    if (loudnessOfTheLastHalfSecond(game) < songBefore / 8)
        return failed("the shepherd's song stops as he speaks, where it should die away over his offer");
    // The shepherd's last words open the Menu's prompt, which turns in with its sound and then asks in silence.
    bool turnedIn = false;
    const auto listen = [&] { turnedIn = turnedIn || (runningMainMenu(game) && cuePlays(game, menu_cue::kSpinIn)); };
    if (Step read = readToTheEnd(game, listen); !read)
        return read;
    if (!messageShown(game))
        return failed("no save prompt at the disc change");
    if (game.kernel().request.menuMode != main_mode::kDiscChangePrompt)
        return failed("the Menu at the disc change is not its save prompt");
    if (!turnedIn)
        return failed("the disc change's prompt turns in without a sound");
    shown("the disc change");
    pressInTheMenu(game, Left);
    pressInTheMenu(game, Enter);
    if (!messageShown(game))
        return failed("no second question at the disc change");
    game.runSeconds(0.5);
    pressInTheMenu(game, Left);
    pressInTheMenu(game, Enter);
    if (!messageShown(game))
        return failed("the second disc is not asked for");
    if (game.kernel().request.discIndex != 0)
        return failed("the second disc is in before it is asked for");
    shown("the second disc's question");
    pressInTheMenu(game, Enter);
    return testing::AssertionSuccess();
}

testing::AssertionResult wakeAtTheValleysEnd(Playthrough& game, const MenuPageReached& reached)
{
    if (Step rested = restByTheFire(game, reached); !rested)
        return rested;
    if (!game.runUntil([&] { return game.runner().fieldProgram() && fieldOf(game).movie.movieFrame > 0; }, 10))
        return failed("no movie plays as the second disc goes in");
    if (game.kernel().request.discIndex != 1)
        return failed("the second disc is not in");
    if (reached)
        reached("the second disc's opening");
    if (fieldOf(game).movie.movieRequest.movie != ProgramRequest(1).movieNumber)
        return failed("the movie is not the second disc's opening");
    if (!onMap(game, sample::kClosingMap))
        return failed("the party never wakes at the valley's end");
    return testing::AssertionSuccess();
}

testing::AssertionResult wakeOnTheSecondDisc(Playthrough& game, const MenuPageReached& reached)
{
    if (Step lost = loseToTheWarden(game); !lost)
        return lost;
    return wakeAtTheValleysEnd(game, reached);
}

} // namespace corvath::test
