// Every bit of the results, for inputs of all sizes, against the checksums that reference.py prints.
#include "base/Crc32.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/SquareRoot.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// Feeds the kernel with pseudo-random inputs and gathers the results. The inputs depend on the
// order of the draws, so adding, removing or reordering a draw changes the checksum.
class Trial {
public:
    // Returns a signed value of at most `bits` bits, with its size varied by a random right shift
    // so that small values turn up as often as large ones. A shift equal to `bits` selects an
    // extreme instead: for 16 bits, -32768 or 32767 by the sign of the value.
    s32 draw(int bits)
    {
        // The unsigned product wraps modulo 2^64. The value comes from the upper half, as the low
        // bits of such a generator repeat soonest.
        seed_ = seed_ * 6364136223846793005u + 1442695040888963407u;
        const s32 value = signExtend(static_cast<u32>(seed_ >> 32), bits);
        const int shift = static_cast<u8>(seed_ >> 24) % (bits + 1);
        const s64 limit = s64{1} << (bits - 1);
        return shift < bits ? value >> shift : wrap32(value < 0 ? -limit : limit - 1);
    }

    // Braced lists evaluate from left to right, which fixes the order of the draws here and in the
    // helpers below; plain call arguments would not.
    LongVector longVector() { return {draw(32), draw(32), draw(32)}; }
    ShortVector shortVector() { return toShortVector({draw(16), draw(16), draw(16)}); }
    MatrixRow row() { return {wrap16(draw(16)), wrap16(draw(16)), wrap16(draw(16))}; }
    Matrix matrix() { return {{row(), row(), row()}, longVector()}; }

    // Calls itself through the `add` overloads until single numbers remain, so a matrix is stored
    // as its nine elements by row and then its translation.
    template <typename... Results>
    void record(const Results&... results)
    {
        (add(results), ...);
    }

    // Runs over the words as they lie in memory, so the value depends on the byte order of the
    // host.
    u32 checksum() const { return crc32({reinterpret_cast<const u8*>(words_.data()), words_.size() * sizeof(s32)}); }

private:
    void add(s64 value) { words_.push_back(wrap32(value)); }
    void add(const LongVector& v) { record(v.x, v.y, v.z); }
    void add(const MatrixRow& row) { record(row[0], row[1], row[2]); }
    void add(const Matrix& a) { record(a.m[0], a.m[1], a.m[2], a.t); }

    u64 seed_ = 1;
    std::vector<s32> words_;
};

void rotations(Trial& trial)
{
    const ShortVector angles = trial.shortVector();
    trial.record(makeRotationMatrix(angles), makeRotationMatrixZyx(angles), makeRotationMatrixYxz(angles));
}

void matrices(Trial& trial)
{
    const Matrix a = trial.matrix(), b = trial.matrix();
    const LongVector v = trial.longVector();
    trial.record(composeMatrix(a, b), scaleMatrix(a, v), scaleMatrixRows(a, v), applyMatrixLong(a, v));
}

void vectors(Trial& trial)
{
    const LongVector v = trial.longVector(), w = trial.longVector();
    const ShortVector p0 = trial.shortVector(), p1 = trial.shortVector(), p2 = trial.shortVector();
    trial.record(squareRoot(v.x), largestComponent(v), normalizeVector(v), crossProduct(v, w), crossProductFixed(v, w),
                 toLongVector(triangleNormal(p0, p1, p2)));
}

void projection(Trial& trial)
{
    GteContext context{.rotation = trial.matrix()};
    const ShortVector vertex = trial.shortVector();
    context.offsetX = trial.draw(32);
    context.offsetY = trial.draw(32);
    context.depthB = trial.draw(32);
    // The cast turns negative draws into the upper half of the range: -1 becomes 65535.
    context.projection = static_cast<u16>(trial.draw(16));
    context.depthA = wrap16(trial.draw(16));
    const ProjectedVertex out = projectVertex(context, vertex);
    trial.record(out.x, out.y, out.z, out.depthCue, out.flags, out.view, rotateTranslate(context.rotation, vertex));
}

void lighting(Trial& trial)
{
    GteContext context{.light = trial.matrix(), .colorMatrix = trial.matrix()};
    context.backColor = {context.light.t.x, context.light.t.y, context.light.t.z};
    context.farColor = {context.colorMatrix.t.x, context.colorMatrix.t.y, context.colorMatrix.t.z};
    const ShortVector normal = trial.shortVector();
    const u32 color = static_cast<u32>(trial.draw(32));
    // The draw among these arguments is the sole one in the call, so their unspecified evaluation
    // order cannot alter the inputs.
    trial.record(shadeNormal(context, normal), shadeNormalColor(context, normal, color),
                 depthCueColor(context, color, trial.draw(16)));
}

TEST(Exactness, MatchesTheReferenceBitForBit)
{
    const struct {
        const char* name;
        void (*run)(Trial&);
        u32 checksum;
    } families[] = {
        {"rotations", rotations, 0xF98D3A45},   {"matrices", matrices, 0x0C6870EF}, {"vectors", vectors, 0x9E3D8E0D},
        {"projection", projection, 0xB1763B93}, {"lighting", lighting, 0x12212176},
    };
    for (const auto& family : families) {
        // A new trial restarts the seed at 1, so one family's checksum does not depend on the
        // others.
        Trial trial;
        for (int i = 0; i < 20000; ++i)
            family.run(trial);
        EXPECT_EQ(trial.checksum(), family.checksum) << family.name;
    }
}

} // namespace
} // namespace corvath
