/*
 * Builds the drawing pieces of the party members' status panels and of the box, bar and pips
 * prepared beside them. preparePanelPieces has to run first: it reads the sheet record that
 * prepareHighlightBox reuses, and it marks three slots as changed so that refreshPanelNumbers lays
 * out their figures. That refresh goes slot by slot from the kernel's change bytes to digits, and
 * from digits to sheet frames placed by tables in the HUD resources. Laid-out frames go into the
 * half of each pair that the current parity picks, and the panel keeps that parity, because
 * figures may stand unchanged for many frames.
 */
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/PanelReadings.h"
#include "battlehud/resources/HudResources.h"

namespace corvath {

namespace {

constexpr s32 kPanelSpacing = 96;
constexpr s32 kHalfSize = 2048, kFullSize = 4096;
constexpr int kLabelFrame = 82, kSecondLabelFrame = 83, kFaceFrame = 97, kTagFrame = 144, kSecondTagFrame = 145;
constexpr int kPaletteFrame = 92;
constexpr int kDigitFrame = 103, kSeparatorFrame = 113, kSmallDigitFrame = 131;
constexpr s16 kHitPointY = 16, kLowerFigureY = 37;
constexpr Rgb kLowColour{128, 128, 0}, kCriticalColour{128, 0, 0};
constexpr Rgb kShadeBottom = Rgb::grey(79);
constexpr u8 kNoDigit = PanelDigits::kNoDigit;

/// Page x / 64, and page y's bits 8 and 9 at bits 4 and 11.
u32 pagePlace(const TextureRecord& record)
{
    // A texture at x 960, y 256 gives 15 | 16 = 31; at y 512 the row moves to bit 11 and gives 15
    // | 0x800.
    const u32 y = static_cast<u32>(record.textureY);
    return (static_cast<u32>(record.textureX >> 6) & 15) | ((y >> 8 & 1) << 4) | ((y >> 9 & 1) << 11);
}

/// Hundreds, tens and units, the leading zeros of a value below 100 left out.
std::array<u8, 3> threeDigits(s32 value)
{
    // Expects 0 to 999, since the hundreds are not reduced to one digit. A zero is blanked only
    // while nothing stands before it: 7 gives {255, 255, 7}, 70 gives {255, 7, 0} and 205 gives
    // {2, 0, 5}.
    const u8 hundreds = value / 100 == 0 ? kNoDigit : static_cast<u8>(value / 100);
    const s32 rest = value % 100;
    const u8 tens = hundreds == kNoDigit && rest < 10 ? kNoDigit : static_cast<u8>(rest / 10);
    return {hundreds, tens, static_cast<u8>(value % 10)};
}

std::array<u8, 5> gearDigits(s32 value)
{
    // The initialiser sets only the first place to kNoDigit; the other four start at 0 and are
    // filled by the loop below.
    std::array<u8, 5> digits{kNoDigit};
    if (value >= 10000)
        digits[0] = static_cast<u8>(value / 10000);
    const s32 rest = value % 10000;
    for (s32 k = 0, divisor = 1000; k < 4; ++k, divisor /= 10)
        digits[1 + k] = static_cast<u8>(rest / divisor % 10);
    // From 10000 up, zeros belong to the number and stay. Below it the loop blanks leading zeros
    // but stops before the units: 305 becomes {255, 255, 3, 0, 5}, and 0 still shows one figure.
    if (value < 10000)
        for (size_t k = 1; k < 4 && digits[k] == 0; ++k)
            digits[k] = kNoDigit;
    return digits;
}

/// Low and critical figures take their colour over the sheet's own.
void colourFigures(MemberPanel& panel, s32 first, u8 parity, PanelDigits::State state)
{
    if (state == PanelDigits::State::Normal)
        return;
    // The bound keeps the loop inside the array even if the count has run past the room.
    for (s32 k = first; k < std::min(panel.hitPointCount, kHitPointRoom); ++k) {
        GpuPrimitive& piece = panel.hitPoints[k][parity];
        // A raw texture ignores the primitive's colour, so the bit must go before the tint can
        // show.
        piece.command = static_cast<u8>(piece.command & ~gpu::kRawTexture);
        piece.setColour(state == PanelDigits::State::Low ? kLowColour : kCriticalColour);
    }
}

// Both limits round down. With a maximum of 100, up to 12 is Critical, 13 to 25 is Low and 26 is
// Normal. Critical is tested first because its values also meet the test for Low.
PanelDigits::State stateOf(s32 current, s32 maximum)
{
    if (current <= maximum / 8)
        return PanelDigits::State::Critical;
    return current <= maximum / 4 ? PanelDigits::State::Low : PanelDigits::State::Normal;
}

} // namespace

s16 BattleHud::panelOffset(u8 slot) const
{
    // The table is nine entries in a row, which a slot past 2 reads on into the next layout.
    const s32 entry = lastPartyIndex * 3 + slot;
    // With lastPartyIndex 1, slot 3 gives entry 6, which is row 2, column 0. Past entry 8 there is
    // no row left to read.
    if (entry > 8)
        return 0;
    return static_cast<s16>(resources->hudTables.panelX[entry / 3][entry % 3]);
}

void BattleHud::preparePanelPieces()
{
    kernel->turn.affectedCopy = {1, 1, 1};
    frame92Record = textureRecordOf(*sheet, kPaletteFrame);
    // A CLUT word holds the row from bit 6 up and the column in steps of 16 below it, so taking 64
    // off moves one row up. The four words below are thus the rows 1 above, 0, 3 above and 2 above
    // that of frame 92.
    const u16 clut = static_cast<u16>((frame92Record.clutY << 6) | ((frame92Record.clutX >> 4) & 63));
    cycledClutWords = {static_cast<u16>(clut - 64), clut, static_cast<u16>(clut - 192), static_cast<u16>(clut - 128)};
    const u16 page = static_cast<u16>(((frame92Record.depth << 7) & 0x180) | pagePlace(frame92Record));

    // Both halves are filled, so these fixed settings hold under either parity. Corners 0 and 1
    // are the upper edge, 2 and 3 the lower.
    const auto prepareGradient = [&](HudPrimPair& bar) {
        for (GpuPrimitive& half : bar.halves) {
            half.command = gpu::kPolygon | gpu::kQuad | gpu::kTextured | gpu::kGouraud;
            half.vertices[0].colour = half.vertices[1].colour = kNeutralColour;
            half.vertices[2].colour = half.vertices[3].colour = Rgb{};
            half.texturePage = page;
        }
    };
    for (MemberPanel& panel : memberPanels) {
        prepareGradient(panel.gradientBar);
        for (GpuPrimitive& half : panel.shadeBar.halves) {
            half.command = gpu::kPolygon | gpu::kQuad | gpu::kGouraud;
            half.vertices[2].colour = half.vertices[3].colour = kShadeBottom;
        }
    }
    prepareGradient(cornerBar);
    for (HudPrimPair& pip : pips) {
        for (GpuPrimitive& half : pip.halves) {
            half.command = gpu::kLine;
            half.lineCount = 2;
            half.setColour({255, 255, 255});
        }
    }
}

// Adds to labelCount without clearing it, so the panels must come here with that count at zero;
// the tag counts are overwritten instead.
void BattleHud::buildPanelLabels()
{
    for (u8 s = 0; s < kHudPanelCount; ++s) {
        if (kernel->places[s].id == kNoEnemy)
            continue;
        MemberPanel& panel = memberPanels[s];
        const s16 x = static_cast<s16>(panelOffset(s) + kPanelSpacing * s);
        panel.labelCount += composeSheetFrame(kLabelFrame, panel.labels, kPanelLabelRoom, panel.labelCount,
                                              static_cast<s16>(x + 68), 36, kHalfSize);
        // Marks where the second frame's pieces begin, so that the dimming below leaves the first
        // frame's alone.
        const s32 dimmedFrom = panel.labelCount;
        panel.labelCount += composeSheetFrame(kSecondLabelFrame, panel.labels, kPanelLabelRoom, panel.labelCount,
                                              static_cast<s16>(x + 68), 36, kHalfSize);
        for (s32 k = dimmedFrom; k < std::min(panel.labelCount, kPanelLabelRoom); ++k) {
            GpuPrimitive& label = panel.labels[k][parity];
            label.command = static_cast<u8>((label.command & ~gpu::kRawTexture) | gpu::kSemiTransparent);
            label.setColour(Rgb::grey(64));
            // Bit 6 is the upper of the two blend-mode bits. With bit 5 clear the mode is 2, which
            // subtracts the piece from what lies behind it.
            label.texturePage |= 0x40;
        }
        composeSheetFrame(kFaceFrame + s, std::span(&panel.slotMark, 1), 1, 0, static_cast<s16>(x + 28), 20, kFullSize);
        panel.tagCount =
            composeSheetFrame(kTagFrame, panel.tags, kPanelTagRoom, 0, static_cast<s16>(x + 56), 39, kFullSize);
        panel.secondTagCount = composeSheetFrame(kSecondTagFrame, panel.secondTags, kPanelSecondTagRoom, 0,
                                                 static_cast<s16>(x + 60), 39, kFullSize);
        panel.labelParity = parity;
    }
    labelParities = {parity, parity};
}

void BattleHud::prepareHighlightBox()
{
    for (u8 half = 0; half < 2; ++half) {
        GpuPrimitive& box = highlightBox[half];
        box.command = gpu::kFlatQuad | gpu::kSemiTransparent;
        box.setColour({255, 255, 255});
        GpuPrimitive& mode = highlightDrawMode[half];
        mode.command = gpu::kDrawMode;
        // A flat quad carries no texture page, so its blend mode has to come from a draw-mode
        // command. The 0x40 selects subtraction here too.
        mode.drawMode = 0xE1000040 | pagePlace(frame92Record);
        mode.textureWindow = 0xE2000000;
    }
    highlightBrightness = 255;
    highlightFalling = 0;
    highlightShown = 0;
}

void BattleHud::refreshPanelNumbers()
{
    for (u8 s = 0; s < kHudPanelCount; ++s) {
        if (kernel->turn.affectedCopy[s] == 0)
            continue;
        MemberPanel& panel = memberPanels[s];
        // The layout methods append at these counts, so they must be zero before each new layout.
        panel.hitPointCount = 0;
        panel.lowerFigureCount = 0;
        // An empty slot keeps its byte, so its counts are cleared again next frame.
        if (kernel->places[s].id == kNoEnemy)
            continue;
        layoutLowerFigure(s);
        const PanelDigits digits = hitPointDigits(s);
        if (inGearFlag(*kernel, s))
            layoutGearHitPoints(s, digits);
        else
            layoutHitPoints(s, digits);
        panel.hitPointParity = parity;
        // Cleared only once the figures are laid out, so a slot is done once per change.
        kernel->turn.affectedCopy[s] = 0;
    }
}

PanelDigits BattleHud::hitPointDigits(u8 slot) const
{
    const Combatant& member = kernel->combatants[slot];
    // Foot hit points are read as signed 16-bit values: a stored 0xFFFF counts as -1 and so as
    // Critical.
    const s32 footHp = static_cast<s16>(member.hp), footMax = static_cast<s16>(member.maxHp);
    const s32 gearHp = static_cast<s32>(member.gearHp), gearMax = static_cast<s32>(member.gearMaxHp);
    const bool inGear = inGearFlag(*kernel, slot);
    PanelDigits digits;
    // Both sets of digits are filled below, but the state follows only the hit points that will be
    // shown.
    digits.state = inGear ? stateOf(gearHp, gearMax) : stateOf(footHp, footMax);
    digits.current = threeDigits(footHp);
    digits.maximum = threeDigits(footMax);
    digits.gear = gearDigits(gearHp);
    return digits;
}

void BattleHud::layoutLowerFigure(u8 slot)
{
    // The choice goes by panel.mode, not by the gear flag that picks the hit point layout, so the
    // mode must be set before a refresh. Any mode but OnFoot reads the fuel.
    MemberPanel& panel = memberPanels[slot];
    // On foot the panel shows the member's saved points; in a gear, the gear's fuel.
    const u32 value = panel.mode == MemberPanelMode::OnFoot ? footFigure(*kernel, slot) : kernel->combatants[slot].fuel;
    const s16 x = static_cast<s16>(panelOffset(slot) + kPanelSpacing * slot);
    const u32 shown = value % 10000;
    // Comparing the whole value with the divisor skips leading zeros and keeps inner ones: 305
    // puts 3, 0 and 5 at x + 80, 86 and 92. The k < 3 test lets 0 show as a single digit at x +
    // 92.
    for (u32 k = 0, divisor = 1000; k < 4; ++k, divisor /= 10) {
        if (shown < divisor && k < 3)
            continue;
        const int digit = static_cast<int>(shown / divisor % 10);
        panel.lowerFigureCount +=
            composeSheetFrame(kSmallDigitFrame + digit, panel.lowerFigure, kLowerFigureRoom, panel.lowerFigureCount,
                              static_cast<s16>(x + 74 + 6 * k), kLowerFigureY, kFullSize);
    }
    panel.lowerFigureParity = parity;
}

void BattleHud::layoutHitPoints(u8 slot, const PanelDigits& digits)
{
    MemberPanel& panel = memberPanels[slot];
    // The row is chosen by slot, so its offsets get only panelOffset and not the 96 pixels per
    // slot added elsewhere.
    const std::array<s16, 24>& offsets = resources->hudTables.figureOffsets[slot];
    const s32 first = panel.hitPointCount;
    const auto place = [&](int frame, size_t entry) {
        panel.hitPointCount +=
            composeSheetFrame(frame, panel.hitPoints, kHitPointRoom, panel.hitPointCount,
                              static_cast<s16>(offsets[entry] + panelOffset(slot)), kHitPointY, kFullSize);
    };
    // Current digits keep their own columns while the maximum closes up after the separator: 85 of
    // 85 uses entries 1 and 2, then 3, then 4 and 5.
    for (size_t k = 0; k < 3; ++k)
        if (digits.current[k] != kNoDigit)
            place(kDigitFrame + digits.current[k], k);
    place(kSeparatorFrame, 3);
    size_t entry = 4;
    for (const u8 digit : digits.maximum)
        if (digit != kNoDigit)
            place(kDigitFrame + digit, entry++);
    colourFigures(panel, first, parity, digits.state);
}

void BattleHud::layoutGearHitPoints(u8 slot, const PanelDigits& digits)
{
    MemberPanel& panel = memberPanels[slot];
    const std::array<s16, 24>& offsets = resources->hudTables.figureOffsets[slot];
    const s32 first = panel.hitPointCount;
    // A gear's digits take entries 7 to 11 of the same row, each in its fixed column, so 305 uses
    // 9, 10 and 11. No separator or maximum is laid.
    for (size_t k = 0; k < digits.gear.size(); ++k)
        if (digits.gear[k] != kNoDigit)
            panel.hitPointCount +=
                composeSheetFrame(kDigitFrame + digits.gear[k], panel.hitPoints, kHitPointRoom, panel.hitPointCount,
                                  static_cast<s16>(offsets[7 + k] + panelOffset(slot)), kHitPointY, kFullSize);
    colourFigures(panel, first, parity, digits.state);
}

} // namespace corvath
