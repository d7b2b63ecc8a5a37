// Any bytes as a save that the Menu loads into a game (its checksum made to fit), on gears' part tables and pilots
// of the input's own: the first file is the save, the second the pilots and then the four tables, each split off
// as a file of its own.
#include "Formats/MessageWriter.h"
#include "FuzzInput.h"
#include "gears/pilots/GearPartTables.h"
#include "kernel/state/GameState.h"
#include "menu/saves/GearPartSaveRules.h"
#include "saves/data/SaveDataLoad.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>

using namespace corvath;

namespace {

GearPartTables tablesOf(ByteSpan bytes)
{
    GearPartTables tables;
    const size_t pilots = std::min(bytes.size(), tables.pilots.size());
    std::copy_n(bytes.begin(), pilots, tables.pilots.begin());
    bytes = bytes.subspan(pilots);
    for (Bytes* table : {&tables.firstTable, &tables.secondTable, &tables.thirdTable}) {
        const auto [own, rest] = fuzz::splitOf(bytes);
        table->assign(own.begin(), own.end());
        bytes = rest;
    }
    tables.fourthTable.assign(bytes.begin(), bytes.end());
    return tables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static const KernelNameTables names = *parseKernelNameTables(sample::writeNameTables({}, {0x16, 0x41, 0x42}));
    static const GameState base;
    const auto [saveBytes, tableBytes] = fuzz::splitOf(fuzz::bytesOf(data, size));
    SaveData save;
    std::copy_n(saveBytes.begin(), std::min(saveBytes.size(), save.bytes.size()), save.bytes.begin());
    save = sealSaveData(save);
    const GearPartTables tables = tablesOf(tableBytes);
    const GearPartSaveRules rules(tables);
    for (const bool expansionAvailable : {false, true})
        for (const SaveLoadOptions options : {SaveLoadOptions{}, SaveLoadOptions{true, true}})
            (void)gameStateFromSave(save, base, rules, names, options, expansionAvailable);
    return 0;
}
