// Whole texture pages, decoded into the layers of one texture, for screens whose `Vram` has no mirror.
#pragma once

#include "Platform/Gpu/Texture.h"
#include "graphics/screen/ScreenQuad.h"

#include <memory>

namespace corvath {

class Vram;

class FScreenDrawTextures {
public:
    /// A key's source is its index in `records`; one that names none is left out. Pages of a record that has not
    /// changed since `previous` was made are not decoded again.
    FScreenDrawTextures(std::span<const Vram* const> records, std::span<const QuadTexture> keys,
                        const FScreenDrawTextures* previous = nullptr);

    /// The blend mode is no part of a key.
    std::optional<u32> FindLayer(const QuadTexture& key) const;

    /// Alpha is 0 for a transparent texel, 128 for a semi-transparent one and otherwise 255.
    const platform::Texture& Texture() const { return *texture_; }

private:
    struct RecordVersion {
        u32 serial;
        u32 generation;

        bool operator==(const RecordVersion&) const = default;
    };

    struct Layer {
        QuadTexture key;
        RecordVersion version;
        Bytes pixels;
    };

    std::vector<Layer> layers_;
    std::optional<platform::Texture> texture_;
};

std::shared_ptr<const FScreenDrawTextures> MakeScreenDrawTextures(const Vram& vram, std::span<const QuadTexture> keys);

} // namespace corvath
