// Collects a frame's primitives in sixteen layers, of which layer 0 is drawn last.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

namespace corvath {

class LayerLists {
public:
    static constexpr size_t kLayerCount = 16;

    /// Where sprites, cursors and text go.
    static constexpr size_t kSpriteLayer = 4;
    static constexpr size_t kFadeLayer = 8;

    void append(size_t layer, const GpuPrimitive& primitive) { layers_[layer].push_back(primitive); }

    /// Moves everything to the end of `output`, the highest layer first.
    void flushInto(std::vector<GpuPrimitive>& output);

private:
    std::array<std::vector<GpuPrimitive>, kLayerCount> layers_;
};

} // namespace corvath
