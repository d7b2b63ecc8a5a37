// Writing a finished battle's outcome into the request, which then names the program that follows.
#include "battle/results/OutcomeRecord.h"
#include "kernel/ProgramRequest.h"

namespace corvath {

void OutcomeRecord::applyTo(ProgramRequest& request, GameState& game) const
{
    if (chainFlag == 1) {
        request.chainedBattle = chainedBattle;
        request.battleByte = chainedTransition;
    }
    if (movieFlag == 1) {
        request.movieKind = movieBytes[0];
        request.movieNumber = movieBytes[1];
        request.afterMovie = ProgramId::Field;
        request.movieFlag = movieBytes[2];
        request.movieExtra = movieWord;
    }
    if (counterReset == 1)
        request.fieldCounter = 0;
    if (requestFlag == 1)
        request.fieldFlag = requestValue == 1;
    if (songFade == 1)
        request.battleOneShot = true;
    request.afterBattle(endCode, movieFlag == 1, game);
}

} // namespace corvath
