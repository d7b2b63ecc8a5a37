// Any text as a field script for the assembler.
#include "FuzzInput.h"
#include "fieldscript/text/Assembler.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    (void)assembleFieldScript(fuzz::textOf(data, size));
    return 0;
}
