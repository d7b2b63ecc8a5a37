/*
 * Feeds pad states to an FPortSampler and compares the samples it queues. SetState may come
 * several times between two calls of QueueSample: presses gather until the next sample, while the
 * stick shows its latest position.
 */
#include "Screens/PortSampler.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using enum PadButton;
using testing::ElementsAre;

TEST(PortSampler, ATapBetweenTwoBlanksIsSeenExactlyOnce)
{
    FPortSampler port;
    port.SetState({.buttons = Cross});
    port.SetState({.stickX = 200});
    port.QueueSample();
    port.QueueSample();
    // Up isn't released, so both samples that follow hold it, unlike Cross above, which is gone
    // after one.
    port.SetState({.buttons = Up});
    port.QueueSample();
    port.QueueSample();
    EXPECT_THAT(port.Queued(), ElementsAre(PadSample{.buttons = Cross, .stickX = 200}, PadSample{.stickX = 200},
                                           PadSample{.buttons = Up}, PadSample{.buttons = Up}));
}

TEST(PortSampler, AMarkSurvivesOnlyWhenEveryPressCarriedIt)
{
    const PadSample marked{.buttons = Up, .stickButtons = Up, .extraButtons = Up};
    const PadSample plain{.buttons = Up};
    // A release leaves the mark alone, as {marked, {}} shows, but one plain press of Up drops it,
    // in either order.
    const std::pair<std::vector<PadSample>, PadSample> cases[] = {
        {{marked}, marked},   {{marked, {}}, marked},   {{marked, plain}, plain},
        {{plain, {}}, plain}, {{plain, marked}, plain},
    };
    for (const auto& [states, expected] : cases) {
        FPortSampler port;
        for (const PadSample& state : states)
            port.SetState(state);
        port.QueueSample();
        EXPECT_THAT(port.Queued(), ElementsAre(expected));
    }
}

TEST(PortSampler, AHiddenButtonIsNotSeenAndNeitherIsItsStickMark)
{
    FPortSampler port;
    port.SetState({.buttons = {Up, Cross}, .stickButtons = Up, .stickX = 40}, PadButtons{Up});
    port.QueueSample();
    // With no second argument nothing is hidden, and Up returns together with its mark.
    port.SetState({.buttons = {Up, Cross}, .stickButtons = Up, .stickX = 40});
    port.QueueSample();
    EXPECT_THAT(port.Queued(), ElementsAre(PadSample{.buttons = Cross, .stickX = 40},
                                           PadSample{.buttons = {Up, Cross}, .stickButtons = Up, .stickX = 40}));
}

} // namespace
} // namespace corvath::test
