/*
 * Recognises, measures, decodes and encodes PNG pictures with libpng. Decoding starts from a size
 * that was read straight from the header bytes; the blank image made from it is then filled row by
 * row in place. Reading goes through libpng's low-level calls, whose errors jump out and come back
 * as an `Error`, while writing uses its simplified interface.
 */
#include "Platform/Image/Png.h"

#include <png.h>

#include <cstring>

namespace platform {
namespace {

constexpr std::size_t kSignatureBytes = 8;
// The signature is followed by the first chunk: a 4-byte length at 8, its type at 12 and its data
// from 16, where IHDR keeps the width and then the height.
constexpr std::size_t kFirstChunkType = 12;
constexpr std::size_t kWidthOffset = 16;
constexpr std::size_t kHeightOffset = 20;

/// libpng's simple interface converts gamma, which would change a texture's colours, so reading takes the long way.
class PngReader {
public:
    explicit PngReader(std::span<const std::uint8_t> file) : unread_(file) {}
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }

    const std::string& error() const { return error_; }

    /// libpng leaves this by `longjmp` on an error: no local here may have a destructor.
    bool readInto(Image& image)
    {
        // Without a read struct there is no info struct either, so this one test covers both
        // creations.
        if (!info_)
            return false;
        // Must be armed before any libpng call that can fail: `fail` jumps back here, and the
        // second return is not zero.
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_set_read_fn(png_, this, takeBytes);
        // Skipped, text chunks and the like cannot ask for memory.
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_read_info(png_, info_);
        // Together these bring every colour type to 8-bit RGBA: palettes and small greys are
        // expanded, 16-bit samples scaled down, grey spread over three channels, and opaque alpha
        // added where there is none.
        png_set_expand(png_);
        png_set_scale_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
        const int passes = png_set_interlace_handling(png_);
        // Has to follow the transformations, so that the row length asked for next is that of the
        // converted rows.
        png_read_update_info(png_, info_);
        // Rows are written straight into the image, so a row of another length would run into its
        // neighbour or leave a gap.
        if (png_get_rowbytes(png_, info_) != image.offsetOf(0, 1))
            png_error(png_, "its rows have an unexpected length");
        // An interlaced picture takes several passes over the same rows, each adding to what the
        // last one left there.
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < image.size.height; ++y)
                png_read_row(png_, image.pixel(0, y), nullptr);
        }
        return true;
    }

private:
    static void takeBytes(png_structp png, png_bytep out, std::size_t count)
    {
        auto& unread = static_cast<PngReader*>(png_get_io_ptr(png))->unread_;
        if (count > unread.size())
            png_error(png, "it is cut short");
        std::copy_n(unread.begin(), count, out);
        unread = unread.subspan(count);
    }

    static void fail(png_structp png, png_const_charp message)
    {
        // The message is kept before the jump, because libpng does not allow its error handler to
        // return.
        static_cast<PngReader*>(png_get_error_ptr(png))->error_ = message;
        png_longjmp(png, 1);
    }

    static void ignoreWarning(png_structp, png_const_charp) {}

    std::span<const std::uint8_t> unread_;
    std::string error_ = "there is no memory for it";
    // Declared after `error_`, which `fail` may write to during creation, and before `info_`,
    // which is made from it.
    png_structp png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, fail, ignoreWarning);
    png_infop info_ = png_create_info_struct(png_);
};

} // namespace

bool hasPngSignature(std::span<const std::uint8_t> file)
{
    return file.size() >= kSignatureBytes && png_sig_cmp(file.data(), 0, kSignatureBytes) == 0;
}

Size readPngSize(std::span<const std::uint8_t> file)
{
    // The height ends at byte 24, so anything shorter has no complete size.
    if (file.size() < kHeightOffset + 4 || std::memcmp(&file[kFirstChunkType], "IHDR", 4) != 0)
        return {};
    return {int(png_get_uint_32(&file[kWidthOffset])), int(png_get_uint_32(&file[kHeightOffset]))};
}

Expected<Image> decodePng(std::span<const std::uint8_t> file, Size size)
{
    Image image = Image::blank(size);
    if (PngReader reader(file); !reader.readInto(image))
        return Error{"the PNG picture cannot be decoded: " + reader.error()};
    return image;
}

Expected<std::vector<std::uint8_t>> encodePng(Size size, std::span<const std::uint8_t> rgba)
{
    // At four bytes a pixel, a 2 by 3 picture must bring exactly 24 bytes.
    if (size.empty() || rgba.size() != size.area() * Image::kBytesPerPixel)
        return Error{"the picture's pixels do not match its size"};

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = size.width;
    png.height = size.height;
    png.format = PNG_FORMAT_RGBA;
    // An upper bound for the encoded file, so one write is enough; `length` then comes back as the
    // real size and the buffer is cut to it.
    png_alloc_size_t length = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<std::uint8_t> file(length);
    if (!png_image_write_to_memory(&png, file.data(), &length, false, rgba.data(), 0, nullptr))
        return Error{std::string("the PNG picture cannot be encoded: ") + png.message};
    file.resize(length);
    return file;
}

} // namespace platform
