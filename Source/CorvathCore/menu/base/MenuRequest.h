// The five bytes that the Menu program hands every module it builds, made from the opener's record.
#pragma once

#include "base/Types.h"

namespace corvath {

/// Which module a request's mode builds. Every mode without a module of its own is the main Menu's.
enum class MenuModuleKind : u8 { MainMenu, MemberChange, EnterName, Shop, GearShop };

struct MenuRequest {
    /// Also the main Menu's own mode: 0 opened in play, 2 the start screen, 6 and 16 the save prompts.
    u8 mode = 0;
    u8 parameter = 0;
    /// The opener's fourth byte, handed on as it came.
    u8 openerFlag = 0;
    /// Member Change opened by the player's button rather than by a script.
    u8 memberChangeByButton = 0;
    /// With `memberChangeByButton`: a member of the party rides his gear.
    u8 partyInGear = 0;

    MenuModuleKind moduleKind() const;
};

} // namespace corvath
