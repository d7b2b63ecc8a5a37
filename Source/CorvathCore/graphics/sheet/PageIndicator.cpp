/*
 * Draws a centred row of dots with a shoulder button's icon near each end, by appending sheet
 * frames to the output. All positions follow from the number of dots.
 */
#include "graphics/sheet/PageIndicator.h"

#include "graphics/screen/PictureSize.h"
#include "graphics/sheet/SpriteSheet.h"

namespace corvath {
namespace {

constexpr int kDotFrame = 277;
constexpr int kCurrentDotFrame = 290;
constexpr int kDotPitch = 11;
constexpr int kDotGap = 3;
constexpr int kTop = 2;

/// From the two ends of the row of dots.
constexpr int kL1Offset = -29;
constexpr int kR1Offset = -11;

} // namespace

void PageIndicator::draw(const SpriteSheet& sheet, std::vector<GpuPrimitive>& output) const
{
    const int dots = count / 2;
    if (!shown || dots < 2)
        return;
    // The last dot has no gap after it. A count of 8 gives 4 dots, a width of 41 and a left edge
    // of 160 - 20 = 140, with dots at 140, 151, 162 and 173.
    const int width = kDotPitch * dots - kDotGap, left = kPictureCentreX - width / 2;
    sheet.drawFrame(kL1Frame, left + kL1Offset, kTop, kFixedOne, output);
    for (int dot = 0; dot < dots; ++dot)
        sheet.drawFrame(dot == current / 2 ? kCurrentDotFrame : kDotFrame, left + kDotPitch * dot, kTop, kFixedOne / 2,
                        output);
    sheet.drawFrame(kR1Frame, left + width + kR1Offset, kTop, kFixedOne, output);
}

} // namespace corvath
