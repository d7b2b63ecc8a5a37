// A battle stage as the battle runs it: the stage's model, a gear model pack whose fifth section places its bones,
// and its record, both read from the stages' directory.
#pragma once

#include "battleview/files/StageRecord.h"
#include "gears/packs/GearModelPack.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

struct BonePlace {
    s16 x = 0, y = 0, z = 0, w = 0;
};

struct StageModel {
    GearModelPack pack;
    std::vector<BonePlace> bonePlaces; ///< One for each entry of the pack's skeleton, in its order.
};

struct BattleStageData {
    StageModel model;
    StageRecord record;
};

/// How many stages the directory's count record gives; 0 without one.
s32 stageCount(const DiscFileIndex& index);
/// Exactly the file's size.
Result<Bytes> readStageFile(const DiscImage& disc, const DiscFileIndex& index, s32 file);
Result<StageModel> parseStageModel(ByteSpan file);
Result<BattleStageData> loadBattleStage(const DiscImage& disc, const DiscFileIndex& index, s32 stage);

} // namespace corvath
