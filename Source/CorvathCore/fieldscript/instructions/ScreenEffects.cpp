// Fades, the screen wave, copies within VRAM and textures that scroll.
#include "field/actors/AttachedModels.h"
#include "fieldscript/run/Instruction.h"
#include "graphics/model/MdlModel.h"

#include <algorithm>

namespace corvath {

namespace {

/// In the released game a fade of no frames never reaches its colour.
s32 fadeFrames(const Instruction& in, size_t operand)
{
    const s32 frames = in.value(operand);
    // Only a count of exactly 0 is changed, and only with the option on; a negative count passes
    // through.
    return frames == 0 && in.state.options.fixes.zeroFrameFadesSnap ? 1 : frames;
}

void fadeIn(Instruction& in)
{
    // An earlier fade is dropped before the new one starts, which fadeOut does not do.
    in.state.vramRequests.fade.reset();
    in.state.vramRequests.fadeInFromBlack(fadeFrames(in, 0));
    in.next();
}

void fadeOut(Instruction& in)
{
    in.state.vramRequests.fadeOutToBlack(fadeFrames(in, 0));
    in.next();
}

void screenFade(Instruction& in)
{
    const u16 blendMode = in.bits(0);
    const std::array<s32, 3> colour = in.values<3>(1);
    // Operand 0 is the blend mode and 1 to 3 the colour, so the frames are at 4.
    in.state.vramRequests.screenFade.start(colour, fadeFrames(in, 4), blendMode);
    in.next();
}

/// `written` is the rectangle that the request changes.
void queueWrite(FieldVramRequests& vram, const VramRequest& request, const VramRect& written)
{
    // An empty rectangle is neither queued nor noted as written, and the caller's script goes on.
    if (written.width == 0 || written.height == 0)
        return;
    vram.requests.push_back(request);
    // For a copy the noted area is the destination, as the source is not changed.
    vram.noteWrite(written);
}

void queueClear(FieldVramRequests& vram, const VramRect& rect)
{
    queueWrite(vram, {.kind = VramRequestKind::Clear, .rect = rect}, rect);
}

/// A source of (0, 0) makes the other four operands a rectangle to clear.
void vramCopyOrClear(Instruction& in)
{
    const auto [x, y, width, height, toX, toY] = in.values<6, s16>(0);
    FieldVramRequests& vram = in.state.vramRequests;
    // The operands 0, 0, 64, 32, 128, 16 clear the area at (64, 32) that is 128 wide and 16 high.
    // It follows that no copy can start from the corner (0, 0).
    if (x == 0 && y == 0)
        queueClear(vram, {width, height, toX, toY});
    else
        queueWrite(vram, {VramRequestKind::Copy, {x, y, width, height}, toX, toY}, {toX, toY, width, height});
    in.next();
}

void hiResStill(Instruction& in)
{
    // A number outside these three does nothing, and the script moves on.
    enum Mode { Prepare, Show, Hide };
    FieldVramRequests& vram = in.state.vramRequests;
    switch (in.value(0)) {
    case Prepare:
        queueClear(vram, {0, 0, 1280, kVramHeight});
        in.state.look.drawClip = {0, 0, 640, 224};
        vram.hiResStill = true;
        break;
    case Show: vram.hiResStillHold = true; break;
    // Only the hold is dropped; hiResStill stays set.
    case Hide: vram.hiResStillHold = false; break;
    }
    in.next();
}

void createLineScroll(Instruction& in)
{
    FieldVramRequests& vram = in.state.vramRequests;
    // With the table full the instruction is passed over quietly, whereas a bad size below is a
    // fault.
    if (vram.lineScrollers.size() >= FieldVramRequests::kMaxLineScrollers)
        return in.next();
    const auto word = [&](size_t operand) { return wrap16(in.word(operand)); };
    size_t bands = 0;
    // The limit on bands is shared by all line scrollers, so those in use are counted first.
    for (const VramScroller& scroller : vram.lineScrollers)
        bands += scroller.steps.size();
    const s16 added = word(4);
    // The test for less than 1 must come before the cast, since a negative count would turn into a
    // huge unsigned one. The fault packs both operands: 3 bands with an operand 2 of 0 are
    // reported as 0x00030000.
    if (word(2) == 0 || added < 1 || bands + static_cast<size_t>(added) > FieldVramRequests::kMaxScrollerBands)
        return in.fault(FieldFault::ScrollerSize, u32{in.word(4)} << 16 | in.word(2));
    vram.lineScrollers.push_back(
        makeVramScroller(word(0), word(1), word(2), word(3), word(4), word(5), word(6), wrap8(word(7))));

    // Each band is copied in two pieces in every tick.
    vram.scrollerRequests.reserve(2 * (bands + static_cast<size_t>(added)));
    in.next();
}

void setLineScrollSpeed(Instruction& in)
{
    const auto [scroller, band] = in.values<2>(0);
    // This checks against the size of the table, not the number of scrollers created so far. A
    // scroller or band that does not exist yet is simply ignored further down.
    if (!in.requireIndex(scroller, FieldVramRequests::kMaxLineScrollers))
        return;
    // A negative band would pass the signed comparison below and index before the start of the
    // steps.
    if (band < 0)
        return in.fault(FieldFault::IndexPastTable, band);
    std::vector<VramScroller>& scrollers = in.state.vramRequests.lineScrollers;
    if (scroller < std::ssize(scrollers) && band < std::ssize(scrollers[scroller].steps))
        scrollers[scroller].steps[band] = wrap8(in.word(2));
    in.next();
}

bool isFlatTextured(const MdlPrimitive& primitive)
{
    const PolygonKindInfo kind = polygonKindInfo(primitive.kind);
    return kind.textured && !kind.gouraud && primitive.kind != kPolygonEnvironmentMapped;
}

void scrollModelUV(Instruction& in)
{
    // A sprite slot gives no model, and so ends in the same fault as a model of the wrong kind.
    const MdlPart* const part = in.slot().isSprite() ? nullptr : findMapModel(in.state, in.slot().modelNumber);
    // One primitive of another kind is enough to refuse the whole model. A model without
    // primitives passes, as all_of is true for an empty range.
    if (!part || !std::ranges::all_of(part->primitives, isFlatTextured))
        return in.fault(FieldFault::ModelNotFlatTextured, in.actorIndex());
    // Operand 1 gives the high byte and operand 0 the low one: 5 and 2 make 0x0205.
    const u16 shift = static_cast<u16>(in.word(1) << 8 | (in.word(0) & 0xFF));
    in.state.vramRequests.modelUvScroll.add(wrap16(in.actorIndex()), shift);
    in.next();
}

void screenWave(Instruction& in)
{
    SixValueTween& wave = in.state.vramRequests.screenWave;
    const std::array<s32, 6> targets = in.values<6>(0);
    wave.active = true;
    wave.start(targets, in.value(6));
    // A DieDown given earlier may have left this set, so a new wave must clear it.
    wave.returnToZero = false;
    in.next();
}

/// With any other mode the script waits for good.
void screenWaveControl(Instruction& in)
{
    enum Mode : u8 { DieDown, Await, Stop, StopToo };
    SixValueTween& wave = in.state.vramRequests.screenWave;
    // The yield is asked for before the mode is looked at, so it applies to every mode, even those
    // that move on at once.
    in.yield();
    switch (in.byte(0)) {
    case DieDown:
        // The empty list makes all six targets 0, so the wave dies away over the given time
        // instead of being cut off as Stop does.
        wave.start({}, in.value(1));
        wave.returnToZero = true;
        return in.next();
    case Await: return in.waitUntil(!wave.active);
    case Stop:
    case StopToo: wave.active = false; return in.next();
    }
}

constexpr HandlerRow kRows[] = {
    {Opcode::FadeIn, fadeIn},
    {Opcode::FadeOut, fadeOut},
    {Opcode::ScreenFade, screenFade},
    {Opcode::VramCopyOrClear, vramCopyOrClear},
    {Opcode::HiResStill, hiResStill},
    {Opcode::CreateLineScroll, createLineScroll},
    {Opcode::SetLineScrollSpeed, setLineScrollSpeed},
    {Opcode::ScrollModelUV, scrollModelUV},
    {Opcode::ScreenWave, screenWave},
    {Opcode::ScreenWaveControl, screenWaveControl},
};

} // namespace

HandlerRows screenEffectInstructions()
{
    return kRows;
}

} // namespace corvath
