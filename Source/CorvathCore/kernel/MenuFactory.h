// How the Field and the world map come by the Menu, which runs inside them.
#pragma once

#include "kernel/Program.h"

#include <memory>

namespace corvath {

class Kernel;

struct MenuOrder {
    u8 mode = 0;
    u8 parameter = 0;
    bool byPlayersButton = false;
    bool leaderGearForm = false;
};

class MenuFactory {
public:
    virtual ~MenuFactory() = default;

    virtual Result<std::unique_ptr<Program>> createMenu(Kernel& kernel, const MenuOrder& order) = 0;
};

} // namespace corvath
