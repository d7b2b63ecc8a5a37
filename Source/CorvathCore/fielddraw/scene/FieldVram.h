// The field's VRAM and all that is written into it outside the map's own images: the common pictures, portraits,
// message text, and what scripts ask for.
#pragma once

#include "field/windows/FieldMessageWindows.h"
#include "fielddraw/FieldDrawingTables.h"
#include "fielddraw/scene/VramAreas.h"
#include "graphics/vram/Vram.h"
#include "text/font/GlyphDrawing.h"

namespace corvath {

struct FieldVramRequests;
struct ScenePicture;
struct Tim;

// In the field's directory.
inline constexpr s32 kSystemImagesFile = 167;
inline constexpr s32 kMapRegionsFile = 2050;

/// Where the pause's picture stands on the screen.
inline constexpr ScreenPoint kPausePicturePlace{136, 100};
inline constexpr ClutPosition kTextPalettes{256, 240};
inline constexpr ClutPosition kCompassPalette{0, 251};
inline constexpr FieldImagePlace kScenePicturePlace{768, 256, 0, 246};

class FieldVram {
public:
    FieldVram(const FieldDrawingTables& drawingTables, const DiscImage& disc, const DiscFileIndex& fileIndex);

    // scene/FieldImages.cpp
    Outcome placeFieldImage(const Tim& tim, const FieldImagePlace& place);
    Result<Tim> readFieldImage(s32 file) const;
    Outcome uploadFieldImage(s32 file, const FieldImagePlace& place);
    Outcome uploadSystemImages();
    /// Those that have been asked for since the last call.
    Outcome uploadPortraits(const FieldMessageWindows& windows);
    /// Loads the picture when it comes up, and gives back what it covered when it goes.
    Outcome showScenePicture(const ScenePicture& picture);
    void uploadPausePicture(u8 parity);
    void uploadCompassPalette(u8 sectorsBlocked);
    /// Writes the top `heightLimit` rows of a movie's picture where its rectangle says, and gives what was written.
    VramRect uploadMovieFrame(VramImage picture, s32 heightLimit);

    // scene/FieldVram.cpp
    /// `screen` holds the pixels that the request may name.
    void applyVramRequest(const FieldVramRequests& screen, const VramRequest& request);
    void applyVramRequests(const FieldVramRequests& screen, std::span<const VramRequest> requests);
    void uploadFadedRows(VramRect area);
    /// Cuts all that has been written since the last call out of `vramAreas`.
    void trimVramAreas();
    /// Copies the rectangle out of the console's 1024 x 512 pixels into `image`, whose storage it reuses; both
    /// coordinates wrap there, so the system's own rows below 512 are never read.
    void readVramRect(VramRect rect, VramImage& image) const;

    FieldDrawingTables tables;
    Vram vram;
    std::vector<VramArea> vramAreas;

protected:
    void beginMap();

    const DiscImage* disc_;
    const DiscFileIndex* fileIndex_;
    /// Work image of the copies and moves, kept to keep its storage.
    VramImage scratchImage_;

private:
    void copyArea(const FieldVramRequests& screen, const VramRequest& request);
    void keepArea(VramRect rect, VramImage& kept);
    void fadeRow(const VramRequest& request);
    Outcome drawMapRegions(u8 mask);

    /// Work list of a copy: the tracked areas that it moves.
    std::vector<VramArea> movedVramAreas_;
    VramImage storedImage_;
    VramImage fadeSource_, fadeImage_;
    VramImage scenePictureBackup_;
    bool scenePictureOn_ = false;
    std::array<u32, kPortraitSlotCount> portraitStamps_{};
    std::array<Colour15, kCompassSectorColours> compassPalette_{};
};

/// Writes the open windows' lines, two to a strip of 4-bit pixels.
void drawMessageTextIntoVram(const FieldMessageWindows& windows, const FieldDrawingTables& tables, Vram& vram);

/// ORs a glyph's box into plane 0 or 1 of a strip at word `x`, so that it keeps what the glyph before it left where
/// the two boxes overlap. Only the words that lie within the strip's row are written.
void orGlyphIntoStrip(const GlyphRaster& raster, s32 x, s32 plane, VramImage& strip);

} // namespace corvath
