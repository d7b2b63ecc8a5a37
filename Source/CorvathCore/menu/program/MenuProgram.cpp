/*
 * Builds the Menu program and runs it in the kernel's frames. The factory loads the menu files
 * from the disc, turns the opener's order into a request, and has the program make its services,
 * then the module, then the host, in that order because each needs the one before. The services
 * point into the program and the kernel, so both must outlive the module. Each frame feeds the pad
 * samples to the kernel before the host runs, and the end of the Menu is read through status.
 */
#include "menu/program/MenuProgram.h"

#include "kernel/Kernel.h"
#include "mapmods/Disc2Expansion.h"
#include "menu/program/MenuProgramFactory.h"
#include "menufiles/MenuLoader.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kMemberChangeMode = 1;
constexpr u32 kPartySlots = 3;

/// The disc in play, else the first.
GameDisc menuDisc(const Kernel& kernel)
{
    const Result<GameDisc> current = kernel.currentDisc();
    return current.ok() ? *current : kernel.firstDisc();
}

/// The active expansion's way-back rows; null when it has none.
const std::vector<WayBackRow>* wayBackOf(const Kernel& kernel)
{
    const Disc2Expansion* expansion = kernel.activeExpansion();
    // Points into the expansion itself, so it is good only as long as the expansion is.
    return expansion && expansion->wayBack ? &*expansion->wayBack : nullptr;
}

/// The row of the expansion that the settings choose, while the active expansion changes anything; a row of
/// empty texts when the Mods folder has no such folder. It is found as the kernel finds the expansion in play: a name
/// that no playable folder has stands for the first playable one, so that the name the game keeps when the player
/// takes it is the folder that was in play, not the disc's own content.
std::optional<ModListEntry> activeExpansionRow(const Kernel& kernel, const MenuProgramFactory& factory)
{
    // No row at all means that nothing is changed; an empty row means that something is, but no
    // folder can be named for it.
    if (!kernel.activeExpansionChangesAnything())
        return std::nullopt;
    const ModSettings& mods = kernel.settings().mods;
    if (!mods.disc2Expansions)
        return ModListEntry{};
    ModsReport report;
    if (factory.modsReport)
        factory.modsReport(report);
    const auto playable = [](const ModListEntry& entry) { return entry.hasExpansion != 0; };
    // The exact name wins over order: the first playable folder is taken only when this search
    // finds none.
    auto row = std::ranges::find_if(report.entries, [&](const ModListEntry& entry) {
        return playable(entry) && entry.folderName == mods.disc2Expansion;
    });
    if (row == report.entries.end())
        row = std::ranges::find_if(report.entries, playable);
    // Returned as a copy, since the report ends with this function.
    return row == report.entries.end() ? ModListEntry{} : *row;
}

} // namespace

MenuRequest makeMenuRequest(const MenuOrder& order, const GameState& game)
{
    MenuRequest request{.mode = order.mode, .parameter = order.parameter, .openerFlag = order.leaderGearForm};
    request.memberChangeByButton = order.mode == kMemberChangeMode && order.byPlayersButton;
    // The slots are looked at only for a member change by the player's button, and the search
    // stops at the first member in a Gear. In mode 1 without the button, partyInGear stays unset.
    for (u32 slot = 0; request.memberChangeByButton && slot < kPartySlots && !request.partyInGear; ++slot)
        request.partyInGear = game.partySlotInGear(slot) != 0;
    return request;
}

Result<std::unique_ptr<Program>> MenuProgramFactory::createMenu(Kernel& kernel, const MenuOrder& order)
{
    if (!bootExecutable)
        return failure("the Menu has no boot executable to read from");
    const GameDisc disc = menuDisc(kernel);
    // The files are loaded anew for each Menu; a failure here or in create returns before any
    // program is handed out.
    CORVATH_TRY(files, loadMenuFiles(*disc.image, *disc.fileIndex, *bootExecutable));
    CORVATH_TRY(program,
                MenuProgram::create(*this, kernel, std::move(files), makeMenuRequest(order, kernel.gameState)));
    return std::unique_ptr<Program>(std::move(program));
}

MenuProgram::MenuProgram(MenuProgramFactory& factory, Kernel& kernel, MenuFiles files)
    : factory_(factory), kernel_(kernel), files_(std::move(files)), portHost_(factory, kernel), sound_(kernel),
      discSource_(kernel)
{
}

Result<std::unique_ptr<MenuProgram>> MenuProgram::create(MenuProgramFactory& factory, Kernel& kernel, MenuFiles files,
                                                         const MenuRequest& request)
{
    // Made on the heap before its services, because they keep pointers to its files, sound, port
    // host and disc source, which must not move afterwards.
    std::unique_ptr<MenuProgram> program(new MenuProgram(factory, kernel, std::move(files)));
    const MenuServices services = program->makeServices();
    CORVATH_TRY(module, factory.makeModule(services, request));
    program->host_ = std::make_unique<MenuHost>(services, std::move(module));
    // Set only once the module is built, so a failed create leaves the earlier host in place.
    factory.currentHost = program->host_.get();
    return program;
}

MenuProgram::~MenuProgram()
{
    // Clears the pointer only if it is still this program's host, so that dropping an old Menu
    // does not unlist a newer one.
    if (factory_.currentHost == host_.get())
        factory_.currentHost = nullptr;
}

MenuServices MenuProgram::makeServices()
{
    Kernel& kernel = kernel_;
    const GameDisc disc = menuDisc(kernel);
    // The port host, the option pages, the new game flow and the key listener are given only when
    // the application can save settings; otherwise all four are null or empty. The disc number
    // counts from 1, so index 0 becomes 1.
    MenuServices services{
        .disc = disc.image,
        .fileIndex = disc.fileIndex,
        .menuFiles = &files_,
        .gameState = &kernel.gameState,
        .randomSeed = &kernel.randomSeed,
        .pad = &kernel.pad,
        .playTime = &kernel.playTime,
        .sound = &sound_,
        .text = {.font = &kernel.textAssets.font,
                 .nameTables = &kernel.textAssets.nameTables,
                 .nameProvider = &kernel.names,
                 .textSpeed = kernel.settings().game.textSpeed},
        .programRequest = &kernel.request,
        .discNumber = kernel.request.discIndex + 1,
        .saveStore = kernel.saveStore,
        .menuFixes = kernel.settings().fix.menu,
        .shopFixes = kernel.settings().fix.shop,
        .loadFixes = kernel.settings().fix.load,
        .portHost = factory_.saveSettings ? &portHost_ : nullptr,
        .openOptions = factory_.saveSettings ? factory_.openOptions : nullptr,
        .startNewGameFlow = factory_.saveSettings ? factory_.startNewGameFlow : nullptr,
        .keyListener = factory_.saveSettings ? factory_.keyListener : nullptr,
        .discSource = &discSource_,
        .quitGame = factory_.quitGame,
        .expansionEdited = static_cast<u8>(kernel.activeExpansionChangesAnything() ? 1 : 0),
        .activeExpansionRow = [&kernel, &factory = factory_] { return activeExpansionRow(kernel, factory); },
        .expansionChangesAnything = [&kernel](std::string_view name) { return kernel.expansionChangesAnything(name); },
        .expansionWayBack = wayBackOf(kernel),
    };
    // Captures the factory and not the program, so a notice outlasts the Menu that left it. A
    // second notice replaces one not yet taken, while warnings below pile up in order.
    services.postNotice = [&factory = factory_](std::string title, std::string detail) {
        factory.pendingNotice.emplace(std::move(title), std::move(detail));
    };
    services.logWarning = [&factory = factory_](std::string line) {
        factory.pendingWarnings.push_back(std::move(line));
    };
    return services;
}

Outcome MenuProgram::runFrame(std::span<const PadSample> samples)
{
    // Each sample steps one vertical blank, but the module runs once a call: two samples make two
    // steps and one Menu frame.
    for (const PadSample& sample : samples)
        kernel_.stepVblank(sample);
    // Only a failure is passed on; the true or false of the host is dropped, since status asks the
    // host whether it has ended.
    CORVATH_CHECK(host_->runFrame());
    return {};
}

ProgramStatus MenuProgram::status() const
{
    if (!host_->ended())
        return ProgramStatus::KeepRunning;
    return host_->restartAsked() ? ProgramStatus::RestartConsole : ProgramStatus::StartRequested;
}

} // namespace corvath
