// A HUD sheet small enough to read at a glance, for the tests of what draws with the HUD's frames.
#pragma once

#include "base/ByteWriter.h"
#include "graphics/sprite/BattleHudSheet.h"

namespace corvath::test {

/// A HUD sheet of 160 frames, each one cell at the origin whose u names the frame.
inline BattleHudSheet numberedSheet()
{
    constexpr int frames = 160;
    constexpr int header = 4, partSize = 28, frameSize = header + partSize;
    ByteWriter out;
    out.write<u16>(frames);
    out.write<u16>(0);
    for (int frame = 0; frame < frames; ++frame)
        out.write<u16>(static_cast<u16>(header + 2 * frames + frame * frameSize));
    for (int frame = 0; frame < frames; ++frame) {
        out.write<s16>(1);
        out.write<s16>(0);
        out.write<s16>(static_cast<s16>(frame)); // u
        out.write<s16>(0);                       // v
        out.write<u8>(8), out.write<u8>(0);      // width
        out.write<u8>(12), out.write<u8>(0);     // height
        out.write<s16>(0), out.write<s16>(0);    // x, y
        for (int rest = 12; rest < partSize; ++rest)
            out.write<u8>(0);
    }
    return readBattleHudSheet(out.data()).value();
}

} // namespace corvath::test
