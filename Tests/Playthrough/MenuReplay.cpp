// The play that the Menu's replay was recorded from: the Menu opened on the square and the game saved on its saves
// page, into a save folder of the replay's own.
#include "Playthrough/ReplayRoutes.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuHost.h"

#include <filesystem>

namespace corvath::test {
namespace {

constexpr int kSecond = 60;
/// The field's Menu button, and the Menu's confirm, cancel and left.
constexpr PadButton kMenuButton = PadButton::Square;
constexpr PadButton kConfirm = PadButton::Cross;
constexpr PadButton kCancel = PadButton::Circle;

MainMenu* mainMenuOf(ReplayPilot& pilot)
{
    MenuHost* host = pilot.core().menuFactory().currentHost;
    return host ? dynamic_cast<MainMenu*>(&host->module()) : nullptr;
}

/// Waits, pressing nothing, until the Menu shows what `ready` asks for.
testing::AssertionResult waitForMenu(ReplayPilot& pilot, const std::function<bool(const MainMenu&)>& ready,
                                     const char* what)
{
    if (pilot.runUntil([&] { return mainMenuOf(pilot) && ready(*mainMenuOf(pilot)); }, 10 * kSecond))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the Menu does not come to " << what
                                       << (mainMenuOf(pilot) ? "" : ": it is not open");
}

bool commandListUp(const MainMenu& menu)
{
    return menu.commandRunning == 0 && menu.shown[main_shown::kCommandLabels] &&
           menu.lastDrawnCursor == menu.listCursor;
}

} // namespace

void playTheMenuSave(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.runUntilProgram(ProgramId::Field, 60 * kSecond));
    pilot.wait(3 * kSecond / 2);
    ASSERT_TRUE(pilot.walkTo(150, -200));

    pilot.tap(kMenuButton);
    ASSERT_TRUE(waitForMenu(pilot, commandListUp, "its command list"));
    pilot.wait(kSecond / 2);
    // It opens on its saves entry; the saves page opens on writing, in a Menu that the square lets save.
    pilot.tap(kConfirm);
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return menu.cardListsShown != 0; }, "its saves page"));
    pilot.wait(kSecond / 2);
    pilot.tap(kConfirm);
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return menu.shown[main_shown::kCursorLists] && menu.savesPanelState == 2; },
        "its block choice"));
    pilot.tap(kConfirm);
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return menu.messageShown != 0; }, "its question"));
    pilot.wait(kSecond / 4);
    pilot.tap(PadButton::Left);
    pilot.tap(kConfirm);
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return menu.saveWritten != 0; }, "a written save"));
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return menu.messageShown != 0; }, "its notice"));
    pilot.tap(kConfirm);
    ASSERT_TRUE(waitForMenu(pilot, commandListUp, "its command list again"));
    pilot.wait(kSecond / 2);
    pilot.tap(kCancel);
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.core().menuFactory().currentHost == nullptr; }, 5 * kSecond))
        << "the Menu does not close";
    pilot.wait(kSecond);
    EXPECT_TRUE(std::filesystem::exists(pilot.core().saves() / "Card1/No01.sav"));
}

} // namespace corvath::test
