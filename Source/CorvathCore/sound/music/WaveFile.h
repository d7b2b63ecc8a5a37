// RIFF WAVE files as music needs them: 16-bit PCM, mono or stereo, with at most one forward loop in a "smpl" chunk.
// The player reads these failures about a file of their own, so they are whole sentences.
#pragma once

#include "base/Result.h"
#include "sound/WaveAudio.h"

namespace corvath {

Result<WaveAudio> readWave(ByteSpan file);
Result<Bytes> writeWave(const WaveAudio& audio);

} // namespace corvath
