// The Camera page: the field camera's distance and angle, whether it yields to the game's own camera in cutscenes,
// how it follows the party, and a row that resets it.
#include "options/pages/PageBody.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

using enum SettingRow::Shape;

enum CameraRow : s32 { kZoomRow, kTiltRow, kCutsceneRow, kFollowRow, kResetRow, kCameraRows };

/// In percent of the game's own distance.
constexpr s32 kLeastZoom = 50;
constexpr s32 kMostZoom = 200;
/// In degrees from the game's own angle.
constexpr s32 kLeastTilt = -10;
constexpr s32 kMostTilt = 20;

constexpr std::string_view kCutsceneNames[] = {"Original", "Custom"};
constexpr std::string_view kFollowNames[] = {"Steady", "Original"};

const std::array<SettingRow, kCameraRows>& cameraRows()
{
    static const std::array<SettingRow, kCameraRows> kRows{{
        {Special, {"Zoom", {"Camera distance on the field.", "100% is the original."}}},
        {Special, {"Tilt", {"Camera angle on the field, in", "degrees. 0 is the original."}}},
        {InvertedFlag,
         {"Cutscene camera", {"Original uses the game's", "camera in cutscenes. Custom", "keeps yours when it can."}},
         [](PlayerSettings& s) { return &s.camera.yieldsToScenes; },
         nullptr,
         kCutsceneNames},
        {InvertedFlag,
         {"Camera follow", {"Steady keeps the camera close", "to the party. Original lets it", "trail behind."}},
         [](PlayerSettings& s) { return &s.camera.steadyFollow; },
         nullptr,
         kFollowNames},
        {Special, {"Reset camera", {"Resets the zoom, tilt and", "rotation."}}},
    }};
    return kRows;
}

s32 zoomPercent(float zoom)
{
    return static_cast<s32>(std::lround(static_cast<double>(zoom) * 100));
}

/// Rounded half away from zero.
s32 roundedTilt(float tilt)
{
    return static_cast<s32>(std::lround(tilt));
}

std::string tiltText(s32 tilt)
{
    return tilt > 0 ? "+" + std::to_string(tilt) : std::to_string(tilt);
}

/// To the next multiple of 5 in the direction, limited to the range.
bool changeZoom(s32 direction, PlayerSettings& settings)
{
    const s32 percent = zoomPercent(settings.camera.zoom);
    const s32 step = percent / 5 * 5;
    const s32 stepped = direction > 0 ? step + 5 : (percent % 5 == 0 ? step - 5 : step);
    const s32 result = std::clamp(stepped, kLeastZoom, kMostZoom);
    if (result == percent)
        return false;
    settings.camera.zoom = static_cast<float>(result) / 100;
    return true;
}

bool changeTilt(s32 direction, PlayerSettings& settings)
{
    const s32 result = std::clamp(roundedTilt(settings.camera.tilt) + direction, kLeastTilt, kMostTilt);
    if (static_cast<float>(result) == settings.camera.tilt)
        return false;
    settings.camera.tilt = static_cast<float>(result);
    return true;
}

s32 cameraRowCount(const OptionPageContext&)
{
    return kCameraRows;
}

OptionRow buildCameraRow(s32 row, const PageView& page)
{
    const SettingRow& table = cameraRows()[static_cast<size_t>(row)];
    switch (row) {
    case kZoomRow: return makeOptionRow(table.help, std::to_string(zoomPercent(page.settings.camera.zoom)) + "%");
    case kTiltRow: return makeOptionRow(table.help, tiltText(roundedTilt(page.settings.camera.tilt)));
    case kResetRow: return makeOptionRow(table.help, "");
    default: return buildSettingRow(table, page.settings);
    }
}

bool changeCameraRow(s32 row, s32 direction, const PageEdit& page)
{
    switch (row) {
    case kZoomRow: return changeZoom(direction, page.settings);
    case kTiltRow: return changeTilt(direction, page.settings);
    default: return changeSettingRow(cameraRows()[static_cast<size_t>(row)], direction, page.settings);
    }
}

/// Only the reset row acts: it puts back the camera that a new player starts with.
OptionConfirm confirmCameraRow(s32 row, const PageEdit& page)
{
    if (row != kResetRow)
        return OptionConfirm::Nothing;
    CameraSettings& camera = page.settings.camera;
    camera.zoom = 1.25f;
    camera.tilt = 0;
    camera.turn = 0;
    camera.yieldsToScenes = true;
    camera.steadyFollow = true;
    return OptionConfirm::SettingsReset;
}

} // namespace

const PageBody kCameraPage{cameraRowCount, buildCameraRow, changeCameraRow, confirmCameraRow};

} // namespace corvath
