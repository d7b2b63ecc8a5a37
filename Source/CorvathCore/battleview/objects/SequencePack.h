// A loaded motion pack as the objects' model lists hold it: the pack that objects run their sequences and
// animations from, with the sound effect set it carries.
#pragma once

#include "gears/packs/MotionPack.h"

#include <memory>

namespace corvath {

struct SequencePack {
    std::shared_ptr<MotionPack> pack;

    /// 0x10000 plus the pack's sound effect set id, or 0 when the pack is too short to hold one.
    u32 effectSetWord() const;
};

} // namespace corvath
