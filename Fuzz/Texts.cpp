// Any bytes as a message table and as the message font with its box glyph.
#include "FuzzInput.h"
#include "text/font/MessageFont.h"
#include "text/tables/MessageTable.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)parseMessageTable(bytes);
    const auto [font, glyph] = fuzz::splitOf(bytes);
    (void)parseMessageFont(font, glyph);
    return 0;
}
