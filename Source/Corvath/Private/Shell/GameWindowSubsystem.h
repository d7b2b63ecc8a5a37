// Keeps the window as the settings want it, and knows what becomes of the game while another window has the focus.
#pragma once

#include "Platform/Geometry.h"
#include "Shell/ChangeEvent.h"
#include "options/DisplayChoices.h"

namespace platform {
class AudioOutput;
class Window;
} // namespace platform

namespace corvath {

class UPlayerSettingsSubsystem;

class UGameWindowSubsystem {
public:
    /// `window` is null when there is none. An `unattended` game never pauses.
    UGameWindowSubsystem(UPlayerSettingsSubsystem& settings, platform::Window* window, platform::AudioOutput& audio,
                         bool unattended);

    void SetFocus(bool focused);
    bool ShouldPauseInBackground() const;

    DisplayChoices ListWindowSizes() const;

private:
    void ApplyWindowSettings();
    void ApplyVolume();

    const UPlayerSettingsSubsystem& settings_;
    platform::Window* window_;
    platform::AudioOutput& audio_;
    bool unattended_;
    bool focused_ = true;
    /// Only a change is applied, so a window that the player has dragged to another size keeps it.
    WindowSizeSetting appliedSize_;
    bool appliedFullScreen_ = false;
    /// What the window comes back to from full screen while the settings name no size; empty until then.
    platform::Size sizeBeforeFullScreen_;
    FChangeEvent::FHandle settingsBinding_;
};

/// Those of the display's modes that fit its desktop, each once, by width and then height.
std::vector<WindowSizeSetting> UsableWindowSizes(std::vector<platform::Size> modes, platform::Size desktop);

} // namespace corvath
