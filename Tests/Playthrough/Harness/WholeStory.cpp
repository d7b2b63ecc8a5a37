#include "Playthrough/Harness/WholeStory.h"

#include "Game/Actors.h"
#include "Game/BattleScenes.h"
#include "Game/Guardian.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/BattleMoves.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/SecondDisc.h"
#include "Playthrough/Harness/StartScreen.h"
#include "Playthrough/Harness/StoryMenu.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "arena/host/SkirrowProgram.h"
#include "arena/state/SkirrowArena.h"
#include "base/Sha1.h"
#include "base/Strings.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battle/session/TurnSteps.h"
#include "battleprogram/BattleProgram.h"
#include "field/SelfLoop.h"
#include "field/state/FieldActor.h"
#include "field/state/FieldState.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/Kernel.h"
#include "kernel/state/GameState.h"
#include "kernel/state/NewGame.h"
#include "menu/base/MenuModule.h"
#include "menu/main/MainMenu.h"
#include "menu/modules/gearshop/GearShopModule.h"
#include "menu/modules/members/MemberChangeModule.h"
#include "menu/modules/naming/EnterNameModule.h"
#include "menu/modules/shop/ShopModule.h"
#include "menu/program/MenuHost.h"
#include "menu/program/MenuProgramFactory.h"
#include "saves/folder/SaveFolder.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <algorithm>
#include <array>

namespace corvath::test {
namespace {

using namespace platform::keys;
using Step = testing::AssertionResult;

const platform::Key kStartKey{"P"};
/// R2, which takes Wren in and out of the guardian.
const platform::Key kClimb = *platform::findKey("Four");
/// The shop's ninth entry, two rows past the first page: weapons and accessories come first.
constexpr int kHoneyCakeEntry = 9;
constexpr u32 kHoneyCakePrice = 20;
/// The sample's items by number.
constexpr u8 kMintTonic = 1, kHoneyCake = 2;

template <typename Module>
Module* moduleOf(Playthrough& game)
{
    auto& factory = dynamic_cast<MenuProgramFactory&>(*game.kernel().menuFactory);
    return factory.currentHost ? dynamic_cast<Module*>(&factory.currentHost->module()) : nullptr;
}

template <typename Module>
bool menuShows(Playthrough& game, const std::function<bool(const Module&)>& ready, double seconds = 10)
{
    return game.runUntil([&] { return moduleOf<Module>(game) && ready(*moduleOf<Module>(game)); }, seconds);
}

bool menuClosed(Playthrough& game)
{
    return game.runUntil(
        [&] { return dynamic_cast<MenuProgramFactory&>(*game.kernel().menuFactory).currentHost == nullptr; }, 10);
}

/// Walks to (x, z), on through the door that lies `way` from there into `map`, and lets the map come in.
Step throughDoor(Playthrough& game, s32 x, s32 z, platform::Key way, s32 map, double seconds)
{
    if (Step walked = walkTo(game, x, z); !walked)
        return walked;
    if (Step in = walkInto(game, way, map); !in)
        return in;
    game.runSeconds(seconds);
    return testing::AssertionSuccess();
}

class Story {
public:
    Story(Playthrough& game, const StoryCheckpoint& checkpoint, std::string_view settings)
        : game(game), checkpoint(checkpoint), playersSettings(settings)
    {
    }

    Step play()
    {
        using Chapter = Step (Story::*)();
        static constexpr std::array<Chapter, 14> chapters{
            &Story::boot,         &Story::shop,          &Story::naming,      &Story::bench,      &Story::gearShop,
            &Story::houndInGears, &Story::banditsBattle, &Story::onTheIsland, &Story::strand,     &Story::menuAtHome,
            &Story::beatenParty,  &Story::secondDisc,    &Story::clearedGame, &Story::newGamePlus};
        for (const Chapter chapter : chapters)
            if (Step done = (this->*chapter)(); !done)
                return done;
        return testing::AssertionSuccess();
    }

private:
    Playthrough& game;
    const StoryCheckpoint& checkpoint;
    std::string_view playersSettings;
    /// The cleared game's money, which tells its save from another.
    u32 endingMoney = 0;
    /// Where Wren left the guardian on the square, in whole units.
    std::array<s32, 2> guardianLeftAt{};

    /// The map, x and z that the game keeps for the guardian, parked.
    std::array<s32, 3> parkedGuardian()
    {
        ScriptVariables& variables = fieldOf(game).variables;
        const auto value = [&](FieldVariable name) { return s32(s16(variables.parkedGear(0, name))); };
        return {value(FieldVariable::ParkedGearMap) & s32(FieldMap::kNumberMask), value(FieldVariable::ParkedGearX),
                value(FieldVariable::ParkedGearZ)};
    }

    std::array<s32, 2> guardianOnTheSquare()
    {
        const FieldActor* guardian = fieldOf(game).findActor(sample::square::Guardian);
        return guardian ? std::array<s32, 2>{guardian->x(), guardian->z()} : std::array<s32, 2>{};
    }

    /// On a first visit the garden stands still a while and moves again before the hero remarks on it.
    Step readTheGardensRemark()
    {
        game.runUntil([&] { return newestWindow(game) != nullptr; }, 8);
        return readToTheEnd(game);
    }

    /// Half a second of the program, heard, and then looked at.
    void reach(std::string_view where)
    {
        game.audio.take();
        listen(where);
    }

    /// Half a second more, heard with what was heard since the sound was last taken, and then looked at.
    void listen(std::string_view where)
    {
        game.runSeconds(0.5);
        const std::vector<std::int16_t> heard = game.audio.take();
        checkpoint(where, heard);
    }

    void press(platform::Key key) { pressInTheMenu(game, key); }

    s32 map() { return fieldOf(game).map.mapNumber12; }
    bool onMap(s32 number, double seconds = 10)
    {
        return game.runUntil(
            [&] { return game.runner().fieldProgram() && !game.runner().fieldProgram()->menu() && map() == number; },
            seconds);
    }
    bool hasFlag(sample::StoryFlag flag) { return sample::hasStoryFlag(fieldOf(game).variables, flag); }
    MainMenu* menu() { return runningMainMenu(game); }
    bool menuComesTo(const std::function<bool(MainMenu&)>& ready) { return test::menuComesTo(game, ready); }
    BattleProgram* battle() { return game.runner().battleProgram(); }
    WorldMapProgram* worldMap() { return game.runner().worldMapProgram(); }

    /// Confirms, and reads what is said to the end.
    Step talk(const std::function<void()>& meanwhile = [] {})
    {
        game.tap(Enter);
        if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 5))
            return failed("nothing is said");
        return readToTheEnd(game, meanwhile);
    }

    /// Confirms what is said until the battle that follows it begins.
    Step talkIntoABattle()
    {
        game.tap(Enter);
        if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 10))
            return failed("nothing is said before the battle");
        for (int page = 0; page < 10 && !battle(); ++page) {
            game.tap(Enter);
            game.runUntil([&] { return battle() != nullptr; }, 1);
        }
        return battle() ? testing::AssertionSuccess() : failed("no battle comes of what is said");
    }

    Step fightToTheEnd(const char* what, double seconds = 180)
    {
        if (!fightWithTheKeys(game, {circleKey()}, seconds))
            return failed(what);
        return testing::AssertionSuccess();
    }

    /// Once the battle itself is drawn: its fighters on their stage and the HUD's panels, with the ring asking for a
    /// command or, where an enemy strikes first, his blow under way. The opening's events are confirmed on the way,
    /// each seen by `meanwhile`. What is heard is heard from then on, in the turns: a battle song that ends with the
    /// battle's entrance leaves the fight silent.
    Step reachTheBattle(
        std::string_view where, const std::function<void()>& meanwhile = [] {})
    {
        const auto drawn = [&] {
            meanwhile();
            if (!battle())
                return false;
            const TurnSteps& turn = battle()->session().kernel().turn;
            return nextBattleMove(*battle()) == BattleMove::Ring ||
                   (battle()->session().state() == SessionState::Turn && turn.state == TurnStep::AwaitReaction);
        };
        if (!fightWithTheKeys(game, {circleKey()}, 60, drawn) || !battle())
            return failed(concat("the turns of ", where, " never begin"));
        reach(where);
        return testing::AssertionSuccess();
    }

    void setEncounters(EncounterRate rate)
    {
        game.changeSettings([rate](PlayerSettings& settings) { settings.balance.encounters = rate; });
    }

    /// The boot notice, the opening movie, the start screen's New Game, and the square.
    Step boot()
    {
        game.writeSettings(concat("balance.encounters = none\n", playersSettings));
        game.start();
        if (!game.runUntil([&] { return game.runner().bootNotice() && game.runner().bootNotice()->count > 0; }, 10))
            return failed("no boot notice");
        reach("the boot notice");
        if (!game.runUntilProgram(ProgramId::Movie, 20))
            return failed("the opening never plays");
        reach("the opening movie");
        if (game.kernel().request.movieNumber != ProgramRequest(0).movieNumber)
            return failed("the first disc's opening is not its own");
        if (Step started = game.startNewGame(); !started)
            return started;
        game.tap(Left);
        game.runSeconds(1);
        if (map() != sample::kSquareMap)
            return failed("the new game is not in the square");
        reach("the square");
        // The greeter beside the way in tells a newcomer the keys.
        if (Step walked = walkUpTo(game, sample::square::Greeter); !walked)
            return walked;
        return talk();
    }

    /// The shopkeeper by the rise sells the party a honey cake.
    Step shop()
    {
        const auto topMenuUp = [](const ShopModule& shop) {
            return shop.shown[shop_shown::kCommandLabels] && shop.lastDrawnTopCursor == shop.topCursor;
        };
        const auto listUp = [](const ShopModule& shop) {
            return shop.listPointer.shown && shop.moneyShown && shop.transitionState == TransitionState::Idle;
        };
        if (Step walked = walkTo(game, -60, 20); !walked)
            return walked;
        if (Step walked = walkUpTo(game, sample::square::Shopkeeper); !walked)
            return walked;
        if (Step said = talk(); !said)
            return said;
        if (!menuShows<ShopModule>(game, topMenuUp))
            return failed("the shop does not open");
        reach("the shop");
        const u32 money = game.kernel().gameState.money();
        press(Enter);
        if (!menuShows<ShopModule>(game, listUp))
            return failed("the shop shows no stock");
        for (int entry = 0; entry < kHoneyCakeEntry; ++entry)
            press(Down);
        press(Right);
        press(Enter);
        if (!menuShows<ShopModule>(game, [](const ShopModule& shop) { return shop.smallCursorShown[3] == 1; }))
            return failed("the shop asks nothing");
        press(Left);
        press(Enter);
        if (!menuShows<ShopModule>(game, topMenuUp))
            return failed("the shop does not come back to its top menu");
        if (game.kernel().gameState.money() != money - kHoneyCakePrice)
            return failed("the honey cake is not paid for");
        game.runSeconds(0.5);
        press(kCancel);
        if (!menuClosed(game))
            return failed("the shop does not close");
        game.runSeconds(1);
        return testing::AssertionSuccess();
    }

    /// In the cottage the hero signs the keeper's guest book as Ada.
    Step naming()
    {
        // Back past the well on its west, east along the south of the square, north along its east side, and west
        // between the well and the child.
        if (Step walked = walkTo(game, -60, -200); !walked)
            return walked;
        if (Step walked = walkTo(game, 150, -200); !walked)
            return walked;
        if (Step walked = walkTo(game, 150, 70); !walked)
            return walked;
        if (Step in = throughDoor(game, -60, 70, Up, sample::kCottageMap, 1); !in)
            return in;
        if (Step walked = walkTo(game, 70, -30); !walked)
            return walked;
        if (Step walked = walkUpTo(game, sample::cottage::GuestBook); !walked)
            return walked;
        if (Step said = talk(); !said)
            return said;
        if (!menuShows<EnterNameModule>(game, [](const EnterNameModule& m) { return m.entryShown != 0; }))
            return failed("Enter Name does not open");
        reach("naming the hero");
        // From the end cell up to the top row and round to the first column: A; then d and a.
        for (int k = 0; k < 4; ++k)
            press(Up);
        press(Right);
        press(Enter);
        for (int k = 0; k < 9; ++k)
            press(Right);
        press(Enter);
        for (int k = 0; k < 3; ++k)
            press(Left);
        press(Enter);
        game.runSeconds(0.5);
        press(kStartKey);
        if (!menuClosed(game))
            return failed("Enter Name does not close");
        const std::span<const u8> name = game.kernel().gameState.name(0);
        if (Bytes(name.begin(), name.begin() + 4) != Bytes{0x20, 0x40, 0x3D, 0})
            return failed("the hero is not named Ada");
        if (!game.runUntil([&] { return game.runner().fieldProgram() && newestWindow(game) != nullptr; }, 5))
            return failed("the book says nothing of the name");
        game.runSeconds(1);
        if (Step read = readToTheEnd(game); !read)
            return read;
        if (!hasFlag(sample::StoryFlag::HeroNamed))
            return failed("the book is not signed");
        // Read again while nobody waits by it, the book says so, and opens nothing.
        if (Step said = talk(); !said)
            return said;
        game.runSeconds(1);
        return moduleOf<MemberChangeModule>(game) ? failed("Member Change opens with nobody waiting")
                                                  : testing::AssertionSuccess();
    }

    /// Through the cottage's north door to the garden, where Bram joins; back in the cottage the book opens Member
    /// Change with him waiting, where the party's order is left as it stands.
    Step bench()
    {
        // From the book, west along its south side and then north by the table's west side, clear of it.
        if (Step walked = walkTo(game, 0, 0); !walked)
            return walked;
        if (Step walked = walkTo(game, 0, 20); !walked)
            return walked;
        if (Step in = throughDoor(game, 0, 40, Up, sample::kGardenMap, 0); !in)
            return in;
        if (Step read = readTheGardensRemark(); !read)
            return read;
        if (Step walked = walkTo(game, -100, -120, 8); !walked)
            return walked;
        if (Step walked = walkUpTo(game, sample::garden::Bram); !walked)
            return walked;
        if (Step said = talk(); !said)
            return said;
        if (!hasFlag(sample::StoryFlag::BramJoined))
            return failed("Bram does not join");
        // North of the south fence first, clear of the gate's threshold, and short of the garden's way back, which the
        // walk would go on through.
        if (Step walked = walkTo(game, -100, -80); !walked)
            return walked;
        if (Step in = throughDoor(game, 0, -80, Down, sample::kCottageMap, 1.5); !in)
            return in;
        // South of the table first, clear of it, and up to its edge, facing the book.
        if (Step walked = walkTo(game, 0, -20); !walked)
            return walked;
        if (Step walked = walkTo(game, 70, -30); !walked)
            return walked;
        game.hold(Up, 1);
        if (Step said = talk(); !said)
            return said;
        constexpr u8 kBram = 4;
        if (!menuShows<MemberChangeModule>(game, [](const MemberChangeModule& m) { return m.bench[0] == kBram; }))
            return failed("Member Change does not open with Bram waiting");
        game.runSeconds(1.5);
        reach("the party's order");
        press(kCancel);
        if (!menuClosed(game) || !onMap(sample::kCottageMap))
            return failed("Member Change does not close");
        game.runSeconds(1);
        return game.kernel().gameState.party() == PartySlots{0, 1, 2} ? testing::AssertionSuccess()
                                                                      : failed("the party's order changed");
    }

    /// Through the cottage's north door to the garden, where the smith's gear shop opens; then back to the square.
    Step gearShop()
    {
        const auto topListUp = [](const GearShopModule& shop) {
            return shop.shown[3] && !shop.pageShown && shop.lastTopCursor == shop.topCursor;
        };
        if (Step in = throughDoor(game, 0, 40, Up, sample::kGardenMap, 0); !in)
            return in;
        if (Step read = readTheGardensRemark(); !read)
            return read;
        reach("the garden");
        if (!hasFlag(sample::StoryFlag::GardenSeen))
            return failed("the hero does not take the garden in");
        if (Step walked = walkUpTo(game, sample::garden::Smith); !walked)
            return walked;
        if (Step said = talk(); !said)
            return said;
        if (!menuShows<GearShopModule>(game, topListUp))
            return failed("the gear shop does not open");
        reach("the gear shop");
        press(kCancel);
        if (!menuClosed(game))
            return failed("the gear shop does not close");
        game.runSeconds(1);
        if (Step in = throughDoor(game, 0, -80, Down, sample::kCottageMap, 1.5); !in)
            return in;
        if (Step in = throughDoor(game, 0, -30, Down, sample::kSquareMap, 1.5); !in)
            return in;
        return testing::AssertionSuccess();
    }

    /// Wren rides the guardian out at the east gate, where the iron hound comes in and is fought in gears.
    Step houndInGears()
    {
        // South past the well on its west, from the cottage's door.
        if (Step walked = walkTo(game, -100, -200); !walked)
            return walked;
        if (Step walked = walkTo(game, sample::kGuardianParking.x - 80, sample::kGuardianParking.z); !walked)
            return walked;
        game.tap(kClimb);
        if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 5))
            return failed("Wren never climbs in");
        if (Step read = readToTheEnd(game); !read)
            return read;
        if (!game.kernel().gameState.partySlotInGear(0))
            return failed("Wren does not ride the guardian");
        if (Step walked = walkTo(game, 280, 100); !walked)
            return walked;
        game.press(Right);
        const bool said = game.runUntil([&] { return newestWindow(game) != nullptr; }, 10);
        game.release(Right);
        if (!said)
            return failed("the gate says nothing");
        game.runSeconds(1);
        for (int page = 0; page < 10 && !battle(); ++page) {
            game.tap(Enter);
            game.runUntil([&] { return battle() != nullptr; }, 1);
        }
        if (!battle())
            return failed("the hound never comes");
        if (Step drawn = reachTheBattle("a fight in gears"); !drawn)
            return drawn;
        if (battle()->session().kernel().setup.scene != sample::kIronHoundScene)
            return failed("the gate's battle is not the hound's");
        if (Step fought = fightToTheEnd("the hound's battle never ends", 240); !fought)
            return fought;
        if (!onMap(sample::kSquareMap))
            return failed("the hound's battle does not give the square back");
        // Back on the square the gate stays shut to the guardian, and says how Wren climbs out.
        if (!onMap(sample::kSquareMap))
            return failed("the hound's battle does not give the square back");
        if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 5))
            return failed("the gate says nothing after the hound");
        // R2 takes him out while the gate speaks.
        game.runSeconds(1);
        game.tap(kClimb);
        game.runSeconds(1.5);
        if (Step read = readToTheEnd(game); !read)
            return read;
        if (game.kernel().gameState.partySlotInGear(0) || hasFlag(sample::StoryFlag::WrenAboard))
            return failed("Wren does not climb out");
        guardianLeftAt = guardianOnTheSquare();
        return hasFlag(sample::StoryFlag::HoundCame) ? testing::AssertionSuccess() : failed("the hound left no mark");
    }

    /// The bandit by the meadow's path, whose battle has its opening and closing events and whose rats follow it.
    Step banditsBattle()
    {
        if (Step walked = walkIntoTheMeadow(game); !walked)
            return walked;
        reach("the meadow");
        // Whom the bandit's blows fall on is the game's random numbers', which every actor of the maps walked through
        // draws on: his battle starts from numbers that leave Tobin hurt, for the tonic that the Menu gives him later.
        game.runSeconds(0.5);
        if (Step walked = walkUpTo(game, sample::meadow::Bandit); !walked)
            return walked;
        game.kernel().randomSeed = 1;
        if (Step fight = talkIntoABattle(); !fight)
            return fight;
        if (battle()->session().kernel().setup.scene != sample::kBanditScene)
            return failed("the bandit's battle is another");
        bool eventLineShown = false;
        const auto seeTheLines = [&] {
            eventLineShown = eventLineShown || (battle() && battle()->session().kernel().script.confirmWait);
        };
        if (Step drawn = reachTheBattle("a story battle", seeTheLines); !drawn)
            return drawn;
        const auto ratsCome = [&] {
            seeTheLines();
            return battle()->session().kernel().setup.scene == sample::kFieldRatsScene;
        };
        if (!fightWithTheKeys(game, {circleKey()}, 180, ratsCome) || !battle())
            return failed("the bandit's rats never come");
        if (!eventLineShown)
            return failed("the bandit's battle says nothing");
        if (Step fought = fightToTheEnd("the bandit's rats never give up"); !fought)
            return fought;
        if (!onMap(sample::kMeadowMap))
            return failed("the bandit's battles do not give the meadow back");
        game.runSeconds(1);
        return hasFlag(sample::StoryFlag::BanditMet) ? testing::AssertionSuccess() : failed("the bandit was not met");
    }

    /// Over the meadow's stile onto the island, north into the wild grass until the rats come, and south to the
    /// strand.
    Step onTheIsland()
    {
        // Along the middle of the meadow, clear of where the bandit stood, to the stile.
        if (Step walked = walkTo(game, 0, 0, 24); !walked)
            return walked;
        if (Step walked = walkTo(game, island::kStileX - 40, 0); !walked)
            return walked;
        if (Step over = walkOverTheStile(game); !over)
            return over;
        if (!islandUncovers(game))
            return failed("the island's screen never uncovers");
        reach("the world map");
        setEncounters(EncounterRate::Original);
        // Whether the rats come within the walk's legs is the game's random numbers', which the battles before it
        // drew on as long as they lasted: the walk starts from numbers of its own, at which they come.
        game.kernel().randomSeed = 141950695;
        for (int leg = 0; leg < 40 && worldMap() && !battle(); ++leg)
            walkOnTheIsland(game, island::kMeadowEntranceX, island::kWildEdgeZ - (leg % 2 ? 840 : 1200), 24, 90);
        if (!game.runUntilProgram(ProgramId::Battle, 10))
            return failed("no rats in the wild grass");
        setEncounters(EncounterRate::None);
        if (Step drawn = reachTheBattle("an encounter on the way"); !drawn)
            return drawn;
        if (Step fought = fightToTheEnd("the wild grass's battle never ends", 120); !fought)
            return fought;
        if (!game.runUntilProgram(ProgramId::WorldMap, 10) || !islandUncovers(game))
            return failed("the battle does not give the island back");
        if (!walkOnTheIsland(game, island::kWreckX, island::kWreckZ, 30, 120))
            return failed("the strand's place is never reached");
        game.tap(platform::keys::Enter);
        if (!onMap(sample::kStrandMap))
            return failed("the strand's place leads elsewhere");
        game.runSeconds(1.5);
        return testing::AssertionSuccess();
    }

    /// On the strand the ship rises from the sea, and the pilot fights a bout of Skirrow; then the path home.
    Step strand()
    {
        if (Step walked = walkTo(game, 0, 30); !walked)
            return walked;
        game.press(Up);
        const bool started = game.runUntil([&] { return worldMap() && worldMap()->runner().playsCutscene(); }, 10);
        game.release(Up);
        if (!started)
            return failed("the spot between the stones starts nothing");
        // The cutscene's sea and sky come up out of black over its first second and a half.
        game.runSeconds(1.5);
        reach("a world map cutscene");
        if (!onMap(sample::kStrandMap, 30))
            return failed("the cutscene never ends");
        game.runSeconds(1.5);

        if (Step walked = walkUpTo(game, sample::shore::Challenger); !walked)
            return walked;
        game.tap(Enter);
        if (!game.runUntil([&] { return newestWindow(game) && newestWindow(game)->choice.busy; }, 10))
            return failed("the pilot asks nothing");
        game.tap(Enter);
        if (!pilotOpensTheArena(game))
            return failed("the arena is never visited");
        SkirrowProgram& arena = *game.runner().arenaProgram();
        if (!game.runUntil([&] { return arena.phase() == SkirrowProgramPhase::Bout; }, 10))
            return failed("the bout never starts");
        reach("an arena bout");
        const auto fighting = [&] {
            const SkirrowArenaState state = game.runner().arenaProgram()->arena().state;
            return state != SkirrowArenaState::MatchWinner && state != SkirrowArenaState::MatchOver;
        };
        // The party's gear goes at its opponent the way the screen shows it: right while the camera stands on side 1,
        // where the party's gear is on the left, and left on side 0; square and cross are its first two blows.
        const auto forward = [&] { return game.runner().arenaProgram()->arena().camera.sideFlag ? Right : Left; };
        for (int beat = 0; beat < 800 && game.runner().arenaProgram() && fighting(); ++beat) {
            const auto key = forward();
            game.press(key);
            game.tap(beat % 2 ? squareKey() : Enter);
            game.runSeconds(0.25);
            game.release(key);
        }
        for (int k = 0; k < 10 && game.runner().arenaProgram(); ++k) {
            game.tap(Enter);
            game.runSeconds(0.5);
        }
        if (!onMap(sample::kStrandMap))
            return failed("the arena never hands back");
        if (game.kernel().request.fieldHandOver.skirrowResult == 0)
            return failed("the bout ended in a draw");
        if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 10))
            return failed("the pilot says nothing after the bout");
        game.runSeconds(1.5);
        if (Step read = readToTheEnd(game); !read)
            return read;
        if (Step in = throughDoor(game, -60, 20, Left, sample::kSquareMap, 1.5); !in)
            return in;
        // The island, the strand and the arena keep the gear where Wren climbed out of it by the gate.
        if (guardianOnTheSquare() != guardianLeftAt)
            return failed("the guardian has moved from where Wren left it");
        return testing::AssertionSuccess();
    }

    /// Home in the square from the battles on the way, where the Menu lets the game be saved.
    Step menuAtHome()
    {
        return useTheMenu(game, [&](std::string_view page) { reach(page); });
    }

    /// The warden, whom nobody beats: the beaten party comes to where the game sends it.
    Step beatenParty()
    {
        if (Step walked = walkIntoTheMeadow(game); !walked)
            return walked;
        if (Step walked = walkUpTo(game, sample::meadow::Warden); !walked)
            return walked;
        // The battle breaks up the last picture shown as it comes in, which must be the meadow's, not the Menu's.
        game.picture();
        if (Step fight = talkIntoABattle(); !fight)
            return fight;
        if (Step drawn = reachTheBattle("a battle nobody wins"); !drawn)
            return drawn;
        if (battle()->session().kernel().combatants[0].attackA != kOakClubPower)
            return failed("Wren does not fight with the oak club that he took up in the Menu");
        if (Step fought = fightToTheEnd("the warden's battle never ends"); !fought)
            return fought;
        if (!onMap(sample::kFallenMap))
            return failed("the beaten party is sent elsewhere");
        if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 5))
            return failed("the shepherd says nothing");
        // Past the tail of the battle's own sound: the place's song must have begun.
        game.runSeconds(3);
        reach("where a beaten party comes to");
        return readToTheEnd(game);
    }

    /// The shepherd's fire: the Menu offers a save for the road, asks for the second disc, and the party wakes on it.
    Step secondDisc()
    {
        return wakeAtTheValleysEnd(game, [&](std::string_view page) {
            if (page != "the second disc's question")
                reach(page);
        });
    }

    /// The last words, the cleared game's save, and the console starting again.
    Step clearedGame()
    {
        if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 5))
            return failed("no last words");
        if (Step read = readToTheEnd(game); !read)
            return read;
        if (!game.runUntil([&] { return isInScriptSelfLoop(fieldOf(game)); }, 5))
            return failed("the field never waits at the end");
        game.runSeconds(3);
        press(Enter);
        if (!menuComesTo([](MainMenu& m) { return m.messageShown != 0; }))
            return failed("no cleared game's save prompt");
        reach("the ending");
        // Yes to the save, the first card and its first block, and yes to saving over the save for the road.
        for (const platform::Key key : {Enter, Enter, Enter, Left, Enter}) {
            press(key);
            game.runSeconds(0.5);
        }
        if (!menuComesTo([](MainMenu& m) { return m.saveWritten != 0; }))
            return failed("the cleared game is not saved");
        endingMoney = game.kernel().gameState.money();
        // Its save keeps the guardian parked where Wren left it on the square.
        if (parkedGuardian() != std::array<s32, 3>{sample::kSquareMap, guardianLeftAt[0], guardianLeftAt[1]})
            return failed("the cleared game's save keeps the guardian elsewhere than where Wren left it");
        // The save told of, the saves page turns out with its sound, and the prompt ends with it.
        CueListener ear(game, {menu_cue::kSpinOut});
        pressInTheMenu(game, Enter, ear);
        pressInTheMenu(game, kCancel, ear);
        if (!game.runUntil(
                [&] {
                    ear.listen();
                    return menu() == nullptr;
                },
                10))
            return failed("the cleared game's save prompt does not end");
        if (!ear.heardThemAll())
            return failed("the cleared game's saves page turns out without a sound");
        // The console starts again from the first disc, whose opening plays.
        if (!game.runUntilProgram(ProgramId::Movie, 30))
            return failed("the console does not start again");
        reach("the opening again");
        return testing::AssertionSuccess();
    }

    /// From the start list, a New Game+ from the cleared game's own save: its money and its items carried over with
    /// its levels, and its equipment left behind, chosen row by row on the New Game+ page. It carries no key, so
    /// the keys that no New Game+ takes are not met here.
    Step newGamePlus()
    {
        if (!game.runUntil([&] { return game.onStartList(); }, 30))
            return failed("no start screen after the ending");
        const auto clearSave = game.kernel().saveStore->readSlotFile(0);
        Kernel& kernel = game.kernel();
        const Result<GameState> newGame =
            readNewGameState(*kernel.firstDisc().image, *kernel.firstDisc().fileIndex, kernel.textAssets.nameTables);
        if (!clearSave.ok() || !clearSave.value() || !newGame.ok())
            return failed("neither the cleared game's save nor the disc's new game can be read");
        game.runSeconds(0.5);
        // The list opens on loading; the new game is the entry above it.
        press(Up);
        press(Enter);
        if (!menuComesTo([](MainMenu& m) { return m.twoChoiceShown != 0; }))
            return failed("a cleared save is at hand, and no New Game+ is offered");
        reach("the New Game+ question");
        if (Step picked = pickTheClearSave(); !picked)
            return picked;
        const GameState cleared = game.kernel().gameState;
        if (cleared.money() != endingMoney)
            return failed("the save picked for the New Game+ is not the cleared game's");
        chooseWhatCarriesOver();
        reach("the New Game+ page");
        press(Enter);
        if (!game.runUntil([&] { return menu() == nullptr; }, 10))
            return failed("the New Game+ never starts");
        if (Step carried = expectCarriedOver(cleared, newGame.value()); !carried)
            return carried;
        if (!onMap(sample::kSquareMap, 20))
            return failed("the New Game+ does not begin in the square");
        if (hasFlag(sample::StoryFlag::HeroNamed) || hasFlag(sample::StoryFlag::HoundCame) ||
            hasFlag(sample::StoryFlag::BanditMet))
            return failed("the New Game+ goes on with the cleared game's story");
        if (game.kernel().saveStore->readSlotFile(0).value() != clearSave.value())
            return failed("the cleared game's save is changed by the New Game+");
        game.runSeconds(1);
        reach("New Game+");
        return testing::AssertionSuccess();
    }

    /// "Yes" to the question, and the load screen's first card and first block, which hold the cleared game.
    Step pickTheClearSave()
    {
        press(Enter);
        if (!menuComesTo([](MainMenu& m) { return m.cardListsShown != 0 && m.savesPanelState != 0; }))
            return failed("no clear save to pick for the New Game+");
        game.runSeconds(0.5);
        press(Enter);
        game.runSeconds(0.5);
        press(Enter);
        if (!menuComesTo([](MainMenu& m) { return m.messageShown != 0; }))
            return failed("the cleared game's block asks nothing");
        press(Left);
        press(Enter);
        if (!menuComesTo([](MainMenu& m) { return m.messageShown != 0; }))
            return failed("the cleared game is not said to be loaded");
        press(Enter);
        if (!menuComesTo([](MainMenu& m) { return m.optionsLayer.on && m.windowShown[3]; }))
            return failed("no New Game+ page");
        game.runSeconds(0.5);
        return testing::AssertionSuccess();
    }

    /// The page's rows, from the top: money, equipment, items, Daravuvads, levels, the limiter, Miravel, and
    /// "Start", where the cursor is left. Money, items and levels are kept; the rest stays as a new game has it.
    void chooseWhatCarriesOver()
    {
        for (const platform::Key key : {Right, Down, Down, Right, Down, Down, Right, Down, Down, Down})
            press(key);
    }

    /// What the New Game+ state holds of the cleared game, and what it holds of the disc's new game.
    Step expectCarriedOver(const GameState& cleared, GameState newGame)
    {
        GameState& plus = game.kernel().gameState;
        if (plus.startKind != StartKind::NewGamePlus || plus.entryMode != EntryMode::Ordinary)
            return failed("the game that starts is not a New Game+");
        if (plus.money() != cleared.money())
            return failed("the cleared game's money is not kept");
        if (Step items = expectItemsCarried(cleared, newGame); !items)
            return items;
        for (const InventoryKind kind : {InventoryKind::Weapons, InventoryKind::Accessories}) {
            if (!std::ranges::equal(plus.inventoryItems(kind), newGame.inventoryItems(kind)) ||
                !std::ranges::equal(plus.inventoryCounts(kind), newGame.inventoryCounts(kind)))
                return failed("the cleared game's equipment is carried, though it was left");
        }
        bool grew = false;
        for (const u32 member : {0u, 1u, 2u}) {
            const CharacterRecord& was = cleared.character(member);
            const CharacterRecord& is = plus.character(member);
            if (is.level != was.level || is.experience != was.experience)
                return failed("a member's level and experience are not kept");
            if (is.weaponIndex != newGame.character(member).weaponIndex)
                return failed("a member keeps the cleared game's weapon, though the equipment was left");
            grew = grew || was.experience != newGame.character(member).experience;
        }
        if (!grew)
            return failed("the cleared game's members have no more experience than a new game's");
        if (!std::ranges::equal(plus.name(0), newGame.name(0)))
            return failed("the hero keeps the cleared game's name");
        return testing::AssertionSuccess();
    }

    /// The cleared game's tonics and cakes, all it carries, are added to the new game's, at most 99 of one.
    Step expectItemsCarried(const GameState& cleared, const GameState& newGame)
    {
        const GameState& plus = game.kernel().gameState;
        const auto countOf = [](const GameState& state, u8 item) {
            const ByteSpan items = state.inventoryItems(InventoryKind::Items);
            const auto at = std::ranges::find(items, item);
            return at == items.end() ? 0 : state.inventoryCounts(InventoryKind::Items)[size_t(at - items.begin())];
        };
        for (const u8 item : {kMintTonic, kHoneyCake}) {
            if (countOf(cleared, item) == 0)
                return failed("the cleared game carries no tonic or no cake to take over");
            if (countOf(plus, item) != std::min(countOf(newGame, item) + countOf(cleared, item), 99))
                return failed("the cleared game's tonics and cakes are not added to the new game's");
        }
        return testing::AssertionSuccess();
    }
};

} // namespace

testing::AssertionResult playTheWholeStory(Playthrough& game, const StoryCheckpoint& checkpoint,
                                           std::string_view settings)
{
    return Story(game, checkpoint, settings).play();
}

std::string gameStateDigest(Playthrough& game)
{
    return sha1Hex(sha1(game.kernel().gameState.block()));
}

} // namespace corvath::test
