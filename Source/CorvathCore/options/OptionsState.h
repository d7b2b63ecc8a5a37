// The state of the Options while they are open inside the main Menu: the copy of the settings being edited, what the
// application offers, which page and row are shown, and the flags that the pages keep between frames. Closing the
// Options puts a default one in its place.
//
// The Controls page, the saves manager and the device content rows own objects of their own, made when the Options
// open.
#pragma once

#include "kernel/settings/PlayerSettings.h"
#include "options/DisplayChoices.h"
#include "options/VoiceAvailability.h"
#include "options/controls/ControlsPage.h"
#include "options/pages/OptionPageKind.h"
#include "options/rows/OptionRow.h"
#include "options/saves/DeviceContentPage.h"
#include "options/saves/SavesPage.h"

#include <memory>
#include <string>
#include <vector>

namespace corvath {

/// What a page body is offered besides the settings.
struct OptionPageContext {
    const DisplayChoices& displayChoices;
    VoiceAvailability voiceAvailability{};
    /// The application can reach files outside the system's folders (never here); it changes some help texts.
    bool deviceFilesPresent = false;
};

struct OptionsState {
    OptionsState() = default;
    /// Every part of the other state moves in; what this one held, its pages' objects among it, goes first.
    OptionsState(OptionsState&&) = default;
    OptionsState& operator=(OptionsState&&) = default;

    /// The edited copy; each change goes to the Menu's host at once.
    PlayerSettings settings{};
    DisplayChoices displayChoices{};
    VoiceAvailability voiceAvailability{};
    bool deviceFilesPresent = false;

    s32 pageNumber = 0;
    OptionPageKind subpageKind = OptionPageKind::Display;
    /// A sub-page of `subpageKind` stands in for the page's rows.
    bool subpageOpen = false;
    /// The row to return to when a sub-page or the Export page closes.
    s32 savedRow = 0;
    /// The player picked "Custom" on the Fixes page's first row.
    bool customFixesChosen = false;
    s32 cursorRow = 0;
    /// The first of the seven rows in view.
    s32 scrollTop = 0;

    /// None without a save folder.
    std::unique_ptr<SavesPage> savesPage;
    /// None without a device's own file service.
    std::unique_ptr<DeviceContentPage> deviceContentPage;
    /// Only while the application offers a way to capture keys.
    std::unique_ptr<ControlsPage> controlsPage;

    // Kept for the Mods page.
    s32 modsDeviceRowsStart = 0;
    u64 modsExportRevision = 0;
    u8 modsExampleResult = 0;

    /// The Export page stands in for the rows.
    bool exportPageOpen = false;
    /// The export's revision that the Export page's rows show.
    u64 exportPageRevision = 0;
    /// After a key capture, commands wait until every button is let go.
    bool waitForRelease = false;
    bool modsExampleResultShown = false;
    /// A second Confirm would replace the shareable copy.
    bool modsShareableReplacePending = false;
    /// The "Disc 2" row was confirmed once.
    bool disc2SwitchAsked = false;
    bool disc2SwitchedToOriginal = false;

    std::string pageTitle;
    std::vector<OptionRow> rows;
    /// The title's page arrows are not drawn (the start menu's page).
    bool hideArrows = false;

    OptionPageContext pageContext() const { return {displayChoices, voiceAvailability, deviceFilesPresent}; }
};

} // namespace corvath
