// Any bytes as a save (its checksum made to fit, so that the bytes reach what reads them), its restore entries,
// a memory card image and a raw card.
#include "FuzzInput.h"
#include "saves/card/CardTransfer.h"
#include "saves/card/MemoryCard.h"
#include "saves/data/RestoreEntries.h"
#include "saves/data/SaveData.h"
#include "saves/data/SaveDataLoad.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)checkSaveData(bytes);
    SaveData save;
    std::copy_n(bytes.begin(), std::min(bytes.size(), save.bytes.size()), save.bytes.begin());
    save = sealSaveData(save);
    (void)checkSaveData(save.bytes);
    for (const bool expansionAvailable : {false, true})
        (void)restoreSaveData(save, expansionAvailable);
    (void)applyRestoreEntries(save);
    (void)expansionModeOfSave(save);
    (void)readMemoryCardImage(bytes);
    (void)savesFromCardImage(bytes);
    (void)parseRawMemoryCard(bytes);
    return 0;
}
