// Where the player's files live: in the user's profile, or in a folder "Portable" beside the installed game.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class CommandLine;
}

namespace corvath {

class PlayerFolders {
public:
    /// Decides for the whole run whether the portable profile is used, and fills it from the user's the first time.
    PlayerFolders(const std::string& rootFolder, const platform::CommandLine& commandLine);

    /// Empty when this run uses the user's profile.
    const std::string& PortableFolder() const { return portableFolder_; }
    std::string SettingsFolder() const;
    std::string SavesFolder() const;

    /// The disc images: the value of "-Games=", taken against the root folder, or else its "Games".
    const std::string& GamesFolder() const { return gamesFolder_; }
    /// The same, known before the profile is decided.
    static std::string GamesFolderOf(const std::string& rootFolder, const platform::CommandLine& commandLine);
    /// These two lie beside the games folder, and are looked for anew at each call.
    std::string ModsFolder() const;
    std::string AssetsFolder() const;

    /// The absolute path of the folder `name` in `parent`, in whichever case it is spelt there. It need not exist.
    std::string FindChildFolder(const std::string& parent, std::string_view name) const;

private:
    std::string FindBesideGames(std::string_view name) const;

    std::string rootFolder_;
    std::string gamesFolder_;
    std::string portableFolder_;
};

/// The variable's value when it is set and not empty, else `fallback` in the home folder.
std::string UserFolderFromEnvironment(const char* variable, std::string_view fallback);

/// In the user's profile even beside a portable one, since it is open before that is decided.
std::string LogFilePath();

} // namespace corvath
