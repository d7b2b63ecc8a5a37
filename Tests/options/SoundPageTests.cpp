/*
 * Tests the Sound page: its volumes, its output rows, and the voice and subtitle rows that depend
 * on what the game's files offer. What is at hand goes into page.voices, which is read again at
 * each call, so a test can add or take away a source between two checks. The shown value can
 * differ from the stored setting: with one language or one subtitle source at hand, the row names
 * that one whatever the setting says.
 */
#include "PageFixture.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

// Positions in the list, counted with the header in row 0, so the first volume is row 1. The
// subtitle source is the last row and is not always there.
constexpr s32 kMaster = 1, kSoundMode = 7, kBackground = 8, kVoices = 10, kSubtitles = 11, kSubtitlesFrom = 12;

VoiceAvailability usaOnly()
{
    return {.englishVoices = 1};
}

VoiceAvailability undubAndQuillmark()
{
    return {.englishVoices = 1, .undubVoices = 1, .quillmarkSubtitles = 1};
}

TEST(SoundPage, VolumesStepToTheNextTenWithinTheirRange)
{
    Page page{OptionPageKind::Sound};
    // A step goes to the next multiple of ten: 95 becomes 90 or 100, not 85 or 105. At 0 and 100 a
    // step outward reports no change.
    const struct {
        s32 volume;
        s32 direction;
        s32 result;
        bool changes;
    } cases[] = {
        {100, +1, 100, false}, {100, -1, 90, true}, {95, -1, 90, true},
        {95, +1, 100, true},   {0, -1, 0, false},   {0, +1, 10, true},
    };
    for (const auto& c : cases) {
        page.settings.sound.masterVolume = c.volume;
        EXPECT_EQ(page.change(kMaster, c.direction), c.changes) << c.volume << " " << c.direction;
        EXPECT_EQ(page.settings.sound.masterVolume, c.result) << c.volume << " " << c.direction;
    }
    // A volume between two tens is shown as it is; only a step brings it to a ten.
    page.settings.sound.moviesVolume = 75;
    EXPECT_EQ(page.row(5).label, "Movies");
    EXPECT_EQ(page.value(5), "75%");
}

TEST(SoundPage, WithoutASubtitleSourceTheLastRowIsLeftOut)
{
    // The values follow the order of Page's members: kind, choices, settings, custom fixes,
    // voices.
    Page page{OptionPageKind::Sound, {}, {}, false, usaOnly()};
    EXPECT_EQ(page.rowCount(), 12);
    EXPECT_EQ(page.value(kSubtitles), "None found");
    EXPECT_EQ(page.row(kSubtitles).help,
              (HelpLines{"Movie subtitles need the", "undub discs in Games or", "Quillmark in Mods."}));
    EXPECT_FALSE(page.change(kSubtitles, +1));

    // The field is more than a flag: 2 does not count as a subtitle source and adds no row, while
    // 1 does.
    page.voices.translationSubtitles = 2;
    EXPECT_EQ(page.rowCount(), 12);
    page.voices.translationSubtitles = 1;
    EXPECT_EQ(page.rowCount(), 13);
    EXPECT_EQ(page.value(kSubtitlesFrom), "Translation");
    EXPECT_EQ(page.row(kSubtitles).help[1], "translation's discs.");
}

TEST(SoundPage, WithOneLanguageAtHandTheVoicesNameTheMissingDiscs)
{
    Page page{OptionPageKind::Sound, {}, {}, false, usaOnly()};
    // The player's choice cannot be met here, so the row shows English and refuses to step. The
    // setting keeps Japanese, so the choice is not lost.
    page.settings.sound.voices = VoiceLanguage::Japanese;
    EXPECT_EQ(page.value(kVoices), "English");
    EXPECT_EQ(page.row(kVoices).help, (HelpLines{"Japanese voices need the", "undub discs in the Games", "folder."}));
    EXPECT_FALSE(page.change(kVoices, +1));
    EXPECT_EQ(page.settings.sound.voices, VoiceLanguage::Japanese);

    // Replaces the whole set, so the English voices are gone as well.
    page.voices = {.undubVoices = 1};
    EXPECT_EQ(page.value(kVoices), "Japanese");
    EXPECT_EQ(page.row(kVoices).help, (HelpLines{"English voices need the USA", "discs in the Games folder.", ""}));
    // With device files the advice runs on to a third line, which was empty before.
    page.deviceFiles = true;
    EXPECT_EQ(page.row(kVoices).help[2], "page.");
}

TEST(SoundPage, WithBothLanguagesTheVoicesStep)
{
    Page page{OptionPageKind::Sound, {}, {}, false, undubAndQuillmark()};
    page.settings.sound.voices = VoiceLanguage::Automatic;
    EXPECT_EQ(page.value(kVoices), "Auto");
    EXPECT_EQ(page.row(kVoices).help[0], "Voice language. Auto uses the");
    // Auto is the first name, so a step to the left wraps to the last, Japanese.
    EXPECT_TRUE(page.change(kVoices, -1));
    EXPECT_EQ(page.value(kVoices), "Japanese");
}

TEST(SoundPage, TheSubtitleSourceIsChosenOnlyWhenThereAreTwo)
{
    Page page{OptionPageKind::Sound, {}, {}, false, undubAndQuillmark()};
    EXPECT_EQ(page.rowCount(), 13);
    page.settings.sound.subtitlesFrom = SubtitleSource::Automatic;
    std::vector<std::string> seen;
    // Three steps through three names bring the setting back to Automatic, which the checks below
    // start from.
    for (int i = 0; i < 3; ++i) {
        seen.push_back(page.value(kSubtitlesFrom));
        EXPECT_TRUE(page.change(kSubtitlesFrom, +1));
    }
    EXPECT_THAT(seen, testing::ElementsAre("Auto", "Undub", "Quillmark"));
    EXPECT_EQ(page.row(kSubtitles).help[0], "Movie subtitles. Auto shows");

    // With one source left the row stays but cannot step, and it names that source instead of
    // Auto.
    page.voices.quillmarkSubtitles = 0;
    EXPECT_EQ(page.value(kSubtitlesFrom), "Undub");
    EXPECT_EQ(page.row(kSubtitlesFrom).help, (HelpLines{"The only subtitles found.", "", ""}));
    EXPECT_FALSE(page.change(kSubtitlesFrom, +1));

    // Subtitles are at hand but the undub voices are not, so the help says which discs are needed.
    page.voices = {.englishVoices = 1, .quillmarkSubtitles = 1};
    EXPECT_EQ(page.value(kSubtitlesFrom), "Quillmark");
    EXPECT_EQ(page.row(kSubtitles).help[1], "voices (undub discs needed).");
}

TEST(SoundPage, OutputRowsStepAndFlipAndNothingConfirms)
{
    Page page{OptionPageKind::Sound};
    EXPECT_TRUE(page.row(0).isHeader);
    EXPECT_EQ(page.row(9).label, "Language");
    page.settings.sound.output = SoundOutput::Stereo;
    EXPECT_TRUE(page.change(kSoundMode, -1));
    EXPECT_EQ(page.value(kSoundMode), "Mono");
    page.settings.sound.inBackground = true;
    EXPECT_TRUE(page.change(kBackground, -1));
    EXPECT_EQ(page.value(kBackground), "Off");
    // A header has nothing to step.
    EXPECT_FALSE(page.change(0, +1));
    for (s32 row = 0; row < page.rowCount(); ++row)
        EXPECT_EQ(page.confirm(row), OptionConfirm::Nothing);
}

} // namespace
} // namespace corvath::test
