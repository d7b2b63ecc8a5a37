// The Balance rows that open the Modding page, above the rows of the mods themselves, and the two sub-pages of the
// translation mods: Quillmark and Italian. Quillmark's story mode keeps the rebalances that would fight it off.
#include "options/pages/PageBody.h"

namespace corvath {
namespace {

using enum SettingRow::Shape;

// Shared by Experience and Gold.
constexpr std::string_view kRewards[] = {"Normal", "1.5x", "2x", "3x", "4x"};
constexpr std::string_view kEncounters[] = {"None", "1/4", "1/2", "Normal", "2x"};
// The InvertedFlag rows name the set flag first, as here with "Quillmark"; the lists of the
// NamedFlag rows, such as kItalianVoices, name it second.
constexpr std::string_view kQuillmarkOrOriginal[] = {"Quillmark", "Original"};
constexpr std::string_view kFixedOrOriginal[] = {"Fixed", "Original"};
constexpr std::string_view kArenas[] = {"Original", "Basic", "Expert"};
constexpr std::string_view kPortraits[] = {"Original", "Fixed", "Resized"};
constexpr std::string_view kItalianVoices[] = {"English", "Japanese"};
constexpr std::string_view kItalianCommands[] = {"US", "Japanese"};
constexpr std::string_view kItalianMovies[] = {"Original", "English", "Japanese"};

// The first row of both the Quillmark and the Italian page.
constexpr std::string_view kRestartNotice = "Changes apply on restart";

const std::array<SettingRow, 6>& balanceRows()
{
    // The heading is a row like the others, so it takes index 0 and Experience is row 1.
    static const std::array<SettingRow, 6> kRows{{
        {Header, {"Balance"}},
        {Choice,
         {"Experience", {"Multiplies the experience you", "get from battles. Normal is", "the original amount."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.balance.experience); },
         kRewards},
        {Choice,
         {"Gold", {"Multiplies the gold you get", "from battles. Normal is the", "original amount."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.balance.gold); },
         kRewards},
        {Choice,
         {"Encounters", {"Changes how often random", "battles happen on the field", "and the world map."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.balance.encounters); },
         kEncounters},
        {OnOff,
         {"Party changes", {"Hold Gear L and press Menu", "to change party in free play.", "Story locks still apply."}},
         [](PlayerSettings& s) { return &s.game.partyChangeAnywhere; }},
        {OnOff,
         {"Field fast-forward", {"Camera L/R change speed on", "the field and world map.", "Includes in-game scenes."}},
         [](PlayerSettings& s) { return &s.balance.explorationFastForward; }},
    }};
    return kRows;
}

// Places in quillmarkRows(), counting notices and headings: the notice is 0, Quillmark 1, the
// Story heading 2, Script 3 and Story mode 4. A row added above any of these must be counted here
// too, or keepStoryModeConsistent would act on the wrong row.
enum QuillmarkRow : s32 { kQuillmarkRow = 1, kStoryModeRow = 4, kPartyRow = 7, kEnemiesRow = 8, kArenaRow = 9 };

const std::array<SettingRow, 15>& quillmarkRows()
{
    // Story mode, Party and items, Enemies and Skirrow depend on each other. Their accessors
    // change one field only, and changeQuillmarkRow then brings the others into line.
    static const std::array<SettingRow, 15> kRows{{
        {Notice, {kRestartNotice}},
        {OnOff,
         {"Quillmark", {"Uses Quillmark from the", "Mods folder."}},
         [](PlayerSettings& s) { return &s.mods.quillmark.enabled; }},
        {Header, {"Story"}},
        {InvertedFlag,
         {"Script", {"Uses the Quillmark", "translation for names and", "story script."}},
         [](PlayerSettings& s) { return &s.mods.quillmark.script; },
         nullptr,
         kQuillmarkOrOriginal},
        {OnOff,
         {"Story mode", {"Uses Quillmark' story", "mode: easy battles and no", "random battles on the field."}},
         [](PlayerSettings& s) { return &s.mods.quillmark.storyMode; }},
        {InvertedFlag,
         {"Music", {"Uses Quillmark' new music", "for some scenes."}},
         [](PlayerSettings& s) { return &s.mods.quillmark.music; },
         nullptr,
         kQuillmarkOrOriginal},
        {Header, {"Gameplay"}},
        {InvertedFlag,
         {"Party and items",
          {"Uses Quillmark' stats and", "abilities for the party, its", "items and its battle rules."}},
         [](PlayerSettings& s) { return &s.mods.quillmark.rebalancedParty; },
         nullptr,
         kQuillmarkOrOriginal},
        {InvertedFlag,
         {"Enemies", {"Uses Quillmark' stats and", "AI for some enemies and", "bosses."}},
         [](PlayerSettings& s) { return &s.mods.quillmark.rebalancedEnemies; },
         nullptr,
         kQuillmarkOrOriginal},
        {Choice,
         {"Skirrow", {"Uses Quillmark' rebalance", "of the Skirrow arena. Expert", "adds its tweaks for 2 players."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.mods.quillmark.arena); },
         kArenas},
        {Header, {"Graphics"}},
        {Choice,
         {"Portraits", {"Fixed uses Quillmark'", "portraits, Resized for 4:3.", "Portrait packs need Original."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.mods.quillmark.portraits); },
         kPortraits},
        {InvertedFlag,
         {"Taviel's portrait", {"Uses Quillmark' portrait", "of Taviel."}},
         [](PlayerSettings& s) { return &s.mods.quillmark.tavielPortrait; },
         nullptr,
         kQuillmarkOrOriginal},
        {InvertedFlag,
         {"Quenna", {"Uses Quillmark' fix for", "Quenna's sprites when she", "sits down at the cafe."}},
         [](PlayerSettings& s) { return &s.mods.quillmark.quennaCafe; },
         nullptr,
         kFixedOrOriginal},
        {InvertedFlag,
         {"Title screen", {"Uses Quillmark' title", "screen."}},
         [](PlayerSettings& s) { return &s.mods.quillmark.titleScreen; },
         nullptr,
         kQuillmarkOrOriginal},
    }};
    return kRows;
}

const std::array<SettingRow, 5>& italianRows()
{
    // No row here affects another, so the page needs only the shared table functions.
    static const std::array<SettingRow, 5> kRows{{
        {Notice, {kRestartNotice}},
        {OnOff,
         {"Italian", {"Plays your USA discs in", "Italian. Quillmark isn't", "used while this is on."}},
         [](PlayerSettings& s) { return &s.mods.italian.enabled; }},
        {NamedFlag,
         {"Voices", {"The voices in battles and the", "card game."}},
         [](PlayerSettings& s) { return &s.mods.italian.japaneseVoices; },
         nullptr,
         kItalianVoices},
        {NamedFlag,
         {"Commands", {"Japanese swaps Circle and", "Cross, Square and Triangle,", "and the pictures of them."}},
         [](PlayerSettings& s) { return &s.mods.italian.japaneseCommands; },
         nullptr,
         kItalianCommands},
        {Choice,
         {"Movies", {"Subtitled movies from the", "movie patches in the folder,", "English or Japanese sound."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.mods.italian.movies); },
         kItalianMovies},
    }};
    return kRows;
}

// The function that returns the table is a template argument, so each table gets plain functions
// of its own that fit into a PageBody without carrying any state. `auto` stands for the array
// type, whose size differs: 6, 15 and 5 rows.
template <const auto& (*Rows)()>
s32 tableRowCount(const OptionPageContext&)
{
    return static_cast<s32>(Rows().size());
}

template <const auto& (*Rows)()>
OptionRow buildTableRow(s32 row, const PageView& page)
{
    // The row is used as an index without a check, so it must be below the count from
    // tableRowCount for the same table.
    return buildSettingRow(Rows()[static_cast<size_t>(row)], page.settings);
}

template <const auto& (*Rows)()>
bool changeTableRow(s32 row, s32 direction, const PageEdit& page)
{
    return changeSettingRow(Rows()[static_cast<size_t>(row)], direction, page.settings);
}

OptionRow buildQuillmarkRow(s32 row, const PageView& page)
{
    // Only the help text differs while the device files are present. The value still comes from
    // the same flag, and changing the row goes through the table as usual.
    if (row == kQuillmarkRow && page.context.deviceFilesPresent)
        return makeOptionRow({"Quillmark", {"Uses Quillmark Build."}},
                             std::string(onOffName(page.settings.mods.quillmark.enabled)));
    return buildTableRow<quillmarkRows>(row, page);
}

/// Story mode makes the battles easy, which the rebalances of the party, the enemies and the arena would undo. Only
/// the row that changed acts: turning a rebalance off leaves story mode as it is.
void keepStoryModeConsistent(s32 row, QuillmarkSettings& quillmark)
{
    // Runs after the change, so each case reads the new value. Between them the cases keep one
    // rule for changes made on this page: while story mode is on, both rebalances are off and the
    // arena is Original.
    switch (row) {
    case kStoryModeRow:
        // Turning story mode on clears all three. Turning it off restores none of them, because
        // their earlier values aren't kept.
        if (quillmark.storyMode) {
            quillmark.rebalancedParty = false;
            quillmark.rebalancedEnemies = false;
            quillmark.arena = QuillmarkArena::Original;
        }
        break;
    case kPartyRow:
        // With story mode on, turning this on ends story mode, while the enemies and the arena
        // stay as story mode left them: off and Original.
        if (quillmark.rebalancedParty)
            quillmark.storyMode = false;
        break;
    case kEnemiesRow:
        if (quillmark.rebalancedEnemies)
            quillmark.storyMode = false;
        break;
    case kArenaRow:
        // The arena has three values, so the test is for anything but Original: Basic and Expert
        // both end story mode, and stepping back to Original leaves it alone.
        if (quillmark.arena != QuillmarkArena::Original)
            quillmark.storyMode = false;
        break;
    default: break;
    }
}

bool changeQuillmarkRow(s32 row, s32 direction, const PageEdit& page)
{
    // When nothing changed, the other settings must stay untouched as well, so this leaves before
    // they are adjusted.
    if (!changeTableRow<quillmarkRows>(row, direction, page))
        return false;
    keepStoryModeConsistent(row, page.settings.mods.quillmark);
    return true;
}

} // namespace

// Rows that need no special handling use the table functions directly, and none of the three pages
// acts on Confirm.
const PageBody kModdingPage{tableRowCount<balanceRows>, buildTableRow<balanceRows>, changeTableRow<balanceRows>,
                            confirmNothing};
// Takes only its count straight from the template. Its build and change functions wrap the shared
// ones, for the device files' help text and for the story mode rule.
const PageBody kQuillmarkPage{tableRowCount<quillmarkRows>, buildQuillmarkRow, changeQuillmarkRow, confirmNothing};
const PageBody kItalianPage{tableRowCount<italianRows>, buildTableRow<italianRows>, changeTableRow<italianRows>,
                            confirmNothing};

} // namespace corvath
