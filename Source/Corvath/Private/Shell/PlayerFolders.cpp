/*
 * Works out the folders for settings, saves, mods, assets and the log. The constructor settles the
 * games folder and the portable folder once, and the other paths are built from those strings at
 * each call. An empty portable folder stands for the user's profile and sends settings and saves
 * to the XDG folders. Mods and assets are looked for beside the games folder, whichever profile is
 * in use.
 */
#include "Shell/PlayerFolders.h"

#include "CorvathLog.h"
#include "Platform/System/CommandLine.h"
#include "Platform/System/Folders.h"
#include "Shell/CommandLineOptions.h"
#include "Shell/PortableProfile.h"
#include "base/Folders.h"

#include <cstdlib>

namespace corvath {
namespace {

using platform::absolutePath;
using platform::joinPath;

std::string UserSettingsFolder()
{
    return joinPath(UserFolderFromEnvironment("XDG_CONFIG_HOME", ".config"), "Corvath");
}

std::string UserDataFolder()
{
    // With the variable unset this is ".local/share/Corvath" in the home folder, and the saves lie
    // in "Saves" below it.
    return joinPath(UserFolderFromEnvironment("XDG_DATA_HOME", ".local/share"), "Corvath");
}

std::string UserSavesFolder()
{
    return joinPath(UserDataFolder(), "Saves");
}

std::string DecidePortableFolder(const std::string& rootFolder)
{
    const std::string candidate = absolutePath("Portable", rootFolder);
    // A "Portable" that is missing, is a plain file or cannot be inspected counts as no portable
    // profile, without a warning.
    if (std::error_code error; !std::filesystem::is_directory(candidate, error))
        return {};
    // The import comes before the choice, so a portable folder is used only once it holds the
    // user's files. After a failure the user's profile serves this run, and the next start tries
    // the import again.
    const Outcome imported =
        ImportPortableProfile(candidate, joinPath(UserSettingsFolder(), "Settings.txt"), UserSavesFolder());
    if (imported.ok())
        return candidate;
    LogCorvath.warning("Portable profile import failed. Using the user profile for this run: %s",
                       imported.error().c_str());
    return {};
}

} // namespace

PlayerFolders::PlayerFolders(const std::string& rootFolder, const platform::CommandLine& commandLine)
    : rootFolder_(rootFolder), gamesFolder_(GamesFolderOf(rootFolder, commandLine)),
      portableFolder_(DecidePortableFolder(rootFolder))
{
}

std::string PlayerFolders::GamesFolderOf(const std::string& rootFolder, const platform::CommandLine& commandLine)
{
    return absolutePath(commandLine.value(GamesOption).value_or("Games"), rootFolder);
}

std::string PlayerFolders::SettingsFolder() const
{
    return portableFolder_.empty() ? UserSettingsFolder() : portableFolder_;
}

std::string PlayerFolders::SavesFolder() const
{
    // This has to match what `ImportPortableProfile` fills: Settings.txt directly in the portable
    // folder, the saves in "Saves" below it.
    return portableFolder_.empty() ? UserSavesFolder() : joinPath(portableFolder_, "Saves");
}

std::string PlayerFolders::ModsFolder() const
{
    return FindBesideGames("Mods");
}

std::string PlayerFolders::AssetsFolder() const
{
    return FindBesideGames("Assets");
}

std::string PlayerFolders::FindChildFolder(const std::string& parent, std::string_view name) const
{
    return absolutePath(findFolderIgnoringCase(parent, name).string(), rootFolder_);
}

std::string PlayerFolders::FindBesideGames(std::string_view name) const
{
    // The games folder is absolute, so an empty parent is the top of the file system.
    const std::string parent = platform::parentPath(gamesFolder_);
    return FindChildFolder(parent.empty() ? "/" : parent, name);
}

std::string UserFolderFromEnvironment(const char* variable, std::string_view fallback)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : joinPath(platform::homeFolder(), fallback);
}

std::string LogFilePath()
{
    return joinPath(UserDataFolder(), "Logs/Corvath.log");
}

} // namespace corvath
