/*
 * Opens the Menu as a program on a booted sample game and checks what its frames, requests and
 * host report. Most of the tests go through MenuProgramFactory, either with its module maker
 * replaced by one that builds a TestModule waiting a set number of frames, or with the factory's
 * own maker and the real modules. Some drive the program directly, one runFrame at a time, and
 * others run the field until a button or a map's script opens the Menu. The factory's currentHost
 * is the link between the two: it points at the newest open Menu's host, through which a test
 * reaches the module.
 */
#include "Game/MenuSample.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "base/TestModule.h"
#include "field/support/TestMap.h"
#include "kernel/expansions/ExpansionLookup.h"
#include "mapmods/Disc2Expansion.h"
#include "menu/main/MainMenu.h"
#include "menu/modules/shop/ShopModule.h"
#include "menu/program/KernelMenuServices.h"
#include "menu/program/MenuProgram.h"
#include "menu/program/MenuProgramFactory.h"

#include <gmock/gmock.h>

#include <optional>

namespace corvath::test {
namespace {

/// A booted sample game whose Menu factory builds the test's module.
struct MenuGame {
    // The maker captures this, so a MenuGame has to stay where it was built. It notes each request
    // and module before handing the module over.
    MenuGame()
    {
        game.kernel->menuFactory = &factory;
        factory.makeModule = [this](const MenuServices& services,
                                    const MenuRequest& request) -> Result<std::unique_ptr<MenuModule>> {
            requests.push_back(request);
            auto module = std::make_unique<TestModule>(
                services, [this](TestModule& m) { return TestModule::waitFrames(m, framesToWait); });
            // The pointer is taken before the move below gives the module away. It doesn't own the
            // module, so it may be used only while the program that holds the module lives.
            modules.push_back(module.get());
            return std::unique_ptr<MenuModule>(std::move(module));
        };
    }

    // A Menu that can't be built records a failure and gives null, so a caller that goes on to use
    // the program has to check it first.
    std::unique_ptr<Program> open(MenuOrder order = {})
    {
        Result<std::unique_ptr<Program>> program = factory.createMenu(*game.kernel, order);
        EXPECT_OK(program);
        return program.ok() ? std::move(*program) : nullptr;
    }

    BootedGame game;
    // Built from the game's disc, so the game must be declared before it.
    MenuProgramFactory factory{game.disc.executable};
    std::vector<MenuRequest> requests;
    std::vector<TestModule*> modules;
    // Read when the module's screen starts, so a test that wants another number sets it before
    // open().
    s32 framesToWait = 2;
};

// With two frames to wait, two runs leave the program running and each adds one to the game's
// frame counter. The third finds the screen over and asks for a start. A fourth run is still
// accepted but no longer steps the module, whose count stays at 2.
TEST(MenuProgramTest, TheMenuEndsWhenItsTopScreenDoes)
{
    MenuGame menu;
    std::unique_ptr<Program> program = menu.open();
    ASSERT_TRUE(program);
    EXPECT_EQ(program->vblanksPerFrame(), 1);
    const u32 before = menu.game.kernel->gameState.frameCounter;
    for (s32 frame = 0; frame < 2; ++frame) {
        ASSERT_OK(program->runFrame(std::vector<PadSample>(1)));
        EXPECT_EQ(program->status(), ProgramStatus::KeepRunning);
    }
    EXPECT_EQ(menu.game.kernel->gameState.frameCounter, before + 2);
    ASSERT_OK(program->runFrame({}));
    EXPECT_EQ(program->status(), ProgramStatus::StartRequested);
    ASSERT_OK(program->runFrame({}));
    EXPECT_EQ(menu.modules[0]->frameSteps, 2);
}

TEST(MenuProgramTest, TheResetCombinationRestartsTheConsole)
{
    MenuGame menu;
    // One frame more than the default keeps the screen waiting through both runs below, so the new
    // status can only come from the buttons.
    menu.framesToWait = 3;
    std::unique_ptr<Program> program = menu.open();
    ASSERT_OK(program->runFrame({}));
    const PadButtons reset{PadButton::L1, PadButton::R1, PadButton::Select, PadButton::Start};
    ASSERT_OK(program->runFrame(std::vector<PadSample>{{.buttons = reset}}));
    EXPECT_EQ(program->status(), ProgramStatus::RestartConsole);
}

// The sentence is kept by the module and comes back from the next runFrame as its error, word for
// word.
TEST(MenuProgramTest, AModulesSentenceStopsTheFrame)
{
    MenuGame menu;
    std::unique_ptr<Program> program = menu.open();
    menu.modules[0]->stopWithError("a screen met bad data");
    EXPECT_EQ(program->runFrame({}).error(), "a screen met bad data");
}

TEST(MenuProgramTest, OnlyMemberChangeByTheButtonAsksWhetherThePartyRides)
{
    GameState game;
    // One slot in a gear is enough for partyInGear to be 1. It stays set for the whole test, so
    // the zeros below come from the order and not from the state.
    game.setPartySlotInGear(2, 1);
    EXPECT_EQ(makeMenuRequest({.mode = 1, .parameter = 4, .byPlayersButton = true}, game).partyInGear, 1);
    EXPECT_EQ(makeMenuRequest({.mode = 1, .byPlayersButton = false}, game).memberChangeByButton, 0);
    EXPECT_EQ(makeMenuRequest({.mode = 1, .byPlayersButton = false}, game).partyInGear, 0);
    EXPECT_EQ(makeMenuRequest({.mode = 0, .byPlayersButton = true}, game).memberChangeByButton, 0);
    const MenuRequest request = makeMenuRequest({.mode = 4, .parameter = 9, .leaderGearForm = true}, game);
    EXPECT_EQ(request.parameter, 9);
    EXPECT_EQ(request.openerFlag, 1);
    // Modes with no module of their own, even one as far out as 200, go to the main Menu.
    for (const u8 mode : {0, 2, 6, 16, 7, 200})
        EXPECT_EQ(MenuRequest{.mode = mode}.moduleKind(), MenuModuleKind::MainMenu) << int{mode};
    EXPECT_EQ(MenuRequest{.mode = 5}.moduleKind(), MenuModuleKind::GearShop);
}

// Opening a Menu makes its host the current one, and closing a Menu clears the pointer only if it
// still points at that Menu's host.
TEST(MenuProgramTest, TheCurrentHostFollowsTheNewestMenu)
{
    MenuGame menu;
    std::unique_ptr<Program> first = menu.open();
    std::unique_ptr<Program> second = menu.open();
    MenuHost* newest = &static_cast<MenuProgram&>(*second).host();
    EXPECT_EQ(menu.factory.currentHost, newest);
    // The older Menu goes first: a close that cleared the pointer without looking would lose the
    // newer host here.
    first.reset();
    EXPECT_EQ(menu.factory.currentHost, newest);
    second.reset();
    EXPECT_EQ(menu.factory.currentHost, nullptr);
}

// The factory's own maker is left in place, so mode 4 has to lead to a real ShopModule, and the
// order's parameter must reach its request unchanged.
TEST(MenuProgramTest, TheShopsModeBuildsTheShopWithItsShopNumber)
{
    BootedGame game;
    MenuProgramFactory factory{game.disc.executable};
    const Result<std::unique_ptr<Program>> program = factory.createMenu(*game.kernel, {.mode = 4, .parameter = 3});
    ASSERT_TRUE(program.ok()) << program.error();
    // The shop belongs to the program, so this pointer is good only as long as the program is. A
    // module of another type gives null.
    const auto* shop = dynamic_cast<const ShopModule*>(&static_cast<MenuProgram&>(**program).host().module());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->request.parameter, 3);
}

} // namespace
} // namespace corvath::test

namespace corvath::test {
namespace {

TEST(MenuProgramTest, TheMenuButtonOnTheFieldOpensTheMenuProgram)
{
    sample::DiscBuilder disc = fieldDisc({{.script = kLeaderScript, .places = {{1, {300, 0, 200}}}}});
    // The real Menu is built here, so its files must be on the disc before the game boots from it.
    sample::addMenuDiscFiles(disc, sample::makeMenuDiscFiles());
    // Declared before the game, so that it outlives the Menu program the game's field holds.
    std::optional<MenuProgramFactory> factory;
    BootedGame game(disc);
    // The factory needs the booted disc's executable, so it can only be filled now, though its
    // place was declared earlier.
    factory.emplace(game.disc.executable);
    game.kernel->menuFactory = &*factory;
    game.kernel->gameState.setPlaceMap(1);
    ASSERT_OK(game.start(ProgramId::Field));
    // The field gets 90 frames without input before the button is pressed.
    ASSERT_OK(game.runFrames(90));
    const Outcome opened = game.runFrames(40, PadButton::Square);
    // The main Menu is what the program builds for mode 0.
    ASSERT_OK(opened);
    EXPECT_NE(factory->currentHost, nullptr);
}

// A map's script is what opens the start screen: nothing at boot asks for it.
TEST(MenuProgramTest, TheLoadGameInstructionOpensTheStartScreen)
{
    // Added after the leader's script as another actor's script. No button is pressed in this
    // test, so a Menu that is open after the 90 frames was opened by this script.
    const std::string opener = R"(
actor 2 script 0:
    OpenLoadGame
    WaitMenu
    End
)";
    sample::DiscBuilder disc = fieldDisc({{.script = kLeaderScript + opener, .places = {{1, {300, 0, 200}}}}});
    sample::addMenuDiscFiles(disc, sample::makeMenuDiscFiles());
    std::optional<MenuProgramFactory> factory;
    BootedGame game(disc);
    factory.emplace(game.disc.executable);
    game.kernel->menuFactory = &*factory;
    game.kernel->gameState.setPlaceMap(1);
    ASSERT_OK(game.start(ProgramId::Field));
    ASSERT_OK(game.runFrames(90));
    ASSERT_NE(factory->currentHost, nullptr);
    const MenuModule& module = factory->currentHost->module();
    EXPECT_NE(dynamic_cast<const MainMenu*>(&module), nullptr);
    // Mode 2 shares the MainMenu class with mode 0, so the type alone wouldn't tell the start
    // screen from the Menu the button opens.
    EXPECT_EQ(module.request.mode, 2);
}

TEST(MenuProgramTest, TheHostGivesTheVoicesAndSubtitlesAtHandAByteEach)
{
    // An undub disc has the Japanese voices (byte 1) and nothing else: no English voices in byte 0.
    const sample::OpenedDisc disc = openSampleDisc(2);
    DiscIdentity identity;
    // The release is set by hand; the kernel is told it here instead of working it out from the
    // image.
    identity.release = DiscRelease::UsaUndubDisc2;
    const std::unique_ptr<Kernel> kernel =
        sample::require(bootKernel(disc.image, disc.index, disc.executable, identity, nullptr));
    MenuProgramFactory factory{disc.executable};
    // The whole number is compared, so 256 says both that byte 1 is 1 and that the other seven
    // bytes are 0.
    EXPECT_EQ(KernelMenuPortHost(factory, *kernel).modSummary(), u64{1} << 8);
}

/// One expansion, in play and changing the game.
struct OneExpansion final : ExpansionLookup {
    // Every look-up gives the same content, whatever folder is asked for, so it can't help to
    // choose between two folders. The row has to be found by the name in the settings.
    const Disc2Expansion& activeExpansion(const GameState&, const ModSettings&) const override { return content; }
    const Disc2Expansion& contentNamed(std::string_view) const override { return content; }
    const Disc2Expansion& defaultContent() const override { return content; }
    bool changesAnything(const Disc2Expansion&) const override { return true; }
    std::optional<ExpansionSubtitle> subtitleAt(const Disc2Expansion&, u16, bool) const override { return {}; }
    s32 subtitleOrdinal(const Disc2Expansion&, u16, u16) const override { return 0; }

    Disc2Expansion content;
};

// Both entries have an expansion, and the wanted one is second, so taking the first that fits
// would give Rain. Its folder name, Sun, differs from its shown name, Summer, which proves that
// the folder name is what is matched.
TEST(MenuProgramTest, TheActiveExpansionsRowIsThatOfTheFolderTheSettingsName)
{
    MenuGame menu;
    OneExpansion expansion;
    Kernel& kernel = *menu.game.kernel;
    kernel.expansions = &expansion;
    PlayerSettings settings = kernel.settings();
    settings.mods.disc2Expansions = true;
    settings.mods.disc2Expansion = "Sun";
    kernel.applySettings(settings);
    menu.factory.modsReport = [](ModsReport& report) {
        report.entries = {{.folderName = "Rain", .name = "Rain", .hasExpansion = 1},
                          {.folderName = "Sun", .name = "Summer", .hasExpansion = 1}};
    };
    std::function<std::optional<ModListEntry>()> row;
    // A copy of the fixture's maker, taken before it is replaced: the new one passes the work on
    // to it, and through the factory's member it would call itself without end.
    const auto makeModule = menu.factory.makeModule;
    menu.factory.makeModule = [&](const MenuServices& services, const MenuRequest& request) {
        row = services.activeExpansionRow;
        return makeModule(services, request);
    };
    // The program is a temporary and is closed again after this line. What stays is the copy of
    // the function that the maker put in row.
    ASSERT_TRUE(menu.open());
    ASSERT_TRUE(row);
    const std::optional<ModListEntry> entry = row();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Summer");
}

} // namespace
} // namespace corvath::test
