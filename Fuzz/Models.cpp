// Any bytes as an MDL model list, a model and a lone part.
#include "FuzzInput.h"
#include "graphics/model/MdlModel.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)readMdlModelList(bytes);
    (void)readMdlModel(bytes);
    (void)readMdlPart(bytes);
    return 0;
}
