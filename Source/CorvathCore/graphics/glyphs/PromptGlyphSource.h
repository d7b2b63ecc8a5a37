// How prompts learn which control the player has bound to a game button. The application implements it.
#pragma once

#include "kernel/pad/ButtonGlyph.h"

namespace corvath {

class PromptGlyphSource {
public:
    virtual ~PromptGlyphSource() = default;

    virtual ButtonGlyph glyphFor(u8 padBit) const = 0;

    /// Changes whenever the bindings or the icon style do.
    virtual s32 generation() const = 0;
};

} // namespace corvath
