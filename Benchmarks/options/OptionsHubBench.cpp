// What the Options' screen costs inside the main Menu: opening it (the settings copied, the first page's rows built
// and drawn, its windows opened) within 30 ms, and a frame of Custom Fixes in which the list turns by seven rows and
// all of it is drawn again, within a page's 0.3 ms; so must a frame of the saves manager's import, whose rows ask the
// save folder which slots are taken, and one of the Controls page in which the binding column changes and its rows
// and their key glyphs are built and drawn again.
#include "Support/SampleDiscs.h"
#include "Support/TestFiles.h"
#include "kernel/pad/Pad.h"
#include "kernel/settings/PlayerSettings.h"
#include "kernel/state/GameState.h"
#include "menu/base/AssetExports.h"
#include "menu/main/MainMenu.h"
#include "menufiles/MenuLoader.h"
#include "options/KeyCaptureSource.h"
#include "options/hub/OptionsScreen.h"
#include "saves/card/MemoryCard.h"
#include "saves/folder/SaveFolder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr double kOpeningBudgetMicroseconds = 30'000;
constexpr double kFrameBudgetMicroseconds = 300;

class BenchHost final : public MenuPortHost {
public:
    const PlayerSettings& settings() const override { return settings_; }
    void applySettings(const PlayerSettings& settings) override { settings_ = settings; }
    void saveSettings() override {}
    DisplayModes displayModes() const override
    {
        return {.fullScreen = {{1280, 720, 60}, {1920, 1080, 60}}, .desktop = {1920, 1080, 0}, .flag = 1};
    }
    AssetExports* assetExports() const override { return exports; }
    DeviceFiles* deviceFiles() const override { return nullptr; }
    ModsReport modsReport() const override { return report; }
    bool hasExampleScenes() const override { return false; }
    ExampleCopy copyExampleScenes(bool) override { return ExampleCopy::Failed; }
    u64 modSummary() const override { return 1; }

    AssetExports* exports = nullptr;
    ModsReport report;

private:
    PlayerSettings settings_{};
};

/// Exports that never move on.
class StillExports final : public AssetExports {
public:
    ExportStatus status() const override { return {}; }
    bool start(ExportKind) override { return false; }
    bool makeShareable(std::string_view, bool) override { return false; }
    void cancel() override {}
};

/// Captures nothing; the player last used the keyboard.
class IdleKeys final : public KeyCaptureSource {
public:
    void setCapture(bool, bool) override {}
    std::optional<CapturedKey> nextCapturedKey() override { return std::nullopt; }
    CaptureDevice lastDevice() const override { return CaptureDevice::KeyboardAndMouse; }
    ButtonIconStyle iconStyle() const override { return ButtonIconStyle::Xbox; }
};

/// A main Menu on the sample's Menu files, opened in play.
struct OptionsBench {
    explicit OptionsBench(const MenuFiles& files, KeyCaptureSource* keys = nullptr)
    {
        game.setParty({0, 1, 2});
        game.setJoinedCharacters(0x7);
        game.setAvailableCharacters(0x7);
        const MenuServices services{.menuFiles = &files,
                                    .gameState = &game,
                                    .randomSeed = &seed,
                                    .pad = &pad,
                                    .saveStore = &saveFolder,
                                    .portHost = &host,
                                    .keyListener = keys};
        menu = std::make_unique<MainMenu>(services, MenuRequest{});
    }

    void press(PadButtons buttons)
    {
        pad.pushSamples({}, vblank++);
        pad.pushSamples({.buttons = buttons}, vblank++);
        menu->resumeHandle.resume();
    }

    sample::OpenedDisc disc = test::openSampleDisc();
    Pad pad;
    GameState game;
    u32 seed = 1;
    u32 vblank = 0;
    BenchHost host;
    test::TemporaryFolder home;
    SaveFolder saveFolder{home / "Saves"};
    std::unique_ptr<MainMenu> menu;
};

Result<MenuFiles> sampleMenuFiles()
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    return loadMenuFiles(disc.image, disc.index, disc.executable);
}

void openingTheOptions(benchmark::State& measure)
{
    Result<MenuFiles> files = sampleMenuFiles();
    if (files.failed())
        return measure.SkipWithError(files.error().c_str());
    OptionsBench bench(*files);
    for (auto _ : measure) {
        MenuScreen screen = openOptionsMenu(*bench.menu, false);
        screen.resume();
        bench.menu->resumeHandle.resume();
        benchmark::DoNotOptimize(bench.menu->frameOutput.primitives.data());
    }
    if (!bench.menu->optionsLayer.on)
        return measure.SkipWithError("the Options do not draw their first page");
    measure.counters["budget_us"] = kOpeningBudgetMicroseconds;
}

BENCHMARK(openingTheOptions)->Unit(benchmark::kMicrosecond);

void customFixesFrame(benchmark::State& measure)
{
    Result<MenuFiles> files = sampleMenuFiles();
    if (files.failed())
        return measure.SkipWithError(files.error().c_str());
    OptionsBench bench(*files);
    MenuScreen screen = openOptionsMenu(*bench.menu, false);
    screen.resume();
    for (s32 frame = 0; frame < 30; ++frame)
        bench.menu->resumeHandle.resume();
    // Fixes, "Custom", and its sub-page.
    for (s32 turn = 0; turn < 3; ++turn)
        bench.press(PadButton::R1);
    bench.press(PadButton::Left);
    bench.press(PadButton::Cross);
    bench.menu->resumeHandle.resume();
    bool forward = true;
    for (auto _ : measure) {
        bench.press(forward ? PadButton::R1 : PadButton::L1);
        forward = !forward;
        benchmark::DoNotOptimize(bench.menu->frameOutput.primitives.data());
    }
    if (!bench.menu->optionsLayer.on || screen.done())
        return measure.SkipWithError("the Options do not stay open");
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

BENCHMARK(customFixesFrame)->Unit(benchmark::kMicrosecond);

/// The Modding page with the mods below it: every frame asks the exports how they stand, and a move rebuilds the mod
/// rows from a fresh report.
void moddingPageFrame(benchmark::State& measure)
{
    Result<MenuFiles> files = sampleMenuFiles();
    if (files.failed())
        return measure.SkipWithError(files.error().c_str());
    OptionsBench bench(*files);
    StillExports exports;
    bench.host.exports = &exports;
    bench.host.report = {.quillmarkFound = 1,
                         .quillmarkBuild = "1.0",
                         .entries = {{.folderName = "Tower", .name = "The Tower", .hasExpansion = 1},
                                     {.folderName = "Raw", .name = "Raw", .unchanged = 1}}};
    MenuScreen screen = openOptionsMenu(*bench.menu, true);
    screen.resume();
    for (s32 frame = 0; frame < 30; ++frame)
        bench.menu->resumeHandle.resume();
    bool down = true;
    for (auto _ : measure) {
        bench.press(down ? PadButton::Down : PadButton::Up);
        down = !down;
        benchmark::DoNotOptimize(bench.menu->frameOutput.primitives.data());
    }
    if (!bench.menu->optionsLayer.on || screen.done())
        return measure.SkipWithError("the Options do not stay open");
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

BENCHMARK(moddingPageFrame)->Unit(benchmark::kMicrosecond);

/// A full card of fifteen saves, each made in its own slot.
Bytes fullCardImage()
{
    std::vector<CardSave> saves;
    for (u8 slot = 0; slot < 15; ++slot) {
        Bytes block(256 + 7936);
        block[0] = 'S';
        block[1] = 'C';
        block[256 + 35] = slot;
        block.back() = slot;
        saves.push_back({"BASLUS-08152" + std::to_string(slot), std::move(block)});
    }
    return *writeMemoryCardImage(saves);
}

void savesImportFrame(benchmark::State& measure)
{
    Result<MenuFiles> files = sampleMenuFiles();
    if (files.failed())
        return measure.SkipWithError(files.error().c_str());
    OptionsBench bench(*files);
    bench.home.write("Cards/full.mcr", fullCardImage());
    bench.saveFolder.setImportFolder((bench.home / "Cards").native());
    // Every card holds saves in the slots of the import, so every row build finds them taken.
    for (u32 slot = 0; slot < kSaveSlotCount; ++slot)
        (void)bench.saveFolder.writeSlotFile(slot, Bytes(7936));
    MenuScreen screen = openOptionsMenu(*bench.menu, false);
    screen.resume();
    for (s32 frame = 0; frame < 30; ++frame)
        bench.menu->resumeHandle.resume();
    // Back over Modding to the saves manager; the browser; the image; its import.
    bench.press(PadButton::L1);
    bench.press(PadButton::L1);
    bench.press(PadButton::Cross);
    bench.press(PadButton::Down);
    bench.press(PadButton::Cross);
    bool down = true;
    for (auto _ : measure) {
        bench.press(down ? PadButton::Down : PadButton::Up);
        down = !down;
        benchmark::DoNotOptimize(bench.menu->frameOutput.primitives.data());
    }
    if (!bench.menu->optionsLayer.on || screen.done())
        return measure.SkipWithError("the Options do not stay open");
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

BENCHMARK(savesImportFrame)->Unit(benchmark::kMicrosecond);

void controlsPageFrame(benchmark::State& measure)
{
    Result<MenuFiles> files = sampleMenuFiles();
    if (files.failed())
        return measure.SkipWithError(files.error().c_str());
    IdleKeys keys;
    OptionsBench bench(*files, &keys);
    MenuScreen screen = openOptionsMenu(*bench.menu, false);
    screen.resume();
    for (s32 frame = 0; frame < 30; ++frame)
        bench.menu->resumeHandle.resume();
    for (s32 turn = 0; turn < 4; ++turn)
        bench.press(PadButton::R1);
    bench.menu->resumeHandle.resume();
    bool right = true;
    for (auto _ : measure) {
        bench.press(right ? PadButton::Right : PadButton::Left);
        right = !right;
        benchmark::DoNotOptimize(bench.menu->frameOutput.primitives.data());
    }
    if (bench.menu->optionsLayer.glyphNames.size() != 10 || screen.done())
        return measure.SkipWithError("the Controls page does not show its first rows' keys");
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

BENCHMARK(controlsPageFrame)->Unit(benchmark::kMicrosecond);

} // namespace
