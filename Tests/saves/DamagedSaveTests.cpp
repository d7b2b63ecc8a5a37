// Saves, states and card images come from outside: damaged copies must be refused or played, never crash.
#include "Support/BootedGame.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "base/Crc32.h"
#include "field/support/TestMap.h"
#include "saves/card/MemoryCard.h"
#include "saves/data/SaveDataBuild.h"
#include "saves/data/SaveDataLoad.h"
#include "saves/state/StateCapture.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

struct AcceptingGears final : SaveGearRules {
    bool applyFirstTablePart(GameState&, u32) const override { return true; }
    bool applySecondTablePart(GameState&, u32) const override { return true; }
    bool applyThirdTablePart(GameState&, u32) const override { return true; }
    bool recomputeForPilot(GameState&, u32) const override { return true; }
    std::optional<u8> pilotOf(u32) const override { return std::nullopt; }
};

/// The damaged copy with its checksums made right again, so that it reaches the checks behind them.
SaveData resealed(const Bytes& bytes)
{
    SaveData save;
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSaveDataSize), save.bytes.begin());
    return sealSaveData(save);
}

/// Plays a few frames of what a damaged file put back. The game may stop on a fault, but while it runs its frames
/// end: the frame counter advances and the play time moves, unless the clock has stopped for good.
bool playsOn(test::BootedGame& game)
{
    const u32 frames = game.kernel->gameState.frameCounter;
    const PlayTime time = game.kernel->playTime;
    const Outcome ran = game.runFrames(3);
    EXPECT_THAT(ran.ok() ? "" : ran.error(), testing::Not(testing::HasSubstr("which no program asks for")));
    if (ran.failed())
        return false;
    EXPECT_GT(game.kernel->gameState.frameCounter, frames);
    EXPECT_TRUE(game.kernel->playTime != time || time.stopped);
    return true;
}

/// Loads saves into a running field, and plays some of them for a few frames.
struct SavePlayer {
    SavePlayer() { game.kernel->gameState.setPlaceMap(1); }

    /// A cleared game's save, which carries restore entries.
    SaveData sampleSave() const
    {
        GameState live = base;
        live.startKind = StartKind::Cleared;
        return saveDataFromGameState(live, {}, names, kFirstLeadByte, std::nullopt);
    }

    bool load(const SaveData& save)
    {
        const Result<GameState> loaded = gameStateFromSave(save, base, AcceptingGears{}, names, {}, true);
        if (loaded.failed())
            return false;
        // Only a few of them are played, since each loads a map.
        if (loads++ % 10 == 0) {
            game.kernel->gameState = *loaded;
            game.kernel->request = ProgramRequest();
            const Outcome started = game.start(ProgramId::Field);
            ran += started.ok() && playsOn(game);
        }
        return true;
    }

    test::BootedGame game{test::fieldDisc({{}})};
    const KernelNameTables& names = game.kernel->textAssets.nameTables;
    const GameState base = game.kernel->gameState;
    int loads = 0;
    int ran = 0;
};

TEST(DamagedSaves, AreRefusedOrPlayed)
{
    SavePlayer player;
    const SaveData save = player.sampleSave();
    // The undamaged save plays.
    ASSERT_TRUE(player.load(save));
    ASSERT_EQ(player.ran, 1);
    test::forEachMutation(save.bytes, [&](const Bytes& bytes) { return player.load(resealed(bytes)); }, {.cases = 200});
    EXPECT_GT(player.ran, 1);
}

TEST(DamagedStates, AreRefusedOrPlayed)
{
    const sample::DiscBuilder disc = test::fieldDisc({{}});
    test::BootedGame game(disc);
    game.kernel->gameState.setPlaceMap(1);
    ASSERT_OK(game.start(ProgramId::Field));
    ASSERT_OK(game.runFrames(60));
    const Bytes file = writeSaveState(**captureSaveState(*game.runner, *game.kernel));

    int accepted = 0;
    int ran = 0;
    const auto read = [&](const Bytes& bytes) {
        Bytes resealed = bytes;
        if (resealed.size() >= 16)
            storeAt<u32>(resealed, 12, crc32(ByteSpan(resealed).subspan(16)));
        const auto state = readSaveState(resealed);
        if (!std::holds_alternative<SaveState>(state))
            return false;
        // Only some are played, since each boots the game and loads the map.
        if (accepted++ % 8 == 0) {
            test::BootedGame fresh(disc);
            Result<std::unique_ptr<ProgramRunner>> runner =
                restoreSaveState(*fresh.kernel, std::get<SaveState>(state), gameProgramFactories());
            if (runner.ok()) {
                fresh.runner = std::move(*runner);
                ran += playsOn(fresh);
            }
        }
        return true;
    };
    ASSERT_TRUE(read(file));
    ASSERT_EQ(ran, 1);
    test::forEachMutation(file, read, {.cases = 150});
    EXPECT_GT(ran, 1);
}

TEST(DamagedCardImages, AreReadOrRefusedAndTheirSavesPlayed)
{
    SavePlayer player;
    Bytes block(kSaveHeaderSize);
    const SaveData save = player.sampleSave();
    block.insert(block.end(), save.bytes.begin(), save.bytes.end());
    const Bytes card = *writeMemoryCardImage({{"BASLUS-08152A", block}, {"OTHER", Bytes(2 * kCardBlockSize)}});

    const auto read = [&](const Bytes& bytes) {
        // The save's own checksum made right again; the card's frames are not checked on reading.
        Bytes resealed = bytes;
        constexpr size_t kData = kCardBlockSize + kSaveHeaderSize;
        if (resealed.size() >= kData + kSaveDataSize) {
            SaveData inside;
            std::copy_n(resealed.begin() + kData, kSaveDataSize, inside.bytes.begin());
            resealed[kData + kSaveDataSize - 1] = saveChecksum(inside);
        }
        const Result<std::vector<CardSave>> saves = readMemoryCardImage(resealed);
        if (saves.failed())
            return false;
        for (const CardSave& found : *saves) {
            EXPECT_LE(found.bytes.size(), bytes.size());
            if (const Result<SaveData> data = readSaveBlock(found); data.ok())
                player.load(*data);
        }
        return true;
    };
    ASSERT_TRUE(read(card));
    ASSERT_EQ(player.ran, 1);
    test::forEachMutation(card, read, {.cases = 300, .focusLength = 2 * kCardBlockSize});
    EXPECT_GT(player.loads, 1);
}

} // namespace
} // namespace corvath
