// Any bytes as a sprite file, strictly and leniently.
#include "FuzzInput.h"
#include "graphics/sprite/SpriteFile.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)readSpriteFile(bytes);
    (void)readSpriteFileLenient(bytes);
    (void)parseSpriteFile(bytes);
    return 0;
}
