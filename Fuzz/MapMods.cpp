// Any text as a map mod, built into a map's scripts and messages when it is a whole map, and those written out as
// text and read again; and any bytes as a map's scripts and messages written out as its text.
#include "FuzzInput.h"
#include "mapmods/MapMod.h"
#include "mapmods/MapModBuild.h"
#include "mapmods/MapTextWriter.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (Result<MapMod> mod = readMapMod(fuzz::textOf(data, size)); mod.ok())
        if (Result<BuiltMap> built = buildMapScripts(*mod, nullptr); built.ok())
            if (Result<std::string> text = writeMapText(built->scripts, built->messages); text.ok())
                (void)readMapMod(*text);
    const auto [scripts, messages] = fuzz::splitOf(fuzz::bytesOf(data, size));
    (void)writeMapText(scripts, messages);
    return 0;
}
