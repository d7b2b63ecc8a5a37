// A module whose top screen a test writes, with the frame step that every module follows.
#pragma once

#include "kernel/pad/Pad.h"
#include "kernel/state/GameState.h"
#include "menu/base/MenuModule.h"
#include "menufiles/MenuFiles.h"

#include <functional>

namespace corvath::test {

class RecordingSound final : public MenuSoundService {
public:
    void playCue(u16 cue) override { cues.push_back(cue); }
    void pause() override { ++pauses; }
    void resume() override { ++resumes; }
    u8 outputMode() const override { return 0; }
    void setOutputMode(u8) override {}

    std::vector<u16> cues;
    s32 pauses = 0;
    s32 resumes = 0;
};

class TestModule final : public MenuModule {
public:
    using Screen = std::function<MenuScreen(TestModule&)>;

    TestModule(const MenuServices& services, Screen screen = {})
        : MenuModule(services, MenuRequest{}), screen_(std::move(screen))
    {
    }

    MenuScreen start() override { return screen_ ? screen_(*this) : waitFrames(*this, 1); }

    void finishFrame() override
    {
        ++frameSteps;
        if (!beginFrameStep(padTable))
            return;
        stepTransition();
        rebuildTransitionContext();
        endFrameStep([] {});
    }

    static MenuScreen waitFrames(TestModule& module, s32 frames)
    {
        for (s32 frame = 0; frame < frames; ++frame)
            co_await module.suspendUntilNextFrame();
        ++module.screensEnded;
    }

    std::vector<PadCommandRow> padTable;
    s32 frameSteps = 0;
    s32 screensEnded = 0;

private:
    Screen screen_;
};

/// The pieces a module points to, with a pad and a game state of their own.
struct ModuleParts {
    ModuleParts()
    {
        services.pad = &pad;
        services.gameState = &game;
        services.sound = &sound;
        services.menuFiles = &files;
        // One 16 x 16 part for each frame that windows and command lists draw.
        for (int frame = 1; frame <= 264; ++frame)
            files.sheet.setFrame(frame, {SpritePart{.width = 16, .height = 16, .pageX = 320}});
    }

    /// Queues one vertical blank on port 1.
    void press(PadButtons buttons) { pad.pushSamples({.buttons = buttons}, vblank++); }

    Pad pad;
    GameState game;
    MenuFiles files;
    RecordingSound sound;
    MenuServices services;
    u32 vblank = 0;
};

/// Resumes a module's top screen as the Menu's host does.
struct ScreenHost {
    explicit ScreenHost(MenuModule& module) : module(module) {}

    void runFrame()
    {
        if (!top) {
            top = module.start();
            top.resume();
        } else if (!module.checkPadPause()) {
            module.resumeHandle.resume();
        }
    }

    MenuModule& module;
    MenuScreen top;
};

} // namespace corvath::test
