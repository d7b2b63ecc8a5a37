// One page body of the page engine: how many rows it has, and how it builds, changes and confirms a row.
#pragma once

#include "options/pages/OptionPages.h"
#include "options/rows/SettingRow.h"

namespace corvath {

struct PageView {
    const PlayerSettings& settings;
    bool customFixesChosen;
    const OptionPageContext& context;
};

struct PageEdit {
    PlayerSettings& settings;
    bool& customFixesChosen;
    const OptionPageContext& context;
};

/// Rows outside 0 to the row count are never passed in.
struct PageBody {
    s32 (*rowCount)(const OptionPageContext& context);
    OptionRow (*buildRow)(s32 row, const PageView& page);
    bool (*changeRow)(s32 row, s32 direction, const PageEdit& page);
    OptionConfirm (*confirmRow)(s32 row, const PageEdit& page);
};

/// For bodies whose Confirm does nothing on any row.
OptionConfirm confirmNothing(s32 row, const PageEdit& page);

extern const PageBody kDisplayPage;
extern const PageBody kSoundPage;
extern const PageBody kCameraPage;
extern const PageBody kFixesPage;
extern const PageBody kCustomFixesPage;
extern const PageBody kCrtFilterPage;
extern const PageBody kModdingPage;
extern const PageBody kQuillmarkPage;
extern const PageBody kItalianPage;

} // namespace corvath
