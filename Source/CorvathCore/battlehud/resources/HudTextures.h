// The HUD's and the result screen's pictures as they lie in VRAM during a battle, rebuilt from the disc alone for
// the asset catalogue: every texture region of the sheet is handed on with the VRAM, and each face of the face run
// in turn is placed where the first face frame takes its texture from, so that each face is a texture of its own.
#pragma once

#include "base/Result.h"

#include <functional>

namespace corvath {

class Vram;
struct DiscFileIndex;
struct DiscImage;
struct TextureRef;

using HudTextureVisitor = std::function<void(const Vram& vram, const TextureRef& region)>;

/// `result` chooses the result screen's pages over the HUD's.
Outcome visitHudTextures(const DiscImage& disc, const DiscFileIndex& index, bool result,
                         const HudTextureVisitor& visitor);

Result<Bytes> readHudDiscFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, u32 file);

} // namespace corvath
