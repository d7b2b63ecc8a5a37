// The cutscene fixture with one scene routine at a time run on a slot, as the task runner runs it.
#pragma once

#include "CutsceneFixture.h"
#include "RecordedSound.h"
#include "worldmap/cutscenes/CutsceneScene.h"

#include <string>
#include <vector>

namespace corvath::test {

struct SceneRoutines : CutsceneFixture {
    SceneRoutines() { state.sound = &sound; }

    /// The routine's answer becomes the slot's state.
    u16 run(s32 slot, u8 routine)
    {
        const DispatchedRoutine answer = dispatchCutsceneRoutine(state, slot, routine);
        EXPECT_TRUE(answer.found) << s32(routine);
        task(slot).state = answer.state;
        return answer.state;
    }

    /// Runs a director's routine tick by tick until the cutscene ends or `ticks` have passed. Before each tick the
    /// `heard` slots are emptied and put to sleep, so that any signal sent to them shows, a signal of 0 too, as
    /// "tick T: slot S gets V"; each sound call shows as "tick T: " and the call, and the end as
    /// "tick T: the cutscene ends".
    std::vector<std::string> directTicks(s32 slot, u8 routine, std::initializer_list<s32> heard, s32 ticks)
    {
        std::vector<std::string> log;
        for (s32 tick = 1; tick <= ticks && state.playerControl != 0; ++tick) {
            for (const s32 listener : heard) {
                task(listener).signal = 0;
                task(listener).state = taskState(TaskState::Sleep);
            }
            run(slot, routine);
            for (const s32 listener : heard)
                if (task(listener).state != taskState(TaskState::Sleep))
                    log.push_back("tick " + std::to_string(tick) + ": slot " + std::to_string(listener) + " gets " +
                                  std::to_string(task(listener).signal));
            for (const std::string& call : sound.take())
                log.push_back("tick " + std::to_string(tick) + ": " + call);
            if (state.playerControl == 0)
                log.push_back("tick " + std::to_string(tick) + ": the cutscene ends");
        }
        return log;
    }

    RecordedSound sound;
};

} // namespace corvath::test
