// Any bytes as a battle data file, a stage layout, an event archive and a growth table.
#include "FuzzInput.h"
#include "battle/data/BattleDataFile.h"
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
    return 0;
}
