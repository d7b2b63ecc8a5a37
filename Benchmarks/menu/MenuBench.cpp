// How long opening the Menu takes: every file read from the sample disc and parsed, as each opening does, within
// 50 ms, so that the Menu stands up within three frames of the button; and what the module base's share of a Menu
// frame costs: seven windows, a command list and the fade, within 0.3 ms and allocating nothing; and the same for a
// whole frame of the main Menu in play, its panels, money, play time and command list on screen, and of its saves
// page choosing a block, with both cards of saves, their icons and the details band; a frame of the equipment screen,
// its character page, bars, list and description on screen; and what moving the equipment list's cursor redraws:
// the list's eight rows, the candidate's description and the compared bars.
#include "Allocations.h"
#include "SampleMenu.h"
#include "Support/SampleDiscs.h"
#include "Support/TestFiles.h"
#include "kernel/pad/Pad.h"
#include "kernel/state/GameState.h"
#include "menu/base/MenuModule.h"
#include "menu/main/MainMenu.h"
#include "menufiles/MenuLoader.h"
#include "saves/data/SaveData.h"
#include "saves/folder/SaveFolder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;
using namespace bench;

constexpr double kOpeningBudgetMicroseconds = 50'000;

void loadMenuFilesFromTheSampleDisc(benchmark::State& measure)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    for (auto _ : measure) {
        Result<MenuFiles> files = loadMenuFiles(disc.image, disc.index, disc.executable);
        if (files.failed())
            return measure.SkipWithError(files.error().c_str());
        benchmark::DoNotOptimize(files->sheet.frameCount());
    }
    measure.counters["budget_us"] = kOpeningBudgetMicroseconds;
}

BENCHMARK(loadMenuFilesFromTheSampleDisc)->Unit(benchmark::kMicrosecond);

/// Every window open and shown, a command list beside them, and a screen that waits for ever.
class WindowsModule final : public MenuModule {
public:
    using MenuModule::MenuModule;

    MenuScreen start() override { return waitForEver(*this); }

    void finishFrame() override
    {
        readPadCommand({});
        if (checkResetButtons())
            return;
        frameParity ^= 1;
        stepTransition();
        rebuildTransitionContext();
        growOpeningWindows();
        queueSpriteListPair(commandLabels, true);
        queueCursorSprites();
        drawWindows();
        queueFadeOverlay();
        publishFrame();
    }

    static MenuScreen waitForEver(WindowsModule& module)
    {
        for (;;)
            co_await module.suspendUntilNextFrame();
    }
};

void moduleFrameWithSevenWindows(benchmark::State& measure)
{
    SampleMenu parts;
    if (!parts.ready(measure))
        return;
    WindowsModule module(parts.services(), {});
    module.cursorX = parts.files->mainTables.commandCursorX.span();
    module.cursorY = parts.files->mainTables.commandCursorY.span();
    std::vector<CommandEntry> entries;
    for (const ModuleCommandEntry& entry : parts.files->mainTables.mainEntries.values)
        entries.push_back({static_cast<u32>(entry.labelFrame), static_cast<u32>(entry.markFrame)});
    module.drawCommandList(entries, 0, -1);
    for (s32 n = 0; n < kWindowCount; ++n)
        module.openWindow(n, 16 + 20 * n, 16 + 12 * n, 120, 80, true, n % 2 == 0, 6, n == 2);
    module.initFadeOverlay();
    module.startSpinIn();

    measureFramesAfter(measure, module, module.start(), 8);
}

BENCHMARK(moduleFrameWithSevenWindows)->Unit(benchmark::kMicrosecond);

void mainMenuFrameInPlay(benchmark::State& measure)
{
    SampleMenu parts;
    if (!parts.ready(measure))
        return;
    parts.game.setMoney(123456);
    MainMenu menu(parts.services(), {});
    // After the opening: the list's reveal and the panels' slide.
    measureFramesAfter(measure, menu, menu.start(), 60);
}

BENCHMARK(mainMenuFrameInPlay)->Unit(benchmark::kMicrosecond);

void savesPageFrameChoosingABlock(benchmark::State& measure)
{
    SampleMenu parts;
    if (!parts.ready(measure))
        return;
    const test::TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    // Five saves on each card of the first pair.
    for (const u32 slot : {0u, 2u, 3u, 7u, 14u, 15u, 16u, 20u, 21u, 29u}) {
        SaveData save;
        save.bytes[35] = static_cast<u8>(slot % kSlotsPerCard);
        if (folder.writeSlotFile(slot, sealSaveData(save).bytes).failed())
            return measure.SkipWithError("the saves cannot be written");
    }
    MenuServices services = parts.services();
    services.saveStore = const_cast<SaveFolder*>(&folder);
    MainMenu menu(services, {.mode = 0, .parameter = 1});
    menu.prepare();
    menu.windowsOn = 1;
    u8 result = 0;
    MenuScreen top = menu.startSavesPage(0, 0, result);
    top.resume();
    u32 vblank = 0;
    for (s32 frame = 0; frame < 90; ++frame) {
        // A confirm once the cards are up opens the write action's block choice.
        if (frame == 60) {
            parts.pad.pushSamples({.buttons = {}}, vblank++);
            parts.pad.pushSamples({.buttons = PadButton::Cross}, vblank++);
        }
        menu.resumeHandle.resume();
    }
    if (!menu.details.detailsShown || menu.savesPanelState != 2)
        return measure.SkipWithError("the saves page does not come to its block choice");
    measureFrames(measure, menu);
}

BENCHMARK(savesPageFrameChoosingABlock)->Unit(benchmark::kMicrosecond);

/// The sample's party, Wren with his staff and a club and a bow to choose from.
struct EquipmentBench : SampleMenu {
    EquipmentBench()
    {
        game.character(0).weaponIndex = 1;
        for (const auto& [slot, item] : {std::pair{0, 4}, std::pair{1, 5}, std::pair{2, 2}}) {
            game.inventoryItems(InventoryKind::Weapons)[slot] = static_cast<u8>(item);
            game.inventoryCounts(InventoryKind::Weapons)[slot] = 12;
        }
    }
};

void equipmentScreenFrame(benchmark::State& measure)
{
    EquipmentBench bench;
    if (!bench.ready(measure))
        return;
    MainMenu menu(bench.services(), {});
    menu.setUpParty();
    menu.windowsOn = 1;
    measureFramesAfter(measure, menu, menu.runEquipmentScreen(0, false, false), 4);
}

BENCHMARK(equipmentScreenFrame)->Unit(benchmark::kMicrosecond);

void equipmentListCursorMove(benchmark::State& measure)
{
    EquipmentBench bench;
    if (!bench.ready(measure))
        return;
    MainMenu menu(bench.services(), {});
    menu.setUpParty();
    menu.snapshotEquipment(0, false);
    s32 row = 0;
    for (auto _ : measure) {
        row ^= 1;
        menu.buildEquipmentCandidates(0, 0, 0, 0, false);
        menu.previewCandidate(0, 0, row, 0, 0, false);
        menu.computeMemberAttributes(0);
        menu.drawItemDescription(0, row, 0, 0, false, false, 0);
        menu.drawAttributeBars(true, true, false);
        benchmark::DoNotOptimize(menu.attributeValues.data());
    }
    measure.counters["budget_us"] = kMenuFrameBudgetMicroseconds;
}

BENCHMARK(equipmentListCursorMove)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
