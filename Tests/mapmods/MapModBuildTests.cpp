/*
 * Checks how the text of a map mod becomes script bytecode and a message table, either laid on an
 * existing map with addMapPatch or built whole with buildMapScripts. The small map used here is
 * assembled from text, so no disc is needed. A patch ends in one of three ways, which the tests
 * keep apart: true when it went on, false when it does not fit this map, and an error when it
 * cannot be used at all. In the last two cases the map must stay exactly as it was.
 */
#include "Support/Results.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "field/map/EventScriptImage.h"
#include "fieldscript/text/Assembler.h"
#include "mapmods/DiscTextSource.h"
#include "mapmods/MapMod.h"
#include "mapmods/MapModBuild.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/TextFingerprints.h"

#include <gtest/gtest.h>

namespace corvath::test {

namespace {

/// Offsets: 0 Message, 4 Jump, 7 End, 8 End.
constexpr std::string_view kMapScripts = "actors 2\n"
                                         "actor 0 script 0:\n"
                                         "    Message msg0 0\n"
                                         "    Jump Next\n"
                                         "Next:\n"
                                         "    End\n"
                                         "actor 1 script 0:\n"
                                         "    End\n";

// Assembles the text into the section form that a map's archive holds.
Bytes sectionOf(std::string_view text)
{
    return buildScriptImage(assembleFieldScript(text).value()).value();
}

// Goes through the section bytes and back, so the tests start from an image parsed the way a
// stored map is.
EventScriptImage imageOf(std::string_view text)
{
    return parseEventScriptSection(sectionOf(text)).value();
}

// Messages are numbered by their place in the list, which is what msg0 and msg1 refer to.
Bytes tableOf(std::initializer_list<std::string_view> texts)
{
    std::vector<MessageEntry> entries;
    for (const std::string_view text : texts)
        entries.push_back(makeMessageEntry(text).value());
    return buildMessageTable(entries).value();
}

/// The disc's tables without a disc: map 3 has one message of two pages.
class TablesWithoutDisc : public DiscTextSource {
public:
    // The base needs a disc and an index, but both lookups are overridden and neither reads them.
    TablesWithoutDisc() : DiscTextSource(disc_, index_) {}
    ByteSpan battleEventMessage(s32) override { return {}; }
    // The span points into twoPages_, so it is valid only as long as this object lives.
    ByteSpan mapMessages(s32 map) override { return map == 3 ? ByteSpan(twoPages_) : ByteSpan(); }

private:
    DiscImage disc_;
    DiscFileIndex index_;
    Bytes twoPages_ = tableOf({"First{page}Second"});
};

// A plain aggregate: a test can give another image in braces and keep the default messages, or
// copy the whole as the state to compare with.
struct PatchedMap {
    EventScriptImage image = imageOf(kMapScripts);
    Bytes messages = tableOf({"Hello", "Bye"});

    // Patches the image and messages in place. The null source means that no disc text can be
    // borrowed, and leaving out the digest means that the disc map's hash is unknown.
    Result<bool> add(std::string_view text, const std::optional<Sha1Digest>& digest = std::nullopt)
    {
        return addMapPatch(readMapMod(text).value(), image, messages, nullptr, digest);
    }
};

Bytes bytesOf(ByteSpan span)
{
    return {span.begin(), span.end()};
}

} // namespace

TEST(MapPatch, DetoursIntoItsOwnCodeWithItsOwnMessage)
{
    PatchedMap map;
    const Result<bool> added = map.add("map 1\n"
                                       "expect @0 Message msg0 0\n"
                                       "detour @4 to Part1 Jump @0x0007\n"
                                       "message Greeting size 10 1\n{\nWelcome\n}\n"
                                       "Part1:\n"
                                       "    Message Greeting 0\n"
                                       "    Jump @7\n"
                                       "Side:\n"
                                       "    End\n"
                                       "entry 1 2 Side\n"
                                       "unsigned 01E\n");
    ASSERT_OK(added);
    ASSERT_TRUE(*added);
    // The Jump at 4 now leads to 9, the old end of the bytecode, where the patch's code begins.
    // Its Message takes number 2, after the map's own 0 and 1, and its Jump returns to 7. Nothing
    // before 9 moves, so existing offsets stay right.
    EXPECT_EQ(bytesOf(map.image.bytecode()), (Bytes{0xD2, 0, 0, 0, 0x01, 9, 0, 0, 0, 0xD2, 2, 0, 0, 0x01, 7, 0, 0}));
    // Side follows the 7 bytes of Part1: 9 + 4 + 3 = 16.
    EXPECT_EQ(map.image.entries[1][2], 16);
    EXPECT_TRUE(map.image.isUnsignedVariable(0x1E));
    const MessageTable table = parseMessageTable(map.messages).value();
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(decodeGameText(cutGameText(table.message(2))), "Welcome");
    EXPECT_EQ(table.windowWidth(2), 10);
}

TEST(MapPatch, LeavesTheMapAsItWasWhenItDoesNotFit)
{
    // Hashes the same scripts and messages that a new PatchedMap holds, so this digest is the
    // right one for it.
    const Sha1Digest digest = hashMapContent(sectionOf(kMapScripts), tableOf({"Hello", "Bye"})).value();
    // In order: another message than the one at 0, another instruction than the one at 8, an
    // offset past the last byte, a digest that differs, a digest with nothing to compare it to, a
    // message number the table lacks, and a borrowed message without a source.
    const std::pair<std::string, std::optional<Sha1Digest>> cases[] = {
        {"map 1\nexpect @0 Message msg1 0\n", std::nullopt},
        {"map 1\nexpect @8 Jump @0\n", std::nullopt},
        {"map 1\nexpect @9 End\n", std::nullopt},
        {"map 1\ndisc " + std::string(40, '0') + "\n", digest},
        {"map 1\ndisc " + sha1Hex(digest) + "\n", std::nullopt},
        {"map 1\nmessage msg2 anew\n{\nNo such\n}\n", std::nullopt},
        {"map 1\nmessage Borrowed from map 3 message 0\n", std::nullopt},
    };
    for (const auto& [text, discDigest] : cases) {
        SCOPED_TRACE(text);
        PatchedMap map;
        const PatchedMap before = map;
        // The added code would lengthen the bytecode, so a patch that went on by mistake could not
        // pass the comparison below.
        const Result<bool> added = map.add(text + "Part1:\n    End\n", discDigest);
        // A missing source is an error and not a misfit, since it says nothing about whether the
        // patch suits the map.
        if (text.find("Borrowed") != std::string::npos) {
            EXPECT_EQ(added.error(), "line 2: a message of the disc's own, and no disc's text to read it from");
        } else {
            ASSERT_OK(added);
            EXPECT_FALSE(*added);
        }
        EXPECT_EQ(map.image, before.image);
        EXPECT_EQ(map.messages, before.messages);
    }
    // The same kind of `disc` line with the right digest goes on, so the refusals above came from
    // the digest and not from the line.
    PatchedMap map;
    const Result<bool> named = map.add("map 1\ndisc " + sha1Hex(digest) + "\n", digest);
    ASSERT_OK(named);
    EXPECT_TRUE(*named);
}

TEST(MapPatch, RefusesWhatNoMapCanTake)
{
    // A detour writes a three-byte Jump over the instruction. The End at 7 is one byte long, so
    // the Jump would run into the code after it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"map 1\nexpect @7 End\ndetour @7 to Part1 End\nPart1:\n    End\n",
         "line 3: a detour takes an instruction of three bytes or more"},
        {"map 1\ndetour @4 to Nowhere Jump @7\n", "line 2: no label is named 'Nowhere'"},
        {"map 1\nexpect @0 Message Hello 0\n", "line 2: not what the instruction takes there: 'Hello'"},
        {"map 1\nactors 3\n", "a patch does not change a map's actor count"},
        {"map 1\nPart1:\n    End\nentry 2 0 Part1\n", "a script of actor 2, which the map does not have"},
    };
    for (const auto& [text, error] : cases) {
        PatchedMap map;
        const PatchedMap before = map;
        EXPECT_EQ(map.add(text).error(), error);
        EXPECT_EQ(map.image, before.image);
    }
    // The patch's messages are appended to the table even when it brings none, so the table must read.
    PatchedMap damaged;
    damaged.messages = {0xFF};
    // The patch only expects an End that is there, so the unreadable table is the sole reason for
    // the error.
    const EventScriptImage untouched = damaged.image;
    EXPECT_EQ(damaged.add("map 1\nexpect @7 End\n").error(),
              "the map's message table cannot take the patch's messages");
    EXPECT_EQ(damaged.image, untouched);

    // The three kinds of mod are not interchangeable: `whole` and `from` describe a map to build,
    // while `over` describes a patch and is refused by the builder.
    PatchedMap map;
    const MapMod whole = readMapMod("map 1 whole\ndisc " + std::string(40, 'a') + "\n").value();
    EXPECT_EQ(addMapPatch(whole, map.image, map.messages, nullptr, std::nullopt).error(),
              "a whole map is built in place of the disc's, not added to it");
    EXPECT_EQ(
        addMapPatch(readMapMod("map 800 from 1\n").value(), map.image, map.messages, nullptr, std::nullopt).error(),
        "a map made from a disc map is built, not added to another map");
    EXPECT_EQ(buildMapScripts(readMapMod("map 800 over 1\n").value(), nullptr).error(),
              "a patch is added to its map, not built as one");
}

TEST(MapPatch, GivesAMessageAnewInItsPlace)
{
    PatchedMap map;
    const Result<bool> added = map.add("map 1\nmessage msg1 anew\n{\nFarewell\n}\n");
    ASSERT_OK(added);
    ASSERT_TRUE(*added);
    const MessageTable table = parseMessageTable(map.messages).value();
    // The count stays at 2, so scripts that show message 1 get the new text without being changed.
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(decodeGameText(cutGameText(table.message(0))), "Hello");
    EXPECT_EQ(decodeGameText(cutGameText(table.message(1))), "Farewell");
}

TEST(MapPatch, GivesEntrancesAnewOnlyWithinTheTable)
{
    const std::string map = "map 1\ndisc " + std::string(40, 'a') + "\n";
    // Equal to the digest on the mod's `disc` line, so a mismatch cannot be what decides these
    // cases.
    const Sha1Digest digest = *parseSha1Hex(std::string(40, 'a'));
    const std::string_view scripts = "actors 1\nentrances\n"
                                     "entrance x 1 z 1 layer 0 camera 0 facing 0\n"
                                     "entrance x 2 z 2 layer 0 camera 0 facing 0\n"
                                     "actor 0 script 0:\n    End\n";
    PatchedMap fits{imageOf(scripts)};
    ASSERT_OK(fits.add(map + "entrance 1 x -5 z 6 layer 2 camera keep facing 7\n", digest));
    EXPECT_EQ(fits.image.entrance(1)->x, -5);
    EXPECT_EQ(fits.image.entrance(1)->cameraOctant, Entrance::kKeep);

    PatchedMap past{imageOf(scripts)};
    const EventScriptImage before = past.image;
    // Entrance 0 exists and could be changed, but the table ends at 1. Entrance 2 makes the whole
    // patch fail to fit, so entrance 0 must keep its old values too.
    const Result<bool> added = past.add(map + "entrance 0 x 9 z 9 layer 0 camera 0 facing 0\n"
                                              "entrance 2 x 9 z 9 layer 0 camera 0 facing 0\n",
                                        digest);
    ASSERT_OK(added);
    EXPECT_FALSE(*added);
    EXPECT_EQ(past.image, before);
}

TEST(MapBuild, BuildsAWholeMapWithMessagesInTheirOrder)
{
    TablesWithoutDisc source;
    const Result<BuiltMap> built = buildMapScripts(readMapMod("map 800 from 1\n"
                                                              "message Hi\n{\nHi\n}\n"
                                                              "message Second from map 3 message 0 page 2\n"
                                                              "actors 1\n"
                                                              "actor 0 script 0:\n"
                                                              "    Message Second 0\n"
                                                              "    Message Hi 0\n")
                                                       .value(),
                                                   &source);
    ASSERT_OK(built);
    const EventScriptImage image = parseEventScriptSection(built->scripts).value();
    // Numbers follow the order in which messages are declared, not used: Hi is 0 and Second is 1,
    // though the script shows Second first.
    EXPECT_EQ(bytesOf(image.bytecode()), (Bytes{0xD2, 1, 0, 0, 0xD2, 0, 0, 0}));
    const MessageTable table = parseMessageTable(built->messages).value();
    ASSERT_EQ(table.count(), 2);
    // Pages count from 1, so page 2 of `First{page}Second` is its last. The page 3 asked for below
    // does not exist and fails the build.
    EXPECT_EQ(decodeGameText(cutGameText(table.message(1))), "Second");

    EXPECT_EQ(
        buildMapScripts(readMapMod("map 800 from 1\nmessage Third from map 3 message 0 page 3\n").value(), &source)
            .error(),
        "the disc lacks a message the map names of its own");
}

} // namespace corvath::test
