/*
 * Reads a battle stage from its pair of files, the model first and the record behind it.
 * loadBattleStage checks the number against stageCount, reads both files before parsing either,
 * and puts the stage's number before a parse error. parseStageModel reads the same bytes twice,
 * once as a gear model pack and once for the bone places, because the number of places comes from
 * the pack's skeleton.
 */
#include "battleview/files/BattleStageData.h"

#include "base/ByteReader.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"

namespace corvath {

namespace {

constexpr u32 kStagesDirectory = 15;
constexpr s32 kStageCountRecord = 5;
// Stage 0 takes files 6 and 7, stage 10 takes files 26 and 27.
constexpr s32 kFirstStageModel = 6;
/// The fifth section of the model's container places its bones.
constexpr u32 kBonePlacesSection = 4;
constexpr size_t kBonePlaceSize = 8;

} // namespace

s32 stageCount(const DiscFileIndex& index)
{
    const DiscFileRecord* record = index.find(kStagesDirectory, kStageCountRecord);
    // The count is stored as a negative size, two files to a stage: -40 means 20 stages. It is
    // widened before the sign is turned, since the lowest 32-bit value has no positive
    // counterpart. With a count of 0, loadBattleStage refuses every number.
    return record && record->size < 0 ? static_cast<s32>(-s64{record->size} / 2) : 0;
}

Result<Bytes> readStageFile(const DiscImage& disc, const DiscFileIndex& index, s32 file)
{
    const DiscFileRecord* record = index.find(kStagesDirectory, file);
    if (!record || !record->holdsFile())
        return failure("the disc lacks file ", file, " of the stages' directory");
    return disc.readFileExact(*record);
}

Result<StageModel> parseStageModel(ByteSpan file)
{
    auto pack = parseGearModelPack(file);
    if (pack.failed())
        return failure("a battle stage's model: ", pack.error());
    // The fifth section's offset is the word at bytes 20 to 23, behind the section count and four
    // other offsets, hence at least 24 bytes.
    if (file.size() < 24 || loadAt<u32>(file, 0) <= kBonePlacesSection)
        return failure("a battle stage's model has no section placing its bones");
    const u32 places = loadAt<u32>(file, 4 + 4 * kBonePlacesSection);
    const size_t bones = pack->skeleton.size();
    // The first test keeps the subtraction in the second from wrapping below zero. Ten bones need
    // 80 bytes from the section's start.
    if (file.size() < places || file.size() - places < kBonePlaceSize * bones)
        return failure("a battle stage's bone places run past its model");
    StageModel model;
    model.bonePlaces.reserve(bones);
    for (size_t bone = 0; bone < bones; ++bone)
        model.bonePlaces.push_back(loadAt<BonePlace>(file, places + kBonePlaceSize * bone));
    model.pack = std::move(pack).value();
    return model;
}

Result<BattleStageData> loadBattleStage(const DiscImage& disc, const DiscFileIndex& index, s32 stage)
{
    if (stage < 0 || stage >= stageCount(index))
        return failure("the disc has no battle stage ", stage);
    CORVATH_TRY(modelFile, readStageFile(disc, index, 2 * stage + kFirstStageModel));
    CORVATH_TRY(recordFile, readStageFile(disc, index, 2 * stage + kFirstStageModel + 1));
    const std::string context = concat("stage ", stage);
    auto model = parseStageModel(modelFile);
    if (model.failed())
        return failure(context, ": ", model.error());
    auto record = parseStageRecord(recordFile);
    if (record.failed())
        return failure(context, ": ", record.error());
    return BattleStageData{std::move(model).value(), std::move(record).value()};
}

} // namespace corvath
