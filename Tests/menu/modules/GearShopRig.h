// A gear shop on the Menu's test parts whose top screen a test gives: character 0 has gear 0, which the shop shows,
// and the test fills the part tables, the stock and the stores it needs. Also the whole gear shop on the sample
// disc's Menu files.
#pragma once

#include "Support/SampleDiscs.h"
#include "menu/base/TestModule.h"
#include "menu/modules/gearshop/GearShopModule.h"
#include "menufiles/MenuLoader.h"

#include <gtest/gtest.h>

namespace corvath::test {

class TestGearShop final : public GearShopModule {
public:
    using Screen = std::function<MenuScreen(TestGearShop&)>;

    TestGearShop(const MenuServices& services, Screen screen) : GearShopModule(services, {}), screen_(std::move(screen))
    {
    }

    MenuScreen start() override { return screen_(*this); }

private:
    Screen screen_;
};

struct GearShopRig {
    explicit GearShopRig(TestGearShop::Screen screen)
    {
        parts.services.randomSeed = &seed;
        parts.game.setJoinedCharacters(0x1);
        parts.game.setAvailableCharacters(0x1);
        for (u32 c = 0; c < kCharacterCount; ++c)
            parts.game.setGearOfCharacter(c, c == 0 ? 0 : kNoGear);
        parts.files.gearShopStock.assign(100, 0);
        shop = std::make_unique<TestGearShop>(parts.services, std::move(screen));
        shop->gearAvailable[0] = shop->present[0] = 1;
        shop->gearCount = 1;
        shop->soundCuesOn = 1;
        shop->windowsOn = 1;
        host = std::make_unique<ScreenHost>(*shop);
    }

    /// A frame of the screen; none once it has finished, which cannot be resumed.
    void frame(PadButtons buttons = {})
    {
        if (done())
            return;
        if (!buttons.none()) {
            parts.press({});
            parts.press(buttons);
        }
        host->runFrame();
    }

    void frames(s32 count)
    {
        for (s32 k = 0; k < count; ++k)
            frame();
    }

    bool done() const { return host->top && host->top.done(); }

    s32 runUntilDone(s32 limit = 500)
    {
        s32 count = 0;
        for (; count < limit && !done(); ++count)
            frame();
        return count;
    }

    /// Waits for a question's cursors and the two frames that its text stands before it takes an answer, then
    /// answers the left side, yes, or the right side, no.
    void answer(bool yes)
    {
        for (s32 k = 0; k < 100 && !(shop->messageShown && shop->smallCursorShown[3]); ++k)
            frame();
        frames(3);
        frame(yes ? PadButton::Left : PadButton::Right);
        frame(PadButton::Cross);
    }
    void answerYes() { answer(true); }
    void answerNo() { answer(false); }

    /// Waits for a notice that offers no choice, and confirms it.
    void confirmNotice()
    {
        for (s32 k = 0; k < 100 && !shop->messageShown; ++k)
            frame();
        frame(PadButton::Cross);
    }

    GearRecord& gear() { return parts.game.gear(0); }

    ModuleParts parts;
    u32 seed = 1;
    std::unique_ptr<TestGearShop> shop;
    std::unique_ptr<ScreenHost> host;
};

/// A table of `count` records of `size` bytes, with the u16 `price` of record i at `priceAt` and a fit mask of
/// every gear at `maskAt`.
inline Bytes partTable(size_t size, size_t count, size_t priceAt, size_t maskAt, std::initializer_list<u16> prices)
{
    Bytes table(size * count, 0);
    size_t i = 0;
    for (const u16 price : prices) {
        table[size * i + priceAt] = static_cast<u8>(price);
        table[size * i + priceAt + 1] = static_cast<u8>(price >> 8);
        for (size_t k = 0; k < 4; ++k)
            table[size * i + maskAt + k] = 0xFF;
        ++i;
    }
    return table;
}

/// The shop on the sample disc's Menu files, with Wren and the guardian.
struct SampleGearShop {
    SampleGearShop()
    {
        parts.game.setParty({0, 1, 2});
        parts.game.setJoinedCharacters(0x7);
        parts.game.setAvailableCharacters(0x7);
        for (u32 c = 0; c < kCharacterCount; ++c)
            parts.game.setGearOfCharacter(c, c == 0 ? 0 : kNoGear);
        Result<MenuFiles> loaded = loadMenuFiles(disc.image, disc.index, disc.executable);
        EXPECT_FALSE(loaded.failed()) << loaded.error();
        if (!loaded.failed())
            files = std::move(*loaded);
        parts.services.menuFiles = &files;
        parts.services.disc = &disc.image;
        parts.services.fileIndex = &disc.index;
        parts.services.randomSeed = &seed;
        shop = std::make_unique<GearShopModule>(parts.services, MenuRequest{.mode = 5});
        host = std::make_unique<ScreenHost>(*shop);
    }

    void frame(PadButtons buttons = {})
    {
        if (!buttons.none()) {
            parts.press({});
            parts.press(buttons);
        }
        host->runFrame();
    }

    void frames(s32 count)
    {
        for (s32 k = 0; k < count; ++k)
            frame();
    }

    bool topListUp() const { return shop->shown[3] && shop->lastTopCursor == shop->topCursor; }

    sample::OpenedDisc disc = openSampleDisc();
    ModuleParts parts;
    MenuFiles files;
    u32 seed = 1;
    std::unique_ptr<GearShopModule> shop;
    std::unique_ptr<ScreenHost> host;
};

} // namespace corvath::test
