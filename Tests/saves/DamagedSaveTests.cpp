// Saves and card images come from outside: damaged copies must be refused or played, never crash.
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

#include <gtest/gtest.h>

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

TEST(DamagedSaves, AreRefusedOrPlayed)
{
    test::BootedGame game(test::fieldDisc({{}}));
    game.kernel->gameState.setPlaceMap(1);
    const KernelNameTables& names = game.kernel->textAssets.nameTables;
    GameState live = game.kernel->gameState;
    live.startKind = StartKind::Cleared;
    const SaveData save = saveDataFromGameState(live, {}, names, kFirstLeadByte, std::nullopt);
    const GameState base = game.kernel->gameState;

    int played = 0;
    int ran = 0;
    const auto read = [&](const Bytes& bytes) {
        const Result<GameState> loaded = gameStateFromSave(resealed(bytes), base, AcceptingGears{}, names, {}, true);
        if (loaded.failed())
            return false;
        // Only a few of them are played, since each loads a map.
        if (played++ % 10 == 0) {
            game.kernel->gameState = *loaded;
            game.kernel->request = ProgramRequest();
            const Outcome started = game.start(ProgramId::Field);
            const Outcome frames = started.ok() ? game.runFrames(3) : started;
            ran += frames.ok();
        }
        return true;
    };
    // The undamaged save plays.
    ASSERT_TRUE(read(Bytes(save.bytes.begin(), save.bytes.end())));
    ASSERT_EQ(ran, 1);
    test::forEachMutation(save.bytes, read, {.cases = 200});
    EXPECT_GT(ran, 1);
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
                ran += fresh.runFrames(3).ok();
            }
        }
        return true;
    };
    ASSERT_TRUE(read(file));
    ASSERT_EQ(ran, 1);
    test::forEachMutation(file, read, {.cases = 150});
    EXPECT_GT(ran, 1);
}

TEST(DamagedCardImages, AreReadWithoutHarm)
{
    Bytes block(kCardBlockSize, 0x5A);
    const Bytes card = *writeMemoryCardImage({{"BASLUS-08152A", block}, {"BASLUS-08152B", Bytes(2 * kCardBlockSize)}});
    const auto read = [](const Bytes& bytes) {
        const Result<std::vector<CardSave>> saves = readMemoryCardImage(bytes);
        if (saves.failed())
            return false;
        for (const CardSave& save : *saves)
            EXPECT_LE(save.bytes.size(), bytes.size());
        return true;
    };
    test::forEachMutation(card, read, {.cases = 300, .focusLength = kCardBlockSize});
}

} // namespace
} // namespace corvath
