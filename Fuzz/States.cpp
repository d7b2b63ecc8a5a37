// Any bytes as a quick-save state. The CRC in the header is made to fit what follows it, so that the inputs reach
// the state's own checks.
#include "FuzzInput.h"
#include "base/Crc32.h"
#include "saves/state/SaveState.h"

#include <cstring>

using namespace corvath;

namespace {

constexpr size_t kCrcAt = 12;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    Bytes bytes(data, data + size);
    if (bytes.size() >= kStateHeaderSize) {
        const u32 crc = crc32(ByteSpan(bytes).subspan(kStateHeaderSize));
        const std::array<u8, 4> stored{u8(crc), u8(crc >> 8), u8(crc >> 16), u8(crc >> 24)};
        std::memcpy(bytes.data() + kCrcAt, stored.data(), stored.size());
    }
    std::string damage;
    (void)readSaveState(bytes, &damage);
    return 0;
}
