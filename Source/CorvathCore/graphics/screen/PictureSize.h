// The size of the game's picture, in its own pixels.
#pragma once

namespace corvath {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 224;
constexpr int kPictureCentreX = kPictureWidth / 2;
constexpr int kPictureCentreY = kPictureHeight / 2;

} // namespace corvath
