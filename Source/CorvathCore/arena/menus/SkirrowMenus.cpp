/*
 * Takes a frame's pad input through the current menu and draws the result. runMenuFrame stores the
 * pads and picks the menu, menuInput runs the command of the row under the cursor, then handles
 * Back and the cursor, and the menu current after that is laid out and drawn. The helpers read the
 * input words that menuInput leaves in the menu state, so they give the right answer only after it
 * has set them for the port in question. Commands do not start matches directly: they set arena
 * states, requests and settings.
 */
#include "arena/menus/SkirrowMenus.h"

#include "arena/data/SkirrowData.h"
#include "arena/menus/SkirrowArenaStates.h"
#include "arena/menus/SkirrowMenuFrames.h"
#include "arena/menus/SkirrowWordFormat.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/sound/SkirrowSound.h"

#include <algorithm>

namespace corvath {
namespace {

using Command = SkirrowMenuCommand;

constexpr u8 kBehaviours = 14;
constexpr u8 kFrameRates = 5;
// Indexed by the practice frame skip; each entry is 60 / (index + 2), so a skip of 2 shows 15.
constexpr std::array<s32, kFrameRates> kFramesPerSecond{30, 20, 15, 12, 10};
constexpr u8 kMostWins = 3;
constexpr u8 kMostLevel = 2;
constexpr u32 kAirborneSound = 3u << 2;
// Compared squared with the stick's distance from its centre at 128.
constexpr s32 kStickReach = 65;
constexpr u8 kFirstBehaviourCaption = 21;

u8 toggled(SkirrowArena& arena, u8 value)
{
    const u16 word = arena.menus.heldAndNew;
    // Either direction flips the value, and any value but 0 becomes 0.
    if (!holds(word, SkirrowButton::Left) && !holds(word, SkirrowButton::Right))
        return value;
    playMenuEffect(arena, kSkirrowOptionEffect);
    return value == 0 ? 1 : 0;
}

void stopEverySound(SkirrowArena& arena)
{
    if (arena.voices.sound != nullptr)
        arena.voices.sound->stopAllEffects();
}

void closeMenus(SkirrowArena& arena)
{
    arena.menus.current = kSkirrowNoMenu;
    // With both at 0, the next menu opened does not announce a description left over from this
    // one.
    arena.menus.description = arena.menus.lastDescription = 0;
}

void resume(SkirrowArena& arena)
{
    // Lasts until clearSkirrowMenuRequests runs at the start of the next frame.
    arena.menus.resumed = true;
    setSkirrowArenaState(arena, SkirrowArenaState::Bout);
    closeMenus(arena);
    // The next bout frame then applies its movement sound afresh.
    for (SkirrowGear& gear : arena.gears)
        gear.secondFlags |= kAirborneSound;
}

void giveUp(SkirrowArena& arena)
{
    // Stopping comes first, or it would cut off the effect played next.
    stopEverySound(arena);
    playMenuEffect(arena, kSkirrowOpenEffect);
    setSkirrowArenaState(arena, SkirrowArenaState::Bout);
    closeMenus(arena);
    // With no number of wins set and at least one round behind, the match still gets a winner. The
    // round being left is taken off the count: giving up in round 4 leaves 3. In round 1, or with
    // a number of wins set, the match is simply over.
    if (arena.match.winsNeeded == 0 && arena.bout.roundNumber != 1) {
        --arena.bout.roundNumber;
        setSkirrowArenaState(arena, SkirrowArenaState::MatchWinner);
    } else {
        setSkirrowArenaState(arena, SkirrowArenaState::MatchOver);
    }
}

void startMatch(SkirrowArena& arena, u8 kind)
{
    SkirrowMenuState& menus = arena.menus;
    arena.chooser.defaultsSet = true;
    // Practice goes back to the title menu, the other kinds to menu 4. From side 1, Back leads to
    // side 0.
    menus.backTargets[5] = kind == static_cast<u8>(SkirrowMatchKind::Practice) ? 3 : 4;
    menus.backTargets[6] = 5;
    const bool computers = kind == static_cast<u8>(SkirrowMatchKind::ComputerVersusComputer);
    menus.sideDescriptions = computers ? std::array<u8, 2>{39, 40} : std::array<u8, 2>{37, 38};
    arena.match.kind = static_cast<SkirrowMatchKind>(kind);
    setSkirrowArenaState(arena, SkirrowArenaState::Bout);
    // Must be clear before the chooser runs, as it decides by these bits which side chooses; an
    // old value of 3 would ask for a bout at once.
    arena.chooser.done = 0;
    arena.chooser.requested = {-1, -1};
    pushMenu(arena, static_cast<u8>(SkirrowMenu::Side0));
}

void runCommand(SkirrowArena& arena, const SkirrowMenuItem& item)
{
    SkirrowMatchSettings& match = arena.match;
    switch (item.command) {
    case Command::None: break;
    case Command::GoToMenu: pushMenu(arena, item.argument); break;
    case Command::Resume: resume(arena); break;
    case Command::GiveUp: giveUp(arena); break;
    case Command::AiBehaviour:
        // Wraps at both ends: Right on 13 gives 0. The frame rate below has no wrap and stops at 0
        // and 4.
        match.practiceBehaviour = static_cast<u8>(
            stepOption(arena, match.practiceBehaviour, kBehaviours - 1,
                       static_cast<u8>(SkirrowOptionStep::Wrap) | static_cast<u8>(SkirrowOptionStep::Repeat)));
        break;
    case Command::FrameRate:
        match.practiceFrameSkip = static_cast<u8>(
            stepOption(arena, match.practiceFrameSkip, kFrameRates - 1, static_cast<u8>(SkirrowOptionStep::Repeat)));
        break;
    case Command::StartMatch: startMatch(arena, item.argument); break;
    case Command::Tutorial: startSkirrowTutorialMatch(arena); break;
    case Command::Exit: arena.requests.leave = true; break;
    case Command::Matches:
        match.winsNeeded =
            static_cast<u8>(stepOption(arena, match.winsNeeded, kMostWins, static_cast<u8>(SkirrowOptionStep::Repeat)));
        break;
    case Command::ComputerLevel:
        // Without Repeat, each step needs a new press; holding the direction does nothing more.
        match.computerLevel = static_cast<u8>(stepOption(arena, match.computerLevel, kMostLevel, 0));
        break;
    case Command::RubberBand: match.rubberBand = toggled(arena, match.rubberBand) != 0; break;
    case Command::ChooseSide0: chooseSkirrowGear(arena, 0); break;
    case Command::ChooseSide1: chooseSkirrowGear(arena, 1); break;
    case Command::VibrationSide0: match.vibration[0] = toggled(arena, match.vibration[0]) != 0; break;
    case Command::VibrationSide1: match.vibration[1] = toggled(arena, match.vibration[1]) != 0; break;
    }
}

bool onGap(u8 menu, size_t item)
{
    const SkirrowMenuTable& table = skirrowMenuTable(menu);
    return item < table.items.size() && table.items[item].has(SkirrowMenuItemFlag::Gap);
}

/// A gap, or the vibration row of a locked side menu.
bool skipped(const SkirrowArena& arena, u8 menu, size_t item)
{
    if (onGap(menu, item))
        return true;
    const bool sideMenu = menu == 5 || menu == 6;
    // Row 1 is the vibration row of both side menus.
    return sideMenu && item == 1 && arena.menus.locked[menu - 5];
}

void moveCursor(SkirrowArena& arena, u8 menu)
{
    SkirrowMenuState& menus = arena.menus;
    const s32 count = static_cast<s32>(skirrowMenuTable(menu).items.size());
    s32 cursor = menus.cursors[menu];
    if (holds(menus.repeat, SkirrowButton::Up)) {
        playMenuEffect(arena, kSkirrowCursorEffect);
        cursor = cursor == 0 ? count - 1 : cursor - 1;
        // One extra step is enough, since no two skipped rows are neighbours. On the title menu,
        // Up from 2 meets the gap at 1 and ends on 0.
        if (skipped(arena, menu, static_cast<size_t>(cursor)))
            cursor = cursor == 0 ? count - 1 : cursor - 1;
    }
    if (holds(menus.repeat, SkirrowButton::Down)) {
        playMenuEffect(arena, kSkirrowCursorEffect);
        ++cursor;
        if (cursor < count && skipped(arena, menu, static_cast<size_t>(cursor)))
            ++cursor;
    }
    // Down past the last row comes round to the first. In a side menu with a locked row, Down from
    // 0 steps to 1, then 2, and so returns to 0.
    if (cursor >= count)
        cursor = 0;
    // The last check is for a gap only: a cursor left on a side's vibration row when the row locks stays there.
    if (onGap(menu, static_cast<size_t>(cursor)))
        cursor = cursor == 0 ? count - 1 : cursor - 1;
    menus.cursors[menu] = static_cast<u16>(cursor);
}

void showDescription(SkirrowArena& arena, u8 menu)
{
    SkirrowMenuState& menus = arena.menus;
    // Compares before the new description is chosen, so a caption comes one frame after the cursor
    // moves. It is set for that frame alone, because the captions are cleared at each frame's
    // start.
    if (menus.description != menus.lastDescription)
        menus.lastDescription = menus.upperCaption = menus.description;
    const u16 cursor = menus.cursors[menu];
    const SkirrowMenuTable& table = skirrowMenuTable(menu);
    // Row 0 of a side menu takes its description from startMatch, as it depends on the kind of
    // match.
    if ((menu == 5 || menu == 6) && cursor == 0)
        menus.description = menus.sideDescriptions[menu - 5];
    else if (cursor < table.items.size())
        menus.description = table.items[cursor].description;
}

void watchStick(SkirrowArena& arena, const SkirrowPadPort& port)
{
    const bool analogue = port.kind == 3 || port.kind == 4;
    const s32 dx = port.stickX - 128, dy = port.stickY - 128;
    // The push counts when it gave no stick word. Offsets of 50 and 50 make 5000, which reaches 65
    // squared, 4225; 40 and 50 make 4100 and do not.
    const bool pushed = analogue && port.stickWord == 0 && dx * dx + dy * dy >= kStickReach * kStickReach;
    if (pushed && !arena.menus.stickLatched)
        playMenuEffect(arena, kSkirrowRefuseEffect);
    // The latch plays the sound once for a push, however long it is held.
    arena.menus.stickLatched = pushed;
}

void goBack(SkirrowArena& arena, u8 menu, u8 port)
{
    SkirrowMenuState& menus = arena.menus;
    // The second pad's Back in menu 6 is left to chooseSkirrowGear, which frees that side's
    // choice.
    if (!holds(menus.heldAndNew, SkirrowButton::Back) || (menu == 6 && port == 1))
        return;
    const u8 target = menus.backTargets[menu];
    // Going back to the menu already shown is refused, except for 5 and 6. The chooser runs both
    // sides while 5 stays current, so a step from side 1 to side 0 has target 5 and must still
    // count as a move.
    if (target != menus.current || target == 5 || target == 6) {
        pushMenu(arena, target);
        playMenuEffect(arena, kSkirrowBackEffect);
    } else {
        playMenuEffect(arena, kSkirrowRefuseEffect);
    }
}

void drawItems(SkirrowArena& arena, u8 menu, const SkirrowMenuLayout& layout)
{
    SkirrowText& text = arena.text;
    const SkirrowMenuTable& table = skirrowMenuTable(menu);
    const std::vector<std::string>& words = arena.data.program.words.menus[menu < kSkirrowMenus ? menu : 0];
    const bool column = table.valueWidth != 0;
    const u32 parity = arena.frameCounter & 1;
    text.y = layout.textY;
    for (size_t i = 0; i < table.items.size(); ++i) {
        text.setHighlight(i == arena.menus.cursors[menu], arena.frameCounter);
        // With a value column the rows share one left edge; otherwise each row is centred on x 160
        // by its own half width.
        text.x = static_cast<s16>(column ? layout.textX : 160 - layout.halfWidths[i]);
        text.writeLeft(i < words.size() ? std::string_view(words[i]) : std::string_view(), parity);
    }
}

void drawPracticeValues(SkirrowArena& arena, const SkirrowMenuLayout& layout)
{
    SkirrowText& text = arena.text;
    const u32 parity = arena.frameCounter & 1;
    const u16 cursor = arena.menus.cursors[7];
    text.x = static_cast<s16>(layout.boxX + layout.boxWidth - 10);
    text.y = layout.textY;
    // An empty line passes the Resume row, so the two values stand beside rows 1 and 2.
    text.writeRight("", parity);
    const s32 behaviour = std::min<s32>(arena.match.practiceBehaviour, 13);
    text.setHighlight(cursor == 1, arena.frameCounter);
    text.writeRight(arena.data.program.words.text(static_cast<s32>(SkirrowWord::FirstBehaviour) + behaviour), parity);
    text.setHighlight(cursor == 2, arena.frameCounter);
    const std::string rate[] = {
        std::to_string(kFramesPerSecond[std::min<size_t>(arena.match.practiceFrameSkip, kFrameRates - 1)])};
    text.writeRight(formatSkirrowWords(arena.data.program.words.text(SkirrowWord::FrameRate), rate), parity);
    text.setColour(255, 255, 255);
}

} // namespace

void playMenuEffect(SkirrowArena& arena, u8 effect)
{
    playEffect(arena.voices, effect, static_cast<u8>(arena.frameCounter));
}

void pushMenu(SkirrowArena& arena, u8 menu)
{
    // One step is remembered, not a stack: a second push overwrites the first. Back uses
    // backTargets instead.
    arena.menus.previous = arena.menus.current;
    arena.menus.current = menu;
}

void clearSkirrowMenuRequests(SkirrowArena& arena)
{
    arena.menus.upperCaption = arena.menus.lowerCaption = 0;
    arena.menus.resumed = false;
}

void openMenu(SkirrowArena& arena, u8 menu)
{
    SkirrowMenuState& menus = arena.menus;
    // Silences the bout before the opening sound, which would otherwise be stopped too.
    stopEverySound(arena);
    playMenuEffect(arena, kSkirrowOpenEffect);
    // Opening no menu means closing: the arena goes back to the bout.
    if (menu == kSkirrowNoMenu) {
        setSkirrowArenaState(arena, SkirrowArenaState::Bout);
        closeMenus(arena);
        return;
    }
    menus.current = menu;
    menus.previous = kSkirrowNoMenu;
    if (menu == static_cast<u8>(SkirrowMenu::Pause)) {
        // Pause starts on Resume, and its question on the row that returns, so a repeated Confirm
        // does not give the match up. Other menus opened here set the cursor of menu 7 to its
        // behaviour row.
        menus.cursors[0] = 0;
        menus.cursors[2] = 1;
    } else {
        menus.cursors[7] = 1;
    }
    setSkirrowArenaState(arena, SkirrowArenaState::Menus);
    menus.shown = true;
    menus.presses = 0;
}

s32 stepOption(SkirrowArena& arena, s32 value, s32 most, u8 flags)
{
    const u16 word =
        (flags & static_cast<u8>(SkirrowOptionStep::Repeat)) != 0 ? arena.menus.repeat : arena.menus.heldAndNew;
    const bool left = holds(word, SkirrowButton::Left), right = holds(word, SkirrowButton::Right);
    const bool reversed = (flags & static_cast<u8>(SkirrowOptionStep::Reversed)) != 0;
    // Left and right together cancel out.
    const s32 step = (right ? 1 : 0) - (left ? 1 : 0);
    s32 next = value + (reversed ? -step : step);
    if ((flags & static_cast<u8>(SkirrowOptionStep::Wrap)) != 0) {
        // With `most` 13, -1 becomes 13 and 14 becomes 0.
        next = next < 0 ? most : next > most ? 0 : next;
        if (left || right)
            playMenuEffect(arena, kSkirrowOptionEffect);
        return next;
    }
    // A step past either end keeps the end value and plays no sound.
    if (next < 0)
        return 0;
    if (next > most)
        return most;
    if (left || right)
        playMenuEffect(arena, kSkirrowOptionEffect);
    return next;
}

void menuInput(SkirrowArena& arena, u8 menu, u8 port)
{
    SkirrowMenuState& menus = arena.menus;
    const SkirrowPadPort& pad = arena.pads.ports[port & 1];
    if (port == 0 || menu == static_cast<u8>(SkirrowMenu::PracticePause))
        showDescription(arena, menu);
    // These must be set before any command runs, because stepOption, toggled, goBack and
    // moveCursor read them from here. When two sides choose in one frame, the second call replaces
    // the first's.
    menus.heldAndNew = pad.pressed;
    menus.repeat = pad.repeat;
    watchStick(arena, pad);
    const SkirrowMenuTable& table = skirrowMenuTable(menu);
    const u16 cursor = menus.cursors[menu];
    if (cursor < table.items.size()) {
        const SkirrowMenuItem& item = table.items[cursor];
        if (item.command != SkirrowMenuCommand::None) {
            // Options run without Confirm and look for left and right themselves; the other rows
            // wait for a press.
            if (item.has(SkirrowMenuItemFlag::EveryFrame)) {
                runCommand(arena, item);
            } else if (holds(menus.heldAndNew, SkirrowButton::Confirm)) {
                playMenuEffect(arena, kSkirrowConfirmEffect);
                runCommand(arena, item);
            }
        }
    }
    // Resume and GiveUp close the menus; going on would let a Back pressed in the same frame open
    // one again.
    if (menus.current == kSkirrowNoMenu)
        return;
    goBack(arena, menu, port);
    // Last, so that the command belonged to the row drawn in the frame before and not to one the
    // player has not seen yet.
    moveCursor(arena, menu);
}

void runMenuFrame(SkirrowArena& arena, const SkirrowPadSummary& pads)
{
    SkirrowMenuState& menus = arena.menus;
    arena.pads = pads;
    // Kept for the idle check, which reads them at the start of the next menu frame.
    menus.heldWords = {pads.ports[0].held, pads.ports[1].held};
    const u8 menu = menus.current;
    if (menu == kSkirrowNoMenu)
        return;
    // The chooser draws its own names and carousel, so no box or item list is laid out for it.
    if (menu == static_cast<u8>(SkirrowMenu::Side0)) {
        runSkirrowGearChooser(arena);
        return;
    }
    if (holds(pads.ports[0].pressed, SkirrowButton::Select))
        menus.presses = static_cast<u8>(std::min(menus.presses + 1, 5));
    // The pad of the side that paused controls the menu; for any other owner value it is port 0.
    menuInput(arena, menu, arena.bout.pauseOwner == 1 ? 1 : 0);
    if (menu == static_cast<u8>(SkirrowMenu::PracticePause)) {
        const u8 caption = static_cast<u8>(kFirstBehaviourCaption + arena.match.practiceBehaviour);
        // The caption is given once for each change: behaviour 3 gives 24, and later frames with 3
        // leave it cleared.
        if (caption != menus.lastBehaviourCaption)
            menus.lastBehaviourCaption = menus.lowerCaption = caption;
    }
    // Read again, because a command or Back may have changed the menu: the new one is drawn in
    // this frame. Side0 first appears in the next frame, through the chooser.
    const u8 shown = menus.current;
    if (shown == kSkirrowNoMenu || shown == static_cast<u8>(SkirrowMenu::Side0))
        return;
    const SkirrowMenuLayout layout = layoutMenu(shown, arena.data.program.words, arena.text);
    drawItems(arena, shown, layout);
    if (shown == static_cast<u8>(SkirrowMenu::Bonus))
        writeSkirrowMatchValues(arena, layout, menus.cursors[shown]);
    else if (shown == static_cast<u8>(SkirrowMenu::PracticePause))
        drawPracticeValues(arena, layout);
}

} // namespace corvath
