// The parameters that slot codes 25 and 29 hand the battle's sprite channels, packed into the channel call's
// sixteen bytes: the wave's six small words, the flung model's three speeds and two small words.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

using ChannelRecord = std::array<u8, 16>;

struct WaveParameters {
    s32 phase = 0, amplitude = 0, amplitudeGrowth = 0, phaseStep = 0, phaseStepGrowth = 0, phaseSpeed = 0;
};

struct ModelPieceParameters {
    s32 gravity = 0, speedBase = 0, speedRange = 0, spinRange = 0, lifetime = 0;
};

ChannelRecord packWave(const WaveParameters& wave);
WaveParameters unpackWave(const ChannelRecord& record);
ChannelRecord packModelPieces(const ModelPieceParameters& pieces);
ModelPieceParameters unpackModelPieces(const ChannelRecord& record);

} // namespace corvath
