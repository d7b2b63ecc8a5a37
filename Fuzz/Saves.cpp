// Any bytes as a save, a memory card image and a raw card.
#include "FuzzInput.h"
#include "saves/card/CardTransfer.h"
#include "saves/card/MemoryCard.h"
#include "saves/data/SaveData.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)checkSaveData(bytes);
    (void)readMemoryCardImage(bytes);
    (void)savesFromCardImage(bytes);
    (void)parseRawMemoryCard(bytes);
    return 0;
}
