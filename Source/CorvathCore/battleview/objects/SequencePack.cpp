/*
 * Answers two questions about a loaded pack, which sound effect set it carries and how many
 * sequences it offers, with 0 when there is no pack.
 */
#include "battleview/objects/SequencePack.h"

#include "battleview/sound/SoundBridge.h"

namespace corvath {

u32 SequencePack::effectSetWord() const
{
    if (!pack)
        return 0;
    const ByteSpan bytes = pack->bytes;
    const u64 container = pack->soundStart;
    if (bytes.size() < container + 22)
        return 0;
    // The added 0x10000 keeps a set whose id is 0 apart from the 0 that means none.
    return 0x10000 + u32{effectSetIdOf(bytes.subspan(container))};
}

} // namespace corvath

namespace corvath {

u32 SequencePack::sequenceCount() const
{
    // Counts below 2 are caught first, since the unsigned subtraction would wrap: 5 entries give
    // 3, 1 gives 0.
    return pack && pack->scriptTableCount >= 2 ? pack->scriptTableCount - 2 : 0;
}

} // namespace corvath
