/*
 * Builds a battle stage's record file and model file. The record grows in one writer: the fixed
 * part comes first at its full size, then the floor and the archive are appended, and each writes
 * its own offsets back into the fixed part's last words. Those offsets count from the record, not
 * from the length word that the file puts before it. The model file is made by cutting a finished
 * gear pack into its sections and joining them again with one more. StageFloorArt::grid makes a
 * floor whose triangles already know their neighbours.
 */
#include "Formats/StageWriter.h"

#include "Formats/BuildError.h"
#include "Formats/GearPackWriter.h"
#include "Formats/LzssPacker.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <map>

namespace sample {

namespace {

/// The record's fixed part, field by field.
constexpr size_t kLayoutSize = 836;
// The three 32-bit offsets at 1292 are the last fields: 1292 + 12 = 1304.
constexpr size_t kFixedPart = 1304;
constexpr size_t kPanelsAt = 864;
// Six panels fill the room up to the grid shape exactly: 864 + 6 * 40 = 1104.
constexpr size_t kPanelSize = 40;
constexpr size_t kGridShapeAt = 1104;
constexpr size_t kColoursAt = 1112;
constexpr size_t kLightsAt = 1124;
constexpr size_t kBackColourAt = 1140;
// Eight presets of 12 bytes end where the next field begins: 1148 + 96 = 1244.
constexpr size_t kCameraPresetsAt = 1148;
constexpr size_t kPosition1244At = 1244;
constexpr size_t kOffsetsAt = 1292;

// Overwrites six bytes in place. Where points lie 8 bytes apart, the last two keep their padding.
void putPoint(ByteWriter& out, size_t at, const StagePoint& point)
{
    out.writeAt<s16>(at, point.x);
    out.writeAt<s16>(at + 2, point.y);
    out.writeAt<s16>(at + 4, point.z);
}

void putColour(ByteWriter& out, size_t at, const std::array<u8, 3>& colour)
{
    for (size_t channel = 0; channel < 3; ++channel)
        out.writeAt<u8>(at + channel, colour[channel]);
}

// Bytes 0-3, 6-7 and 10-15 of a panel are not set here and keep the padding of the fixed part.
void putPanel(ByteWriter& out, size_t at, const StagePanelArt& panel)
{
    out.writeAt<s16>(at + 4, panel.anchorHeight);
    out.writeAt<s16>(at + 8, panel.anchorDistance);
    out.writeAt<u16>(at + 16, panel.pictureX);
    out.writeAt<s16>(at + 18, panel.pictureY);
    out.writeAt<s16>(at + 20, panel.scrollOrTile);
    out.writeAt<u16>(at + 22, panel.carriedOrHeight);
    out.writeAt<u16>(at + 24, panel.kind);
    out.writeAt<u16>(at + 26, panel.paletteX);
    out.writeAt<u16>(at + 28, panel.paletteY);
    out.writeAt<u16>(at + 30, panel.spacing);
    out.writeAt<s16>(at + 32, panel.scrollRate);
    out.writeAt<s16>(at + 34, panel.horizonFactor);
    out.writeAt<s16>(at + 36, panel.fadeDivisor);
    out.writeAt<s16>(at + 38, panel.fadeStart);
}

void writeFixedPart(ByteWriter& out, const StageRecordArt& stage)
{
    // The layout is appended while all later fields go to absolute positions, so another length
    // would shift or overlap them.
    if (stage.layout.size() != kLayoutSize)
        refuse("a stage's layout is 836 bytes");
    // A seventh panel would overwrite the grid shape, and a ninth preset the position at 1244.
    // Fewer are allowed and leave padding.
    if (stage.panels.size() > 6 || stage.cameraPresets.size() > 8)
        refuse("a stage has six panels and eight camera presets");
    out.bytes(stage.layout);
    // Creates all the bytes up to 1304 at once, so the writes below only patch, and whatever is
    // appended later starts behind the fixed part.
    out.padTo(kFixedPart);
    out.writeAt<u16>(836, stage.modelScale);
    out.writeAt<u16>(840, stage.trackPoolSize);
    out.writeAt<u16>(842, stage.segmentPoolLast);
    for (size_t i = 0; i < 4; ++i)
        out.writeAt<s16>(844 + 2 * i, stage.floorBounds[i]);
    out.writeAt<u8>(862, stage.fillFlag);
    out.writeAt<u8>(863, stage.sequenceFlag);
    for (size_t panel = 0; panel < stage.panels.size(); ++panel)
        putPanel(out, kPanelsAt + kPanelSize * panel, stage.panels[panel]);
    for (size_t i = 0; i < 4; ++i)
        out.writeAt<u16>(kGridShapeAt + 2 * i, stage.gridShape[i]);
    for (size_t colour = 0; colour < 3; ++colour)
        putColour(out, kColoursAt + 4 * colour, stage.panelColours[colour]);
    putPoint(out, kLightsAt, stage.lightDirection);
    putPoint(out, kLightsAt + 8, stage.lightColour);
    putColour(out, kBackColourAt, stage.backColour);
    putColour(out, kBackColourAt + 4, stage.colour1144);
    for (size_t preset = 0; preset < stage.cameraPresets.size(); ++preset) {
        putPoint(out, kCameraPresetsAt + 12 * preset, stage.cameraPresets[preset][0]);
        putPoint(out, kCameraPresetsAt + 12 * preset + 6, stage.cameraPresets[preset][1]);
    }
    putPoint(out, kPosition1244At, stage.position1244);
}

void writeFloor(ByteWriter& out, const StageFloorArt& floor)
{
    // Without triangles neither offset is written, and the corners are left out too.
    if (floor.triangles.empty())
        return;
    // The corners carry no count. At 8 bytes each, six corners from 1304 put the triangle count at
    // 1352.
    out.writeAt<u32>(kOffsetsAt, static_cast<u32>(out.size()));
    for (const StagePoint& corner : floor.corners) {
        out.write<s16>(corner.x);
        out.write<s16>(corner.y);
        out.write<s16>(corner.z);
        out.write<s16>(0);
    }
    out.writeAt<u32>(kOffsetsAt + 4, static_cast<u32>(out.size()));
    out.write<u32>(static_cast<u32>(floor.triangles.size()));
    // A triangle takes 14 bytes: three corners, three neighbours, the attribute and a zero.
    for (const StageTriangleArt& triangle : floor.triangles) {
        for (s16 corner : triangle.corners)
            out.write<s16>(corner);
        for (s16 neighbour : triangle.neighbours)
            out.write<s16>(neighbour);
        out.write<u8>(triangle.attribute);
        out.write<u8>(0);
    }
}

/// Entry 0 is the obstacles and the scroll tables; then the sequences. Offsets count from the archive.
void writeArchive(ByteWriter& out, const StageRecordArt& stage)
{
    // The 14-byte triangles can leave the record off a 4-byte boundary, and the archive starts
    // with 32-bit words.
    out.alignTo(4);
    const size_t archive = out.size();
    out.writeAt<u32>(kOffsetsAt + 8, static_cast<u32>(archive));
    const u32 entries = static_cast<u32>(1 + stage.sequences.size());
    out.write<u32>(entries);
    // The table is filled in as the entries land. With two sequences it has three offsets, so
    // entry 0 starts at 4 + 12 = 16.
    out.fill(4 * entries);

    const size_t block = out.size();
    out.writeAt<u32>(archive + 4, static_cast<u32>(block - archive));
    // Entry 0 has its own four offsets, counted from its own start: the obstacles, then the three
    // scroll tables. With one obstacle the list takes 8 bytes, and the first table is at 24.
    out.fill(16);
    out.writeAt<u32>(block, static_cast<u32>(out.size() - block));
    out.write<u16>(static_cast<u16>(stage.obstacles.size()));
    for (const StagePoint& obstacle : stage.obstacles) {
        out.write<s16>(obstacle.x);
        out.write<s16>(obstacle.y);
        out.write<s16>(obstacle.z);
    }
    for (size_t table = 0; table < 3; ++table) {
        out.writeAt<u32>(block + 4 + 4 * table, static_cast<u32>(out.size() - block));
        out.bytes(stage.scrollTables[table]);
    }
    for (size_t sequence = 0; sequence < stage.sequences.size(); ++sequence) {
        // Scroll tables and sequences are plain bytes of any length, so an odd one would leave the
        // next sequence on an odd offset.
        out.alignTo(2);
        // The slot at archive + 4 belongs to entry 0, so the sequences' slots start at + 8.
        out.writeAt<u32>(archive + 8 + 4 * sequence, static_cast<u32>(out.size() - archive));
        out.bytes(stage.sequences[sequence]);
    }
}

} // namespace

StageFloorArt StageFloorArt::grid(s16 x, s16 z, s16 size, int columns, int rows, s16 height)
{
    StageFloorArt floor;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            floor.corners.push_back({s16(x + column * size), height, s16(z + row * size)});
    // Corners are stored row by row with one more than `columns` in each. In a 2x1 grid, corner
    // (0, 1) is number 3. Numbers are kept in 16 signed bits, which limits the grid's size.
    auto corner = [&](int column, int row) { return s16(row * (columns + 1) + column); };
    // Seen from above, each triangle's inside lies left of its edges.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // The first square of a 2x1 grid becomes {0, 3, 1} and {3, 4, 1}, which share the
            // diagonal between 3 and 1.
            floor.triangles.push_back({{corner(column, row), corner(column, row + 1), corner(column + 1, row)}});
            floor.triangles.push_back(
                {{corner(column, row + 1), corner(column + 1, row + 1), corner(column + 1, row)}});
        }
    // Maps each directed edge to its triangle. As all triangles wind the same way, a shared edge
    // appears once in each direction, and no key is used twice.
    std::map<std::pair<s16, s16>, s16> edges;
    for (size_t index = 0; index < floor.triangles.size(); ++index)
        for (size_t side = 0; side < 3; ++side) {
            const auto& c = floor.triangles[index].corners;
            edges[{c[side], c[(side + 1) % 3]}] = static_cast<s16>(index);
        }
    // A second pass, because a neighbour may have a higher index. Side 1 of {0, 3, 1} runs 3 to 1;
    // the reverse, 1 to 3, belongs to triangle 1, which becomes its neighbour there. Edges on the
    // rim find no twin and keep -1.
    for (StageTriangleArt& triangle : floor.triangles)
        for (size_t side = 0; side < 3; ++side) {
            const auto twin = edges.find({triangle.corners[(side + 1) % 3], triangle.corners[side]});
            if (twin != edges.end())
                triangle.neighbours[side] = twin->second;
        }
    return floor;
}

Bytes writeStageRecordFile(const StageRecordArt& stage)
{
    ByteWriter record;
    writeFixedPart(record, stage);
    writeFloor(record, stage.floor);
    writeArchive(record, stage);
    ByteWriter file;
    // The length does not count its own four bytes.
    file.write<u32>(static_cast<u32>(record.size()));
    file.bytes(record.take());
    return file.take();
}

Bytes writeStageModelFile(const GearModelPack& pack, const std::vector<std::array<s16, 4>>& bonePlaces)
{
    if (bonePlaces.size() != pack.skeleton.size())
        refuse("a stage's model places each of its bones");
    const Bytes packBytes = writeGearModelPack(pack);
    const u32 count = loadAt<u32>(packBytes, 0);
    std::vector<Bytes> sections;
    for (u32 index = 0; index < count; ++index) {
        const u32 start = loadAt<u32>(packBytes, 4 + 4 * index);
        // A section ends where the next begins, so the offset of index + 1 is read at 8 + 4 *
        // index; the last runs to the end of the pack.
        const u32 end = index + 1 < count ? loadAt<u32>(packBytes, 8 + 4 * index) : u32(packBytes.size());
        sections.emplace_back(packBytes.begin() + start, packBytes.begin() + end);
    }
    ByteWriter places;
    for (const auto& place : bonePlaces)
        for (s16 word : place)
            places.write<s16>(word);
    sections.push_back(places.take());
    // Joined anew rather than appended, because another section lengthens the offset table and
    // moves the others.
    return writeSectionedFile(sections);
}

} // namespace sample
