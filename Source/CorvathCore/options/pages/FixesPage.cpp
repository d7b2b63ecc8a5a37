// The Fixes page, whose one row chooses between the two presets and a custom selection, and the Custom Fixes
// sub-page, which lists every fix under its group.
#include "options/fixes/FixesTable.h"
#include "options/pages/PageBody.h"

namespace corvath {
namespace {

constexpr std::array<OptionHelp, 3> kPresets{{
    {"Port Enhancements", {"Fixes the original game's", "bugs.", ""}},
    {"Original", {"Plays exactly like the", "original, bugs and all.", ""}},
    {"Custom", {"Press Confirm to choose", "each fix yourself.", ""}},
}};

constexpr std::string_view kBugFixes = "Bug fixes";

s32 fixesRowCount(const OptionPageContext&)
{
    return 1;
}

OptionRow buildFixesRow(s32, const PageView& page)
{
    const OptionHelp& preset = kPresets[static_cast<size_t>(shownFixPreset(page.settings, page.customFixesChosen))];
    return makeOptionRowWithValue(kBugFixes, preset.title, preset);
}

/// Always a change, so that the Options apply the settings even when Custom leaves the fixes as they are.
bool changeFixesRow(s32, s32 direction, const PageEdit& page)
{
    const u8 shown = static_cast<u8>(shownFixPreset(page.settings, page.customFixesChosen));
    const FixPreset chosen = static_cast<FixPreset>(stepChoice(shown, direction, kPresets.size()));
    applyFixPreset(page.settings, chosen);
    page.customFixesChosen = chosen == FixPreset::Custom;
    return true;
}

OptionConfirm confirmFixesRow(s32, const PageEdit& page)
{
    return shownFixPreset(page.settings, page.customFixesChosen) == FixPreset::Custom ? OptionConfirm::OpenCustomFixes
                                                                                      : OptionConfirm::Nothing;
}

s32 customFixesRowCount(const OptionPageContext&)
{
    return static_cast<s32>(customFixesRows().size());
}

OptionRow buildCustomFixesRow(s32 row, const PageView& page)
{
    const s32 entry = customFixesRows()[static_cast<size_t>(row)];
    if (entry < 0)
        return makeHeaderRow(fixesTable()[static_cast<size_t>(~entry)].group);
    const FixRow& fix = fixesTable()[static_cast<size_t>(entry)];
    return makeOptionRow(fix.help, isFixOn(fix, page.settings) ? "On" : "Original");
}

bool changeCustomFixesRow(s32 row, s32, const PageEdit& page)
{
    const s32 entry = customFixesRows()[static_cast<size_t>(row)];
    if (entry < 0)
        return false;
    bool& fix = *fixesTable()[static_cast<size_t>(entry)].accessor(page.settings);
    fix = !fix;
    return true;
}

} // namespace

const PageBody kFixesPage{fixesRowCount, buildFixesRow, changeFixesRow, confirmFixesRow};
const PageBody kCustomFixesPage{customFixesRowCount, buildCustomFixesRow, changeCustomFixesRow, confirmNothing};

} // namespace corvath
