// A sprite file: one figure's or effect's animations, frames and palettes. It is checked once when it is read and
// then walked as bytes; `SpriteLayout.h` names what lies in them.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

#include <functional>

namespace corvath {

class Vram;
struct SpritePartRecord;
struct VramImage;

/// Where a sprite's palette set and cells go in VRAM; the two x are in 16-bit units.
struct SpriteVramPlaces {
    s32 paletteX = 0, paletteY = 0;
    s32 cellAtX = 0, cellAtY = 0;
};

struct SpriteFile {
    Bytes bytes;
    u32 animationSection = 0;
    u32 frameSection = 0;
    u32 paletteSection = 0;

    u32 animationCount() const;
    u32 frameCount() const;

    /// Whether the frames name texture that is already in VRAM, and bring no pixels of their own.
    bool hasCompactFrames() const;

    /// At least 1.
    u32 paletteSetCount() const;

    /// The colours of one set, as a single row at (x, y).
    VramImage paletteSetImage(s32 x, s32 y, u32 set) const;

    /// Composes each frame into `vram` in turn and hands `visit` its parts. A frame that faults is left out.
    void forEachFrame(const SpriteVramPlaces& places, u32 paletteSet, Vram& vram,
                      const std::function<void(std::span<const SpritePartRecord>)>& visit, bool writePalette) const;
};

/// A file of exactly three sections.
Result<SpriteFile> readSpriteFile(ByteSpan bytes);

/// A file of three sections or more, as the battle's are.
Result<SpriteFile> readSpriteFileLenient(ByteSpan bytes);

/// Checks and copies a file whatever its section count says.
Result<SpriteFile> parseSpriteFile(ByteSpan bytes);

Failure spriteFileRangeError(std::string_view what);

} // namespace corvath
