// Any bytes as an LZSS stream, a prefix of one, and a sectioned file of streams.
#include "base/Lzss.h"
#include "FuzzInput.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)decodeLzss(bytes);
    (void)decodeLzssPrefix(bytes, 4096);
    if (const std::optional<u32> sections = countFileSections(bytes))
        for (u32 index = 1; index <= std::min<u32>(*sections, 8); ++index)
            (void)decodeLzssSection(bytes, index);
    return 0;
}
