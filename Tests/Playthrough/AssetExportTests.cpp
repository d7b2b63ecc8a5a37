// The Export page's exports in the whole application: started from their rows, followed and cancelled there, and
// what they write read back in by the game.
#include "Playthrough/Harness/OptionsDriver.h"

#include <sstream>
#include <thread>

namespace corvath::test {
namespace {

using namespace testing;
using enum OptionsKey;
using platform::LogLevel;
namespace fs = std::filesystem;

/// From the Display page over Sound, Camera, Fixes, Controls and the saves manager to Modding.
constexpr int kPagesToModding = 6;
/// From "Experience" over the Mods header to "Assets".
constexpr int kDownToAssets = 5;
/// The Export page's eight switches, then its four exports.
constexpr int kDownToExportTextures = 8;
// The page opens with the cursor on its first row, so a count of presses is a row's index from 0:
// the switches are 0 to 7 and the exports 8 to 11.
constexpr int kDownToExportText = 9;
constexpr int kDownToExportMusic = 11;

// Each test gets a fresh fixture, with a game already started from disc 1 and without a window. A
// test starts an export either from its row on the page or by calling the subsystem's start
// directly, then polls status() until the state leaves Working.
class AssetExport : public Test {
protected:
    AssetExport() { game.start(); }

    UGameAssetsSubsystem& assets() { return game.game().Assets; }
    // A copy taken at the call, so a waiting lambda has to call it again at each check to see the
    // state change.
    ExportStatus status() { return assets().status(); }

    /// The Export page, its cursor on the row.
    AssertionResult openExportRow(OptionsDriver& options, int down)
    {
        if (!game.startNewGame())
            return AssertionFailure() << "no new game";
        if (AssertionResult open = options.openOptions(); !open)
            return open;
        options.press(NextPage, kPagesToModding);
        options.press(Down, kDownToAssets);
        options.press(Confirm);
        options.press(Down, down);
        return AssertionSuccess();
    }

    /// The steps run on a worker in their own time, which the stepped clock does not pass.
    bool runToEnd()
    {
        // Done, Failed and Cancelled all end the wait, so true says only that the export is over
        // and the caller checks the state itself. The short sleep at each check gives the worker
        // real time.
        return game.runUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                return status().state != ExportState::Working;
            },
            3600);
    }

    // A folder that does not exist counts as 0, because the error code takes the failure to open
    // it and the iterator is then at its end. Links to folders met on the way down are not
    // entered, but a link given as the folder itself is followed.
    size_t filesBelow(const fs::path& folder)
    {
        std::error_code error;
        size_t count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder, error))
            count += entry.is_regular_file();
        return count;
    }

    // Declared before assetsFolder, whose initialiser reads game.home; the constructor's body
    // starts the game once both are set.
    Playthrough game{{.discs = {1}, .window = false}};
    const fs::path assetsFolder = game.home / "Assets";
};

TEST_F(AssetExport, TheTextExportRunsFromItsRowCancelsThereAndIsReadBackIn)
{
    OptionsDriver options(game, InputDevice::Keyboard);
    ASSERT_TRUE(openExportRow(options, kDownToExportText));
    options.press(Confirm);
    ASSERT_EQ(status().state, ExportState::Working);
    EXPECT_EQ(status().kind, ExportKind::TextAndFont);
    EXPECT_EQ(status().total, 740u);
    // The row has become "Cancel export".
    options.press(Confirm);
    // The state changes at once, while busy() can stay true until the worker's step returns. The
    // wait below therefore asks busy(), as runToEnd() would return immediately.
    EXPECT_EQ(status().state, ExportState::Cancelled);
    // A step that was running when the export was cancelled comes back in its own time.
    ASSERT_TRUE(game.runUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            return !assets().busy();
        },
        3600));
    // Counted only once the worker is idle, as a step still running could add a file after the
    // count.
    const size_t afterCancel = filesBelow(assetsFolder);
    game.runFrames(10);
    EXPECT_EQ(filesBelow(assetsFolder), afterCancel) << "nothing more is written";
    // The missing font sheet shows that the first run stopped short of its end; the second run
    // writes it.
    EXPECT_FALSE(fs::exists(assetsFolder / "font/original/font.png"));

    // The cursor has not moved, and after the cancel the same row starts the export again, this
    // time up to the full 740.
    options.press(Confirm);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(status().state, ExportState::Done);
    EXPECT_EQ(status().done, 740u);
    EXPECT_THAT(game.log.take(LogLevel::Log),
                IsSupersetOf({concat("Exporting text to ", (assetsFolder / "text").string()),
                              concat("Text and font exported to ", assetsFolder.string())}));
    EXPECT_TRUE(fs::is_regular_file(assetsFolder / "font/original/font.tsv"));
    EXPECT_TRUE(fs::is_regular_file(assetsFolder / "font/original/font.png"));

    // A message copied out of the dump into a file of the player's own replaces the disc's.
    const std::string dump = readText(assetsFolder / "text/original/field/001.txt");
    const size_t first = dump.find("message field/1/0");
    ASSERT_NE(first, std::string::npos);
    game.home.write("Assets/text/mine.txt", "message field/1/0\n{\nMy own words.\n}\n");
    game.changeSettings([](PlayerSettings& settings) { settings.assets.external = true; });
    // One message, though the dump below text/original holds the same name: what lies in original
    // is not counted as an override.
    EXPECT_THAT(game.log.take(LogLevel::Log), Contains("Text overrides found: 1 messages"));
    ASSERT_TRUE(options.closeOptionsAndMenu());
}

TEST_F(AssetExport, TheMusicExportWritesEverySongThatThePlayerCanLayBackIn)
{
    OptionsDriver options(game, InputDevice::Keyboard);
    ASSERT_TRUE(openExportRow(options, kDownToExportMusic));
    options.press(Confirm);
    ASSERT_EQ(status().state, ExportState::Working);
    EXPECT_EQ(status().kind, ExportKind::MusicWavs);
    EXPECT_EQ(status().total, 73u);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(status().state, ExportState::Done);
    EXPECT_EQ(filesBelow(assetsFolder / "music/original"), 73u);
    EXPECT_THAT(game.log.take(LogLevel::Log), Contains(concat("Music WAVs exported to ", assetsFolder.string())));

    // Out of "original", a song is a replacement.
    const fs::path song = fs::directory_iterator(assetsFolder / "music/original")->path();
    // The file name is kept, since a replacement is matched to its song by the key in its name.
    // The count of 1 below shows that the 73 files in original are not taken for replacements.
    fs::copy_file(song, assetsFolder / "music" / song.filename());
    game.changeSettings([](PlayerSettings& settings) { settings.assets.external = true; });
    EXPECT_THAT(game.log.take(LogLevel::Log), Contains("Music replacements found: 1"));
    ASSERT_TRUE(options.closeOptionsAndMenu());
}

TEST_F(AssetExport, TheTextureExportWritesEveryPictureThatThePlayerCanPaintOver)
{
    OptionsDriver options(game, InputDevice::Keyboard);
    ASSERT_TRUE(openExportRow(options, kDownToExportTextures));
    options.press(Confirm);
    ASSERT_EQ(status().state, ExportState::Working);
    EXPECT_EQ(status().kind, ExportKind::Textures);
    // The number of textures is not fixed here: the total announced at the start is kept and
    // compared with the count done at the end.
    const u64 entries = status().total;
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(status().state, ExportState::Done);
    EXPECT_EQ(status().done, entries);
    EXPECT_THAT(game.log.take(LogLevel::Log),
                IsSupersetOf({concat("Exporting textures to ", (assetsFolder / "textures").string()),
                              concat("Textures exported to ", assetsFolder.string())}));

    // A picture moved out of "original" replaces the disc's texture of its key: the first written alone, not on a
    // sheet.
    std::istringstream index(readText(assetsFolder / "textures/original/index.tsv"));
    std::string line;
    // The first line is read and dropped, since the entries start on the second.
    std::getline(index, line);
    fs::path picture;
    while (picture.empty() && std::getline(index, line)) {
        // The first 16 characters are the texture's key and the text after the last tab is its
        // folder. With the key 0123456789abcdef and the folder field/0001, the path tried is
        // textures/original/field/0001/0123456789abcdef.png; an entry without such a file of its
        // own is passed over.
        const std::string key = line.substr(0, 16);
        const fs::path lone = assetsFolder / "textures/original" / line.substr(line.rfind('\t') + 1) / (key + ".png");
        if (fs::exists(lone))
            picture = lone;
    }
    ASSERT_FALSE(picture.empty());
    fs::copy_file(picture, assetsFolder / "textures" / picture.filename());
    game.changeSettings([](PlayerSettings& settings) { settings.assets.external = true; });
    ASSERT_TRUE(game.runUntil(
        [&] {
            // Taking the lines removes them from the log, so each batch has to be searched in the
            // check that took it. The comma in the pattern keeps a count such as 10 or 12 from
            // passing for 1.
            for (const std::string& logged : game.log.take(LogLevel::Log))
                if (logged.starts_with("Texture replacements found") && logged.find(": 1,") != std::string::npos)
                    return true;
            return false;
        },
        10));
    ASSERT_TRUE(options.closeOptionsAndMenu());
}

TEST_F(AssetExport, AnExportThatCannotWriteEndsFailed)
{
    // A link where the font's original files go, to a folder outside the Assets folder.
    fs::create_directories(assetsFolder / "font");
    fs::create_directories(game.home / "elsewhere");
    fs::create_directory_symlink(game.home / "elsewhere", assetsFolder / "font/original");
    // This link is not noticed at the start, unlike those in the next test, so the failure shows
    // only once the export has run to its end.
    ASSERT_TRUE(assets().start(ExportKind::TextAndFont));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(status().state, ExportState::Failed);
    EXPECT_THAT(game.log.take(LogLevel::Error), ElementsAre(StartsWith("Text and font: asset paths cannot contain "
                                                                       "symbolic links")));
    EXPECT_TRUE(fs::is_empty(game.home / "elsewhere"));
}

TEST_F(AssetExport, NothingIsExportedThroughALinkAtAssetsOrAtTheExportsFolder)
{
    const fs::path elsewhere = game.home / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(assetsFolder);
    fs::create_directory_symlink(elsewhere, assetsFolder / "music");
    // Refused at the start: the call returns false with the state already Failed, so there is
    // nothing to wait for.
    EXPECT_FALSE(assets().start(ExportKind::MusicWavs));
    EXPECT_EQ(status().state, ExportState::Failed);
    EXPECT_THAT(game.log.take(LogLevel::Error),
                ElementsAre(concat("Music WAVs: the folder ", (assetsFolder / "music").string(),
                                   " is a symbolic link, and nothing is exported through one")));
    fs::remove(assetsFolder / "music");

    // The Assets folder itself a link: every export that writes below it refuses it.
    const size_t filesBefore = filesBelow(assetsFolder);
    // The folder stays reachable under its old path through the link, so the refusal is about the
    // link and not about a missing folder.
    fs::rename(assetsFolder, game.home / "moved");
    fs::create_directory_symlink(game.home / "moved", assetsFolder);
    const std::string refusal =
        concat("the folder ", assetsFolder.string(), " is a symbolic link, and nothing is exported through one");
    for (const auto& [kind, name] : {std::pair{ExportKind::Textures, "Textures"},
                                     {ExportKind::MusicWavs, "Music WAVs"},
                                     {ExportKind::TextAndFont, "Text and font"},
                                     {ExportKind::DiscAssets, "Disc assets"}}) {
        EXPECT_FALSE(assets().start(kind)) << name;
        EXPECT_EQ(status().state, ExportState::Failed) << name;
        // The state is still Failed from the export before, so the kind is what shows that the
        // status belongs to this start.
        EXPECT_EQ(status().kind, kind) << name;
        EXPECT_THAT(game.log.take(LogLevel::Error), ElementsAre(concat(name, ": ", refusal)));
    }
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(filesBelow(game.home / "moved"), filesBefore);
}

TEST_F(AssetExport, TheTextureExportMakesNoFolderThroughALinkAndSaysWhereItIs)
{
    const fs::path elsewhere = game.home / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(assetsFolder / "textures");
    fs::create_directory_symlink(elsewhere, assetsFolder / "textures/original");
    EXPECT_FALSE(assets().start(ExportKind::Textures));
    EXPECT_EQ(status().state, ExportState::Failed);
    EXPECT_THAT(game.log.take(LogLevel::Error),
                ElementsAre(concat("Textures: the folder ", (assetsFolder / "textures/original").string(),
                                   " is a symbolic link, and nothing is exported through one")));
    fs::remove(assetsFolder / "textures/original");

    // A link where an asset's folder goes: the asset's folder is not made wherever it leads.
    fs::create_directories(assetsFolder / "textures/original");
    // A link one level below textures/original does not stop the start; the export fails later,
    // when it needs the folder of field/0001.
    fs::create_directory_symlink(elsewhere, assetsFolder / "textures/original/field");
    ASSERT_TRUE(assets().start(ExportKind::Textures));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(status().state, ExportState::Failed);
    EXPECT_THAT(game.log.take(LogLevel::Error), ElementsAre("Textures: Cannot use the texture folder of field/0001."));
    EXPECT_THAT(game.log.take(LogLevel::Warning),
                Contains(concat("Texture path contains a link or leaves its assets folder: ",
                                (assetsFolder / "textures/original/field").string())));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

} // namespace
} // namespace corvath::test
