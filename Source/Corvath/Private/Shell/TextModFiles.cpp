/*
 * Loads the player's own font and message texts, and turns a failure into a logged warning and a
 * null pointer. The font has to be loaded first, as its codec and glyph widths are used to read
 * the texts. A font is a table, a picture or both, and a folder with neither gives null without a
 * warning.
 */
#include "Shell/TextModFiles.h"

#include "CorvathLog.h"
#include "Platform/Image/ImageFile.h"
#include "Platform/System/Folders.h"
#include "Shell/TextFile.h"
#include "base/PlainFiles.h"
#include "text/font/FontOverride.h"
#include "text/overrides/TextFolder.h"

#include <climits>

namespace corvath {
namespace {

constexpr u64 kMaxPngBytes = 64 << 20;
// The most pixels whose bytes can still be counted in an `int`.
constexpr size_t kMaxPixels = INT_MAX / platform::Image::kBytesPerPixel;

Failure CannotRead(const std::string& path)
{
    return failure("cannot read ", path);
}

Result<std::optional<FontSheet>> ReadFontPicture(const std::string& path)
{
    std::error_code error;
    // The size is checked before reading, so an oversized file is not loaded into memory. An error
    // here is passed over, since the read below tells a missing file from an unreadable one.
    if (const u64 size = std::filesystem::file_size(path, error); !error && size > kMaxPngBytes)
        return CannotRead(path);
    const auto file = readFileIfPresent(path);
    if (file.failed())
        return CannotRead(path);
    if (!*file)
        return std::nullopt;

    // The header is enough to refuse another image format before any pixels are decoded.
    const auto header = platform::readImageHeader(**file);
    if (!header || header->format != platform::ImageFormat::Png)
        return CannotRead(path);
    auto image = platform::decodeImage(**file, kMaxPixels);
    if (!image)
        return CannotRead(path);
    return FontSheet{image->size.width, image->size.height, std::move(image->rgba)};
}

void WarnOfFont(const std::string& sentence)
{
    LogCorvath.warning("Font sheet: %s", sentence.c_str());
}

void WarnOfText(const std::string& sentence)
{
    LogCorvath.warning("Text overrides: %s", sentence.c_str());
}

Result<std::shared_ptr<const FontOverride>> ImportFontFolder(const std::string& folder)
{
    const std::string tablePath = platform::joinPath(folder, "font.tsv");
    const auto table = ReadTextFile(tablePath);
    if (table.failed())
        return CannotRead(tablePath);
    // A missing picture comes back as an empty optional; only one that is there but unusable fails
    // the whole font, table included.
    CORVATH_TRY(picture, ReadFontPicture(platform::joinPath(folder, "font.png")));
    if (!*table && !picture)
        return nullptr;
    // Either part may be missing: the table is then an empty text, the picture a null pointer. The
    // pointer leads to a local, so it is good only during this call.
    return importFont(table->value_or(""), picture ? &*picture : nullptr, WarnOfFont);
}

} // namespace

std::shared_ptr<const FontOverride> LoadFontSheet(const std::string& fontFolder)
{
    const auto font = ImportFontFolder(fontFolder);
    if (font.failed()) {
        WarnOfFont(font.error());
        return nullptr;
    }
    // Null is no failure here: the folder held neither a table nor a picture.
    if (*font)
        LogCorvath.log("Font sheet found: %d glyphs drawn, %dx", int((*font)->glyphs.size()), (*font)->scale);
    return *font;
}

std::shared_ptr<const TextOverrides> LoadTextOverrides(const std::string& textFolder, const FontOverride* font)
{
    // Without a font sheet the texts are read with the full codec and an empty width map.
    const auto overrides = loadTextOverrides(textFolder, font ? font->codec : fullTextCodec(), WarnOfText,
                                             font ? font->widths : GlyphWidthMap{});
    if (overrides.failed()) {
        WarnOfText(overrides.error());
        return nullptr;
    }
    // With no messages found nothing is logged, but the empty set is still returned, not null.
    if (const size_t count = (*overrides)->count())
        LogCorvath.log("Text overrides found: %d messages", int(count));
    return *overrides;
}

} // namespace corvath
