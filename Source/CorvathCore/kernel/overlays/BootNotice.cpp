/*
 * Reads a notice picture from the executable or the disc and plays it as a fade-in, a stand and a
 * fade-out. The readers upload the picture into the notice's own video memory and set its parts
 * and end count. After that one counter drives everything: `step` advances it once a frame, and
 * `draw` only turns it into a grey level for the quads, so nothing shows before the first step.
 */
#include "kernel/overlays/BootNotice.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/image/DiscImage.h"
#include "graphics/images/Tim.h"
#include "graphics/screen/PictureSize.h"

namespace corvath {
namespace {

/// A translation patches a jump to its own notice over this word.
constexpr u32 kTranslationMarkAddress = 0x80019D6C;
constexpr u32 kTranslationMark = 0x08013AAF;
constexpr u32 kTranslatedBootPicture = 12;
constexpr u32 kTranslatedFieldPicture = 13;

constexpr s32 kBootNoticeFrames = 110;
constexpr s32 kTranslationPictureFrames = 328;
constexpr s32 kFadeFrames = 16;
constexpr s32 kLevelStep = 8;
constexpr GameButtons kSkipButtons{GameButton::Start, GameButton::Cross};

/// The notice stands in the middle of the picture.
constexpr s32 kBootNoticeLeft = (kPictureWidth - kBootNoticeWidth) / 2;
constexpr s32 kBootNoticeTop = (kPictureHeight - kBootNoticeHeight) / 2;

// Where `decodeNoticePicture` puts the pixels and `noticeTexture` looks for them; the palette's
// row 240 lies below a picture of 224 rows.
constexpr s32 kPixelsX = 640;
constexpr ClutPosition kPalettePlace{0, 240};

QuadTexture noticeTexture(TexelDepth depth, s32 firstTexel)
{
    return {.page = {kPixelsX + (firstTexel >> texelShift(depth)), 0, depth}, .clut = kPalettePlace};
}

Result<Tim> decodeNoticePicture(ByteSpan packed, Vram& vram)
{
    CORVATH_TRY(file, decodeLzss(packed));
    CORVATH_TRY(picture, readTim(file));
    if (!picture.clut)
        return failure("the boot notice's picture has no CLUT");

    // Only the sizes in the file count. Both places are replaced before the upload, so that they
    // match the ones `noticeTexture` names.
    VramRect &palette = picture.clut->rect, &pixels = picture.image.rect;
    palette = VramRect::of(kPalettePlace.x, kPalettePlace.y, palette.width, palette.height);
    pixels = VramRect::of(kPixelsX, 0, pixels.width, pixels.height);
    vram.writeImage(*picture.clut);
    vram.writeImage(picture.image);
    return std::move(picture);
}

/// As in the game, the fade-out starts one step brighter than the picture stood.
s32 greyLevel(s32 count, s32 endCount)
{
    // With an end count of 110 the level climbs to 120 at count 16, stands until 126, is 128 at
    // 127 and reaches 0 at 143.
    const s32 fadingOutFor = count - (endCount + kFadeFrames + 1);
    if (count <= kFadeFrames || fadingOutFor < 0)
        return kLevelStep * (std::min(count, kFadeFrames) - 1);
    return kLevelStep * (kFadeFrames - fadingOutFor);
}

} // namespace

bool BootNotice::hasRunOut() const
{
    return count > endCount + 2 * kFadeFrames;
}

bool BootNotice::step(GameButtons buttons)
{
    // The count stops here, so `greyLevel` cannot fall below 0.
    if (hasRunOut())
        return false;
    ++count;
    if (skippable && !skipped) {
        if (count > kFadeFrames) {
            // Moving the end along holds the picture at its standing level and keeps it from
            // running out. A press at count 50 leaves the end at 34; the fade-out starts at 51 and
            // is over at 67.
            endCount = count - kFadeFrames;
            // Only a new press counts, so a button held since the fade-in does not skip.
            skipped = buttons.without(lastButtons).hasAny(kSkipButtons);
        }
        lastButtons = buttons;
    }
    return true;
}

void BootNotice::draw(std::vector<ScreenQuad>& list) const
{
    list.clear();
    // Before the first step the level would be -8.
    if (count == 0)
        return;
    const Rgb colour = Rgb::grey(static_cast<u8>(greyLevel(count, endCount)));
    for (const auto& [area, texture] : parts) {
        list.push_back(ScreenQuad::fromCoords(area.x, area.y, area.width, area.height, texture, 0, 0, colour));
        list.back().key = static_cast<u32>(list.size());
    }
}

Result<BootNotice> readBootNotice(const ExeImage& executable, const DiscImage& image, const DiscFileIndex& fileIndex)
{
    if (loadAt<u32>(executable.bytesAt(kTranslationMarkAddress, sizeof(u32)), 0) == kTranslationMark)
        return readTranslationPicture(image, fileIndex, kTranslatedBootPicture);
    if (!executable.contains(kBootNoticeAddress, sizeof(u32)))
        return failure("the executable does not carry the boot notice");

    BootNotice notice;
    // The packed picture's length is not known here, so the decoder gets everything up to the end
    // of the text.
    const u32 toEndOfText = executable.textAddress + executable.textSize - kBootNoticeAddress;
    CORVATH_TRY(picture, decodeNoticePicture(executable.bytesAt(kBootNoticeAddress, toEndOfText), notice.vram));
    if (picture.pixelWidth() != kBootNoticeWidth || picture.image.rect.height != kBootNoticeHeight)
        return failure("the boot notice's picture is not 256 x 48");

    notice.parts = {
        {{kBootNoticeLeft, kBootNoticeTop, kBootNoticeWidth, kBootNoticeHeight}, noticeTexture(TexelDepth::Bits4, 0)}};
    notice.endCount = kBootNoticeFrames;
    return notice;
}

Result<BootNotice> readTranslationPicture(const DiscImage& image, const DiscFileIndex& fileIndex, u32 number)
{
    // Added in 64 bits, so that a large base cannot wrap past the size check. The 0 for an absent
    // base is never used to read a record.
    const u64 record = u64{fileIndex.recordBase.value_or(0)} + number - 1;
    if (!fileIndex.recordBase || record >= fileIndex.records.size())
        return failure("the disc lacks the translation's picture ", number);

    BootNotice notice;
    CORVATH_TRY(packed, image.readFile(fileIndex.records[record]));
    CORVATH_TRY(picture, decodeNoticePicture(packed, notice.vram));
    if (picture.pixelWidth() != kPictureWidth || picture.image.rect.height != kPictureHeight ||
        std::ssize(picture.clut->pixels) != paletteSize(TexelDepth::Bits8))
        return failure("the translation's picture ", number, " is not an 8-bit 320 x 224");

    constexpr s32 kTop = 8;
    // A quad reads from one texture page, so the picture is cut into strips that each start at a
    // page of their own and at coordinate 0, which `draw` passes.
    for (s32 x = 0; x < kPictureWidth; x += kPageTexels) {
        const PixelRect area{x, kTop, std::min(kPageTexels, kPictureWidth - x), kPictureHeight};
        notice.parts.push_back({area, noticeTexture(TexelDepth::Bits8, x)});
    }
    notice.endCount = kTranslationPictureFrames;
    return notice;
}

Result<BootNotice> readTranslationNotice(const DiscImage& image, const DiscFileIndex& fileIndex)
{
    CORVATH_TRY(notice, readTranslationPicture(image, fileIndex, kTranslatedFieldPicture));
    // `step` moves the end itself from count 17 on, so the notice stays until Start or Cross is
    // pressed.
    notice.endCount = 0;
    notice.skippable = true;
    return std::move(notice);
}

} // namespace corvath
