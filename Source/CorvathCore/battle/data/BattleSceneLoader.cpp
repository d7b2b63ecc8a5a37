/*
 * Turns a scene's file into its enemy records and script offsets. The loader reads the file, mends
 * the one scene with a misplaced text offset, lays the player's texts over it and parses the
 * result last. The first two steps change the bytes in place, and both work through the 16-bit
 * message offset at byte 48.
 */
#include "base/ByteReader.h"
#include "battle/data/BattleScene.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "text/overrides/OverriddenTable.h"
#include "text/overrides/TextOverrides.h"
#include "text/tables/MessageTable.h"

#include <string>

namespace corvath {

namespace {

// Scene 55 of the released disc points its texts one byte early, at a stray pair of question marks.
constexpr u32 kMisplacedTextScene = 55;
constexpr size_t kMisplacedSceneSize = 6030;
constexpr u16 kMisplacedTextOffset = 5370;
// From the mended offset the table runs exactly to the file's end: 5371 + 659 = 6030.
constexpr size_t kMisplacedTableSize = 659;
constexpr s32 kMisplacedMessageCount = 64;

/// The largest file whose 16-bit message offset can still point past its end.
constexpr size_t kLargestTextScene = 65535;

u16 messagesOffset(ByteSpan bytes)
{
    return loadAt<u16>(bytes, kSceneMessagesOffset);
}

void setMessagesOffset(Bytes& bytes, u16 offset)
{
    // Low byte first: 5371 is 0x14FB, so 0xFB goes to byte 48 and 0x14 to byte 49.
    bytes[kSceneMessagesOffset] = static_cast<u8>(offset);
    bytes[kSceneMessagesOffset + 1] = static_cast<u8>(offset >> 8);
}

bool holdsWholeTable(ByteSpan table)
{
    Result<MessageTable> parsed = parseMessageTable(table);
    if (parsed.failed() || parsed->count() != kMisplacedMessageCount)
        return false;
    for (s32 i = 0; i < parsed->count(); ++i)
        if (parsed->startsPastEnd(i))
            return false;
    return true;
}

void mendMisplacedText(u32 scene, Bytes& bytes)
{
    // The size is tested before any byte is read, which keeps the reads at 5370 and 5371 inside
    // the file. A file already mended no longer has offset 5370 and is left alone.
    if (scene != kMisplacedTextScene || bytes.size() != kMisplacedSceneSize ||
        messagesOffset(bytes) != kMisplacedTextOffset || bytes[kMisplacedTextOffset] != '?' ||
        bytes[kMisplacedTextOffset + 1] != '?')
        return;
    const u16 mended = kMisplacedTextOffset + 1;
    if (holdsWholeTable(ByteSpan(bytes).subspan(mended, kMisplacedTableSize)))
        setMessagesOffset(bytes, mended);
}

} // namespace

Result<Bytes> readBattleFile(const DiscImage& disc, const DiscFileIndex& index, u32 directory, s32 file)
{
    return readDiscFileOrFail(disc, index, directory, file, FileLength::Exact);
}

void applySceneTextMod(const DiscImage& disc, u32 scene, Bytes& bytes)
{
    if (bytes.size() < kSceneEnemiesOffset)
        return;
    const u16 offset = messagesOffset(bytes);
    // An offset at or past the end leaves no table to override, and the subspan below needs one
    // inside the file.
    if (offset == 0 || offset >= bytes.size())
        return;
    const std::string key = concat("enemies/", scene);
    std::optional<AppliedTable> applied =
        overrideMessageTable(disc, key, ByteSpan(bytes).subspan(offset), OverrideMode::Fixed);
    if (!applied)
        return;
    // The new table would start at the old size, and 65536 would be stored as 0, which means no
    // messages.
    if (bytes.size() > kLargestTextScene) {
        if (const auto overrides = disc.textOverrides(); overrides && !applied->overridden.numbers.empty())
            overrides->warn(key, applied->overridden.numbers.front(),
                            "its scene's file is too large to take it: the disc's text is kept");
        return;
    }
    // The table goes behind everything else, so the script offsets, which count from the file's
    // start, stay valid.
    const u16 appendedAt = static_cast<u16>(bytes.size());
    bytes.insert(bytes.end(), applied->bytes.begin(), applied->bytes.end());
    setMessagesOffset(bytes, appendedAt);
}

Result<BattleScene> parseBattleScene(Bytes bytes)
{
    if (bytes.size() < kSceneMinimumSize)
        return failure("a battle scene's file is too short for its eight enemy records");
    BattleScene scene;
    for (u32 kind = 0; kind < 8; ++kind) {
        scene.enemies[kind] = unpackCombatant(
            ByteSpan(bytes).subspan(kSceneEnemiesOffset + kind * kGameCombatantSize, kGameCombatantSize));
        scene.scriptOffsets[kind] = loadAt<u16>(bytes, 2 * kind);
        // Covers the header that enemyWord reads for entries 0 to 3.
        if (!spanHolds(bytes, scene.scriptOffsets[kind], kEnemyScriptHeaderSize))
            return failure("a battle scene's enemy type ", kind, " has its scripts past the file's end");
    }
    // Moved after the loop, which still reads from bytes.
    scene.bytes = std::move(bytes);
    return scene;
}

Result<BattleScene> loadBattleScene(const DiscImage& disc, const DiscFileIndex& index, u32 scene)
{
    CORVATH_TRY(bytes, readBattleFile(disc, index, kBattleSceneDirectory, static_cast<s32>(2 * scene + 2)));
    // Has to run before the texts are laid over: that step reads the table at the stored offset,
    // and its appending changes the size this one tests.
    mendMisplacedText(scene, bytes);
    applySceneTextMod(disc, scene, bytes);
    return parseBattleScene(std::move(bytes));
}

} // namespace corvath
