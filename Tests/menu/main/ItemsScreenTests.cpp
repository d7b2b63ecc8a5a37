// The items screen's scrolling, reordering and cells, and using an item on the party.
#include "kernel/state/CharacterRecord.h"
#include "menu/main/MenuRig.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

constexpr u8 kUsable = 0x80;
constexpr u8 kOnlyWithParameter = 0x20;
constexpr u16 kRestoresHp = 0x8000;
constexpr u8 kTonic = 1;
constexpr u8 kStone = 2;
constexpr u8 kFeast = 3;
constexpr u8 kCharm = 4;

/// An item table: a tonic that heals 100 (amount 2), a stone that does nothing here, a feast for the whole party
/// and a charm usable only when the Menu was opened with a parameter.
Bytes itemTable()
{
    Bytes table(16 * 8, 0);
    const auto item = [&](u8 id, u16 attributes, u8 flags, u8 amount, u16 effects) {
        u8* record = table.data() + 16 * id;
        record[4] = static_cast<u8>(attributes);
        record[5] = static_cast<u8>(attributes >> 8);
        record[6] = flags;
        record[8] = amount;
        record[10] = static_cast<u8>(effects);
        record[11] = static_cast<u8>(effects >> 8);
    };
    item(kTonic, 0, kUsable, 2, kRestoresHp);
    item(kStone, 0, 0x40, 0, 0);
    item(kFeast, 1, kUsable, 2, kRestoresHp);
    item(kCharm, 0, kUsable | kOnlyWithParameter, 2, kRestoresHp);
    return table;
}

struct ItemsRig : MenuRig {
    explicit ItemsRig(MenuRequest request = {}) : MenuRig(request)
    {
        parts.files.dataSection1 = itemTable();
        for (u32 c = 0; c < 3; ++c) {
            parts.game.setCharacterStat(c, CharacterStat::MaxHp, 300);
            parts.game.setCharacterStat(c, CharacterStat::Hp, 300);
        }
        menu->setUpParty();
    }

    void give(size_t entry, u8 id, u8 count)
    {
        parts.game.inventoryItems(InventoryKind::Items)[entry] = id;
        parts.game.inventoryCounts(InventoryKind::Items)[entry] = count;
    }
    u8 id(size_t entry) { return parts.game.inventoryItems(InventoryKind::Items)[entry]; }
    u8 count(size_t entry) { return parts.game.inventoryCounts(InventoryKind::Items)[entry]; }
    u16 hp(u32 c) { return parts.game.characterStat(c, CharacterStat::Hp); }

    /// Opens the screen and waits for the panels to leave.
    void open()
    {
        run(menu->runItemsScreen(result));
        for (s32 k = 0; k < 30; ++k)
            frame();
    }

    /// The corners, from the picture's centre: the vertices follow the transition.
    s32 thumbY() const { return menu->listCursors[2].quad.corners[0].y + 112; }

    u8 result = 0;
};

TEST(ItemsScreenTest, ScrollBarFollowsTheLastUsedEntry)
{
    struct Case {
        size_t last;
        s32 largest;
        u16 step;
        s32 thumb;
        s32 lastY;
    };
    for (const Case& c : {Case{0, 0, 0, 116, 18}, Case{16, 1, 4200, 74, 60}, Case{149, 67, 62, 74, 59}}) {
        ItemsRig rig;
        if (c.last != 0)
            rig.give(c.last, kStone, 1);
        rig.open();
        EXPECT_EQ(rig.menu->itemsView.largestScroll, c.largest) << c.last;
        EXPECT_EQ(rig.menu->itemsView.scrollStep, c.step) << c.last;
        EXPECT_EQ(rig.menu->itemsView.thumbHeight, c.thumb) << c.last;
        EXPECT_EQ(rig.thumbY(), 18) << c.last;
        // R1 as far as it goes puts the thumb at the last scroll row.
        for (s32 k = 0; k < 10; ++k)
            rig.act(PadButton::R1);
        rig.frame();
        EXPECT_EQ(rig.thumbY(), c.lastY) << c.last;
    }
}

TEST(ItemsScreenTest, MovingAtTheEdgesScrollsOrStays)
{
    ItemsRig rig;
    rig.give(17, kStone, 1);
    rig.open();
    const auto cell = [&] { return rig.menu->listCursors[0].quad.corners[0]; };
    for (s32 k = 0; k < 7; ++k)
        rig.act(PadButton::Down);
    rig.frame();
    // Down on cell 14 scrolls by one row and keeps the cell; down again at the last row stays.
    rig.act(PadButton::Down);
    rig.frame();
    const ShortVector onFourteen = cell();
    EXPECT_EQ(rig.thumbY(), 60);
    EXPECT_EQ(onFourteen.y + 112, 17 + 16 * 7);
    rig.act(PadButton::Right);
    rig.act(PadButton::Right);
    rig.frame();
    // Right on cell 15 at the last row does nothing.
    EXPECT_EQ(cell().x, onFourteen.x + 136);
    EXPECT_EQ(cell().y, onFourteen.y);
    EXPECT_EQ(rig.thumbY(), 60);
}

TEST(ItemsScreenTest, ConfirmingOnAnotherEntrySwapsThem)
{
    ItemsRig rig;
    rig.give(1, kStone, 4);
    rig.open();
    // Pick the empty entry 0, then confirm on the stone.
    rig.act(PadButton::Cross);
    rig.act(PadButton::Right);
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.id(0), kStone);
    EXPECT_EQ(rig.count(0), 4);
    EXPECT_EQ(rig.id(1), 0);
    EXPECT_EQ(rig.count(1), 0);
    // The frame that swaps them already shows them swapped.
    EXPECT_EQ(rig.menu->itemsView.cellShown[0], 1);
    EXPECT_EQ(rig.menu->itemsView.cellShown[1], 0);
}

TEST(ItemsScreenTest, CellsEmptyBrokenEntriesAndCapCounts)
{
    ItemsRig rig;
    rig.give(0, kStone, 0);
    rig.give(1, 0, 7);
    rig.give(2, kStone, 120);
    rig.open();
    EXPECT_EQ(rig.id(0), 0);
    EXPECT_EQ(rig.count(1), 0);
    EXPECT_EQ(rig.count(2), 99);
    EXPECT_EQ(rig.menu->itemsView.cellShown[0], 0);
    EXPECT_EQ(rig.menu->itemsView.cellShown[2], 1);
}

TEST(ItemsScreenTest, DimmedItemShowsItsDetailsUndimmed)
{
    ItemsRig rig;
    rig.give(0, kCharm, 1);
    rig.open();
    EXPECT_EQ(rig.menu->itemsView.names[0].front.command, gpu::kTexturedQuad | gpu::kSemiTransparent);
    EXPECT_EQ(rig.menu->itemsView.details[0].front.command, gpu::kTexturedQuad);
    EXPECT_EQ(rig.menu->itemsView.details[0].front.vertices[0].colour, Rgb::grey(128));
    EXPECT_EQ(rig.menu->itemsView.detailsShown, 1);
}

TEST(ItemsScreenTest, CancelEndsWithTheReturnPath)
{
    ItemsRig rig;
    rig.open();
    rig.act(PadButton::Circle);
    EXPECT_TRUE(rig.top.done());
    EXPECT_EQ(rig.result, 1);
}

TEST(ItemUseTest, TonicHealsTheTargetAndTheLastOneEmptiesTheEntry)
{
    ItemsRig rig;
    rig.give(0, kTonic, 2);
    rig.parts.game.setCharacterStat(1, CharacterStat::Hp, 120);
    rig.parts.game.setCharacterStat(0, CharacterStat::Hp, 250);
    rig.menu->soundCuesOn = 1;
    rig.open();
    rig.act(PadButton::Cross);
    rig.act(PadButton::Cross);
    rig.frame();
    EXPECT_EQ(rig.menu->windowShown[2], 1);
    // Down moves the single target to slot 1.
    rig.act(PadButton::Down);
    rig.parts.sound.cues.clear();
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.hp(1), 220);
    EXPECT_EQ(rig.count(0), 1);
    EXPECT_EQ(rig.parts.sound.cues, (std::vector<u16>{menu_cue::kConfirm, menu_cue::kTakesEffect}));
    rig.act(PadButton::Up);
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.hp(0), 300);
    EXPECT_EQ(rig.id(0), 0);
    EXPECT_EQ(rig.count(0), 0);
    // The step ends on its own and the screen goes on without a pick.
    for (s32 k = 0; k < 4; ++k)
        rig.frame();
    EXPECT_EQ(rig.menu->windowShown[2], 0);
    EXPECT_FALSE(rig.top.done());
}

TEST(ItemUseTest, TheCardsLeaveWithTheirWindowAFrameAfterTheMarks)
{
    ItemsRig rig;
    rig.give(0, kTonic, 1);
    rig.open();
    rig.act(PadButton::Cross);
    rig.act(PadButton::Cross);
    rig.frame();
    const GpuPrimitive card = rig.menu->memberCards[0].nameQuad;
    ASSERT_NE(card.command, gpu::kEmpty);
    const auto cardDrawn = [&] {
        const auto& drawn = rig.menu->frameOutput.primitives;
        return std::any_of(drawn.begin(), drawn.end(), [&](const GpuPrimitive& p) {
            return p.clut == card.clut && p.texturePage == card.texturePage && p.vertices == card.vertices;
        });
    };
    ASSERT_TRUE(cardDrawn());
    rig.act(PadButton::Circle);
    // The marks are cleared at once; the cards stay one more frame, as the window does.
    EXPECT_EQ(rig.menu->targetMarks, (std::array<u8, 3>{0, 0, 0}));
    EXPECT_EQ(rig.menu->windowShown[2], 1);
    EXPECT_TRUE(cardDrawn());
    rig.frame();
    EXPECT_EQ(rig.menu->windowShown[2], 0);
    EXPECT_FALSE(cardDrawn());
}

TEST(ItemUseTest, WholePartyItemOnAnUnhurtPartyIsRefusedAndKept)
{
    ItemsRig rig;
    rig.give(0, kFeast, 1);
    rig.menu->soundCuesOn = 1;
    rig.open();
    rig.act(PadButton::Cross);
    rig.act(PadButton::Cross);
    rig.frame();
    EXPECT_EQ(rig.menu->targetMarks, (std::array<u8, 3>{1, 1, 1}));
    rig.parts.sound.cues.clear();
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.count(0), 1);
    EXPECT_EQ(rig.parts.sound.cues, (std::vector<u16>{menu_cue::kConfirm, menu_cue::kRefused}));
    // Hurt two members: one feast heals both, for one.
    rig.parts.game.setCharacterStat(0, CharacterStat::Hp, 10);
    rig.parts.game.setCharacterStat(2, CharacterStat::Hp, 290);
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.hp(0), 110);
    EXPECT_EQ(rig.hp(2), 300);
    EXPECT_EQ(rig.id(0), 0);
}

TEST(ItemUseTest, ItemsThatCannotBeUsedHereOpenNothing)
{
    struct Case {
        u8 item;
        u8 parameter;
        bool opens;
    };
    for (const Case& c : {Case{kStone, 0, false}, Case{kCharm, 0, false}, Case{kCharm, 1, true}}) {
        ItemsRig rig({.parameter = c.parameter});
        rig.give(0, c.item, 1);
        rig.open();
        rig.act(PadButton::Cross);
        rig.act(PadButton::Cross);
        rig.frame();
        EXPECT_EQ(rig.menu->windowShown[2] == 1, c.opens) << int(c.item) << " " << int(c.parameter);
        // Cancel leaves the step, or (when it never opened) ends the screen.
        rig.act(PadButton::Circle);
        for (s32 k = 0; k < 3; ++k)
            rig.frame();
        EXPECT_EQ(rig.top.done(), !c.opens) << int(c.item);
    }
}

} // namespace
} // namespace corvath::test
