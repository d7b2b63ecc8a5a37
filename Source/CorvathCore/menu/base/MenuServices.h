// What a Menu module reaches the rest of the system through: the record of pointers, settings and callbacks that the
// Menu program builds once and copies into every module, and the small interfaces it points to.
#pragma once

#include "base/Types.h"
#include "kernel/settings/FixSettings.h"
#include "menu/base/MenuScreen.h"
#include "text/TextContext.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvath {

class AssetExports;
class DeviceFiles;
class GameState;
class KeyCaptureSource;
class MainMenu;
class Pad;
class SaveFolder;
struct DiscFileIndex;
struct DiscImage;
struct MenuFiles;
struct PlayTime;
struct PlayerSettings;
struct ProgramRequest;
struct WayBackRow;

/// Sound cues are the numbers of the game's resident effects. Every call holds the sound driver's lock.
class MenuSoundService {
public:
    virtual ~MenuSoundService() = default;
    virtual void playCue(u16 cue) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    /// 0, 1 or 2.
    virtual u8 outputMode() const = 0;
    /// From 0 to 3.
    virtual void setOutputMode(u8 mode) = 0;
};

/// Asks for a disc, 0 or 1, and answers whether it is there afterwards.
class MenuDiscSource {
public:
    virtual ~MenuDiscSource() = default;
    virtual bool requestDisc(u32 disc) = 0;
};

/// One mod folder that holds a Disc 2 expansion.
struct ModListEntry {
    /// As found in the Mods folder; what `mods.disc2_expansion` names.
    std::string folderName;
    // From the folder's mod.txt.
    std::string name;
    std::string author;
    std::string version;
    /// Its documents were read, so it can be played.
    u8 hasExpansion = 0;
    /// Still exactly as Export Disc 2 wrote it.
    u8 unchanged = 0;
    /// How many of its files are written for another disc.
    s32 fileCount = 0;

    friend bool operator==(const ModListEntry&, const ModListEntry&) = default;
};

/// What the Mods folder holds, for the Options' Mods page.
struct ModsReport {
    u8 quillmarkFound = 0;
    /// The Quillmark Build's own text; may be empty.
    std::string quillmarkBuild;
    u8 italianFound = 0;
    /// In the order of the mod list.
    std::vector<ModListEntry> entries;
};

struct DisplayMode {
    s32 width = 0;
    s32 height = 0;
    s32 refreshRate = 0;

    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct DisplayModes {
    std::vector<DisplayMode> fullScreen;
    DisplayMode desktop{};
    u8 flag = 0;
};

/// What copying the example scenes into the Mods folder came to.
enum class ExampleCopy : u8 { Copied, AlreadyThere, Failed };

/// The option pages' link to the application.
class MenuPortHost {
public:
    virtual ~MenuPortHost() = default;
    virtual const PlayerSettings& settings() const = 0;
    virtual void applySettings(const PlayerSettings& settings) = 0;
    virtual void saveSettings() = 0;
    virtual DisplayModes displayModes() const = 0;
    /// Null when the application runs no exports.
    virtual AssetExports* assetExports() const = 0;
    /// Null when the application has no such service.
    virtual DeviceFiles* deviceFiles() const = 0;
    virtual ModsReport modsReport() const = 0;
    virtual bool hasExampleScenes() const = 0;
    /// With `replace`, scenes already in the Mods folder are replaced; Failed when the application cannot copy.
    virtual ExampleCopy copyExampleScenes(bool replace) = 0;
    /// Bytes 0 to 4, each 0 or 1: English voices, Japanese voices, the content mod's subtitles, whether they are
    /// shown first, and subtitles on a loaded voice disc. The other bytes are 0.
    virtual u64 modSummary() const = 0;
};

/// Copied whole into the program's host and into its module; settings are read when the program is made, so a change
/// made while the Menu runs reaches only the next one.
struct MenuServices {
    /// The second disc when the kernel holds it, else the first.
    const DiscImage* disc = nullptr;
    const DiscFileIndex* fileIndex = nullptr;
    const MenuFiles* menuFiles = nullptr;
    GameState* gameState = nullptr;
    u32* randomSeed = nullptr;
    Pad* pad = nullptr;
    PlayTime* playTime = nullptr;
    MenuSoundService* sound = nullptr;
    TextContext text{};
    ProgramRequest* programRequest = nullptr;
    /// 1 or 2.
    u32 discNumber = 1;
    SaveFolder* saveStore = nullptr;
    /// The Menu's and the Menu modules' fix keys.
    MenuFixes menuFixes{};
    /// The shops' fix keys and the new game's clock.
    ShopFixes shopFixes{};
    LoadFixes loadFixes{};
    /// Null when the application gave no way to save the settings.
    MenuPortHost* portHost = nullptr;
    /// The system's Options pages, opened by the main Menu's command while `portHost` is set; on their last page
    /// when asked. Empty when the application has none.
    std::function<MenuScreen(MainMenu& menu, bool startOnLastPage)> openOptions;
    /// The start of a game, which the start list's new-game command runs. `result` 0 asks for a new game from the
    /// disc, 1 says the game state is already the one to play (a New Game+), 2 that the player went back. Empty
    /// when the application has no Options pages, and then the command starts a new game at once.
    std::function<MenuScreen(MainMenu& menu, u8& result)> startNewGameFlow;
    /// How the Options' Controls page captures keys; null when the application cannot.
    KeyCaptureSource* keyListener = nullptr;
    MenuDiscSource* discSource = nullptr;
    std::function<void()> quitGame;
    u8 switchA = 1;
    u8 switchB = 1;
    /// A Disc 2 expansion is in play and changes something.
    u8 expansionEdited = 0;
    std::function<std::optional<ModListEntry>()> activeExpansionRow;
    std::function<bool(std::string_view name)> expansionChangesAnything;
    /// A title and a detail, which the application shows over the game on its next tick.
    std::function<void(std::string title, std::string detail)> postNotice;
    /// A line for the log alone, at warning level: what failed and the system's reason.
    std::function<void(std::string line)> logWarning;
    /// Null unless the expansion in play has way-back rows.
    const std::vector<WayBackRow>* expansionWayBack = nullptr;
};

} // namespace corvath
