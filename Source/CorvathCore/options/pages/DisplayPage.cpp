// The Display page: the window, the picture's filters, and the pace of text and battles. "Fullscreen" is there only
// when the application offers it, and "Resolution" only when it lists window sizes.
#include "options/pages/PageBody.h"

namespace corvath {
namespace {

using enum SettingRow::Shape;

// These are places in displayRows(), not on the screen, where rows may be absent. They must follow
// the table when a row is added or moved.
constexpr s32 kFullScreenRow = 0;
constexpr s32 kResolutionRow = 1;
constexpr s32 kCrtFilterRow = 8;
// Counts the two rows that may be absent as well; displayRowCount takes those off.
constexpr s32 kTableRows = 20;

constexpr std::string_view kAspects[] = {"Auto", "16:9", "4:3"};
constexpr std::string_view kSortings[] = {"Original", "Per pixel", "Scenery too"};
// Shared by the Scenery filter and Sprite filter rows, as is kFilterHelp.
constexpr std::string_view kFilters[] = {"Sharp", "Crisp", "Smooth", "Upscaled"};
constexpr std::string_view kMovieFilters[] = {"Smooth", "Upscaled"};
constexpr std::string_view kCrtFilters[] = {"Off", "Monitor", "TV", "Custom"};
constexpr std::string_view kAntiAliasings[] = {"Off", "MSAA", "Supersampling"};
constexpr std::string_view kCullings[] = {"Original", "Full"};
constexpr std::string_view kPilots[] = {"Detailed", "Original"};
constexpr std::string_view kGearModels[] = {"Original", "3D in play", "3D always"};
constexpr std::string_view kTextSpeeds[] = {"Normal", "2x", "4x", "Instant"};
constexpr std::string_view kAutoAdvances[] = {"Off", "Slow", "Normal", "Fast"};
constexpr std::string_view kBattleSpeeds[] = {"Normal", "2x", "4x"};
constexpr std::string_view kFlashes[] = {"Original", "Softer", "Off"};
constexpr std::string_view kCompasses[] = {"4:3", "16:9", "21:9", "Screen", "Off"};

// The title is empty because two rows use these lines; withTitle puts in the title of each.
constexpr OptionHelp kFilterHelp{
    "", {"Sharp: original. Crisp: steady", "in motion. Smooth: softened.", "Upscaled: smooth diagonals."}};

OptionHelp withTitle(std::string_view title, const OptionHelp& help)
{
    return {title, help.lines};
}

const std::array<SettingRow, kTableRows>& displayRows()
{
    // The order here is the order on the page. Each entry gives its shape, its help, an accessor
    // for a flag, an accessor for a choice and the names, so Choice rows pass nullptr in the
    // flag's place. Resolution is Special and has no accessor: the functions below handle it
    // themselves.
    static const std::array<SettingRow, kTableRows> kRows{{
        {OnOff,
         {"Fullscreen", {"Borderless fullscreen. When", "off, the game runs in a", "window of the size below."}},
         [](PlayerSettings& s) { return &s.display.fullScreen; }},
        {Special, {"Resolution", {"Window size when not in", "fullscreen."}}},
        {Choice,
         {"Aspect ratio", {"Auto uses the window shape.", "4:3 fills a 4:3 display with", "integer scaling off."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.display.aspect); },
         kAspects},
        {OnOff,
         {"Integer scaling",
          {"Scales by whole numbers so", "pixels and scanlines are even,", "with black borders around."}},
         [](PlayerSettings& s) { return &s.display.integerScaling; }},
        {Choice,
         {"Depth sorting",
          {"Draws characters and Gears in", "the right depth order. Scenery", "too includes the scenery."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.field.sorting); },
         kSortings},
        {Choice, withTitle("Scenery filter", kFilterHelp), nullptr,
         [](PlayerSettings& s) { return choiceField(s.field.sceneryFilter); }, kFilters},
        {Choice, withTitle("Sprite filter", kFilterHelp), nullptr,
         [](PlayerSettings& s) { return choiceField(s.field.spriteFilter); }, kFilters},
        {Choice,
         {"Movie filter", {"Smooth: original look.", "Upscaled: a cleaner picture", "with sharper lines."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.field.movieFilter); },
         kMovieFilters},
        {Choice,
         {"CRT filter", {"Simulates a CRT screen with", "scanlines. Press Confirm to", "customize it."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.display.crtFilter); },
         kCrtFilters},
        {Choice,
         {"Anti-aliasing", {"Smooths jagged edges. MSAA", "is fast. Supersampling is", "sharper but costs more."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.field.antiAliasing); },
         kAntiAliasings},
        {Choice,
         {"Widescreen drawing", {"Full draws the whole", "widescreen view. Original", "draws only the 4:3 area."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.field.culling); },
         kCullings},
        {InvertedFlag,
         {"Pilot sprites", {"In Gear-sized areas, Detailed", "shows the party on foot with", "their own sprites."}},
         [](PlayerSettings& s) { return &s.field.detailedPilots; },
         nullptr,
         kPilots},
        {Choice,
         {"Gear sprites", {"3D shows Gears with their", "battle models. In play keeps", "sprites in cutscenes."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.field.gearModels); },
         kGearModels},
        {OnOff,
         {"Chapter titles", {"Shows each chapter's title", "as the chapter begins."}},
         [](PlayerSettings& s) { return &s.game.chapterCards; }},
        {Choice,
         {"Text speed", {"How fast text appears in", "message boxes. Instant shows", "each page at once."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.game.textSpeed); },
         kTextSpeeds},
        {Choice,
         {"Auto-advance text",
          {"Dialogue goes on by itself", "after a pause to read it.", "Choices still wait for you."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.game.autoAdvance); },
         kAutoAdvances},
        {Choice,
         {"Battle speed", {"Story battles start at", "Normal. Change speed in", "battle with Camera L/R."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.game.battleSpeed); },
         kBattleSpeeds},
        {Choice,
         {"Battle flashes", {"Softer dims the screen flashes", "of attacks and Ethers. Off", "removes them."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.field.battleFlashes); },
         kFlashes},
        {OnOff,
         {"Pause in background", {"Pauses the game when its", "window isn't in focus. Play", "time stops too."}},
         [](PlayerSettings& s) { return &s.display.pauseInBackground; }},
        {Choice,
         {"Compass", {"Sets the field compass edge.", "Wider choices use the picture", "edge. Off hides the compass."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.field.compass); },
         kCompasses},
    }};
    return kRows;
}

s32 absentRows(const DisplayChoices& choices)
{
    // From 0 to 2. Both rows that can be missing stand at the top of the table, which is why one
    // offset is enough for the rows after them.
    return (choices.offersFullScreen ? 0 : 1) + (choices.windowSizes.empty() ? 1 : 0);
}

/// The table's row that shown row `row` stands for.
s32 tableRow(s32 row, const DisplayChoices& choices)
{
    // Fullscreen, when offered, stays first whatever else is missing. With no window sizes, row 0
    // is Fullscreen, but row 1 becomes 1 + 1 = 2, Aspect ratio. With sizes but no Fullscreen, row
    // 0 becomes 0 + 1 = 1, Resolution. With neither, row 0 becomes 2.
    if (choices.offersFullScreen && row == kFullScreenRow)
        return kFullScreenRow;
    return row + absentRows(choices);
}

WindowSizeSetting currentWindowSize(const PlayerSettings& settings, const DisplayChoices& choices)
{
    // Until a size is stored, the application's default stands in for it, both in the text of the
    // row and as the start of the first step.
    return settings.display.windowSize.isSet() ? settings.display.windowSize : choices.defaultSize;
}

bool isBelow(const WindowSizeSetting& a, const WindowSizeSetting& b)
{
    // Width decides, and height only between equal widths: 1280 x 720 is below 1280 x 800, and
    // both are below 1600 x 900.
    return a.width < b.width || (a.width == b.width && a.height < b.height);
}

/// The next size up, or the smallest past the largest; the next size down, or the largest below the smallest.
WindowSizeSetting steppedWindowSize(const WindowSizeSetting& current, s32 direction,
                                    const std::vector<WindowSizeSetting>& sizes)
{
    // The list must not be empty and must run from smallest to largest in the order of isBelow,
    // since the first match is taken as the nearest. The current size need not be in it: from 1500
    // x 800, with 1280 x 720, 1600 x 900 and 1920 x 1080 listed, up gives 1600 x 900 and down
    // gives 1280 x 720.
    if (direction > 0) {
        for (const WindowSizeSetting& size : sizes)
            if (isBelow(current, size))
                return size;
        return sizes.front();
    }
    // Walks from the largest down, so the first size below the current one is also the nearest.
    for (auto size = sizes.rbegin(); size != sizes.rend(); ++size)
        if (isBelow(*size, current))
            return *size;
    return sizes.back();
}

OptionRow buildResolutionRow(const PageView& page)
{
    const WindowSizeSetting size = currentWindowSize(page.settings, page.context.displayChoices);
    return makeOptionRow(displayRows()[kResolutionRow].help,
                         std::to_string(size.width) + " x " + std::to_string(size.height));
}

bool changeResolution(s32 direction, const PageEdit& page)
{
    const std::vector<WindowSizeSetting>& sizes = page.context.displayChoices.windowSizes;
    // steppedWindowSize takes front() or back() when it wraps round, which an empty list doesn't
    // allow.
    if (sizes.empty())
        return false;
    const WindowSizeSetting picked =
        steppedWindowSize(currentWindowSize(page.settings, page.context.displayChoices), direction, sizes);
    // Compared with the stored setting, not with the default that may stand in for it. When the
    // only listed size is already stored, the step wraps round to that same size and counts as no
    // change.
    if (picked == page.settings.display.windowSize)
        return false;
    page.settings.display.windowSize = picked;
    return true;
}

s32 displayRowCount(const OptionPageContext& context)
{
    // 20 rows when everything is offered, 19 or 18 otherwise. It must agree with tableRow, so that
    // the last shown row stands for the last one in the table: 17 + 2 = 19 when both are absent.
    return kTableRows - absentRows(context.displayChoices);
}

OptionRow buildDisplayRow(s32 row, const PageView& page)
{
    // Building, changing and confirming all translate the row first. Using the shown number
    // directly would reach a neighboring setting whenever a row is absent.
    const s32 at = tableRow(row, page.context.displayChoices);
    if (at == kResolutionRow)
        return buildResolutionRow(page);
    return buildSettingRow(displayRows()[static_cast<size_t>(at)], page.settings);
}

bool changeDisplayRow(s32 row, s32 direction, const PageEdit& page)
{
    const s32 at = tableRow(row, page.context.displayChoices);
    // Has to come before changeSettingRow, because the table's entry for Resolution holds no
    // accessor through which a value could be changed.
    if (at == kResolutionRow)
        return changeResolution(direction, page);
    return changeSettingRow(displayRows()[static_cast<size_t>(at)], direction, page.settings);
}

OptionConfirm confirmDisplayRow(s32 row, const PageEdit& page)
{
    // The CRT filter is shown as row 8, 7 or 6, depending on how many rows are absent, so the
    // comparison is made with the translated row. The filter chosen at the moment doesn't matter:
    // Confirm asks for the sub-page even when it is Off.
    return tableRow(row, page.context.displayChoices) == kCrtFilterRow ? OptionConfirm::OpenCrtFilter
                                                                       : OptionConfirm::Nothing;
}

} // namespace

const PageBody kDisplayPage{displayRowCount, buildDisplayRow, changeDisplayRow, confirmDisplayRow};

} // namespace corvath
