// Any bytes as a gear model pack, its texture list, a gear variant archive, a motion pack, a sequence
// extension, scene graphics, and a model pack with its motion pack.
#include "FuzzInput.h"
#include "gears/packs/BattleModelFiles.h"
#include "gears/packs/GearModelPack.h"
#include "gears/packs/MotionPack.h"
#include "gears/packs/SceneGraphicsFile.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)parseGearModelPack(bytes);
    (void)parseGearTextureList(bytes, 0);
    (void)parseGearVariantArchive(bytes);
    (void)parseMotionPack(Bytes(bytes.begin(), bytes.end()));
    (void)parseSequenceExtension(Bytes(bytes.begin(), bytes.end()));
    (void)parseSceneGraphics(Bytes(bytes.begin(), bytes.end()));
    const auto [models, motions] = fuzz::splitOf(bytes);
    (void)parseGearModelData(models, Bytes(motions.begin(), motions.end()));
    return 0;
}
