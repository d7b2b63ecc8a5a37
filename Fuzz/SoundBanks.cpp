// Any bytes as an instrument bank, a WAVE file and a sound command stream.
#include "FuzzInput.h"
#include "sound/driver/CommandStream.h"
#include "sound/driver/InstrumentBank.h"
#include "sound/music/MusicReplacements.h"
#include "sound/music/WaveFile.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)parseInstrumentBank(bytes);
    (void)readWave(bytes);
    (void)isWholeCommandStream(bytes, 0);
    (void)songKeyOf(bytes);
    return 0;
}
