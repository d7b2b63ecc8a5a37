// How long opening Member Change and Enter Name takes: the Menu's files read from the sample disc and parsed, the
// module built and its first frame run, within 30 ms; and what a frame of each costs once its screen is up, within
// 0.3 ms and allocating nothing.
#include "SampleMenu.h"
#include "menu/modules/members/MemberChangeModule.h"
#include "menu/modules/naming/EnterNameModule.h"

namespace {

using namespace corvath;
using namespace bench;

constexpr double kOpeningBudgetMicroseconds = 30'000;
/// The sample's party of three, and a fourth friend on the bench.
constexpr u16 kFourFriends = 0xF;

template <typename Module>
void opening(benchmark::State& measure, u8 mode)
{
    SampleMenu parts(kFourFriends);
    measureOpening<Module>(measure, parts, {.mode = mode}, kOpeningBudgetMicroseconds);
}

/// Frames of a module whose screen has come up and waits for the player.
template <typename Module>
void frames(benchmark::State& measure, u8 mode, bool (*up)(const Module&))
{
    SampleMenu parts(kFourFriends);
    if (!parts.ready(measure))
        return;
    Module module(parts.services(), {.mode = mode});
    MenuScreen top = module.start();
    top.resume();
    for (s32 frame = 0; frame < 120 && !up(module); ++frame)
        module.resumeHandle.resume();
    if (!up(module))
        return measure.SkipWithError("the screen does not come up");
    measureFrames(measure, module);
}

void openingMemberChange(benchmark::State& measure)
{
    opening<MemberChangeModule>(measure, 1);
}

void memberChangeFrame(benchmark::State& measure)
{
    frames<MemberChangeModule>(measure, 1, [](const MemberChangeModule& module) {
        return module.panelsReady != 0 && module.benchPanels[0].shown != 0;
    });
}

void openingEnterName(benchmark::State& measure)
{
    opening<EnterNameModule>(measure, 3);
}

void enterNameFrame(benchmark::State& measure)
{
    frames<EnterNameModule>(measure, 3, [](const EnterNameModule& module) { return module.entryShown != 0; });
}

BENCHMARK(openingMemberChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(memberChangeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(openingEnterName)->Unit(benchmark::kMicrosecond);
BENCHMARK(enterNameFrame)->Unit(benchmark::kMicrosecond);

} // namespace
