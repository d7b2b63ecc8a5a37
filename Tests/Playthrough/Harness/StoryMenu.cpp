/*
 * Drives the Menu by key presses and checks, step by step, both what the Menu shows and what the
 * kernel's game state holds. useTheMenu builds a MenuVisit, whose run opens the Menu on the field,
 * goes through five uses in a fixed order and closes it; the first failure ends the visit and
 * carries its words back to the caller. Pages are awaited through menuComesTo, which looks the
 * Menu up anew at each check. Sounds are caught by a CueListener asked while frames pass, since a
 * cue may be over before its page settles. Each use starts from the command list and must come
 * back to it for the next.
 */
#include "Playthrough/Harness/StoryMenu.h"

#include "Game/Sounds.h"
#include "Playthrough/Harness/StartScreen.h"
#include "base/Strings.h"
#include "field/FrameState.h"
#include "fieldprogram/FieldProgram.h"
#include "fieldrunner/FieldRunner.h"
#include "kernel/Kernel.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/saves/GearPartSaveRules.h"
#include "menufiles/MenuFiles.h"
#include "saves/data/SaveDataLoad.h"
#include "saves/folder/SaveFolder.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"
#include "sound/driver/SoundDriver.h"
#include "sound/driver/SoundDriverState.h"

#include <cstring>
#include <set>

namespace corvath::test {
namespace {

using namespace platform::keys;
using Step = testing::AssertionResult;

const platform::Key kMenuKey{"F"};
// The loops in toRow and backToTheCommands read the Menu's state straight after a press, so with
// too few frames here they would act on a state that the last key has not changed yet.
constexpr int kFramesToTakeAKey = 8;
const platform::Key kTriangle{"SpaceBar"};
/// The Menu's command list, from the top: back to play, saves, gear stats, ethers, items, equipment, status, options.
constexpr s32 kSavesRow = 1, kItemsRow = 4, kEquipRow = 5;

// These number both the character records and the entries of the party's slots.
constexpr u8 kWren = 0, kTobin = 1;
// An index into the items' counts, not an item's number: the tonic has to be the first item
// carried.
constexpr size_t kTonicEntry = 0;
/// What the sample's tonic gives back: 50 hit points for each of its two measures.
constexpr u16 kTonicHp = 100;
constexpr u8 kStaff = 1, kOakClub = 4, kReedBow = 5, kArbalest = 7, kFireBolts = 51;

// The last condition holds the answer back until a frame has drawn the cursor where it now stands,
// so a list whose cursor has just moved does not count as up.
bool commandListUp(MainMenu& m)
{
    return m.commandRunning == 0 && m.commandListHidden == 0 && m.shown[main_shown::kCommandLabels] &&
           m.lastDrawnCursor == m.listCursor;
}

u16 cueOf(sample::MenuCue cue)
{
    return static_cast<u16>(cue);
}

// One visit to the Menu. Both references are only borrowed, so the game and the callback must
// outlive it.
class MenuVisit {
public:
    MenuVisit(Playthrough& game, const MenuPageReached& reached) : game(game), reached(reached) {}

    Step run()
    {
        // The field takes the Menu's button only once it has faded in.
        const auto running = [&] {
            // There is no field program while another program runs, hence the null check before
            // its runner is asked.
            const FieldProgram* field = game.runner().fieldProgram();
            return field && field->runner().frameState == FrameState::Running;
        };
        if (!game.runUntil(running, 10))
            return failed("the field never fades in");
        // The Menu opens with its own sound, and the party's panels sound as they come home.
        game.tap(kMenuKey);
        // The key before this is a bare tap, not pressInTheMenu, whose eight frames would go by
        // unheard and could hold the start of a cue.
        if (!cuesPlayOnTheWay(game, {cueOf(sample::MenuCue::Opens), cueOf(sample::MenuCue::PanelsIn)}, commandListUp))
            return failed("the Menu does not open, or opens without its sounds");
        // The callback may run frames of its own, as the whole story's does for half a second, so
        // it is called between steps and not while a CueListener is waiting for a cue.
        reached("the Menu");
        using Use = Step (MenuVisit::*)();
        // The order matters: the save comes after the swap, so that the card has a changed order
        // to keep, and the party's own order is put back only once the card has been checked.
        for (const Use use : {&MenuVisit::tonic, &MenuVisit::oakClub, &MenuVisit::swapTheFirstTwo,
                              &MenuVisit::saveToTheCard, &MenuVisit::backToTheirOwnOrder}) {
            if (Step done = (this->*use)(); !done)
                return done;
        }
        game.runSeconds(0.5);
        pressInTheMenu(game, kCancel);
        // menuComesTo cannot wait for this, as it is false whenever no Menu runs.
        if (!game.runUntil([&] { return runningMainMenu(game) == nullptr; }, 10))
            return failed("the Menu does not close");
        game.runSeconds(1);
        return testing::AssertionSuccess();
    }

private:
    Playthrough& game;
    const MenuPageReached& reached;

    GameState& state() { return game.kernel().gameState; }
    CharacterRecord& member(u32 character) { return state().character(character); }
    // Dereferenced unchecked, so this is only for steps during which the Menu is known to run.
    MainMenu& menu() { return *runningMainMenu(game); }
    bool comesTo(const std::function<bool(MainMenu&)>& ready) { return menuComesTo(game, ready); }

    Step toRow(s32 row, std::string_view where)
    {
        for (int step = 0; step < 8 && menu().listCursor != row; ++step)
            pressInTheMenu(game, row > menu().listCursor ? Up : Down);
        // The loop above stops after eight presses without a word; this wait is what turns a
        // cursor still on another row into a failure.
        if (!comesTo([&](MainMenu& m) { return commandListUp(m) && m.listCursor == row; }))
            return failed(concat("the Menu's cursor does not come to ", where));
        return testing::AssertionSuccess();
    }

    /// Comes back to the commands, and fails unless every cue that `ear` listens for is heard on the way.
    Step turnedOutTo(std::string_view from, CueListener& ear)
    {
        // Listening comes before the test, so a cue that plays on the very frame the commands come
        // back still counts.
        if (!comesTo([&](MainMenu& m) {
                ear.listen();
                return commandListUp(m);
            }))
            return failed(concat("the Menu does not come back from ", from));
        return ear.heardThemAll() ? testing::AssertionSuccess()
                                  : failed(concat("the Menu leaves ", from, " without the sound of its turning out"));
    }

    /// Cancels page after page. A command's page turns out as it ends, which `turnsOut` listens for; the party's
    /// order is not a command's page.
    Step backToTheCommands(std::string_view from, bool turnsOut = false)
    {
        // With no cues to hear, heardThemAll compares zero with zero and is true from the start,
        // so turnedOutTo then checks only that the commands are back.
        CueListener ear(game, turnsOut ? std::vector<u16>{menu_cue::kSpinOut} : std::vector<u16>{});
        // The list is checked before each press, because one more Cancel on the command list would
        // close the Menu itself.
        for (int step = 0; step < 4 && !commandListUp(menu()); ++step) {
            pressInTheMenu(game, kCancel, ear);
            // The condition never comes true on purpose: it runs the whole half second while
            // giving the listener its turn at each check.
            game.runUntil(
                [&] {
                    ear.listen();
                    return false;
                },
                0.5);
        }
        return turnedOutTo(from, ear);
    }

    /// Twice on the tonic uses it. Tobin, hurt, takes one, which makes him whole, so a second is refused him.
    Step tonic()
    {
        const u16 hurt = member(kTobin).stat(CharacterStat::Hp);
        const u16 whole = member(kTobin).stat(CharacterStat::MaxHp);
        // A Tobin already whole would be refused the first tonic, so this stops early with the
        // real cause.
        if (hurt == whole)
            return failed("the battle leaves Tobin whole");
        if (Step at = toRow(kItemsRow, "the items"); !at)
            return at;
        game.tap(Enter);
        if (!cuesPlayOnTheWay(game, {menu_cue::kSpinIn}, [](MainMenu& m) {
                return m.shown[main_shown::kItemsList] && m.transitionState == TransitionState::Idle;
            }))
            return failed("the Menu's items do not turn in with a sound");
        game.runSeconds(0.5);
        reached("the Menu's items");
        // Read anew at each call, while `carried` keeps the count from before the first tonic.
        const auto tonics = [&] { return state().inventoryCounts(InventoryKind::Items)[kTonicEntry]; };
        const u8 carried = tonics();
        pressInTheMenu(game, Enter);
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.shown[main_shown::kMemberCardsBuilt] && m.targetMarks[0]; }))
            return failed("the tonic asks for no friend to take it");
        pressInTheMenu(game, Down);
        if (!comesTo([](MainMenu& m) { return m.targetMarks[1] && !m.targetMarks[0]; }))
            return failed("the tonic's target does not move to Tobin");
        game.tap(Enter);
        if (!game.runUntil([&] { return cuePlays(game, menu_cue::kTakesEffect); }, 0.5))
            return failed("the tonic is not heard to take effect");
        game.runFrames(8);
        // Healing stops at the maximum: from 120 of 180, adding 100 gives 220, and 180 is
        // expected. The refusal checked below also needs Tobin to lack no more than 100 points, or
        // the second tonic would find him still hurt.
        const u16 healed = std::min<u16>(static_cast<u16>(hurt + kTonicHp), whole);
        if (member(kTobin).stat(CharacterStat::Hp) != healed)
            return failed(concat("Tobin has ", member(kTobin).stat(CharacterStat::Hp), " of ", whole,
                                 " hit points after the tonic, not ", healed));
        // The subtraction is done in int, so a count that began at 0 would be compared with -1 and
        // fail rather than wrap to 255.
        if (tonics() != carried - 1)
            return failed("the tonic that Tobin took is not spent");
        game.tap(Enter);
        if (!game.runUntil([&] { return cuePlays(game, menu_cue::kRefused); }, 0.5))
            return failed("a second tonic is not refused to Tobin at full health");
        game.runFrames(8);
        // Still one fewer than at the start, not two: the refused tonic must cost nothing.
        if (tonics() != carried - 1 || member(kTobin).stat(CharacterStat::Hp) != whole)
            return failed("a tonic is spent on Tobin at full health");
        return backToTheCommands("the items", true);
    }

    /// Wren leaves his staff for the oak club, which the weapons' page tries on as soon as it is under the cursor.
    Step oakClub()
    {
        if (Step at = toRow(kEquipRow, "the equipment"); !at)
            return at;
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) {
                return m.equipmentListShown && m.cornerMarkerShown[0] && m.transitionState == TransitionState::Idle;
            }))
            return failed("the Menu shows no equipment");
        game.runSeconds(0.5);
        reached("the Menu's equipment");
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.shown[main_shown::kListCursor0] != 0; }))
            return failed("the weapon slot lists nothing to change to");
        // Checked before the choice is confirmed: the record already has the club while the list
        // is open, and the check after the next Enter shows that it stays once the list closes.
        if (member(kWren).weaponIndex != kOakClub)
            return failed("the oak club is not tried on");
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.shown[main_shown::kListCursor0] == 0 && m.cornerMarkerShown[0]; }))
            return failed("the weapons' list does not close on the oak club");
        // The number and the power are separate fields of the record, so both are checked. The
        // warden's battle later compares Wren's attack with the same power.
        if (member(kWren).weaponIndex != kOakClub || member(kWren).weapon.power != kOakClubPower)
            return failed("Wren does not wield the oak club");
        // The club leaves its entry empty, and the staff goes to the first empty entry after it: after the bow, and
        // the crossbow and the two quivers of bolts that Bram brought.
        const auto ids = state().inventoryItems(InventoryKind::Weapons);
        const auto counts = state().inventoryCounts(InventoryKind::Weapons);
        // The first five entries as pairs of number and count: the emptied entry is (0, 0), the
        // two quivers are (51, 2), and the staff comes fifth as (1, 1).
        std::array<std::pair<u8, u8>, 5> carried{};
        for (size_t k = 0; k < carried.size(); ++k)
            carried[k] = {ids[k], counts[k]};
        if (carried !=
            std::array<std::pair<u8, u8>, 5>{{{0, 0}, {kReedBow, 1}, {kArbalest, 1}, {kFireBolts, 2}, {kStaff, 1}}})
            return failed("the weapons carried are not the bow, Bram's crossbow and bolts, and the staff");
        return backToTheCommands("the equipment", true);
    }

    // Needs the command list up. It is done once the commands are hidden and the first member is
    // marked, which is where both callers' next keys start from.
    Step partyOrderShown()
    {
        pressInTheMenu(game, Right);
        if (!comesTo([](MainMenu& m) {
                return m.commandListHidden && m.shown[main_shown::kCursorLists] && m.targetMarks[0];
            }))
            return failed("the party's order does not open in the Menu");
        return testing::AssertionSuccess();
    }

    /// Wren picked, and put in Tobin's place: the record of the order says so, and the party itself stays.
    Step swapTheFirstTwo()
    {
        if (Step shown = partyOrderShown(); !shown)
            return shown;
        game.runSeconds(0.5);
        reached("the Menu's order");
        pressInTheMenu(game, Enter);
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.partySlots[0] == kTobin && m.partySlots[1] == kWren; }))
            return failed("Wren and Tobin do not change places");
        game.runSeconds(0.5);
        // The Menu's slots were checked above; this checks the game's own state. The order is
        // three entries with a count of 3, Tobin first, while party() must still read 0, 1, 2.
        if (state().partyOrder != PartyOrder{{kTobin, kWren, 2}, 3} || state().party() != PartySlots{0, 1, 2})
            return failed("the game does not keep Tobin before Wren");
        return backToTheCommands("the party's order");
    }

    /// Into the first card's first block, which reads back as the party that was saved.
    Step saveToTheCard()
    {
        if (Step at = toRow(kSavesRow, "the saves"); !at)
            return at;
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.cardListsShown != 0; }))
            return failed("no saves page");
        game.runSeconds(0.5);
        reached("the Menu's saves");
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.shown[main_shown::kCursorLists] && m.savesPanelState == 2; }))
            return failed("no block to choose");
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.messageShown != 0; }))
            return failed("the saves page asks nothing");
        game.runSeconds(0.25);
        // Left moves to the answer that saves before Enter gives it.
        pressInTheMenu(game, Left);
        pressInTheMenu(game, Enter);
        if (!comesTo([](MainMenu& m) { return m.saveWritten != 0; }))
            return failed("nothing is saved");
        // Done while the Menu still runs, because the check borrows the Menu's services to load
        // the save.
        if (Step same = cardHoldsTheParty(); !same)
            return same;
        if (!comesTo([](MainMenu& m) { return m.messageShown != 0; }))
            return failed("the save is not told of");
        // The listener exists before the key is pressed, since this one Enter both dismisses the
        // message and ends the page, whose cue may start within the press.
        CueListener ear(game, {menu_cue::kSpinOut});
        pressInTheMenu(game, Enter, ear);
        return turnedOutTo("the saves", ear);
    }

    Step cardHoldsTheParty()
    {
        // Two separate checks: the read may fail, or it may succeed and find no file in the slot.
        const auto file = game.kernel().saveStore->readSlotFile(0);
        if (!file.ok() || !*file)
            return failed("the card holds no save");
        const Result<SaveData> save = checkSaveData(**file);
        if (save.failed())
            return failed(concat("the card's save is damaged: ", save.error()));
        const MenuServices& services = menu().services;
        // Loaded over an empty state, so that nothing the save leaves out can pass for what it holds.
        const Result<GameState> loaded = gameStateFromSave(
            *save, GameState{}, GearPartSaveRules(services.menuFiles->gearParts), *services.text.nameTables, {}, true);
        if (loaded.failed())
            return failed(concat("the card's save does not load: ", loaded.error()));
        // The swap is still in force here, so a save that dropped the order would not match.
        if (loaded->party() != state().party() || loaded->partyOrder != state().partyOrder)
            return failed("the card's party stands in another order");
        for (const u8 character : state().party()) {
            // Compares the whole record byte for byte, so the club, the hit points and every other
            // field are covered without being named.
            if (std::memcmp(&loaded->character(character), &member(character), sizeof(CharacterRecord)) != 0)
                return failed(concat("the card does not hold character ", character, " as he is"));
        }
        return testing::AssertionSuccess();
    }

    /// Triangle gives the party its own order back, so the rest of the story walks as it always has.
    Step backToTheirOwnOrder()
    {
        if (Step shown = partyOrderShown(); !shown)
            return shown;
        pressInTheMenu(game, kTriangle);
        if (!comesTo([](MainMenu& m) { return m.partySlots[0] == kWren && m.partySlots[1] == kTobin; }))
            return failed("the party does not go back to its own order");
        game.runSeconds(0.5);
        // A count of 0 means that no order of its own is kept; after the swap it was 3.
        if (state().partyOrder.count != 0)
            return failed("the game still keeps an order of its own");
        return backToTheCommands("the party's order");
    }
};

} // namespace

// Catches only what is playing at the moment it is asked, so it has to be called frame after
// frame. A cue heard over many frames enters the set once, and heardThemAll compares sizes, so the
// cues given must all differ: a list of the same cue twice would wait for two and hear one.
void CueListener::listen()
{
    for (const u16 cue : cues)
        if (cuePlays(game, cue))
            heard.insert(cue);
}

void pressInTheMenu(Playthrough& game, platform::Key key)
{
    game.tap(key);
    game.runFrames(kFramesToTakeAKey);
}

void pressInTheMenu(Playthrough& game, platform::Key key, CueListener& ear)
{
    game.tap(key, [&] { ear.listen(); });
    // One frame at a time, where the other overload runs all eight at once, so that a short cue is
    // not missed in between.
    for (int frame = 0; frame < kFramesToTakeAKey; ++frame) {
        game.runFrames(1);
        ear.listen();
    }
}

bool menuComesTo(Playthrough& game, const std::function<bool(MainMenu&)>& ready)
{
    // The null check comes first, so `ready` is never called without a Menu, and a Menu that has
    // yet to open simply counts as not ready.
    return game.runUntil([&] { return runningMainMenu(game) && ready(*runningMainMenu(game)); }, 10);
}

bool cuePlays(Playthrough& game, u16 cue)
{
    // The reference joins the resident bank's id to the cue, so an effect of the same number from
    // another bank does not match.
    const EffectReference wanted = effectReference(game.kernel().sound->residentEffects().effects.id(), cue);
    // Held until the function returns, so the channels are read under the driver's lock. The
    // reference is worked out before it is taken.
    const SoundDriverLock driver = lockSoundDriver(*game.kernel().soundCore());
    const auto channels = driver->state().effects.channels();
    return std::ranges::any_of(channels, [&](const SoundChannel& c) { return c.isActive() && c.effect == wanted; });
}

bool cuesPlayOnTheWay(Playthrough& game, std::initializer_list<u16> cues, const std::function<bool(MainMenu&)>& ready)
{
    CueListener ear(game, cues);
    const bool came = menuComesTo(game, [&](MainMenu& m) {
        ear.listen();
        return ready(m);
    });
    // The cues may come in any order, but each must have been heard by the frame at which `ready`
    // holds; nothing is waited for after that.
    return came && ear.heardThemAll();
}

testing::AssertionResult useTheMenu(Playthrough& game, const MenuPageReached& reached)
{
    return MenuVisit(game, reached).run();
}

} // namespace corvath::test
