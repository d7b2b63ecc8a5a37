// The field's distant picture: the scene's backdrop placed for the field's camera, and the images of the pictures
// that its maps name.
#pragma once

#include "graphics/scene/Backdrop.h"

#include <optional>

namespace corvath {

struct FieldCameraGeometry;

/// Here they are 16.16.
Backdrop makeFieldBackdrop(const Skybox& description, bool off, const LongVector& eye, const LongVector& target,
                           const FieldCameraGeometry& view, const ArctangentTable& arctangent);

/// The two field images of entry `n` in a table of byte pairs.
std::optional<std::array<u32, 2>> pictureImagesOf(ByteSpan table, u32 n);

} // namespace corvath
