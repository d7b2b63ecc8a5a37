// The cutscene fixture with one scene routine at a time run on a slot, as the task runner runs it.
#pragma once

#include "CutsceneFixture.h"
#include "worldmap/cutscenes/CutsceneScene.h"

namespace corvath::test {

struct SceneRoutines : CutsceneFixture {
    /// The routine's answer becomes the slot's state.
    u16 run(s32 slot, u8 routine)
    {
        const DispatchedRoutine answer = dispatchCutsceneRoutine(state, slot, routine);
        EXPECT_TRUE(answer.found) << s32(routine);
        task(slot).state = answer.state;
        return answer.state;
    }
};

} // namespace corvath::test
