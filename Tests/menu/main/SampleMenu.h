// The sample's Menu as the factory builds it on a booted new game, the main Menu kept to look into.
#pragma once

#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuProgramFactory.h"

namespace corvath::test {

struct SampleMenu {
    SampleMenu()
    {
        factory.makeModule = [this](const MenuServices& services,
                                    const MenuRequest& request) -> Result<std::unique_ptr<MenuModule>> {
            auto module = std::make_unique<MainMenu>(services, request);
            menu = module.get();
            return std::unique_ptr<MenuModule>(std::move(module));
        };
        program = sample::require(factory.createMenu(*game.kernel, {}));
        menu->setUpParty();
    }

    BootedGame game;
    MenuProgramFactory factory{game.disc.executable};
    std::unique_ptr<Program> program;
    MainMenu* menu = nullptr;
};

} // namespace corvath::test
