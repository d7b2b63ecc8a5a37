/*
 * Changes chosen bytes of the Skirrow program read from a sample disc, and checks what the parsers
 * accept, refuse and return. The fixture gives every test its own copy of the bytes; a test writes
 * at a table's offset, or at an address converted by offsetOf, and then parses the result. Names
 * reach the parser in two ways, through address tables and through pairs of load instructions in
 * the code, and both are covered. The closing tests use no disc: they check the built-in texts and
 * the static check of scripts.
 */
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "arena/data/SkirrowDrawingTables.h"
#include "arena/data/SkirrowProgramTables.h"
#include "arena/data/SkirrowScriptCheck.h"
#include "base/ByteReader.h"
#include "disc/files/GameDirectories.h"
#include "disc/identity/DiscRelease.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace corvath {
namespace {

using sample::require;

// The byte offsets of the tables within the program. The tests write through the same offsets that
// they expect the parser to read.
constexpr SkirrowReleaseTables kPlaces{};

u32 offsetOf(u32 address);

struct SkirrowProgram : testing::Test {
    // The disc is opened once and shared by all the tests, while the program below is read again
    // for each, since GoogleTest builds a new fixture per test. Edits to the bytes therefore never
    // carry over.
    static inline const sample::OpenedDisc disc = test::openSampleDisc();
    Bytes program = require(readSkirrowFile(disc.image, disc.index, kProgramDirectory, kSkirrowProgramFile));

    template <typename T>
    void set(size_t offset, T value)
    {
        // memcpy allows offsets that are not aligned for T. Nothing checks the range, so offset
        // plus the size of T must stay within the program.
        std::memcpy(program.data() + offset, &value, sizeof value);
    }

    Result<SkirrowProgramTables> parse(DiscRelease release = DiscRelease::UsaDisc1) const
    {
        return parseSkirrowProgramBytes(program, disc.executable, release);
    }
};

TEST_F(SkirrowProgram, OnlyTheUsaReleasesHaveTables)
{
    EXPECT_OK(parse(DiscRelease::UsaUndubDisc2));
    // Both parsers refuse by release alone: the bytes are the same ones that parse under a USA
    // release.
    for (const DiscRelease japanese : {DiscRelease::JpnDisc1, DiscRelease::JpnDisc2}) {
        EXPECT_EQ(parse(japanese).error(), "no Skirrow tables are known for this release");
        EXPECT_EQ(parseSkirrowDrawingTables(program, japanese).error(),
                  "no Skirrow drawing tables are known for this release");
    }
}

// Does for a given buffer what the fixture's set does for its own program, so that a case can
// damage a copy.
template <typename T>
void setAt(Bytes& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Turns an address in the running game into an offset in the program's bytes. The subtraction is
// unsigned, so an address below the load address wraps to a very large offset.
u32 offsetOf(u32 address)
{
    return address - kSkirrowProgramAddress;
}

TEST_F(SkirrowProgram, RefusesTablesThatTheArenaWouldReadPast)
{
    // One past the last byte of the script area, so as a start it is the first address to be
    // refused.
    const u32 areaEnd = kSkirrowProgramAddress + kPlaces.scriptAreaEnd;
    // Each case breaks one rule and names the exact sentence expected. The offsets follow the
    // tables' layout: a roster entry is 12 bytes, with the gear's number first and its name's
    // address at byte 8, and a motion pair is 2 bytes, the way it ends and then the next motion.
    const std::vector<std::pair<std::function<void(Bytes&)>, const char*>> cases{
        {[](Bytes& p) { p.resize(kPlaces.soundLists[0] + 15); }, "the Skirrow program is too short to hold its tables"},
        {[](Bytes& p) { p.resize(kPlaces.specialMoveCommands + 44); },
         "the Skirrow program is too short to hold its tables"},
        // A program that ends inside the special moves' commands is too short before Vorrask's part is read.
        {[](Bytes& p) {
             p.resize(kPlaces.specialMoveCommands + 44);
             // Written after the cut, so the model part has to lie before the new end. Both faults
             // are then present, and the length must be the one reported.
             p[kPlaces.modelPart] |= 0x20;
         },
         "the Skirrow program is too short to hold its tables"},
        {[](Bytes& p) { p[kPlaces.modelPart] |= 0x20; },
         "Vorrask's part in the Skirrow program: MDL part's offsets are already relocated"},
        {[&](Bytes& p) { setAt<u32>(p, kPlaces.scriptEntries + 4, areaEnd); },
         "a Skirrow script starts outside the program's script area"},
        {[](Bytes& p) { setAt<u8>(p, kPlaces.scriptAreaStart, 16); },
         "a Skirrow script runs an instruction its machine cannot"},
        {[](Bytes& p) { setAt<u32>(p, kPlaces.roster + 12 * 11, 12); },
         "the Skirrow roster's gear 11 is not where its number says"},
        {[](Bytes& p) { setAt<u32>(p, kPlaces.roster + 12 * 11 + 8, 0x80000000); },
         "the Skirrow roster's gear 11 is not where its number says"},
        {[](Bytes& p) { setAt<u8>(p, kPlaces.motionPairs + 2 * 7, 4); },
         "an animation of the Skirrow program ends in no known way"},
        {[](Bytes& p) { setAt<u8>(p, kPlaces.motionPairs + 2 * 7 + 1, 36); },
         "an animation of the Skirrow program goes on to no motion it has"},
        {[](Bytes& p) { setAt<u8>(p, kPlaces.moveChains + 2 * 3 + 1, 15); },
         "a move of the Skirrow program chains to no move it has"},
        {[](Bytes& p) { setAt<u8>(p, kPlaces.soundLists[0] + 2, 80); },
         "a sound list of the Skirrow program names no sound pair it has"},
        {[](Bytes& p) { setAt<u16>(p, 137920 + 60 * 2 + 4, 3); }, "the Skirrow program's menu 2 is not the game's"},
        {[](Bytes& p) { setAt<u32>(p, offsetOf(0x800912F4), 0x80000000); },
         "the Skirrow program's tables of names point past it"},
    };
    for (const auto& [damage, sentence] : cases) {
        // A fresh copy for every case keeps one case's damage from hiding the next one's error.
        Bytes copy = program;
        damage(copy);
        EXPECT_EQ(parseSkirrowProgramBytes(copy, disc.executable, DiscRelease::UsaDisc1).error(), sentence);
    }
}

TEST_F(SkirrowProgram, KeepsTheMotionsThatGoOnAndThoseThatDoNot)
{
    // 35 is the highest motion a pair can go on to; the 36 in the refused cases is the first one
    // too many.
    set<u8>(kPlaces.motionPairs + 2 * 7 + 1, 35);
    const SkirrowProgramTables tables = require(parse());
    EXPECT_EQ(tables.motionPairs[7].next, 35);
    EXPECT_EQ(tables.motionPairs[5].next, kSkirrowNone);
    EXPECT_EQ(tables.motionPairs[0].end, SkirrowMotionEnd::Chain);
    // The d-pad's left and right are the ends of the stick's y, up and down those of its x; both at once are the
    // middle.
    EXPECT_EQ(tables.dpadTableA[8], 0x00);
    EXPECT_EQ(tables.dpadTableA[2], 0xFF);
    // The index is a mask of the four directions. 10 is 8 and 2 pressed together, which cancel to
    // the middle in this table, as 5, made of 1 and 4, does in the other.
    EXPECT_EQ(tables.dpadTableA[10], 0x80);
    EXPECT_EQ(tables.dpadTableA[1], 0x80);
    EXPECT_EQ(tables.dpadTableB[1], 0x00);
    EXPECT_EQ(tables.dpadTableB[4], 0xFF);
    EXPECT_EQ(tables.dpadTableB[5], 0x80);
}

TEST_F(SkirrowProgram, TextsAreFoundByTheirLoadsAndLists)
{
    // The or-immediate form joins the halves; the add-immediate form adds the lower half as a signed number.
    constexpr u32 kFirstLoad = 0x800729EC;
    // Writes a MIPS pair that loads an address into register 2: load-upper with 0x8008, then the
    // given operation with 0x9000. The text goes to the address the pair should produce, ending in
    // a NUL.
    const auto pointAt = [&](u32 operation, const char* text, u32 address) {
        set<u32>(offsetOf(kFirstLoad), 0x0Fu << 26 | 2u << 16 | 0x8008);
        set<u32>(offsetOf(kFirstLoad) + 4, operation << 26 | 2u << 21 | 2u << 16 | 0x9000);
        std::memcpy(program.data() + offsetOf(address), text, std::strlen(text) + 1);
    };
    // Operation 0x0D is or-immediate: 0x80080000 joined with 0x9000 is 0x80089000.
    pointAt(0x0D, "ORED", 0x80089000);
    EXPECT_EQ(require(readSkirrowProgramNames(program)).text(SkirrowWord::Winner), "ORED");
    // Operation 0x09 is add-immediate, which takes 0x9000 as -0x7000, so the same two halves give
    // 0x80079000.
    pointAt(0x09, "ADDED", 0x80079000);
    EXPECT_EQ(require(readSkirrowProgramNames(program)).text(SkirrowWord::Winner), "ADDED");

    // An address of 0 is the empty text; a text that runs to the end of the program without its NUL is none.
    set<u32>(offsetOf(0x800912F4), 0);
    EXPECT_EQ(require(readSkirrowProgramNames(program)).text(SkirrowWord::FirstLevel), "");
    // The program's last byte becomes a character, and the pair is pointed straight at it, so the
    // text has no room left for a NUL.
    program.back() = 'X';
    set<u32>(offsetOf(kFirstLoad) + 4,
             0x0Du << 26 | 2u << 21 | 2u << 16 | ((kSkirrowProgramAddress + program.size() - 1) & 0xFFFF));
    set<u32>(offsetOf(kFirstLoad), 0x0Fu << 26 | 2u << 16 | ((kSkirrowProgramAddress + program.size() - 1) >> 16));
    EXPECT_EQ(readSkirrowProgramNames(program).error(),
              "a label of the Skirrow program's code does not point at a string");
}

TEST_F(SkirrowProgram, EachCodeLabelGivesItsOwnText)
{
    // The text numbers and the addresses of their load-upper instructions.
    const std::array<std::pair<s32, u32>, 32> labels{{
        {0, 0x800729EC},  {1, 0x80072A18},  {2, 0x80072A28},  {3, 0x80072A38},  {4, 0x80072AF4},  {5, 0x80083D98},
        {6, 0x800755BC},  {7, 0x80075524},  {8, 0x800755F4},  {9, 0x80075578},  {10, 0x80075640}, {11, 0x80075680},
        {12, 0x800755AC}, {13, 0x80075324}, {14, 0x8007530C}, {15, 0x8007A450}, {16, 0x8007AFDC}, {17, 0x8007B054},
        {18, 0x8007B084}, {19, 0x8007AFEC}, {20, 0x8007B09C}, {21, 0x8007AFFC}, {22, 0x8007B0AC}, {38, 0x80076738},
        {39, 0x80076764}, {57, 0x8007FA6C}, {58, 0x8007FEDC}, {59, 0x8007FF40}, {60, 0x8007FF30}, {61, 0x8007FCB4},
        {62, 0x8007FCA0}, {63, 0x8007F6D4},
    }};
    for (const auto& [text, load] : labels) {
        // Taken before the name is appended, so it is the address of the name's first character.
        const u32 at = kSkirrowProgramAddress + static_cast<u32>(program.size());
        const std::string name = "TEXT " + std::to_string(text);
        program.insert(program.end(), name.begin(), name.end());
        program.push_back(0);
        set<u32>(offsetOf(load), 0x0Fu << 26 | 2u << 16 | at >> 16);
        // The or-immediate form takes the low half as it is. An add would need the upper half
        // raised by one whenever the low half is 0x8000 or more.
        set<u32>(offsetOf(load) + 4, 0x0Du << 26 | 2u << 21 | 2u << 16 | (at & 0xFFFF));
    }
    // Read once, after all the labels are in place, so a label that took another's text would show
    // up as a wrong number.
    const SkirrowWords words = require(readSkirrowProgramNames(program));
    for (const auto& [text, load] : labels)
        EXPECT_EQ(words.text(text), "TEXT " + std::to_string(text)) << std::hex << load;
}

TEST_F(SkirrowProgram, ARosterNameWithoutItsNulRunsToTheEnd)
{
    const u32 name = static_cast<u32>(program.size());
    for (const char c : std::string_view("YEW"))
        program.push_back(static_cast<u8>(c));
    // The name is the last thing in the program and has no NUL. A code label like this is refused,
    // but a roster name is kept up to the last byte.
    set<u32>(kPlaces.roster + 12 * 48 + 8, kSkirrowProgramAddress + name);
    EXPECT_EQ(require(parse()).roster[48], "YEW");
}

TEST(SkirrowWords, StartAsTheBuiltInTexts)
{
    const SkirrowWords words = makeSkirrowHudWords();
    EXPECT_EQ(words.text(SkirrowWord::DefeatedBy), "     BY %s");
    EXPECT_EQ(words.text(48), "MAGIC FIRER ");
    EXPECT_EQ(words.text(SkirrowWord::FirstMoveName), "");
    EXPECT_EQ(words.text(SkirrowWord::Versus), "VS");
    // Whole lists are compared, so the empty lines count too: a menu must have the right number of
    // lines, each in its place.
    const std::array<std::vector<std::string>, kSkirrowMenus> menus{{
        {"CONTINUE BOUT", "GIVE UP"},
        {"GAME LEVEL", "MOTION SPEED", "FRAME RATE", "GEAR 1", "GEAR 2"},
        {"YES", "NO"},
        {"BONUS SKIRROW", "", "PRACTICE", "TUTORIAL", "EXIT"},
        {"PLAYER1 VS COM", "PLAYER1 VS PLAYER2", "COM VS COM", "", "NUM OF MATCHES", "COM LEVEL", "RUBBER BAND"},
        {"", ""},
        {"", ""},
        {"RETURN TO PRACTICE", "AI", "FRAME RATE", "EXIT PRACTICE MODE"},
    }};
    for (s32 k = 0; k < kSkirrowMenus; ++k)
        EXPECT_EQ(words.menus[k], menus[k]) << k;
}

TEST(SkirrowScripts, TheStaticCheckKeepsOutWhatTheMachineCannotRun)
{
    struct Case {
        const char* name;
        Bytes area;
        // Offsets into the area where scripts begin. They are checked in the order given, and that
        // order can change the result.
        std::vector<u16> starts;
        bool passes;
    };
    // Opcode 0 ends a script, 1 waits for the number of frames after it, 2 selects a gear, and 5
    // needs one selected. In {2, 0, 5, 0} the script at 0 selects and the one at 2 relies on it,
    // so starts of {0, 2} pass; in the order {2, 0} the command comes before any selection and
    // fails.
    const std::vector<Case> cases{
        {"a wait of 0", {1, 0, 0}, {0}, false},
        {"a wait of 3", {1, 3, 0}, {0}, true},
        {"a command with no gear", {5, 0}, {0}, false},
        {"a gear selected by an earlier script", {2, 0, 5, 0}, {0, 2}, true},
        {"the same order the other way", {2, 0, 5, 0}, {2, 0}, false},
        {"opcode 16", {16, 0}, {0}, false},
        {"opcode 35", {35, 0}, {0}, false},
        {"a pointer's two operands", {21, 0, 0, 0}, {0}, true},
        {"a drive of 0 frames", {3, 14, 0, 0}, {0}, false},
        {"no end", {2, 3}, {0}, false},
        {"a start past the area", {0}, {1}, false},
        {"an operand past the area", {3, 20}, {0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkSkirrowScripts(c.area, c.starts), c.passes) << c.name;
    // The length includes the opcode itself, so 3 is opcode 21 with its two operands, and 1 is an
    // opcode with none.
    EXPECT_EQ(skirrowInstructionLength(21), 3);
    EXPECT_EQ(skirrowInstructionLength(33), 2);
    EXPECT_EQ(skirrowInstructionLength(30), 1);
}

} // namespace
} // namespace corvath
