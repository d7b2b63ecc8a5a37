/*
 * Runs a menu or presentation frame from start to end: startFrame clears the text and the
 * requests, the middle part writes words and carousel entries into the arena, and endFrame copies
 * the glyphs to the screen list and sets the frame's length. The gear chooser hands pad input to
 * menuInput, which calls back into chooseSkirrowGear through the menu's command. What passes
 * between them is the chooser's `done` bits, one for each side, and its requested gears; with both
 * bits set a bout is asked for. Drawing the carousel also advances its slide, so it belongs once
 * in a frame.
 */
#include "arena/menus/SkirrowMenuFrames.h"

#include "arena/data/SkirrowData.h"
#include "arena/menus/SkirrowArenaStates.h"
#include "arena/menus/SkirrowMenus.h"
#include "arena/menus/SkirrowTutorial.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/sound/SkirrowSound.h"
#include "arena/state/SkirrowFlameField.h"

#include <algorithm>
#include <array>

namespace corvath {
namespace {

constexpr s32 kSelectHoldFrames = 120;
// The slide's distance and also the divisor of the scales: an entry this far from the middle has
// scale 0.
constexpr s32 kSlide = 36;
constexpr s32 kResetSoundSlot = 6;
constexpr std::array<u8, 5> kNoDemonstrationGears{4, 7, 11, 30, 31};

bool keptOutOfDemonstrations(s32 gear)
{
    return std::find(kNoDemonstrationGears.begin(), kNoDemonstrationGears.end(), gear) != kNoDemonstrationGears.end();
}

s32 wrap(s32 position, s32 count)
{
    // The remainder takes the sign of the position, so one step left of the first gear of 5 gives
    // -1, and adding 5 gives 4. The count must not be 0.
    const s32 r = position % count;
    return r < 0 ? r + count : r;
}

s32 towardZero(s32 value, s32 step)
{
    // Stops at 0 instead of stepping over it: 3 with a step of 4 gives 0, so an offset cannot
    // swing about the middle.
    if (value > 0)
        return std::max(value - step, 0);
    return std::min(value + step, 0);
}

bool isDone(const SkirrowChooser& chooser, u32 side)
{
    return (chooser.done >> side & 1) != 0;
}

void addEntry(SkirrowArena& arena, s32 gear, u32 side, s32 x, s32 scale)
{
    // Entries beyond the array's room are dropped.
    if (arena.presentationCount >= kSkirrowPresentationEntries)
        return;
    arena.presentation[arena.presentationCount++] = {static_cast<u8>(gear), static_cast<u8>(side), static_cast<s16>(x),
                                                     static_cast<s16>(scale)};
}

void noticeMove(SkirrowChooser& chooser, u32 side)
{
    // Compares the cursor with the one seen at the last drawing, so the slide starts however the
    // cursor came to move. In a list of 20, going left from 0 to 19 gives 19, which counts as a
    // move to the left and sets both offsets to -36.
    const s32 d = chooser.cursors[side] - chooser.previousCursors[side];
    if (d == 0)
        return;
    // A longer move is a wrap the other way round the list.
    const bool right = std::abs(d) < 4 ? d > 0 : d < 0;
    chooser.neighbourOffsets[side] = chooser.centreOffsets[side] = right ? kSlide : -kSlide;
    chooser.previousCursors[side] = chooser.cursors[side];
}

void addSideEntries(SkirrowArena& arena, u32 side)
{
    const SkirrowChooser& chooser = arena.chooser;
    const std::vector<u8>& gears = arena.offeredGears;
    const s32 count = static_cast<s32>(gears.size());
    const s32 cursor = chooser.cursors[side];
    const auto gearAt = [&](s32 step) { return gears[static_cast<size_t>(wrap(cursor + step, count))]; };
    const s32 centre = chooser.centreOffsets[side];
    // The scale is 64 in the middle, 32 at an offset of 18 and 0 at 36, so the gear just reached
    // grows as it slides in.
    addEntry(arena, gearAt(0), side, centre, (2304 - 64 * std::abs(centre)) / kSlide);
    // A side that has chosen shows its gear alone, without neighbours.
    if (isDone(chooser, side))
        return;
    const s32 f = chooser.neighbourOffsets[side];
    // The first step names the gear just left, which slides out opposite to the new one. After a
    // move left the offset starts near -36, so the gear at cursor + 1 starts near 0 at almost full
    // scale, and ends at 36 with scale 0. The other two entries wait at the edges with scale 0.
    const std::array<s32, 4> steps = f < 0 ? std::array<s32, 4>{1, -1, 2, 36} : std::array<s32, 4>{-1, -2, 1, -36};
    addEntry(arena, gearAt(steps[0]), side, f + steps[3], 64 * std::abs(f) / kSlide);
    addEntry(arena, gearAt(steps[1]), side, -kSlide, 0);
    addEntry(arena, gearAt(steps[2]), side, kSlide, 0);
}

void writeGearName(SkirrowArena& arena, u32 side, s16 x)
{
    SkirrowText& text = arena.text;
    const std::vector<u8>& gears = arena.offeredGears;
    const u8 gear = gears[static_cast<size_t>(wrap(arena.chooser.cursors[side], static_cast<s32>(gears.size())))];
    // Each gear has a bit in opponentsBeaten; a set bit gives the name the shade in place of the
    // cursor's highlight.
    if ((arena.bout.opponentsBeaten >> gear & 1) != 0)
        text.setShade(true, arena.frameCounter);
    else
        text.setHighlight(arena.menus.nameHighlight[side], arena.frameCounter);
    text.x = x;
    text.y = 120;
    text.writeCentred(arena.data.program.roster[gear], arena.frameCounter & 1);
}

void endFrame(SkirrowArena& arena, s32 frameLength)
{
    // Tells a drawn frame from one that ended early; stepSkirrowMenus clears it before the menu
    // runs.
    arena.menus.frameDrawn = true;
    const std::span<const SkirrowGlyph> glyphs = arena.text.takeGlyphs(arena.frameCounter & 1);
    // Copies the glyphs, since the span only points at them and the next startFrame empties the
    // text.
    arena.screenList.assign(glyphs.begin(), glyphs.end());
    releaseFinishedVoices(arena.voices);
    arena.frameLength = static_cast<u8>(frameLength);
    // Counting the frame's vertical blanks is the arena frame's.
}

void startFrame(SkirrowArena& arena)
{
    ++arena.frameCounter;
    // The text must be emptied before anything is written, or the last frame's glyphs would be
    // drawn again.
    arena.text.count = 0;
    arena.text.overflow = false;
    arena.menus.descriptionChanged = false;
    clearSkirrowMenuRequests(arena);
}

/// The vibration row of a side, shown only for a pad that can rumble and a side the player holds.
void writeVibration(SkirrowArena& arena, u32 side, bool highlightAllowed)
{
    const SkirrowPadPort& port = arena.pads.ports[side];
    const bool rumbles = port.kind == 4 || port.flag == 1;
    if (!rumbles || arena.match.computerControlled[side]) {
        // The lock makes the cursor pass over row 1. The chooser takes input before it comes here,
        // so a change of the lock is felt by the next frame's cursor move.
        arena.menus.locked[side] = true;
        return;
    }
    arena.menus.locked[side] = false;
    SkirrowText& text = arena.text;
    text.setHighlight(highlightAllowed && !isDone(arena.chooser, side) && arena.menus.cursors[5 + side] == 1,
                      arena.frameCounter);
    text.x = side == 0 ? 80 : 240;
    text.y = 140;
    text.writeCentred(arena.data.program.words.text(arena.match.vibration[side] ? SkirrowWord::VibrationOn
                                                                                : SkirrowWord::VibrationOff),
                      arena.frameCounter & 1);
}

} // namespace

void resetSkirrowMenus(SkirrowArena& arena)
{
    if (arena.voices.sound != nullptr)
        arena.voices.sound->stopSlot(kResetSoundSlot);
    SkirrowMenuState& menus = arena.menus;
    // No menu is current when Title is pushed, so `previous` ends as no menu and not as the one
    // the match was left from.
    menus.current = kSkirrowNoMenu;
    menus.shown = false;
    pushMenu(arena, static_cast<u8>(SkirrowMenu::Title));
    menus.cursors[3] = 0;
    // Under other rules the cursor of menu 4 keeps its row through the reset.
    if (arena.match.rules == SkirrowRules::Game)
        menus.cursors[4] = 0;
    arena.match.kind = SkirrowMatchKind{};
    menus.description = menus.lastDescription = 0;
    arena.requests.boutAfterPresentation = 0;
    arena.requests.boutAtOnce = false;
    // -1 stands for no gear chosen; 0 is a gear's number.
    arena.chooser.requested = {-1, -1};
    arena.chooser.defaultsSet = false;
    for (SkirrowGear& gear : arena.gears)
        gear.roundWins = 0;
    arena.replay.stateCounter = 0;
    arena.bout.result = 0;
    arena.idle.timer = kSkirrowIdleFrames;
    arena.resetFlames();
    arena.lessonWindow.close();
    arena.match.edgeRule = false;
}

bool checkSkirrowIdle(SkirrowArena& arena)
{
    SkirrowIdle& idle = arena.idle;
    const std::array<u16, 2>& held = arena.menus.heldWords;
    // Select is left out, so holding it does not restart the countdown that it is meant to cut
    // short. The held words are those stored by the last runMenuFrame, because this check runs
    // before the new pads are read.
    if (((held[0] | held[1]) & ~static_cast<u16>(SkirrowButton::Select)) != 0)
        idle.timer = kSkirrowIdleFrames;
    if (holds(held[0], SkirrowButton::Select) && arena.menus.current == static_cast<u8>(SkirrowMenu::Title)) {
        // On the 120th frame in a row the timer drops to 0, and the same call goes on to the
        // demonstration. Letting go, or leaving the title menu, starts the count again.
        if (++idle.selectHeld == kSelectHoldFrames)
            idle.timer = 0;
    } else {
        idle.selectHeld = 0;
    }
    if (idle.timer != 0) {
        --idle.timer;
        return false;
    }
    // Without permission or gears the timer stays at 0 and this test repeats each frame until a
    // button sets the timer back.
    if (idle.demonstrationAllowed == 0 || arena.offeredGears.empty())
        return false;
    const s32 count = static_cast<s32>(arena.offeredGears.size());
    s32 a = arena.offeredGears[static_cast<size_t>(wrap(arena.chooser.cursors[0], count))];
    s32 b = arena.offeredGears[static_cast<size_t>(wrap(arena.chooser.cursors[1], count))];
    // A gear on the list gives way to 0 or 1, whichever the other side does not have. With 4 and 7
    // chosen, the first becomes 0, and the second, seeing that 0, becomes 1.
    if (keptOutOfDemonstrations(a))
        a = b == 0 ? 1 : 0;
    if (keptOutOfDemonstrations(b))
        b = a == 1 ? 0 : 1;
    arena.chooser.requested = {a, b};
    // Spends the permission: the next expiry starts nothing until it is given again.
    idle.demonstrationAllowed = 0;
    setSkirrowArenaState(arena, SkirrowArenaState::Demonstration);
    arena.match.computerControlled = {true, true};
    arena.match.kind = SkirrowMatchKind::Demonstration;
    arena.requests.boutAtOnce = true;
    return true;
}

void runSkirrowMenusFrame(SkirrowArena& arena, const SkirrowPadSummary& pads)
{
    // A started demonstration ends the frame here, before the menus could act on the state just
    // set.
    if (checkSkirrowIdle(arena))
        return;
    startFrame(arena);
    stepSkirrowMenus(arena, pads);
}

void stepSkirrowMenus(SkirrowArena& arena, const SkirrowPadSummary& pads)
{
    arena.menus.frameDrawn = false;
    // Emptied before the menu runs, because the gear chooser adds its entries during runMenuFrame.
    arena.presentationCount = 0;
    runMenuFrame(arena, pads);
    // Flames move on odd frames, half as often as in the presentation.
    if ((arena.frameCounter & 1) != 0)
        tickSkirrowFlames(arena.flames, arena.seed);
    // The length is 1 while the menus go on and 2 from the frame that asks for the presentation.
    endFrame(arena, arena.requests.boutAfterPresentation + 1);
}

void runSkirrowPresentationFrame(SkirrowArena& arena, s32 done)
{
    startFrame(arena);
    arena.presentationCount = 0;
    if (arena.match.kind != SkirrowMatchKind::Tutorial) {
        tickSkirrowFlames(arena.flames, arena.seed);
        drawSkirrowGearCarousel(arena);
    }
    // Keeps the length at 2 until the presentation has ended, then goes back to 1.
    endFrame(arena, 2 - done);
}

void drawSkirrowGearCarousel(SkirrowArena& arena)
{
    SkirrowChooser& chooser = arena.chooser;
    // An empty list is refused where the list is made.
    if (arena.offeredGears.empty())
        return;
    for (u32 side = 0; side < 2; ++side) {
        // Must come before the offsets shrink: a move seen now starts at 36 and is drawn at 34 and
        // 32 in this same frame.
        noticeMove(chooser, side);
        // The gear leaving takes 18 frames to slide out, the one arriving 9, as its step is twice
        // as large.
        chooser.neighbourOffsets[side] = towardZero(chooser.neighbourOffsets[side], 2);
        chooser.centreOffsets[side] = towardZero(chooser.centreOffsets[side], 4);
    }
    addSideEntries(arena, 0);
    addSideEntries(arena, 1);
    SkirrowText& text = arena.text;
    text.setColour(255, 255, 255);
    text.x = 160;
    text.y = 120;
    text.writeCentred(arena.data.program.words.text(SkirrowWord::Versus), arena.frameCounter & 1);
    writeGearName(arena, 0, 80);
    writeGearName(arena, 1, 240);
    text.setColour(255, 255, 255);
}

void chooseSkirrowGear(SkirrowArena& arena, u32 side)
{
    SkirrowChooser& chooser = arena.chooser;
    const u8 bit = static_cast<u8>(1u << side);
    // Against another player, Back frees this side's own choice alone. In the other kinds one
    // player chooses for both, so both bits are cleared and the chooser returns to side 0.
    if (side == 1 && holds(arena.menus.heldAndNew, SkirrowButton::Back)) {
        if (arena.match.kind == SkirrowMatchKind::PlayerVersusPlayer) {
            chooser.done &= static_cast<u8>(~bit);
        } else {
            chooser.done = 0;
            chooser.requested[1] = -1;
            playMenuEffect(arena, kSkirrowBackEffect);
            return;
        }
    }
    if (side == 0 && !arena.menus.secondPad && holds(arena.pads.ports[0].pressed, SkirrowButton::Back)) {
        chooser.done &= static_cast<u8>(~bit);
        chooser.requested[0] = -1;
        playMenuEffect(arena, kSkirrowBackEffect);
    }
    // A side that has chosen keeps its cursor still until Back clears its bit.
    if (isDone(chooser, side) || arena.offeredGears.empty())
        return;
    const s32 most = static_cast<s32>(arena.offeredGears.size()) - 1;
    const u8 mode = static_cast<u8>(SkirrowOptionStep::Wrap) | static_cast<u8>(SkirrowOptionStep::Repeat);
    s32& cursor = chooser.cursors[side];
    const s32 other = chooser.cursors[1 - side];
    const bool together = cursor == other;
    cursor = stepOption(arena, cursor, most, mode);
    // Under the game's rules the two sides may not fight with one gear, unless the same-gear bit allows it.
    if (arena.match.rules == SkirrowRules::Game && !together)
        for (s32 tries = 0; tries <= most && cursor == other && !chooser.sameGear; ++tries)
            cursor = stepOption(arena, cursor, most, mode);
    if (!holds(arena.menus.heldAndNew, SkirrowButton::Confirm))
        return;
    chooser.done |= bit;
    playMenuEffect(arena, kSkirrowConfirmEffect);
    // The cursor is a place in the offered list; the request holds the gear's number found there.
    chooser.requested[side] = arena.offeredGears[static_cast<size_t>(cursor)];
}

void runSkirrowGearChooser(SkirrowArena& arena)
{
    SkirrowChooser& chooser = arena.chooser;
    SkirrowMenuState& menus = arena.menus;
    const SkirrowMatchKind kind = arena.match.kind;
    const bool oneSided = kind == SkirrowMatchKind::PlayerVersusComputer || kind == SkirrowMatchKind::Practice ||
                          kind == SkirrowMatchKind::ComputerVersusComputer;
    if (oneSided) {
        // Port 0 drives both sides in turn: `done` 0 runs menu 5, 1 runs menu 6, and 3 asks for
        // the bout on the frame after the second choice. The current menu stays 5 throughout.
        if (chooser.done == 0) {
            menus.side2Active = false;
            menuInput(arena, 5, 0);
        } else if (chooser.done == 1) {
            menus.side2Active = true;
            menuInput(arena, 6, 0);
        } else if (chooser.done == 3) {
            arena.requests.boutAfterPresentation = 1;
        }
        const bool both = kind == SkirrowMatchKind::ComputerVersusComputer;
        arena.match.computerControlled = {both, true};
    } else if (kind == SkirrowMatchKind::PlayerVersusPlayer) {
        menus.side2Active = true;
        // Back leads to menu 4 while the side is still choosing and to 5 once it has chosen, which
        // keeps the chooser open. With `done` at 1 the targets are 5 and 4.
        menus.backTargets[5] = static_cast<u8>(4 + (chooser.done & 1));
        menus.backTargets[6] = static_cast<u8>(4 + (chooser.done >> 1 & 1));
        menuInput(arena, 5, 0);
        menuInput(arena, 6, 1);
        // Tested after both inputs, so the bout is asked for in the frame of the second choice.
        if (chooser.done == 3)
            arena.requests.boutAfterPresentation = 1;
        arena.match.computerControlled = {false, false};
    }
    menus.nameHighlight[0] = !isDone(chooser, 0) && menus.cursors[5] == 0;
    menus.nameHighlight[1] = !isDone(chooser, 1) && menus.cursors[6] == 0 && menus.side2Active;
    // Needs computerControlled as set above, since a computer's side has no vibration row.
    writeVibration(arena, 0, true);
    writeVibration(arena, 1, menus.side2Active);
    drawSkirrowGearCarousel(arena);
}

void writeSkirrowMatchValues(SkirrowArena& arena, const SkirrowMenuLayout& layout, s32 selectedRow)
{
    SkirrowText& text = arena.text;
    const SkirrowWords& words = arena.data.program.words;
    const u32 parity = arena.frameCounter & 1;
    text.x = static_cast<s16>(layout.boxX + layout.boxWidth - 10);
    text.y = layout.textY;
    // Four empty lines bring the text down past the three match rows and the gap, so the values
    // stand beside items 4 to 6 of menu 4.
    for (s32 row = 0; row < 4; ++row)
        text.writeRight("", parity);
    const std::string wins =
        arena.match.winsNeeded == 0 ? words.text(SkirrowWord::Hash) : std::to_string(arena.match.winsNeeded);
    const std::string& level =
        words.text(static_cast<s32>(SkirrowWord::FirstLevel) + std::min<s32>(arena.match.computerLevel, 2));
    const std::string& band = words.text(arena.match.rubberBand ? SkirrowWord::On : SkirrowWord::Off);
    // The views borrow their characters, so `wins` must be a named string that lives until the
    // loop ends.
    const std::array<std::string_view, 3> values{wins, level, band};
    for (s32 row = 4; row < 7; ++row) {
        text.setHighlight(row == selectedRow, arena.frameCounter);
        text.writeRight(values[static_cast<size_t>(row - 4)], parity);
    }
    text.setColour(255, 255, 255);
}

void startSkirrowTutorialMatch(SkirrowArena& arena)
{
    arena.requests.boutAfterPresentation = 1;
    startTutorial(arena);
    // The lesson takes gears 0 and 1, whatever the two cursors stand on.
    arena.chooser.requested = {0, 1};
}

} // namespace corvath
