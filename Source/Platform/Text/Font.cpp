/*
 * Opens an installed DejaVu font and measures, wraps and paints UTF-8 text with SDL_ttf. Wrapping
 * rests on bytesThatFit, which measures prefixes that end between whole characters. Painting
 * renders a line to a coverage map and blends it pixel by pixel into the canvas.
 */
#include "Platform/Text/Font.h"

#include "Platform/Image/Canvas.h"

#include <SDL_ttf.h>

#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

/// Each distribution has its own sub-folder for the family.
std::string findFontFile(const char* name)
{
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code error;
        // A folder that is not there gives the end iterator, and the search goes on with the next
        // one.
        for (fs::recursive_directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
            if (entry->path().filename() == name)
                return entry->path().string();
        }
    }
    return {};
}

std::size_t nextCharacter(std::string_view text, std::size_t offset)
{
    // In UTF-8 each byte of a character after its first has the bits 10 on top, so the two bytes
    // of "é" are passed in one step.
    const auto continues = [](char byte) { return (byte & 0xC0) == 0x80; };
    do
        ++offset;
    while (offset < text.size() && continues(text[offset]));
    return offset;
}

} // namespace

// SDL_ttf counts its starts, so each Face can start and quit it for itself. The font is closed
// before the quit, since closing needs the library.
struct Font::Face {
    Face() { TTF_Init(); }
    ~Face()
    {
        if (font)
            TTF_CloseFont(font);
        TTF_Quit();
    }

    TTF_Font* font = nullptr;
};

Expected<Font> Font::open(Typeface typeface, int pixels)
{
    const char* name = typeface == Typeface::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const std::string path = findFontFile(name);
    if (path.empty())
        return Error{std::string("the font ") + name + " is not installed"};
    auto face = std::make_shared<Face>();
    face->font = TTF_OpenFont(path.c_str(), pixels);
    if (!face->font)
        return Error{"the font " + path + " cannot be read: " + TTF_GetError()};
    return Font(std::move(face));
}

int Font::lineHeight() const
{
    return TTF_FontLineSkip(face_->font);
}

int Font::widthOf(std::string_view line) const
{
    int width = 0;
    // The copy adds the closing zero that SDL_ttf needs and a string_view may lack.
    TTF_SizeUTF8(face_->font, std::string(line).c_str(), &width, nullptr);
    return width;
}

/// At least one character, so that wrapping gets on in the narrowest window.
std::size_t Font::bytesThatFit(std::string_view line, int width) const
{
    // Holds the offset after each character: "aéb" gives 1, 3, 4. The line must not be empty, as
    // the search starts at the second entry.
    std::vector<std::size_t> ends;
    for (std::size_t end = 0; end < line.size();)
        ends.push_back(end = nextCharacter(line, end));
    // A binary search, which counts on a longer prefix being no narrower. Starting past the first
    // entry makes tooWide[-1] valid.
    const auto tooWide = std::partition_point(ends.begin() + 1, ends.end(),
                                              [&](std::size_t end) { return widthOf(line.substr(0, end)) <= width; });
    return tooWide[-1];
}

std::vector<std::string> Font::wrap(std::string_view text, int width) const
{
    constexpr std::size_t kNone = std::string_view::npos;
    std::vector<std::string> lines;
    for (;;) {
        const std::string_view rest = text.substr(0, text.find('\n'));
        std::size_t end = rest.empty() ? 0 : bytesThatFit(rest, width);
        bool dropsSeparator = end == rest.size();
        if (end < rest.size()) {
            // Searching from end itself finds a blank right after what fits: "one two" with room
            // for "one" is cut at 3 and goes on at 4. A blank at 0 is passed over, as it would
            // give an empty line.
            if (const std::size_t blank = rest.rfind(' ', end); blank != kNone && blank > 0) {
                end = blank;
                dropsSeparator = true;
            } else if (const std::size_t slash = rest.rfind('/', end - 1); slash != kNone && slash > 0) {
                // The slash stays on the upper line: "/usr/share" with room for "/usr/sh" gives
                // "/usr/" and "share".
                end = slash + 1;
            }
        }
        lines.emplace_back(rest.substr(0, end));
        // Measured against text, not rest, so a closing line break yields one more, empty line:
        // "a\n" gives "a" and "".
        if (end == text.size())
            return lines;
        text.remove_prefix(end + (dropsSeparator ? 1 : 0));
    }
}

void Font::paint(Canvas& canvas, std::string_view line, Point topLeft, Colour colour) const
{
    if (line.empty() || topLeft.y >= canvas.clip().bottom() || topLeft.y + lineHeight() <= canvas.clip().y)
        return;
    // In a shaded rendering each pixel is one byte that says how much of it the glyphs cover.
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> glyphs(
        TTF_RenderUTF8_Shaded(face_->font, std::string(line).c_str(), {255, 255, 255, 255}, {0, 0, 0, 255}),
        SDL_FreeSurface);
    if (!glyphs)
        return;
    for (int y = 0; y < glyphs->h; ++y) {
        // Rows lie pitch bytes apart, which can be more than the width.
        const auto* coverage = static_cast<const Uint8*>(glyphs->pixels) + y * glyphs->pitch;
        for (int x = 0; x < glyphs->w; ++x)
            canvas.blend({topLeft.x + x, topLeft.y + y}, colour, coverage[x] / 255.0f);
    }
}

} // namespace platform
