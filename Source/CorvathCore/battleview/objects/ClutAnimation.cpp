/*
 * Runs timed blends over palette rectangles in VRAM or over elements of the colour matrix.
 * Starting an animation sizes and fills its colour lists; each step then advances a phase, turns
 * it into a weight t and makes new colours from that weight. The result goes to VRAM, into the
 * matrix, or into the first source of another running animation, which blends from it in its own
 * step. Stopping puts a palette's first source back into VRAM and empties the lists. Steps need a
 * started animation and do nothing otherwise.
 */
#include "battleview/objects/ClutAnimation.h"

#include "battleview/BattleMachine.h"
#include "graphics/colour/ColourOperations.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u32 kFillFromVram = 1;
constexpr u32 kFillWithColour = 2;

// Accepts 4 and 5 alone: 6 and 7 carry the same bit but are turned away by the upper bound.
bool isMatrixKind(u8 kind)
{
    return (kind & 4) != 0 && kind < 6;
}

/// Element `e` of the colour matrix, counted along its rows: e = column + 3 x row.
s16& matrixElement(BattleMachine& machine, s32 e)
{
    return machine.objects.colourMatrix.m[static_cast<size_t>(e / 3)][static_cast<size_t>(e % 3)];
}

// True tells the caller to stop before it touches the matrix, since `matrixElement` indexes
// without a check of its own.
bool faultOnElement(BattleMachine& machine, s32 e)
{
    if (e >= 0 && e <= 8)
        return false;
    machine.objects.raiseFault("a CLUT animation reaches the colour matrix's element ", e, ", past its nine");
    return true;
}

// Only the position varies; the size is the animation's own, so what is read from elsewhere in
// VRAM has the shape of what is written back.
BattleVramRect vramRectOf(const ClutAnimation& animation, s32 x, s32 y)
{
    return {static_cast<u16>(x), static_cast<u16>(y), animation.rect.width, animation.rect.rows};
}

// Mode 1 reads the rectangle at the first two parameters; mode 2 packs three parameters into one
// 15-bit colour, so 1, 2, 3 gives 1 + 64 + 3072 = 3137. In other modes the source keeps the zeros
// it was sized with.
void fillFromVram(BattleMachine& machine, std::vector<u16>& source, u32 mode, const ClutAnimation& animation,
                  const std::array<u16, 3>& parameters)
{
    if (mode == kFillFromVram)
        machine.readVramRect(vramRectOf(animation, parameters[0], parameters[1]), source);
    else if (mode == kFillWithColour)
        std::ranges::fill(source,
                          static_cast<u16>(parameters[2] << 10 | (parameters[1] & 31) << 5 | (parameters[0] & 31)));
}

void writeBack(BattleMachine& machine, const ClutAnimation& animation, const std::vector<u16>& colours)
{
    machine.writeVramRow(vramRectOf(animation, animation.rect.x, animation.rect.y), colours);
}

/// t for this frame, or none when the curve has run out.
std::optional<s16> curveValue(BattleMachine& machine, ClutAnimation& animation)
{
    const auto q = [&](s32 v) { return machine.objects.checkedDivide(v, animation.divisor).quotient; };
    s16 t = 0;
    switch (animation.curve) {
    case 0:
        // The cosine plus 4096 runs from 0 to 8192, so a divisor of 256 swings t between `start`
        // and `start` + 32.
        t = wrap16(animation.start + q(rcos(animation.phase) + 4096));
        return t < 0 ? std::nullopt : std::optional(t);
    // Curve 1 climbs and ends once t passes 32, the full weight; curve 2 falls and ends below 0.
    case 1: t = wrap16(animation.start + q(animation.phase)); return t >= 33 || t < 0 ? std::nullopt : std::optional(t);
    case 2: t = wrap16(animation.start - q(animation.phase)); return t < 0 ? std::nullopt : std::optional(t);
    default:
        // Falls from 32 and then rests at `start`: with a start of 8 and a divisor of 128, phase
        // 3072 gives 32 - 24 = 8, and later phases stay there. It runs out only if `start` is
        // negative.
        t = std::max(wrap16(32 - q(animation.phase)), animation.start);
        return t < 0 ? std::nullopt : std::optional(t);
    }
}

/// False when a palette animation lacks its colours, which ends its frame.
bool produceColours(BattleMachine& machine, ClutAnimation& animation, s16 t)
{
    if (animation.kind <= 1) {
        if (!animation.hasOutput || !animation.hasFirst || (animation.kind == 1 && !animation.hasSecond)) {
            machine.objects.raiseFault("a CLUT animation steps without the colours it blends");
            return false;
        }
        // `sizeSource` gives each held list the same length, so one count bounds the output and
        // both sources.
        const size_t count = std::min<size_t>(animation.total, animation.output.size());
        const std::span<u16> output = std::span(animation.output).first(count);
        if (animation.kind == 0)
            scalePixelColors(std::span(animation.first).first(count), t, output);
        else
            blendPixels(std::span(animation.second).first(count), std::span(animation.first).first(count), t, output);
        if (animation.target == kClutToVram)
            writeBack(machine, animation, animation.output);
        return true;
    }
    if (!isMatrixKind(animation.kind) || animation.rect.rows <= 0 || machine.objects.faulted())
        return true;
    const s32 width = animation.rect.width;
    for (s32 i = 0; i < animation.rect.rows; ++i)
        for (s32 j = 0; j < width; ++j) {
            const size_t k = static_cast<size_t>(i * width + j);
            // Columns past the third run on into the next matrix row: x 2, y 0 and j 1 give
            // element 3, the start of the second row.
            const s32 e = animation.rect.x + j + 3 * (animation.rect.y + i);
            if (faultOnElement(machine, e))
                return true;
            const s32 first = k < animation.first.size() ? animation.first[k] : 0;
            const s32 second = k < animation.second.size() ? animation.second[k] : 0;
            // A t of 32 yields the first source whole. Kind 4 fades it towards zero, kind 5
            // towards the second: 4096 against 0 at t 8 gives 1024.
            matrixElement(machine, e) =
                animation.kind == 4 ? wrap16((first * t) >> 5) : wrap16(second + (first - second) * t / 32);
        }
    return true;
}

// Serves both axes: for rows, the column fields hold starting rows and the width holds a height.
struct Overlap {
    s32 sourceColumn = 0, targetColumn = 0, width = 0;
};

Overlap overlapOf(s32 sourceAt, s32 sourceSize, s32 targetAt, s32 targetSize)
{
    // A source at 4 and a target at 0 of size 16 give source offset 0, target offset 4 and width
    // 12. That is the target's remainder, so `feed` still has to cut it to the source's size.
    if (targetAt < sourceAt)
        return {0, sourceAt - targetAt, targetSize - (sourceAt - targetAt)};
    return {targetAt - sourceAt, 0, sourceSize - (targetAt - sourceAt)};
}

// Replaces the overlapping part of the target's first source. Nothing is drawn here; the new
// colours show when the target next produces its own. A target that is absent, stopped or not
// overlapped is passed over without a fault.
void feed(BattleMachine& machine, std::span<ClutAnimation> list, const ClutAnimation& source)
{
    ClutAnimation* target = nullptr;
    if (source.target >= 0 && static_cast<size_t>(source.target) < list.size())
        target = &list[static_cast<size_t>(source.target)];
    else if (source.target == kClutToCollector)
        target = &machine.objects.collector;
    if (!target || !target->running)
        return;

    const Overlap columns = overlapOf(source.rect.x, source.rect.width, target->rect.x, target->rect.width);
    const Overlap rows = overlapOf(source.rect.y, source.rect.rows, target->rect.y, target->rect.rows);
    if (columns.width <= 0 || rows.width <= 0)
        return;
    target->fed = true;
    const bool targetIsMatrix = target->kind >= 4;
    // A matrix target takes its values from the colour matrix, not from the source's output, so
    // each sort of target needs a different thing from the source.
    if (!target->hasFirst || (!targetIsMatrix && !source.hasOutput) || (targetIsMatrix && !source.matrixSource)) {
        machine.objects.raiseFault("a CLUT animation feeds one from colours or into a source it does not have");
        return;
    }
    const s32 width = std::min(columns.width, source.rect.width - columns.sourceColumn);
    const s32 height = std::min(rows.width, source.rect.rows - rows.sourceColumn);
    if (width <= 0 || height <= 0)
        return;
    // The highest index the loops will write, checked once ahead of them. Two rows from row 1,
    // eight columns from column 4 and a target width of 16 give 2 x 16 + 11 = 43, which needs 44
    // entries.
    const s64 last = s64{height + rows.targetColumn - 1} * target->rect.width + width + columns.targetColumn - 1;
    if (last >= static_cast<s64>(target->first.size())) {
        machine.objects.raiseFault("a CLUT animation feeds past the colours of the one it feeds");
        return;
    }
    if (machine.objects.faulted())
        return;
    for (s32 i = 0; i < height; ++i)
        for (s32 j = 0; j < width; ++j) {
            const size_t to =
                static_cast<size_t>(target->rect.width * (rows.targetColumn + i) + columns.targetColumn + j);
            if (!targetIsMatrix) {
                const size_t from =
                    static_cast<size_t>(source.rect.width * (rows.sourceColumn + i) + columns.sourceColumn + j);
                target->first[to] = from < source.output.size() ? source.output[from] : 0;
                continue;
            }
            const s32 e = columns.sourceColumn + j + 3 * (rows.sourceColumn + i);
            if (faultOnElement(machine, e))
                return;
            target->first[to] = static_cast<u16>(matrixElement(machine, e));
        }
}

// Old contents are dropped and the list is zeroed. The flag follows the mode bits, not the size,
// so a list can count as held while it is empty.
void sizeSource(std::vector<u16>& source, bool& holds, bool wanted, s32 area)
{
    holds = wanted;
    source.assign(wanted ? static_cast<size_t>(std::max(0, area)) : 0, 0);
}

} // namespace

// Mode 1 copies matrix elements from the column and row in the first two parameters. Mode 2 gives
// a whole row one parameter, chosen by its matrix row modulo 3, so row 5 takes the third.
void fillClutSourceFromMatrix(BattleMachine& machine, std::vector<u16>& source, u32 mode,
                              const ClutAnimation& animation, const std::array<u16, 3>& parameters)
{
    if (animation.rect.rows <= 0 || machine.objects.faulted())
        return;
    const s32 width = animation.rect.width;
    for (s32 i = 0; i < animation.rect.rows; ++i) {
        // The remainder takes the sign of the row, so row -1 would index the parameters at -1.
        if (mode == 2 && (animation.rect.y + i) % 3 < 0) {
            machine.objects.raiseFault("a CLUT animation fills a matrix row with a stale register's colour");
            return;
        }
        for (s32 j = 0; j < width; ++j) {
            const size_t k = static_cast<size_t>(i * width + j);
            if (mode == 1) {
                const s32 e = parameters[0] + j + 3 * (parameters[1] + i);
                if (faultOnElement(machine, e))
                    return;
                if (k < source.size())
                    source[k] = static_cast<u16>(matrixElement(machine, e));
            } else if (mode == 2 && k < source.size()) {
                source[k] = parameters[static_cast<size_t>((animation.rect.y + i) % 3)];
            }
        }
    }
}

void startClutAnimation(BattleMachine& machine, ClutAnimation& animation, const ClutAnimationSpec& spec)
{
    if (animation.running)
        return;
    animation.running = true;
    animation.fed = false;
    animation.kind = spec.kind;
    animation.target = spec.target;
    animation.phase = 0;
    // `curveValue` yields no negative t, so the first step can never match this and be skipped as
    // unchanged.
    animation.lastT = -1;
    animation.rate = spec.rate;
    animation.divisor = spec.divisor;
    animation.start = spec.start;
    animation.curve = spec.curve;
    animation.matrixSource = spec.matrixSource;

    // Even kinds blend from one source, so they lose the second's bits; matrix kinds write into
    // the matrix and need no output list.
    u32 mode = spec.mode;
    if ((spec.kind & 1) == 0)
        mode &= ~(ClutMode::kSecondSource | ClutMode::kHoldsSecond);
    if ((spec.kind & 4) != 0)
        mode &= ~ClutMode::kHoldsOutput;
    s16 width = spec.width != 0 ? spec.width : s16{256};
    const s16 rows = spec.rows != 0 ? spec.rows : s16{256};
    // Palette widths are made even, 15 becoming 16, before the area and the list sizes are taken
    // from them.
    if (spec.kind <= 1 && (width & 1) != 0)
        width = wrap16(width + 1);
    if (spec.kind > 1 && !isMatrixKind(spec.kind))
        return;

    animation.rect = {spec.x, spec.y, width, rows};
    const s32 area = s32{width} * rows;
    animation.total = static_cast<u16>(area);
    // A rectangle with a negative side reads and writes nothing, whatever the sign of its area; the stage's
    // texture area is (2048, 2048, -4096, -4096) when it has no palettes.
    const s32 held = width > 0 && rows > 0 ? area : 0;
    sizeSource(animation.output, animation.hasOutput, (mode & ClutMode::kHoldsOutput) != 0, held);
    sizeSource(animation.second, animation.hasSecond, (mode & ClutMode::kHoldsSecond) != 0, held);
    sizeSource(animation.first, animation.hasFirst, (mode & ClutMode::kHoldsFirst) != 0, held);

    const u32 firstMode = mode & ClutMode::kFirstSource;
    // The second source's mode sits four bits higher; shifted down, it compares with the same fill
    // constants as the first.
    const u32 secondMode = (mode & ClutMode::kSecondSource) >> 4;
    const auto fills = [](u32 sourceMode) { return sourceMode == kFillFromVram || sourceMode == kFillWithColour; };
    // Both checks come before either fill, so a fault leaves neither source partly loaded.
    if (fills(firstMode) && !animation.hasFirst) {
        machine.objects.raiseFault("a CLUT animation fills a first source it has no room for");
        return;
    }
    if (fills(secondMode) && !animation.hasSecond) {
        machine.objects.raiseFault("a CLUT animation fills a second source it has no room for");
        return;
    }
    if (isMatrixKind(spec.kind)) {
        fillClutSourceFromMatrix(machine, animation.first, firstMode, animation, spec.firstSource);
        fillClutSourceFromMatrix(machine, animation.second, secondMode, animation, spec.secondSource);
        return;
    }
    fillFromVram(machine, animation.first, firstMode, animation, spec.firstSource);
    fillFromVram(machine, animation.second, secondMode, animation, spec.secondSource);
}

void stepClutAnimation(BattleMachine& machine, std::span<ClutAnimation> list, ClutAnimation& animation, s32 n)
{
    if (!animation.running)
        return;
    // Advances by `n` + 1 rates at once: an `n` of 1 at rate 64 adds 128. The sum wraps at 16
    // bits.
    animation.phase = wrap16(animation.phase + (n + 1) * animation.rate);
    const std::optional<s16> t = curveValue(machine, animation);
    if (!t) {
        stopClutAnimation(machine, animation);
        return;
    }
    // An unchanged weight ends the step here, so neither VRAM, the matrix nor a fed animation is
    // written again.
    if (*t == animation.lastT)
        return;
    animation.lastT = *t;
    if (produceColours(machine, animation, *t))
        feed(machine, list, animation);
}

void stopClutAnimation(BattleMachine& machine, ClutAnimation& animation)
{
    if (!animation.running)
        return;
    // Has to precede the clearing below, which empties the list being written. Colours fed in
    // since the start are what goes back; matrix kinds leave the matrix at its last values.
    if (animation.hasFirst && animation.kind < 4)
        writeBack(machine, animation, animation.first);
    animation.hasFirst = animation.hasSecond = animation.hasOutput = false;
    animation.first.clear();
    animation.second.clear();
    animation.output.clear();
    animation.running = false;
}

} // namespace corvath
