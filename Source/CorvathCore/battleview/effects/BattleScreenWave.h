// The wave in which the previous picture leaves the screen at a battle's start, or the battle's own picture at
// its closing capture. The session keeps one for the start, the objects world one for its capture, and the
// renderer a copy that it steps alike. Quads are centred on the screen in 1/16 pixel.
#pragma once

#include "battleview/effects/ScreenShatter.h"

#include <vector>

namespace corvath {

namespace WaveKind {
constexpr u8 Fade = 0;    ///< Sinks away while it darkens.
constexpr u8 Darken = 1;  ///< Darkens in place.
constexpr u8 Ripple = 2;  ///< Rings spread from the centre.
constexpr u8 Whirl = 3;   ///< Rings turn faster while it sinks.
constexpr u8 Capture = 4; ///< The battle's closing capture.
} // namespace WaveKind

class BattleScreenWave {
public:
    u8 kind = 0;
    s32 steps = 0;
    s32 amplitude = 8192;
    std::array<u8, 2> brightness{128, 128}; ///< One for each draw buffer.
    s32 level = 128;
    s32 phase = 0;
    s32 phaseAmplitude = 0;
    s32 rate = 64;

    /// Kind 0 to 3 at the start, 4 for the closing capture.
    void reset(u8 kind);
    /// One step, on draw buffer 0 or 1.
    void step(u8 buffer);
};

/// One triangle of the waving picture.
struct WaveQuad {
    Matrix transform{};
    std::array<ShatterCorner, 3> corners{};
    std::array<u8, 3> shade{};
    std::array<TextureCorner, 3> uvs{};
    u8 visible = 0;
};

/// The triangles of columns `first` to `end` - 1 in `list`, which is emptied first.
void buildWaveQuads(const BattleScreenWave& wave, u8 buffer, int first, int end, std::vector<WaveQuad>& list);

struct ProjectedWaveQuad {
    std::array<std::array<s16, 2>, 3> points{};
    u8 depth = 0;
    bool visible = false;
};

/// Projected about the screen's centre with a projection distance of 512.
ProjectedWaveQuad projectWaveQuad(const BattleScreenWave& wave, const WaveQuad& quad);

} // namespace corvath
