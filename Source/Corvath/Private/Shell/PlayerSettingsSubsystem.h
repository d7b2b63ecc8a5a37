// The player's settings, and Settings.txt, which holds them between runs.
#pragma once

#include "Shell/ChangeEvent.h"
#include "kernel/settings/PlayerSettings.h"

namespace corvath {

class UPlayerSettingsSubsystem {
public:
    /// Loads the file in that folder, or writes one with the defaults when there is none.
    explicit UPlayerSettingsSubsystem(std::string settingsFolder);
    ~UPlayerSettingsSubsystem() { SaveIfDirty(); }

    const PlayerSettings& Settings() const { return settings_; }

    /// The file is written once the settings have rested for two seconds.
    void SetSettings(const PlayerSettings& settings);
    void SetSettingsAndSave(const PlayerSettings& settings);
    void SaveSettings();

    // What the running game changed itself: saved like any change, but nobody is told.
    void KeepCameraSettings(const CameraSettings& camera);
    void KeepBattleSpeed(BattleSpeed speed);

    void Tick(double seconds);
    void OnWillEnterBackground() { SaveIfDirty(); }

    FChangeEvent OnSettingsChanged;

private:
    std::string Path() const;
    void MarkDirty();
    void SaveIfDirty();

    std::string folder_;
    PlayerSettings settings_;
    double secondsSinceChange_ = 0;
    bool dirty_ = false;
    /// The player's file is there but could not be read, so it must not be replaced by what we hold.
    bool fileUnread_ = false;
};

} // namespace corvath
