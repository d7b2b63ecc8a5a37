// Everything the battle HUD draws with, gathered once when a disc is loaded and then only read: the HUD's and the
// result screen's sprite sheets with their pictures and faces, the HUD's message and help tables with the player's
// text overrides laid over them, two text palettes of the boot executable and the Battle program's HUD tables.
#pragma once

#include "battlehud/resources/HudProgramTables.h"
#include "graphics/sheet/SpriteSheet.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct ExeImage;

/// A run of TIM pictures of exactly this size each, face f at f times it.
inline constexpr size_t kFaceTimSize = 1120;
inline constexpr size_t kTextClutColours = 32;

/// The result screen's character page: x positions in the order the page draws them.
struct ResultLayout {
    u16 firstTotal = 184;
    u16 secondTotal = 192;
    u16 changeArrow = 216;
    u16 changeAmount = 224;
    u16 barStart = 120;
    u16 barFallBase = 120;
    u16 statValue = 184;
    u16 learnedNameFrame = 90;

    friend bool operator==(const ResultLayout&, const ResultLayout&) = default;
};
static_assert(sizeof(ResultLayout) == 16);

/// That of the release whose result file the known digest names.
inline constexpr ResultLayout kSecondResultLayout{192, 200, 224, 232, 128, 128, 192, 85};

/// Moved, never copied.
struct HudResources {
    HudResources() = default;
    HudResources(HudResources&&) = default;
    HudResources& operator=(HudResources&&) = default;
    HudResources(const HudResources&) = delete;
    HudResources& operator=(const HudResources&) = delete;

    /// First, so that the HUD's current sheet starts as the resources' own.
    SpriteSheet sheet;
    std::vector<TextureRef> sheetTextureRegions;
    std::vector<TextureRef> resultSheetTextureRegions;
    std::vector<VramImage> images;
    /// Undecoded: a damaged face fails only when a battle places it.
    Bytes faceTims;
    /// Velk's dialogue face, or nothing when it could not be read or reduced.
    Bytes velkFace;
    Bytes battleMessages;
    Bytes itemHelp;
    Bytes etherHelp;
    Bytes gearEtherHelp;
    Bytes specialHelp;
    /// Two 16-colour palettes.
    std::array<u16, kTextClutColours> textCluts{};
    HudProgramTables hudTables;
    SpriteSheet resultSheet;
    std::vector<VramImage> resultImages;
    Bytes resultFaceTims;
    ResultLayout resultLayout;
};

/// The whole gathering; the first failure ends it and is its result.
Result<HudResources> loadHudResources(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable);

/// A record from the battle's data file, the unpacked Battle program and the text palettes alone.
Result<HudResources> readHudDataSections(ByteSpan dataFile, ByteSpan battleProgram,
                                         const std::array<u16, kTextClutColours>& textCluts,
                                         const KnownDigests& digests);

/// Fills the result screen's fields from the battle result's file.
Outcome readResultScreenSections(HudResources& resources, ByteSpan resultFile);

} // namespace corvath
