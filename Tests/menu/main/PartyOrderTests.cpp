// The party order screen: swapping places, restoring the party's own order and switching forms.
#include "menu/main/MenuRig.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// Runs the party order screen as the top one from construction on. Bit n of present makes
// character n joined and available; party fills the slots, 255 marking an empty one. The base has
// already stored {0, 1, 2}, so the party is set again here, before setUpParty builds the Menu's
// slots from it.
struct OrderRig : MenuRig {
    explicit OrderRig(u16 present = 0x7, PartySlots party = {0, 1, 2}) : MenuRig({}, present)
    {
        parts.game.setParty(party);
        menu->soundCuesOn = 1;
        menu->setUpParty();
        for (s32 slot = 0; slot < 3; ++slot)
            menu->startPanelMotion(0, 0, 0, 0, 0, slot);
        run(menu->runPartyOrder());
    }

    std::vector<u16>& cues() { return parts.sound.cues; }
};

TEST(PartyOrderTest, AllowedWithTwoMembersOrASecondForm)
{
    struct Case {
        u16 present;
        PartySlots party;
        bool allowed;
    };
    // Mask 0x1 leaves only character 0 of the three, which is too few to swap. Masks 0x200 and
    // 0x400 are bits 9 and 10: each of these characters is alone too, yet the screen opens for the
    // second form.
    for (const Case& c : {Case{0x7, {0, 1, 2}, true}, Case{0x1, {0, 1, 2}, false}, Case{0x200, {9, 255, 255}, true},
                          Case{0x400, {10, 255, 255}, true}}) {
        MenuRig rig({}, c.present);
        rig.parts.game.setParty(c.party);
        rig.menu->setUpParty();
        EXPECT_EQ(rig.menu->partyOrderAllowed(), c.allowed) << c.present;
    }
}

TEST(PartyOrderTest, LoneMemberCannotBePickedButKeepsTheScreen)
{
    OrderRig rig(0x200, {9, 255, 255});
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.cues().back(), menu_cue::kRefused);
    EXPECT_FALSE(rig.top.done());
    // His second form.
    rig.act(PadButton::Square);
    EXPECT_TRUE(rig.parts.game.characterForms.nineAsTwo);
    EXPECT_EQ(rig.cues().back(), menu_cue::kTakesEffect);
}

TEST(PartyOrderTest, SwappingTheOuterSlotsGlidesOnlyThoseAndRecordsTheOrder)
{
    // 0x5 is bits 0 and 2, so character 1 is absent and the middle slot becomes 255.
    OrderRig rig(0x5, {0, 1, 2});
    EXPECT_EQ(rig.menu->partySlots, (std::array<u8, 3>{0, 255, 2}));
    rig.act(PadButton::Cross);
    // The cursor skips the empty slot 1 and the picked slot 0.
    EXPECT_EQ(rig.menu->cornerMarkers[0].front().vertices[0].y, 118 + 36);
    // The first press picked slot 0; this one swaps it with slot 2. The speeds are read before
    // more frames run, while both panels still glide.
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.menu->panelMotion[1].speed, 0);
    EXPECT_EQ(rig.menu->panelMotion[0].speed, 8);
    EXPECT_EQ(rig.menu->panelMotion[2].speed, 8);
    rig.framesUntilDone(40);
    EXPECT_EQ(rig.menu->partySlots, (std::array<u8, 3>{2, 255, 0}));
    // The home order keeps character 1 in the middle, where partySlots has 255. The game's party
    // stays as it was, and the change shows in partyOrder's count.
    EXPECT_EQ(rig.menu->homeOrder, (std::array<u8, 3>{2, 1, 0}));
    EXPECT_EQ(rig.parts.game.party(), (PartySlots{0, 1, 2}));
    EXPECT_NE(rig.parts.game.partyOrder.count, 0u);
    EXPECT_EQ(rig.menu->panelMotion[0].x(), 96);
}

TEST(PartyOrderTest, RestoreGoesBackAndASecondRestoreIsRefused)
{
    OrderRig rig;
    rig.act(PadButton::Cross);
    rig.act(PadButton::Cross);
    for (s32 k = 0; k < 20; ++k)
        rig.frame();
    EXPECT_EQ(rig.menu->partySlots, (std::array<u8, 3>{1, 0, 2}));
    // Restoring brings the count back to 0, which leaves the second Triangle nothing to undo.
    rig.act(PadButton::Triangle);
    for (s32 k = 0; k < 20; ++k)
        rig.frame();
    EXPECT_EQ(rig.menu->partySlots, (std::array<u8, 3>{0, 1, 2}));
    EXPECT_EQ(rig.parts.game.partyOrder.count, 0u);
    rig.act(PadButton::Triangle);
    EXPECT_EQ(rig.cues().back(), menu_cue::kRefused);
}

TEST(PartyOrderTest, FormsOfTheFirstTwoAreRefusedAndCancelLeaves)
{
    OrderRig rig;
    rig.act(PadButton::Square);
    EXPECT_EQ(rig.cues().back(), menu_cue::kRefused);
    EXPECT_FALSE(rig.parts.game.characterForms.zeroAlternate);
    rig.act(PadButton::Cross);
    // Cancel drops the pick first, then leaves.
    rig.act(PadButton::Circle);
    EXPECT_FALSE(rig.top.done());
    rig.act(PadButton::Circle);
    EXPECT_TRUE(rig.top.done());
    EXPECT_EQ(rig.menu->shown[main_shown::kCursorLists], 0);
}

} // namespace
} // namespace corvath::test
