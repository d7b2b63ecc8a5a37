/*
 * Checks how an instruction's bytes are measured and how a section's bytes become an editable
 * image. The first half compares a lookup by name with a lookup by opcode, then decodes short byte
 * runs from a given offset. The second half parses sections built by hand or assembled from text
 * through the helpers in ScriptImages.h, and looks at entry points, entrance records and edits.
 * Refusals matter as much as successes here: limits are tried at the last value that fits and the
 * first that does not.
 */
#include "ScriptImages.h"
#include "fieldscript/code/InstructionSet.h"

#include <gtest/gtest.h>

namespace corvath::test {

TEST(InstructionSet, EveryOpcodeHasItsOwnName)
{
    // Fixed sizes catch a row dropped from or added to either list, which the loop below would
    // pass over.
    EXPECT_EQ(mainInstructionList().size(), 255U);
    EXPECT_EQ(extendedInstructionList().size(), 227U);
    for (const auto list : {mainInstructionList(), extendedInstructionList()}) {
        for (const InstructionDescription& row : list)
            EXPECT_EQ(findInstructionByName(row.name), &instructionInfo(row.opcode)) << row.name;
    }
    EXPECT_EQ(findInstructionByName("if"), nullptr);
}

TEST(InstructionSet, TheLengthFollowsTheShapeAndTheSelector)
{
    // A case gives only the bytes that decide the length, meaning the opcode and, where the shape
    // varies, its selector. The loop pads them with zeros: {0x10, 0} grows to 9 bytes, while
    // {0x10, 1} is complete at 2.
    const std::pair<Bytes, u32> cases[] = {
        {{0x02}, 8},          {{0x8E}, 7},           {{0xFE, 0x82}, 26},   {{0x10, 0}, 9},       {{0x10, 1}, 2},
        {{0x11, 1}, 4},       {{0x57, 2}, 11},       {{0x57, 0x83}, 2},    {{0x73, 1}, 8},       {{0xFE, 0x27, 0}, 5},
        {{0xFE, 0x5C, 2}, 5}, {{0xFE, 0x77, 1}, 12}, {{0xFE, 0xB0, 1}, 3}, {{0xFE, 0xB0, 0}, 7}, {{0xFE, 0xD4, 3}, 11},
        {{0xFE, 0xD4, 2}, 3}, {{0xFE, 0xDD, 1}, 7},  {{0xFE, 0xDD, 2}, 3},
    };
    for (auto [bytes, length] : cases) {
        bytes.resize(length);
        EXPECT_EQ(decodeInstruction(bytes, 0).value().length, length) << testing::PrintToString(bytes);
        // One byte fewer than the stated length must be refused, so the decoder never reads
        // operands past the end.
        bytes.pop_back();
        EXPECT_FALSE(decodeInstruction(bytes, 0)) << testing::PrintToString(bytes);
    }
    EXPECT_FALSE(decodeInstruction(Bytes{0xFE}, 0));
    EXPECT_FALSE(decodeInstruction(Bytes{0xFE, 0xE3, 0, 0}, 0));
    EXPECT_FALSE(decodeInstruction(Bytes{0x00}, 1));
    // The same bytes FF FF give -1 here and 65535 on the next line: whether an operand is signed
    // belongs to the instruction.
    EXPECT_EQ(decodeInstruction(Bytes{0xFE, 0x1B, 0xFF, 0xFF, 0, 0}, 0)->operands[0], -1);
    EXPECT_EQ(decodeInstruction(Bytes{0xD5, 0xFF, 0xFF}, 0)->operands[0], 65535);
}

TEST(EventScriptImage, RefusesSectionsThatCannotHoldWhatTheyClaim)
{
    // Zeroed section whose actor count is stored low byte first at offset 128. An empty string
    // means that the parse succeeded.
    const auto errorOf = [](size_t size, u16 actors) {
        Bytes section(size);
        section[128] = static_cast<u8>(actors);
        section[129] = static_cast<u8>(actors >> 8);
        return parseEventScriptSection(section).error();
    };
    EXPECT_EQ(errorOf(131, 0), "event script section is shorter than its header");
    // After 132 bytes of header an actor takes 64 bytes, so 256 actors need exactly 16384. The 195
    // bytes below are 132 + 63, one too few for a single actor.
    EXPECT_EQ(errorOf(132 + 16384, 256), "");
    EXPECT_EQ(errorOf(195, 1), "event script section names 1 actors its 195 bytes cannot hold");
    // 257 actors would need 132 + 16448 = 16580 bytes, which 20000 could hold, so it is the count
    // itself that is refused.
    EXPECT_EQ(errorOf(20000, 257), "event script section names 257 actors its 20000 bytes cannot hold");
    EXPECT_EQ(errorOf(132 + 65536, 0), "");
    EXPECT_EQ(errorOf(132 + 65537, 0),
              "event script section holds 65537 bytes of bytecode, more than a 16-bit offset reaches");
}

TEST(EventScriptImage, OffsetZeroIsTheFirstScriptOrTheEntranceTable)
{
    const EventScriptImage code = imageOf("actors 2\nEnd");
    EXPECT_TRUE(code.hasEntry(0, 0));
    EXPECT_FALSE(code.hasEntry(1, 0));

    // The table is a leading byte and records of 7 bytes. F4 FF is -12 and 30 00 is 48, low byte
    // first; the six zeros left over are one short of a second record.
    const EventScriptImage table = imageOf("actors 1\nentrances\ndata F4 FF 30 00 01 FF 03 00 00 00 00 00 00");
    EXPECT_FALSE(table.hasEntry(0, 0));
    const Entrance first = table.entrance(0).value();
    EXPECT_EQ(std::tuple(first.x, first.z, first.layer, first.cameraOctant, first.facingOctant),
              std::tuple(-12, 48, 1, 255, 3));
    EXPECT_FALSE(table.entrance(1));
    EXPECT_FALSE(table.entrance(-1));
}

TEST(EventScriptImage, ARefusedEditChangesNothing)
{
    EventScriptImage image = imageOf("actors 0\ndata 01 02 03");
    const EventScriptImage before = image;
    // Four reasons to refuse: the bytes there are 2, 3 and not 2, 4; old and new lengths differ;
    // offset 3 is already the end; and 3 + 65534 bytes pass the limit of 65536.
    EXPECT_FALSE(image.replaceExpectedBytes(1, Bytes{2, 4}, Bytes{8, 9}));
    EXPECT_FALSE(image.replaceExpectedBytes(1, Bytes{2}, Bytes{8, 9}));
    EXPECT_FALSE(image.replaceExpectedBytes(3, Bytes{0}, Bytes{8}));
    EXPECT_FALSE(image.appendBytecode(Bytes(65534)));
    EXPECT_EQ(image, before);

    EXPECT_TRUE(image.replaceExpectedBytes(1, Bytes{2, 3}, Bytes{8, 9}));
    EXPECT_EQ(image.appendBytecode(Bytes{7}), 3U);
    EXPECT_EQ(image, imageOf("actors 0\ndata 01 08 09 07"));
    // 4 + 65532 is exactly 65536, the largest bytecode allowed. The value returned is the offset
    // where the added bytes begin.
    EXPECT_EQ(image.appendBytecode(Bytes(65532)), 4U);
}

} // namespace corvath::test
