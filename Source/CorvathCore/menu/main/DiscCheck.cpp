// The disc check that makes sure the disc the game goes on with is in play, and the four corner markers that
// screens place as pointers or as a selection's corners.
#include "kernel/ProgramRequest.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

constexpr int kMarkerFrame = 264;
constexpr s32 kHalfScale = 2048;
constexpr u8 kFirstDiscText = 131;
/// The map and story value at which the second disc is asked for even when it is there.
constexpr u16 kDiscChangeMap = 612;
constexpr u16 kDiscChangeStory = 249;
constexpr u16 kMapBits = 0x3FFF;
constexpr u8 kLastDisc = 1;

} // namespace

void MainMenu::drawCornerMarker(s32 n, s32 x, s32 y)
{
    std::vector<GpuPrimitive>& marker = cornerMarkers[static_cast<size_t>(n)];
    marker.clear();
    if (menuFiles)
        menuFiles->sheet.drawFrame(kMarkerFrame, x, y, kHalfScale, marker);
}

void MainMenu::placeCornerMarkers(s32 kind)
{
    shown[main_shown::kCursorLists] = 0;
    const auto home = [&](s32 n) {
        const auto& block = menuFiles->mainTables.cornerMarkers;
        drawCornerMarker(n, block.at<s32>(2 * static_cast<size_t>(n)), block.at<s32>(2 * static_cast<size_t>(n) + 1));
    };
    switch (kind) {
    case 0:
        shown[main_shown::kCursorLists] = 1;
        gridCursorLive = 1;
        [[fallthrough]];
    case 2:
        if (menuFiles) {
            for (s32 n = 0; n < 4; ++n)
                home(n);
        }
        break;
    case 3: drawCornerMarker(0, 0, 0); break;
    default: break;
    }
}

MenuScreen MainMenu::runDiscCheck(u8 disc, bool forced)
{
    startSpinIn();
    co_await suspendUntilNextFrame();
    while (transitionState != TransitionState::Idle)
        co_await suspendUntilNextFrame();
    placeCornerMarkers(0);
    // The game has two discs: a state that names another cannot be played, and no message could end its check.
    if (disc > kLastDisc) {
        shown[main_shown::kCursorLists] = 0;
        co_return;
    }
    const bool present = services.discNumber == u32{disc} + 1;
    if (!present && (forced || (services.discSource && !services.discSource->requestDisc(disc)))) {
        const u8 text = static_cast<u8>(3 * disc + kFirstDiscText);
        co_await showMessage(text);
        for (;;) {
            co_await suspendUntilNextFrame();
            if (padCommand != main_command::kConfirm)
                continue;
            if (!services.discSource || services.discSource->requestDisc(disc))
                break;
            bool imported = false;
            co_await importDisc(disc, text, imported);
            if (imported)
                break;
        }
        co_await hideMessage();
    }
    services.discNumber = u32{disc} + 1;
    if (services.programRequest)
        services.programRequest->discIndex = disc;
    shown[main_shown::kCursorLists] = 0;
}

MenuScreen MainMenu::runWantedDiscCheck()
{
    const GameState* game = services.gameState;
    if (!game)
        co_return;
    const u8 disc = game->byte6612();
    const bool forced = disc == 1 && (game->placeMap() & kMapBits) == kDiscChangeMap &&
                        game->variable(kStoryVariable) == kDiscChangeStory;
    co_await runDiscCheck(disc, forced);
}

} // namespace corvath
