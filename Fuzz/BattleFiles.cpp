// Any bytes as a battle data file, a stage layout, an event archive, a growth table and the event objects'
// program, archive and effect set.
#include "FuzzInput.h"
#include "battle/data/BattleDataFile.h"
#include "battle/data/BattleEventObjects.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/data/StageLayout.h"
#include "battle/events/BattleEventArchive.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)parseBattleDataFile(bytes);
    (void)parseStageLayout(bytes);
    (void)parseBattleEventArchive(bytes);
    (void)parseGrowthTable(bytes);
    const auto [program, files] = fuzz::splitOf(bytes);
    const auto [archive, effectSet] = fuzz::splitOf(files);
    Result<BattleEventObjects> objects = parseBattleEventObjects(program, Bytes(archive.begin(), archive.end()),
                                                                 Bytes(effectSet.begin(), effectSet.end()), {});
    if (objects.ok())
        for (s32 object = 0; object < 4; ++object)
            (void)readBattleEventObject(*objects, object);
    return 0;
}
