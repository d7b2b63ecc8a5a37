// The Menu's pictures from its picture and text file: the TIM archive that every module writes into its VRAM, the
// party's portraits, the save icon, and the frames that the loader adds to the Menu's sprite sheet: copies of
// command frames moved by a command slot, and a label reading "Options", which the game's own sheet lacks.
#pragma once

#include "graphics/sheet/SpriteSheet.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

class KnownDigests;
struct MainModuleTables;
struct TextAssets;

constexpr size_t kPortraitCount = 11;
constexpr size_t kPortraitSize = 2848;
constexpr size_t kSaveIconColourCount = 16;
constexpr size_t kSaveIconPixelBytes = 128;

/// The frames that the loader sets.
namespace derived_frame {
constexpr int kOptionsLabel = 512;
constexpr int kOptionsLabelLeft = 514;
constexpr int kOptionsLabelInList = 521;
} // namespace derived_frame

/// The keys of the label's known texels: as assembled from the sheet's pieces, and as two forms of frame 316.
constexpr std::string_view kAssembledOptionsLabelKey = "picture.menu.options_label.assembled";
constexpr std::string_view kWholeOptionsLabelKey = "picture.menu.options_label.frame316";
constexpr std::string_view kFirstPartsOptionsLabelKey = "picture.menu.options_label.frame316_first_parts";

/// Entries from the last to the first, each TIM's palette before its pixels.
Result<std::vector<VramImage>> readMenuTimArchive(ByteSpan section);

Result<Bytes> checkMenuPortraits(Bytes section);

struct SaveIcon {
    std::array<u16, kSaveIconColourCount> colours{};
    /// 16 x 16 pixels of 4 bits, two to a byte.
    std::array<u8, kSaveIconPixelBytes> pixels{};
};

Result<SaveIcon> readSaveIcon(ByteSpan section);

/// The 4-bit values under the parts' texels, one byte each; empty when any part is not 4-bit or lies outside the
/// images. Of two images that cover a place, the later counts.
Bytes sampleSheetTexels(std::span<const SpritePart> parts, std::span<const VramImage> images);

/// Four parts of frames 316 and 299 spelling the label at (x, y); none when those frames are short of parts.
std::optional<std::vector<SpritePart>> assembleOptionsLabel(const SpriteSheet& sheet, s16 x, s16 y);

bool assembledOptionsLabelMatches(const SpriteSheet& sheet, std::span<const VramImage> images,
                                  const KnownDigests& digests);
bool takeOptionsLabelFromSheet(SpriteSheet& sheet, const MainModuleTables& tables, std::span<const VramImage> images,
                               const KnownDigests& digests);
void renderOptionsLabel(SpriteSheet& sheet, const MainModuleTables& tables, const TextAssets& text,
                        std::span<const VramImage> images);

/// The first stage, inside the load: the moved command frames and the assembled label.
void deriveMenuFrames(SpriteSheet& sheet, const MainModuleTables& tables);

} // namespace corvath
