// For the platform layer's own sources: the PNG half of `ImageFile.h`.
#pragma once

#include "Platform/Image/ImageFile.h"

namespace platform {

bool hasPngSignature(std::span<const std::uint8_t> file);

/// Empty when the header is cut or damaged.
Size readPngSize(std::span<const std::uint8_t> file);

/// `size` is what `readPngSize` gave.
Expected<Image> decodePng(std::span<const std::uint8_t> file, Size size);

} // namespace platform
