// Everything the Menu reads from the disc, loaded once each time the Menu program is made and kept for its life.
// Every module reads its tables, texts, pictures and sprite sheet from here. The message tables are views into the
// record's own byte vectors, so the record is moved, never copied.
#pragma once

#include "gears/pilots/GearPartTables.h"
#include "gears/shop/GearShopModel.h"
#include "graphics/sheet/SpriteSheet.h"
#include "graphics/vram/VramImage.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/state/Equipment.h"
#include "menufiles/MainModuleTables.h"
#include "menufiles/MenuImages.h"
#include "menufiles/MenuTexts.h"
#include "menufiles/ModuleTables.h"
#include "text/tables/MessageTable.h"

namespace corvath {

constexpr size_t kCharacterCommandCount = 11;
constexpr size_t kGearCommandCount = 20;
constexpr size_t kFontColourCount = 32;
/// The bytes of one item in the item table.
constexpr size_t kItemTableRecordSize = 16;

// The Menu's files in directory 16.
constexpr s32 kMenuPicturesFile = 1;
constexpr s32 kMenuDataFile = 2;
constexpr s32 kMainMenuModuleFile = 5;
constexpr s32 kMemberChangeModuleFile = 6;
constexpr s32 kEnterNameModuleFile = 8;
constexpr s32 kShopModuleFile = 9;
constexpr s32 kGearShopModuleFile = 10;

/// The keys of the two releases of the main module that the screens know.
constexpr std::string_view kKnownMainModuleKey = "program.menu.main.known";
constexpr std::string_view kSupportedMainModuleKey = "program.menu.main.supported";

struct MenuFiles {
    MenuFiles() = default;
    MenuFiles(MenuFiles&&) = default;
    MenuFiles& operator=(MenuFiles&&) = default;
    MenuFiles(const MenuFiles&) = delete;
    MenuFiles& operator=(const MenuFiles&) = delete;

    /// 2,848 bytes, or empty past the last.
    ByteSpan portrait(size_t n) const;
    /// Empty past character 10 or gear 19.
    ByteSpan characterCommands(size_t n) const;
    ByteSpan gearCommands(size_t n) const;
    /// The name of the place a save was made at, by a value of its data.
    std::optional<ByteSpan> savePlaceName(u16 value) const { return findSavePlaceName(savePlaceNames, value); }

    std::vector<VramImage> images;
    SpriteSheet sheet;
    Bytes promptBytes;
    MessageTable prompts;
    Bytes portraitBytes;
    /// Velk's dialogue face, or empty when the disc has none that makes a small face.
    Bytes velkFace;
    std::array<u16, kSaveIconColourCount> saveIconColours{};
    /// 16 x 16 pixels of 4 bits, two to a byte.
    std::array<u8, kSaveIconPixelBytes> saveIconPixels{};
    /// One title a line, overrides applied.
    Bytes chapterTitles;
    MainModuleTables mainTables;
    MemberChangeTables memberChangeTables;
    EnterNameTables enterNameTables;
    ShopTables shopTables;
    GearShopTables gearShopTables;
    GearShopTable gearShopModels{};
    ArctangentTable arctangent{};
    Bytes shopStock;
    Bytes gearShopStock;
    Bytes nameEntryTable;
    std::array<u16, kFontColourCount> fontColours{};
    /// Taken from some of the shops' y positions. No file of the disc is known to hold another value.
    u8 layoutShift = 0;
    bool isKnownMainModule = false;
    bool isSupportedMainModule = false;
    std::vector<SavePlaceName> savePlaceNames;
    EquipmentTables equipment;
    std::array<Bytes, kCharacterCommandCount> characterCommandBytes;
    Bytes growthTable;
    GearPartTables gearParts;
    Bytes dataSection43;
    /// The item table: `kItemTableRecordSize` bytes for each item.
    Bytes dataSection1;
    std::array<Bytes, kGearCommandCount> gearCommandBytes;
    std::array<Bytes, kHelpTableCount> helpTextBytes;
    std::array<MessageTable, kHelpTableCount> helpTexts;

    /// The item's record, or nothing when the table does not hold it whole.
    ByteSpan item(u8 id) const
    {
        const size_t start = kItemTableRecordSize * id;
        return start + kItemTableRecordSize <= dataSection1.size()
                   ? ByteSpan(dataSection1).subspan(start, kItemTableRecordSize)
                   : ByteSpan{};
    }
};

} // namespace corvath
