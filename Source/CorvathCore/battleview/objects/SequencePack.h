// A loaded motion pack as the objects' model lists hold it: the pack that objects run their sequences and
// animations from, with the sound effect set it carries. An extension's pack also names where its sprites, its
// sound effects and its images lie.
#pragma once

#include "gears/packs/MotionPack.h"

#include <memory>

namespace corvath {

/// A range of a pack's bytes; present when its ends differ.
struct PackSection {
    u32 start = 0;
    u32 end = 0;

    bool present() const { return start != end; }
};

struct SequencePack {
    std::shared_ptr<MotionPack> pack;
    /// Its place across both model lists; -1 until one takes it.
    s32 modelIndex = -1;
    /// An extension's sections; an own pack has none.
    PackSection sprites, sounds, images;

    /// 0x10000 plus the pack's sound effect set id, or 0 when the pack is too short to hold one.
    u32 effectSetWord() const;
    /// Entries of its sequence table less two, the animation bank and one more: 0 for none.
    u32 sequenceCount() const;
};

} // namespace corvath
