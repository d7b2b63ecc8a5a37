// Which module each kind of request builds: modes 1, 3, 4 and 5 the four modules, every other mode the main Menu.
#include "menu/main/MainMenu.h"
#include "menu/modules/gearshop/GearShopModule.h"
#include "menu/modules/members/MemberChangeModule.h"
#include "menu/modules/naming/EnterNameModule.h"
#include "menu/modules/shop/ShopModule.h"
#include "menu/program/MenuHost.h"

namespace corvath {

namespace {

using ModuleMaker = std::unique_ptr<MenuModule> (*)(const MenuServices&, const MenuRequest&);

template <typename Module>
std::unique_ptr<MenuModule> make(const MenuServices& services, const MenuRequest& request)
{
    return std::make_unique<Module>(services, request);
}

/// Every kind has its module; null only for a value outside the kinds.
ModuleMaker makerOf(MenuModuleKind kind)
{
    switch (kind) {
    case MenuModuleKind::MainMenu: return make<MainMenu>;
    case MenuModuleKind::MemberChange: return make<MemberChangeModule>;
    case MenuModuleKind::EnterName: return make<EnterNameModule>;
    case MenuModuleKind::Shop: return make<ShopModule>;
    case MenuModuleKind::GearShop: return make<GearShopModule>;
    }
    return nullptr;
}

} // namespace

Result<std::unique_ptr<MenuModule>> createMenuModule(const MenuServices& services, const MenuRequest& request)
{
    const ModuleMaker maker = makerOf(request.moduleKind());
    if (!maker)
        return failure("the Menu's mode ", u32{request.mode}, " is not built yet");
    return maker(services, request);
}

} // namespace corvath
