// The factory that the application makes once a boot and puts in the kernel, through which the Field and the world
// map make the Menu program. It carries the application's callbacks that the option pages need, and names the host
// of the Menu that lives now, from which the application's Menu view takes the picture.
#pragma once

#include "kernel/MenuFactory.h"
#include "menu/program/MenuHost.h"

namespace corvath {

class KeyCaptureSource;
struct ExeImage;

using MenuModuleMaker = std::function<Result<std::unique_ptr<MenuModule>>(const MenuServices&, const MenuRequest&)>;

class MenuProgramFactory final : public MenuFactory {
public:
    explicit MenuProgramFactory(const ExeImage& bootExecutable) : bootExecutable(&bootExecutable) {}

    Result<std::unique_ptr<Program>> createMenu(Kernel& kernel, const MenuOrder& order) override;

    const ExeImage* bootExecutable = nullptr;
    /// Builds the module that a request asks for.
    MenuModuleMaker makeModule = createMenuModule;
    /// Null while no Menu lives.
    MenuHost* currentHost = nullptr;
    /// A notice that a Menu left, a title and a detail, for the application to take on its next tick.
    std::optional<std::pair<std::string, std::string>> pendingNotice;
    /// Lines that a Menu left for the log, at warning level, for the application to take on its next tick.
    std::vector<std::string> pendingWarnings;

    // The application's, each of which may be empty.
    std::function<void(const PlayerSettings&)> saveSettings;
    std::function<void(const PlayerSettings&)> settingsChanged;
    KeyCaptureSource* keyListener = nullptr;
    AssetExports* assetExports = nullptr;
    DeviceFiles* deviceFiles = nullptr;
    /// What the Mods folder holds, the Disc 2 expansions apart.
    std::function<void(ModsReport&)> modsReport;
    bool hasExampleScenes = false;
    std::function<ExampleCopy(bool replace)> copyExampleScenes;
    std::function<void(DisplayModes&)> displayModes;
    std::function<void()> quitGame;
    std::function<MenuScreen(MainMenu&, bool startOnLastPage)> openOptions;
    std::function<MenuScreen(MainMenu&, u8& result)> startNewGameFlow;
};

/// The request that the opener's record makes.
MenuRequest makeMenuRequest(const MenuOrder& order, const GameState& game);

} // namespace corvath
