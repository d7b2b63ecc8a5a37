/*
 * Edits the text export of the sample disc's map 1, reads it back as a whole map and checks the
 * patch that `writeMapPatch` makes by comparing it with the disc's map. An edit ends in an exact
 * patch text, in an empty one where nothing changed, or in a refusal sentence. `SquarePatch` holds
 * the disc's map and its export for one test, and edits are made on copies, so they never build on
 * each other. The last test goes the other way and lays damaged patches on the map with
 * `addMapPatch`.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "fieldscript/text/Assembler.h"
#include "mapmods/DiscTextSource.h"
#include "mapmods/MapMod.h"
#include "mapmods/MapModBuild.h"
#include "mapmods/MapPatchWriter.h"
#include "mapmods/MapTextWriter.h"
#include "text/tables/MessageTable.h"
#include "text/tables/TextFingerprints.h"

#include <gtest/gtest.h>

namespace corvath::test {

namespace {

/// The square, exported whole, to be edited and written back as a patch.
struct SquarePatch {
    // The members are initialised in the order they stand here and the later ones read the earlier
    // ones, so that order must be kept.
    sample::OpenedDisc disc = openSampleDisc();
    MapArchive square = readFieldMap(disc.image, disc.index, 1).value();
    EventScriptImage played = parseEventScriptSection(square.scriptBytes).value();
    DiscTextSource source{disc.image, disc.index};
    std::string exported = writeWholeMapText(1, square.scriptBytes, square.messageBytes).value();
    // A patch opens with the map's number, without `whole`, and the digest of the scripts and
    // messages it was written for. The tests put this before the lines they expect.
    std::string head = concat("map 1\ndisc ", sha1Hex(*hashMapContent(square.scriptBytes, square.messageBytes)), "\n");

    /// The export with `from` replaced by `to` the first time it stands there.
    Result<std::string> patchOf(std::string_view from, std::string_view to)
    {
        std::string text = exported;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // `EXPECT_NE` only records the failure and goes on, and `replace` at `npos` would throw,
        // so the function has to leave here.
        if (at == std::string::npos)
            return failure("the export does not hold the text to edit");
        text.replace(at, from.size(), to);
        CORVATH_TRY(whole, readMapMod(text));
        return writeMapPatch(whole, square.scriptBytes, square.messageBytes, &source, played);
    }
};

} // namespace

TEST(MapPatchWriter, AnUneditedExportChangesNothing)
{
    SquarePatch square;
    // Replacing the first words by themselves sends an unchanged export down the same path as the
    // edited ones.
    const Result<std::string> patch = square.patchOf("map 1 whole", "map 1 whole");
    ASSERT_OK(patch);
    // Not even the head is written when there is nothing to change.
    EXPECT_EQ(*patch, "");
}

TEST(MapPatchWriter, DetoursAroundAnInstructionChangedInTheMiddleOfAScript)
{
    SquarePatch square;
    const Result<std::string> patch = square.patchOf("    Message msg2 0", "    Message msg0 0");
    ASSERT_OK(patch);
    // The detour names the instruction the disc has at 0xF1 and leads to `Part1`, which runs the
    // new one and jumps back to 0xF5. The old instruction is four bytes long, so 0xF5 is where the
    // script goes on.
    EXPECT_EQ(*patch, square.head + "detour @0x00F1 to Part1 Message msg2 0\n"
                                    "Part1:\n"
                                    "    Message msg0 0\n"
                                    "    Jump @0x00F5\n");
}

TEST(MapPatchWriter, WritesOnlyTheMessagesAndEntrancesThatChanged)
{
    SquarePatch square;
    const Result<std::string> anew = square.patchOf("The chest is empty.", "The chest is bare.");
    ASSERT_OK(anew);
    // The size is still 40 1, as the export wrote it: the edit touched only the words, and a size
    // that is given is not measured again.
    EXPECT_EQ(*anew, square.head + "message msg2 anew size 40 1\n{\nThe chest is bare.\n}\n");

    const Result<std::string> entrance =
        square.patchOf("entrance x -60 z 290 layer 0 camera keep facing 4", "entrance x -60 z 290 layer 1 camera "
                                                                            "keep facing 2");
    ASSERT_OK(entrance);
    // The edited line has no number. The patch finds it by the entrance's place among the map's
    // entrances, counted from 0, so the second one is 1.
    EXPECT_EQ(*entrance, square.head + "entrance 1 x -60 z 290 layer 1 camera keep facing 2\n");

    // A mark may be added by a patch. Taking one away is refused, as
    // `RefusesAWholeMapThatNoPatchCanMake` shows.
    const Result<std::string> unsignedMark = square.patchOf("actors 20\n", "actors 20\nunsigned 40A\n");
    ASSERT_OK(unsignedMark);
    EXPECT_EQ(*unsignedMark, square.head + "unsigned 40A\n");
}

TEST(MapPatchWriter, AnEntranceStaysOneOutTo12287AndLayer3)
{
    SquarePatch square;
    const std::string entrance = "entrance x -60 z 290 layer 0 camera keep facing 4";
    // An entrance out of range ends the count there. The edited one is the second of four, so one
    // is left although the two behind it are unchanged.
    const std::string cut =
        "it has 1 entrances where the disc's map has 4: a patch gives the disc's anew, never more or fewer";
    struct Case {
        const char* edited;
        const char* written; ///< the patch's line, or empty where the entrance no longer counts
    };
    // The last values that count stand beside the first that do not: 12287 passes and 12288 fails,
    // with the same limit below zero, and layer 3 passes where 4 fails.
    const Case cases[] = {
        {"entrance x 12287 z 290 layer 0 camera keep facing 4",
         "entrance 1 x 12287 z 290 layer 0 camera keep facing 4"},
        {"entrance x -12287 z 290 layer 0 camera keep facing 4",
         "entrance 1 x -12287 z 290 layer 0 camera keep facing 4"},
        {"entrance x -60 z 12287 layer 0 camera keep facing 4",
         "entrance 1 x -60 z 12287 layer 0 camera keep facing 4"},
        {"entrance x -60 z 290 layer 3 camera keep facing 4", "entrance 1 x -60 z 290 layer 3 camera keep facing 4"},
        {"entrance x 12288 z 290 layer 0 camera keep facing 4", ""},
        {"entrance x -12288 z 290 layer 0 camera keep facing 4", ""},
        {"entrance x -60 z -12288 layer 0 camera keep facing 4", ""},
        {"entrance x -60 z 290 layer 4 camera keep facing 4", ""},
    };
    for (const Case& c : cases) {
        const Result<std::string> patch = square.patchOf(entrance, c.edited);
        // A first character of 0 is the end of the string, so this asks whether `written` is
        // empty.
        if (*c.written == 0)
            EXPECT_EQ(patch.error(), cut) << c.edited;
        else
            EXPECT_EQ(patch.value(), square.head + c.written + "\n") << c.edited;
    }
}

TEST(MapPatchWriter, NamesANewMessageAndRefersToTheDiscsWhereOneSaysTheSame)
{
    SquarePatch square;
    const std::string added = "\nmessage Greeting size 20 1\n{\nGood day.\n}\n";
    std::string text = square.exported;
    text.insert(text.find("\nactors 20"), added);
    // 18 is the length of the text looked for, and has to change with it.
    text.replace(text.find("    Message msg0 0"), 18, "    Message Greeting 0");
    const Result<std::string> patch = writeMapPatch(readMapMod(text).value(), square.square.scriptBytes,
                                                    square.square.messageBytes, &square.source, square.played);
    ASSERT_OK(patch);
    // No disc message says these words, so the message goes into the patch under its own name. The
    // script that showed `msg0` at 0xCA is led around to show it, and comes back at 0xCE.
    EXPECT_EQ(*patch, square.head + "message Greeting size 20 1\n{\nGood day.\n}\n"
                                    "detour @0x00CA to Part1 Message msg0 0\n"
                                    "Part1:\n"
                                    "    Message Greeting 0\n"
                                    "    Jump @0x00CE\n");

    // A message moved to a number of its own that says what a disc message says is that message.
    std::string moved = square.exported;
    moved.insert(moved.find("\nactors 20"), "\nmessage Again size 40 1\n{\nThe chest is empty.\n}\n");
    const Result<std::string> reference = writeMapPatch(readMapMod(moved).value(), square.square.scriptBytes,
                                                        square.square.messageBytes, &square.source, square.played);
    ASSERT_OK(reference);
    // Words and size are those of `msg2`, so the patch names map and message and repeats none of
    // the words.
    EXPECT_EQ(*reference, square.head + "message Again from map 1 message 2\n");
}

TEST(MapPatchWriter, RefusesAWholeMapThatNoPatchCanMake)
{
    SquarePatch square;
    EXPECT_EQ(square.patchOf("actors 20", "actors 21").error(),
              "it has 21 script actors where the disc's map has 20: a patch keeps the disc's");
    // The square's own digest line, as the export writes it, made to name another map.
    const std::string discLine = square.head.substr(square.head.find("disc "));
    // Forty equal digits, chosen to differ from the real digest in its first digit at least: ones
    // if that is 0, zeros otherwise.
    const std::string otherLine = concat("disc ", std::string(40, discLine[5] == '0' ? '1' : '0'), "\n");
    EXPECT_EQ(square.patchOf(discLine, otherLine).error(), "it was written for another disc's map than this disc's");
    EXPECT_EQ(square.patchOf("entrance x 340 z 100 layer 0 camera keep facing 6\n", "").error(),
              "it has 3 entrances where the disc's map has 4: a patch gives the disc's anew, never more or fewer");
    EXPECT_EQ(writeMapPatch(readMapMod("map 1\n").value(), square.square.scriptBytes, square.square.messageBytes,
                            &square.source, square.played)
                  .error(),
              "it does not give a disc map whole");

    // A map of a single script is built here so that it has an `unsigned` mark of its own to lose.
    // It has no messages, and the writer is given no source for them.
    const Bytes scripts =
        buildScriptImage(assembleFieldScript("actors 1\nunsigned 01E\nactor 0 script 0:\n    End\n").value()).value();
    const Bytes messages = buildMessageTable({}).value();
    std::string text = writeWholeMapText(1, scripts, messages).value();
    // Removes the 12 characters of the mark and leaves an empty line.
    text.replace(text.find("unsigned 01E"), 12, "");
    EXPECT_EQ(
        writeMapPatch(readMapMod(text).value(), scripts, messages, nullptr, parseEventScriptSection(scripts).value())
            .error(),
        "it reads var[01E] signed where the disc's map reads it unsigned: a patch only marks variables "
        "unsigned");
}

TEST(MapPatchWriter, ADamagedPatchGivesItsSentenceAndLeavesTheMapAlone)
{
    SquarePatch square;
    // Joins a message given anew and a detour into one patch. The second head is cut off, since a
    // text may name its map and digest only once.
    const std::string patch = square.patchOf("The chest is empty.", "The chest is bare.").value() +
                              square.patchOf("    Message msg2 0", "    Message msg0 0")->substr(square.head.size());
    const Bytes text(patch.begin(), patch.end());
    const int refused = forEachMutation(text, [&](const Bytes& damaged) {
        const Result<MapMod> mod = readMapMod(asText(damaged));
        if (mod.failed()) {
            EXPECT_FALSE(mod.error().empty());
            return false;
        }
        // Damage to the first lines can leave a readable mod of another kind, which is not laid on
        // a disc map and so has nothing to check here.
        if (!mod->isAdded())
            return true;
        // Fresh copies for each damaged text, so the comparisons below see what this one did and
        // nothing from before.
        EventScriptImage image = square.played;
        Bytes messages = square.square.messageBytes;
        const Result<bool> added =
            addMapPatch(*mod, image, messages, &square.source, hashMapContent(square.square.scriptBytes, messages));
        // There are three outcomes: a failure with its sentence, a success that says false because
        // the patch did not go on, and a success that says true.
        if (added.ok() && *added)
            return true;
        EXPECT_TRUE(added.ok() || !added.error().empty());
        // Whichever way it was turned down, scripts and messages must be as they were, with no
        // half of the patch left in them.
        EXPECT_EQ(image, square.played);
        EXPECT_EQ(messages, square.square.messageBytes);
        return false;
    });
    // Without a refusal the checks above would never have run.
    EXPECT_GT(refused, 0);
}

} // namespace corvath::test
