// All that the field shows in front of its scene, as screen quads in drawing order.
#pragma once

#include "field/FrameState.h"
#include "field/overlay/Compass.h"
#include "fielddraw/screen/WindowQuads.h"

namespace corvath {

// The keys of quads that the renderer looks for or blends.
inline constexpr u32 kUpperTintKey = 1;
inline constexpr u32 kLowerTintKey = 2;
inline constexpr u32 kMenuFadeKey = 3;
inline constexpr u32 kFirstCompassKey = 0xC0000;

class FieldScreenLayer {
public:
    /// Fills the record's screen layer, for its `view`. A `screenOnly` frame shows nothing but the held picture.
    void buildFieldScreenFrame(const FieldState& state, const FieldDrawingTables& tables, FramePhase phase,
                               bool screenOnly, FieldFrameRecord& record);

private:
    /// Gives the number of quads under the held picture.
    size_t buildFieldScreenQuads(const FieldState& state, const FieldDrawingTables& tables, FramePhase phase,
                                 FieldFrameRecord& record);

    WindowQuads windows_;
    std::vector<CompassQuad> compassQuads_;
};

} // namespace corvath
