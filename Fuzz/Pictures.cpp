// Any bytes as a TIM, the containers of TIMs, an image list, a VRAM stream and a sprite sheet.
#include "FuzzInput.h"
#include "graphics/images/ImageList.h"
#include "graphics/images/Tim.h"
#include "graphics/sheet/SpriteSheet.h"
#include "graphics/vram/VramStream.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)readTim(bytes);
    (void)readTimSequence(bytes);
    (void)readTimArchive(bytes);
    (void)readImageList(bytes);
    (void)readVramStream(bytes);
    (void)readSpriteSheet(bytes);
    return 0;
}
