// Reading PNG, JPEG, BMP and TGA files, told apart by their contents, and writing PNG. Safe on any thread.
#pragma once

#include "Platform/Expected.h"
#include "Platform/Image/Image.h"

#include <span>

namespace platform {

enum class ImageFormat { Png, Jpeg, Bmp, Tga };

struct ImageHeader {
    ImageFormat format;
    Size size; ///< Never empty.
};

/// Reads no further than the header, so that a picture can be refused for its size before it costs any memory.
Expected<ImageHeader> readImageHeader(std::span<const std::uint8_t> file);

/// The stored values as 8-bit RGBA, with no gamma or colour profile applied. A picture of more than `maxPixels` is
/// refused from its header.
Expected<Image> decodeImage(std::span<const std::uint8_t> file, std::size_t maxPixels);

/// An 8-bit RGBA PNG of `rgba`, which is laid out as in an `Image`.
Expected<std::vector<std::uint8_t>> encodePng(Size size, std::span<const std::uint8_t> rgba);

} // namespace platform
