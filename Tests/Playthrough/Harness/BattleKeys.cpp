/*
 * Plays a battle by keys: each pass asks nextBattleMove what the battle waits for, then taps the
 * matching key or lets one frame go by.
 */
#include "Playthrough/Harness/BattleKeys.h"

#include "Playthrough/Harness/BattleMoves.h"
#include "battleprogram/BattleProgram.h"
#include "kernel/runner/ProgramRunner.h"

namespace corvath::test {

const platform::Key& circleKey()
{
    static const platform::Key key = *platform::findKey("Q");
    return key;
}

const platform::Key& squareKey()
{
    static const platform::Key key = *platform::findKey("F");
    return key;
}

bool fightWithTheKeys(Playthrough& game, std::initializer_list<platform::Key> ringKeys, double seconds,
                      const std::function<bool()>& stopWhen)
{
    const auto battle = [&] { return game.runner().battleProgram(); };
    // The battle is looked up anew on each pass, since it goes null once it ends and must not be
    // dereferenced then. The limit counts passes, 60 to a second, so 180 seconds allow 10800.
    for (int frame = 0; frame < seconds * 60 && battle() && !stopWhen(); ++frame) {
        switch (nextBattleMove(*battle())) {
        case BattleMove::Ring:
            for (const platform::Key key : ringKeys)
                game.tap(key);
            break;
        case BattleMove::Attack: game.tap(squareKey()); break;
        case BattleMove::Confirm: game.tap(circleKey()); break;
        case BattleMove::Wait: game.runFrames(1); break;
        }
    }
    return battle() == nullptr || stopWhen();
}

} // namespace corvath::test
