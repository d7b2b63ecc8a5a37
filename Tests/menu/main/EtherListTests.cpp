// The ether list's rows and costs, and casting from it: healing, repairing and paying.
#include "kernel/state/CharacterRecord.h"
#include "menu/base/MenuWindow.h"
#include "menu/main/MenuRig.h"

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

constexpr u16 kOneTarget = 1;

struct EtherRig : MenuRig {
    EtherRig()
    {
        for (size_t i = 0; i < 16; ++i)
            parts.files.mainTables.etherEntryBits.values[i] = static_cast<u16>(0x8000 >> i);
        parts.files.mainTables.menuEtherMasks.values[0] = 0x0FFF;
        for (u32 c = 0; c < 3; ++c) {
            parts.game.setCharacterStat(c, CharacterStat::MaxHp, 150);
            parts.game.setCharacterStat(c, CharacterStat::Hp, 150);
        }
        caster().ether = 12;
        caster().stat(CharacterStat::Ep) = 20;
        caster().stat(CharacterStat::MaxEp) = 30;
        parts.files.characterCommandBytes[0].assign(880 + 40 * 12, 0);
        menu->setUpParty();
    }

    CharacterRecord& caster() { return parts.game.character(0); }
    u16 hp(u32 c) { return parts.game.characterStat(c, CharacterStat::Hp); }

    /// Ether `i` of character 0, learned.
    void ether(s32 i, u16 attributes, u8 power, u8 cost)
    {
        u8* entry = parts.files.characterCommandBytes[0].data() + 880 + 40 * i;
        entry[0] = static_cast<u8>(attributes);
        entry[17] = power;
        entry[19] = cost;
        parts.game.sideRecord(0).learned(Learned::Ethers) |= static_cast<u16>(0x8000 >> i);
    }

    /// Gives character 0 gear 3, with its first ability learned.
    GearRecord& gear(u32 maxHp, u32 hp, u16 fuel)
    {
        parts.game.setGearOfCharacter(0, 3);
        parts.files.gearCommandBytes[3].assign(1520, 0);
        parts.game.sideRecord(0).flagWord = 0x8000;
        GearRecord& record = parts.game.gear(3);
        record.maxHp = maxHp;
        record.hp = hp;
        record.fuel = fuel;
        menu->setUpParty();
        return record;
    }

    void openList(EtherListKind kind)
    {
        menu->soundCuesOn = 1;
        run(menu->startEtherList(0, false, kind));
        frame();
        frame();
    }
};

TEST(EtherListTest, RowsShowWhatIsLearnedAndWhatCanBeCast)
{
    EtherRig rig;
    rig.ether(0, 0, 5, 4);
    rig.ether(3, 0, 5, 25);
    rig.menu->buildEtherList(0, EtherListKind::Ethers);
    const auto& flags = rig.menu->etherView.rowFlags;
    EXPECT_EQ(flags[0], 0x81);
    // Costing more than his 20 ether points, it is listed dimmed.
    EXPECT_EQ(flags[3], 0x01);
    EXPECT_EQ(rig.menu->etherView.names[3].front.command, gpu::kTexturedQuad | gpu::kSemiTransparent);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[12], 0x81);
    EXPECT_EQ(flags[13], 0x81);
    EXPECT_EQ(rig.menu->commandCost(0, 3, EtherListKind::Ethers), 25);

    // Nothing learned: only the ether points.
    rig.parts.game.sideRecord(0).learned(Learned::Ethers) = 0;
    rig.menu->buildEtherList(0, EtherListKind::Ethers);
    EXPECT_EQ(std::count(flags.begin(), flags.begin() + 12, 0), 12);
}

// Every frame the view puts each listed row's name and cost on screen, then the details when shown, then the
// member's name plate, all carried by the transition.
TEST(EtherListTest, EachListedRowsNameAndCostAreQueuedWithTheTransition)
{
    EtherRig rig;
    rig.ether(0, 0, 5, 4);
    rig.ether(3, 0, 5, 25);
    rig.openList(EtherListKind::Ethers);
    const auto& view = rig.menu->etherView;
    const size_t listed = static_cast<size_t>(
        std::count_if(view.rowFlags.begin(), view.rowFlags.end(), [](u8 flags) { return flags != 0; }));
    ASSERT_EQ(listed, 4u) << "rows 0 and 3, and the two rows of ether points";
    rig.menu->layers.flushInto(rig.menu->frameOutput.primitives);
    for (const bool details : {false, true}) {
        rig.menu->etherView.detailsShown = details ? 1 : 0;
        rig.menu->queueEtherList();
        std::vector<GpuPrimitive> queued;
        rig.menu->layers.flushInto(queued);
        // The two rows of ether points have only their figures.
        EXPECT_EQ(queued.size(), 2 * listed - 2 + (details ? 3 : 0) + 1) << details;
        for (const GpuPrimitive& primitive : queued)
            EXPECT_EQ(primitive.transformKind, TransformKind::Camera);
    }
}

TEST(EtherListTest, GearEthersAreDimmedAndOnlyTheFirstAbilityCanBeCast)
{
    EtherRig rig;
    rig.gear(1000, 950, 100);
    rig.parts.files.gearCommandBytes[3].assign(1600, 0);
    rig.parts.game.sideRecord(0).learned(Learned::GearEthers) = 0x8000;
    rig.parts.game.sideRecord(0).flagWord = 0xC000;
    rig.menu->buildEtherList(0, EtherListKind::GearEthers);
    EXPECT_EQ(rig.menu->etherView.rowFlags[0], 0x01);
    rig.menu->buildEtherList(0, EtherListKind::GearAbilities);
    EXPECT_EQ(rig.menu->etherView.rowFlags[0], 0x81);
    EXPECT_EQ(rig.menu->etherView.rowFlags[1], 0);
    EXPECT_EQ(rig.menu->etherView.rowFlags[2], 0x01);
}

TEST(EtherListTest, FirstGearAbilityCostsAFiftiethOfTheRepairInTens)
{
    for (const auto& [maxHp, cost] : {std::pair{44999u, 990}, {450u, 10}, {449u, 0}, {1000u, 20}}) {
        EtherRig rig;
        rig.gear(maxHp, 0, 0);
        EXPECT_EQ(rig.menu->gearAbilityCost(0, 0), cost) << maxHp;
    }
}

TEST(EtherListTest, CostFollowsTheStatusWithTheBattleRule)
{
    struct Case {
        bool battleRule;
        u16 status;
        u16 reactions;
        u16 cost;
    };
    for (const Case& c :
         {Case{false, 0x2000, 0, 7}, Case{true, 0x2000, 0, 14}, Case{true, 0, 0x4000, 4}, Case{true, 0, 0, 7}}) {
        EtherRig rig;
        rig.ether(0, 0, 5, 7);
        rig.parts.services.menuFixes.etherHealsAsBattle = c.battleRule;
        rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
        rig.menu->setUpParty();
        rig.caster().status[3].fromEquipment = c.status;
        rig.caster().reactionFlags = c.reactions;
        EXPECT_EQ(rig.menu->commandCost(0, 0, EtherListKind::Ethers), c.cost) << c.battleRule << c.status;
    }
}

TEST(EtherTargetsTest, PowerTwelveTimesFiveHealsSixtyUpToTheMost)
{
    EtherRig rig;
    rig.ether(0, kOneTarget, 5, 4);
    rig.parts.game.setCharacterStat(1, CharacterStat::Hp, 50);
    rig.parts.game.setCharacterStat(2, CharacterStat::Hp, 100);
    rig.menu->castOnTarget(0, 1, 0, EtherListKind::Ethers);
    rig.menu->castOnTarget(0, 2, 0, EtherListKind::Ethers);
    EXPECT_EQ(rig.hp(1), 110);
    EXPECT_EQ(rig.hp(2), 150);
}

TEST(EtherTargetsTest, PowerIsReadFromASectionThatEndsInsideTheEther)
{
    // The section ends just past ether 0's power byte, so the entry has no cost but still heals 12 x 5.
    EtherRig rig;
    rig.parts.files.characterCommandBytes[0].assign(880 + 18, 0);
    rig.parts.files.characterCommandBytes[0][880 + 17] = 5;
    rig.parts.game.setCharacterStat(1, CharacterStat::Hp, 50);
    rig.menu->castOnTarget(0, 1, 0, EtherListKind::Ethers);
    EXPECT_EQ(rig.hp(1), 110);
}

// Four windows open whole on the first frame, on layer 4, turning with the transition and without a side bar: the
// list's and the details' sized by the kind, the help's, and the resource's, 16 wider on a Menu program the game knows.
TEST(EtherListTest, OpensItsFourWindowsSizedByTheKindAndTheKnownMenu)
{
    for (const bool known : {false, true}) {
        EtherRig rig;
        rig.gear(1000, 1000, 100);
        MainModuleTables& tables = rig.parts.files.mainTables;
        tables.etherListWidth.values = {288, 272, 256};
        tables.etherDetailX.values = {100, 110, 120};
        tables.etherDetailWidth.values = {180, 170, 160};
        rig.parts.files.isKnownMainModule = known;
        rig.menu->windowsOn = 1;
        rig.openList(EtherListKind::GearAbilities);
        // Where each window's fill stands, on the screen from its top left.
        const auto place = [&](size_t n) {
            const auto& corners = rig.menu->windows[n].pieces[MenuWindow::kFill].corners;
            return std::array<s32, 4>{corners[0].x + 160, corners[0].y + 112, corners[3].x - corners[0].x,
                                      corners[3].y - corners[0].y};
        };
        SCOPED_TRACE(known);
        EXPECT_EQ(place(6), (std::array<s32, 4>{16, 10, 256, 112}));
        EXPECT_EQ(place(5), (std::array<s32, 4>{12, 134, 172, 56}));
        EXPECT_EQ(place(4), (std::array<s32, 4>{120, 166, 160, 24}));
        EXPECT_EQ(place(3), (std::array<s32, 4>{200, 134, known ? 96 : 80, 24}));
        for (size_t n = 3; n <= 6; ++n) {
            const MenuWindow& window = rig.menu->windows[n];
            EXPECT_EQ(std::tuple(window.layer, window.followsTransition, window.hasSideBar), std::tuple(4, 1, 0))
                << "window " << n;
        }
    }
}

// Opened from the command list, the first frame alone spins the Menu in and slides the party panels out; once they
// are away, the list answers each press in the frame after it, with no spin or slide again.
TEST(EtherListTest, FromTheCommandListOnlyItsFirstFrameSpinsInAndSlidesThePanelsOut)
{
    EtherRig rig;
    rig.ether(0, 0, 5, 4);
    rig.menu->soundCuesOn = 1;
    rig.run(rig.menu->startEtherList(0, true, EtherListKind::Ethers));
    for (s32 f = 0; f < 60; ++f)
        rig.frame();
    EXPECT_EQ(std::ranges::count(rig.parts.sound.cues, u16{91}), 1) << "the spin-in's cue";
    for (size_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(rig.menu->shown[main_shown::kFirstPanel + slot], 0) << "panel " << slot;
    ASSERT_EQ(rig.menu->etherView.detailsShown, 1);
    // Row 1 lists nothing, so the details go as the cursor reaches it.
    rig.step(PadButton::Right);
    EXPECT_EQ(rig.menu->etherView.detailsShown, 0);
}

TEST(EtherListTest, MemberArrowsShowWhenAnotherMemberCanBeShown)
{
    // Three members, one of whom has a gear: the ethers can change member, the gear's abilities cannot.
    struct Case {
        EtherListKind kind;
        u8 arrows;
    };
    for (const Case& c : {Case{EtherListKind::Ethers, 1}, Case{EtherListKind::GearAbilities, 0}}) {
        EtherRig rig;
        rig.gear(1000, 1000, 100);
        rig.openList(c.kind);
        EXPECT_EQ(rig.menu->memberArrowsShown, c.arrows) << static_cast<s32>(c.kind);
    }
}

TEST(EtherTargetsTest, SingleTargetMovesAndEachCastIsPaidFor)
{
    EtherRig rig;
    rig.ether(0, kOneTarget, 5, 4);
    rig.parts.game.setCharacterStat(1, CharacterStat::Hp, 20);
    rig.openList(EtherListKind::Ethers);
    rig.act(PadButton::Cross);
    rig.frame();
    EXPECT_EQ(rig.menu->targetMarks, (std::array<u8, 3>{1, 0, 0}));
    // The caster himself is unhurt: nothing happens and nothing is paid.
    rig.parts.sound.cues.clear();
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.parts.sound.cues.back(), menu_cue::kRefused);
    EXPECT_EQ(rig.caster().stat(CharacterStat::Ep), 20);
    rig.act(PadButton::Down);
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.hp(1), 80);
    EXPECT_EQ(rig.caster().stat(CharacterStat::Ep), 16);
    EXPECT_EQ(rig.parts.sound.cues.back(), menu_cue::kTakesEffect);
}

TEST(EtherTargetsTest, AfterACastTheCardsShowTheHealedHitPoints)
{
    EtherRig rig;
    for (u16 digit = 0; digit < 10; ++digit)
        rig.parts.files.sheet.setFrame(digit, {SpritePart{.u = static_cast<u16>(8 * digit), .width = 8, .height = 8}});
    rig.ether(0, kOneTarget, 5, 4);
    rig.parts.game.setCharacterStat(1, CharacterStat::Hp, 5);
    rig.openList(EtherListKind::Ethers);
    rig.act(PadButton::Cross);
    rig.frame();
    const auto hitPointDigits = [&] { return rig.menu->memberCards[1].numbers[1].size(); };
    EXPECT_EQ(hitPointDigits(), 1u);
    rig.act(PadButton::Down);
    rig.act(PadButton::Cross);
    rig.frame();
    ASSERT_EQ(rig.hp(1), 65);
    EXPECT_EQ(hitPointDigits(), 2u) << "the card shows 65";
}

TEST(EtherTargetsTest, WholePartyEtherHealsEachWoundedOnceAndIsPaidOnce)
{
    EtherRig rig;
    rig.ether(0, 0, 5, 4);
    rig.parts.game.setCharacterStat(1, CharacterStat::Hp, 20);
    rig.parts.game.setCharacterStat(2, CharacterStat::Hp, 140);
    rig.openList(EtherListKind::Ethers);
    rig.act(PadButton::Cross);
    rig.frame();
    EXPECT_EQ(rig.menu->targetMarks, (std::array<u8, 3>{1, 1, 1}));
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.hp(0), 150);
    EXPECT_EQ(rig.hp(1), 80);
    EXPECT_EQ(rig.hp(2), 150);
    EXPECT_EQ(rig.caster().stat(CharacterStat::Ep), 16);
}

TEST(EtherTargetsTest, CasterWhoCannotPayAgainLeavesWithoutAPress)
{
    EtherRig rig;
    rig.ether(0, 0, 5, 20);
    rig.parts.game.setCharacterStat(1, CharacterStat::Hp, 20);
    rig.openList(EtherListKind::Ethers);
    rig.act(PadButton::Cross);
    rig.frame();
    rig.act(PadButton::Cross);
    EXPECT_EQ(rig.caster().stat(CharacterStat::Ep), 0);
    for (s32 k = 0; k < 3; ++k)
        rig.frame();
    EXPECT_EQ(rig.menu->windowShown[2], 0);
    EXPECT_EQ(rig.menu->targetMarks, (std::array<u8, 3>{}));
    EXPECT_FALSE(rig.top.done());
}

TEST(EtherTargetsTest, FirstAbilityRepairsATenthForTwentyFuel)
{
    EtherRig rig;
    GearRecord& gear = rig.gear(1000, 950, 100);
    rig.parts.services.menuFixes.gearRepairOwnGear = true;
    rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
    rig.menu->windowsOn = 1;
    rig.menu->setUpParty();
    rig.openList(EtherListKind::GearAbilities);
    rig.act(PadButton::Cross);
    rig.frame();
    rig.act(PadButton::Cross);
    EXPECT_EQ(gear.hp, 1000u);
    EXPECT_EQ(gear.fuel, 80);
}

// As released, a repair from the list's second row measures the caster's gear against the most of the second slot's
// gear: its 950 of 1,000 is that gear's most, so it counts as whole and is not repaired. The fix measures the caster's
// own gear.
TEST(EtherTargetsTest, ARepairFromALaterRowMeasuresTheRowsMemberUnlessFixed)
{
    struct Case {
        bool ownGear;
        u32 hp;
        u16 fuel;
    };
    for (const Case& c : {Case{true, 1000, 80}, Case{false, 950, 100}}) {
        EtherRig rig;
        rig.parts.services.menuFixes.gearRepairOwnGear = c.ownGear;
        GearRecord& gear = rig.gear(1000, 950, 100);
        rig.parts.game.setGearOfCharacter(1, 4);
        GearRecord& whole = rig.parts.game.gear(4);
        whole.maxHp = 950;
        whole.hp = 950;
        rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
        rig.menu->windowsOn = 1;
        rig.menu->setUpParty();
        rig.run(rig.menu->startEtherTargets(0, 1, EtherListKind::GearAbilities));
        rig.frame();
        rig.act(PadButton::Cross);
        EXPECT_EQ(gear.hp, c.hp) << c.ownGear;
        EXPECT_EQ(gear.fuel, c.fuel) << c.ownGear;
        EXPECT_EQ(whole.hp, 950u) << c.ownGear;
    }
}

TEST(EtherListTest, GearByteOutsideTheRecordsNamesNoGear)
{
    // A damaged save's gear byte: the list and the repair read no gear record past the twenty.
    EtherRig rig;
    rig.parts.game.character(0).gear = 25;
    rig.parts.game.sideRecord(0).flagWord = 0x8000;
    rig.menu->setUpParty();
    EXPECT_EQ(rig.menu->gearAbilityCost(0, 0), 0);
    rig.menu->buildEtherList(0, EtherListKind::GearAbilities);
    rig.menu->castOnTarget(0, 0, 0, EtherListKind::GearAbilities);
    for (u32 gear = 0; gear < kGearCount; ++gear)
        EXPECT_EQ(rig.parts.game.gear(gear).hp, 0u) << gear;
}

TEST(EtherListTest, ShouldersStayOnALoneMember)
{
    MenuRig rig({}, 0x1);
    rig.menu->setUpParty();
    EXPECT_EQ(rig.menu->nextPartySlot(0, false, false), 0);
    EXPECT_EQ(rig.menu->nextPartySlot(0, true, false), 0);
    MenuRig full;
    full.menu->setUpParty();
    EXPECT_EQ(full.menu->nextPartySlot(2, false, false), 0);
    EXPECT_EQ(full.menu->nextPartySlot(0, true, false), 2);
}

} // namespace
} // namespace corvath::test
