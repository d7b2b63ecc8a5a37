// Any bytes as a gear model pack, its texture list and a gear variant archive.
#include "FuzzInput.h"
#include "gears/packs/BattleModelFiles.h"
#include "gears/packs/GearModelPack.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)parseGearModelPack(bytes);
    (void)parseGearTextureList(bytes, 0);
    (void)parseGearVariantArchive(bytes);
    return 0;
}
