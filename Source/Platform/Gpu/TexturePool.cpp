#include "Platform/Gpu/TexturePool.h"

namespace platform {

/// Enough for a texture that is drawn once per game frame on a fast display.
constexpr int kIdleFramesKept = 10;

std::shared_ptr<Texture> TexturePool::acquire(const TextureDesc& desc)
{
    for (Entry& entry : entries_) {
        if (entry.texture.use_count() == 1 && entry.texture->desc() == desc) {
            entry.idleFrames = 0;
            return entry.texture;
        }
    }
    return entries_.emplace_back(Entry{std::make_shared<Texture>(desc)}).texture;
}

void TexturePool::endFrame()
{
    for (Entry& entry : entries_)
        entry.idleFrames = entry.texture.use_count() == 1 ? entry.idleFrames + 1 : 0;
    std::erase_if(entries_, [](const Entry& entry) { return entry.idleFrames > kIdleFramesKept; });
}

} // namespace platform
