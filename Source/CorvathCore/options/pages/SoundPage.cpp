// The Sound page: the volumes, the output, and the voices and subtitles, of which it offers only what the discs and
// mods at hand can give. Without a subtitle source the last row, "Subtitles from", is left out.
#include "options/pages/PageBody.h"

#include <algorithm>

namespace corvath {
namespace {

using enum SettingRow::Shape;

// The values are both the row numbers on the page and the indices into the table in soundRows, so
// the two must keep the same order. kSubtitlesFromRow has to stay last, because the page hides it
// by reporting one row fewer.
enum SoundRow : s32 {
    kVolumeHeader,
    kMasterRow,
    kMusicRow,
    kEffectsRow,
    kVoicesVolumeRow,
    kMoviesRow,
    kOutputHeader,
    kSoundModeRow,
    kBackgroundRow,
    kLanguageHeader,
    kVoicesRow,
    kSubtitlesRow,
    kSubtitlesFromRow,
    kSoundRows,
};

constexpr s32 kMostVolume = 100;

// These four lists follow the numeric order of their settings' values, since a Choice row uses the
// value itself as the index of the name.
constexpr std::string_view kOutputs[] = {"Stereo", "Wide-Stereo", "Mono"};
constexpr std::string_view kVoices[] = {"Auto", "English", "Japanese"};
constexpr std::string_view kSubtitles[] = {"Auto", "On", "Off"};
constexpr std::string_view kSubtitleSources[] = {"Auto", "Undub", "Quillmark"};

// The volume rows are Special and give only title and help here; their values are built and
// stepped by this page. Subtitles has no help in the table because subtitlesHelp picks it by what
// is at hand, yet it is a Choice so that changeSettingRow can step it.
const std::array<SettingRow, kSoundRows>& soundRows()
{
    static const std::array<SettingRow, kSoundRows> kRows{{
        {Header, {"Volume"}},
        {Special, {"Master", {"Overall volume."}}},
        {Special, {"Music", {"Music volume."}}},
        {Special, {"Effects", {"Sound effects volume."}}},
        {Special, {"Voices", {"Volume of voices in battle:", "shouts, cries and spoken", "lines."}}},
        {Special, {"Movies", {"Movie volume. Speech and", "music in movies can't be set", "apart."}}},
        {Header, {"Output"}},
        {Choice,
         {"Sound mode", {"Wide-Stereo spreads the", "sound wider. Mono plays the", "same sound from both sides."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.sound.output); },
         kOutputs},
        {OnOff,
         {"Background audio", {"Keeps playing sound when the", "game's window isn't in focus."}},
         [](PlayerSettings& s) { return &s.sound.inBackground; }},
        {Header, {"Language"}},
        {Choice,
         {"Voices",
          {"Voice language. Auto uses the", "disc you're playing. Applies", "from the next movie or battle."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.sound.voices); },
         kVoices},
        {Choice, {"Subtitles"}, nullptr, [](PlayerSettings& s) { return choiceField(s.sound.subtitles); }, kSubtitles},
        {Choice,
         {"Subtitles from", {"Which translation the movie", "subtitles use. Auto uses", "Quillmark when it's on."}},
         nullptr,
         [](PlayerSettings& s) { return choiceField(s.sound.subtitlesFrom); },
         kSubtitleSources},
    }};
    return kRows;
}

/// Null for a row that is not a volume.
s32 SoundSettings::*volumeOf(s32 row)
{
    // Building and changing both go through this one mapping, so a row can't show one volume and
    // change another. The null result tells them to go on to the other kinds of row.
    switch (row) {
    case kMasterRow: return &SoundSettings::masterVolume;
    case kMusicRow: return &SoundSettings::musicVolume;
    case kEffectsRow: return &SoundSettings::effectsVolume;
    case kVoicesVolumeRow: return &SoundSettings::voicesVolume;
    case kMoviesRow: return &SoundSettings::moviesVolume;
    default: return nullptr;
    }
}

/// To the next multiple of 10 in the direction.
bool changeVolume(s32& volume, s32 direction)
{
    // Up from 45 gives 45 / 10 * 10 + 10 = 50. Down from 45 gives 45 - 54 % 10 - 1 = 40, and from
    // 50 it gives 50 - 59 % 10 - 1 = 40, so a value between two steps first lands on the nearest
    // one in that direction. The clamp then turns 110 into 100 and -10 into 0.
    const s32 stepped = direction > 0 ? volume / 10 * 10 + 10 : volume - (volume + 9) % 10 - 1;
    const s32 result = std::clamp(stepped, 0, kMostVolume);
    // At either end the clamped step equals the old volume, and false reports that nothing
    // changed.
    if (result == volume)
        return false;
    volume = result;
    return true;
}

// Decides whether the "Subtitles from" row exists, whether the Subtitles row can be changed and
// whether that row reads "None found", so these three stay in step.
bool canShowSubtitles(const VoiceAvailability& at)
{
    return at.undubVoices != 0 || at.quillmarkSubtitles != 0 || at.translationSubtitles == 1;
}

/// Only one of the two languages' discs is at hand.
bool voicesAreFixed(const VoiceAvailability& at)
{
    // Comparing the two tests with != is an exclusive or: false with both languages, and also with
    // neither, in which case the ordinary row with all three choices is shown.
    return (at.englishVoices != 0) != (at.undubVoices != 0);
}

/// Both the undub discs' and the Quillmark mod's subtitles are at hand.
bool subtitleSourceIsChosen(const VoiceAvailability& at)
{
    return at.undubVoices == 1 && at.quillmarkSubtitles != 0;
}

// Has to agree with buildSoundPageRow: a row drawn as fixed text is refused here, or left and
// right would alter a setting whose value the player can't see. Headers count as changeable here
// and are turned down later by changeSettingRow.
bool isChangeable(s32 row, const VoiceAvailability& at)
{
    switch (row) {
    case kVoicesRow: return !voicesAreFixed(at);
    case kSubtitlesRow: return canShowSubtitles(at);
    case kSubtitlesFromRow: return subtitleSourceIsChosen(at);
    default: return true;
    }
}

/// Where the help tells the player to add the discs that the fixed language lacks.
OptionRow buildFixedVoicesRow(const OptionPageContext& context)
{
    // The caller has made sure that exactly one language is present, so no English voices means
    // Japanese ones. The row names that language whatever the saved choice is, and the saved
    // choice is left as it was.
    const bool english = context.voiceAvailability.englishVoices != 0;
    const OptionHelp& table = soundRows()[kVoicesRow].help;
    if (context.deviceFilesPresent)
        return makeOptionRowWithValue(
            table.title, english ? "English" : "Japanese",
            english ? OptionHelp{"", {"Japanese voices need the", "undub discs: add them on the", "Saves page."}}
                    : OptionHelp{"", {"English voices need the USA", "discs: add them on the Saves", "page."}});
    return makeOptionRowWithValue(
        table.title, english ? "English" : "Japanese",
        english ? OptionHelp{"", {"Japanese voices need the", "undub discs in the Games", "folder."}}
                : OptionHelp{"", {"English voices need the USA", "discs in the Games folder.", ""}});
}

OptionHelp subtitlesHelp(const OptionPageContext& context)
{
    const VoiceAvailability& at = context.voiceAvailability;
    if (!canShowSubtitles(at))
        return context.deviceFilesPresent
                   ? OptionHelp{"",
                                {"Movie subtitles need undub", "discs (Saves page) or Quillmark", "(Modding page)."}}
                   : OptionHelp{"", {"Movie subtitles need the", "undub discs in Games or", "Quillmark in Mods."}};
    // The tests run in order of precedence: undub discs decide the text even when Quillmark or a
    // translation is there too. The texts below therefore apply only without undub discs.
    if (at.undubVoices != 0)
        return {"", {"Movie subtitles. Auto shows", "them with Japanese voices.", "On always shows them."}};
    if (at.translationSubtitles != 0)
        return {"", {"Movie subtitles from the", "translation's discs.", ""}};
    return {"", {"Auto shows them with Japanese", "voices (undub discs needed).", "On always shows them."}};
}

OptionRow buildSubtitlesRow(const PageView& page)
{
    const std::string_view label = soundRows()[kSubtitlesRow].help.title;
    const OptionHelp help = subtitlesHelp(page.context);
    // "None found" takes the place of the saved choice, which stays in the settings and shows
    // again once a source turns up.
    if (!canShowSubtitles(page.context.voiceAvailability))
        return makeOptionRowWithValue(label, "None found", help);
    return makeOptionRowWithValue(label, choiceName(static_cast<size_t>(page.settings.sound.subtitles), kSubtitles),
                                  help);
}

// "Translation" needs no test of its own: the row exists only while canShowSubtitles holds, so
// without undub discs and Quillmark the translation must be the source.
std::string_view onlySubtitleSource(const VoiceAvailability& at)
{
    if (at.undubVoices != 0)
        return "Undub";
    return at.quillmarkSubtitles != 0 ? "Quillmark" : "Translation";
}

OptionRow buildSoundPageRow(s32 row, const PageView& page)
{
    const SettingRow& table = soundRows()[static_cast<size_t>(row)];
    const VoiceAvailability& at = page.context.voiceAvailability;
    // Volumes must be handled before the table's common rules, because buildSettingRow returns an
    // empty row for a Special one.
    if (const auto volume = volumeOf(row))
        return makeOptionRow(table.help, std::to_string(page.settings.sound.*volume) + "%");
    if (row == kVoicesRow && voicesAreFixed(at))
        return buildFixedVoicesRow(page.context);
    if (row == kSubtitlesRow)
        return buildSubtitlesRow(page);
    if (row == kSubtitlesFromRow && !subtitleSourceIsChosen(at))
        return makeOptionRowWithValue(table.help.title, onlySubtitleSource(at), {"", {"The only subtitles found."}});
    return buildSettingRow(table, page.settings);
}

s32 soundPageRowCount(const OptionPageContext& context)
{
    // All 13 rows with a subtitle source, 12 without. Dropping the last one leaves the numbers of
    // the others unchanged.
    return canShowSubtitles(context.voiceAvailability) ? kSoundRows : kSoundRows - 1;
}

bool changeSoundPageRow(s32 row, s32 direction, const PageEdit& page)
{
    // Comes first for the same reason as when building: changeSettingRow leaves Special rows
    // alone, so the volumes would never move.
    if (const auto volume = volumeOf(row))
        return changeVolume(page.settings.sound.*volume, direction);
    if (!isChangeable(row, page.context.voiceAvailability))
        return false;
    return changeSettingRow(soundRows()[static_cast<size_t>(row)], direction, page.settings);
}

} // namespace

// A const object at namespace scope is private to its source file by default; the extern
// declaration in PageBody.h is what lets the page engine link to this one.
const PageBody kSoundPage{soundPageRowCount, buildSoundPageRow, changeSoundPageRow, confirmNothing};

} // namespace corvath
