/*
 * Sets the field camera's values up as a projection for placeBackdrop, and separately turns a
 * table of byte pairs into image numbers. The two functions share nothing and keep no state.
 */
#include "field/camera/Backdrop.h"

#include "field/state/FieldCamera.h"
#include "graphics/screen/PictureSize.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

namespace {

constexpr u32 kFirstPictureImage = 70;

} // namespace

Backdrop makeFieldBackdrop(const Skybox& description, bool off, const LongVector& eye, const LongVector& target,
                           const FieldCameraGeometry& view, const ArctangentTable& arctangent)
{
    if (off || !description.enabled)
        return {};
    const GteContext geometry{.rotation = view.camera,
                              .offsetX = kPictureCentreX << 16,
                              .offsetY = kPictureCentreY << 16,
                              .projection = view.distance};
    return placeBackdrop(description, toShortVector(eye >> 16), toShortVector(target >> 16), geometry, arctangent);
}

std::optional<std::array<u32, 2>> pictureImagesOf(ByteSpan table, u32 n)
{
    // Halving the size makes an odd last byte count for nothing: 5 bytes hold entries 0 and 1, so
    // n = 2 gives nothing.
    if (n >= table.size() / 2)
        return std::nullopt;
    return std::array{kFirstPictureImage + table[2 * n], kFirstPictureImage + table[2 * n + 1]};
}

} // namespace corvath
