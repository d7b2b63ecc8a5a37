// The textures that passes need for a frame only, kept so that the next frame need not make them again.
#pragma once

#include "Platform/Gpu/Texture.h"

#include <memory>

namespace platform {

class TexturePool {
public:
    /// A texture that nobody else holds. It may still show what its last user drew.
    std::shared_ptr<Texture> acquire(const TextureDesc& desc);

    /// Frees the textures that have lain unused for a few frames, such as those of an earlier window size.
    void endFrame();

private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        int idleFrames = 0;
    };

    std::vector<Entry> entries_;
};

} // namespace platform
