/*
 * Checks both directions between script text and bytecode. The assembler tests go from operands to
 * exact bytes, and from faulty texts to exact error sentences with their line. The disassembler
 * tests compare whole listings, then turn to the round trip: an image is listed, the listing is
 * assembled and parsed again, and the result must equal the image. Random programs and damaged
 * inputs feed that round trip with shapes nobody would write by hand.
 */
#include "ScriptImages.h"
#include "Support/Mutation.h"
#include "fieldscript/code/InstructionSet.h"
#include "fieldscript/text/Disassembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace corvath::test {

namespace {

// Builds one expected listing line, with the offset comment starting at column 64. The resize
// would cut a longer text, so expected lines must stay within 64 characters.
std::string line(std::string text, const char* comment)
{
    text.resize(64, ' ');
    return concat(text, "; ", comment, "\n");
}

/// Every instruction once, in a random order and with random operands, behind random entry points.
EventScriptImage randomProgram(u32 seed)
{
    std::mt19937 random(seed);
    // A copy, so that shuffling leaves the shared index as it was.
    std::vector<u16> places = instructionIndex().placesByName;
    std::ranges::shuffle(places, random);

    EventScriptImage image;
    for (const u16 place : places) {
        const Opcode opcode = instructionIndex().places[place].opcode;
        Bytes bytes(32);
        // About half the bytes are drawn from 0 to 3, so that selector bytes often pick one of the
        // small values that change an instruction's shape; evenly random bytes would seldom do so.
        std::ranges::generate(bytes, [&] { return static_cast<u8>(random() % 2 ? random() : random() % 4); });
        // The order of these two lines matters. For a one-byte opcode the second overwrites the
        // prefix at index 0; for an extended one it writes index 1 and the prefix stays.
        bytes[0] = kExtendedPrefix;
        bytes[opcodeLength(opcode) - 1] = opcodeByte(opcode);
        // Only the decoded length is kept of the 32 random bytes, so the instructions follow each
        // other without gaps.
        image.appendBytecode(ByteSpan(bytes).first(decodeInstruction(bytes, 0)->length));
    }
    std::ranges::generate(image.unsignedVariables, random);
    image.entries.resize(3);
    // Odd seeds give entry offsets from 0 to 8 past the end of the bytecode, many of them inside
    // an instruction. Even seeds leave every entry at 0.
    for (auto& entries : image.entries)
        std::ranges::generate(entries, [&] { return seed % 2 ? random() % (image.bytecodeLength() + 9) : 0; });
    return image;
}

} // namespace

TEST(Assembler, WritesEachKindOfOperand)
{
    // Operand marks end up in the bytes in two ways. If and GlideTo keep them in a flags byte,
    // from 0x80 down: 0xEA in the third case is 0x80 + 0x40 for two constants, 0x20 from flags=
    // and 10 for ~&. GlideTo #1 var[2] #3 gives 0xA0, the first and third bits. Elsewhere a
    // constant sets the top bit of its own 16 bits, so #9 becomes 09 80, while a variable is its
    // bare address. script0x1F@3 packs into one byte as 3 * 32 + 0x1F = 0x7F.
    const std::pair<const char*, Bytes> cases[] = {
        {"; nothing\n\r\n\tdata", {}},
        {"If var[01A] != #-3 else @0x120", {0x02, 0x1A, 0, 0xFD, 0xFF, 0x41, 0x20, 0x01}},
        {"If #1 ~& #2 else End flags=0x20\nEnd:", {0x02, 1, 0, 2, 0, 0xEA, 8, 0}},
        {"StartScript party1 script0x1F@3", {0x07, 254, 0x7F}},
        {"MessageAtActor actor252 msg258 007", {0xD4, 252, 2, 1, 7}},
        {"IfMoney 0XFFFFFFFE @-0", {0x8E, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0}},
        {"ScrollModelUV -32768 32767", {0xFE, 0x1B, 0, 0x80, 0xFF, 0x7F}},
        {"define a #5\ndefine b a\nChangeMap b var[7fe]", {0x98, 5, 0x80, 0xFE, 0x07}},
        {"GlideTo #1 var[2] #3", {0x4C, 1, 0, 2, 0, 0xA0, 3, 0}},
        {"MoveToTimed 1 #9", {0x11, 1, 9, 0x80}},
        {"entrances\nentrance x -12 z 0x30 layer 0 camera keep facing 3", {0xFF, 0xF4, 0xFF, 0x30, 0, 0, 0xFF, 3}},
    };
    // The third text also names a label End, like the instruction. Its else branch takes the
    // label, at offset 8 behind the If.
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(assembleFieldScript(text).value().bytecode, bytes) << text;
}

TEST(Assembler, APatchStandsAtItsBase)
{
    // Labels count from the base, so top is 0x1200 and is written as 00 12. Back is defined by the
    // caller and not in the text.
    const AssembledScript patch =
        assembleFieldScript("top:\nJump top\nJump Back", {.base = 0x1200, .definitions = {{"Back", "@0x10"}}}).value();
    EXPECT_EQ(patch.bytecode, (Bytes{1, 0, 0x12, 1, 0x10, 0}));
    EXPECT_EQ(patch.findLabel("top"), 0x1200);
    EXPECT_EQ(assembleFieldScript("entrances", {.base = 1}).error(),
              "line 1: 'entrances' stands alone, where the bytecode begins");
    // The patch assembles, yet has no actor count and does not start at 0, so it can be bytes to
    // insert but not a whole section.
    EXPECT_EQ(buildScriptImage(patch).error(), "a script section needs its actor count and bytecode from offset 0");
    // Two actors are numbered 0 and 1. Assembly accepts actor 2, and only building the section
    // refuses it.
    EXPECT_EQ(buildScriptImage(assembleFieldScript("actors 2\nactor 2 script 0:").value()).error(),
              "a script of actor 2 among 2 actors");

    // The first End fills offset 65535, the last one there is. A label after it takes no byte but
    // would need the value 65536, so it is refused too.
    EXPECT_EQ(assembleFieldScript("End\nEnd", {.base = 65535}).error(),
              "line 2: the bytecode outgrows what a 16-bit offset reaches");
    EXPECT_EQ(assembleFieldScript("End\nlast:", {.base = 65535}).error(),
              "line 2: a label past what a 16-bit offset reaches");
}

TEST(Assembler, AFaultNamesItsLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"actor 0 script 32:", "line 1: a script's line reads 'actor N script N:'"},
        {"\n:", "line 2: a label is one name and a colon"},
        {"a:\ndefine a #1", "line 2: a name defined twice: 'a'"},
        {"data 0A 1", "line 1: data is bytes of two hexadecimal digits, not '1'"},
        {"entry 256 0 @0", "line 1: an entry point reads 'entry actor script target'"},
        {"actors 256\nactors 256", "line 2: 'actors' takes the actor count, once"},
        {"define 1a #1", "line 1: a definition reads 'define Name operand'"},
        {"unsigned 0-1E 4-2", "line 1: not a variable's address or a range of them: '4-2'"},
        {"entrance x 1", "line 1: an entrance reads 'entrance x N z N layer N camera N facing N'"},
        {"entrance x 1 z 1 layer keep camera 0 facing 0", "line 1: an entrance's number is out of range"},
        {"End\nentrances", "line 2: 'entrances' stands alone, where the bytecode begins"},
        {"Jump nowhere\nend", "line 2: no instruction is named 'end'"},
        {"MoveTo #0", "line 1: the instruction's first operand is a byte that selects the rest"},
        {"If #1 = #1 else @0", "line 1: If reads 'If a test b else label'"},
        {"If var[0] == #1 else @0 flags=0x40", "line 1: flags= gives the flags byte's bits the operands do not"},
        {"Wait", "line 1: the instruction takes more operands"},
        {"End 1", "line 1: the instruction takes fewer operands"},
        {"Wait late\ndefine late #1", "line 1: not what the instruction takes there: 'late'"},
        {"Wait #32768", "line 1: not what the instruction takes there: '#32768'"},
        {"Wait #+1", "line 1: not what the instruction takes there: '#+1'"},
        {"IncVar var[]", "line 1: not what the instruction takes there: 'var[]'"},
        {"Distance3D var[0] #0 #0 var[0] #0 #0 #0", "line 1: these two operands are constants or variables together"},
        {"End flags=1", "line 1: the instruction has no flags byte"},
        {"entry 0 0 nowhere", "line 1: no label is named 'nowhere'"},
        {"Jump @65536", "line 1: not an offset: '@65536'"},
        {"entry 0 1 @0\nactor 0 script 1:", "line 1: a script given twice"},
        {"actor 0 script 1:\nentry 0 1 @0\nactor 0 script 1:", "line 3: a script given twice"},
        {"entry 0 1 @0\nentry 0 1 @0", "line 2: a script given twice"},
        {"define a b\nb:\nWait a\nJump a", "line 3: not what the instruction takes there: 'b'"},
        {"Wait #0x", "line 1: not what the instruction takes there: '#0x'"},
        {"Wait #1a", "line 1: not what the instruction takes there: '#1a'"},
        {"Jump @-1", "line 1: not an offset: '@-1'"},
        {"data 0A0", "line 1: data is bytes of two hexadecimal digits, not '0A0'"},
        {"actors 257", "line 1: 'actors' takes the actor count, once"},
        {"unsigned 1", "line 1: not a variable's address or a range of them: '1'"},
        {"unsigned 800", "line 1: not a variable's address or a range of them: '800'"},
    };
    // Whole sentences are compared, so changing the wording of a message means changing it here.
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(assembleFieldScript(text).error(), sentence);
}

TEST(Assembler, KeepsRepeatsAndResolvesADefinedLabelLate)
{
    const AssembledScript script = assembleFieldScript("unsigned 0-1E 100 4\ndefine a b\nb:\nJump a\n"
                                                       "Wait #-0X0\nWait #00012")
                                       .value();
    // 0-1E counts in steps of 2 and gives 16 addresses; 100 and 4 make 18. The 4 is also in the
    // range, and both are kept.
    EXPECT_EQ(script.unsignedAddresses.size(), 18U);
    EXPECT_EQ(std::ranges::count(script.unsignedAddresses, 4), 2);
    // Jump a goes through the definition to label b, which comes later in the text, at offset 0.
    // #00012 is decimal 12, not octal, and #-0X0 is plain zero with the constant's top bit.
    EXPECT_EQ(script.bytecode, (Bytes{0x01, 0, 0, 0x26, 0, 0x80, 0x26, 12, 0x80}));
}

TEST(Disassembler, ListsEntrancesCodeAndData)
{
    // The entrance table takes 8 bytes, so the If covers 0008 to 000F. Offset 10, used by an entry
    // and by the Jump, therefore lies inside it, where no label line can stand.
    const EventScriptImage image = imageOf(R"(
        actors 2
        unsigned 0-4 10
        entry 1 2 @10
        entrances
        entrance x -12 z 48 layer 0 camera keep facing 3
        actor 0 script 0:
            If var[1a] != #-3 else inData flags=0x20
            Jump @10
            SetPadMask 255
            data FE FF 00 00
        inData:
            data FE FF 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10
        actor 1 script 0:)");
    // Offset 000A stays a number, and its script stays an entry line at the top. SetPadMask
    // follows a Jump and is marked unreached, though still listed as an instruction. FE FF decodes
    // to nothing and becomes data, 16 bytes to a line, so the 17 bytes at 001A split at 002A.
    // Actor 1's script heads the very end.
    EXPECT_EQ(disassembleFieldScript(image),
              "actors 2\nunsigned 000-004 010\nentry 1 2 @0x000A\n"
              "entrances\nentrance x -12 z 48 layer 0 camera keep facing 3\nactor 0 script 0:\n" +
                  line("    If var[01A] != #-3 else L001A flags=0x20", "0008") + line("    Jump @0x000A", "0010") +
                  line("    SetPadMask 0xFF", "0013 unreached") + line("    data FE FF 00 00", "0016") + "L001A:\n" +
                  line("    data FE FF 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F", "001A") +
                  line("    data 10", "002A") + "actor 1 script 0:\n");
}

TEST(Disassembler, EndsTheEntranceTableAtItsFirstUnlikelyRecord)
{
    EXPECT_EQ(disassembleFieldScript(EventScriptImage{}), "actors 0\n");

    EventScriptImage scattered;
    // Steps of 4 leave a gap after each address, so no two join into a range. The 13 addresses
    // also show the line break after 12.
    for (u32 address = 0; address <= 0x30; address += 4)
        scattered.markUnsignedVariable(address);
    EXPECT_EQ(disassembleFieldScript(scattered),
              "actors 0\nunsigned 000 004 008 00C 010 014 018 01C 020 024 028 02C\nunsigned 030\n");

    // The x of 12288 makes the second record unlikely, so the table ends after one, and its 7
    // bytes are listed like any other. The Jump still stands at 1 + 7 + 7 = 15, or 000F, and end
    // is at 0012, behind the last byte.
    const EventScriptImage image = imageOf(R"(
        actors 1
        entry 0 1 start
        entrances
        entrance x 1 z 2 layer 0 camera keep facing 3
        entrance x 12288 z 0 layer 0 camera 0 facing 0
        start:
            Jump end
        end:)");
    const std::string listing = disassembleFieldScript(image);
    EXPECT_TRUE(listing.starts_with("actors 1\nentrances\nentrance x 1 z 2 layer 0 camera keep facing 3\n    "))
        << listing;
    EXPECT_NE(listing.find("actor 0 script 1:\n    Jump L0012 "), std::string::npos) << listing;
    EXPECT_TRUE(listing.ends_with("; 000F\nL0012:\n")) << listing;
    // Reading the table as shorter than it was written loses nothing, because the same bytes come
    // back.
    EXPECT_TRUE(imageOf(listing) == image);
}

TEST(Disassembler, AListingOfEveryInstructionAssemblesBack)
{
    // Both kinds of seed are needed: even ones have every entry at 0, odd ones have entries
    // scattered inside and past the code.
    for (u32 seed = 0; seed < 20; ++seed) {
        const EventScriptImage image = randomProgram(seed);
        EXPECT_TRUE(imageOf(disassembleFieldScript(image)) == image) << "seed " << seed;
    }
}

TEST(Disassembler, DamagedTextsAndSectionsEndInASentenceOrAssembleBack)
{
    const std::string text = disassembleFieldScript(randomProgram(1));
    // A damaged text may be refused or may assemble. The number that comes back must be above
    // zero, which keeps the test from passing when no text is accepted at all.
    EXPECT_GT(
        forEachMutation(asBytes(text), [](const Bytes& bytes) { return assembleFieldScript(asText(bytes)).ok(); }), 0);

    const auto assemblesBack = [](const Bytes& section) {
        const Result<EventScriptImage> image = parseEventScriptSection(section);
        // A refused section ends the check at the left side, so the image is read only when there
        // is one. An accepted section must survive the round trip, however odd its contents.
        EXPECT_TRUE(image.failed() || imageOf(disassembleFieldScript(*image)) == *image);
        return image.ok();
    };
    // Offset 128 is where the section keeps its actor count, followed by the entries and code.
    forEachMutation(buildScriptImage(assembleFieldScript(text).value()).value(), assemblesBack,
                    {.cases = 100, .focusOffset = 128});
}

} // namespace corvath::test
