// The CRT filter: turns the fitted game picture into the look of a cathode-ray tube, with scanlines, the blur and
// colour bleed of the signal, glow, a shadow mask, curvature, rounded corners, a vignette and the tube's gamma.
#pragma once

#include "Rendering/ScreenPicture.h"

#include <optional>

namespace corvath {

struct CrtParameters;

/// Where the simulated tube's scanlines lie. The line and signal textures have a row for each scanline, and the glow
/// a column for each console pixel.
struct FCrtGeometry {
    /// Picture pixels for each console pixel.
    double SourceLinePitch = 0;
    /// The console's lines, and as many extra lines above as below to fill the area.
    int LineCount = 0;
    /// Where the first scanline starts below the picture area's top; negative when the lines overhang it.
    double FirstLineTop = 0;
    int GlowWidth = 0;
    /// Output rows for each picture row.
    float Stretch = 1;
    /// The width of one triad of the mask, in output pixels.
    int MaskPitch = 3;
};

/// None when either area or the source is empty.
std::optional<FCrtGeometry> MakeCrtGeometry(const FScreenPictureTarget& pictureArea, platform::Size outputArea,
                                            platform::Size sourceSize, float maskLines);

/// `picture` holds the frame in `pictureArea`, which starts at its corner; the tube lands on `outputArea` of `output`.
/// What lies outside `outputArea` stays as it was.
void AddCrtPasses(platform::Gpu& gpu, const platform::Texture& picture, platform::Texture& output,
                  const FScreenPictureTarget& pictureArea, const FScreenPictureTarget& outputArea,
                  const CrtParameters& shape, platform::Size sourceSize);

} // namespace corvath
