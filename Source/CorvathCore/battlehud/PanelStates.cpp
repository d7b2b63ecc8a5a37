// The panels' state frames and the member's marker: it rests on his panel while he waits, flies to the lower left,
// growing and turning, when his move starts, and lies there turned on its side until the rules put it back.
#include "battlehud/BattleHud.h"
#include "battlehud/PanelReadings.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

// Runs each member's marker through its states and lays out its pieces every step. The rules set
// Start; the code here turns that into Flying and, on arrival, AtCorner, where the marker stays
// until the rules return it to AtRest. A resting marker belongs to its panel's own pieces, but the
// flying or lying one uses the single memberMarker and markerFlight, so these hold one marker at a
// time. The flight advances by the steps found in animPhase and animStep, which it sets back to 0
// after use.
constexpr s32 kPanelSpacing = 96;
// Scale is fixed point with 4096 as 1, so 2048 is half size.
constexpr s32 kFullSize = 4096, kHalfSize = 2048;
constexpr int kStateFrame = 143, kMarkerFrame = 82, kMarkerShadowFrame = 83;
constexpr s16 kCornerX = 16, kCornerY = 152;
// A full turn is 4096 units, so this is three quarters of a turn.
constexpr u16 kLyingAngle = 3072;
/// What the animation adds to the marker's size and turn for each of its steps.
constexpr u16 kScaleStep = 102, kAngleStep = 128;

/// The shadow frame 83 laid under a marker: darkening, semi-transparent, blend mode 2.
void darken(GpuPrimitive& piece)
{
    // The low two command bits are raw texture and semi-transparency. Raw texture must be off, or
    // the grey set next would have no effect; grey 64 halves the texels, as 128 is neutral.
    piece.command = static_cast<u8>((piece.command & ~3) | gpu::kSemiTransparent);
    piece.setColour(Rgb::grey(64));
    piece.texturePage |= 0x40;
}

/// Applies `treat` to the current halves of the pairs from `first` up to `end`, never past the tenth.
template <typename Treat>
void treatPieces(std::span<HudPrimPair> pairs, s32 first, s32 end, u8 parity, Treat treat)
{
    // The range is clamped at both ends, so callers may pass piece counts that exceed the room.
    for (s32 k = std::max(first, 0); k < std::min<s32>(end, static_cast<s32>(pairs.size())); ++k)
        treat(pairs[k][parity]);
}

GteContext turningContext(s16 x, s16 y, s32 scale, u16 angle)
{
    const s64 c = rcos(static_cast<s16>(angle)), s = rsin(static_cast<s16>(angle));
    // Sine and cosine are scaled in fixed point: a cosine of 4096 at scale 2048 becomes 2048, half
    // size without a turn.
    const auto times = [&](s64 value) { return static_cast<s16>((value * scale) >> 12); };
    GteContext context;
    context.rotation.m = {{{times(c), times(-s), 0}, {times(s), times(c), 0}, {0, 0, static_cast<s16>(kFixedOne)}}};
    // Depth and projection distance are equal, so the perspective division cancels out and only
    // the scaled matrix sets the size on screen.
    context.rotation.t = {0, 0, kFixedOne};
    context.projection = kFixedOne;
    // The screen offset is 16.16 fixed point, hence the shift.
    context.offsetX = s32{x} << 16;
    context.offsetY = s32{y} << 16;
    return context;
}

void turnPart(GpuPrimitive& quad, const SpritePart& part, const GteContext& context, u16 angle)
{
    // Corners are measured from the frame's origin, so all parts turn together around the point
    // given by x and y. Mirroring swaps edges here and leaves the texels in order.
    s32 left = part.offsetX, right = part.offsetX + part.width;
    s32 top = part.offsetY, bottom = part.offsetY + part.height;
    if (part.mirrorX)
        std::swap(left, right);
    if (part.mirrorY)
        std::swap(top, bottom);
    const std::array<s32, 4> xs{left, right, left, right}, ys{top, top, bottom, bottom};
    for (size_t k = 0; k < 4; ++k) {
        const ProjectedVertex corner = projectVertex(context, {static_cast<s16>(xs[k]), static_cast<s16>(ys[k]), 0});
        quad.vertices[k].x = corner.x;
        quad.vertices[k].y = corner.y;
    }
    u8 u = static_cast<u8>(part.u), v = static_cast<u8>(part.v);
    u8 width = static_cast<u8>(part.width), height = static_cast<u8>(part.height);
    // The angle keeps accumulating, so it is reduced to one turn before the comparison: 4096
    // counts as 0 again.
    const u16 turn = angle & 0xFFF;
    // The console samples a turned or flipped quad one texel further on.
    if (turn == kLyingAngle) {
        --u;
    } else if (turn == 0) {
        if (quad.vertices[3].x < quad.vertices[0].x)
            u > 0 ? --u : --width;
        if (quad.vertices[3].y < quad.vertices[0].y)
            v > 0 ? --v : --height;
    }
    const std::array<u8, 4> us{u, static_cast<u8>(u + width), u, static_cast<u8>(u + width)};
    const std::array<u8, 4> vs{v, v, static_cast<u8>(v + height), static_cast<u8>(v + height)};
    for (size_t k = 0; k < 4; ++k) {
        quad.vertices[k].u = us[k];
        quad.vertices[k].v = vs[k];
    }
    quad.textureTag = 0;
    quad.shoulderTag = GlyphVariant::Normal;
}

} // namespace

s32 BattleHud::composeSheetFrameTurned(int frame, std::span<HudPrimPair> pairs, s32 capacity, s32 start, s16 x, s16 y,
                                       s32 scale, u16 angle)
{
    // The frame is first laid out straight, for its page, palette and room; then every part is turned.
    const s32 count = composeSheetFrame(frame, pairs, capacity, start, x, y, scale);
    const std::span<const SpritePart> parts = sheet->frameParts(frame);
    const GteContext context = turningContext(x, y, scale, angle);
    // The straight layout may report more pieces than fit, so turning stops at the smaller of the
    // capacity and the actual pairs.
    const s32 room = std::min<s32>(capacity, static_cast<s32>(pairs.size()));
    for (s32 k = 0; k < std::ssize(parts) && start + k < room; ++k)
        turnPart(pairs[start + k][parity], parts[k], context, angle);
    return count;
}

void BattleHud::stepPanelStates()
{
    // Starting from 0 each step makes the free marker disappear as soon as no member's marker is
    // away from rest.
    memberMarker.count = 0;
    for (u8 k = 0; k < kHudPanelCount; ++k) {
        if (kernel->places[k].id == kNoEnemy)
            continue;
        MemberPanel& panel = memberPanels[k];
        const s32 x = kPanelSpacing * k + panelOffset(k);
        switch (markerState(*kernel, k)) {
        case MarkerState::AtRest: {
            panel.statePartCount = 0;
            const auto place = [&](int frame, s32 dx, s16 y, s32 scale) {
                const s32 n = composeSheetFrame(frame, panel.statePairs, kPanelStateRoom, panel.statePartCount,
                                                static_cast<s16>(x + dx), y, scale);
                panel.statePartCount += n;
                return n;
            };
            place(kStateFrame, 68, 31, kFullSize);
            place(kMarkerFrame, 72, 28, kHalfSize);
            // Taken before the shadow is placed, because place moves the count on; it marks where
            // the shadow's pieces begin.
            const s32 shadowFrom = panel.statePartCount;
            if (place(kMarkerShadowFrame, 72, 28, kHalfSize) > 0 && shadowFrom <= 9)
                treatPieces(panel.statePairs, shadowFrom, panel.statePartCount, parity, darken);
            panel.barParity = parity;
            panel.stateShown = 1;
            break;
        }
        case MarkerState::AtCorner: {
            s32& count = memberMarker.count;
            count = composeSheetFrameTurned(kMarkerFrame, memberMarker.pairs, memberMarker.kCapacity, 0, kCornerX,
                                            kCornerY, kFullSize, kLyingAngle);
            const s32 shadowFrom = count;
            count += composeSheetFrameTurned(kMarkerShadowFrame, memberMarker.pairs, memberMarker.kCapacity, count,
                                             kCornerX, kCornerY, kFullSize, kLyingAngle);
            treatPieces(memberMarker.pairs, shadowFrom, count, parity, darken);
            memberMarker.parity = parity;
            break;
        }
        // Falling through draws the first flight step at once; startMarkerFlight has just set
        // animPhase, so the step finds work to do.
        case MarkerState::Start: startMarkerFlight(k, x); [[fallthrough]];
        case MarkerState::Flying:
            stepMarkerFlight(k);
            // On foot the wait gauge goes away with the marker, while a gear rider keeps his bar.
            if (!ridesGear(*kernel, k))
                panel.barShown = 0;
            break;
        }
    }
}

void BattleHud::startMarkerFlight(u8 slot, s32 panelX)
{
    MarkerFlight& flight = markerFlight;
    // The vertical speed is one pixel per step, and the divisor is 5 less than the drop: 152 - 28
    // is 124 for 119, and 152 - 36 is 116 for 111.
    u32 divisor = 119;
    if (ridesGear(*kernel, slot)) {
        memberPanels[slot].stateShown = 0;
        flight.flightStartY = 36;
        flight.flightStartX = panelX + 68;
        divisor = 111;
    } else {
        memberPanels[slot].statePartCount = 0;
        flight.flightStartY = 28;
        flight.flightStartX = panelX + 72;
    }
    flight.flightEndX = kCornerX;
    flight.flightEndY = kCornerY;
    // Six steps are granted for the first frame, so a marker starting at y 28 is first drawn at y
    // 34.
    animPhase = 6;
    animStep = 1;
    flight.flightStepY = 256;
    flight.flightX = flight.flightY = 0;
    flight.flightScale = kHalfSize;
    flight.flightAngle = 0;
    // Speed is in 1/256 pixel, and 5376 is 21 pixels, so x comes down to about 21 after divisor
    // steps. From 72 that is 51 * 256 / 119, or 109 per step.
    flight.flightStepX = static_cast<s32>((static_cast<u32>(flight.flightStartX) * 256 - 5376) / divisor);
    markerByte(*kernel, slot) = static_cast<u8>(MarkerState::Flying);
}

void BattleHud::stepMarkerFlight(u8 slot)
{
    MarkerFlight& flight = markerFlight;
    // Flying needs at least one step granted since the last call; with none, a fault is raised and
    // nothing is drawn or moved.
    const u8 steps = animPhase;
    if (steps == 0) {
        setFault(HudFault::FlightWithoutSteps);
        return;
    }
    // The offset is unsigned and wraps below 0; the signed cast before the shift restores it. Six
    // steps of 109 give -654, which shifts to -3, so 72 becomes 69.
    flight.flightX -= static_cast<u32>(steps * flight.flightStepX);
    flight.flightY += static_cast<u32>(steps * flight.flightStepY);
    animPhase = 0;
    const s16 x = static_cast<s16>(flight.flightStartX + (static_cast<s32>(flight.flightX) >> 8));
    const s16 y = static_cast<s16>(flight.flightStartY + (static_cast<s32>(flight.flightY) >> 8));
    s32& count = memberMarker.count;
    // Drawn before size and angle grow, so the first picture is half size and upright.
    count = composeSheetFrameTurned(kMarkerFrame, memberMarker.pairs, memberMarker.kCapacity, 0, x, y,
                                    flight.flightScale, flight.flightAngle);
    const s32 shadowFrom = count;
    count += composeSheetFrameTurned(kMarkerShadowFrame, memberMarker.pairs, memberMarker.kCapacity, count, x, y,
                                     flight.flightScale, flight.flightAngle);
    // In flight the shadow only becomes semi-transparent; the grey and the blend mode of darken
    // are not applied.
    treatPieces(memberMarker.pairs, shadowFrom, count, parity,
                [](GpuPrimitive& piece) { piece.command |= gpu::kSemiTransparent; });
    memberMarker.parity = parity;
    if (const u8 grow = animStep; grow != 0) {
        // One step takes the scale from 2048 to 2150 and the angle from 0 to 128, which is 11.25
        // degrees.
        flight.flightScale = static_cast<u16>(flight.flightScale + kScaleStep * grow);
        flight.flightAngle = static_cast<u16>(flight.flightAngle + kAngleStep * grow);
        animStep = 0;
    }
    // Either axis ends the flight. Values are compared as unsigned, so an x below 0 counts as
    // large and arrival then rests on y. The lying marker is drawn from the next stepPanelStates
    // call on.
    if (static_cast<u16>(flight.flightEndX) >= static_cast<u16>(x) ||
        static_cast<u16>(y) >= static_cast<u16>(flight.flightEndY))
        markerByte(*kernel, slot) = static_cast<u8>(MarkerState::AtCorner);
}

} // namespace corvath
