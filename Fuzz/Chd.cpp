// Any bytes as a CHD file: its header, map and metadata, the hunks read through it, and the disc it holds.
#include "FuzzDisc.h"
#include "disc/chd/ChdFile.h"
#include "disc/chd/ChdImage.h"
#include "disc/files/Iso9660.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    auto source = std::make_shared<fuzz::MemorySource>(fuzz::bytesOf(data, size));
    auto opened = ChdFile::open(source);
    if (auto* file = std::get_if<std::unique_ptr<ChdFile>>(&opened)) {
        Bytes buffer(std::min<u64>((*file)->size(), 64 * 1024));
        (void)(*file)->readAt(0, buffer);
        if ((*file)->size() > buffer.size())
            (void)(*file)->readAt((*file)->size() - buffer.size(), buffer);
    }
    if (Result<DiscImage> disc = openChdImage(source); disc.ok())
        (void)readIso9660Index(std::move(*disc));
    return 0;
}
