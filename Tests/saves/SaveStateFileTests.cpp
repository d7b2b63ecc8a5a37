#include "Support/Results.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Crc32.h"
#include "field/FieldBattleSnapshot.h"
#include "saves/state/FieldSnapshotSection.h"
#include "saves/state/SaveState.h"
#include "saves/state/StateCoding.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// With the CRC-32 made right again after an edit.
Bytes resealed(Bytes file)
{
    storeAt<u32>(file, 12, crc32(ByteSpan(file).subspan(16)));
    return file;
}

StateFault faultOf(ByteSpan file)
{
    const auto read = readSaveState(file);
    return std::holds_alternative<StateFault>(read) ? std::get<StateFault>(read) : StateFault{255};
}

SaveState sampleState()
{
    SaveState state;
    state.game.frameCounter = 1000000;
    state.game.setVariable(7, 0x1234);
    state.game.expansionName = "Long Way";
    state.game.partyOrder = {{1, 0, 2}, 3};
    state.game.characterForms.tenAsSix = true;
    state.game.startKind = StartKind::NewGamePlus;
    state.game.headerWord = 0xABCD;
    state.request.nextProgram = ProgramId::Field;
    state.request.discIndex = 1;
    state.request.battleParameters.t = {1, -2, 3};
    state.request.fieldHandOver.timerCounter = -5;
    state.request.fieldHandOver.spriteKeptValues = {7, 8};
    state.request.fieldCounter = 1;
    state.request.gameOptions = 0x01020304;
    state.randomSeed = 0xDEADBEEF;
    state.playTime = {1, 2, 3, 4, true};
    return state;
}

FieldBattleSnapshot sampleSnapshot(size_t actors, size_t words)
{
    FieldBattleSnapshot snapshot;
    snapshot.scriptCrc = 99;
    snapshot.actors.resize(actors);
    for (size_t i = 0; i < actors; ++i) {
        snapshot.actors[i].actor.position = {static_cast<s32>(i) << 16, 5, 6};
        snapshot.actors[i].actor.threads[3].priority = 4;
        snapshot.actors[i].actor.threads[3].moveKind = MoveKind::TowardActor;
        snapshot.actors[i].actor.partValues[31] = 77;
        snapshot.actors[i].sprite.gravityScale = 3;
    }
    snapshot.walkmeshAttributes.assign(words, 0x11223344);
    snapshot.block.variables.words[1023] = 42;
    snapshot.block.camera.view.distance = 300;
    snapshot.block.riding = {1, 0, 1};
    return snapshot;
}

TEST(SaveStateFile, LaysOutAStateWithoutASnapshot)
{
    SaveState state = sampleState();
    state.game.expansionName.clear();
    const Bytes file = writeSaveState(state);
    ASSERT_EQ(file.size(), 9743u);
    EXPECT_EQ(asText(ByteSpan(file).first(8)), "CRVHSTAT");
    EXPECT_EQ(loadAt<u32>(file, 8), 2u);
    EXPECT_EQ(loadAt<u32>(file, 12), crc32(ByteSpan(file).subspan(16)));
    EXPECT_EQ(loadAt<u16>(file, 16 + 6448 + 14), 0x1234);
    EXPECT_EQ(loadAt<u32>(file, 9096), 1000000u);
    const size_t x = 9105;
    EXPECT_EQ(loadAt<u32>(file, x), 3u + 1 * 256 + 0 * 65536 + 2 * 16777216);
    EXPECT_EQ(file[x + 4], 0b10);
    EXPECT_EQ(file[x + 10], 1); // the Field
    EXPECT_EQ(loadAt<u32>(file, x + 17), 1u);
    EXPECT_EQ(file[x + 605], 0);
    const size_t y = x + 606;
    EXPECT_EQ(loadAt<u32>(file, y + 1), 1u);
    EXPECT_EQ(loadAt<u32>(file, y + 19), 0x01020304u);
    EXPECT_EQ(loadAt<u32>(file, y + 23), 0xDEADBEEFu);
    EXPECT_EQ(file[y + 31], 1);
}

TEST(SaveStateFile, ReadsBackWhatItWrote)
{
    SaveState state = sampleState();
    state.request.fieldHandOver.battleSnapshot = std::make_shared<FieldBattleSnapshot>(sampleSnapshot(3, 2));
    const Bytes file = writeSaveState(state);
    // A longer name moves what follows by its length.
    EXPECT_EQ(file.size(), 9743u + 8 + 4658);

    const SaveState read = std::get<SaveState>(readSaveState(file));
    EXPECT_EQ(writeSaveState(read), file);
    EXPECT_EQ(read.game.expansionName, "Long Way");
    EXPECT_EQ(read.game.partyOrder, state.game.partyOrder);
    EXPECT_EQ(read.playTime, state.playTime);
    const FieldBattleSnapshot& snapshot = *read.request.fieldHandOver.battleSnapshot;
    EXPECT_EQ(snapshot.actors[2].actor.position.x, 2 << 16);
    EXPECT_EQ(snapshot.actors[1].actor.threads[3],
              state.request.fieldHandOver.battleSnapshot->actors[1].actor.threads[3]);
    EXPECT_EQ(snapshot.actors[0].actor.partValues[31], 77);
    EXPECT_EQ(snapshot.block.camera.view.distance, 300);
    EXPECT_EQ(snapshot.block.variables.words[1023], 42);
}

TEST(SaveStateFile, ASnapshotSectionTakesItsSize)
{
    for (const auto& [actors, words, size] : {std::tuple{0, 0, 3150}, {3, 2, 4658}, {1, 10, 3690}}) {
        ByteWriter out;
        writeFieldBattleSnapshot(out, sampleSnapshot(actors, words));
        EXPECT_EQ(out.size(), static_cast<size_t>(size));
    }
}

TEST(SaveStateFile, RefusesWhatIsNotAWholeStateOfThisVersion)
{
    SaveState state = sampleState();
    state.request.fieldHandOver.battleSnapshot = std::make_shared<FieldBattleSnapshot>(sampleSnapshot(2, 1));
    const Bytes file = writeSaveState(state);

    EXPECT_EQ(faultOf(ByteSpan(file).first(15)), StateFault::NotAState);
    Bytes other = file;
    other[0] = 'X';
    EXPECT_EQ(faultOf(other), StateFault::NotAState);
    for (const u32 version : {1u, 3u}) {
        other = file;
        storeAt<u32>(other, 8, version);
        other[100] ^= 1;
        EXPECT_EQ(faultOf(other), StateFault::OtherVersion);
    }
    // The CRC-32 of nothing is 0, so the check holds, and the reading runs out.
    other.assign(file.begin(), file.begin() + 16);
    storeAt<u32>(other, 12, 0);
    EXPECT_EQ(faultOf(other), StateFault::Damaged);
    other = file;
    other[5000] ^= 0x40;
    EXPECT_EQ(faultOf(other), StateFault::Damaged);
    EXPECT_TRUE(std::holds_alternative<SaveState>(readSaveState(resealed(other))));
    other = file;
    other.push_back(0);
    EXPECT_EQ(faultOf(resealed(other)), StateFault::Damaged);
    // A count that the file cannot hold is refused before anything is made of it.
    other = file;
    storeAt<u32>(other, 9105 + 8 + 606 + 4, 0xFFFFFFFF);
    EXPECT_EQ(faultOf(resealed(other)), StateFault::Damaged);
}

TEST(SaveStateFile, IllFormedValuesReadAsTheFormatSays)
{
    SaveState state = sampleState();
    state.game.expansionName.clear();
    Bytes file = writeSaveState(state);
    const size_t x = 9105;
    for (const std::array<u8, 4> order : {std::array<u8, 4>{1, 0, 0, 0}, {4, 0, 1, 2}, {3, 9, 0, 1}, {2, 1, 1, 0}}) {
        std::ranges::copy(order, file.begin() + x);
        EXPECT_EQ(std::get<SaveState>(readSaveState(resealed(file))).game.partyOrder.count, 0u);
    }
    file[x + 4] = 0xF1;
    file[x + 605 + 1] = 2; // the flag that the Field has run
    const SaveState read = std::get<SaveState>(readSaveState(resealed(file)));
    EXPECT_TRUE(read.game.characterForms.nineAsTwo);
    EXPECT_FALSE(read.game.characterForms.tenAsSix);
    EXPECT_TRUE(read.request.fieldEntered);
    EXPECT_EQ(writeSaveState(read)[x + 606], 1);
}

TEST(SaveStateFile, RefusesASnapshotWhoseIndicesTheFieldWouldFollow)
{
    const auto withSnapshot = [](auto edit) {
        SaveState state = sampleState();
        FieldBattleSnapshot snapshot = sampleSnapshot(2, 1);
        edit(snapshot);
        state.request.fieldHandOver.battleSnapshot = std::make_shared<FieldBattleSnapshot>(snapshot);
        return faultOf(writeSaveState(state));
    };
    EXPECT_EQ(withSnapshot([](FieldBattleSnapshot&) {}), StateFault{255});
    EXPECT_EQ(withSnapshot([](FieldBattleSnapshot& s) { s.block.leader = 2; }), StateFault::Damaged);
    EXPECT_EQ(withSnapshot([](FieldBattleSnapshot& s) { s.actors[1].actor.currentThread = 8; }), StateFault::Damaged);
    EXPECT_EQ(withSnapshot([](FieldBattleSnapshot& s) { s.actors[0].actor.waitSlot = 200; }), StateFault::Damaged);
    EXPECT_EQ(withSnapshot([](FieldBattleSnapshot& s) { s.actors[0].actor.callDepth = 5; }), StateFault::Damaged);
    EXPECT_EQ(withSnapshot([](FieldBattleSnapshot& s) { s.block.gears.gearCount = 5; }), StateFault::Damaged);
    EXPECT_EQ(withSnapshot([](FieldBattleSnapshot& s) { s.block.encounterCount = 33; }), StateFault::Damaged);
}

} // namespace
} // namespace corvath
