// Any bytes as a disc image of user-data or raw sectors: its ISO 9660 tree, its files, SYSTEM.CNF, the boot
// executable and the file index in it.
#include "disc/image/DiscImage.h"
#include "FuzzDisc.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/files/Iso9660.h"
#include "disc/image/CdSector.h"

using namespace corvath;

namespace {

u32 sectorSizeOf(ByteSpan bytes)
{
    const bool raw =
        bytes.size() >= kSectorSync.size() && std::equal(kSectorSync.begin(), kSectorSync.end(), bytes.begin());
    return raw ? kRawSectorSize : kSectorDataSize;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    Result<DiscImage> disc =
        readIso9660Index(makeDiscImage(std::make_shared<fuzz::MemorySource>(bytes), sectorSizeOf(bytes), 0));
    if (disc.failed())
        return 0;
    size_t read = 0;
    for (const IsoFileEntry& entry : disc->isoFiles)
        if (!entry.isDirectory && read++ < 16)
            (void)readIsoFile(*disc, entry);
    if (Result<ExeImage> executable = loadBootExecutable(*disc); executable.ok())
        (void)readDiscFileIndex(*executable, disc->knownDigests());
    return 0;
}
