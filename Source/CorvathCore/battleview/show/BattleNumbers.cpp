// The number popups, their echoes and the running total.
#include "battleview/show/BattleNumbers.h"

#include "battle/actions/PerformanceRecord.h"
#include "graphics/sprite/SpriteEngine.h"

#include <algorithm>

namespace corvath {

namespace {

// Added to a popup's 16.16 position, so 12 whole units for each run of its first phase.
constexpr s32 kDrift = 12 << 16;
constexpr s32 kMissFrames = 64;
constexpr u8 kSemiTransparentCode = 2;
constexpr s16 kEchoGrowth = 816;
constexpr u8 kKindWithMark = 1, kKindPurple = 3, kKindMiss = 4, kKindTen = 10, kKindBlue = 11;
// Written over a slot's amount once its number was handed on; a real amount of 65535 would read
// the same.
constexpr u16 kConsumed = 0xFFFF;

// The subtraction is done in int and clamped before narrowing, so 4 lowered by 8 gives 0 instead
// of wrapping to 252.
u8 lowerBy(u8 value, s32 step)
{
    return static_cast<u8>(std::max(value - step, 0));
}

} // namespace

std::vector<s32> numberCharacterFrames(s32 number)
{
    std::vector<s32> frames;
    // Judged before the sign is dropped, so a negative number counts as small and keeps at most
    // six digits: -1234567 gives a minus and 234567, while 12345678 keeps seven digits, 2345678.
    const bool small = number < 65536;
    if (number < 0) {
        frames.push_back(NumberFrame::Minus);
        number = -number;
    }
    u32 value = static_cast<u32>(number) % (small ? 1'000'000u : 10'000'000u);
    u32 power = 1;
    // Finds the highest digit's power: for 305, value / 10 is 30, so power stops at 100 and the
    // frames are 117, 114 and 119. For 0 it stays 1, which still yields one digit.
    while (power <= value / 10)
        power *= 10;
    for (; power > 0; power /= 10) {
        frames.push_back(NumberFrame::FirstDigit + static_cast<s32>(value / power));
        value %= power;
    }
    return frames;
}

NumberColour numberColourOf(u8 kind)
{
    switch (kind) {
    case 2: return {0, 128, 0, 0x2C};
    case kKindPurple: return {128, 0, 128, 0x2C};
    case 5: return {128, 0, 0, 0x2C};
    case kKindBlue: return {0, 0, 128, 0x2C};
    default: return {};
    }
}

// The code byte is left at its default here; followTotal and spawnEcho each put their own in
// afterwards.
NumberColour totalColourOf(u8 kind)
{
    switch (kind) {
    case 2: return {0, 128, 0};
    case kKindPurple: return {128, 0, 128};
    case kKindBlue: return {0, 0, 128};
    default: return {};
    }
}

// Every task keeps a pointer back to this object, which must therefore stay at the address where
// it was built.
BattleNumbers::BattleNumbers()
{
    for (NumberPopup& popup : popups)
        popup.numbers = this;
    for (NumberEcho& echo : echoes)
        echo.numbers = this;
    total.numbers = this;
}

void BattleNumbers::reserveCells()
{
    for (NumberPopup& popup : popups)
        popup.cells.reserve(16);
    for (NumberEcho& echo : echoes)
        echo.cells.reserve(16);
    total.cells.reserve(16);
    total.labelCells.reserve(16);
}

void BattleNumbers::stopTotal()
{
    if (engine && engine->hasTask(total))
        engine->removeTask(total);
    total.active = false;
}

// The total's own run does nothing and so never ends it; counted in, it would keep this above zero
// until stopTotal.
s32 BattleNumbers::ownPending() const
{
    return engine ? engine->markedTasks - (engine->hasTask(total) ? 1 : 0) : 0;
}

bool BattleNumbers::composeFrame(s32 frame, s32 x, s32 y, std::vector<SpriteCell>& cells)
{
    // The first failure latches: every later call returns false without asking the sheet, for
    // popups, echoes and the total alike.
    if (outOfFrames)
        return false;
    if (!hudSheet || !hudSheet->composeFrame(frame, x, y, cells))
        outOfFrames = true;
    return !outOfFrames;
}

// On failure the characters composed so far stay in the cells.
bool BattleNumbers::composeCharacters(s32 number, s32 x, s32 y, std::vector<SpriteCell>& cells)
{
    for (const s32 frame : numberCharacterFrames(number)) {
        if (!composeFrame(frame, x, y, cells))
            return false;
        x += kNumberCharacterSpacing;
    }
    return true;
}

void BattleNumbers::endTask(NumberTask& task)
{
    task.active = false;
    if (engine)
        engine->removeTask(task);
}

void BattleNumbers::showNumber(SpriteObject& object, s32 number, u8 kind)
{
    if (!enabled || !engine)
        return;
    if (!total.active && totalHeld == 0) {
        total.active = true;
        engine->addTask(total, nullptr);
        total.labelX = 144, total.labelY = 42;
        total.cells.clear();
        // Makes followTotal take even a total of 0 as a change, so the first one is drawn.
        lastTotalShown = -1;
    }
    if (clearedByte)
        *clearedByte = 0;
    // An object shows one popup at a time. The old one ends before the search below, so its entry
    // can be taken again even when all the others are busy.
    for (NumberPopup& shown : popups) {
        if (shown.active && shown.object == &object)
            endTask(shown);
    }
    const auto free = std::ranges::find(popups, false, &NumberPopup::active);
    if (free == popups.end()) {
        outOfFrames = true;
        return;
    }
    NumberPopup& popup = *free;
    popup.active = true;
    // Popups and echoes draw from the same counter, kept to 24 bits: after 0xFFFFFF comes 0.
    popup.serial = serialCounter++ & 0xFFFFFF;
    popup.object = &object;
    popup.phase = 0;
    popup.timer = 8;
    popup.x = object.x, popup.y = object.y, popup.z = object.z;
    popup.scales = {8192, 8192, 8192};
    popup.colour = {};
    popup.angles = {};
    popup.cells.clear();
    popup.side = object.mirroredByDirection();
    engine->addTask(popup, nullptr);

    // A miss has no digits and skips the drifting phases; phase 3 is the default case of run. The
    // code byte 0x2D becomes 0x2E.
    if (kind == kKindMiss) {
        popup.phase = 3;
        popup.timer = kMissFrames;
        popup.colour.code = static_cast<u8>((popup.colour.code & ~3) | kSemiTransparentCode);
        composeFrame(NumberFrame::Miss, -20, -16, popup.cells);
        return;
    }
    popup.colour = numberColourOf(kind);
    const s32 count = static_cast<s32>(numberCharacterFrames(number).size());
    s32 x = numberStartX(count);
    // These marks share the digits' row, so the digits move 32 to the right: with three digits the
    // mark is at -12 and they stand at 20, 30 and 40. The marks below sit 16 lower and need no
    // shift.
    if (kind == kKindWithMark || kind == kKindPurple) {
        composeFrame(NumberFrame::KindOneMark, x, -16, popup.cells);
        x += 32;
    } else if (kind == kKindTen || kind == kKindBlue) {
        composeFrame(kind == kKindTen ? NumberFrame::KindTenMark : NumberFrame::KindElevenMark, x, 0, popup.cells);
    }
    composeCharacters(number, x, -16, popup.cells);
}

// Each running popup calls this, but the first call after a change stores the value and the rest
// return early, so a change makes one echo. With no popup running, the total's digits stay as they
// are.
void BattleNumbers::followTotal()
{
    if (!total.active || totalHeld != 0 || totalValue == lastTotalShown)
        return;
    lastTotalShown = totalValue;
    spawnEcho(totalValue);
    total.cells.clear();
    total.colour = totalColourOf(totalKind);
    total.colour.code = 0x2C;
    total.scales = {8192, 8192, 8192};
    const s32 count = static_cast<s32>(numberCharacterFrames(totalValue).size());
    composeCharacters(totalValue, numberStartX(count), -8, total.cells);
}

void BattleNumbers::spawnEcho(s32 value)
{
    const auto free = std::ranges::find(echoes, false, &NumberEcho::active);
    if (free == echoes.end()) {
        outOfFrames = true;
        return;
    }
    NumberEcho& echo = *free;
    echo.active = true;
    echo.serial = serialCounter++ & 0xFFFFFF;
    engine->addTask(echo, nullptr);
    u32 seed = randomSeed ? *randomSeed : 0;
    // Without a shared seed the draw is always 12345, whose bits 16 and 17 are clear, so the turn
    // is 16.
    seed = seed * 1103515245u + 12345u;
    if (randomSeed)
        *randomSeed = seed;
    // Bits 16 and 17 of the new seed itself, not of the 15-bit draw, choose the turn: 16, 8, 6 or -8 a frame.
    const s32 k = static_cast<s32>(seed >> 13) & 24;
    // The shift leaves the two bits worth 8 and 16: k of 0, 8, 16 and 24 gives 16, 8, 6 and -8.
    echo.rotationStep = k == 16 ? 6 : 16 - k;
    echo.life = 32;
    echo.angles = {};
    echo.scales = {8192, 8192, 8192};
    echo.colour = totalColourOf(totalKind);
    echo.colour.code = 0x2E;
    echo.cells.clear();
    const s32 count = static_cast<s32>(numberCharacterFrames(value).size());
    composeCharacters(value, numberStartX(count), -8, echo.cells);
    for (SpriteCell& cell : echo.cells) {
        cell.width = static_cast<u8>(cell.width - 1);
        cell.height = static_cast<u8>(cell.height - 1);
    }
}

void NumberPopup::run()
{
    numbers->followTotal();
    // The phases test the value before the decrement, so a timer of 8 lasts nine runs, 108 units
    // of drift, and one of 16 lasts seventeen.
    const s32 before = timer--;
    switch (phase) {
    case 0:
        x += side ? kDrift : -kDrift;
        if (before == 0)
            timer = 16, phase = 1;
        return;
    case 1:
        if (before == 0) {
            timer = 16, phase = 2;
            colour.code = static_cast<u8>((colour.code & ~3) | kSemiTransparentCode);
        }
        return;
    case 2: {
        // The old red drives the whole fade: green and blue are both set from it, whatever they
        // held. From 128, red is 8 after 15 runs and the sixteenth ends the popup, before the
        // timer does.
        const u8 red = colour.red;
        colour.red = lowerBy(red, 8);
        colour.green = colour.blue = lowerBy(red, 16);
        if (before == 0 || red < 9)
            numbers->endTask(*this);
        return;
    }
    default:
        // No clamp is needed for the 128 a miss starts with: 64 runs bring it to 0, and the next
        // one, which would wrap, ends the task.
        colour.red = static_cast<u8>(colour.red - 2);
        colour.green = static_cast<u8>(colour.green - 2);
        colour.blue = static_cast<u8>(colour.blue - 2);
        if (before == 0)
            numbers->endTask(*this);
        return;
    }
}

void NumberEcho::run()
{
    angles[0] = static_cast<s16>(angles[0] + rotationStep);
    angles[1] = static_cast<s16>(angles[1] + rotationStep);
    for (s16& scale : scales)
        scale = static_cast<s16>(scale + kEchoGrowth);
    colour.red = lowerBy(colour.red, 4);
    colour.green = lowerBy(colour.green, 4);
    colour.blue = lowerBy(colour.blue, 4);
    // Ends on the 32nd run, the same one that brings a colour of 128 down to 0 in steps of 4.
    if (life-- == 1)
        numbers->endTask(*this);
}

void BattleNumbers::showSlotNumber(PerformanceRecord& record, u32 slot, SpriteObject* object)
{
    if (slot >= record.amounts.size() || !object)
        return;
    // The popup takes the slot's outcome as its kind, and the total the kind of what it shows so far.
    if (record.outcomes[slot] == ActionOutcome::Untouched || record.amounts[slot] == kConsumed)
        return;
    const bool wide = record.wholeAmountsFlag != 0;
    const s32 number = wide ? static_cast<s32>(record.wholeAmounts[slot]) : record.amounts[slot];
    // Set before the popup is made, since followTotal reads both the value and its kind when a
    // popup next runs.
    totalValue = wide ? static_cast<s32>(record.shownWholeAmounts[slot]) : record.shownAmounts[slot];
    totalKind = static_cast<u8>(wide ? record.shownWholeKinds[slot] : record.shownKinds[slot]);
    showNumber(*object, number, static_cast<u8>(record.outcomes[slot]));
    // Marks the slot in the narrow table even when the number came from the wide one, because the
    // test above looks only there; a second call for this slot then shows nothing.
    record.amounts[slot] = kConsumed;
}

// Slots are taken in ascending order, so the excepted sprite still shows its number if its slot
// comes before the countering one. Skipped, its amount stays unconsumed.
void BattleNumbers::showAllSlotNumbers(PerformanceRecord& record, const std::array<SpriteObject*, 11>& objects,
                                       const SpriteObject* excepted)
{
    bool sparing = false;
    for (u32 slot = 0; slot < objects.size(); ++slot) {
        SpriteObject* object = objects[slot];
        // Comes before the outcome is read, so a counter in a slot without a sprite spares nobody.
        if (!object)
            continue;
        // Once a counter is met, the actor that was countered shows nothing more.
        sparing = sparing || record.outcomes[slot] == ActionOutcome::Countered;
        if (sparing && object == excepted)
            continue;
        showSlotNumber(record, slot, object);
    }
}

} // namespace corvath
