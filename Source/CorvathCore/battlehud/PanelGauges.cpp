// The party panels' moving bars, the pip column and the fraction label at the left edge, the highlight box over a
// panel, and the emission of everything the panels show.
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/PanelReadings.h"
#include "battlehud/resources/HudResources.h"

namespace corvath {

namespace {

// Recomputes the panels' bars each step and sends the panels' primitives afterwards. Shade bars
// follow the panel mode, while the gauges follow the marker: a member at rest fills the gauge in
// his own panel, and one whose marker has left fills the single corner gauge. Most parts remember
// the parity of the half they were last built in, but the shade bars are sent with the current
// parity, so stepPanelGauges must have run with that parity before emitPartyPanels.
constexpr s32 kPanelSpacing = 96;
/// A full bar: F runs from 0 to 100 and the bar is 5,600 / 10,000 of it.
constexpr s32 kBarPixels = 5600, kBarScale = 10000;
constexpr s16 kShadeTop = 34, kShadeBottom = 38;
constexpr s16 kGaugeTop = 26, kGaugeBottom = 30;
constexpr s16 kCornerLeft = 12, kCornerRight = 20, kCornerBottom = 206;
constexpr s16 kPipLeft = 12, kPipRight = 18, kPipTop = 94;
constexpr s16 kFractionY = 208;
constexpr int kFirstFractionDigit = 15, kFractionSlash = 25;
constexpr u32 kMarkerKeyBase = 0x10000000, kShadeBarKeyBase = 0x40000000;

constexpr Rgb kOnFootShade{0, 255, 0};
constexpr Rgb kFullFigure{0, 0, 255}, kLowFigure{255, 255, 0}, kCriticalFigure{255, 127, 127};

// Vertices 0 and 1 form one edge and 2 and 3 the opposite one, in matching order; crossing the
// last two would twist the quad.
void setCorners(GpuPrimitive& primitive, std::array<s32, 4> xs, std::array<s32, 4> ys)
{
    for (size_t k = 0; k < 4; ++k) {
        primitive.vertices[k].x = static_cast<s16>(xs[k]);
        primitive.vertices[k].y = static_cast<s16>(ys[k]);
    }
}

s32 barLength(s32 fraction)
{
    // Whole pixels, rounded toward zero: 100 gives 56, 50 gives 28 and 33 gives 18. The input is
    // not clamped here.
    return fraction * kBarPixels / kBarScale;
}

} // namespace

void BattleHud::placeShadeBars()
{
    for (u8 k = 0; k < kHudPanelCount; ++k) {
        MemberPanel& panel = memberPanels[k];
        if (panel.mode == MemberPanelMode::Empty)
            continue;
        const s32 left = 40 + kPanelSpacing * k + panelOffset(k);
        s32 right = left;
        Rgb top = kOnFootShade;
        if (panel.mode == MemberPanelMode::OnFoot) {
            // On foot the bar has two pixels per point, so 7 points give 14 pixels, and the colour
            // stays green.
            right = left + 2 * footFigure(*kernel, k);
        } else {
            const LowerFigure figure = lowerFigureOf(kernel->combatants[k]);
            right = left + barLength(figure.percent());
            // For a maximum of 1000 the colour changes below 250 and again below 125. A maximum of
            // 0 passes the first test and gets the full colour, though its bar has no length.
            top = figure.value >= figure.maximum / 4   ? kFullFigure
                  : figure.value >= figure.maximum / 8 ? kLowFigure
                                                       : kCriticalFigure;
        }
        GpuPrimitive& bar = panel.shadeBar[parity];
        setCorners(bar, {left, right, left, right}, {kShadeTop, kShadeTop, kShadeBottom, kShadeBottom});
        // Only the upper edge is coloured here; the lower two vertices keep the colour they
        // already have.
        bar.vertices[0].colour = bar.vertices[1].colour = top;
    }
}

void BattleHud::stepPanelGauges()
{
    placeShadeBars();
    // Cleared on each step and set again only by a member whose marker is away, so the corner
    // gauge vanishes by itself once all markers rest.
    cornerBarShown = 0;
    const u32 tx = static_cast<u32>(frame92Record.textureX);
    const u8 ty = static_cast<u8>(frame92Record.textureY);
    const auto setTexels = [&](GpuPrimitive& bar, s32 length) {
        // The texture x counts 16-bit words, two texels each, and is reduced to its place in a
        // 64-word page. For 70 and a length of 56, u runs from 12 to 124, so two texels fall on
        // each pixel.
        const u8 u0 = static_cast<u8>((2 * tx) & 0x7E), u1 = static_cast<u8>(2 * ((tx & 63) + length));
        const std::array<u8, 4> us{u0, u1, u0, u1}, vs{ty, ty, static_cast<u8>(ty + 4), static_cast<u8>(ty + 4)};
        for (size_t k = 0; k < 4; ++k) {
            bar.vertices[k].u = us[k];
            bar.vertices[k].v = vs[k];
        }
    };
    for (u8 k = 0; k < kHudPanelCount; ++k) {
        MemberPanel& panel = memberPanels[k];
        if (kernel->places[k].id == kNoEnemy) {
            panel.barShown = 0;
            continue;
        }
        if (markerState(*kernel, k) == MarkerState::AtRest) {
            // A wait of 30 out of 120 gives a fraction of 75 and a bar of 42 pixels: the gauge
            // fills as the wait runs down.
            const s32 length = barLength(waitFraction(*kernel, k));
            const s32 x = 45 + kPanelSpacing * k + panelOffset(k);
            GpuPrimitive& bar = panel.gradientBar[parity];
            setCorners(bar, {x, x + length, x, x + length}, {kGaugeTop, kGaugeTop, kGaugeBottom, kGaugeBottom});
            setTexels(bar, length);
            const Combatant& member = kernel->combatants[k];
            // The status test comes first, so it wins when the second palette's bit is set as
            // well.
            bar.clut = statusTestHolds(*kernel, member) ? cycledClutWords[3]
                       : usesSecondPalette(member)      ? cycledClutWords[2]
                                                        : cycledClutWords[0];
            panel.barShown = 1;
            continue;
        }
        const s32 length = barLength(markerFraction(*kernel, k));
        // All slots share this one quad; if several markers are away, the highest slot's values
        // stand. The member's own barShown is not touched here: stepPanelStates clears it for
        // those not riding a gear.
        GpuPrimitive& bar = cornerBar[parity];
        // The gauge grows upward at two pixels per unit of length, so a full 56 reaches from 206
        // up to 94.
        const s32 top = kCornerBottom - 2 * length;
        setCorners(bar, {kCornerLeft, kCornerLeft, kCornerRight, kCornerRight},
                   {kCornerBottom, top, kCornerBottom, top});
        setTexels(bar, length);
        bar.clut = cycledClutWords[1];
        if (kernel->hudBytes.cornerGauge == 1)
            cornerBarShown = 1;
    }
}

void BattleHud::buildPipColumn(u8 total, u8 current)
{
    if (total >= 2) {
        const std::array<u8, 6>& rows = resources->hudTables.listRowY[total & 7];
        // A total of n needs n - 1 marks and at most six fit: a total of 2 places one, 7 places
        // six, and larger totals place no more. The mask keeps the table row within 0 to 7.
        for (s32 r = 0; r <= std::min(total - 2, 5); ++r) {
            const s32 y = kPipTop + rows[r];
            setCorners(pips[r][parity], {kPipLeft, kPipRight, 0, 0}, {y, y, 0, 0});
        }
    }
    // A full column counts one less, matching the marks placed: 5 of 5 gives 4, while 3 of 5 gives
    // 3.
    pipCount = current == total ? current - 1u : current;
    pipParity = parity;
}

void BattleHud::buildFractionLabel(u8 current, u8 total)
{
    fractionPrimCount = 0;
    const auto place = [&](int frame, s16 x) {
        // Each frame is appended behind the pieces already laid, so the count has to start at 0
        // and grow between the calls.
        fractionPrimCount +=
            static_cast<u32>(composeSheetFrame(frame, fraction, static_cast<s32>(fraction.size()),
                                               static_cast<s32>(fractionPrimCount), x, kFractionY, 4096));
    };
    // Digit frames follow one another from 15, so both numbers must stay within 0 to 9; a 10 would
    // select frame 25, the slash.
    place(kFirstFractionDigit + current, 42);
    place(kFractionSlash, 50);
    place(kFirstFractionDigit + total, 58);
    fractionParity = parity;
}

void BattleHud::showHighlightBox(u8 slot)
{
    const s32 x = panelOffset(slot) + kPanelSpacing * slot;
    setCorners(highlightBox[parity], {x + 16, x + 40, x + 16, x + 40}, {8, 8, 32, 32});
    highlightParity = parity;
    highlightShown = 1;
}

void BattleHud::stepHighlightBox()
{
    if (highlightShown != 1)
        return;
    GpuPrimitive& box = highlightBox[highlightParity];
    // Brightness is applied on every step to the half last placed, so it can change without
    // placing the box again.
    box.setColour(Rgb::grey(static_cast<u8>(highlightBrightness)));
    emitPrimitive(box, 0);
    emitPrimitive(highlightDrawMode[highlightParity], 0);
}

void BattleHud::setGearPanel(u8 slot)
{
    if (slot >= kHudPanelCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    // Character 7 keeps his present panel mode, and this raises no fault.
    if (kernel->party.characters[slot] != kNeverInGearCharacter)
        memberPanels[slot].mode = MemberPanelMode::InGear;
}

void BattleHud::hidePanelBars()
{
    for (MemberPanel& panel : memberPanels)
        panel.barShown = 0;
}

void BattleHud::emitPartyPanels()
{
    if (pipCount != 0)
        emitPrimitiveRun(pips, static_cast<s32>(pips.size()), static_cast<s32>(pipCount), pipParity, 0);
    // These runs depend on their count and not on stateShown: a count of 0 is what removes them
    // when a member on foot starts his marker's flight.
    for (const MemberPanel& panel : memberPanels)
        emitPrimitiveRun(panel.statePairs, kPanelStateRoom, panel.statePartCount, panel.barParity, 0);
    emitPrimitiveRun(memberMarker.pairs, memberMarker.kCapacity, memberMarker.count, memberMarker.parity,
                     kMarkerKeyBase);
    for (const MemberPanel& panel : memberPanels) {
        // The flag also covers the tags and the lower figure, whereas the hit points below are
        // sent without asking for it.
        if (panel.stateShown != 1)
            continue;
        if (panel.mode == MemberPanelMode::OnFoot)
            emitPrimitiveRun(panel.tags, kPanelTagRoom, panel.tagCount, panel.labelParity, 0);
        else if (panel.mode == MemberPanelMode::InGear)
            emitPrimitiveRun(panel.secondTags, kPanelSecondTagRoom, panel.secondTagCount, panel.labelParity, 0);
        emitPrimitiveRun(panel.lowerFigure, kLowerFigureRoom, panel.lowerFigureCount, panel.lowerFigureParity, 0);
    }
    if (fractionShown == 1)
        emitPrimitiveRun(fraction, static_cast<s32>(fraction.size()), static_cast<s32>(fractionPrimCount),
                         fractionParity, 0);
    for (const MemberPanel& panel : memberPanels)
        emitPrimitiveRun(panel.hitPoints, kHitPointRoom, panel.hitPointCount, panel.hitPointParity, 0);
    for (u8 k = 0; k < kHudPanelCount; ++k) {
        if (kernel->places[k].id == kNoEnemy)
            continue;
        const MemberPanel& panel = memberPanels[k];
        emitPrimitive(panel.slotMark[labelParities[1]], 0);
        if (panel.stateShown != 1)
            continue;
        emitPrimitiveRun(panel.labels, kPanelLabelRoom, panel.labelCount, labelParities[0], 0);
        // Adding the slot gives each panel's bar a key of its own.
        emitPrimitive(panel.shadeBar[parity], kShadeBarKeyBase + k);
    }
}

} // namespace corvath
