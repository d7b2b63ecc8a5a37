// The Field program's drawing tables and the system images that they describe. Together they take VRAM's lower
// right (x from 640, y from 448, and from 704 above it), the dial at (832, 128), the corner at (896, 0), and the
// palette rows 224 to 251 left of x 288. The party's sprite cells hold x 640 to 703 from y 256 to 447. Nothing lies
// in x 320 to 639 from row 255 down, where a map change that copies the held picture inside VRAM writes, nor in x 512
// to 831 above row 224, where entering a map from a save copies it.
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/TimWriter.h"
#include "Game/FieldPictures.h"
#include "base/ByteWriter.h"
#include "disc/files/GameDirectories.h"
#include "field/map/FieldArchive.h"
#include "fielddraw/scene/FieldVram.h"
#include "text/faces/VelkFaces.h"

namespace sample {

namespace {

constexpr const DrawingTablesLayout& kLayout = kUsaDrawingTables;
using Words = std::vector<s16>;

/// Values of any width as the program's 16-bit words.
void append(Words& words, std::initializer_list<int> values)
{
    for (const int value : values)
        words.push_back(wrap16(value));
}

template <typename Table>
void placeTable(DiscBuilder& disc, std::string_view name, size_t offset, const Table& table)
{
    MemoryImage& program = disc.program(kLayout.programFile);
    program.place(name, program.addressOf(offset), table);
}

/// The dial's 8-bit page, right of where a save's held picture is copied; the dial takes its rows 128 to 191.
constexpr s16 kDialPageX = 832;
constexpr s16 kDialPageY = 0;

/// At a texel of the 4-bit page that the windows, the shadow and the compass share.
FieldImagePlace inCommonPage(int u, int v, s16 clutY)
{
    return {wrap16(640 + u / 4), wrap16(256 + v), 256, clutY};
}

void addSystemImages(DiscBuilder& disc)
{
    const std::pair<IndexedPicture, FieldImagePlace> images[]{
        {drawWindowFrame(), inCommonPage(16, 192, 244)},
        {drawWindowMarkers(), inCommonPage(64, 192, 246)},
        {drawShadow(), inCommonPage(0, 224, 243)},
        // The whole row of the dial's palette: the field copies its first 16 entries to each eighth it lights.
        {drawCompassDial(), {kDialPageX, kDialPageY + 128, kCompassPalette.x, kCompassPalette.y, 0, 0}},
        {drawCompassMarks(), inCommonPage(160, 192, 245)},
        {drawCompassShade(), inCommonPage(160, 224, 242)},
        {drawParticles(), {960, 320, 256, 247}},
        {drawCockpitSheet(), {896, 0, 0, 232}},
    };
    std::vector<Bytes> tims;
    std::vector<FieldImagePlace> places;
    for (const auto& [picture, place] : images) {
        tims.push_back(writeTim(picture, 0, 0, {}));
        places.push_back(place);
    }
    disc.addFile(kFieldDirectory, kSystemImagesFile, writeSectionedFile(tims));
    placeTable(disc, "the system images' places", kLayout.systemImagePlaces, places);
}

void addWindowTables(DiscBuilder& disc)
{
    Words frame, arrows, cursors;
    for (const auto& [column, row] : {std::pair{0, 0}, {2, 1}, {2, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 2}, {1, 2}})
        append(frame, {16 + 16 * column, 192 + 16 * row, 16, 16});
    for (int phase = 0; phase < FieldMessageWindows::kAnimationPhases; ++phase) {
        append(arrows, {64 + 8 * phase, 192, 8, 16});
        append(cursors, {64 + 16 * phase, 208, 16, 8});
    }
    placeTable(disc, "the frame's pieces", kLayout.framePieces, frame);
    placeTable(disc, "the arrow's pieces", kLayout.arrowPieces, arrows);
    placeTable(disc, "the cursor's pieces", kLayout.cursorPieces, cursors);
    placeTable(disc, "the text's places", kLayout.textPlaces, Words{832, 256, 832, 341, 832, 426, 704, 400});
}

/// Portrait 0 is the hero's face, and portrait n is field image 70 + n. Each serves for both sides of a window.
void addPortraitTables(DiscBuilder& disc)
{
    Words origins, places;
    for (int face = 0; face < 6; ++face) {
        const int u = 64 * (face % 3), v = 64 * (face / 3);
        append(origins, {u, v});
        append(places, {704 + u / 2, 256 + v, 0, 224 + face});
    }
    Bytes files;
    for (int portrait = 0; portrait < 256; ++portrait)
        files.insert(files.end(), 2, static_cast<u8>(portrait == 0 ? kVelkFaceFile - 70 : portrait));
    placeTable(disc, "the faces' origins", kLayout.faceOrigins, origins);
    placeTable(disc, "the portraits' places", kLayout.portraitPlaces, places);
    placeTable(disc, "the portraits' files", kLayout.faceFiles, files);
}

void addCompassTables(DiscBuilder& disc)
{
    constexpr s16 kRadius = 1024, kTile = kRadius / 2, kMarks = 800, kShade = 1150;
    Words x, z, u, v;
    const auto addRectangle = [&](int left, int top, int size, int firstU, int firstV) {
        append(x, {left, left + size, left, left + size});
        append(z, {top, top, top - size, top - size});
        append(u, {firstU, firstU + 16, firstU, firstU + 16});
        append(v, {firstV, firstV, firstV + 16, firstV + 16});
    };
    for (int tile = 0; tile < 4; ++tile)
        addRectangle(kTile * tile - kRadius, kRadius - kTile * tile, kTile, 16 * tile, 128 + 16 * tile);
    for (int mark = 0; mark < 5; ++mark) {
        const int half = mark < 4 ? 340 : 560;
        addRectangle(-half, half, 2 * half, 160 + 16 * mark, 192);
    }
    placeTable(disc, "the compass's x", kLayout.compassX, x);
    placeTable(disc, "the compass's z", kLayout.compassZ, z);
    placeTable(disc, "the compass's u", kLayout.compassU, u);
    placeTable(disc, "the compass's v", kLayout.compassV, v);
    placeTable(disc, "the compass's textures", kLayout.compassWords,
               Words{1, 0, kDialPageX, kDialPageY, 0, 251, 0, 0, 640, 256, 256, 245});
    placeTable(disc, "the compass's marks", kLayout.compassOffsets,
               Words{0, kMarks, kMarks, 0, 0, -kMarks, -kMarks, 0});
    placeTable(disc, "the compass's sectors", kLayout.sectorMasks, Words{1, 2, 4, 8, 16, 32, 64, 128});

    Words quarters;
    Bytes texels;
    for (const int edgeX : {-kShade, +kShade}) {
        for (const int edgeZ : {-kShade, +kShade}) {
            append(quarters, {edgeX, edgeZ, 0, edgeZ, edgeX, 0, 0, 0});
            texels.insert(texels.end(), {160, 32, 191, 32, 160, 63, 191, 63});
        }
    }
    placeTable(disc, "the compass's shade", kLayout.pointerShapes, quarters);
    placeTable(disc, "the shade's texels", kLayout.pointerTexels, texels);
}

void addParticlePictures(DiscBuilder& disc)
{
    Words pictures;
    for (int number = 0; number < int{kParticlePictureCount}; ++number) {
        const int u = 32 * (number % 7), v = 32 * (number / 7);
        append(pictures, {8, 8, 0, 0, u, v, u + 31, v, u, v + 31, u + 31, v + 31});
    }
    placeTable(disc, "the particles' pictures", kLayout.particlePictures, pictures);
}

/// Two tapes, their digits and a sight. The other pieces show nothing.
void addCockpitLayout(DiscBuilder& disc)
{
    enum Image { Nothing, HeadingTape, PitchTape, Digit, Sight };
    Words pieces;
    for (int i = 0; i < 16; ++i)
        append(pieces, {32 + 16 * i, 12, HeadingTape, 0});
    for (int i = 0; i < 13; ++i)
        append(pieces, {14, 8 + 16 * i, PitchTape, 0});
    for (int i = 0; i < 10; ++i)
        append(pieces, {(i < 5 ? 172 : 58) - 8 * (i % 5), i < 5 ? 22 : 106, Digit, 0});
    pieces.resize(4 * (kCockpitPieceCount - 1));
    append(pieces, {152, 104, Sight, 0});
    placeTable(disc, "the cockpit's pieces", kCockpitPiecesOffset, pieces);
    placeTable(disc, "the cockpit's images", kCockpitImagesOffset,
               Words{0, 0, 0, 0, 0, 1, 16, 6, 40, 1, 6, 16, 0, 41, 8, 11, 64, 1, 17, 17});
}

void addPausePicture(DiscBuilder& disc)
{
    const IndexedPicture sign = drawPauseSign();
    ByteWriter list;
    list.array<u32>(std::array<u32, 4>{1, 0, kListedImageKind, 0});
    list.write<VramRect>(VramRect::of(0, 0, sign.width(), sign.height()));
    for (int y = 0; y < sign.height(); ++y)
        for (int x = 0; x < sign.width(); ++x)
            list.write<Colour15>(sign.palette[sign.at(x, y)]);
    disc.executable().place("the pause's picture", kLayout.pausePictureAddress, packLzss(list.data()));
    disc.executable().padTo(kLayout.pausePictureAddress + kPausePictureRoom - kExecutableAddress);
}

} // namespace

void addFieldTables(DiscBuilder& disc)
{
    addSystemImages(disc);
    addWindowTables(disc);
    addPortraitTables(disc);
    addCompassTables(disc);
    addParticlePictures(disc);
    addCockpitLayout(disc);
    addPausePicture(disc);
}

} // namespace sample
