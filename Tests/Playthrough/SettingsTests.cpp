/*
 * Runs the game through the playthrough harness and checks when a changed setting reaches the
 * settings file, and what becomes of a file that is encoded differently, unreadable or blocked.
 * The tests change settings, let game time pass and then look at the file itself. Taking the file
 * deletes it, so its return proves a new write.
 */
#include "Playthrough/Harness/Playthrough.h"
#include "kernel/settings/SettingsText.h"

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using platform::LogLevel;

class Settings : public Test {
protected:
    void setVolume(s32 volume)
    {
        game.changeSettings([&](PlayerSettings& settings) { settings.sound.masterVolume = volume; });
    }
    PlayerSettings saved() const { return parseSettingsText(readText(game.settingsPath())); }
    /// Whether the file has been written since the last call.
    bool takeFile() const { return fs::remove(game.settingsPath()); }

    void startWithNoGame()
    {
        game.start();
        // Drops the errors of a start without discs, so that a later check of the log meets just
        // those of the save.
        game.log.take(LogLevel::Error);
    }

    Playthrough game{{.discs = {}, .window = false}};
};

TEST_F(Settings, ThreeChangesGiveOneWriteTwoSecondsAfterTheLast)
{
    startWithNoGame();
    EXPECT_EQ(saved(), PlayerSettings{});
    takeFile();
    for (const s32 volume : {90, 80, 70}) {
        game.runSeconds(0.5);
        setVolume(volume);
    }
    // Each change starts the two seconds anew. Counted from the first change, a second before the
    // last, the write would fall within these 1.95 s; counted from the last, it comes in the next
    // 0.1 s, at 2.0.
    game.runSeconds(1.95);
    EXPECT_FALSE(takeFile());
    game.runSeconds(0.1);
    EXPECT_EQ(saved().sound.masterVolume, 70);
    takeFile();
    game.quit();
    EXPECT_FALSE(takeFile());
}

TEST_F(Settings, AChangeIsSavedAtOnceInTheBackgroundAndAtTheEnd)
{
    startWithNoGame();
    setVolume(10);
    game.send(platform::BackgroundEvent{});
    game.runFrames(1);
    EXPECT_EQ(saved().sound.masterVolume, 10);
    takeFile();
    // Longer than the two seconds, to show that the save in the background left no second write
    // waiting.
    game.runSeconds(2.5);
    EXPECT_FALSE(takeFile());

    setVolume(20);
    game.quit();
    EXPECT_EQ(saved().sound.masterVolume, 20);
}

TEST_F(Settings, TheGameGetsEveryChangeAndItsOwnAreSaved)
{
    game.addSampleDisc(1);
    game.writeSettings("sound.master_volume = 30");
    game.start();
    EXPECT_EQ(game.kernel().settings().sound.masterVolume, 30);
    setVolume(70);
    EXPECT_EQ(game.kernel().settings().sound.masterVolume, 70);
    game.game().Settings.SaveSettings();

    // These go straight into the kernel's settings, past changeSettings, and must still be noticed
    // and saved. 1.5 is exact in binary, so it can be compared for equality after its trip through
    // text.
    game.kernel().liveSettings().camera.zoom = 1.5f;
    game.kernel().liveSettings().game.battleSpeed = BattleSpeed::Double;
    game.runSeconds(2.1);
    EXPECT_EQ(saved().camera.zoom, 1.5f);
    EXPECT_EQ(saved().game.battleSpeed, BattleSpeed::Double);
}

TEST_F(Settings, AFileInUtf16IsRead)
{
    // "é€😀" takes two, three and four bytes in UTF-8.
    game.writeSettings("mods.disc2_expansion = é€😀\n");
    for (const char* encoding : {"UTF-16LE", "UTF-16BE", "UTF-8"}) {
        // The three octal bytes are the byte order mark in UTF-8, which iconv turns into the
        // target encoding's own mark.
        game.home.run(concat("printf '\\357\\273\\277mods.disc2_expansion = é€😀\\n' | iconv -f UTF-8 -t ", encoding,
                             " >", game.settingsPath()));
        startWithNoGame();
        EXPECT_EQ(game.game().Settings.Settings().mods.disc2Expansion, "é€😀") << encoding;
        game.quit();
    }
}

TEST_F(Settings, AFileThatCannotBeReadIsNotReplaced)
{
    fs::create_directories(game.settingsPath().parent_path());
    // The target is relative to the link's own folder, so a settings file of this name points at
    // itself and cannot be opened.
    fs::create_symlink("Settings.txt", game.settingsPath());
    startWithNoGame();
    EXPECT_THAT(game.log.take(LogLevel::Warning), Contains(StartsWith("The default settings are used")));
    setVolume(10);
    game.quit();
    EXPECT_TRUE(fs::is_symlink(game.settingsPath()));
}

TEST_F(Settings, ASaveThatFailsIsLoggedOnce)
{
    startWithNoGame();
    const std::string path = game.settingsPath();
    // A save writes the ".new" file first and then renames it; a folder of that name stops the
    // first step.
    fs::create_directory(path + ".new");
    setVolume(10);
    game.runSeconds(2.2);
    EXPECT_THAT(game.log.take(LogLevel::Error), ElementsAre("The settings cannot be written to " + path + ".new"));

    fs::remove(path + ".new");
    takeFile();
    // Now the ".new" file can be written, and the folder at the final path makes the rename fail
    // instead.
    fs::create_directory(path);
    setVolume(20);
    game.quit();
    EXPECT_THAT(game.log.take(LogLevel::Error),
                ElementsAre("The settings cannot be put in place at " + path + ": Is a directory"));
}

} // namespace
} // namespace corvath::test
