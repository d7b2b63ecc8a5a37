// The tables that the field draws with, which lie inside the game's own programs and are read once at boot.
#pragma once

#include "disc/identity/DiscRelease.h"
#include "field/overlay/Cockpit.h"
#include "field/overlay/Compass.h"
#include "fielddraw/particles/ParticleDraws.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct ExeImage;

/// Where an image goes in VRAM. Laid out as in the Field program, as are the next two.
struct FieldImagePlace {
    static constexpr s16 kNoClut = -1; ///< As `clutY`.

    s16 x = 0, y = 0;
    s16 clutX = 0, clutY = 0;
    u16 clutWidth = 0, clutHeight = 0; ///< 0 for the image's own.
};

struct TablePoint {
    s16 x = 0, y = 0;
};

struct TexturePiece {
    u16 u = 0, v = 0, width = 0, height = 0;
};

struct FieldDrawingTables {
    using MarkerPieces = std::array<TexturePiece, 5>;

    std::array<FieldImagePlace, 8> systemImagePlaces{};
    std::array<TablePoint, 4> textPlaces{}; ///< Of each message window's text.
    std::array<TexturePiece, 8> framePieces{};
    MarkerPieces arrowPieces{}, cursorPieces{};
    std::array<TablePoint, 8> faceOrigins{}; ///< In texels.
    std::array<FieldImagePlace, 6> portraitPlaces{};
    std::array<u8, 512> faceFiles{}; ///< Two for each portrait; see `pictureImagesOf`.
    std::array<Colour15, 32> colourRow{};
    CockpitLayout cockpit;
    std::array<ParticlePicture, kParticlePictureCount> particlePictures{};
    FieldCompassParts compass;
    VramImage pausePicture;
};

/// Where a release keeps them: offsets in the unpacked Field program, and two addresses in the executable.
struct DrawingTablesLayout {
    s32 programFile;
    u32 sectorMasks, compassOffsets, systemImagePlaces;
    u32 compassX, compassZ, compassU, compassV, compassWords, pointerShapes, pointerTexels;
    u32 framePieces, arrowPieces, cursorPieces, faceOrigins, textPlaces;
    u32 faceFiles, portraitPlaces, particlePictures;
    u32 colourRowAddress, pausePictureAddress;
};

inline constexpr DrawingTablesLayout kUsaDrawingTables{
    .programFile = 14,
    .sectorMasks = 0x3E134,
    .compassOffsets = 0x3E144,
    .systemImagePlaces = 0x3E154,
    .compassX = 0x3E1F0,
    .compassZ = 0x3E238,
    .compassU = 0x3E280,
    .compassV = 0x3E2C8,
    .compassWords = 0x3E310,
    .pointerShapes = 0x3E340,
    .pointerTexels = 0x3E380,
    .framePieces = 0x3E3AC,
    .arrowPieces = 0x3E3EC,
    .cursorPieces = 0x3E414,
    .faceOrigins = 0x3E444,
    .textPlaces = 0x3E464,
    .faceFiles = 0x3E6F0,
    .portraitPlaces = 0x3EFF4,
    .particlePictures = 0x3F78C,
    .colourRowAddress = 0x80050190,
    .pausePictureAddress = 0x8004FBD8,
};

/// What is read of the packed image list at `pausePictureAddress`.
inline constexpr u32 kPausePictureRoom = 2048;
inline constexpr u32 kListedImageKind = 0x1100;

Result<FieldDrawingTables> readFieldDrawingTables(const DiscImage& disc, const DiscFileIndex& index,
                                                  const ExeImage& executable, DiscRelease release);

Result<VramImage> readFirstImageOfList(ByteSpan list);

} // namespace corvath
