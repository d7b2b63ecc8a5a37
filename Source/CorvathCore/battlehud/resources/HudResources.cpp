/*
 * Gathers what the battle HUD and the result screen draw with from the disc into one HudResources.
 * loadHudResources sets the order: it reads the battle data file, the program and the executable's
 * text CLUTs, lets readHudDataSections build the resources from them, and then adds the list help
 * and the result screen's sections in place. A failure in one of these ends the load. The Velk
 * face, the second result layout and the message overrides come last and are optional: when one is
 * not available, what is already there stays.
 */
#include "battlehud/resources/HudResources.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "battle/data/BattleProgramTables.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/files/GameDirectories.h"
#include "disc/identity/KnownDigests.h"
#include "disc/image/DiscImage.h"
#include "graphics/images/ImageList.h"
#include "graphics/images/Tim.h"
#include "text/TextAssets.h"
#include "text/faces/VelkFaces.h"
#include "text/overrides/OverriddenTable.h"

namespace corvath {

namespace {

constexpr u32 kBattleDataFile = 3;
constexpr u32 kSheetSection = 1, kImagesSection = 2, kFacesSection = 36, kMessagesSection = 38, kItemHelpSection = 16;
constexpr u32 kListHelpDirectory = 35;
constexpr u32 kResultDirectory = 18, kResultFile = 2;
constexpr u32 kResultSheetSection = 2, kResultImagesSection = 3, kResultFacesSection = 4;
constexpr u32 kResultLayoutFile = 4;
constexpr std::string_view kSecondResultLayoutKey = "file.16.4.second_result_layout";

// The text in missing is returned when the index has no such record; a file that is listed but
// cannot be read gives the disc's own result.
Result<Bytes> readIndexedFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, u32 file,
                              std::string_view missing)
{
    const DiscFileRecord* record = index.find(directory, file);
    if (!record)
        return failure(missing);
    return disc.readFile(*record);
}

Result<std::array<u16, kTextClutColours>> readTextCluts(const ExeImage& executable)
{
    const ByteSpan bytes = executable.bytesAt(kTextClutsAddress, 2 * kTextClutColours);
    if (bytes.empty())
        return failure("the executable lacks the text's CLUTs");
    std::array<u16, kTextClutColours> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = loadAt<u16>(bytes, 2 * i);
    return colours;
}

Outcome readListHelp(const DiscImage& disc, const DiscFileIndex& index, HudResources& resources)
{
    // The order matches the files: table n comes from file n + 1, so gearEtherHelp is read from
    // file 2 of the directory.
    const std::array<Bytes*, 3> tables{&resources.etherHelp, &resources.gearEtherHelp, &resources.specialHelp};
    for (u32 n = 0; n < tables.size(); ++n) {
        CORVATH_TRY(bytes,
                    readIndexedFile(disc, index, kListHelpDirectory, n + 1, "the disc lacks the battle lists' help"));
        *tables[n] = std::move(bytes);
    }
    return {};
}

/// Kept only when it can also be made into the small face that the panels show.
void keepVelkFace(const DiscImage& disc, const DiscFileIndex& index, HudResources& resources)
{
    // The small face is built here as a test and thrown away. If reading or building fails,
    // velkFace is left as it was and the load goes on.
    Result<Bytes> face = readVelkDialogueFace(disc, index);
    if (face.ok() && makeSmallVelkFace(*face).ok())
        resources.velkFace = std::move(*face);
}

/// Bytes past the indexed size, the rest of the last sector, never enter the digest.
void chooseResultLayout(const DiscImage& disc, const DiscFileIndex& index, HudResources& resources)
{
    // The early returns leave resultLayout untouched and report nothing.
    const DiscFileRecord* record = index.find(kMenuDirectory, kResultLayoutFile);
    if (!record || !record->holdsFile())
        return;
    const Result<Bytes> file = disc.readFile(*record);
    // A file shorter than its indexed size is turned away, since first() below must not reach past
    // the end of the bytes.
    if (!file.ok() || file->size() < static_cast<size_t>(record->size))
        return;
    if (disc.knownDigests().recognises(kSecondResultLayoutKey, ByteSpan(*file).first(record->size)))
        resources.resultLayout = kSecondResultLayout;
}

// Replaces whole tables, so it has to run after they have been loaded; a load that came later
// would overwrite the override. A table without an override keeps its bytes.
void applyOverrides(const DiscImage& disc, HudResources& resources)
{
    const std::array<std::pair<std::string_view, Bytes*>, 5> tables{{
        {"battle", &resources.battleMessages},
        {"battle-help/items", &resources.itemHelp},
        {"battle-help/ethers", &resources.etherHelp},
        {"battle-help/gear-ethers", &resources.gearEtherHelp},
        {"battle-help/specials", &resources.specialHelp},
    }};
    for (const auto& [key, bytes] : tables)
        if (std::optional<AppliedTable> applied = overrideMessageTable(disc, key, *bytes, OverrideMode::Fixed))
            *bytes = std::move(applied->bytes);
}

} // namespace

Result<HudResources> readHudDataSections(ByteSpan dataFile, ByteSpan battleProgram,
                                         const std::array<u16, kTextClutColours>& textCluts,
                                         const KnownDigests& digests)
{
    CORVATH_TRY(tables, readHudProgramTables(battleProgram, digests));
    // The results are used by position below, and the positions do not follow the section numbers:
    // the item help, section 16, is the last.
    std::array<Result<Bytes>, 5> sections{
        decodeLzssSection(dataFile, kSheetSection),    decodeLzssSection(dataFile, kImagesSection),
        decodeLzssSection(dataFile, kFacesSection),    decodeLzssSection(dataFile, kMessagesSection),
        decodeLzssSection(dataFile, kItemHelpSection),
    };
    // All five are tested before the first is dereferenced below.
    for (const Result<Bytes>& section : sections)
        if (!section.ok())
            return failure("the battle data file lacks the HUD's sections");
    CORVATH_TRY(sheet, readSpriteSheet(*sections[0]));
    CORVATH_TRY(images, readImageList(*sections[1]));

    HudResources resources;
    resources.sheet = std::move(sheet);
    // Collected from the sheet in its final place, because the local one has been moved from.
    resources.sheetTextureRegions = resources.sheet.collectTextureRefs();
    resources.images = std::move(images);
    resources.faceTims = std::move(*sections[2]);
    resources.battleMessages = std::move(*sections[3]);
    resources.itemHelp = std::move(*sections[4]);
    resources.textCluts = textCluts;
    resources.hudTables = std::move(tables);
    return resources;
}

// Decodes and parses into locals and writes to resources once that has succeeded, so a failure
// leaves them as they were. The images are read as a TIM archive, unlike the battle's own, which
// are read as an image list.
Outcome readResultScreenSections(HudResources& resources, ByteSpan resultFile)
{
    Result<Bytes> sheetBytes = decodeLzssSection(resultFile, kResultSheetSection);
    Result<Bytes> imageBytes = decodeLzssSection(resultFile, kResultImagesSection);
    Result<Bytes> faces = decodeLzssSection(resultFile, kResultFacesSection);
    if (!sheetBytes.ok() || !imageBytes.ok() || !faces.ok())
        return failure("the battle result's file lacks the result screen's sections");
    CORVATH_TRY(sheet, readSpriteSheet(*sheetBytes));
    CORVATH_TRY(images, readTimArchive(*imageBytes));
    resources.resultSheet = std::move(sheet);
    resources.resultSheetTextureRegions = resources.resultSheet.collectTextureRefs();
    resources.resultImages = std::move(images);
    resources.resultFaceTims = std::move(*faces);
    return {};
}

Result<HudResources> loadHudResources(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable)
{
    CORVATH_TRY(dataFile, readIndexedFile(disc, index, kBattleDirectory, kBattleDataFile,
                                          "the disc lacks the battle's data file"));
    CORVATH_TRY(program, readBattleProgram(disc, index));
    CORVATH_TRY(textCluts, readTextCluts(executable));
    // The steps below fill or replace fields of these resources in place, so they cannot come
    // before this one.
    CORVATH_TRY(resources, readHudDataSections(dataFile, program, textCluts, disc.knownDigests()));
    CORVATH_CHECK(readListHelp(disc, index, resources));
    CORVATH_TRY(resultFile,
                readIndexedFile(disc, index, kResultDirectory, kResultFile, "the disc lacks the battle result's file"));
    CORVATH_CHECK(readResultScreenSections(resources, resultFile));
    keepVelkFace(disc, index, resources);
    chooseResultLayout(disc, index, resources);
    applyOverrides(disc, resources);
    return std::move(resources);
}

} // namespace corvath
