// One game frame of a 3-D scene, and the corrections that move what it drew to where it would be at a moment
// between the previous frame and this one.
#pragma once

#include "graphics/scene/OrbitView.h"
#include "graphics/scene/RenderRecord.h"
#include "graphics/screen/KeyIndex.h"
#include "graphics/screen/ScreenQuad.h"

namespace corvath {

struct InterpolatedFrame {
    /// For each record of the frame: its correction, and whether it was blended.
    std::vector<FloatTransform> transforms;
    std::vector<u8> blended;

    float projection = 0;
    float centreY = 0;

    /// In 1024ths of a turn.
    float angleCorrection = 0;
    bool frameBlended = false;
};

/// Throughout, `t` runs from 0 at the previous frame to 1 at this one, and `previous` may be null.
struct RenderFrame {
    s32 frameNumber = 0;
    s32 centreY = 0;
    s32 projection = 0;

    /// With a third row of zeros there is no camera.
    Matrix camera{};
    s32 scrollX = 0;
    s32 scrollY = 0;
    s32 angle = 0;

    /// The periods of the scroll, when above 0.
    s32 wrapWidth = 0;
    s32 wrapHeight = 0;

    bool hasOrbit = false;
    OrbitCamera orbit;
    ViewAngles viewAngles;

    /// The posed view's z translation less the camera's own.
    s32 depthShift = 0;
    /// The player's zoom, tilt and turn that the frame was drawn with.
    ViewAngles drawnView;
    /// Screen quads over the scene: the minimap, the overlays and windows, the fade.
    std::vector<ScreenQuad> minimap;
    std::vector<ScreenQuad> overlays;
    std::vector<ScreenQuad> fades;
    /// A horizontal shift for each line of the picture, when the screen wavers.
    std::vector<s16> lineShifts;

    std::vector<DepthPrimEntry> entries;
    std::vector<RenderRecord> records;

    /// Gives each record the index of the first previous record with its key, or `kNoMatch`.
    void matchPrevious(const RenderFrame& previous, std::vector<s32>& matches, KeyIndex& scratch) const;

    /// Nothing is blended across a cut: a skipped frame, a jump of the scroll or a sharp turn of the camera.
    void interpolate(const RenderFrame* previous, std::span<const s32> matches, InterpolatedFrame& out, float t) const;

    /// Replaces the game's fixed-point camera by the exact orbit view.
    void applyOrbitView(const RenderFrame* previous, InterpolatedFrame& out, float t) const;

    /// Turns the picture to the angles that the player's view has at display time.
    void reorientToView(const RenderFrame* previous, const ViewAngles& target, InterpolatedFrame& out, float t) const;
};

/// The unit vector along which the camera looks.
FloatVector cameraDirection(const Matrix& camera);

} // namespace corvath
