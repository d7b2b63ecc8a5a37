// A shop base on the Menu's test parts, whose top screen a test gives, with the shops' pad table: Cross confirms and
// Circle cancels, as the kernel's default layout hands them to the programs.
#pragma once

#include "menu/base/ModuleRig.h"
#include "menu/modules/shopbase/ShopBase.h"

namespace corvath::test {

class TestShop final : public ShopBase {
public:
    using Screen = std::function<MenuScreen(TestShop&)>;

    TestShop(const MenuServices& services, Screen screen) : ShopBase(services, {}, 188), screen_(std::move(screen)) {}

    MenuScreen start() override { return screen_ ? screen_(*this) : closeScreens(); }

    void finishFrame() override
    {
        static constexpr std::array kTable{
            PadCommandRow{0x2000, PadCommandRow::PressedOrRepeating, shop_command::kRight, 0},
            PadCommandRow{0x8000, PadCommandRow::PressedOrRepeating, shop_command::kLeft, 0},
            PadCommandRow{0x0020, PadCommandRow::Pressed, shop_command::kConfirm, 0},
            PadCommandRow{0x0040, PadCommandRow::Pressed, shop_command::kCancel, 0},
        };
        readPadCommand(kTable);
        frameParity ^= 1;
        growOpeningWindows();
        ++frames;
    }

    s32 frames = 0;

private:
    Screen screen_;
};

/// Characters 0, 1 and 2 are in the party; a face frame of each character tells them apart by its texture's u.
struct ShopBaseRig : ModuleRig<ShopBaseRig> {
    explicit ShopBaseRig(TestShop::Screen screen = {})
        : shop(std::make_unique<TestShop>(parts.services, std::move(screen)))
    {
        parts.game.setJoinedCharacters(0x7);
        parts.game.setAvailableCharacters(0x7);
        for (u16 c = 0; c <= 10; ++c)
            parts.files.sheet.setFrame(334 + c, {SpritePart{.u = c, .width = 24, .height = 24}});
        shop->soundCuesOn = 1;
        shop->findPresentCharacters();
    }

    MenuModule& host() { return *shop; }

    std::unique_ptr<TestShop> shop;
    MenuScreen top;
};

} // namespace corvath::test
