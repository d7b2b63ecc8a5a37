// Inside the Menu program: owns the running module and its top screen, and runs one frame of them.
#pragma once

#include "base/Result.h"
#include "menu/base/MenuModule.h"

namespace corvath {

class MenuHost {
public:
    MenuHost(const MenuServices& services, std::unique_ptr<MenuModule> module);
    MenuHost(const MenuHost&) = delete;
    MenuHost& operator=(const MenuHost&) = delete;
    /// The top screen goes before the module whose arena holds it.
    ~MenuHost();

    /// True while the Menu goes on; the module's sentence when it failed.
    Result<bool> runFrame();

    const MenuFrameOutput& frameOutput() const { return module_->frameOutput; }
    const Vram& vram() const { return module_->vram; }
    const GearShopModel* modelView() const { return module_->modelView(); }
    u8 restartAsked() const { return module_->restartAsked; }
    bool ended() const { return ended_; }
    MenuModule& module() { return *module_; }

private:
    MenuServices services_;
    std::unique_ptr<MenuModule> module_;
    MenuScreen top_;
    bool ended_ = false;
};

/// The module that the request's mode asks for. Every mode has one; "the Menu's mode N is not built yet" stands only
/// for a kind outside the list.
Result<std::unique_ptr<MenuModule>> createMenuModule(const MenuServices& services, const MenuRequest& request);

} // namespace corvath
