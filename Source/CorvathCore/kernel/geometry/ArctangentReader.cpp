/*
 * Copies the arctangent table out of the executable's bytes at its fixed address, and fails when
 * there are none there.
 */
#include "kernel/geometry/ArctangentReader.h"

#include "base/ByteReader.h"
#include "disc/files/ExeImage.h"

namespace corvath {

Result<ArctangentTable> readArctangentTable(const ExeImage& executable)
{
    const ByteSpan bytes = executable.bytesAt(kArctangentTableAddress, sizeof(ArctangentTable));
    if (bytes.empty())
        return failure("the executable holds no arctangent table");
    return loadAt<ArctangentTable>(bytes, 0);
}

} // namespace corvath
