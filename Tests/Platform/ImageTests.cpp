/*
 * Checks picture decoding and encoding against ffmpeg, and the line breaking of the font. A
 * computed gradient is turned into each format by ffmpeg, which also decodes the results, so both
 * decoders are compared on the same bytes. The same files are then cut short and damaged.
 */
#include "Platform/Image/ImageFile.h"
#include "Platform/Text/Font.h"
#include "Support/Mutation.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

using namespace corvath::test;
using namespace testing;
using corvath::Bytes;

constexpr Size kSize{37, 16};
// A limit in pixels, far above the 592 of the test picture, yet small enough that a damaged header
// claiming a huge size is refused before much memory is taken.
constexpr std::size_t kBudget = 1 << 16;

Image gradient()
{
    Image image = Image::blank(kSize);
    for (int y = 0; y < kSize.height; ++y) {
        // Each channel stays within a byte over 37 x 16: at most 216 and 180, at least 164 and
        // 204. Alpha varies too, so a decoder that dropped it would show.
        for (int x = 0; x < kSize.width; ++x)
            std::ranges::copy(std::array{x * 6, y * 12, 200 - x, 255 - x - y}, image.pixel(x, y));
    }
    return image;
}

TEST(ImageFile, ReadsWhatFfmpegWritesAndSurvivesDamage)
{
    const struct {
        std::string name;
        std::string options;
        ImageFormat format;
        // The largest difference allowed in a channel: 0 for exact formats, 1 where 16 bits are
        // rounded to 8, 3 for lossy JPEG.
        int tolerance = 0;
    } cases[] = {
        {"rgba.png", "-pix_fmt rgba", ImageFormat::Png},
        {"palette.png", "-pix_fmt pal8", ImageFormat::Png},
        {"grey.png", "-pix_fmt gray -flags +ildct", ImageFormat::Png},
        {"deep.png", "-pix_fmt rgba64be", ImageFormat::Png, 1},
        {"photo.jpg", "-pix_fmt yuvj444p -q:v 1", ImageFormat::Jpeg, 3},
        {"plain.bmp", "-pix_fmt bgr24", ImageFormat::Bmp},
        {"packed.tga", "-pix_fmt bgra", ImageFormat::Tga},
        {"plain.tga", "-pix_fmt bgra -rle 0", ImageFormat::Tga},
    };
    const TemporaryFolder folder;
    folder.write("source.raw", gradient().rgba);
    std::string write = "ffmpeg -v error -f rawvideo -pix_fmt rgba -s 37x16 -i source.raw";
    std::string inputs, outputs;
    // Builds two commands for all cases together: the first writes every format from one source,
    // the second reads them all back, where -map picks the input by its index.
    for (int index = 0; const auto& each : cases) {
        write += ' ' + each.options + ' ' + each.name;
        inputs += " -i " + each.name;
        outputs += " -map " + std::to_string(index++) + " -f rawvideo -pix_fmt rgba " + each.name + ".raw";
    }
    folder.run(write + " && ffmpeg -v error" + inputs + outputs);

    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Bytes file = readBytes(folder / each.name);
        const Expected<Image> image = decodeImage(file, kSize.area());
        ASSERT_TRUE(image) << image.error();
        EXPECT_EQ(readImageHeader(file)->format, each.format);
        ASSERT_EQ(image->size, kSize);
        const Bytes expected = readBytes(folder / (each.name + ".raw"));
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_NEAR(image->rgba[i], expected[i], each.tolerance) << i;

        // The limit is inclusive: 592 pixels pass above, and 591 are one too few.
        EXPECT_EQ(decodeImage(file, kSize.area() - 1).error(), "the picture is too large: 37 x 16");
        EXPECT_FALSE(decodeImage(std::span(file).first(file.size() - 40), kBudget));
        forEachMutation(file, [](const Bytes& damaged) { return bool(decodeImage(damaged, kBudget)); });
    }
}

TEST(ImageFile, WritesAPngThatFfmpegReads)
{
    const Image image = gradient();
    const TemporaryFolder folder;
    folder.write("ours.png", *encodePng(image.size, image.rgba));
    folder.run("ffmpeg -v error -i ours.png -f rawvideo -pix_fmt rgba ours.raw");
    EXPECT_EQ(readBytes(folder / "ours.raw"), image.rgba);
    // 38 x 16 needs 2,432 bytes but the gradient has 2,368, so the size does not fit the data.
    EXPECT_FALSE(encodePng({38, 16}, image.rgba));
}

TEST(ImageFile, KnowsTheSizeFromTheHeaderAloneAndNoOtherFormat)
{
    // Ends right after the height, with no pixel data. Width 0x00010000 is 65,536 and height
    // 0x00020000 is 131,072, stored with the high byte first.
    const Bytes huge{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                     'I',  'H', 'D', 'R', 0,    1,    0,    0,    0, 2, 0, 0};
    EXPECT_EQ(readImageHeader(huge)->size, (Size{65'536, 131'072}));
    EXPECT_FALSE(readImageHeader(Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}));
}

TEST(Font, WrapsAtBlanksThenSlashesThenCharacters)
{
    const Expected<Font> font = Font::open(Typeface::Regular, 20);
    ASSERT_TRUE(font) << font.error();
    // Limits are measured with the font itself, so no glyph width is assumed. The blank at a break
    // is dropped, an empty line is kept, and a final newline gives one more empty line.
    EXPECT_THAT(font->wrap("one two three\n\nfour\n", font->widthOf("one two th")),
                ElementsAre("one two", "three", "", "four", ""));
    EXPECT_THAT(font->wrap("/home/player/Games", font->widthOf("/home/player/Ga")),
                ElementsAre("/home/player/", "Games"));
    // Each é is two bytes in UTF-8, so a break may fall only between whole characters.
    EXPECT_THAT(font->wrap("ééé", font->widthOf("éé")), ElementsAre("éé", "é"));
    // A line takes at least one character even when none fits; otherwise wrapping could never
    // finish.
    EXPECT_THAT(font->wrap("ab", 0), ElementsAre("a", "b"));
}

} // namespace
} // namespace platform
