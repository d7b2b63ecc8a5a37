// Plays any bytes but the first two as an enemy's turn script; the first seeds the draws, the second picks the bank.
#include "FuzzBattle.h"
#include "FuzzInput.h"
#include "battle/enemyscript/EnemyScript.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < 2)
        return 0;
    fuzz::FuzzBattle battle;
    battle.seed = data[0];
    battle.kernel->enemyScripts.scriptBytes = fuzz::bytesOf(data + 2, size - 2);
    runEnemyScript(*battle.kernel, data[1] & 7, 0, 0);
    return 0;
}
