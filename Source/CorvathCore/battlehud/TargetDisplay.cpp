// The target display of a member's turn in a gear: the turn's numbers and marks at the right edge, the slot's value
// pair at the bottom left, and a reticle that drifts over the screen with its readouts and a row of random digits.
#include "battlehud/BattleHud.h"
#include "battlehud/TurnReadings.h"
#include "battlehud/resources/HudResources.h"

namespace corvath {

namespace {

constexpr s32 kScale = 4096;
constexpr s16 kCentreX = 160, kCentreY = 100;
constexpr u8 kAdditive = 1, kSubtractive = 2;
/// The character who never counts as in a gear gets no target display.
constexpr u8 kNeverInGear = 7;
constexpr u8 kBlank = 255;
constexpr u8 kFirstSubstitutedDigit = 131;
constexpr int kFirstNumberDigit = 146;
constexpr u8 kBoosterState = 4;
constexpr u16 kBlinkShown = 14, kBlinkLast = 20;
constexpr u32 kReticleKeys = 0x70000000, kReticleLineKeys = 0x80000000;

namespace Group {
// These numbers index both targetDisplayGroupStarts and target.groups, so a group cannot be moved
// or inserted without changing the starts as well.
constexpr s32 Frame168 = 0, ReadoutX = 1, Reticle = 2, ReticleLines = 3, PanelsA = 4, PanelsB = 5, ReadoutY = 6,
              MarkA = 7, Empty = 8, MarkB = 9, MarkBShadow = 10, Digits = 11, StatusMarks = 12, Number1 = 13,
              Number2 = 14, Number3 = 15, Number4 = 16, FirstValue = 17, SecondValue = 18;
} // namespace Group

s32 groupCapacity(s32 group)
{
    const size_t g = static_cast<size_t>(group);
    // The last group has no next start and ends at kRoom: SecondValue gets 273 - 268 = 5 pairs,
    // while Digits gets 246 - 226 = 20.
    const s32 end = g + 1 < targetDisplayGroupStarts.size() ? targetDisplayGroupStarts[g + 1] : TargetDisplay::kRoom;
    return end - targetDisplayGroupStarts[g];
}

/// The five status marks, from bit 15 down.
constexpr std::array<u16, 5> kStatusBits{0x8000, 0x4000, 0x2000, 0x1000, 0x0800};
constexpr int kFirstStatusFrame = 196;

/// Semi-transparent and modulated by a neutral colour: `mode` 1 adds the texels, 2 subtracts them.
void blendPiece(GpuPrimitive& piece, u8 mode)
{
    piece.command = gpu::kTexturedQuad | gpu::kSemiTransparent;
    piece.setColour(kNeutralColour);
    // Bits 5 and 6 of the texture page select the blend, so the old ones are cleared first;
    // subtracting puts 2 << 5 = 0x40 there.
    piece.texturePage = static_cast<u16>((piece.texturePage & ~0x60) | mode << 5);
}

} // namespace

std::span<HudPrimPair> BattleHud::targetGroupPairs(s32 group)
{
    return std::span(target.targetDisplayPairs)
        .subspan(static_cast<size_t>(targetDisplayGroupStarts[static_cast<size_t>(group)]),
                 static_cast<size_t>(groupCapacity(group)));
}

// Appends the frame's pieces after those the group already holds. The count is not cleared here,
// so a caller that lays a group out afresh sets it to zero first, or the new pieces pile up behind
// the old ones. The parity is kept per group, so a group has to be filled within one parity.
void BattleHud::addToTargetGroup(s32 group, int frame, s16 x, s16 y)
{
    TargetGroup& record = target.groups[static_cast<size_t>(group)];
    record.count += composeSheetFrame(frame, targetGroupPairs(group), groupCapacity(group), record.count, x, y, kScale);
    record.parity = parity;
}

// Works on the pieces laid out so far in the current parity, so it has to follow the
// addToTargetGroup calls it is meant for. One mode covers the whole group, which is why added and
// subtracted frames are kept in separate groups.
void BattleHud::blendTargetGroup(s32 group, u8 mode)
{
    if (fault != HudFault::None)
        return;
    const std::span<HudPrimPair> pairs = targetGroupPairs(group);
    const s32 used = std::min<s32>(target.groups[static_cast<size_t>(group)].count, std::ssize(pairs));
    for (s32 i = 0; i < used; ++i)
        blendPiece(pairs[static_cast<size_t>(i)][parity], mode);
}

// Empties the combo row and the target display together and recentres the reticle.
// showFighterValues faults until the ready mark set here is up.
void BattleHud::resetTurnPanels()
{
    for (HudPrimPair& pair : comboRow.comboNameQuads)
        pair.reset();
    for (HudPrimPair& pair : comboRow.comboIcons)
        pair.reset();
    for (HudPrimPair& pair : comboRow.comboValueQuads)
        pair.reset();
    comboRow.nameCount = comboRow.iconCount = comboRow.valueCount = 0;
    comboRow.nameParity = comboRow.iconParity = comboRow.valueParity = 0;
    for (HudPrimPair& pair : target.targetDisplayPairs)
        pair.reset();
    target.groups = {};
    target.blinkCounter = 0;
    target.reticle.x = kCentreX;
    target.reticle.y = kCentreY;
    comboRow.turnPanelsReady = 1;
}

void BattleHud::prepareTurnDisplay(u8 slot)
{
    if (slot >= kHudPanelCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    const TurnValues turn = turnValuesOf(*kernel);
    std::array<u8, 28>& substitution = frameSubstitutions[slot].bytes;
    for (size_t k = 0; k < 3; ++k) {
        const u8 v = static_cast<u8>(turn.comboValues[k]);
        // Three entries out of every four bytes from 16 on: combo value 1 owns bytes 20 to 22, and
        // byte 23 is not written.
        const std::span<u8> entries = std::span(substitution).subspan(16 + 4 * k, 3);
        std::ranges::fill(entries, kBlank);
        const std::array<u8, 3> digits{static_cast<u8>(v / 100), static_cast<u8>(v / 10 % 10), static_cast<u8>(v % 10)};
        // Digits are packed to the left without leading zeros: 45 starts at the tens and gives
        // 135, 136, 255, while 0 still gives one digit, 131, 255, 255.
        const size_t first = v >= 100 ? 0 : v >= 10 ? 1 : 2;
        for (size_t d = first; d < 3; ++d)
            entries[d - first] = static_cast<u8>(kFirstSubstitutedDigit + digits[d]);
    }
    // The reset comes before the gear check, so showFighterValues finds the panels ready even for
    // the character who gets no target display.
    resetTurnPanels();
    if (kernel->party.characters[slot] != kNeverInGear)
        buildTargetDisplay();
}

// Relies on resetTurnPanels having emptied the groups just before: the panels, Frame168 and
// numbers 1, 3 and 4 are appended without clearing their counts, so a second call without a reset
// would add them twice.
void BattleHud::buildTargetDisplay()
{
    const TurnValues turn = turnValuesOf(*kernel);
    const std::array<u8, 4>& panels = resources->hudTables.turnPanelFrames;
    addToTargetGroup(Group::PanelsA, panels[0], kCentreX, kCentreY);
    addToTargetGroup(Group::PanelsA, panels[1], kCentreX, kCentreY);
    blendTargetGroup(Group::PanelsA, kAdditive);
    addToTargetGroup(Group::Frame168, 168, kCentreX, kCentreY);
    blendTargetGroup(Group::Frame168, kAdditive);
    addToTargetGroup(Group::PanelsB, panels[2], kCentreX, kCentreY);
    addToTargetGroup(Group::PanelsB, panels[3], kCentreX, kCentreY);
    blendTargetGroup(Group::PanelsB, kSubtractive);

    target.groups[Group::StatusMarks].count = 0;
    // Marks that are set close up without gaps: with bits 15 and 13 alone, frame 196 goes to y 110
    // and frame 198 to y 120.
    s16 y = 110;
    for (size_t mark = 0; mark < kStatusBits.size(); ++mark) {
        if ((turn.statusWord & kStatusBits[mark]) == 0)
            continue;
        addToTargetGroup(Group::StatusMarks, kFirstStatusFrame + static_cast<int>(mark), 224, y);
        y = static_cast<s16>(y + 10);
    }
    target.groups[Group::StatusMarks].parity = parity;
    target.blinkCounter = 0;

    target.groups[Group::MarkA].count = 0;
    addToTargetGroup(Group::MarkA, 160 + turn.flagA, kCentreX, kCentreY);
    blendTargetGroup(Group::MarkA, kAdditive);
    target.groups[Group::MarkB].count = 0;
    addToTargetGroup(Group::MarkB, (163 + turn.stateB) % 256, kCentreX, kCentreY);
    blendTargetGroup(Group::MarkB, kAdditive);
    target.groups[Group::MarkBShadow].count = 0;
    addToTargetGroup(Group::MarkBShadow, (219 + turn.stateB) % 256, kCentreX, kCentreY);
    blendTargetGroup(Group::MarkBShadow, kSubtractive);

    layoutNumber(Group::Number1, turn.number1, 4, 282, 70, 6, true);
    blendTargetGroup(Group::Number1, kAdditive);
    // While the booster runs, frame 162 takes the place of the chance and its unit mark. Otherwise
    // the mark follows the last digit: 45 has two digits, so it goes to x 282 + 6 * 2 = 294.
    if (turn.stateB < kBoosterState) {
        const s32 n = layoutNumber(Group::Number2, turn.number2, 7, 282, 78, 6, true);
        addToTargetGroup(Group::Number2, 157, static_cast<s16>(282 + 6 * n), 78);
    } else {
        target.groups[Group::Number2].count = 0;
        addToTargetGroup(Group::Number2, 162, 282, 78);
    }
    blendTargetGroup(Group::Number2, kAdditive);
    const s32 n = layoutNumber(Group::Number3, turn.number3, 6, 282, 86, 6, true);
    addToTargetGroup(Group::Number3, 157, static_cast<s16>(282 + 6 * n), 86);
    blendTargetGroup(Group::Number3, kAdditive);
    layoutNumber(Group::Number4, turn.number4, 7, 282, 94, 6, true);
    blendTargetGroup(Group::Number4, kAdditive);
}

// Splits the value into nine decimal places, 0 the hundred millions and 8 the units, and lays out
// those from firstPlace on. Higher places are dropped without a fault: 12345 from place 5 shows
// 2345. With packed, skipped leading zeros take no room; without it they keep their columns. For
// 305 from place 5 at x 32 with step 8, the digits go to 32, 40 and 48 packed, or 40, 48 and 56
// otherwise. Returns the number of digits laid out, for placing what follows them.
s32 BattleHud::layoutNumber(s32 group, u32 value, s32 firstPlace, s16 x, s16 y, u16 step, bool packed)
{
    if (firstPlace < 0 || firstPlace > 8)
        return 0;
    constexpr s32 kPlaces = 9;
    std::array<s32, kPlaces> digits{};
    u32 rest = value;
    for (s32 place = kPlaces - 1; place >= 0; --place) {
        digits[static_cast<size_t>(place)] = static_cast<s32>(rest % 10);
        rest /= 10;
    }
    s32 leading = 0;
    // Stopping at the units makes 0 show as a single digit.
    while (leading < kPlaces - 1 && digits[static_cast<size_t>(leading)] == 0)
        ++leading;
    s32 laidOut = 0;
    s32 at = x;
    for (s32 place = firstPlace; place < kPlaces; ++place) {
        const bool shown = place >= leading;
        if (shown) {
            addToTargetGroup(group, kFirstNumberDigit + digits[static_cast<size_t>(place)], static_cast<s16>(at), y);
            ++laidOut;
        }
        if (shown || !packed)
            at += step;
    }
    return laidOut;
}

// Can be repeated during a turn, since both groups are emptied before they are laid out. The fuel
// is aligned to the right in four columns at x 32 to 56, before the mark at 65, and the maximum
// starts at 72.
void BattleHud::showFighterValues(u8 slot)
{
    if (comboRow.turnPanelsReady == 0) {
        setFault(HudFault::TurnPanelsNotReady);
        return;
    }
    if (slot >= kHudPanelCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    const Combatant& member = kernel->combatants[slot];
    target.groups[Group::FirstValue].count = 0;
    layoutNumber(Group::FirstValue, member.fuel, 5, 32, 204, 8, false);
    target.groups[Group::SecondValue].count = 0;
    layoutNumber(Group::SecondValue, member.maxFuel, 5, 72, 204, 8, true);
    addToTargetGroup(Group::SecondValue, 156, 65, 204);
}

void BattleHud::stepTargetDisplay()
{
    if (target.targetShown != 1)
        return;
    if (!kernel->links.randomSeed) {
        setFault(HudFault::OutOfRange);
        return;
    }
    HudReticle& reticle = target.reticle;
    const bool moved = reticle.step(*kernel->links.randomSeed);
    for (const s32 group : {Group::Reticle, Group::ReadoutX, Group::ReticleLines, Group::ReadoutY})
        target.groups[static_cast<size_t>(group)].count = 0;
    addToTargetGroup(Group::Reticle, 185, reticle.x, reticle.y);
    // The low four bits of the coordinate pick one of 16 frames: x 160 gives 169, x 165 gives 174.
    addToTargetGroup(Group::ReadoutX, 169 + (reticle.x & 15), kCentreX, kCentreY);
    blendTargetGroup(Group::ReadoutX, kAdditive);
    addToTargetGroup(Group::ReticleLines, 130, reticle.x, reticle.y);
    addToTargetGroup(Group::ReadoutY, 201 + (reticle.y & 15), reticle.x, reticle.y);
    blendTargetGroup(Group::ReadoutY, kSubtractive);
    blendTargetGroup(Group::Reticle, kAdditive);
    blendTargetGroup(Group::ReticleLines, kAdditive);
    // Without a move the digits keep their old layout, and with it the parity stored at that time,
    // which emitTargetDisplay uses to find the pieces.
    if (!moved)
        return;
    const std::span<HudPrimPair> pairs = targetGroupPairs(Group::Digits);
    const s32 room = groupCapacity(Group::Digits);
    for (s32 i = 0; i < room; ++i) {
        const s16 x = static_cast<s16>(130 + 6 * (i % 10));
        const s16 y = i < 10 ? 10 : 199;
        // The index is passed as the used count, so digit i goes to pair i, the one blended below.
        // The group's own count is left alone, which is why emitTargetDisplay emits the whole
        // capacity.
        composeSheetFrame(186 + reticle.digits[static_cast<size_t>(i)], pairs, room, i, x, y, kScale);
        if (fault == HudFault::None)
            blendPiece(pairs[static_cast<size_t>(i)][parity], kAdditive);
    }
    target.groups[Group::Digits].parity = parity;
}

void BattleHud::emitTargetDisplay()
{
    // A group is read in the parity it was last laid out with, which can differ from the current
    // one when it has not been laid out since.
    const auto emit = [&](s32 group, s32 count, u32 keyBase = 0) {
        emitPrimitiveRun(targetGroupPairs(group), groupCapacity(group), count,
                         target.groups[static_cast<size_t>(group)].parity, keyBase);
    };
    const auto emitGroup = [&](s32 group, u32 keyBase = 0) {
        emit(group, target.groups[static_cast<size_t>(group)].count, keyBase);
    };
    // targetDetailShown governs these four groups by itself, even while targetShown is off.
    if (target.targetDetailShown == 1)
        for (const s32 group : {Group::MarkB, Group::FirstValue, Group::SecondValue, Group::MarkBShadow})
            emitGroup(group);
    if (target.targetShown != 1)
        return;
    emit(Group::Digits, groupCapacity(Group::Digits));
    emitGroup(Group::Frame168);
    emitGroup(Group::PanelsA);
    // The marks blink over 21 calls: shown while the counter is 1 to 14, hidden from 15 to 21,
    // where it returns to 0. The counter stands still while the target is not shown.
    ++target.blinkCounter;
    if (target.blinkCounter <= kBlinkShown)
        emitGroup(Group::StatusMarks);
    if (target.blinkCounter > kBlinkLast)
        target.blinkCounter = 0;
    for (const s32 group : {Group::MarkA, Group::Empty, Group::Number1, Group::Number2, Group::Number3, Group::Number4,
                            Group::PanelsB, Group::ReadoutY, Group::ReadoutX})
        emitGroup(group);
    emitGroup(Group::Reticle, kReticleKeys);
    emitGroup(Group::ReticleLines, kReticleLineKeys);
}

} // namespace corvath
