/*
 * Fills one MenuFiles record from the disc and the boot executable. loadMenuFiles fetches three
 * files and the font's colours, and buildMenuFiles decodes them without touching the disc. The
 * steps that need the disc or its known digests then work on that record: the main module's
 * identity, the final Options label, text overrides, the other modules' tables and the chapter
 * titles. Helpers pass a failure upwards, except that the Options label and Velk's face have
 * fallbacks. The record's accessors hand out views of its bytes.
 */
#include "menufiles/MenuLoader.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/files/GameDirectories.h"
#include "disc/identity/KnownDigests.h"
#include "disc/image/DiscImage.h"
#include "disc/overlays/ModFiles.h"
#include "kernel/chapters/ChapterTable.h"
#include "kernel/geometry/ArctangentReader.h"
#include "text/TextAssets.h"
#include "text/faces/VelkFaces.h"

namespace corvath {

namespace {

// Sections of the picture and text file.
constexpr u32 kSaveIconSection = 1;
constexpr u32 kTimArchiveSection = 2;
constexpr u32 kSheetSection = 3;
constexpr u32 kPromptsSection = 4;
constexpr u32 kPortraitsSection = 5;
constexpr u32 kNameEntrySection = 6;
constexpr u32 kShopStockSection = 7;
constexpr u32 kGearShopStockSection = 8;

// Sections of the game's data file.
constexpr u32 kItemSection = 1;
constexpr u32 kFirstCharacterCommandSection = 4;
// One section for each gear, 23 to 42, just as the eleven characters take 4 to 14. A larger count
// of gears would run into section 43.
constexpr u32 kFirstGearCommandSection = 23;
constexpr u32 kDataSection43 = 43;
constexpr u32 kGrowthSection = 44;

constexpr s32 kChapterTitlesFile = 1;

// Without a context the decoder's own error is passed on unchanged. A context is joined to that
// error, which is why the sentences given here end in a colon and a space.
Result<Bytes> section(ByteSpan file, u32 number, std::string_view context = {})
{
    Result<Bytes> bytes = decodeLzssSection(file, number);
    if (bytes.failed() && !context.empty())
        return failure(context, bytes.error());
    return bytes;
}

Outcome readPictures(MenuFiles& files, ByteSpan pictures)
{
    CORVATH_TRY(archive, section(pictures, kTimArchiveSection));
    CORVATH_ASSIGN(files.images, readMenuTimArchive(archive));
    CORVATH_TRY(sheet, section(pictures, kSheetSection));
    CORVATH_ASSIGN(files.sheet, readSpriteSheet(sheet));
    // The bytes go into the record before they are parsed, because the message table views them.
    // Parsing a local buffer would leave the table pointing at freed memory.
    CORVATH_ASSIGN(files.promptBytes, section(pictures, kPromptsSection));
    CORVATH_ASSIGN(files.prompts, parseMessageTable(files.promptBytes));
    // The size is checked before the bytes enter the record, so a loaded record holds all eleven
    // portraits.
    CORVATH_TRY(portraits, section(pictures, kPortraitsSection));
    CORVATH_ASSIGN(files.portraitBytes, checkMenuPortraits(std::move(portraits)));
    CORVATH_ASSIGN(files.nameEntryTable,
                   section(pictures, kNameEntrySection, "the Menu's name entry table cannot be read: "));
    CORVATH_TRY(iconSection, section(pictures, kSaveIconSection, "the save icon cannot be read: "));
    CORVATH_TRY(icon, readSaveIcon(iconSection));
    files.saveIconColours = icon.colours;
    files.saveIconPixels = icon.pixels;
    CORVATH_ASSIGN(files.shopStock, section(pictures, kShopStockSection, "the shops' stock cannot be read: "));
    CORVATH_ASSIGN(files.gearShopStock,
                   section(pictures, kGearShopStockSection, "the gear shops' stock cannot be read: "));
    return {};
}

// The main module is needed only for the gear part tables; everything else here comes from the
// data file.
Outcome readDataFile(MenuFiles& files, ByteSpan dataFile, ByteSpan mainModule)
{
    CORVATH_ASSIGN(files.equipment, loadEquipmentTables(dataFile));
    for (u32 n = 0; n < kCharacterCommandCount; ++n)
        CORVATH_ASSIGN(files.characterCommandBytes[n], section(dataFile, kFirstCharacterCommandSection + n,
                                                               "the characters' commands cannot be read: "));
    CORVATH_ASSIGN(files.growthTable, section(dataFile, kGrowthSection, "the growth table cannot be read: "));
    CORVATH_ASSIGN(files.gearParts, readGearPartTables(dataFile, mainModule));
    CORVATH_ASSIGN(files.dataSection1, section(dataFile, kItemSection, "the game's data file cannot be read: "));
    CORVATH_ASSIGN(files.dataSection43, section(dataFile, kDataSection43, "the game's data file cannot be read: "));
    for (u32 n = 0; n < kGearCommandCount; ++n)
        CORVATH_ASSIGN(files.gearCommandBytes[n],
                       section(dataFile, kFirstGearCommandSection + n, "the gears' commands cannot be read: "));
    // As with the prompts, each table views the bytes stored under the same index, so the two must
    // be replaced together.
    for (size_t table = 0; table < kHelpTableCount; ++table) {
        CORVATH_ASSIGN(files.helpTextBytes[table],
                       section(dataFile, menuHelpSection(table), "the screens' texts cannot be read: "));
        CORVATH_ASSIGN(files.helpTexts[table], parseMessageTable(files.helpTextBytes[table]));
    }
    return {};
}

/// The sheet's own label is used when its pictures are the known ones; otherwise the label is set in the font, and
/// without the font the assembled one stays.
void placeOptionsLabel(MenuFiles& files, const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable)
{
    const KnownDigests& digests = disc.knownDigests();
    // The first test only looks, while the second changes the sheet when it succeeds. The frames
    // must already hold the label that deriveMenuFrames assembled, because a match simply leaves
    // them in place.
    if (assembledOptionsLabelMatches(files.sheet, files.images, digests) ||
        takeOptionsLabelFromSheet(files.sheet, files.mainTables, files.images, digests))
        return;
    // The text assets are built only when both tests fail, and a failure to build them does not
    // end the load.
    if (const Result<TextAssets> text = buildTextAssets(disc, index, executable); text.ok())
        renderOptionsLabel(files.sheet, files.mainTables, *text, files.images);
}

// Reader and target share the type Tables, so a mismatched pair does not compile. The program's
// bytes are released on return, so a reader has to copy whatever its tables keep.
template <typename Tables>
Outcome readModule(const DiscImage& disc, const DiscFileIndex& index, s32 file, Result<Tables> (*reader)(ByteSpan),
                   Tables& tables)
{
    CORVATH_TRY(program, readMenuFile(disc, index, file));
    CORVATH_ASSIGN(tables, reader(program));
    return {};
}

Outcome readModuleTables(MenuFiles& files, const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_CHECK(readModule(disc, index, kMemberChangeModuleFile, readMemberChangeTables, files.memberChangeTables));
    CORVATH_CHECK(readModule(disc, index, kEnterNameModuleFile, readEnterNameTables, files.enterNameTables));
    CORVATH_CHECK(readModule(disc, index, kShopModuleFile, readShopTables, files.shopTables));
    CORVATH_CHECK(readModule(disc, index, kGearShopModuleFile, readGearShopTables, files.gearShopTables));
    CORVATH_ASSIGN(files.gearShopModels, readGearShopTable(disc, index));
    return {};
}

Result<Bytes> readChapterTitleText(const DiscImage& disc, const DiscFileIndex& index)
{
    const DiscFileRecord* record = index.find(kChaptersDirectory, kChapterTitlesFile);
    if (!record || !record->holdsFile())
        return failure("the disc lacks the places saves are made at");
    // Read at its exact size, since sector padding would otherwise follow the last line of text.
    // Overrides are then applied to these bytes in place.
    CORVATH_TRY(titles, disc.readFileExact(*record));
    if (const auto overrides = disc.textOverrides())
        overrideChapterTitles(titles, *overrides);
    return titles;
}

// Makes the small face once as a trial and drops the result. A face that cannot be read or made
// small becomes empty bytes, so the load goes on without it.
Bytes readVelkFace(const DiscImage& disc, const DiscFileIndex& index)
{
    Result<Bytes> face = readVelkDialogueFace(disc, index);
    if (face.failed() || makeSmallVelkFace(*face).failed())
        return {};
    return std::move(*face);
}

} // namespace

// Comparing with the end of portrait n rather than its start rules out a short slice: portrait 10
// needs all 31,328 bytes. A record that was never loaded gives an empty view.
ByteSpan MenuFiles::portrait(size_t n) const
{
    if (n >= kPortraitCount || portraitBytes.size() < (n + 1) * kPortraitSize)
        return {};
    return ByteSpan(portraitBytes).subspan(n * kPortraitSize, kPortraitSize);
}

// The view points into the record's own bytes and must not outlive them. An empty view can mean an
// index out of range or an entry without bytes.
ByteSpan MenuFiles::characterCommands(size_t n) const
{
    return n < kCharacterCommandCount ? ByteSpan(characterCommandBytes[n]) : ByteSpan();
}

ByteSpan MenuFiles::gearCommands(size_t n) const
{
    return n < kGearCommandCount ? ByteSpan(gearCommandBytes[n]) : ByteSpan();
}

// An index record that holds no file counts as missing. The sentence is the same whichever file is
// lacking.
Result<Bytes> readMenuFile(const DiscImage& disc, const DiscFileIndex& index, s32 file)
{
    const DiscFileRecord* record = index.find(kMenuDirectory, file);
    if (!record || !record->holdsFile())
        return failure("the disc lacks the Menu's files");
    return disc.readFile(*record);
}

bool menuMainModuleMatches(const DiscFileIndex& index, ByteSpan mainModule, const KnownDigests& digests,
                           std::string_view key)
{
    // The module's bytes run on to the end of a sector, so only the recorded size is digested.
    // With 2,048-byte sectors, a file of 5,000 bytes arrives as 6,144 and the last 1,144 are left
    // out.
    const DiscFileRecord* record = index.find(kMenuDirectory, kMainMenuModuleFile);
    if (!record || !record->holdsFile() || mainModule.size() < static_cast<size_t>(record->size))
        return false;
    return digests.recognises(key, mainModule.first(static_cast<size_t>(record->size)));
}

// Leaves the fields that need the disc or the executable at their defaults, among them the module
// tables, chapter titles, save place names and the two flags for the main module.
Result<MenuFiles> buildMenuFiles(ByteSpan pictures, ByteSpan mainModule, std::span<const u16, kFontColourCount> colours,
                                 ByteSpan dataFile)
{
    MenuFiles files;
    CORVATH_CHECK(readPictures(files, pictures));
    CORVATH_ASSIGN(files.mainTables, readMainModuleTables(mainModule));
    // Has to follow the two steps above, which fill the sheet and the tables it works on.
    deriveMenuFrames(files.sheet, files.mainTables);
    std::ranges::copy(colours, files.fontColours.begin());
    CORVATH_CHECK(readDataFile(files, dataFile, mainModule));
    return files;
}

Result<MenuFiles> loadMenuFiles(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable)
{
    CORVATH_TRY(pictures, readMenuFile(disc, index, kMenuPicturesFile));
    CORVATH_TRY(mainModule, readMenuFile(disc, index, kMainMenuModuleFile));
    CORVATH_TRY(dataFile, readMenuFile(disc, index, kMenuDataFile));
    // The length is checked before the loop, so its 32 reads of two bytes stay within these 64
    // bytes.
    const ByteSpan colourBytes = executable.bytesAt(kFontColoursAddress, kFontColourCount * sizeof(u16));
    if (colourBytes.size() < kFontColourCount * sizeof(u16))
        return failure("the kernel lacks the message font's colours");
    std::array<u16, kFontColourCount> colours{};
    for (size_t i = 0; i < kFontColourCount; ++i)
        colours[i] = loadAt<u16>(colourBytes, 2 * i);

    CORVATH_TRY(files, buildMenuFiles(pictures, mainModule, colours, dataFile));
    // Set after buildMenuFiles, which assigns gearParts as a whole and would overwrite it. The
    // flag is bit 0 of partyValue: 3 gives 1 and 2 gives 0. Without mod files it is 0.
    files.gearParts.modFlag = disc.modFiles && (disc.modFiles->options.partyValue & 1) ? 1 : 0;
    const KnownDigests& digests = disc.knownDigests();
    files.isKnownMainModule = menuMainModuleMatches(index, mainModule, digests, kKnownMainModuleKey);
    // A known module also counts as supported, and the second digest is then not compared.
    files.isSupportedMainModule =
        files.isKnownMainModule || menuMainModuleMatches(index, mainModule, digests, kSupportedMainModuleKey);
    // For any other main module the list of names stays empty.
    if (files.isKnownMainModule)
        files.savePlaceNames = readSavePlaceNames(mainModule);
    placeOptionsLabel(files, disc, index, executable);
    applyMenuTextOverrides(files, disc);
    CORVATH_CHECK(readModuleTables(files, disc, index));
    CORVATH_ASSIGN(files.chapterTitles, readChapterTitleText(disc, index));
    CORVATH_ASSIGN(files.arctangent, readArctangentTable(executable));
    files.velkFace = readVelkFace(disc, index);
    // The record cannot be copied. Moving it hands over the vectors' buffers at the same
    // addresses, so the message tables still view valid bytes.
    return std::move(files);
}

} // namespace corvath
