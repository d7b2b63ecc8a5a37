// Any bytes as a battle stage model, a battle sprite file, a stage record and an image set.
#include "FuzzInput.h"
#include "battleview/files/BattleSpriteFile.h"
#include "battleview/files/BattleStageData.h"
#include "battleview/files/SceneGraphics.h"
#include "battleview/files/StageRecord.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)parseStageModel(bytes);
    (void)parseBattleSpriteFile(bytes);
    (void)parseStageRecord(bytes);
    (void)readImageSet(bytes, 0);
    return 0;
}
