// Any text as a CUE sheet and as SYSTEM.CNF.
#include "disc/image/CueSheet.h"
#include "FuzzInput.h"
#include "disc/files/ExeImage.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    (void)parseCueSheet(text, "/nonexistent");
    (void)parseBootExecutableName(text);
    return 0;
}
