#include "Audio/GameSoundSubsystem.h"
#include "Platform/Audio/AudioOutput.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

TEST(SoundLatency, CountsTheBuffersAheadAndHalfAPullAtTheGamesRate)
{
    // 1,024 x 2.5 x 44,100 / 48,000 + 256: a single buffer counts as two.
    EXPECT_EQ(OutputLatencyFrames({.bufferFrames = 1024, .bufferCount = 1, .sampleRate = 48000}), 2608u);
    EXPECT_EQ(OutputLatencyFrames({.bufferFrames = 512, .bufferCount = 3, .sampleRate = 44100}), 512u * 3.5 + 256);
}

} // namespace
} // namespace corvath::test
