// The CRT Filter sub-page: the filter's ten sliders. While Monitor or TV is chosen it shows that preset's values, and
// changing one makes the filter Custom, starting from the preset.
#include "graphics/screen/CrtParameters.h"
#include "options/pages/PageBody.h"

#include <algorithm>

namespace corvath {
namespace {

// Limits of the numeric rows. A step past either end is clamped back to the number already there,
// and changeCrtRow then reports no change.
constexpr s32 kLeast = 0;
constexpr s32 kMost = 10;

constexpr std::string_view kMasks[] = {"None", "Stripes", "Slots"};
constexpr std::string_view kMaskSizes[] = {"Fine", "Medium", "Coarse"};

/// A number from 0 to 10, or, with `names`, one of three named values.
struct CrtRow {
    OptionHelp help;
    // A row sets either this or `named`. The code below tests `number` first and calls `named`
    // without a check when it is null, so a row with neither would call through a null pointer.
    s32* (*number)(CrtSettings&) = nullptr;
    u8* (*named)(CrtSettings&) = nullptr;
    std::span<const std::string_view> names{};
};

const std::array<CrtRow, 10>& crtRows()
{
    static const std::array<CrtRow, 10> kRows{{
        {{"Scanlines", {"How dark the gaps between", "lines are. 0 gives a smooth", "picture."}},
         [](CrtSettings& c) { return &c.scanlines; }},
        {{"Phosphor mask", {"The pattern of red, green and", "blue dots: a monitor's", "stripes or a TV's slots."}},
         nullptr,
         [](CrtSettings& c) { return choiceField(c.mask); },
         kMasks},
        {{"Mask strength", {"How visible the phosphor", "mask is."}}, [](CrtSettings& c) { return &c.maskStrength; }},
        {{"Mask size", {"How fine the phosphor mask", "is. Coarser is easier to see."}},
         nullptr,
         [](CrtSettings& c) { return choiceField(c.maskSize); },
         kMaskSizes},
        {{"Sharpness", {"How crisp the picture is.", "Lower is softer."}}, [](CrtSettings& c) { return &c.sharpness; }},
        {{"Color bleed", {"How far colors smear side to", "side, as over S-Video. 0", "keeps them crisp."}},
         [](CrtSettings& c) { return &c.colorBleed; }},
        {{"Glow", {"Adds a glow around bright", "parts of the picture."}}, [](CrtSettings& c) { return &c.glow; }},
        {{"Curvature", {"How curved the screen is.", "0 is flat."}}, [](CrtSettings& c) { return &c.curvature; }},
        {{"Rounded corners", {"How rounded the screen's", "corners are."}}, [](CrtSettings& c) { return &c.corners; }},
        {{"Vignette", {"Darkens the corners of the", "picture."}}, [](CrtSettings& c) { return &c.vignette; }},
    }};
    return kRows;
}

s32 crtRowCount(const OptionPageContext&)
{
    return static_cast<s32>(crtRows().size());
}

OptionRow buildCrtRow(s32 row, const PageView& page)
{
    const CrtRow& table = crtRows()[static_cast<size_t>(row)];
    // The accessors need a CrtSettings they may write to, while the view is only for reading, so
    // they are given this local copy.
    CrtSettings shown = crtSlidersOf(page.settings.display.crtFilter, page.settings.crt);
    if (table.number)
        return makeOptionRow(table.help, std::to_string(*table.number(shown)));
    return makeOptionRow(table.help, std::string(choiceName(*table.named(shown), table.names)));
}

bool changeCrtRow(s32 row, s32 direction, const PageEdit& page)
{
    const CrtRow& table = crtRows()[static_cast<size_t>(row)];
    // The step starts from the values on screen and is made in a copy, so the nine other rows keep
    // what the player was seeing when the copy is stored whole.
    CrtSettings values = crtSlidersOf(page.settings.display.crtFilter, page.settings.crt);
    if (table.number) {
        s32& number = *table.number(values);
        const s32 result = std::clamp(number + direction, kLeast, kMost);
        // At 10, a step up gives 11, clamped to 10. Leaving here, before anything is stored, keeps
        // a chosen preset from turning into Custom without a visible change.
        if (result == number)
            return false;
        number = result;
    } else {
        // A named row has no such early return: each step on it is reported as a change and makes
        // the filter Custom.
        u8& value = *table.named(values);
        value = stepChoice(value, direction, table.names.size());
    }
    // Both are stored together, and only after crtSlidersOf has read the old filter choice, since
    // that choice decides which values the copy starts from.
    page.settings.crt = values;
    page.settings.display.crtFilter = CrtFilter::Custom;
    return true;
}

} // namespace

const PageBody kCrtFilterPage{crtRowCount, buildCrtRow, changeCrtRow, confirmNothing};

} // namespace corvath
