/*
 * Checks the save state file from both sides: where the writer puts each value, and what the
 * reader accepts, refuses or corrects. A file is a 16-byte header of tag, version and CRC-32,
 * followed by the game, the request for the next program and, if there is one, a snapshot of the
 * field. Sample states are written with writeSaveState, edited at known offsets and given a
 * matching CRC again, so that the check under test is the one that answers. The fixed offsets and
 * sizes here are the format itself, so changing one means that existing files no longer read.
 */
#include "Support/Results.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Crc32.h"
#include "fieldrunner/FieldBattleSnapshot.h"
#include "saves/state/FieldSnapshotSection.h"
#include "saves/state/SaveState.h"
#include "saves/state/StateCoding.h"

#include <gmock/gmock.h>

#include <functional>

namespace corvath {
namespace {

/// With the CRC-32 made right again after an edit.
Bytes resealed(Bytes file)
{
    // The check covers everything from byte 16 on and is stored at byte 12. Without this step an
    // edited file would be refused for its CRC, before the reader came to the edited value.
    storeAt<u32>(file, 12, crc32(ByteSpan(file).subspan(16)));
    return file;
}

// Gives 255 when the file reads well, a number that the tests use for no fault.
StateFault faultOf(ByteSpan file)
{
    const auto read = readSaveState(file);
    return std::holds_alternative<StateFault>(read) ? std::get<StateFault>(read) : StateFault{255};
}

// Holds values that differ from one another and include negative numbers, so that a field written
// to the wrong place or with the wrong sign is likely to show.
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
    // In order: the part after the point, seconds, minutes, hours and whether the clock has
    // stopped. A stopped clock is valid only at 100 hours, so changing one of the two alone makes
    // the state unreadable.
    state.playTime = {0, 0, 0, 100, true};
    return state;
}

// The two arguments set the lengths of the two lists, which are what makes a snapshot's size vary.
FieldBattleSnapshot sampleSnapshot(size_t actors, size_t words)
{
    FieldBattleSnapshot snapshot;
    snapshot.scriptCrc = 99;
    snapshot.actors.resize(actors);
    for (size_t i = 0; i < actors; ++i) {
        // The x position carries the actor's index in its upper half, so records in the wrong
        // order are noticed.
        snapshot.actors[i].actor.position = {static_cast<s32>(i) << 16, 5, 6};
        snapshot.actors[i].actor.threads[3].priority = 4;
        snapshot.actors[i].actor.threads[3].moveKind = MoveKind::TowardActor;
        snapshot.actors[i].actor.partValues[31] = 77;
        snapshot.actors[i].sprite.gravityScale = 3;
    }
    snapshot.walkmeshAttributes.assign(words, 0x11223344);
    // The last of the 1024 variables, so that a block cut short would lose it.
    snapshot.block.variables.words[1023] = 42;
    snapshot.block.camera.view.distance = 300;
    snapshot.block.riding = {1, 0, 1};
    return snapshot;
}

TEST(SaveStateFile, LaysOutAStateWithoutASnapshot)
{
    SaveState state = sampleState();
    // The name has a varying length and stands before the later fields. Emptying it gives the
    // fixed offsets used below.
    state.game.expansionName.clear();
    const Bytes file = writeSaveState(state);
    ASSERT_EQ(file.size(), 9743u);
    EXPECT_EQ(asText(ByteSpan(file).first(8)), "CRVHSTAT");
    // The version, which the reader wants to match exactly.
    EXPECT_EQ(loadAt<u32>(file, 8), 2u);
    EXPECT_EQ(loadAt<u32>(file, 12), crc32(ByteSpan(file).subspan(16)));
    // The game's block starts at byte 16 and its variables at 6448 within it. They take two bytes
    // each, so variable 7 is 14 bytes further on.
    EXPECT_EQ(loadAt<u16>(file, 16 + 6448 + 14), 0x1234);
    EXPECT_EQ(loadAt<u32>(file, 9096), 1000000u);
    const size_t x = 9105;
    // The party order as four bytes, read here as one little-endian number: the count 3, then 1, 0
    // and 2.
    EXPECT_EQ(loadAt<u32>(file, x), 3u + 1 * 256 + 0 * 65536 + 2 * 16777216);
    // Bit 1 is tenAsSix. Bit 0, for nineAsTwo, stays clear.
    EXPECT_EQ(file[x + 4], 0b10);
    EXPECT_EQ(file[x + 10], 1); // the Field
    EXPECT_EQ(loadAt<u32>(file, x + 17), 1u);
    // Zero because there is no snapshot. When there is one, it begins at the next byte and pushes
    // the remaining fields back by its size.
    EXPECT_EQ(file[x + 605], 0);
    const size_t y = x + 606;
    EXPECT_EQ(loadAt<u32>(file, y + 1), 1u);
    EXPECT_EQ(loadAt<u32>(file, y + 19), 0x01020304u);
    EXPECT_EQ(loadAt<u32>(file, y + 23), 0xDEADBEEFu);
    // 9105 + 606 + 31 = 9742, the last byte of the file: the flag of the stopped clock.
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
    // Writing the read state again must give the same bytes. This covers the stored fields that
    // are not compared one by one below.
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

// Sets many small fields at once, as several are packed into the bits of one word and a wrong
// shift or mask would spill into a neighbour.
TEST(SaveStateFile, ASnapshotBringsBackTheValuesThatShareAWordOrHaveNoPlaceOfTheirOwn)
{
    FieldBattleSnapshot snapshot = sampleSnapshot(1, 0);
    FieldActor& actor = snapshot.actors[0].actor;
    actor.extraRotationAxis = RotationAxis::Z;
    actor.doorMoving = actor.moveBoundsOn = true;
    actor.callDepth = 4;
    actor.gearSlot = 3;
    // Several values fill all their bits: 511 is nine set bits and 15 is four. A field stored too
    // narrow, or overlapping the next, would come back changed.
    actor.sprite = {.kind = SpriteSource::PartySecond,
                    .number = 2,
                    .source = 0x82,
                    .palette = 15,
                    .noAnimationCheck = true,
                    .sheetMode = SheetMode::ImageAndColours,
                    .imagePage = 15,
                    .imageRow = 511,
                    .colourPage = 9,
                    .colourRow = 300};
    actor.drawMode = 3;
    actor.riding = {.mark = true, .rotation = {0, 1500, 0}, .distance = -40};
    actor.talkOctant = 6;
    actor.message.portraitSlot = 2;
    actor.bumpCount = 31;
    actor.interactOffset = {1, -2, 3};
    // Negative parts show that the colours are kept with their sign.
    snapshot.block.pointLightColour[2] = {-1, 2, -3};
    snapshot.block.gears.gearMotionIndex = 2;
    snapshot.block.gears.gearChangeCount = 5;
    // A waited-on thread moving toward an actor: bit 22 beside the two bits 23 and 24 of one state word.
    actor.threads[0].blocked = true;
    actor.threads[0].moveKind = MoveKind::TowardActor;
    // The opposite case to thread 0: a movement without the blocked flag, so that neither can be
    // taken for the other.
    actor.threads[1].moveKind = MoveKind::ByOffset;

    SaveState state = sampleState();
    state.request.fieldHandOver.battleSnapshot = std::make_shared<FieldBattleSnapshot>(snapshot);
    const SaveState read = std::get<SaveState>(readSaveState(writeSaveState(state)));
    // A reference into the snapshot that read owns, so read has to outlive the checks below.
    const FieldBattleSnapshot& back = *read.request.fieldHandOver.battleSnapshot;
    const FieldActor& a = back.actors[0].actor;
    EXPECT_EQ(a.extraRotationAxis, RotationAxis::Z);
    EXPECT_TRUE(a.doorMoving && a.moveBoundsOn);
    EXPECT_EQ(std::tuple(a.callDepth, a.gearSlot, a.drawMode, a.talkOctant, a.bumpCount), std::tuple(4, 3, 3, 6, 31));
    const ActorSprite& sprite = a.sprite;
    EXPECT_EQ(std::tuple(sprite.kind, sprite.number, sprite.source, sprite.palette, sprite.noAnimationCheck),
              std::tuple(SpriteSource::PartySecond, 2, 0x82, 15, true));
    EXPECT_EQ(std::tuple(sprite.sheetMode, sprite.imagePage, sprite.imageRow, sprite.colourPage, sprite.colourRow),
              std::tuple(SheetMode::ImageAndColours, 15, 511, 9, 300));
    EXPECT_EQ(std::tuple(a.riding.mark, a.riding.rotation.y, a.riding.distance), std::tuple(true, 1500, -40));
    EXPECT_EQ(a.message.portraitSlot, 2);
    EXPECT_EQ(a.interactOffset, (ShortVector{1, -2, 3}));
    EXPECT_EQ(back.block.pointLightColour, snapshot.block.pointLightColour);
    EXPECT_EQ(back.block.gears.gearMotionIndex, 2u);
    EXPECT_EQ(back.block.gears.gearChangeCount, 5u);
    EXPECT_EQ(std::tuple(a.threads[0].blocked, a.threads[0].moveKind), std::tuple(true, MoveKind::TowardActor));
    EXPECT_EQ(std::tuple(a.threads[1].blocked, a.threads[1].moveKind), std::tuple(false, MoveKind::ByOffset));
}

TEST(SaveStateFile, ASnapshotSectionTakesItsSize)
{
    // The size is 3150 + 500 * actors + 4 * words: one actor and ten words make 3150 + 500 + 40 =
    // 3690.
    for (const auto& [actors, words, size] : {std::tuple{0, 0, 3150}, {3, 2, 4658}, {1, 10, 3690}}) {
        ByteWriter out;
        writeFieldBattleSnapshot(out, sampleSnapshot(actors, words));
        EXPECT_EQ(out.size(), static_cast<size_t>(size));
    }
}

// Reading back what was written cannot reveal a field that writer and reader have both moved. Here
// the bytes are checked at their offsets directly.
TEST(SaveStateFile, ASnapshotKeepsThePlacesOfTheGameRecords)
{
    FieldBattleSnapshot snapshot = sampleSnapshot(2, 3);
    ActorSave& save = snapshot.actors[1];
    save.rotation = {0x111, 0x222, 0x333};
    save.sprite.ownerFallSpeed = 0x12345678;
    FieldActor& actor = save.actor;
    // The 64 flags are stored as two words with the lower one first: 0xB0 at the record's start
    // and 0x800 four bytes later.
    actor.flags = ActorFlags::fromBits(0x0000'0800'0000'00B0);
    actor.floorWord = FloorWord::fromBits(0xABCD);
    actor.position = {0x10000, 0x20000, 0x30000};
    actor.floorNormal = {1, 4096, 3};
    actor.stuckCount = 5;
    actor.speed = 300;
    actor.message.messageOptions = 0x00070000;
    // Eight threads of 8 bytes each lie between 140 and 204, so this one starts at 140 + 2 * 8 =
    // 156. Its last four bytes are the state word: the wait value below and the priority from bit
    // 18, so 3 << 18 | 0x0101 = 0x000C0101.
    actor.threads[2] = {.savedPc = 0x40, .counter = 6, .entry = 9, .waitValue = 0x0101, .priority = 3};
    actor.pc = 0x1234;
    actor.waitSlot = 7;
    actor.doorStep = 4;
    actor.fallSpeed = -2;
    actor.turnSpeed = 640;
    // The call depth and the gear slot share the word at 288, starting at bits 6 and 13.
    actor.callDepth = 3;
    actor.gearSlot = 2;
    // The image row takes the low nine bits of the word at 292, and the colour page starts at bit
    // 15.
    actor.sprite.imageRow = 0x1FF;
    actor.sprite.colourPage = 5;
    // Two bytes with sign, so -9 is found as 0xFFF7.
    actor.moveBounds[3].z = -9;
    actor.partValues[0] = 4095;
    SavedFieldValues& values = snapshot.block;
    values.camera.eye = {0x50000, 0, 0};
    values.camera.distance = 600;
    values.camera.heading = 1024;
    values.clearColor = {1, 2, 3};
    // This value lands on the odd offset 907. The values after the variables are packed without
    // padding, so they have to be read byte by byte and not through a cast pointer.
    values.encounterMarks[0] = -7;
    values.gears.gearPoolSize = 96;
    values.leader = 1;
    values.pauseDisabled = true;
    values.partySpriteNumbers = {4, 5, 6};
    values.parkedGearActors = {8, 255, 255};

    ByteWriter out;
    writeFieldBattleSnapshot(out, snapshot);
    const Bytes& section = out.data();
    // Skips the script's CRC and the actor count, 4 bytes each, and the first actor. The second
    // actor is used because an error in the record size shows only there.
    const size_t a = 8 + kActorSaveSize; // the second actor
    const size_t r = a + 48;             // its FieldActor
    // After both actors come the word count, three words of 4 bytes and 2048 bytes of variables: 8
    // + 1000 + 4 + 12 + 2048 = 3072.
    const size_t v = 8 + 2 * kActorSaveSize + 4 + 3 * 4 + 2048;
    // Offsets within the actor's save, its record and the values after the variables, as the format lists them.
    const std::vector<std::tuple<size_t, size_t, u32>> places{
        {a + 2, 2, 0x222},
        {a + 30, 4, 0x12345678},
        {r + 0, 4, 0xB0},
        {r + 4, 4, 0x800},
        {r + 20, 4, 0xABCD},
        {r + 32, 4, 0x10000},
        {r + 40, 4, 0x30000},
        {r + 84, 4, 4096},
        {r + 108, 2, 5},
        {r + 118, 2, 300},
        {r + 132, 4, 0x70000},
        {r + 156, 2, 0x40},
        {r + 158, 1, 6},
        {r + 159, 1, 9},
        {r + 160, 4, 0x000C0101},
        {r + 204, 2, 0x1234},
        {r + 207, 1, 7},
        {r + 226, 1, 4},
        {r + 240, 4, 0xFFFFFFFE},
        {r + 278, 2, 640},
        {r + 288, 4, 3 << 6 | 2 << 13},
        {r + 292, 4, 0x1FF | 5 << 15},
        {r + 322, 2, 0xFFF7},
        {r + 324, 4, 4095},
        {v + 0, 4, 0x50000},
        {v + 152, 4, 600},
        {v + 160, 2, 1024},
        {v + 560, 1, 1},
        {v + 562, 1, 3},
        {v + 907, 2, 0xFFF9},
        {v + 1036, 2, 96},
        {v + 1057, 1, 1},
        {v + 1065, 1, 1},
        {v + 1074, 4, 6},
        {v + 1084, 1, 8},
    };
    for (const auto& [offset, width, expected] : places) {
        // Picks the reading by the width in the table, so that a neighbouring field cannot hide a
        // wrong value or cause a false failure.
        const u32 value = width == 1   ? section[offset]
                          : width == 2 ? loadAt<u16>(section, offset)
                                       : loadAt<u32>(section, offset);
        EXPECT_EQ(value, expected) << "at " << offset;
    }
}

TEST(SaveStateFile, RefusesWhatIsNotAWholeStateOfThisVersion)
{
    SaveState state = sampleState();
    state.request.fieldHandOver.battleSnapshot = std::make_shared<FieldBattleSnapshot>(sampleSnapshot(2, 1));
    const Bytes file = writeSaveState(state);

    // One byte less than the header, so there is nothing to judge but that it is no state.
    EXPECT_EQ(faultOf(ByteSpan(file).first(15)), StateFault::NotAState);
    Bytes other = file;
    other[0] = 'X';
    EXPECT_EQ(faultOf(other), StateFault::NotAState);
    // One version below the current 2 and one above: both are refused, as there is no conversion.
    for (const u32 version : {1u, 3u}) {
        other = file;
        storeAt<u32>(other, 8, version);
        // Breaks the CRC as well. The answer must still be OtherVersion, so the version has to be
        // looked at before the check.
        other[100] ^= 1;
        EXPECT_EQ(faultOf(other), StateFault::OtherVersion);
    }
    // The CRC-32 of nothing is 0, so the check holds, and the reading runs out.
    other.assign(file.begin(), file.begin() + 16);
    storeAt<u32>(other, 12, 0);
    EXPECT_EQ(faultOf(other), StateFault::Damaged);
    other = file;
    // The changed bit gives a value that the reader accepts, as the resealed copy shows. Only the
    // CRC notices the damage.
    other[5000] ^= 0x40;
    EXPECT_EQ(faultOf(other), StateFault::Damaged);
    EXPECT_TRUE(std::holds_alternative<SaveState>(readSaveState(resealed(other))));
    other = file;
    // With the CRC made right, the one byte too many must still be refused: reading has to end
    // exactly at the end of the file.
    other.push_back(0);
    EXPECT_EQ(faultOf(resealed(other)), StateFault::Damaged);
    // A count that the file cannot hold is refused before anything is made of it.
    other = file;
    // The place of the actor count: the party order's offset, 8 bytes of name, 606 bytes up to the
    // snapshot and 4 for the script's CRC.
    storeAt<u32>(other, 9105 + 8 + 606 + 4, 0xFFFFFFFF);
    EXPECT_EQ(faultOf(resealed(other)), StateFault::Damaged);
}

TEST(SaveStateFile, ACountOfMoreRecordsThanTheBytesLeftHoldMakesNoList)
{
    ByteWriter out;
    writeFieldBattleSnapshot(out, sampleSnapshot(2, 3));
    Bytes section = out.take();
    // Where the word count stands, directly behind the last actor.
    const size_t afterActors = 8 + 2 * kActorSaveSize;
    // Each count fits the bytes left, but not their records: 500 bytes for an actor, 4 for a word.
    const auto readForged = [&](size_t place, u32 count) {
        Bytes forged = section;
        storeAt<u32>(forged, place, count);
        // Confirms that the forged count is no larger than the number of bytes left. A reader that
        // compared just those two would let it through, so the record size has to enter the check.
        EXPECT_LE(count, forged.size() - place - 4);
        StateReader in(forged);
        FieldBattleSnapshot snapshot;
        readFieldBattleSnapshot(in, snapshot);
        EXPECT_TRUE(in.failed());
        return snapshot;
    };
    // Ten actors need 5000 bytes and 4154 are left. The list must stay empty instead of being made
    // first and filled until the bytes run out.
    EXPECT_TRUE(readForged(4, 10).actors.empty());
    // 2000 words need 8000 bytes, with 3150 left after the count. The two actors read before that
    // stay in the snapshot.
    const FieldBattleSnapshot words = readForged(afterActors, 2000);
    EXPECT_EQ(words.actors.size(), 2u);
    EXPECT_TRUE(words.walkmeshAttributes.empty());
    // Exactly as many as the bytes left hold still read.
    Bytes exact = section;
    // Ends right after the third word, so the limit itself is tested: 12 bytes left for 3 words of
    // 4. The variables that should follow are missing, which is why only the two lists are
    // checked.
    exact.resize(afterActors + 4 + 3 * 4);
    StateReader in(exact);
    FieldBattleSnapshot snapshot;
    readFieldBattleSnapshot(in, snapshot);
    EXPECT_EQ(snapshot.actors.size(), 2u);
    EXPECT_EQ(snapshot.walkmeshAttributes.size(), 3u);
}

TEST(SaveStateFile, IllFormedValuesReadAsTheFormatSays)
{
    SaveState state = sampleState();
    state.game.expansionName.clear();
    Bytes file = writeSaveState(state);
    const size_t x = 9105;
    // The count and three characters: a count of 1, a count of 4, a character 9, and character 1
    // named twice. None makes the state damaged; the order just reads as empty.
    for (const std::array<u8, 4> order : {std::array<u8, 4>{1, 0, 0, 0}, {4, 0, 1, 2}, {3, 9, 0, 1}, {2, 1, 1, 0}}) {
        std::ranges::copy(order, file.begin() + x);
        EXPECT_EQ(std::get<SaveState>(readSaveState(resealed(file))).game.partyOrder.count, 0u);
    }
    // Bit 0 is set and bit 1 clear. The four upper bits mean nothing and must not disturb the
    // reading.
    file[x + 4] = 0xF1;
    file[x + 605 + 1] = 2; // the flag that the Field has run
    const SaveState read = std::get<SaveState>(readSaveState(resealed(file)));
    EXPECT_TRUE(read.game.characterForms.nineAsTwo);
    EXPECT_FALSE(read.game.characterForms.tenAsSix);
    EXPECT_TRUE(read.request.fieldEntered);
    // The 2 was read as true, and writing turns it into a plain 1. An odd file therefore does not
    // stay odd once it has been saved again.
    EXPECT_EQ(writeSaveState(read)[x + 606], 1);
}

/// Each value at the edge of what the running game holds reads, and one step past it makes the state damaged.
TEST(SaveStateFile, RefusesValuesThatTheRunningGameNeverHolds)
{
    using Edit = std::function<void(SaveState&, FieldBattleSnapshot&)>;
    struct Case {
        const char* what;
        /// What the refusal says of the value past its range.
        const char* names;
        // The first edit puts a value on the edge of its range and the second one step beyond.
        // Together they pin the limit from both sides, so a check that is too strict fails as well
        // as one that is too loose.
        Edit within, past;
    };
    // The second of the two actors is edited, so a message has to name actor 1 and not just the
    // first one it meets.
    const auto actor = [](FieldBattleSnapshot& s) -> FieldActor& { return s.actors[1].actor; };
    const auto& block = [](FieldBattleSnapshot& s) -> SavedFieldValues& { return s.block; };
    // Limits that depend on the snapshot follow from its two actors: as leader, 1 is valid and 2
    // is not. The point light's limit is a fixed one, so 254 passes although there is no such
    // actor.
    const Case cases[] = {
        {"the frame length's longest", "its frames last 65536 vertical blanks",
         [&](auto&, auto& s) { block(s).extraFrameLength = 0xFFFF; },
         [&](auto&, auto& s) { block(s).extraFrameLength = 0x10000; }},
        {"the frame length's shortest", "its frames last -2 vertical blanks",
         [&](auto&, auto& s) { block(s).extraFrameLength = -1; },
         [&](auto&, auto& s) { block(s).extraFrameLength = -2; }},
        {"the leader", "its leader is actor 2 of 2", [&](auto&, auto& s) { block(s).leader = 1; },
         [&](auto&, auto& s) { block(s).leader = 2; }},
        {"the running thread", "actor 1: it runs thread 8 and", [&](auto&, auto& s) { actor(s).currentThread = 7; },
         [&](auto&, auto& s) { actor(s).currentThread = 8; }},
        {"the thread waited on", "waits on thread 8 of 8", [&](auto&, auto& s) { actor(s).waitSlot = 7; },
         [&](auto&, auto& s) { actor(s).waitSlot = 8; }},
        {"the call depth", "actor 1: its calls are 5 deep", [&](auto&, auto& s) { actor(s).callDepth = 4; },
         [&](auto&, auto& s) { actor(s).callDepth = 5; }},
        {"a thread's wait phase", "actor 1: a thread waits in phase 3",
         [&](auto&, auto& s) { actor(s).threads[2].waitPhase = WaitPhase::AwaitingEnd; },
         [&](auto&, auto& s) { actor(s).threads[2].waitPhase = WaitPhase{3}; }},
        {"the actor stood on", "actor 1: it stands on actor 2 of 2",
         [&](auto&, auto& s) { actor(s).standingOnActor = 0; }, [&](auto&, auto& s) { actor(s).standingOnActor = 2; }},
        {"the sprite's kind", "actor 1: its sprite is of kind 3 in",
         [&](auto&, auto& s) { actor(s).sprite.kind = SpriteSource::PartySecond; },
         [&](auto&, auto& s) { actor(s).sprite.kind = SpriteSource{3}; }},
        {"the sprite's sheet mode", "in sheet mode 3",
         [&](auto&, auto& s) { actor(s).sprite.sheetMode = SheetMode::ImageAndColours; },
         [&](auto&, auto& s) { actor(s).sprite.sheetMode = SheetMode{3}; }},
        {"the portrait slot", "actor 1: its portrait is in slot 3",
         [&](auto&, auto& s) { actor(s).message.portraitSlot = 2; },
         [&](auto&, auto& s) { actor(s).message.portraitSlot = 3; }},
        {"a party slot's actor", "party slot 2 is actor 2 with", [&](auto&, auto& s) { block(s).partySlots[2] = 1; },
         [&](auto&, auto& s) { block(s).partySlots[2] = 2; }},
        {"a party slot's gear actor", "party slot 0 is actor ",
         [&](auto&, auto& s) { block(s).parkedGearActors[0] = 1; },
         [&](auto&, auto& s) { block(s).parkedGearActors[0] = 2; }},
        {"the camera's mode", "its camera is in mode 3",
         [&](auto&, auto& s) { block(s).camera.mode = CameraMode::Returning; },
         [&](auto&, auto& s) { block(s).camera.mode = CameraMode{3}; }},
        {"a point light's actor", "a point light follows actor 255",
         [&](auto&, auto& s) { block(s).pointLights[2].actor = 254; },
         [&](auto&, auto& s) { block(s).pointLights[2].actor = 255; }},
        {"the gear slots", "it has 5 gear slots", [&](auto&, auto& s) { block(s).gears.gearCount = 4; },
         [&](auto&, auto& s) { block(s).gears.gearCount = 5; }},
        {"the encounter marks", "it has 33 encounter marks", [&](auto&, auto& s) { block(s).encounterCount = 32; },
         [&](auto&, auto& s) { block(s).encounterCount = 33; }},
        {"the encounter marks below none", "it has -32769 encounter marks",
         [&](auto&, auto& s) { block(s).encounterCount = -32768; },
         [&](auto&, auto& s) { block(s).encounterCount = -32769; }},
        {"the open message windows", "its open message windows are 16",
         [&](auto&, auto& s) { block(s).noTalkChecks = 0xF; }, [&](auto&, auto& s) { block(s).noTalkChecks = 0x10; }},
        {"the entry mode", "its entry mode is 4",
         [](auto& state, auto&) { state.game.entryMode = EntryMode::LostInEvent; },
         [](auto& state, auto&) { state.game.entryMode = EntryMode{4}; }},
        {"the Menu's cursor", "its Menu's cursor is 7", [](auto& state, auto&) { state.game.headerKind = 6; },
         [](auto& state, auto&) { state.game.headerKind = 7; }},
        {"the expansion mode", "its expansion mode is 3",
         [](auto& state, auto&) { state.game.expansionMode = ExpansionMode::Expansion; },
         [](auto& state, auto&) { state.game.expansionMode = ExpansionMode{3}; }},
        {"the start kind", "its start kind is 2",
         [](auto& state, auto&) { state.game.startKind = StartKind::NewGamePlusExtended; },
         [](auto& state, auto&) { state.game.startKind = StartKind{2}; }},
        {"the disc", "it was saved on disc 3", [](auto& state, auto&) { state.request.discIndex = 1; },
         [](auto& state, auto&) { state.request.discIndex = 2; }},
        {"the play time's minutes", "its play time is 99:60:0.0",
         [](auto& state, auto&) {
             // The highest time that a running clock shows, just short of 100 hours.
             state.playTime = {59, 59, 59, 99, false};
         },
         [](auto& state, auto&) {
             // Minutes end at 59. The message gives hours first, so 99 hours and 60 minutes read
             // 99:60:0.0.
             state.playTime = {0, 0, 60, 99, false};
         }},
        {"the play time's hours", "its play time is 101:0:0.0, stopped",
         [](auto& state, auto&) {
             state.playTime = {0, 0, 0, 100, true};
         },
         [](auto& state, auto&) {
             state.playTime = {0, 0, 0, 101, true};
         }},
        {"the stopped clock", "its play time is 4:0:0.0, stopped",
         [](auto& state, auto&) {
             state.playTime = {0, 0, 0, 100, true};
         },
         [](auto& state, auto&) {
             // Four hours would be an ordinary time, but not with the clock stopped: the flag goes
             // with 100 hours and nothing less.
             state.playTime = {0, 0, 0, 4, true};
         }},
    };
    const auto fileWith = [](const Edit& edit) {
        SaveState state = sampleState();
        FieldBattleSnapshot snapshot = sampleSnapshot(2, 1);
        // The edit comes before writing, so the file gets a correct CRC over the bad value. Only
        // the reader's range check is left to refuse it.
        edit(state, snapshot);
        state.request.fieldHandOver.battleSnapshot = std::make_shared<FieldBattleSnapshot>(snapshot);
        return writeSaveState(state);
    };
    for (const Case& each : cases) {
        // Runs first, because a case whose edge value already failed would prove nothing about the
        // step past it.
        EXPECT_EQ(faultOf(fileWith(each.within)), StateFault{255}) << each.what;
        // Declared inside the loop, so the text of one case cannot satisfy the next.
        std::string damage;
        const auto read = readSaveState(fileWith(each.past), &damage);
        // Stops the test here if the state was read after all, since taking the fault out of the
        // variant would then throw.
        ASSERT_TRUE(std::holds_alternative<StateFault>(read)) << each.what;
        EXPECT_EQ(std::get<StateFault>(read), StateFault::Damaged) << each.what;
        EXPECT_THAT(damage, testing::HasSubstr(each.names)) << each.what;
    }
}

/// What a script may set to anything, and its readers take as it comes: a state that holds it is no forgery.
TEST(SaveStateFile, ReadsWhatScriptsSetWithoutACheck)
{
    SaveState state = sampleState();
    // SetCharacterGear's low byte, and setResultWord's (a + 1) AND 0xFF.
    state.game.character(10).gear = 254;
    state.request.chainedBattle = 255;
    FieldBattleSnapshot snapshot = sampleSnapshot(2, 1);
    // AttachToActor and SetCameraFollowActor take any actor number; AttachToGearJoint an unmasked joint.
    snapshot.actors[1].actor.attachedTo = 254;
    snapshot.actors[1].actor.jointLink = 0xFFFE;
    snapshot.block.camera.cameraActor = 254;
    // PartyAdd takes a byte for the character.
    snapshot.block.partyCharacters[1] = 254;
    state.request.fieldHandOver.battleSnapshot = std::make_shared<FieldBattleSnapshot>(snapshot);
    EXPECT_EQ(faultOf(writeSaveState(state)), StateFault{255});
}

} // namespace
} // namespace corvath
