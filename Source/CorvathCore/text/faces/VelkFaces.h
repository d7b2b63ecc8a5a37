// Velk's face at two sizes that the disc does not hold, made from the 64 x 64 one of the dialogue windows. Both are
// mirrored, and keep the face's own 256 colours.
#pragma once

#include "graphics/images/Tim.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

constexpr s32 kVelkFaceFile = 99;

Result<Bytes> readVelkDialogueFace(const DiscImage& disc, const DiscFileIndex& index);

/// The whole face in 48 x 48, for the Menu.
Result<Tim> makeVelkPortrait(ByteSpan faceFile);

/// Its middle in 24 x 24, inside a black line, for the battle HUD and the Menu.
Result<Tim> makeSmallVelkFace(ByteSpan faceFile);

/// The name as game text, with its terminator.
ByteSpan velkNameText();

} // namespace corvath
