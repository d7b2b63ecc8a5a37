// The sprite-channel tasks of the objects world: a sprite drawn in strips that a sine wave pushes sideways, a
// sprite repeated along a scrolling row, and a model flung apart into one flying piece per primitive. Tasks are
// reused from pools; the frame's draw list recognises them by identity.
#pragma once

#include "base/Types.h"

namespace corvath {

class SpriteEngine;
struct ArctangentTable;

class ObjectTaskPool {
public:
    SpriteEngine* engine = nullptr;
    u32* randomSeed = nullptr;
    const ArctangentTable* arctangents = nullptr;

    /// Every task idle, for a new battle.
    void reset();
    /// Whether any task of the pool runs.
    bool anyActive() const;
};

} // namespace corvath
