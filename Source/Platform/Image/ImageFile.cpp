/*
 * Recognises a picture by its first bytes, reads its size and decodes it to RGBA. `decodeImage`
 * goes through `readImageHeader` first, so the pixel limit is applied before any pixels are
 * decoded. PNG files go to the PNG functions and the rest to stb_image, which `StbInput` feeds
 * piece by piece.
 */
#include "Platform/Image/ImageFile.h"

#include "Platform/Image/Png.h"

#include <stb_image.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace platform {
namespace {

using FileBytes = std::span<const std::uint8_t>;

/// TGA has no signature. Its second and third bytes rule out every other format that stb_image knows.
bool looksLikeTga(FileBytes file)
{
    constexpr int kRunLengthBit = 8;
    const int colourMapType = file[1];
    // The bit marks run-length coding of the same kinds: type 10 becomes 2 and passes.
    const int imageType = file[2] & ~kRunLengthBit;
    return colourMapType <= 1 && imageType >= 1 && imageType <= 3;
}

std::optional<ImageFormat> detectFormat(FileBytes file)
{
    // The tests below read up to the third byte. The TGA test is the loosest, so it comes last.
    if (file.size() < 3)
        return std::nullopt;
    if (hasPngSignature(file))
        return ImageFormat::Png;
    if (file[0] == 0xFF && file[1] == 0xD8)
        return ImageFormat::Jpeg;
    if (file[0] == 'B' && file[1] == 'M')
        return ImageFormat::Bmp;
    return looksLikeTga(file) ? std::optional(ImageFormat::Tga) : std::nullopt;
}

/// Feeds stb_image, which would pass off a cut file as a whole picture, and notices when it reads past the end.
struct StbInput {
    FileBytes unread;
    const char* lookAhead = nullptr; ///< stb_image's own buffer, the first it asks us to fill.
    bool overran = false;

    static int read(void* user, char* out, int wanted)
    {
        auto& self = *static_cast<StbInput*>(user);
        if (!self.lookAhead)
            self.lookAhead = out;
        const std::size_t count = std::min<std::size_t>(wanted, self.unread.size());
        // Filling its own buffer, stb_image asks for more than it may need, so one byte is enough
        // there. A read straight to another place needs all it asks for: 200 bytes left of 300
        // wanted is an overrun.
        const std::size_t needed = out == self.lookAhead ? 1 : wanted;
        self.overran |= count < needed;
        std::copy_n(self.unread.begin(), count, out);
        self.unread = self.unread.subspan(count);
        return int(count);
    }

    static void skip(void* user, int count)
    {
        FileBytes& unread = static_cast<StbInput*>(user)->unread;
        // A skip beyond the end leaves nothing unread and raises no flag itself; a later read for
        // more bytes does.
        unread = unread.subspan(std::min<std::size_t>(count, unread.size()));
    }

    static int atEnd(void* user) { return static_cast<StbInput*>(user)->unread.empty(); }

    static constexpr stbi_io_callbacks kCallbacks{read, skip, atEnd};
};

Size readSizeWithStb(FileBytes file)
{
    Size size;
    // stb_image takes the length as an `int`, so a longer file is shown to it only in part.
    const int length = int(std::min<std::size_t>(file.size(), std::numeric_limits<int>::max()));
    if (!stbi_info_from_memory(file.data(), length, &size.width, &size.height, nullptr))
        return {};
    // A BMP stored from the top has a negative height.
    return {size.width, int(std::llabs(size.height))};
}

Expected<Image> decodeWithStb(FileBytes file, Size announced)
{
    StbInput input{file};
    Size size;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_callbacks(&StbInput::kCallbacks, &input, &size.width, &size.height, nullptr, STBI_rgb_alpha),
        stbi_image_free);
    // Comes before the test of `pixels`, since a cut file may still yield a picture, and one that
    // fails gets the more exact message.
    if (input.overran)
        return Error{"the picture is cut short"};
    // The limit was checked against the announced size, so a decoded picture of another size is
    // refused.
    if (!pixels || size != announced)
        return Error{"the picture is damaged"};
    // The pixels are copied, and `unique_ptr` frees stb_image's block on every way out.
    return Image{size, {pixels.get(), pixels.get() + size.area() * Image::kBytesPerPixel}};
}

} // namespace

Expected<ImageHeader> readImageHeader(FileBytes file)
{
    const std::optional<ImageFormat> format = detectFormat(file);
    if (!format)
        return Error{"the file is not a PNG, JPEG, BMP or TGA picture"};
    const Size size = *format == ImageFormat::Png ? readPngSize(file) : readSizeWithStb(file);
    // Also catches a header that stb_image could not read, for which `readSizeWithStb` returns an
    // empty size.
    if (size.empty())
        return Error{"the picture's header is damaged"};
    return ImageHeader{*format, size};
}

Expected<Image> decodeImage(FileBytes file, std::size_t maxPixels)
{
    const Expected<ImageHeader> header = readImageHeader(file);
    if (!header)
        return Error{header.error()};
    const Size size = header->size;
    if (size.area() > maxPixels)
        return Error{"the picture is too large: " + std::to_string(size.width) + " x " + std::to_string(size.height)};
    return header->format == ImageFormat::Png ? decodePng(file, size) : decodeWithStb(file, size);
}

} // namespace platform
