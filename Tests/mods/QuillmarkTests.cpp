/*
 * Builds a mod folder in which each file holds its own name, then checks which files the settings
 * turn into mod entries. checkQuillmarkLayout reads the folder, planQuillmarkFolders lists entries
 * folder by folder, and the fixture lets a later entry replace an earlier one with the same record
 * number. Numbers from 1000 on show which folders were taken, and record 100, which they share,
 * shows which came last. Further tests check files against known digests and read the version, the
 * movie table and the subtitles.
 */
#include "Formats/MovieTableWriter.h"
#include "Support/Mutation.h"
#include "Support/TestFiles.h"
#include "mods/QuillmarkPlan.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;

/// In the order in which they are laid over one another.
constexpr std::string_view kFolders =
    "Script_items Script_items2 items1 items2 script1 script2 storyfiles_script_cd1 storyfiles_script_cd2 "
    "storyfiles_cd1 storyfiles_cd2 bug_fix1 bug_fix2 portraits resized_portraits monsters_both monsters_items "
    "monsters_script Monsters music_1 music_2 filesbasic filesbasic_script filesexpert filesexpert_script title_screen "
    "taviel_qmk/resized taviel_qmk/default quenna_fix/new_script quenna_fix/og_script";

class Quillmark : public testing::Test {
protected:
    /// Every folder gets a file of its own, numbered from 1000, and a file 100.
    Quillmark()
    {
        // Counting follows kFolders: script1 gets 1004, bug_fix1 1010, filesbasic 1020. Adding or
        // moving a folder shifts the numbers that the tests below expect.
        int number = 1000;
        for (const std::string_view name : split(kFolders, ' ')) {
            put(concat(name, '/', number++));
            put(concat(name, "/0100"));
        }
        // Taken by value because replace changes the string in place. The digest must be computed
        // first, since the file's content is its unchanged name: "items1/2597" is hashed, then
        // stored as "quillmark.items1.2597".
        for (std::string file : {"script1/3087", "items1/0038", "items1/2597", "Monsters/0038", "filesbasic/0035",
                                 "filesbasic_script/0035", "filesexpert/0035", "filesexpert_script/0035"}) {
            put(file);
            const Sha1Digest digest = sha1(asBytes(file));
            digests.set("quillmark." + file.replace(file.find('/'), 1, "."), digest);
        }
    }

    /// The file holds its own name unless it is given a text.
    std::filesystem::path put(const std::string& file, std::string_view text = {})
    {
        return folder.write("gamefiles/" + file, text.empty() ? file : text);
    }

    // Reads the folder again on each call, so files and digests that a test changes in between
    // take effect.
    QuillmarkFiles mod() { return checkQuillmarkLayout(folder.path(), digests).value(); }

    std::map<s32, ModEntry> plan(const QuillmarkSettings& settings, int discNumber = 1)
    {
        // Later entries overwrite earlier ones with the same number, so the order of the plan
        // decides the winner.
        std::map<s32, ModEntry> entries;
        for (const ModEntry& entry : planQuillmarkFolders(mod(), settings, discNumber))
            entries[entry.recordNumber] = entry;
        return entries;
    }

    /// The folders that the plan takes from, of which the last must have won the file that all of them have.
    std::string foldersOf(const QuillmarkSettings& settings, int discNumber)
    {
        std::map<s32, ModEntry> entries = plan(settings, discNumber);
        std::string names;
        for (const auto& [number, entry] : entries) {
            if (number >= 1000)
                names += concat(names.empty() ? "" : " ", entry.file.parent_path().filename());
        }
        // For an empty plan, entries[100] inserts an entry with an empty path, and any text ends
        // with an empty one. This is why the map is not const and why the lookup comes after the
        // loop.
        EXPECT_THAT(names, testing::EndsWith(entries[100].file.parent_path().filename()));
        return names;
    }

    TemporaryFolder folder;
    KnownDigests digests;
};

// The switches set to false here are spelled out because script, music and others are on by
// default.
const QuillmarkSettings kNothingChosen{.enabled = true,
                                       .script = false,
                                       .music = false,
                                       .portraits = QuillmarkPortraits::Original,
                                       .quennaCafe = false,
                                       .titleScreen = false};

TEST_F(Quillmark, TheSettingsChooseTheFolders)
{
    EXPECT_EQ(foldersOf({}, 1), "");
    // The bug fixes come even with nothing chosen, as long as the script is off.
    EXPECT_EQ(foldersOf(kNothingChosen, 2), "bug_fix2");
    EXPECT_EQ(foldersOf({.enabled = true}, 1), "script1 portraits title_screen new_script");

    QuillmarkSettings all{.enabled = true,
                          .rebalancedParty = true,
                          .rebalancedEnemies = true,
                          .arena = QuillmarkArena::Expert,
                          .portraits = QuillmarkPortraits::Resized,
                          .tavielPortrait = true};
    // Script, party and enemies together pick combined folders, not one for each option. The
    // Quenna folder is absent because it is taken on disc 1 only.
    EXPECT_EQ(foldersOf(all, 2),
              "Script_items2 resized_portraits monsters_both filesexpert_script title_screen resized");
    EXPECT_EQ(quillmarkFlags(mod(), all, {}), (ModOptions{false, 1, 2}));
    all.script = all.titleScreen = false;
    all.portraits = QuillmarkPortraits::Original;
    all.arena = QuillmarkArena::Basic;
    // Without the script the separate variants are used: items1, monsters_items and filesbasic.
    // The portrait follows the portraits setting, so it changes from resized to default.
    EXPECT_EQ(foldersOf(all, 1), "items1 monsters_items music_1 filesbasic default og_script");
    // Story mode puts aside the party, enemy and arena options that are still set, in the folders
    // as well as in the flags.
    all.storyMode = true;
    EXPECT_EQ(foldersOf(all, 2), "storyfiles_cd2 bug_fix2 music_2 default");
    EXPECT_EQ(quillmarkFlags(mod(), all, {}), ModOptions{});
}

TEST_F(Quillmark, AnOptionOfAnotherVersionIsLeftOut)
{
    QuillmarkSettings settings = kNothingChosen;
    settings.rebalancedParty = settings.rebalancedEnemies = true;
    settings.arena = QuillmarkArena::Expert;
    // One changed file drops the whole option, though items1/0038 is still known. The rest is then
    // chosen as if the party option were off: Monsters replaces monsters_items, and bug_fix1
    // returns.
    put("items1/2597", "another");
    EXPECT_EQ(foldersOf(settings, 1), "bug_fix1 Monsters filesexpert");
    put("Monsters/0038", "another");
    put("filesexpert/0035", "another");
    EXPECT_EQ(foldersOf(settings, 1), "bug_fix1");
    EXPECT_EQ(quillmarkFlags(mod(), settings, {}), ModOptions{});
}

TEST_F(Quillmark, SomeFilesAreNeverTakenOrOnlyWhenKnown)
{
    // From bug_fix1 only 0020.txt gives a new entry, because the extension is ignored. 23a is no
    // number, .0024 is hidden, 0025 is a folder, and 0022, 3960 and 3088 are refused there.
    for (const char* file :
         {"bug_fix1/0020.txt", "bug_fix1/23a", "bug_fix1/.0024", "bug_fix1/0025/x", "bug_fix1/0022", "bug_fix1/3960",
          "bug_fix1/3088", "script1/3088", "script1/0035", "filesbasic/2616", "filesbasic/2700"})
        put(file);
    QuillmarkSettings settings = kNothingChosen;
    settings.arena = QuillmarkArena::Basic;
    using testing::Key;
    // Record 35 comes from filesbasic, where its digest is known; 2616 is taken without one, 2700
    // is not.
    EXPECT_THAT(plan(settings), ElementsAre(Key(20), Key(35), Key(100), Key(1010), Key(1020), Key(2616)));

    settings = kNothingChosen;
    settings.script = true;
    // 3088 is accepted from script1 though not from bug_fix1. 3087 gives no entry even with a
    // known digest, and 35 is missing until its digest is added below.
    EXPECT_THAT(plan(settings), ElementsAre(Key(100), Key(1004), Key(3088)));
    EXPECT_TRUE(quillmarkFlags(mod(), settings, planQuillmarkFolders(mod(), settings, 1)).hasFile3088);
    // The name under which the digest is stored need not mention script1.
    digests.set("quillmark.other.0035", sha1(asBytes("script1/0035")));
    EXPECT_TRUE(plan(settings).contains(35));
}

TEST_F(Quillmark, WithTheScriptTheMusicComesAsScriptsOfItsMaps)
{
    const auto scripts = put("music_subfiles/0100_5");
    // No chosen folder replaces record 1019, so this file adds no entry of its own.
    put("music_subfiles/1019_5");
    QuillmarkSettings settings = kNothingChosen;
    settings.script = settings.music = true;
    EXPECT_EQ(foldersOf(settings, 2), "script2");
    EXPECT_EQ(plan(settings, 2)[100].scriptsFile, scripts);
}

TEST_F(Quillmark, ReadsItsVersionAndFindsItsSubtitles)
{
    // The first version line counts, without its trailing blanks and carriage return.
    folder.write("README.md", "# Quillmark\r\n### Version 1.2 beta  \r\n### Version 0.9\r\n");
    const SubtitleSegment line{0, 9, 0, 0, 16, 1, 64};
    sample::MemoryImage text(sample::kExecutableAddress);
    sample::placeMovieTable(text, {{3, 1200, {line}}, {4, 1201, {line}}}, 1200, 0x80019000);
    folder.write("gamefiles/sub_executable/disc1/a.exe", sample::writeExecutable(text));
    folder.write("gamefiles/sub_executable/disc2/a.exe", sample::writeExecutable(text));
    // On disc 2 the table's record 1200 is looked up as file 1200 + 5 = 1205. Disc 1 looks for
    // 1200 itself, so the same name in fmv1 matches no movie.
    put("fmv1/1205");
    put("fmv2/1205");
    EXPECT_EQ(mod().version, "1.2 beta");
    EXPECT_FALSE(mod().discParts[1]) << "the executable is not a known one";

    digests.set("quillmark.movie_table", sha1(Bytes(680)));
    EXPECT_FALSE(mod().discParts[0]) << "no movie has a file";
    const QuillmarkDiscPart part = mod().discParts[1].value();
    const auto fileOf = [&](s32 movie) {
        return quillmarkMovieSubtitles(part, *findMovieSubtitleEntry(part.movies, movie));
    };
    // This error comes from parsing, which proves that the file was found. Movie 4 would need
    // 1206, which does not exist.
    EXPECT_EQ(fileOf(3).error(), "a movie's subtitle file is too short for its colours") << "found and parsed";
    EXPECT_EQ(fileOf(4).error(), "Quillmark Build's subtitles of movie 4 cannot be read");

    std::filesystem::remove_all(folder / "gamefiles/bug_fix1");
    EXPECT_FALSE(checkQuillmarkLayout(folder.path(), digests));
}

TEST_F(Quillmark, ADamagedReadmeOrMovieTableIsReadOrLeftOut)
{
    const SubtitleSegment line{0, 9, 0, 0, 16, 1, 64};
    sample::MemoryImage text(sample::kExecutableAddress);
    sample::placeMovieTable(text, {{3, 1200, {line}}, {4, 1201, {line}}}, 1200, 0x80019000);
    const Bytes executable = sample::writeExecutable(text);
    digests.set("quillmark.movie_table", sha1(Bytes(680)));
    // Disc 1 needs a file for at least one movie, or its part would be left out and no subtitles
    // would be parsed.
    put("fmv1/1200", "not subtitles");
    put("fmv1/1201");
    const auto withFiles = [&](std::string_view readme, ByteSpan exe) {
        folder.write("README.md", readme);
        folder.write("gamefiles/sub_executable/disc1/a.exe", exe);
        const std::optional<QuillmarkFiles> read = checkQuillmarkLayout(folder.path(), digests);
        if (!read || !read->discParts[0])
            return false;
        // The results are dropped because damaged subtitles may fail; the parser just has to cope
        // with them.
        for (const MovieSubtitleEntry& movie : read->discParts[0]->movies)
            (void)quillmarkMovieSubtitles(*read->discParts[0], movie);
        return true;
    };
    const std::string readme = "# Quillmark\r\n### Version 1.2 beta  \r\n";
    ASSERT_TRUE(withFiles(readme, executable));
    // One input is damaged at a time, so that the other cannot hide how it is handled.
    forEachMutation(asBytes(readme), [&](ByteSpan damaged) { return withFiles(asText(damaged), executable); },
                    {.cases = 150, .seed = 12});
    forEachMutation(executable, [&](ByteSpan damaged) { return withFiles(readme, damaged); },
                    {.cases = 300, .seed = 13});
}

} // namespace
} // namespace corvath::test
