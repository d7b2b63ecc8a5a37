/*
 * Finds gear, special and scene models and sequence extensions on the disc, and parses them into
 * model and motion packs. The tables have to be read from the Battle program first, as
 * `loadGearModel` turns a gear's number into file numbers with them. The loading functions read
 * whole files and add to an error where it arose; the parsing ones work on bytes alone and look at
 * offsets before they slice. `GearModelFiles` ties the disc, its index and the tables together for
 * callers that load repeatedly.
 */
#include "gears/packs/BattleModelFiles.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "gears/packs/SceneGraphicsFile.h"
#include "gears/packs/SectionContainer.h"

namespace corvath {

namespace {

constexpr u32 kProgramDirectory = 1;
constexpr s32 kBattleProgramFile = 16;
constexpr u32 kSpecialModelDirectory = 40;
constexpr u32 kGearModelDirectory = 41;
constexpr u32 kExtensionDirectory = 42;
// The three tables' offsets count from the start of the unpacked program, not of the packed file
// on the disc.
constexpr u32 kGearModelTable = 342552;
constexpr u32 kExtensionGroupTable = 342592;
constexpr u32 kPartyPlaceTable = 342904;
constexpr s32 kSpecialModels = 3;
constexpr u32 kExtensionEntries = 6;
// Four 16-bit numbers for each part, after a head whose first two bytes are the count of parts.
constexpr u32 kVariantPartSize = 8;
constexpr u32 kVariantHeadSize = 4;

// `parseMotionPack` takes its bytes over, so a slice of a larger file has to be copied out first.
Bytes copyOf(ByteSpan bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace

Result<BattleObjectTables> BattleObjectTables::fromBattleProgram(ByteSpan program)
{
    // The one check for all the reads below, which index the program directly. `kProgramSize` has
    // to reach past the end of the last table.
    if (program.size() < kProgramSize)
        return failure("the Battle program is too short to hold its objects' tables");
    BattleObjectTables tables;
    // Two bytes for each gear, in the order of the entry's fields: gear 3 is at 6 and 7 from the
    // table's start.
    for (u32 n = 0; n < kGearModels; ++n)
        tables.gearModels[n] = {program[kGearModelTable + 2 * n], program[kGearModelTable + 2 * n + 1]};
    for (u32 n = 0; n < kExtensionGroups; ++n)
        tables.extensionGroups[n] = program[kExtensionGroupTable + n];
    for (u32 n = 0; n < tables.partyPlaces.size(); ++n)
        tables.partyPlaces[n] = loadAt<u32>(program, kPartyPlaceTable + 4 * n);
    return tables;
}

std::optional<s32> BattleObjectTables::extensionGroupFile(s32 group, s32 base) const
{
    // The table holds file numbers relative to a base that the caller chooses: an entry of 7 with
    // base 10 gives file 17. A group outside the table gives nothing instead of an error.
    if (group < 0 || group >= static_cast<s32>(kExtensionGroups))
        return std::nullopt;
    return base + extensionGroups[static_cast<size_t>(group)];
}

Result<BattleObjectTables> readBattleObjectTables(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(packed, readModelFile(disc, index, kProgramDirectory, kBattleProgramFile));
    CORVATH_TRY(program, decodeLzss(packed));
    return BattleObjectTables::fromBattleProgram(program);
}

Result<Bytes> readModelFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file)
{
    const DiscFileRecord* record = index.find(directory, file);
    // The index can have a record that holds no file, so finding one is not enough to read it.
    if (!record || !record->holdsFile())
        return failure("the disc lacks file ", file, " of directory ", directory);
    return disc.readFile(*record);
}

Result<GearModelData> parseGearModelData(ByteSpan modelPack, Bytes motionPack)
{
    // The parsed model pack must not go on pointing into `modelPack`: `loadModelFiles` passes
    // bytes that are gone when it returns.
    CORVATH_TRY(model, parseGearModelPack(modelPack));
    CORVATH_TRY(motion, parseMotionPack(std::move(motionPack)));
    return GearModelData{.modelPack = std::move(model), .motionPack = std::move(motion)};
}

Result<GearModelData> loadModelFiles(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file)
{
    CORVATH_TRY(model, readModelFile(disc, index, directory, file));
    // A model is a pair of neighbouring files, the model pack first and its motion pack right
    // after it.
    CORVATH_TRY(motion, readModelFile(disc, index, directory, file + 1));
    Result<GearModelData> data = parseGearModelData(model, std::move(motion));
    if (data.failed())
        return failure("directory ", directory, " file ", file, ": ", data.error());
    return data;
}

Result<GearModelData> loadGearModel(const DiscImage& disc, const DiscFileIndex& index, const BattleObjectTables& tables,
                                    s32 gear, s32 variant)
{
    if (gear < 0 || gear >= static_cast<s32>(BattleObjectTables::kGearModels))
        return failure("gear ", gear, " is past the Battle program's table of gear models");
    const BattleObjectTables::GearModelEntry entry = tables.gearModels[static_cast<size_t>(gear)];
    // With a base file of 20, the model pack is file 21, the motion pack 22, and variant 1 is file
    // 23.
    CORVATH_TRY(data, loadModelFiles(disc, index, kGearModelDirectory, entry.baseFile + 1));
    // Variant 0, a negative one or one past the gear's count is no error: the plain model is
    // returned without a variant. A real variant is added beside the plain model and does not
    // replace it.
    if (variant > 0 && variant <= entry.variantCount) {
        CORVATH_TRY(archive, readModelFile(disc, index, kGearModelDirectory, entry.baseFile + 2 + variant));
        Result<GearVariant> parsed = parseGearVariantArchive(archive);
        if (parsed.failed())
            return failure("gear ", gear, " variant ", variant, ": ", parsed.error());
        data.variant = std::move(parsed).value();
    }
    return data;
}

Result<GearModelData> loadSpecialModel(const DiscImage& disc, const DiscFileIndex& index, s32 model)
{
    if (model < 0 || model >= kSpecialModels)
        return failure("there is no special model ", model);
    // The pairs start at file 1: model 0 has files 1 and 2, model 1 has 3 and 4, model 2 has 5 and
    // 6.
    return loadModelFiles(disc, index, kSpecialModelDirectory, 2 * model + 1);
}

Result<GearVariant> parseGearVariantArchive(ByteSpan archive)
{
    const Result<std::vector<u32>> sections = readSectionOffsets(archive, 0, "variant archive");
    // The sum is made in 64 bits so that an offset near the top of 32 bits cannot wrap round and
    // pass. The 2 covers the count that is read next.
    if (sections.failed() || sections->size() < 2 || u64{(*sections)[0]} + 2 > archive.size())
        return failure("a gear variant's archive lacks its parts' list");
    const u32 head = (*sections)[0];
    const u16 count = loadAt<u16>(archive, head);
    GearVariant variant;
    // A variant without parts only brings textures, and its second section is their list. With
    // parts, the second section is a motion pack and the third a model pack.
    if (count == 0) {
        CORVATH_ASSIGN(variant.textures, parseGearTextureList(archive, (*sections)[1]));
        return variant;
    }
    // Three parts need 4 + 24 bytes from the list's start. The last test keeps the motion pack's
    // length, the difference of the two offsets, from wrapping below 0.
    if (sections->size() < 3 || (count & 0x8000) != 0 ||
        u64{head} + kVariantHeadSize + u64{kVariantPartSize} * count > archive.size() ||
        (*sections)[2] < (*sections)[1])
        return failure("a gear variant's parts lack their list or their archives");
    ByteReader in(archive, head + kVariantHeadSize);
    for (u32 n = 0; n < count; ++n)
        variant.parts.push_back(in.read<std::array<u16, 4>>());
    // The motion pack ends where the model pack starts, and the model pack runs to the archive's
    // end.
    const u32 motionStart = (*sections)[1], modelStart = (*sections)[2];
    Result<MotionPack> motion = parseMotionPack(copyOf(archive.subspan(motionStart, modelStart - motionStart)));
    if (motion.failed())
        return failure("a gear variant's parts: ", motion.error());
    Result<GearModelPack> model = parseGearModelPack(archive.subspan(modelStart));
    if (model.failed())
        return failure("a gear variant's parts: ", model.error());
    // Filled in only after both packs have parsed, so a failure never hands out half a variant.
    variant.motionPack = std::move(motion).value();
    variant.modelPack = std::move(model).value();
    return variant;
}

Result<SequenceExtension> parseSequenceExtension(Bytes file)
{
    const auto lacking = [] { return failure("a sequence extension lacks its sound container's entries"); };
    const Result<std::vector<u32>> sections = readSectionOffsets(file, 0, "sequence extension");
    if (sections.failed() || sections->size() < 2)
        return lacking();
    // A container inside the file: its own list of offsets begins where the second section does.
    const Result<std::vector<u32>> entries = readSectionOffsets(file, (*sections)[1], "sound container");
    if (entries.failed() || entries->size() < kExtensionEntries)
        return lacking();
    const std::vector<u32>& at = *entries;
    SequenceExtension extension;
    // Two ranges share the entry between them, and the third lies between the last two entries.
    // Entry 3 is not used, but entry 5 is, so six have to be there.
    extension.ranges = {FileRange{at[0], at[1]}, FileRange{at[1], at[2]}, FileRange{at[4], at[5]}};
    // The game takes the ranges as they come, and a backward one would reach before its start.
    for (const FileRange& range : extension.ranges) {
        if (range.start > range.end)
            return failure("a sequence extension's sound container has a range that ends before it starts");
    }
    // The file is given away only now, after both lists of offsets have been read from it. The
    // ranges are plain numbers and stay valid.
    Result<MotionPack> pack = parseMotionPack(std::move(file));
    if (pack.failed())
        return failure("a sequence extension: ", pack.error());
    extension.pack = std::move(pack).value();
    return extension;
}

Result<SequenceExtension> loadSequenceExtension(const DiscImage& disc, const DiscFileIndex& index, s32 file)
{
    CORVATH_TRY(bytes, readModelFile(disc, index, kExtensionDirectory, file));
    Result<SequenceExtension> extension = parseSequenceExtension(std::move(bytes));
    if (extension.failed())
        return failure("directory 42 file ", file, ": ", extension.error());
    return extension;
}

Result<GearModelData> readSceneModelEntry(const SceneGraphics& graphics, s32 entry)
{
    // The entry is tested for a negative number before the cast to `size_t`, which would turn it
    // into a huge index.
    if (entry < 0 || entry >= static_cast<s32>(graphics.entries.size()))
        return failure("a scene's graphics have no entry ", entry);
    const SceneGraphicsEntry& found = graphics.entries[static_cast<size_t>(entry)];
    // The model pack runs from its start to the kept data, the motion pack from its start to the file's end.
    if (!found.isModel() || found.first < SceneGraphicsEntry::kFirstOffset || found.shares())
        return failure("a scene's graphics entry ", entry, " is not a model with its own archives");
    const ByteSpan bytes = graphics.bytes;
    // Keeps both slices below within the file, and the model pack's length, kept data less start,
    // from wrapping below 0.
    if (graphics.keptData < found.first || graphics.keptData > bytes.size() || found.second > bytes.size())
        return failure("a scene's model entry points past its file");
    Result<GearModelData> data = parseGearModelData(bytes.subspan(found.first, graphics.keptData - found.first),
                                                    copyOf(bytes.subspan(found.second)));
    if (data.failed())
        return failure("a scene's model entry ", entry, ": ", data.error());
    return data;
}

Result<GearModelData> loadSceneModel(const DiscImage& disc, const DiscFileIndex& index, s32 scene, s32 entry)
{
    CORVATH_TRY(graphics, loadSceneGraphics(disc, index, scene));
    // The graphics last only until this function returns, so what is read from them has to own its
    // data.
    Result<GearModelData> data = readSceneModelEntry(graphics, entry);
    if (data.failed())
        return failure("scene ", scene, ": ", data.error());
    return data;
}

Result<GearModelData> GearModelFiles::loadGearModel(s32 gear, s32 variant) const
{
    // The qualified name reaches the free function; without it the lookup would stop at this
    // member, which takes other arguments.
    return corvath::loadGearModel(*disc, *index, tables, gear, variant);
}

Result<GearModelData> GearModelFiles::loadSpecialModel(s32 model) const
{
    return corvath::loadSpecialModel(*disc, *index, model);
}

Result<SequenceExtension> GearModelFiles::loadExtension(s32 file) const
{
    return loadSequenceExtension(*disc, *index, file);
}

Result<GearModelData> GearModelFiles::loadSceneModel(s32 scene, s32 entry) const
{
    return corvath::loadSceneModel(*disc, *index, scene, entry);
}

Result<GearModelFiles> openGearModelFiles(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(tables, readBattleObjectTables(disc, index));
    // The disc and its index are held by pointer and have to outlive the returned object; the
    // tables are its own copy.
    return GearModelFiles{.disc = &disc, .index = &index, .tables = tables};
}

} // namespace corvath
