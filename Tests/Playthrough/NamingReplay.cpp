// The play that the naming's replay was recorded from: the hero signs the keeper's guest book in the cottage with a
// name of her own, which the field says back; once Bram has joined in the garden, the book opens Member Change.
#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "Playthrough/ReplayRoutes.h"
#include "field/state/ActorSlot.h"
#include "field/state/FieldState.h"
#include "field/windows/FieldMessageWindows.h"
#include "kernel/Kernel.h"
#include "menu/modules/members/MemberChangeModule.h"
#include "menu/modules/naming/EnterNameModule.h"
#include "menu/program/MenuHost.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include <string>
#include <vector>

namespace corvath::test {
namespace {

template <typename Module>
Module* moduleOf(ReplayPilot& pilot)
{
    MenuHost* host = pilot.core().menuFactory().currentHost;
    return host ? dynamic_cast<Module*>(&host->module()) : nullptr;
}

bool menuClosed(ReplayPilot& pilot)
{
    return pilot.core().menuFactory().currentHost == nullptr;
}

void taps(ReplayPilot& pilot, PadButton button, int count)
{
    for (int k = 0; k < count; ++k)
        pilot.tap(button);
}

} // namespace

void playTheNaming(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.startNewGame());
    ASSERT_TRUE(pilot.walkTo(-60, 60));
    ASSERT_TRUE(pilot.walkInto(PadButton::Up, sample::kCottageMap));
    ASSERT_TRUE(pilot.walkTo(70, -30));
    ASSERT_TRUE(pilot.walkUpTo(sample::cottage::GuestBook));
    ASSERT_TRUE(pilot.talk());

    ASSERT_TRUE(pilot.runUntil(
        [&] { return moduleOf<EnterNameModule>(pilot) && moduleOf<EnterNameModule>(pilot)->entryShown; }, 10 * kSecond))
        << "Enter Name does not open";
    // From the end cell up to the top row and round to the first column: A; then d and a.
    taps(pilot, PadButton::Up, 4);
    pilot.tap(PadButton::Right);
    pilot.tap(kConfirmButton);
    taps(pilot, PadButton::Right, 9);
    pilot.tap(kConfirmButton);
    taps(pilot, PadButton::Left, 3);
    pilot.tap(kConfirmButton);
    pilot.wait(kSecond / 2);
    pilot.tap(PadButton::Start);
    ASSERT_TRUE(pilot.runUntil([&] { return menuClosed(pilot); }, 10 * kSecond)) << "Enter Name does not close";
    const std::span<const u8> name = pilot.core().kernel().gameState.name(0);
    EXPECT_EQ(Bytes(name.begin(), name.begin() + 4), (Bytes{0x20, 0x40, 0x3D, 0}));
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.field().messageWindows->openMask != 0; }, 5 * kSecond))
        << "the book says nothing of the name";
    pilot.wait(kSecond);
    ASSERT_TRUE(pilot.readToTheEnd());
    EXPECT_TRUE(sample::hasStoryFlag(pilot.field().variables, sample::StoryFlag::HeroNamed));

    // Nobody waits by the book yet: it says so, and opens nothing.
    ASSERT_TRUE(pilot.talk());
    pilot.wait(kSecond);
    EXPECT_TRUE(menuClosed(pilot)) << "Member Change opens with nobody waiting";
    const auto waitsByTheBook = [&] {
        const ActorSlot* waiting = pilot.field().findSlot(sample::cottage::Waiting);
        return waiting && !waiting->status.has(SlotFlag::Hidden);
    };
    EXPECT_FALSE(waitsByTheBook()) << "somebody waits by the book before Bram has joined";

    // West along the table's south side first, clear of it, and up to the garden's door.
    ASSERT_TRUE(pilot.walkTo(0, 0));
    ASSERT_TRUE(pilot.walkTo(0, 20));
    ASSERT_TRUE(pilot.walkTo(0, 60));
    ASSERT_TRUE(pilot.walkInto(PadButton::Up, sample::kGardenMap));
    // The garden stands still a while, and moves again before the hero remarks on it.
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.field().messageWindows->openMask != 0; }, 10 * kSecond));
    ASSERT_TRUE(pilot.readToTheEnd());
    ASSERT_TRUE(pilot.walkTo(-100, -120, 8));
    ASSERT_TRUE(pilot.walkUpTo(sample::garden::Bram));
    // He says his two windows once, and goes: the press that closes the second does not ask him again.
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.field().messageWindows->openMask != 0; }, 2 * kSecond));
    std::vector<std::string> said;
    for (int press = 0; press < 12 && pilot.field().messageWindows->openMask != 0; ++press) {
        pilot.wait(kSecond / 2);
        const FieldMessageWindows& windows = *pilot.field().messageWindows;
        for (size_t slot = 0; slot < windows.windows.size(); ++slot) {
            const std::string text = decodeGameText(cutGameText(windows.windows[slot].text));
            if ((windows.openMask >> slot & 1) && (said.empty() || said.back() != text))
                said.push_back(text);
        }
        pilot.tap(kConfirmButton);
        pilot.wait(kSecond / 2);
    }
    EXPECT_EQ(said.size(), 2u) << "Bram talks again as he goes";
    pilot.tap(kConfirmButton);
    pilot.wait(kSecond);
    EXPECT_EQ(pilot.field().messageWindows->openMask, 0) << "Bram talks again once he has joined";
    EXPECT_TRUE(sample::hasStoryFlag(pilot.field().variables, sample::StoryFlag::BramJoined));
    // North of the south fence first, clear of the gate's threshold, and short of the garden's way back, which the
    // walk would go on through.
    ASSERT_TRUE(pilot.walkTo(-100, -80));
    ASSERT_TRUE(pilot.walkTo(0, -80));
    ASSERT_TRUE(pilot.walkInto(PadButton::Down, sample::kCottageMap));
    EXPECT_TRUE(waitsByTheBook()) << "nobody waits by the book that says so";
    // South of the table first, clear of it, and up to its edge, facing the book.
    ASSERT_TRUE(pilot.walkTo(0, -20));
    ASSERT_TRUE(pilot.walkTo(70, -30));
    pilot.hold(PadButton::Up, kSecond);
    ASSERT_TRUE(pilot.talk());
    ASSERT_TRUE(pilot.runUntil([&] { return moduleOf<MemberChangeModule>(pilot) != nullptr; }, 10 * kSecond))
        << "Member Change does not open";
    pilot.wait(2 * kSecond);
    constexpr u8 kBram = 4;
    EXPECT_EQ(moduleOf<MemberChangeModule>(pilot)->bench[0], kBram);
    pilot.tap(kCancelButton);
    ASSERT_TRUE(pilot.runUntil([&] { return menuClosed(pilot); }, 10 * kSecond)) << "Member Change does not close";
    ASSERT_TRUE(pilot.runUntilProgram(ProgramId::Field, 10 * kSecond));
    pilot.wait(2 * kSecond);
    EXPECT_EQ(pilot.core().kernel().gameState.party(), (PartySlots{0, 1, 2}));
}

} // namespace corvath::test
