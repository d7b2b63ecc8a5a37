// Plays any bytes as a battle's event script image: its start, then four runs, each to its end or 256 calls.
#include "FuzzBattle.h"
#include "FuzzInput.h"
#include "battle/events/ScriptMachine.h"

using namespace corvath;

namespace {

constexpr int kRuns = 4;
constexpr int kCallsPerRun = 256;

void runToEnd(BattleKernel& kernel)
{
    for (int n = 0; n < kCallsPerRun && runBattleScripts(kernel); ++n) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    fuzz::FuzzBattle battle;
    BattleKernel& kernel = *battle.kernel;
    kernel.startEventScripts(fuzz::bytesOf(data, size), {}, 0, nullptr);
    runToEnd(kernel);
    for (int run = 0; run < kRuns && !kernel.failed(); ++run) {
        kernel.startScriptRun();
        runToEnd(kernel);
    }
    return 0;
}
