// Painting flat rectangles and text into an image, for the few screens that are not the game's own.
#pragma once

#include "Platform/Image/Image.h"

namespace platform {

/// Starts transparent. Its image holds premultiplied alpha.
class Canvas {
public:
    explicit Canvas(Size size) : image_(Image::blank(size)), clip_(Rect::covering(size)) {}

    const Image& image() const { return image_; }

    /// Nothing is painted outside this from now on.
    void setClip(const Rect& clip) { clip_ = clip.clippedTo(Rect::covering(image_.size)); }
    const Rect& clip() const { return clip_; }

    void fill(const Rect& area, Colour colour);
    /// Lays `colour` over one pixel, of which it covers the fraction `coverage`.
    void blend(Point at, Colour colour, float coverage);

private:
    Image image_;
    Rect clip_;
};

} // namespace platform
