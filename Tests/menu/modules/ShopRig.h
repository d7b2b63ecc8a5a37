// A Shop on the Menu's test parts, whose screens a test runs one at a time as the top one. Cross confirms and Circle
// cancels, as the kernel's default layout hands them to the programs.
#pragma once

#include "menu/base/ModuleRig.h"
#include "menu/modules/shop/ShopModule.h"

#include <gtest/gtest.h>

namespace corvath::test {

/// A 16-byte record with u16 fields.
inline Bytes shopRecord(std::initializer_list<std::pair<size_t, u16>> fields)
{
    Bytes record(16, 0);
    for (const auto& [at, value] : fields) {
        record[at] = static_cast<u8>(value);
        record[at + 1] = static_cast<u8>(value >> 8);
    }
    return record;
}

/// Records of a table one after another, record 0 empty.
inline Bytes shopTable(std::initializer_list<Bytes> records)
{
    Bytes table(16, 0);
    for (const Bytes& record : records)
        table.insert(table.end(), record.begin(), record.end());
    return table;
}

struct ShopRig : ModuleRig<ShopRig> {
    /// Characters 0, 1 and 2 present; the stock is shop 0's record.
    explicit ShopRig(Bytes stock = Bytes(92, 0), MenuFixes fixes = {}, ShopFixes shopFixes = {})
    {
        parts.game.setParty({0, 1, 2});
        parts.game.setJoinedCharacters(0x7);
        parts.game.setAvailableCharacters(0x7);
        parts.files.shopStock = std::move(stock);
        parts.services.menuFixes = fixes;
        parts.services.shopFixes = shopFixes;
        // The list pointer's five phases and the characters' faces, told apart by their texture's u.
        for (u16 phase = 0; phase < 5; ++phase)
            parts.files.sheet.setFrame(347 + phase, {SpritePart{.u = phase, .width = 16, .height = 16}});
        for (u16 c = 0; c <= 10; ++c)
            parts.files.sheet.setFrame(334 + c, {SpritePart{.u = c, .width = 24, .height = 24}});
        shop = std::make_unique<ShopModule>(parts.services, MenuRequest{.mode = 4, .parameter = 0});
        shop->findPresentCharacters();
        shop->setUpLayout();
        shop->windowsOn = 1;
        shop->soundCuesOn = 1;
    }

    void frames(s32 count)
    {
        for (s32 k = 0; k < count; ++k)
            frame();
    }

    /// The frames until `ready` holds, at most `limit`; false when it never does.
    template <typename Ready>
    bool runUntil(Ready ready, s32 limit = 400)
    {
        for (s32 k = 0; k < limit && !ready(); ++k)
            frame();
        return ready();
    }

    /// The buy screen or a sell list, with its first frame's reveal and transition behind it.
    void openList(MenuScreen screen)
    {
        run(std::move(screen));
        frames(60);
    }

    /// Answers the question on screen: yes is the left choice.
    void answer(bool yes)
    {
        runUntil([&] { return shop->smallCursorShown[3] == 1; });
        if (yes)
            act(PadButton::Left);
        act(PadButton::Cross);
    }

    /// Says no to the question on screen, and gives the list the frames it takes to come back.
    void answerNo()
    {
        answer(false);
        frames(3);
    }

    /// Of the list, the faces and the figures nothing lies over a question's window: only the total is queued.
    void expectOnlyTheTotalQueued()
    {
        shop->queueShopSprites();
        std::vector<GpuPrimitive> queued;
        shop->layers.flushInto(queued);
        EXPECT_EQ(queued.size(), shop->totalCost.size());
        EXPECT_FALSE(shop->totalCost.empty());
    }

    u16 cueCount(u16 cue) const
    {
        return static_cast<u16>(std::count(parts.sound.cues.begin(), parts.sound.cues.end(), cue));
    }

    MenuModule& host() { return *shop; }

    std::unique_ptr<ShopModule> shop;
    MenuScreen top;
};

} // namespace corvath::test
