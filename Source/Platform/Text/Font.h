// The system's DejaVu Sans at one size: measuring, wrapping and painting UTF-8 text.
#pragma once

#include "Platform/Expected.h"
#include "Platform/Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Canvas;

enum class Typeface { Regular, Bold };

class Font {
public:
    /// `pixels` is the height of an em.
    static Expected<Font> open(Typeface typeface, int pixels);

    int lineHeight() const;
    int widthOf(std::string_view line) const;

    /// Breaks `text` at its line ends, and wherever a line would be wider than `width`: at a blank if there is one,
    /// else after a '/', else between two characters.
    std::vector<std::string> wrap(std::string_view text, int width) const;

    void paint(Canvas& canvas, std::string_view line, Point topLeft, Colour colour) const;

private:
    struct Face;
    explicit Font(std::shared_ptr<Face> face) : face_(std::move(face)) {}

    std::size_t bytesThatFit(std::string_view line, int width) const;

    std::shared_ptr<Face> face_;
};

} // namespace platform
