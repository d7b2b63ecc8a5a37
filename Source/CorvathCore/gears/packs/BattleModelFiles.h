// The gear models that battles show, read from the game's own files: the Battle program's objects' tables, the gear
// model files with their variant archives, the special models, the sequence extensions and the model entries of a
// battle scene's graphics. Every load reads the disc again; nothing is cached.
#pragma once

#include "gears/packs/GearModelPack.h"
#include "gears/packs/MotionPack.h"

#include <array>
#include <optional>

namespace corvath {

struct DiscImage;
struct DiscFileIndex;
struct SceneGraphics;

struct BattleObjectTables {
    static constexpr u32 kGearModels = 19;
    static constexpr u32 kExtensionGroups = 17;
    /// The decoded Battle program must reach past its last table.
    static constexpr u32 kProgramSize = 342916;

    struct GearModelEntry {
        u8 baseFile = 0;
        u8 variantCount = 0;
    };

    std::array<GearModelEntry, kGearModels> gearModels{};
    /// The first two 16-bit values of the party's three gear model places, place 0 first.
    std::array<u32, 3> partyPlaces{};
    std::array<u8, kExtensionGroups> extensionGroups{};

    static Result<BattleObjectTables> fromBattleProgram(ByteSpan program);

    /// The file in directory 42 of group `group` past `base`; none past the table.
    std::optional<s32> extensionGroupFile(s32 group, s32 base) const;
};

struct GearVariant {
    /// Four values for each part, in file order.
    std::vector<std::array<u16, 4>> parts;
    std::optional<GearModelPack> modelPack;
    std::optional<MotionPack> motionPack;
    /// Only an archive without parts brings its textures.
    std::optional<std::vector<ModelTexture>> textures;
};

struct GearModelData {
    GearModelPack modelPack;
    MotionPack motionPack;
    std::optional<GearVariant> variant;
    /// None of these loaders fills it.
    std::optional<Bytes> furtherBlock;
};

/// A range of an extension file's bytes.
struct FileRange {
    u32 start = 0;
    u32 end = 0;
};

struct SequenceExtension {
    MotionPack pack;
    /// From its sound container's entries 0 to 1, 1 to 2 and 4 to 5.
    std::array<FileRange, 3> ranges{};
};

Result<BattleObjectTables> readBattleObjectTables(const DiscImage& disc, const DiscFileIndex& index);
Result<Bytes> readModelFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file);
/// The model pack of file `file` and the motion pack of the next.
Result<GearModelData> loadModelFiles(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file);
Result<GearModelData> parseGearModelData(ByteSpan modelPack, Bytes motionPack);
/// Variant 0, or one past the model's count, is the plain model.
Result<GearModelData> loadGearModel(const DiscImage& disc, const DiscFileIndex& index, const BattleObjectTables& tables,
                                    s32 gear, s32 variant);
Result<GearModelData> loadSpecialModel(const DiscImage& disc, const DiscFileIndex& index, s32 model);
Result<GearVariant> parseGearVariantArchive(ByteSpan archive);
Result<SequenceExtension> parseSequenceExtension(Bytes file);
Result<SequenceExtension> loadSequenceExtension(const DiscImage& disc, const DiscFileIndex& index, s32 file);
Result<GearModelData> readSceneModelEntry(const SceneGraphics& graphics, s32 entry);
Result<GearModelData> loadSceneModel(const DiscImage& disc, const DiscFileIndex& index, s32 scene, s32 entry);

/// The battle's source of model files: the disc, its file index and the Battle program's tables. The disc and the
/// index must outlive it.
struct GearModelFiles {
    const DiscImage* disc = nullptr;
    const DiscFileIndex* index = nullptr;
    BattleObjectTables tables;

    Result<GearModelData> loadGearModel(s32 gear, s32 variant) const;
    Result<GearModelData> loadSpecialModel(s32 model) const;
    Result<SequenceExtension> loadExtension(s32 file) const;
    Result<GearModelData> loadSceneModel(s32 scene, s32 entry) const;
};

Result<GearModelFiles> openGearModelFiles(const DiscImage& disc, const DiscFileIndex& index);

} // namespace corvath
