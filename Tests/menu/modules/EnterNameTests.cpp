// Enter Name: the slot it edits and the names it writes, typing, erasing and finishing, the grid cursor's moves,
// and the blink of the text cursor.
#include "kernel/state/GameState.h"
#include "menu/base/ModuleRig.h"
#include "menu/modules/naming/EnterNameModule.h"
#include "text/tables/KernelNameTables.h"

#include <cstring>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvath::test {
namespace {

using ::testing::ElementsAre;
using namespace name_command;

// This is byte 0x10, the same text byte that glyph index 0 maps to, so a filler typed into a name
// reads back as 16.
constexpr u8 kSpace = 16;

/// Glyph index i stands for game text byte 0x10 + i, but for the erased code, which stands for nothing, and the
/// filler, which is a space.
KernelNameTables makeGlyphMap()
{
    // A one-byte table count padded to four bytes, then 28 offsets of four bytes each. The glyph
    // map is appended after them, so its offset is 4 + 4 * 28 = 116.
    Bytes file(4 + 4 * 28, 0);
    file[0] = 28;
    const u32 mapOffset = static_cast<u32>(file.size());
    std::memcpy(file.data() + KernelNameTables::offsetPosition(kGlyphMapTable), &mapOffset, 4);
    for (s32 index = 0; index < kGlyphMapSize; ++index) {
        // Each glyph takes two bytes and its text byte is the second. The 0 in the first must be
        // pushed too, or all later glyphs shift.
        file.push_back(0);
        file.push_back(index == name_cell::kErased   ? 0
                       : index == name_cell::kFiller ? kSpace
                                                     : static_cast<u8>(0x10 + index));
    }
    return std::move(parseKernelNameTables(file).value());
}

/// Slots 11 and up name characters 5, 6, ... 14; slot d writes names d, d + 1 and d + 2.
Bytes makeSlotTable(size_t size)
{
    // The first 32 bytes map slots to characters. From byte 32 on there are three bytes for each
    // slot, so slot 3 reads bytes 41 to 43, which hold 3, 4 and 5.
    Bytes table(size, 0);
    for (size_t k = 0; k < 32 && k < size; ++k)
        table[k] = static_cast<u8>(5 + k);
    for (size_t entry = 32; entry < size; ++entry)
        table[entry] = static_cast<u8>((entry - 32) / 3 + (entry - 32) % 3);
    return table;
}

/// Columns 0 to 4 of each block are characters, column 5 a gap; row 0 of block 3 ends in no cell.
Bytes makeGrid()
{
    // The grid is stored block by block, 6 columns by 9 rows, so a block takes 54 bytes. Column 23
    // of row 0 is 23 + 48 * 3 = 167, the sixth cell of block 3. The four blocks fill 216 of the
    // 220 bytes.
    Bytes tail(220, 0);
    for (s32 row = 0; row < 9; ++row)
        for (s32 column = 0; column < 24; ++column)
            tail[static_cast<size_t>(column + 48 * (column / 6) + 6 * row)] =
                column % 6 == 5 ? name_cell::kGap : static_cast<u8>(40 + column);
    tail[23 + 48 * 3] = name_cell::kNone;
    return tail;
}

// Owns the glyph tables and the module under test. The services hold a pointer to `names`, so the
// tables are a member and live as long as the rig.
struct NameRig : ModuleRig<NameRig> {
    // The default of 96 bytes reaches the name entries of slot 20, the highest slot whose entries
    // a test reads: 32 + 3 * 20 + 2 = 94.
    explicit NameRig(u8 slot, size_t tableSize = 96) : names(makeGlyphMap())
    {
        parts.services.text.nameTables = &names;
        parts.files.nameEntryTable = makeSlotTable(tableSize);
        parts.files.enterNameTables.tail = makeGrid();
        // Bits 0 to 10 are set. Bit 10 matters to slot 20, which edits character 10 when it is set
        // and the table's character when it is clear.
        parts.game.setJoinedCharacters(0x7FF);
        parts.game.setAvailableCharacters(0x7FF);
        // Each name gets its own byte in all its places, so a test can tell which record was read
        // or overwritten.
        for (u32 n = 0; n < kNameCount; ++n)
            std::ranges::fill(parts.game.name(n), static_cast<u8>(0x30 + n));
        // A test that changes the grid's tail or the menu fixes afterwards makes a new module, and
        // so loses the cue setting made below.
        module = std::make_unique<EnterNameModule>(parts.services, MenuRequest{.mode = 3, .parameter = slot});
        module->soundCuesOn = 1;
    }

    /// The set-up the entry screen makes before it reads the pad.
    EnterNameModule& prepared()
    {
        // The order matters: `prepareName` comes before `setUpName`. Game state and tables that a
        // test wants seen here must be set before this call.
        module->prepareName();
        module->setUpName();
        return *module;
    }

    // Goes straight to the command handler, without pad or frames. The result is dropped, so tests
    // that care whether a finish is accepted call `actOnCommand` themselves.
    void type(std::initializer_list<u8> commands)
    {
        for (const u8 command : commands)
            module->actOnCommand(command);
    }

    // Returns a copy, so a name taken before an edit can be compared with the record after it.
    Bytes name(u32 n) { return Bytes(parts.game.name(n).begin(), parts.game.name(n).end()); }

    MenuModule& host() { return *module; }

    KernelNameTables names;
    std::unique_ptr<EnterNameModule> module;
    MenuScreen top;
};

TEST(EnterNameTest, TheSlotPicksTheCharacterTheLengthAndTheNamesWritten)
{
    struct Case {
        u8 slot;
        u16 joined;
        u8 character;
        s32 maxLength;
        std::array<u8, 3> records;
    };
    // Slot 3 is its own character with nine places. Slot 20 is character 10 while bit 10 is
    // joined; with 0x3FF it falls back to table byte 20 - 11 = 9, which holds 14. Slot 12 reads
    // byte 1, which holds 6.
    for (const Case& c : {Case{3, 0x7FF, 3, 9, {3, 4, 5}}, Case{20, 0x7FF, 10, 10, {20, 21, 22}},
                          Case{20, 0x3FF, 14, 10, {20, 21, 22}}, Case{12, 0x3FF, 6, 10, {12, 13, 14}}}) {
        NameRig rig(c.slot);
        rig.parts.game.setJoinedCharacters(c.joined);
        EnterNameModule& module = rig.prepared();
        EXPECT_EQ(module.displaySlots[0], c.character) << "slot " << int{c.slot};
        EXPECT_EQ(module.maxLength, c.maxLength) << "slot " << int{c.slot};
        EXPECT_EQ(module.nameRecords, c.records) << "slot " << int{c.slot};
    }
}

TEST(EnterNameTest, EntriesPastTheTableOrOverTheCharactersWriteNothing)
{
    // Slot 9 reads bytes 59, 60 and 61 of a table that ends at byte 60. Byte 59 is set to 31, and
    // name 31 would start at 31 * 20 = 620, where character 0's record begins. Only the middle
    // entry, 10, is left to write.
    NameRig rig(9, 61);
    rig.parts.files.nameEntryTable[32 + 27] = 31;
    EnterNameModule& module = rig.prepared();
    EXPECT_EQ(module.nameRecords, (std::array<u8, 3>{EnterNameModule::kNoRecord, 10, EnterNameModule::kNoRecord}));
    const Bytes first = rig.name(0);
    rig.type({kLeft, kEnter, kFinish});
    // An entry without a record must not end up writing name 0.
    EXPECT_EQ(rig.name(0), first);
    EXPECT_EQ(rig.name(10)[0], 0x10 + 61);
}

TEST(EnterNameTest, ThePlainNameStartsFromFillersAndKeepsItsLastPlaceForTheEndMark)
{
    NameRig rig(0);
    EnterNameModule& module = rig.prepared();
    // The old name stays in the buffer until the first key.
    EXPECT_EQ(module.nameBuffer[0], 0x30);
    // The cursor starts on column 22, so Left puts it on column 21, whose glyph is 40 + 21 = 61.
    rig.type({kLeft, kEnter});
    EXPECT_THAT(std::span(module.nameBuffer).first(10), ElementsAre(0x10 + 61, 16, 16, 16, 16, 16, 16, 16, 16, 0));
    EXPECT_EQ(module.textCursor, 1);
    // Eight more glyphs fill the nine places of slot 0. The text cursor then stands at 9, on the
    // end mark, and the next glyph is refused.
    rig.type({kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter});
    EXPECT_EQ(module.textCursor, 9);
    // Dropping the cues so far leaves only the one made by the tenth entry.
    rig.parts.sound.cues.clear();
    rig.type({kEnter});
    EXPECT_EQ(rig.parts.sound.cues, std::vector<u16>{menu_cue::kRefused});

    // Slot 11 has ten places, so the tenth glyph is accepted here.
    NameRig longer(11);
    EnterNameModule& other = longer.prepared();
    longer.type({kLeft});
    for (s32 k = 0; k < 10; ++k)
        longer.type({kEnter});
    EXPECT_EQ(other.nameCodes[9], 61);
    EXPECT_EQ(other.nameBuffer[9], 0x10 + 61);
}

TEST(EnterNameTest, AnOldNamePastTheNamesIsReadFromTheCharactersRecords)
{
    // Name record 35 is block bytes 700 to 719: bytes 80 to 99 of character 0's record, which starts at 620.
    NameRig rig(35);
    CharacterRecord& hero = rig.parts.game.character(0);
    // The low byte is stored first, so the name reads 0x42 and then 0x41.
    hero.stats[2] = 0x4142;
    hero.level = 0x77;
    EnterNameModule& module = rig.prepared();
    EXPECT_EQ(module.nameBuffer[0], 0x42);
    EXPECT_EQ(module.nameBuffer[1], 0x41);
    EXPECT_EQ(module.nameBuffer[18], 0x77);
    // The copy stops after the record's 20 bytes.
    EXPECT_EQ(module.nameBuffer[20], 0);
}

TEST(EnterNameTest, AGlyphNameStartsFromItsOldGlyphsAndShiftsAroundTheTextCursor)
{
    NameRig rig(0);
    // A 221st byte of 1 after the grid puts the module into glyph mode. The module is made anew
    // below so that it starts from the longer tail.
    rig.parts.files.enterNameTables.tail.push_back(1);
    std::span<u8, kNameSize> old = rig.parts.game.name(0);
    std::ranges::fill(old, u8{0});
    old[0] = 0x10 + 40;
    old[1] = 0x10 + 41;
    // Lies past the ten bytes that are read, so it must not turn up in the buffer.
    old[12] = 0x55;
    rig.module = std::make_unique<EnterNameModule>(rig.parts.services, MenuRequest{.mode = 3});
    rig.module->soundCuesOn = 1;
    EnterNameModule& module = rig.prepared();
    ASSERT_TRUE(module.glyphMode());
    // Only the first ten bytes are read; a 0 byte is the first glyph whose second byte is 0, the erased code.
    EXPECT_THAT(module.nameCodes, ElementsAre(40, 41, 15, 15, 15, 15, 15, 15, 15, 15));
    EXPECT_EQ(module.nameBuffer[12], 0);

    module.gridRow = 0;
    module.gridColumn = 2;
    rig.type({kEnter});
    // The glyph goes in at the text cursor, place 0, and pushes the old ones right. The erased
    // codes stand for 0, so the buffer ends right after the third glyph.
    EXPECT_THAT(module.nameCodes, ElementsAre(42, 40, 41, 15, 15, 15, 15, 15, 15, 15));
    EXPECT_THAT(std::span(module.nameBuffer).first(4), ElementsAre(0x10 + 42, 0x10 + 40, 0x10 + 41, 0));
    EXPECT_EQ(module.textCursor, 1);
    // Erasing takes out the glyph under the text cursor, here 40 at place 1, and closes the gap.
    // The glyph before the cursor stays.
    rig.type({kErase});
    EXPECT_THAT(module.nameCodes, ElementsAre(42, 41, 15, 15, 15, 15, 15, 15, 15, 15));
    EXPECT_THAT(std::span(module.nameBuffer).first(3), ElementsAre(0x10 + 42, 0x10 + 41, 0));
    // R1 steps over a glyph but not past the name's end.
    rig.type({kCursorRight, kCursorRight, kCursorRight});
    EXPECT_EQ(module.textCursor, 2);

    // Past the tenth place there is nowhere to enter, though the buffer's tenth byte is 0.
    module.textCursor = 10;
    rig.parts.sound.cues.clear();
    rig.type({kEnter});
    EXPECT_EQ(rig.parts.sound.cues, std::vector<u16>{menu_cue::kRefused});
    EXPECT_EQ(module.nameCodes[0], 42);
}

TEST(EnterNameTest, ErasingTheFirstPlaceRefusesTheFinishUntilItIsFilled)
{
    NameRig rig(0);
    EnterNameModule& module = rig.prepared();
    rig.type({kErase});
    EXPECT_EQ(module.nameCodes[0], name_cell::kErased);
    // A name whose first place is erased can't be finished, and the handler returns false.
    EXPECT_FALSE(module.actOnCommand(kFinish));
    rig.type({kLeft, kEnter});
    EXPECT_TRUE(module.actOnCommand(kFinish));
    // The fillers behind the one glyph are trimmed, so the rest of the record is 0.
    EXPECT_THAT(rig.name(0), ElementsAre(0x10 + 61, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(EnterNameTest, AWrittenNameKeepsEighteenBytesAndLosesTrailingTrimBytes)
{
    struct Case {
        bool keepsTrailingS;
        std::vector<u8> buffer;
        std::vector<u8> written;
    };
    std::vector<u8> full(24, 0x21);
    // With the setting on, trailing 16s go and a 79 stays. With it off, trailing 79s go and the 16
    // before them stays. The first byte is kept even when it is a trim byte, so {79, 79} leaves
    // one 79.
    for (const Case& c : {Case{true, full, std::vector<u8>(18, 0x21)}, Case{true, {0x21, 79, 16, 16}, {0x21, 79}},
                          Case{false, {0x21, 16, 79, 79}, {0x21, 16}}, Case{false, {79, 79}, {79}}}) {
        NameRig rig(0);
        rig.parts.services.menuFixes.namesKeepTrailingS = c.keepsTrailingS;
        rig.module = std::make_unique<EnterNameModule>(rig.parts.services, MenuRequest{.mode = 3});
        EnterNameModule& module = rig.prepared();
        // The bytes after a short case must be 0, or the old name's bytes would count as part of
        // it.
        module.nameBuffer.fill(0);
        std::ranges::copy(c.buffer, module.nameBuffer.begin());
        module.writeName();
        std::vector<u8> expected = c.written;
        // Widening to the whole record also checks that the bytes behind the name are cleared.
        expected.resize(kNameSize, 0);
        EXPECT_EQ(rig.name(0), Bytes(expected.begin(), expected.end())) << c.buffer.size();
    }
}

TEST(EnterNameTest, TheGridCursorStepsOverGapsAndWrapsAtTheEdges)
{
    NameRig rig(0);
    EnterNameModule& module = rig.prepared();
    struct Case {
        s32 row, column;
        u8 command;
        s32 toRow, toColumn;
    };
    std::array<u8, EnterNameData::kGridBytes>& grid = module.grid;
    // Row 1 of column 2 becomes a gap and row 2 of column 3 an erased cell, so the vertical moves
    // have something to step over.
    grid[2 + 6 * 1] = name_cell::kGap;
    grid[3 + 6 * 2] = name_cell::kErased;
    // Right from column 22 wraps to 0 in row 0, where column 23 is no cell, but reaches column 24
    // in row 1, where it is a gap. Vertical moves wrap between rows 0 and 4, though the grid has
    // nine rows. Down from row 0 onto the gap in column 2 ends back on row 0, while Up from row 2
    // passes over it.
    for (const Case& c :
         {Case{0, 22, kRight, 0, 0}, Case{1, 22, kRight, 1, 24}, Case{0, 4, kRight, 0, 6}, Case{0, 0, kLeft, 0, 22},
          Case{0, 6, kLeft, 0, 4}, Case{0, 2, kDown, 0, 2}, Case{1, 3, kDown, 3, 3}, Case{4, 1, kDown, 0, 1},
          Case{0, 1, kUp, 4, 1}, Case{2, 2, kUp, 0, 2}}) {
        module.gridRow = c.row;
        module.gridColumn = c.column;
        module.actOnCommand(c.command);
        EXPECT_EQ(module.gridRow, c.toRow) << c.row << "," << c.column << " by " << int{c.command};
        EXPECT_EQ(module.gridColumn, c.toColumn) << c.row << "," << c.column << " by " << int{c.command};
    }
}

TEST(EnterNameTest, TheScreenStartsOnTheEndCellAndTheTextCursorBlinks)
{
    NameRig rig(0);
    for (s32 frames = 0; frames < 200 && !rig.module->entryShown; ++frames)
        rig.frame();
    ASSERT_TRUE(rig.module->entryShown);
    EXPECT_EQ(rig.module->gridRow, 4);
    EXPECT_EQ(rig.module->gridColumn, 22);
    EXPECT_EQ(rig.module->gridCursor.front().vertices[0].x, 72 + 8 * 22);
    EXPECT_EQ(rig.module->gridCursor.front().vertices[0].y, 54 + 16 * 4);
    // The box round the cell, (68 + 8c, 46 + 16r) to (76 + 8c, 58 + 16r), as two three-point lines.
    const auto points = [](const GpuPrimitive& line) {
        std::vector<std::pair<s32, s32>> at;
        for (size_t k = 0; k < 3; ++k)
            at.emplace_back(line.vertices[k].x, line.vertices[k].y);
        return at;
    };
    using Points = std::vector<std::pair<s32, s32>>;
    // The first line draws the top and right edges, the second the left and bottom ones. For row 4
    // and column 22 the corner is 68 + 176 = 244 and 46 + 64 = 110.
    EXPECT_EQ(points(rig.module->cursorBox[0]), (Points{{244, 110}, {252, 110}, {252, 122}}));
    EXPECT_EQ(points(rig.module->cursorBox[1]), (Points{{244, 110}, {244, 122}, {252, 122}}));
    // Labels 0 and 3 stand at (248, 182) and (240, 198), both halves of each, 13 high and as wide as their text.
    for (const auto& [label, x, y] : {std::tuple{0, 248, 182}, std::tuple{3, 240, 198}}) {
        const TextSprite& sprite = rig.module->labels[label];
        ASSERT_NE(sprite.width, 13) << "the fixture tells the width from the height";
        for (const GpuPrimitive* half : {&sprite.front, &sprite.back}) {
            EXPECT_EQ(half->vertices[0].x, x) << label;
            EXPECT_EQ(half->vertices[0].y, y) << label;
            EXPECT_EQ(half->vertices[3].x, x + sprite.width) << label;
            EXPECT_EQ(half->vertices[3].y, y + 13) << label;
        }
    }
    std::vector<bool> lit;
    // Two whole rounds are sampled, from wherever the blink stands. Any 61 frames in a row hold 30
    // lit ones, so the starting point does not matter.
    for (s32 frame = 0; frame < 122; ++frame) {
        rig.frame();
        lit.push_back(rig.module->blink < EnterNameModule::kBlinkShown);
    }
    // 61 frames a round: 30 shown, 31 not.
    EXPECT_EQ(std::count(lit.begin(), lit.begin() + 61, true), 30);
    EXPECT_EQ(std::vector<bool>(lit.begin(), lit.begin() + 61), std::vector<bool>(lit.begin() + 61, lit.end()));
}

TEST(EnterNameTest, TheEntryScreenDrawsItsTwoButtonFramesBesideTheLabels)
{
    // Frames 249 and 252 at (232, 182) and (224, 198), told apart by their texture's u.
    NameRig rig(0);
    // The u of each frame is its number less 200, so 249 gives 49 and 252 gives 52, the values
    // searched for below.
    for (const u16 frame : {249, 252})
        rig.parts.files.sheet.setFrame(frame,
                                       {SpritePart{.u = static_cast<u16>(frame - 200), .width = 8, .height = 8}});
    for (s32 frames = 0; frames < 200 && !rig.module->entryShown; ++frames)
        rig.frame();
    ASSERT_TRUE(rig.module->entryShown);
    rig.frame();
    for (const auto& [u, x, y] : {std::tuple{49, 232, 182}, {52, 224, 198}}) {
        const auto& drawn = rig.module->frameOutput.primitives;
        EXPECT_TRUE(std::ranges::any_of(drawn,
                                        [&](const GpuPrimitive& p) {
                                            return p.vertices[0].u == u && p.vertices[0].x == x && p.vertices[0].y == y;
                                        }))
            << "frame " << u + 200;
    }
}

TEST(EnterNameTest, StartWritesTheNameAndTheModuleEnds)
{
    NameRig rig(0);
    for (s32 frame = 0; frame < 200 && !rig.module->entryShown; ++frame)
        rig.frame();
    // Goes through the pad instead of the command handler. Left moves to glyph 61, each Cross
    // enters it once, and Start finishes.
    for (const PadButton button : {PadButton::Left, PadButton::Cross, PadButton::Cross, PadButton::Start})
        rig.frame({button});
    rig.framesUntilDone(200);
    EXPECT_TRUE(rig.top.done());
    EXPECT_EQ(rig.module->windowsOn, 0);
    // The copy needs a name of its own, since the span below would otherwise point into a
    // temporary that is gone.
    const Bytes name = rig.name(0);
    EXPECT_THAT(std::span(name).first(3), ElementsAre(0x10 + 61, 0x10 + 61, 0));
}

} // namespace
} // namespace corvath::test
