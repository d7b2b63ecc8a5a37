/*
 * Checks where settings, saves, states, mods and logs go, and how a Portable folder in the game's
 * folder takes over from the user profile. The tests lay out a temporary folder and the
 * environment, then call start(), which builds a PlayerFolders from what it finds at that moment.
 * Building it also runs the import into game/Portable, so files and variables must be in place
 * before the call, and a second start() acts as a second launch.
 */
#include "Platform/System/CommandLine.h"
#include "PlatformSupport/CapturedLog.h"
#include "PlatformSupport/ScopedVariable.h"
#include "Shell/PlayerFolders.h"
#include "Shell/SaveStoreSubsystem.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class Folders : public Test {
protected:
    PlayerFolders start(std::vector<std::string> arguments = {}) const
    {
        return {folder / "game", platform::CommandLine(std::move(arguments))};
    }
    // Lists regular files on one line, joined by blanks; folders and links are left out. LC_ALL=C
    // sorts by byte, which puts .profile-imported before Saves whatever the machine's locale. With
    // no file the result is a lone newline, as xargs still echoes once.
    std::string portableFiles() const
    {
        return folder.run("cd game/Portable && find . -type f | LC_ALL=C sort | xargs");
    }

    // Declared before the variables, since members are initialised in that order and HOME is made
    // from it.
    TemporaryFolder folder;
    ScopedVariable home{"HOME", folder / "home"};
    ScopedVariable config{"XDG_CONFIG_HOME", std::nullopt};
    // Empty, while XDG_CONFIG_HOME is unset: both must fall back to folders under HOME.
    ScopedVariable data{"XDG_DATA_HOME", ""};
    const fs::path userSettings = "home/.config/Corvath";
    const fs::path userData = "home/.local/share/Corvath";
};

TEST_F(Folders, TheUserProfileFollowsTheEnvironment)
{
    EXPECT_EQ(start().SettingsFolder(), folder / userSettings);
    EXPECT_EQ(start().SavesFolder(), folder / userData / "Saves");

    const ScopedVariable otherConfig("XDG_CONFIG_HOME", "relative/");
    const ScopedVariable otherData("XDG_DATA_HOME", "/data");
    EXPECT_EQ(start().SettingsFolder(), "relative/Corvath");
    EXPECT_EQ(start().SavesFolder(), "/data/Corvath/Saves");
    EXPECT_EQ(LogFilePath(), "/data/Corvath/Logs/Corvath.log");
}

TEST_F(Folders, ModsAndAssetsLieBesideTheGames)
{
    EXPECT_EQ(start().GamesFolder(), folder / "game/Games");

    // A relative path counts from the game's folder, and the result is normalised: the dots and
    // the last slash are gone.
    const PlayerFolders folders = start({"-Games=../my discs/./Games/"});
    EXPECT_EQ(folders.GamesFolder(), folder / "my discs/Games");
    EXPECT_EQ(folders.AssetsFolder(), folder / "my discs/Assets");
    fs::create_directories(folder / "my discs/mods");
    EXPECT_EQ(folders.ModsFolder(), folder / "my discs/mods");
    EXPECT_EQ(start({"-Games=/Games"}).ModsFolder(), "/Mods");
}

TEST_F(Folders, ThePortableProfileImportsOnceAndNeverOverwrites)
{
    folder.write(userSettings / "Settings.txt", "settings");
    folder.write(userData / "Saves/Card1/No01.sav", "user's");
    folder.write(userData / "Saves/Card1/No02.sav", "user's");
    // Must stay behind: the list expected below has no name that ends in .new.
    folder.write(userData / "Saves/Card1/No03.sav.new", "half");
    folder.write(userData / "States/1.state", "state");
    folder.write("game/Portable/Saves/Card1/No01.sav", "portable");

    const PlayerFolders folders = start();
    EXPECT_EQ(folders.SettingsFolder(), folder / "game/Portable");
    EXPECT_EQ(folders.SavesFolder(), folder / "game/Portable/Saves");
    const std::string imported =
        "./.profile-imported ./Saves/Card1/No01.sav ./Saves/Card1/No02.sav ./Settings.txt ./States/1.state\n";
    EXPECT_EQ(portableFiles(), imported);
    EXPECT_EQ(readText(folder / "game/Portable/Saves/Card1/No01.sav"), "portable");
    EXPECT_EQ(readText(folder / "game/Portable/Saves/Card1/No02.sav"), "user's");

    // The marker of the first start stops a second import, so this save stays out until the marker
    // is removed.
    folder.write(userData / "Saves/Later.sav", "later");
    start();
    EXPECT_EQ(portableFiles(), imported);
    fs::remove(folder / "game/Portable/.profile-imported");
    start();
    EXPECT_THAT(portableFiles(), HasSubstr("Later.sav"));
}

TEST_F(Folders, AMissingUserProfileIsNothingToImport)
{
    fs::create_directories(folder / "game/Portable");
    EXPECT_EQ(start().PortableFolder(), folder / "game/Portable");
    // The marker is written even when there was nothing to copy.
    EXPECT_EQ(portableFiles(), "./.profile-imported\n");
}

TEST_F(Folders, AFailedImportWarnsAndUsesTheUserProfile)
{
    const std::string portable = folder / "game/Portable";
    const std::string settings = folder / userSettings / "Settings.txt";
    const std::string saves = folder / userData / "Saves";
    // Each obstacle is a shell command, with $S as the user's settings file. The sentence is
    // matched as a prefix, so the case of a folder at $S leaves the system's reason open.
    const std::pair<std::string, std::string> cases[] = {
        {"mkdir game/Portable/.profile-imported", "the portable profile import marker is unavailable"},
        {"touch $S; mkdir game/Portable/Settings.txt", "cannot copy to " + portable + "/Settings.txt: Is a directory"},
        {"ln -s $S $S", "cannot inspect " + settings + ": Too many levels of symbolic links"},
        {"mkdir $S", "cannot copy " + settings + ": "},
        {"touch " + saves, "cannot read " + saves + ": Not a directory"},
    };
    for (const auto& [obstacle, sentence] : cases) {
        // Both trees are built afresh, as one case's obstacle would otherwise still be there in
        // the next.
        folder.run("rm -rf game home; mkdir -p game/Portable " + userSettings.string() + ' ' + userData.string() +
                   "; S=" + settings + "; " + obstacle);
        CapturedLog log;
        EXPECT_EQ(start().SettingsFolder(), folder / userSettings);
        EXPECT_THAT(log.take(platform::LogLevel::Warning),
                    ElementsAre(StartsWith("Portable profile import failed. Using the user profile for this run: " +
                                           sentence)));
        // Neither a half-done import nor a marker file remains; a folder that the obstacle made
        // isn't listed.
        EXPECT_EQ(portableFiles(), "\n");
    }
}

TEST_F(Folders, TheSaveStoresOpenSavesAndStatesSideBySideAndMakeNothing)
{
    {
        const USaveStoreSubsystem stores(start());
        EXPECT_EQ(stores.Saves->path(), folder / userData / "Saves");
        EXPECT_EQ(stores.States->folder(), folder / userData / "States");
        EXPECT_EQ(stores.States->currentSlot(), 1);
        EXPECT_FALSE(fs::exists(folder / "home")) << "opening a store makes no folder";
    }
    fs::create_directories(folder / "game/Portable");
    const USaveStoreSubsystem stores(start());
    EXPECT_EQ(stores.Saves->path(), folder / "game/Portable/Saves");
    EXPECT_EQ(stores.States->folder(), folder / "game/Portable/States");
}

} // namespace
} // namespace corvath::test
