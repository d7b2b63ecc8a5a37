/*
 * Reads the drawers' fixed tables out of the Worldmap program's bytes. One entry point loads the
 * program from the disc and passes it to the other, which picks the layout for the release, checks
 * the program's length once and copies the tables from fixed offsets. The texture animations'
 * frame lists are different: they are reached through console addresses stored in the program, so
 * they are bounds-checked record by record.
 */
#include "worldmap/drawing/WorldMapDrawingTables.h"

#include "worldmap/program/ProgramWords.h"
#include "worldmap/program/WorldMapProgramTables.h"

namespace corvath {

namespace {

constexpr u32 kVectorBytes = 8;
constexpr u32 kPlaneRecordBytes = 16;
constexpr u32 kAnimationDefBytes = 16;

// Null means that the release has no known layout; both entry points turn that into a failure.
const WorldMapDrawingLayout* layoutOf(DiscRelease release)
{
    return hasWorldMapLayout(release) ? &kUsaWorldMapDrawing : nullptr;
}

// Vectors lie 8 bytes apart, but just x, y and z are taken over; the fourth word is dropped.
template <size_t N>
void readVectors(ByteSpan program, u32 offset, std::array<ShortVector, N>& vectors)
{
    for (size_t i = 0; i < N; ++i) {
        const auto v = loadAt<ShortVector>(program, offset + kVectorBytes * i);
        vectors[i] = {v.x, v.y, v.z};
    }
}

/// In 32-bit wrapping arithmetic, as the program works its planes out.
LongVector wrappingCross(const LongVector& a, const LongVector& b)
{
    // The products are formed unsigned because signed overflow is undefined in C++: 0x10000 times
    // 0x10000 wraps to 0.
    const auto term = [](s32 p, s32 q, s32 r, s32 s) {
        return static_cast<s32>(static_cast<u32>(p) * static_cast<u32>(q) - static_cast<u32>(r) * static_cast<u32>(s));
    };
    return {term(a.y, b.z, a.z, b.y), term(a.z, b.x, a.x, b.z), term(a.x, b.y, a.y, b.x)};
}

std::array<LongVector, 4> readViewPlanes(ByteSpan program, u32 offset)
{
    // Six direction vectors, 16 bytes apart, from which the four planes are formed.
    std::array<LongVector, 6> r{};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = loadAt<LongVector>(program, offset + kPlaneRecordBytes * i);
    enum { A, B, C, D, E, F };
    // The order of the operands decides which way a normal points; swapping a pair would turn its
    // plane round.
    return {wrappingCross(r[C], r[A]), wrappingCross(r[A], r[D]), wrappingCross(r[E], r[B]), wrappingCross(r[B], r[F])};
}

// Nine 16-bit values row by row: row 1, column 2 lies 10 bytes in. The translation is not read.
Matrix readRotation(ByteSpan program, u32 offset)
{
    Matrix matrix;
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            matrix.m[row][column] = loadAt<s16>(program, offset + 2 * (3 * row + column));
    return matrix;
}

Result<std::vector<TextureAnimationFrame>> readFrames(ByteSpan program, u32 address)
{
    // Address 0x80070000 becomes offset 0x510. An address below the base wraps to a huge offset,
    // which then fails the span test; the 64-bit type keeps the steps after it from wrapping back
    // into the program.
    const u64 offset = u32(address - kWorldMapProgramAddress);
    std::vector<TextureAnimationFrame> frames;
    for (u64 at = offset; frames.size() < kTextureAnimationMostFrames; at += sizeof(TextureAnimationFrame)) {
        if (!spanHolds(program, at, sizeof(TextureAnimationFrame)))
            break;
        frames.push_back(loadAt<TextureAnimationFrame>(program, at));
        // The ending record has already been added, so a returned list is not empty and its last
        // duration is negative. It counts towards the limit of 64.
        if (frames.back().duration < 0)
            return frames;
    }
    // Reached both when the program's bytes run out and when 64 records hold no end.
    return failure("a world map texture animation's frames do not end");
}

Outcome readTextureAnimations(ByteSpan program, const WorldMapDrawingLayout& layout, WorldMapDrawingTables& tables)
{
    // The definitions lie in two separate runs, two in the first and three in the second.
    const std::array<u32, kTextureAnimationDefs> records{
        layout.firstAnimationDefs, layout.firstAnimationDefs + kAnimationDefBytes, layout.secondAnimationDefs,
        layout.secondAnimationDefs + kAnimationDefBytes, layout.secondAnimationDefs + 2 * kAnimationDefBytes};
    for (size_t i = 0; i < records.size(); ++i) {
        TextureAnimationDef& def = tables.textureAnimations[i];
        def.x = loadAt<s16>(program, records[i]);
        def.y = loadAt<s16>(program, records[i] + 2);
        def.width = loadAt<s16>(program, records[i] + 4);
        def.height = loadAt<s16>(program, records[i] + 6);
        // The frame list's address is at byte 12, after the rectangle and four bytes that are not
        // read.
        CORVATH_ASSIGN(def.frames, readFrames(program, loadAt<u32>(program, records[i] + 12)));
    }
    return {};
}

} // namespace

Result<WorldMapDrawingTables> readWorldMapDrawingTables(const DiscImage& disc, const DiscFileIndex& index,
                                                        DiscRelease release)
{
    // Checked before the disc is read, so an unknown release fails early. The parser repeats the
    // test because it can also be called directly.
    if (!layoutOf(release))
        return failure("no world map drawing tables are known for this release");
    CORVATH_TRY(program, readWorldMapProgram(disc, index, release));
    return parseWorldMapDrawingTables(program, release);
}

Result<WorldMapDrawingTables> parseWorldMapDrawingTables(ByteSpan program, DiscRelease release)
{
    const WorldMapDrawingLayout* layout = layoutOf(release);
    if (!layout)
        return failure("no world map drawing tables are known for this release");
    // The plane records lie highest in the layout, so this one test covers the fixed offsets
    // below. A layout with tables further on would need a higher limit.
    if (program.size() < kWorldMapDrawingTablesEnd)
        return failure("the Worldmap program is too short to hold its drawing tables");
    WorldMapDrawingTables tables;
    tables.viewPlanes = readViewPlanes(program, layout->viewPlanes);
    for (size_t set = 0; set < tables.cullingMasks.size(); ++set)
        for (size_t block = 0; block < 25; ++block)
            tables.cullingMasks[set][block] = loadAt<u64>(program, layout->cullingMasks + 8 * (25 * set + block));
    readVectors(program, layout->skyGradientQuads, tables.skyGradientQuads);
    readVectors(program, layout->cloudBandQuads, tables.cloudBandQuads);
    readVectors(program, layout->driftShapes, tables.driftShapes);
    readVectors(program, layout->driftShapePairs, tables.driftShapePairs);
    readProgramArray(program, layout->driftTexels, tables.driftTexels);
    readVectors(program, layout->particleShapes, tables.particleShapes);
    readProgramArray(program, layout->particleShapeRecords, tables.particleShapeRecords);
    // The length test above does not cover the frame lists, so this step can still fail and
    // reports its own result.
    CORVATH_CHECK(readTextureAnimations(program, *layout, tables));
    readVectors(program, layout->minimapShape, tables.minimapShape);
    readProgramArray(program, layout->firstFogColour, tables.firstFogColour);
    readProgramArray(program, layout->secondFogColour, tables.secondFogColour);
    tables.modelLightMatrix = readRotation(program, layout->modelLightMatrix);
    tables.modelLightColourMatrix = readRotation(program, layout->modelLightColourMatrix);
    readProgramArray(program, layout->modelDrawModes, tables.modelDrawModes);
    return tables;
}

} // namespace corvath
