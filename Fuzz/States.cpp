// Any bytes as a quick-save state.
#include "FuzzInput.h"
#include "saves/state/SaveState.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    std::string damage;
    (void)readSaveState(fuzz::bytesOf(data, size), &damage);
    return 0;
}
