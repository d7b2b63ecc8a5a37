// Any bytes as the arena's gear table, gear file, pictures, portraits, heightfield and program names.
#include "FuzzInput.h"
#include "arena/data/SkirrowArchive.h"
#include "arena/data/SkirrowGearFile.h"
#include "arena/data/SkirrowHeightfield.h"
#include "arena/data/SkirrowPictures.h"
#include "arena/data/SkirrowWords.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)parseSkirrowGearTable(bytes);
    (void)parseSkirrowGearFile(Bytes(bytes.begin(), bytes.end()));
    (void)parseSkirrowPictures(bytes);
    (void)parseSkirrowHeightfield(bytes);
    (void)readSkirrowProgramNames(bytes);
    const std::array<u8, 3> gears{0, 1, 2};
    (void)parseSkirrowPortraits(bytes, gears);
    return 0;
}
