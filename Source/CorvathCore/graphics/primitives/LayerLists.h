// Collects a frame's primitives in sixteen layers, of which layer 0 is drawn last. Each layer is a slot of the
// console's ordering table: a primitive is put in front of those already there, so a layer draws the one added last
// first. A draw-mode packet therefore goes in after the primitive that it governs, and a window after the text that
// lies on it.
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

    /// Moves everything to the end of `output` in drawing order: the highest layer first, each layer from the
    /// primitive added last to the one added first.
    void flushInto(std::vector<GpuPrimitive>& output);

private:
    std::array<std::vector<GpuPrimitive>, kLayerCount> layers_;
};

} // namespace corvath
