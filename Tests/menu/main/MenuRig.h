// A main Menu on the test parts, with a host that runs any screen as the top one.
#pragma once

#include "kernel/ProgramRequest.h"
#include "menu/base/TestModule.h"
#include "menu/main/MainMenu.h"

namespace corvath::test {

class RecordingDiscs final : public MenuDiscSource {
public:
    bool requestDisc(u32 disc) override
    {
        asked.push_back(disc);
        return answer;
    }
    std::vector<u32> asked;
    bool answer = false;
};

/// A main Menu on the test parts, with a host that runs one screen as the top one.
struct MenuRig {
    explicit MenuRig(MenuRequest request = {}, u16 party = 0x7)
    {
        parts.game.setParty({0, 1, 2});
        parts.game.setJoinedCharacters(party);
        parts.game.setAvailableCharacters(party);
        for (u32 character = 0; character < 11; ++character)
            parts.game.setGearOfCharacter(character, 255);
        // The list cursor's five frames, told apart by their texture's u.
        for (u16 phase = 0; phase < 5; ++phase)
            parts.files.sheet.setFrame(347 + phase,
                                       {SpritePart{.u = static_cast<u16>(8 * phase), .width = 16, .height = 16}});
        parts.services.randomSeed = &seed;
        parts.services.programRequest = &programRequest;
        menu = std::make_unique<MainMenu>(parts.services, request);
        menu->windowsOn = 1;
    }

    /// Starts a screen at once, as the host starts the top one.
    void run(MenuScreen screen)
    {
        top = std::move(screen);
        top.resume();
    }

    /// One frame with the buttons held (and released before, so that they are pressed).
    void frame(PadButtons buttons = {})
    {
        if (!buttons.none()) {
            parts.press({});
            parts.press(buttons);
        }
        if (!menu->checkPadPause() && menu->resumeHandle && !top.done())
            menu->resumeHandle.resume();
    }

    /// A press that the screen acts on: a frame step reads the command that the next frame acts on.
    void act(PadButtons buttons)
    {
        frame(buttons);
        frame();
    }

    /// A press that the screen acts on, and the frame in which it draws what follows from it.
    void step(PadButtons buttons)
    {
        act(buttons);
        frame();
    }

    /// The frames until the top screen ends, at most `limit`.
    s32 framesUntilDone(s32 limit = 2000)
    {
        s32 frames = 0;
        while (!top.done() && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }

    ModuleParts parts;
    u32 seed = 1;
    ProgramRequest programRequest;
    std::unique_ptr<MainMenu> menu;
    MenuScreen top;
};

} // namespace corvath::test
