/*
 * Decides when a steered frame brings a random battle and which group it draws. encounterStep
 * counts down the window and the marks in it; a mark that reaches 0 is used up, and drawGroup
 * picks a group or none. When the window runs out, reshuffle draws new marks. Once battlePending
 * is set, further steps are held back.
 */
#include "field/control/Encounters.h"

#include "base/Random.h"
#include "field/state/FieldState.h"
#include "sound/FieldMusicService.h"

#include <algorithm>
#include <numeric>

namespace corvath {

namespace {

/// Marks are 16 bits wide, and two of their values are taken.
constexpr s32 kLongestWindow = 65533;
constexpr s32 kMostDraws = 1048575;

// Reads the random number as a 15-bit fraction of the limit, giving 0 to limit - 1.
s32 drawBelow(u32& seed, s32 limit)
{
    return nextRandom(seed) * limit >> 15;
}

s32 windowLength(const EncounterSchedule& schedule, EncounterRate balance)
{
    const s32 stretched = stretchedPeriod(schedule.period, balance);
    if (stretched > schedule.period)
        return std::max(schedule.period, std::min(stretched, kLongestWindow));
    // A shortened window keeps room for its marks: period 100 at double rate would be 50, but 60
    // marks make it 59, whose draws 0 to 59 are just enough.
    return std::max(std::min(std::max(schedule.count, 2) - 1, schedule.period), stretched);
}

std::span<s16> marksInUse(EncounterSchedule& schedule)
{
    return std::span(schedule.marks).first(std::clamp(schedule.count, 0, EncounterSchedule::kMaxCount));
}

bool encountersHeldBack(const FieldState& state)
{
    const FieldDepartures& departures = state.departures;
    return departures.battlePending || departures.worldMapExitPending || departures.mapChangePending ||
           (state.links.music && state.links.music->isStartPending()) || state.encounter.period == 0 ||
           state.options.encounterBalance == EncounterRate::None ||
           state.control.exitArea == FieldControl::kControlOff || !departures.mapSettled;
}

/// One draw in the sum of the weights plus one is no battle at all.
std::optional<u8> drawGroup(const std::array<u8, 16>& weights, u32& seed)
{
    s32 below = std::accumulate(weights.begin(), weights.end(), 0);
    const s32 draw = drawBelow(seed, below + 1);
    // Walks down from the last group. With weights 3 and 1 in groups 0 and 1, a draw of 4 gives
    // group 1, 1 to 3 give group 0, and 0 gives none.
    for (size_t group = weights.size(); group-- > 0;) {
        below -= weights[group];
        if (weights[group] != 0 && below < draw)
            return static_cast<u8>(group);
    }
    return std::nullopt;
}

} // namespace

s32 stretchedPeriod(s32 period, EncounterRate balance)
{
    switch (balance) {
    case EncounterRate::Quarter: return period * 4;
    case EncounterRate::Half: return period * 2;
    case EncounterRate::Double: return std::max(period / 2, 1);
    default: return period;
    }
}

bool reshuffle(EncounterSchedule& schedule, u32& seed, EncounterRate balance)
{
    const s32 window = windowLength(schedule, balance);
    schedule.countdown = window;
    if (schedule.count == 0) {
        // A period of 0 makes encountersHeldBack skip the steps that follow.
        schedule.period = 0;
        return true;
    }

    schedule.marks.fill(EncounterSchedule::kNoMark);
    s32 draws = 0;
    for (s16& mark : marksInUse(schedule)) {
        s16 drawn = 0;
        do {
            if (++draws > kMostDraws)
                return false;
            // The search below takes in the whole array, where entries not yet drawn hold kNoMark,
            // so that value is refused along with duplicates.
            drawn = wrap16(drawBelow(seed, window + 1));
        } while (std::ranges::find(schedule.marks, drawn) != schedule.marks.end());
        mark = drawn;
    }
    // encounterStep lowers the marks in the same call that drew them. Without this, a draw of 0
    // would become -1 and be missed by the search for 0.
    for (s16& mark : marksInUse(schedule))
        ++mark;
    return true;
}

bool encounterStep(FieldState& state)
{
    if (encountersHeldBack(state))
        return true;
    u32* seed = state.links.randomSeed;
    EncounterSchedule& schedule = state.encounter;
    if (!seed || (--schedule.countdown == 0 && !reshuffle(schedule, *seed, state.options.encounterBalance)))
        return false;

    const std::span<s16> marks = marksInUse(schedule);
    for (s16& mark : marks)
        if (mark != EncounterSchedule::kNoMark)
            --mark;
    const auto reached = std::ranges::find(marks, 0);
    if (reached == marks.end())
        return true;
    *reached = EncounterSchedule::kNoMark;

    if (const auto group = drawGroup(schedule.groupWeights, *seed)) {
        schedule.drawnGroup = *group;
        schedule.encounterDrawn = true;
        state.departures.battlePending = true;
    }
    return true;
}

} // namespace corvath
