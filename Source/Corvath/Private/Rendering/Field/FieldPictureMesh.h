// The battle's broken pictures on the CPU: the start's shattered screen and the screen wave as triangles projected
// into the console's picture, two frames of them, and what to draw for any moment between the two, far triangles
// first.
#pragma once

#include "Platform/Geometry.h"
#include "Rendering/Field/FieldPicturePass.h"
#include "battleview/effects/BattleScreenWave.h"

#include <vector>

namespace corvath {

struct ScreenShatter;

/// In pixels of the console's picture.
struct FFieldPictureTriangle {
    std::array<platform::Vec2, 3> Corners{};
    std::array<float, 3> Shades{};
    std::array<platform::Vec2, 3> Texels{};
    s32 SortKey = -1; ///< Larger is farther; -1 is not drawn.
};

/// Fresh triangles: unshaded and not drawn.
void ResetFieldPictureTriangles(std::span<FFieldPictureTriangle> triangles);

struct FFieldPictureGeometry {
    std::vector<platform::Vec4> Vertices; ///< Three to a triangle.
    std::vector<float> Shades;
    FieldPictureMode Mode = FieldPictureMode::Replace; ///< The owner's to set.
    platform::Colour BackColor{0, 0, 0, 1};
};

struct FFieldPictureMesh {
    std::vector<FFieldPictureTriangle> Current;
    std::vector<FFieldPictureTriangle> Previous;
    std::vector<s32> DrawOrder; ///< Into `Current`.
    std::vector<WaveQuad> WaveTriangles;
    float PreviousBrightness = 0;
    float CurrentBrightness = 0;
    s32 LastCounter = -1;
    bool bConsecutive = false;
    bool bChanged = false;

    /// Makes `Current` the triangles of effect frame `counter`, when it is a new one; `build` fills it. Keeps
    /// `Current` as it is, and clears `bChanged`, for the same frame.
    template <class Build>
    void Advance(s32 counter, Build build)
    {
        if (counter == LastCounter) {
            bChanged = false;
            return;
        }
        bConsecutive = LastCounter != -1 && counter == LastCounter + 1;
        std::swap(Current, Previous);
        PreviousBrightness = CurrentBrightness;
        LastCounter = counter;
        bChanged = true;
        build(*this);
    }

    void BuildFromStartMesh(const ScreenShatter& shatter);
    void BuildFromScreenWave(const BattleScreenWave& wave, u8 parity);

    /// `t` runs from 0 at `Previous` to 1 at `Current`.
    void Emit(FFieldPictureGeometry& geometry, float t);
};

} // namespace corvath
