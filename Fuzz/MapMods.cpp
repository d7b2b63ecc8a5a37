// Any text as a map mod, and any bytes as a map's scripts and messages written out as its text.
#include "FuzzInput.h"
#include "mapmods/MapMod.h"
#include "mapmods/MapTextWriter.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    (void)readMapMod(fuzz::textOf(data, size));
    const auto [scripts, messages] = fuzz::splitOf(fuzz::bytesOf(data, size));
    (void)writeMapText(scripts, messages);
    return 0;
}
