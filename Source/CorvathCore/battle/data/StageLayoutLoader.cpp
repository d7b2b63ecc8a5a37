/*
 * Loads a stage's layout: the stage number is checked against the directory's group head before
 * the file is read and its layout cut out.
 */
#include "base/ByteReader.h"
#include "battle/data/BattleScene.h"
#include "battle/data/StageLayout.h"
#include "disc/files/DiscFileIndex.h"

namespace corvath {

namespace {

bool stageExists(const DiscFileIndex& index, u32 stage)
{
    const DiscFileRecord* head = index.find(kStageDirectory, kStageGroupHead);
    // A head size of -20 stands for 20 files, so stages 0 to 9 exist. Widening before the negation
    // keeps the lowest 32-bit size from overflowing.
    return head && head->size < 0 && u64{stage} < u64(-s64{head->size}) / 2;
}

} // namespace

Result<StageLayout> parseStageLayout(ByteSpan file)
{
    ByteReader in(file, kStageLayoutFileOffset);
    const StageLayout layout = in.read<StageLayout>();
    // The file needs 4 + 836 = 840 bytes; more are ignored.
    if (in.overran())
        return failure("a battle stage's layout file is too short");
    return layout;
}

Result<StageLayout> loadStageLayout(const DiscImage& disc, const DiscFileIndex& index, u32 stage)
{
    if (!stageExists(index, stage))
        return failure("the disc has no battle stage ", stage);
    CORVATH_TRY(bytes, readBattleFile(disc, index, kStageDirectory, static_cast<s32>(2 * stage + 7)));
    return parseStageLayout(bytes);
}

} // namespace corvath
