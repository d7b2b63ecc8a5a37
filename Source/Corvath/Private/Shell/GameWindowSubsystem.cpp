/*
 * Carries the display settings over to the window and sets the volume by the focus. Changed
 * settings arrive through the binding made in the constructor, and changes of focus through
 * SetFocus. Both set the volume, but the window is touched only when its size or full-screen
 * setting differs from the one applied last.
 */
#include "Shell/GameWindowSubsystem.h"

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Window/Window.h"
#include "Shell/PlayerSettingsSubsystem.h"

#include <algorithm>

namespace corvath {
namespace {

/// A size larger than the display would put the window off the screen and ask the GPU for more than it has.
platform::Size WindowedSize(WindowSizeSetting setting, platform::Size beforeFullScreen, platform::Size desktop)
{
    // Each side is cut on its own, so the shape may change: 3000x1000 on a 1920x1080 desktop
    // becomes 1920x1000.
    if (setting.isSet())
        return {std::min(setting.width, desktop.width), std::min(setting.height, desktop.height)};
    if (!beforeFullScreen.empty())
        return beforeFullScreen;
    // Three quarters of each side, so 1440x810 on a 1920x1080 desktop.
    return {desktop.width * 3 / 4, desktop.height * 3 / 4};
}

} // namespace

UGameWindowSubsystem::UGameWindowSubsystem(UPlayerSettingsSubsystem& settings, platform::Window* window,
                                           platform::AudioOutput& audio, bool unattended)
    : settings_(settings), window_(window), audio_(audio), unattended_(unattended),
      settingsBinding_(settings.OnSettingsChanged.Add([this] { ApplyWindowSettings(); }))
{
    // Settings equal to the initial `appliedSize_` and `appliedFullScreen_` leave the window as it
    // opened.
    ApplyWindowSettings();
    // The size that the window opened with before a full screen at start was never the player's.
    sizeBeforeFullScreen_ = {};
}

void UGameWindowSubsystem::SetFocus(bool focused)
{
    focused_ = focused;
    ApplyVolume();
}

bool UGameWindowSubsystem::ShouldPauseInBackground() const
{
    return window_ && !unattended_ && settings_.Settings().display.pauseInBackground && !focused_;
}

void UGameWindowSubsystem::ApplyVolume()
{
    audio_.setVolume(focused_ || settings_.Settings().sound.inBackground ? 1 : 0);
}

void UGameWindowSubsystem::ApplyWindowSettings()
{
    // Before the early return, so that a change to the sound settings alone still takes effect.
    ApplyVolume();

    const DisplaySettings& display = settings_.Settings().display;
    if (!window_ || (display.windowSize == appliedSize_ && display.fullScreen == appliedFullScreen_))
        return;
    appliedSize_ = display.windowSize;
    appliedFullScreen_ = display.fullScreen;

    if (window_->isFullScreen() != display.fullScreen) {
        // Read before the switch, while the window still has its windowed size.
        if (display.fullScreen)
            sizeBeforeFullScreen_ = window_->size();
        window_->setFullScreen(display.fullScreen);
    }
    const platform::Size size = WindowedSize(display.windowSize, sizeBeforeFullScreen_, window_->desktopSize());
    // A size chosen during full screen is not applied yet; leaving full screen brings the code
    // here again, and the size is then taken from the settings.
    if (!display.fullScreen && window_->size() != size)
        window_->setWindowedSize(size);
}

DisplayChoices UGameWindowSubsystem::ListWindowSizes() const
{
    if (!window_)
        return {};
    const platform::Size size = window_->size();
    return {.windowSizes = UsableWindowSizes(window_->displayModes(), window_->desktopSize()),
            .defaultSize = {size.width, size.height},
            .offersFullScreen = true};
}

std::vector<WindowSizeSetting> UsableWindowSizes(std::vector<platform::Size> modes, platform::Size desktop)
{
    // Offers the desktop's own size even where the modes do not list it. If they do, the duplicate
    // goes below.
    modes.push_back(desktop);
    std::ranges::sort(modes);
    // Removes only equal neighbours, so the sort has to come first.
    modes.erase(std::ranges::unique(modes).begin(), modes.end());

    std::vector<WindowSizeSetting> sizes;
    for (const platform::Size mode : modes) {
        // Both sides must fit: on a 1920x1080 desktop 1280x1024 stays and 1920x1200 goes.
        if (!mode.empty() && mode.width <= desktop.width && mode.height <= desktop.height)
            sizes.push_back({mode.width, mode.height});
    }
    return sizes;
}

} // namespace corvath
