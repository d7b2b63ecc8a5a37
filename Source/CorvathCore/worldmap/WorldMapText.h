// The text the world map's windows type with: the kernel's font and name tables and the player's text speed.
#pragma once

#include "text/TextAssets.h"
#include "text/TextContext.h"

#include <array>

namespace corvath {

struct WorldMapText {
    const TextAssets* assets = nullptr;
    std::array<u8, 8> byteMap{1, 0, 3, 2, 4, 5, 6, 7};
    s32 textSpeed = 0;
    s32 first = 0, second = 0; ///< named for their place: nothing reads them

    /// No font nor names without the kernel's assets.
    TextContext context() const
    {
        TextContext text;
        if (assets) {
            text.font = &assets->font;
            text.nameTables = &assets->nameTables;
        }
        text.slotMap = byteMap;
        text.textSpeed = static_cast<TextSpeed>(textSpeed);
        return text;
    }
};

} // namespace corvath
