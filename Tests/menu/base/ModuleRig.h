// What a rig of one module stands on: the test parts with a seed and a program request, and the Menu host's frames,
// which resume the top screen that a test runs, or the module's own when the test runs none.
#pragma once

#include "kernel/ProgramRequest.h"
#include "menu/base/TestModule.h"

namespace corvath::test {

/// `Rig` holds the module and its `top` screen, declared in that order so that the screen, which lives in the
/// module's arena, goes first, and gives the module as `host()`.
template <typename Rig>
struct ModuleRig {
    ModuleRig()
    {
        parts.services.randomSeed = &seed;
        parts.services.programRequest = &programRequest;
    }

    /// Starts a screen at once, as the host starts the top one.
    void run(MenuScreen screen)
    {
        started_ = true;
        rig().top = std::move(screen);
        rig().top.resume();
    }

    /// One frame with the buttons held (and released before, so that they are pressed). The first frame of a test
    /// that has run no screen starts the module's own, as the host's first frame does.
    void frame(PadButtons buttons = {})
    {
        if (!buttons.none()) {
            parts.press({});
            parts.press(buttons);
        }
        if (!started_) {
            run(rig().host().start());
            return;
        }
        MenuModule& module = rig().host();
        if (!module.checkPadPause() && module.resumeHandle && !rig().top.done())
            module.resumeHandle.resume();
    }

    /// A press that the screen acts on: a frame step reads the command that the next frame acts on.
    void act(PadButtons buttons)
    {
        frame(buttons);
        frame();
    }

    /// The frames until the top screen ends, at most `limit`; a frame that starts it counts.
    s32 framesUntilDone(s32 limit = 2000)
    {
        s32 frames = 0;
        for (; frames < limit && (!started_ || !rig().top.done()); ++frames)
            frame();
        return frames;
    }

    ModuleParts parts;
    u32 seed = 1;
    ProgramRequest programRequest;

private:
    Rig& rig() { return static_cast<Rig&>(*this); }

    bool started_ = false;
};

} // namespace corvath::test
