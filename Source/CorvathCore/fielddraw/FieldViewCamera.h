// The free view: the player zooms, tilts and turns the picture around the game's camera, and it gives way to
// scripted scenes. The view itself lives in the settings, so it is saved with them.
#pragma once

#include "fielddraw/FieldView.h"

namespace corvath {

struct CameraSettings;
struct FieldState;

struct FieldViewInput {
    float turn = 0; ///< Degrees, as is the tilt.
    float tilt = 0;
    float zoom = 0; ///< Each 1 halves the distance.
    bool reset = false;
};

class FieldViewCamera {
public:
    /// `settings` outlives the camera, which writes to it.
    explicit FieldViewCamera(CameraSettings& settings) : settings_(&settings) {}

    /// Gathered until the next `update`.
    void addInput(const FieldViewInput& input);

    const FieldView& update(const FieldState& state, bool normalFrame, bool mapLoaded);
    const FieldView& view() const { return view_; }

    /// Between frames: where the gathered input leads, and the transform of any view.
    FreeViewAmounts currentView() const;
    FloatTransform viewTransform(const FreeViewAmounts& amounts) const;
    /// What the pad's directions are turned by, in 4096ths of a turn.
    s16 turnAngle() const;

    /// All three are 16.16.
    struct Pose {
        LongVector eye{}, target{}, focus{};
    };

    struct TurnLimits {
        float turnMin = 0, turnMax = 0;
        bool freeTurn = false; ///< The turn wraps around.

        float confine(float turn) const;
        float approach(float from, float to, float most) const;
    };

private:
    FreeViewAmounts amountsAfterInput() const;
    float takeInput();
    void smoothWeightAndTurn(bool snap, bool normalFrame, float turnInputTotal);
    Pose followSteadily(const FieldCamera& camera, bool snap, bool normalFrame);
    Pose blendWithHistory(const Pose& pose, bool snap, bool normalFrame);
    float strength() const;
    FreeViewAmounts weighted(const FreeViewAmounts& amounts) const;
    Pose laggingPose(const FreeViewAmounts& amounts) const;
    void buildView(const FreeViewAmounts& amounts);

    CameraSettings* settings_;
    // Gathered since the last update: degrees, degrees and powers of two.
    float turnInput_ = 0, tiltInput_ = 0, zoomInput_ = 0;
    bool resetRequest_ = false;
    bool initialized_ = false;
    bool settling_ = false;
    bool yielding_ = false;
    s32 sceneFrames_ = 0;
    float weight_ = 1; ///< From the game's own view (0) to the whole free view (1).
    float shownTurn_ = 0;
    TurnLimits turnLimits_;

    s32 followX_ = 0, followZ_ = 0;
    bool followActive_ = false;
    std::array<Pose, 4> history_{}; ///< Newest first.

    Pose current_, previous_, latest_;
    FieldCamera lastCamera_;
    FieldView view_;
};

} // namespace corvath
