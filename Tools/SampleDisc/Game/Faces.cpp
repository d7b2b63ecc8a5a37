// The hero's face, as the dialogue windows and the battle events' portraits show it: Wren as his figure shows him,
// with long red-brown hair, a green coat and a gold scarf.
#include "Formats/DiscBuilder.h"
#include "Formats/TimWriter.h"
#include "disc/files/GameDirectories.h"
#include "text/faces/VelkFaces.h"

namespace sample {
namespace {

enum Paint { Clear, Skin, SkinShade, Hair, HairLight, Line, White, Iris, Lips, Coat, Scarf, ScarfShade, FirstSky };

constexpr int kSize = 64;
/// The battle events' portraits: file 70 and the three after it, which the events' portrait table names.
constexpr s32 kFirstPortraitFile = 70;
constexpr s32 kPortraitFiles = 4;
constexpr int kSkyShades = 16;

std::vector<Colour15> makePalette()
{
    std::vector<Colour15> palette{kTransparentColour};
    for (const u32 rgb :
         {0xF0C098, 0xD09870, 0xA04818, 0xC87038, 0x301818, 0xF8F8F0, 0x287860, 0xB05848, 0x2E7858, 0xF0D070, 0xC0A048})
        palette.push_back(colourOf(rgb));
    for (u32 shade = 0; shade < kSkyShades; ++shade)
        palette.push_back(colourOf(0x385880 + shade * 0x060604));
    return palette;
}

/// Behind the shoulders and the head, down to the coat.
void drawLongHair(IndexedPicture& face)
{
    face.fillEllipse({9, 3, 47, 56}, Hair);
}

void drawShoulders(IndexedPicture& face)
{
    face.fillEllipse({4, 53, 56, 28}, Coat);
    face.fillRect({26, 42, 13, 12}, SkinShade);
    face.fillEllipse({18, 50, 29, 11}, ScarfShade);
    face.fillEllipse({19, 50, 27, 8}, Scarf);
    face.fillRect({37, 56, 6, 8}, Scarf);
}

void drawHead(IndexedPicture& face)
{
    face.fillEllipse({13, 3, 39, 38}, Hair);
    face.fillEllipse({14, 27, 6, 9}, SkinShade);
    face.fillEllipse({45, 27, 6, 9}, SkinShade);
    face.fillEllipse({17, 11, 31, 38}, SkinShade);
    face.fillEllipse({18, 11, 28, 37}, Skin);
    // A fringe of slanting locks.
    face.fillEllipse({16, 5, 33, 14}, Hair);
    for (int x = 17; x < 48; ++x)
        face.drawLine(x, 13, x, 21 - (x - 17) % 6, Hair);
    for (int x = 23; x < 43; x += 6)
        face.drawLine(x + 2, 7, x - 2, 14, HairLight);
}

void drawFeatures(IndexedPicture& face)
{
    for (const int x : {22, 36}) {
        face.drawLine(x, 24, x + 6, 24, Hair);
        face.fillEllipse({x, 27, 7, 5}, White);
        face.fillRect({x + 2, 27, 3, 5}, Iris);
        face.fillRect({x + 3, 29, 1, 2}, Line);
        face.drawLine(x, 27, x + 6, 27, Line);
    }
    face.drawLine(33, 32, 34, 36, SkinShade);
    face.drawLine(31, 37, 34, 37, SkinShade);
    face.drawLine(29, 42, 35, 42, Lips);
    face.set(28, 41, Lips);
    face.set(36, 41, Lips);
}

} // namespace

void addFaces(DiscBuilder& disc)
{
    IndexedPicture face(kSize, kSize, makePalette());
    face.paint({0, 0, kSize, kSize}, [](int, int y) { return FirstSky + y * kSkyShades / kSize; });
    drawLongHair(face);
    drawShoulders(face);
    drawHead(face);
    drawFeatures(face);
    const Bytes tim = writeTim(face, 0, 0, {});
    disc.addFile(kFieldDirectory, kVelkFaceFile, tim);
    for (s32 portrait = 0; portrait < kPortraitFiles; ++portrait)
        disc.addFile(kFieldDirectory, kFirstPortraitFile + portrait, tim);
}

} // namespace sample
