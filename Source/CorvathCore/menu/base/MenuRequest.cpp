/*
 * Turns a request's mode byte into the module to build; unlisted values, 2 included, fall to the
 * main Menu.
 */
#include "menu/base/MenuRequest.h"

namespace corvath {

MenuModuleKind MenuRequest::moduleKind() const
{
    switch (mode) {
    case 1: return MenuModuleKind::MemberChange;
    case 3: return MenuModuleKind::EnterName;
    case 4: return MenuModuleKind::Shop;
    case 5: return MenuModuleKind::GearShop;
    default: return MenuModuleKind::MainMenu;
    }
}

} // namespace corvath
