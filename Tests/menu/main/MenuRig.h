// A main Menu on the test parts, with a host that runs any screen as the top one.
#pragma once

#include "menu/base/ModuleRig.h"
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
struct MenuRig : ModuleRig<MenuRig> {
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
        menu = std::make_unique<MainMenu>(parts.services, request);
        menu->windowsOn = 1;
    }

    /// A press that the screen acts on, and the frame in which it draws what follows from it.
    void step(PadButtons buttons)
    {
        act(buttons);
        frame();
    }

    MenuModule& host() { return *menu; }

    std::unique_ptr<MainMenu> menu;
    MenuScreen top;
};

} // namespace corvath::test
