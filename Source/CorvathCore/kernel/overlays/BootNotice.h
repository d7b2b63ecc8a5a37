// A still picture that fades in and out: the notice that the game opens with, or a picture that a translation adds.
#pragma once

#include "base/Result.h"
#include "graphics/screen/ScreenQuad.h"
#include "graphics/vram/Vram.h"
#include "kernel/pad/PadButtons.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct ExeImage;

/// Where the executable keeps its notice, a packed TIM.
constexpr u32 kBootNoticeAddress = 0x8004EABC;
constexpr s32 kBootNoticeWidth = 256;
constexpr s32 kBootNoticeHeight = 48;

/// A rectangle of the screen that shows a texture from its corner.
struct NoticePart {
    PixelRect area;
    QuadTexture texture;
};

struct BootNotice {
    /// One frame. False once it has run out.
    bool step(GameButtons buttons);
    bool hasRunOut() const;

    /// Replaces the list with quads that sample `vram`.
    void draw(std::vector<ScreenQuad>& list) const;

    Vram vram;
    std::vector<NoticePart> parts;
    s32 count = 0;
    /// The frames that it stands between its two fades.
    s32 endCount = 0;
    /// It stands until the player presses Start or confirms.
    bool skippable = false;
    bool skipped = false;
    GameButtons lastButtons{};
};

/// The executable's own notice, or on a translated disc the translation's.
Result<BootNotice> readBootNotice(const ExeImage& executable, const DiscImage& image, const DiscFileIndex& fileIndex);

/// `number` counts the translation's added records from 1.
Result<BootNotice> readTranslationPicture(const DiscImage& image, const DiscFileIndex& fileIndex, u32 number);

/// The picture that the Field shows once, which waits for the player.
Result<BootNotice> readTranslationNotice(const DiscImage& image, const DiscFileIndex& fileIndex);

} // namespace corvath
