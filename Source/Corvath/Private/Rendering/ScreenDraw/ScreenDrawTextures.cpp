/*
 * Builds a layered texture with one decoded page per distinct key, and finds the layer of a key
 * again. A position in `layers_` is also the layer's number in the texture, so the list must not
 * be reordered once it is uploaded.
 */
#include "Rendering/ScreenDraw/ScreenDrawTextures.h"

#include "graphics/texture/TextureDecoding.h"
#include "graphics/vram/Vram.h"

namespace corvath {

FScreenDrawTextures::FScreenDrawTextures(std::span<const Vram* const> records, std::span<const QuadTexture> keys,
                                         const FScreenDrawTextures* previous)
{
    for (const QuadTexture& key : keys) {
        const auto source = static_cast<size_t>(key.source);
        // `FindLayer` searches the layers added so far, so a repeated key, or one that differs
        // only in blend mode, adds no second layer.
        if (source >= records.size() || FindLayer(key))
            continue;
        const Vram& vram = *records[source];
        const RecordVersion version{vram.serial(), vram.generation()};
        const std::optional<u32> known = previous ? previous->FindLayer(key) : std::nullopt;
        // Serial and generation must both match. The pixels are copied, so `previous` need not
        // outlive this object.
        if (known && previous->layers_[*known].version == version)
            layers_.push_back(previous->layers_[*known]);
        else
            layers_.push_back({key, version, decodeWholeTexturePage(vram, key.page, key.clut).texels});
    }

    const int count = static_cast<int>(layers_.size());
    // At least one layer is made even without keys, so `Texture()` always has something to return.
    texture_.emplace(platform::TextureDesc{
        .name = "ScreenDrawTextures", .size = {kPageTexels, kPageTexels}, .layers = std::max(count, 1)});
    for (int layer = 0; layer < count; ++layer)
        texture_->upload(layers_[layer].pixels, texture_->bounds(), layer);
}

std::optional<u32> FScreenDrawTextures::FindLayer(const QuadTexture& key) const
{
    for (u32 layer = 0; layer < layers_.size(); ++layer) {
        QuadTexture known = layers_[layer].key;
        known.page.blendMode = key.page.blendMode;
        if (known == key)
            return layer;
    }
    return std::nullopt;
}

std::shared_ptr<const FScreenDrawTextures> MakeScreenDrawTextures(const Vram& vram, std::span<const QuadTexture> keys)
{
    const Vram* const records[] = {&vram};
    return std::make_shared<FScreenDrawTextures>(records, keys);
}

} // namespace corvath
