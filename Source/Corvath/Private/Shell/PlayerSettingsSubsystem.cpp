/*
 * Keeps the player's settings in memory and writes them to Settings.txt some time after a change.
 * A change marks them dirty and restarts a clock, and `Tick` saves once the clock has run long
 * enough. Going to the background and destruction save at once what is still dirty. When the file
 * could not be read at the start, `SaveSettings` writes nothing for as long as the object lives.
 */
#include "Shell/PlayerSettingsSubsystem.h"

#include "CorvathLog.h"
#include "Platform/System/Folders.h"
#include "Shell/TextFile.h"
#include "base/PlainFiles.h"
#include "kernel/settings/SettingsText.h"

namespace corvath {
namespace {

constexpr double kSaveDelaySeconds = 2;

} // namespace

UPlayerSettingsSubsystem::UPlayerSettingsSubsystem(std::string settingsFolder) : folder_(std::move(settingsFolder))
{
    // There are three outcomes: a failed read, a text to parse, and an empty optional for a
    // missing file, which is no failure and has the defaults written at once.
    const auto text = ReadTextFile(Path());
    fileUnread_ = text.failed();
    if (fileUnread_)
        LogCorvath.warning("The default settings are used, and no change is saved: %s", text.error().c_str());
    else if (*text)
        settings_ = parseSettingsText(**text);
    else
        SaveSettings();
}

std::string UPlayerSettingsSubsystem::Path() const
{
    return platform::joinPath(folder_, "Settings.txt");
}

void UPlayerSettingsSubsystem::SetSettings(const PlayerSettings& settings)
{
    settings_ = settings;
    MarkDirty();
    OnSettingsChanged.Broadcast();
}

void UPlayerSettingsSubsystem::SetSettingsAndSave(const PlayerSettings& settings)
{
    settings_ = settings;
    SaveSettings();
    OnSettingsChanged.Broadcast();
}

void UPlayerSettingsSubsystem::KeepCameraSettings(const CameraSettings& camera)
{
    // `std::exchange` hands back the old value, so this compares old with new. Reporting an
    // unchanged camera again neither marks the settings dirty nor restarts the delay.
    if (std::exchange(settings_.camera, camera) != camera)
        MarkDirty();
}

void UPlayerSettingsSubsystem::KeepBattleSpeed(BattleSpeed speed)
{
    if (std::exchange(settings_.game.battleSpeed, speed) != speed)
        MarkDirty();
}

void UPlayerSettingsSubsystem::MarkDirty()
{
    dirty_ = true;
    // Each change starts the wait anew: changes at 0, 1.5 and 3 seconds lead to one write, at
    // about 5.
    secondsSinceChange_ = 0;
}

void UPlayerSettingsSubsystem::Tick(double seconds)
{
    secondsSinceChange_ += seconds;
    if (secondsSinceChange_ >= kSaveDelaySeconds)
        SaveIfDirty();
}

void UPlayerSettingsSubsystem::SaveIfDirty()
{
    if (dirty_)
        SaveSettings();
}

void UPlayerSettingsSubsystem::SaveSettings()
{
    // A save that fails is not tried again before the next change.
    dirty_ = false;
    if (fileUnread_)
        return;

    // A folder that cannot be made shows as a file that cannot be written.
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    const std::string path = Path();
    // The text goes to a second name first and replaces the real file only when it is completely
    // written, so a failed write leaves the earlier Settings.txt as it was.
    const std::string temporary = path + ".new";
    if (!writeAndSync(temporary, asBytes(writeSettingsText(settings_))))
        LogCorvath.error("The settings cannot be written to %s", temporary.c_str());
    else if (const std::error_code error = replaceFile(temporary, path))
        LogCorvath.error("The settings cannot be put in place at %s: %s", path.c_str(), error.message().c_str());
}

} // namespace corvath
