// A replacement picture as the texture packs decode it, and the answer of a lookup for one.
#pragma once

#include "graphics/texture/TextureWords.h"

#include <memory>
#include <vector>

namespace corvath {

/// Never changed once made, so that loads, the cache and the GPU side may share it from any thread.
struct FTexturePicture {
    s32 Width = 0;
    s32 Height = 0;
    /// 8-bit RGBA, rows from the top.
    std::vector<u8> Rgba;
    /// Composed from the pieces of a pack in the other emulator's layout.
    bool bComposed = false;

    size_t Bytes() const { return Rgba.size(); }
};

using FTexturePicturePtr = std::shared_ptr<const FTexturePicture>;

struct FTexturePackLookup {
    FTexturePicturePtr Picture; ///< Null when there is none to draw now.
    bool bPending = false;      ///< A load for the key is in flight.
    bool bOverBudget = false;   ///< Dropped earlier, and larger than this lookup accepts.
};

/// What a load task gives back to the game thread.
struct FTexturePackLoadResult {
    TextureKey Key = 0;
    FTexturePicturePtr Picture;
    /// The decoded picture's size, also when it was refused for the pixel budget.
    s32 Width = 0;
    s32 Height = 0;
    bool bFailed = false;
    /// The other pictures of the same sheet.
    std::vector<std::pair<TextureKey, FTexturePicturePtr>> ExtraPictures;
};

} // namespace corvath
