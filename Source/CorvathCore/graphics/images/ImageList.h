// The bare lists of VRAM images in the battle HUD's files.
#pragma once

#include "base/Result.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

/// A block of an unknown kind ends the list quietly.
Result<std::vector<VramImage>> readImageList(ByteSpan bytes);

} // namespace corvath
