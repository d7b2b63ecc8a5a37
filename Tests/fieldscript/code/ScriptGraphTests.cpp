/*
 * Checks how scripts are followed as graphs and how an edited script is paired with the one on the
 * disc. Assembled text becomes an image, the image becomes labelled nodes, and two such graphs are
 * compared from their starts or matched node by node. Both graphs of a pair are built with one
 * fingerprint table, since fingerprints are compared across them. The last test exercises the
 * sequence matcher alone on plain numbers.
 */
#include "ScriptImages.h"
#include "fieldscript/code/ScriptFlow.h"
#include "fieldscript/code/ScriptMatch.h"
#include "fieldscript/code/SequenceMatch.h"

#include <gmock/gmock.h>

namespace corvath::test {

using testing::ElementsAre;

namespace {

/// Two scripts as graphs that share their fingerprints. Messages are alike when their last digits are.
struct Compared {
    Compared(std::string_view editedCode, std::string_view discCode)
        : editedImage(imageOfOneScript(editedCode)), discImage(imageOfOneScript(discCode))
    {
    }

    ScriptLabels graphOf(const EventScriptImage& image)
    {
        // Taking the message modulo 10 makes msg1 and msg11 equal, which stands in for two numbers
        // that show the same text.
        return ScriptLabels::build(image, fingerprints, [](u16 message) { return message % 10; });
    }

    ScriptMatch match(bool changed = false) const
    {
        // One flag for each byte of the disc's bytecode, all set alike: true means that no byte
        // there counts as unchanged.
        return matchScriptLabels(edited, disc, std::vector<bool>(discImage.bytecodeLength(), changed));
    }

    EventScriptImage editedImage;
    EventScriptImage discImage;
    // Must stay declared after the images and before the two graphs: members are initialized in
    // this order, and graphOf reads the images and uses this table.
    InstructionFingerprints fingerprints;
    ScriptLabels edited = graphOf(editedImage);
    ScriptLabels disc = graphOf(discImage);
};

} // namespace

TEST(ScriptFlow, FollowsBranchesAndTablesAndSaysWhereThreadsStray)
{
    const ScriptFlow table =
        checkScriptFlow(imageOfOneScript("JumpTable #0\nJump a\nJump b\nYield\na:\nEnd\nb:\nReturn\nYield"));
    // Both table entries are followed, to 10 and 11. The Yields at 9 and 12 are missing because no
    // thread gets to them.
    EXPECT_THAT(table.instructionStarts, ElementsAre(0, 3, 6, 10, 11));
    EXPECT_THAT(table.problems, ElementsAre());

    // The three Calls take offsets 0 to 8 and SetPadMask 9 to 11, so @10 lands inside it. The lone
    // FE at 000C is a prefix with nothing after it, and actor 1's script starts at 000D, the end
    // of the bytecode. The repeated Call @0x1234 is reported once.
    const EventScriptImage strays = imageOf(R"(
        actors 2
        actor 0 script 0:
            Call @0x1234
            Call @0x1234
            Call @10
            SetPadMask 0
            data FE
        actor 1 script 5:)");
    EXPECT_THAT(checkScriptFlow(strays).problems,
                ElementsAre("000A: reached inside the instruction at 0009",
                            "000C: a thread reaches what is no instruction", "000D: a thread leaves the bytecode",
                            "1234: a thread leaves the bytecode"));
    EXPECT_THAT(checkScriptFlow(strays, 1).problems, ElementsAre("000D: a thread leaves the bytecode"));
}

TEST(ScriptLabels, FlowsAreComparedThroughJumpsAndMessageNumbers)
{
    const char* const disc = "top:\nMessage msg1 0\nIfFlag 4 top\nWait #1\nEnd";
    // The edited script has its blocks in another order with extra Jumps, and msg11 for msg1.
    // Neither counts as a difference, and the loop back through IfFlag does not keep the
    // comparison running.
    const Compared alike("Jump b\na:\nWait #1\nEnd\nb:\nMessage msg11 0\nIfFlag 4 b\nJump a", disc);
    EXPECT_EQ(firstFlowDifference(alike.edited, 0, alike.disc, 0), std::nullopt);

    const Compared unlike("top:\nMessage msg1 0\nIfFlag 4 top\nWait #2\nEnd", disc);
    // The result is the offset where the flows part: Wait #2 against Wait #1.
    EXPECT_EQ(firstFlowDifference(unlike.edited, 0, unlike.disc, 0), 9U);

    std::string chain;
    // Jumps at 0, 3, 6 and so on, each to the next, with End as node 70. Following stops after 64
    // of them, and the 64 returned is a node's index, as offsets here are multiples of 3.
    for (int i = 1; i <= 70; ++i)
        chain += concat("Jump @", 3 * i, "\n");
    const Compared others(chain + "End", "JumpTable #0\nJump @0\nJump @0\nJump @0\nEnd");
    EXPECT_EQ(others.edited.resolveJumps(0), 64);
    // Successors are offsets. 3 stands twice, as the next instruction and as table entry 0, and
    // repeats are kept.
    EXPECT_THAT(others.disc.nodes()[0].successors, ElementsAre(3, 3, 6, 9));
    EXPECT_EQ(others.disc.nodes()[0].jumpTableEntries, 3);

    // The table's length is part of what the instruction is; a byte other than Jump's ends it.
    const Compared shorter("JumpTable #0\nJump @0\nJump @0\nEnd", "JumpTable #0\nJump @0\nJump @0\nJump @0\nEnd");
    EXPECT_NE(shorter.edited.nodes()[0].fingerprint, shorter.disc.nodes()[0].fingerprint);
    EXPECT_EQ(shorter.edited.nodes()[0].jumpTableEntries, 2);
}

TEST(ScriptMatch, ADetourNeedsThreeUnchangedBytesOrThePairBeforeItIsUndone)
{
    const Compared same("Wait #1\nIfFlag 4 @0\nEnd", "Wait #1\nIfFlag 4 @0\nEnd");
    // matchOf has one item for each edited node and holds the disc node it pairs with; detourOf
    // has one for each disc node and holds the edited node to go to. -1 means none.
    EXPECT_THAT(same.match().matchOf, ElementsAre(0, 1, 2));
    EXPECT_THAT(same.match().detourOf, ElementsAre(-1, -1, -1));
    EXPECT_EQ(firstFlowDifference(same.edited, 0, same.edited, 0), std::nullopt);

    const Compared roomy("Wait #1\nWait #7\nWait #8\nEnd", "Wait #1\nWait #2\nEnd");
    // Wait #2 on the disc has no partner, and its three bytes have room for a Jump, so disc node 1
    // detours to edited node 1.
    EXPECT_THAT(roomy.match().matchOf, ElementsAre(0, -1, -1, 2));
    EXPECT_THAT(roomy.match().detourOf, ElementsAre(-1, 1, -1));
    // With every disc byte changed there is no room for a detour, so the pair of the two Wait #1
    // is undone as well. End stays paired, since nothing after it needs a detour.
    EXPECT_THAT(roomy.match(true).matchOf, ElementsAre(-1, -1, -1, 2));
    EXPECT_THAT(roomy.match(true).detourOf, ElementsAre(-1, -1, -1));

    const Compared tight("Wait #0\nWait #1\nYield\nEnd", "Wait #0\nWait #1\nPlayAnimation 2\nEnd");
    // PlayAnimation 2 leaves fewer than three bytes before End, so the equal Wait #1 before it
    // gives up its pair and the detour starts there, at node 1.
    EXPECT_THAT(tight.match().matchOf, ElementsAre(0, -1, -1, 3));
    EXPECT_THAT(tight.match().detourOf, ElementsAre(-1, 1, -1, -1));
}

TEST(SequenceMatch, FindsALongestCommonSubsequenceWithinItsEditLimit)
{
    // Myers' own example, ABCABBA against CBABAC: five edits, four elements in common.
    const std::vector<u32> a{1, 2, 3, 1, 2, 2, 1};
    const std::vector<u32> b{3, 2, 1, 2, 1, 3};
    // Pairs are indexes into a and b: a[2] and b[0] are both 3, a[3] and b[2] both 1. Four pairs
    // leave 7 + 6 - 2 * 4 = 5 edits, exactly the limit.
    EXPECT_THAT(matchSequences(a, b, 5),
                testing::UnorderedElementsAre(std::pair(2, 0), std::pair(3, 2), std::pair(4, 3), std::pair(6, 4)));
    // One edit too many gives an empty result, not a partial match.
    EXPECT_THAT(matchSequences(a, b, 4), ElementsAre());
}

} // namespace corvath::test
