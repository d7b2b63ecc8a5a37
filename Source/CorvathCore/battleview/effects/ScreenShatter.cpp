/*
 * Breaks a 320 by 224 pixel picture into two triangles per 16-pixel tile and flies them apart.
 * Starting gives each piece a random speed, spin and gravity, and a delay that grows with its
 * distance from the centre. Each step then switches the draw buffer, moves the pieces whose delay
 * has run out and fades the colours of that buffer alone. The remaining functions change nothing
 * and give the renderer a piece's matrix, depth and texture corners. Start has to run before the
 * first step, because it sets the countdown, the phase and the pieces.
 */
#include "battleview/effects/ScreenShatter.h"

#include "base/Random.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>
#include <span>

namespace corvath {

// The corners lie around a point near the triangle's middle, so a piece spins about itself. Their
// order must match tileTriangleUvs, or the picture is mapped onto the wrong corners.
const ShatterCorners kShatterCorners{{
    {{{-160, -160, 0}, {352, -160, 0}, {-160, 352, 0}}},
    {{{160, -352, 0}, {160, 160, 0}, {-352, 160, 0}}},
}};

namespace {

constexpr s32 kTileUnits = 512; ///< 16 pixels in 1/32 pixel.
// Set 0 starts at -4960, and its corner at -160 lands on -5120, the left edge (160 pixels of 32
// units). Set 1 starts at -4768, and its corner at -352 meets the same edge.
constexpr std::array<s32, kShatterSets> kFirstX{-4960, -4768};
constexpr std::array<s32, kShatterSets> kFirstY{-3424, -3232};
constexpr s32 kStartDepth = 16384;
constexpr u8 kPieceFade = 6;
constexpr u8 kOverallFade = 12;

u8 fadeBy(u8 value, u8 amount)
{
    // The subtraction is done in int, so 3 less 6 gives -3 and is raised to 0 instead of wrapping
    // to 253.
    return static_cast<u8>(std::max(value - amount, 0));
}

ShatterPiece makePiece(int set, int row, int column, u32& seed, const ArctangentTable& arctangents)
{
    // Each draw has its own statement because their order decides which number each property gets
    // from a given seed.
    const s32 depthDraw = nextRandom(seed) % 1000;
    const s32 turnDraw = nextRandom(seed) & 0x3FF;
    const s32 tiltDraw = nextRandom(seed) & 0x3F;
    const s32 gravityDraw = nextRandom(seed) % 1600;
    const s32 spinX = nextRandom(seed) & 0xFF;
    const s32 spinY = nextRandom(seed) & 0xFF;
    const s32 spinZ = nextRandom(seed) & 0x1FF;

    const s32 x0 = kFirstX[set] + kTileUnits * column;
    const s32 y0 = kFirstY[set] + kTileUnits * row;
    // 38144 is 160² + 112², the squared distance in pixels from the centre to a corner. The tilt
    // below thus grows from 0 at the centre to about 64 at the corners, before the random -32 to
    // 31.
    const s32 reach = squareRoot(38144) << 10;
    const s32 distance = squareRoot(x0 * x0 + y0 * y0);
    const s32 z0 = (-500 - depthDraw) << 16;
    const ShortVector angles{0, wrap16((distance << 11) / reach + tiltDraw - 32),
                             wrap16(ratan2(y0, x0, arctangents) + turnDraw + 1536)};
    const LongVector speed = applyMatrixLong(makeRotationMatrixZyx(angles), {0, 0, z0});

    ShatterPiece piece;
    piece.spin = {wrap16(spinX - 127), wrap16(spinY - 127), wrap16(spinZ - 255)};
    piece.x = x0;
    piece.y = y0;
    piece.z = kStartDepth;
    // A corner piece at (-4960, -3424) is about 6027 units out and waits 5 frames; pieces within
    // 1024 units start at once.
    piece.delay = distance >> 10;
    piece.vx = speed.x;
    piece.vy = speed.y;
    piece.vz = speed.z;
    piece.gravity = 460800 - 256 * gravityDraw;
    piece.colour = {PieceColour{255, 255, 255}, PieceColour{255, 255, 255}};
    return piece;
}

void stepPieces(std::span<ShatterPiece> pieces, s32 buffer)
{
    for (ShatterPiece& piece : pieces) {
        if (piece.delay != 0) {
            --piece.delay;
            continue;
        }
        // Each buffer fades on every second step, so a piece without delay goes from 255 to 0 in
        // 43 fades, which is the whole 86-frame countdown.
        for (u8& channel : piece.colour[buffer & 1])
            channel = fadeBy(channel, kPieceFade);
        piece.x += piece.vx >> 16;
        piece.y += piece.vy >> 16;
        piece.z += piece.vz >> 16;
        for (size_t axis = 0; axis < 3; ++axis)
            piece.angles[axis] = wrap16(piece.angles[axis] + piece.spin[axis]);
        // Drag takes a sixteenth of the speed after the move. Falling levels off where drag equals
        // gravity, near 16 times the gravity value: 460800 gives about 112 units a frame.
        piece.vx -= piece.vx / 16;
        piece.vz -= piece.vz / 16;
        piece.vy = piece.vy - piece.vy / 16 + piece.gravity;
    }
}

} // namespace

void buildShatterPieces(ShatterPieces& pieces, u32& seed, const ArctangentTable& arctangents)
{
    pieces.stepCounter = 0;
    size_t index = 0;
    for (int set = 0; set < kShatterSets; ++set)
        for (int row = 0; row < kShatterRows; ++row)
            for (int column = 0; column < kShatterColumns; ++column)
                pieces.pieces[index++] = makePiece(set, row, column, seed, arctangents);
}

void stepShatterPieces(ShatterPieces& pieces, s32 buffer)
{
    ++pieces.stepCounter;
    stepPieces(pieces.pieces, buffer);
}

void ScreenShatter::start(u32& seed, const ArctangentTable& arctangents)
{
    countdown = kShatterCountdown;
    phase = 1;
    buffer = 0;
    overallColour = {PieceColour{255, 255, 255}, PieceColour{255, 255, 255}};
    buildShatterPieces(pieces, seed, arctangents);

    extraPieces.assign(kShatterExtraPieces, ShatterPiece{});
    // The side pieces draw from a copy, so the caller's seed advances only by the draws of the
    // main pieces.
    u32 sideSeed = seed;
    for (int set = 0; set < kShatterSets; ++set)
        for (int row = 0; row < kShatterRows; ++row)
            for (int column = -kShatterSideColumns; column < kShatterColumns + kShatterSideColumns; ++column)
                if (column < 0 || column >= kShatterColumns)
                    extraPieces[extraPieceIndex(set, row, column)] = makePiece(set, row, column, sideSeed, arctangents);
}

s32 ScreenShatter::step()
{
    if (countdown > 0)
        --countdown;
    buffer = 1 - buffer;
    s32 result = 0;
    // The phase stops at 5, which finished() needs together with a countdown of 0.
    if (phase <= 4)
        result = phase++;
    stepShatterPieces(pieces, buffer);
    stepPieces(extraPieces, buffer);
    for (u8& channel : overallColour[buffer & 1])
        channel = fadeBy(channel, kOverallFade);
    return result;
}

Matrix shatterPieceTransform(const ShatterPiece& piece)
{
    Matrix transform = makeRotationMatrix({piece.angles[0], piece.angles[1], piece.angles[2]});
    transform.t = {piece.x, piece.y, piece.z};
    return transform;
}

s32 shatterPieceDepth(const ShatterPiece& piece, int set)
{
    const Matrix rotation = makeRotationMatrix({piece.angles[0], piece.angles[1], piece.angles[2]});
    const ShatterCorner& corner = kShatterCorners[set & 1][2];
    // The corner's z is 0, so the matrix's third term is left out. An unturned piece at z 16384
    // gives 16384 >> 8 = 64.
    const s32 depth = ((rotation.m[2][0] * corner[0] + rotation.m[2][1] * corner[1]) >> 12) + piece.z;
    return std::clamp(depth, 0, 65535) >> 8;
}

std::array<TextureCorner, 3> tileTriangleUvs(int set, s32 u, s32 v, s32 size)
{
    if (set == 0)
        return {{{u, v}, {u + size, v}, {u, v + size}}};
    return {{{u + size, v}, {u + size, v + size}, {u, v + size}}};
}

std::array<TextureCorner, 3> shatterPieceUvs(int set, int row, int column)
{
    return tileTriangleUvs(set, 16 * column, 16 * row, 16);
}

} // namespace corvath
