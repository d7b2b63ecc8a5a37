/*
 * Hands short map texts to `readMapMod` and checks the fields of the `MapMod` that comes back, or
 * the exact sentence of the refusal. Most refusals name the line at fault, so the tests also hold
 * the reader to its line count. Lines the reader takes for itself are blanked out of `scriptText`,
 * and what is left there belongs to the scripts. The tests share nothing but the digest line
 * `kDisc`, and each reads its texts afresh.
 */
#include "Support/Results.h"
#include "mapmods/MapMod.h"
#include "text/codec/GameTextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {

namespace {

// Forty hex digits in both cases, so a text that uses this line also needs the reader to take
// either case. The newline at its end lets it stand between other lines.
const std::string kDisc = "disc 0123456789abcdef0123456789ABCDEF01234567\n";

} // namespace

TEST(MapModReader, ReadsTheFourKindsOfMap)
{
    // Numbers may be decimal or hex, with hex digits in either case: 0x2d9 is 2*256 + 13*16 + 9 =
    // 729, the last map of the disc. A minus before 0 still gives 0, and a comment line may stand
    // before the `map` line.
    const struct {
        std::string text;
        u32 number;
        bool whole, hasBase, over;
        // Holds M for `from M` and for `over M` alike; `hasBase` and `over` tell which it was, and
        // it stays 0 where neither is given.
        u32 baseMap;
    } cases[] = {
        {"map 12\n", 12, false, false, false, 0},
        {"map 0x2d9 whole\n" + kDisc, 729, true, false, false, 0},
        {"map -0 whole\r\n" + kDisc, 0, true, false, false, 0},
        {"map 800 from 12\n", 800, false, true, false, 12},
        {"; a map of its own\nmap 1023 over 0x2D9\n", 1023, false, true, true, 729},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<MapMod> mod = readMapMod(c.text);
        ASSERT_OK(mod);
        EXPECT_EQ(mod->number, c.number);
        EXPECT_EQ(mod->whole, c.whole);
        EXPECT_EQ(mod->hasBase, c.hasBase);
        EXPECT_EQ(mod->over, c.over);
        EXPECT_EQ(mod->baseMap, c.baseMap);
        // The whole maps are the cases here with a digest line, so `whole` also says whether a
        // digest is expected.
        EXPECT_EQ(mod->disc.has_value(), c.whole);
    }
}

TEST(MapModReader, RefusesWhatEachKindMayNotHold)
{
    // Each text breaks a rule and must get the sentence of that rule. A refusal without a line
    // number is one that can be known only when the text has ended: no map named, a message left
    // open, or a whole map without its digest. Names given anew are compared by number, so `msg3`
    // and `msg0x3` are the same message twice. An x of 40000 is refused because an entrance keeps
    // x in 16 signed bits.
    const std::pair<std::string, std::string> cases[] = {
        {"", "the text names no map"},
        {"; nothing\n\n   \n", "the text names no map"},
        {"map 1\nmap 2\n", "line 2: 'map' takes the map's number, once"},
        {"map 65536\n", "line 1: 'map' takes the map's number, once"},
        {"map 730 whole\n", "line 1: a whole map is one of the disc's: 'map N whole', N below 730"},
        {"map 729 from 12\n", "line 1: a map of its own reads 'map N from M' or 'map N over M': N from 730 to 1023, "
                              "M a map of the disc"},
        {"map 800 over 730\n", "line 1: a map of its own reads 'map N from M' or 'map N over M': N from 730 to "
                               "1023, M a map of the disc"},
        {"map 1\ndisc 12\n", "line 2: 'disc' takes the SHA-1 of the disc's map, once"},
        {"map 1\noption a\noption b\n", "line 3: 'option' takes the setting's name, once"},
        {"map 800 from 1\nencounters from 730\n", "line 2: 'encounters from M' takes a map of the disc, once"},
        {"map 1\nexpect 0x10 End\n", "line 2: an expectation reads 'expect @offset instruction'"},
        {"map 1\ndetour @4 at Part1 End\n", "line 2: a detour reads 'detour @offset to Label instruction'"},
        {"map 1\nmessage Hello\nHello\n", "line 3: a message's text begins after a line of '{'"},
        {"map 1\nmessage Hello\n{\nHello\n", "the last message's text does not end with a line of '}'"},
        // Only a line that is "}" alone closes a text; this one is a line of it, which no message can hold.
        {"map 1\nmessage Hello\n{\n }\n}\n", "line 4: a character or a mark the messages lack"},
        {"map 1\nmessage msg3 anew\n{\nA\n}\nmessage msg0x3 anew\n{\nB\n}\n", "line 6: a message named twice"},
        {"map 1\nmessage Hi size 256 2\n", "line 2: a message reads 'message Name' or 'message Name size width "
                                           "lines'"},
        {"map 1\nmessage Hi from map 730 message 1\n",
         "line 2: a message of the disc's own reads 'message Name from event E message K' or 'message Name from map "
         "M message K', or with 'page P' after it"},
        {"map 1\nmessage Two anew from map 3 message 1\n",
         "line 2: a message given anew is named by its number in the map: 'message msgK anew'"},
        {"map 1\nexported 0123456789abcdef0123456789abcdef01234567\n",
         "line 2: only a whole map carries an export's mark"},
        {"map 800 over 1\n" + kDisc, "line 2: only a disc map's patch or whole map names the disc's map it was "
                                     "written for"},
        {"map 1\nentrance 0 x 1 z 2 layer 0 camera 0 facing 0\n",
         "line 2: an entrance is given anew only by a patch that names the disc's map it was written for ('disc')"},
        {"map 1\n" + kDisc + "entrance 0 x 1 z 2 layer 0 camera 0\n",
         "line 3: an entrance given anew reads 'entrance K x N z N layer N camera N facing N'"},
        {"map 1\n" + kDisc +
             "entrance 2 x 1 z 2 layer 0 camera 0 facing 0\nentrance 2 x 1 z 2 layer 0 camera 0 "
             "facing 0\n",
         "line 4: an entrance given anew twice"},
        {"map 1\n" + kDisc + "entrance 2 x 40000 z 2 layer 0 camera 0 facing 0\n",
         "line 3: an entrance's number is out of range"},
        {"map 800 from 1\nmessage msg1 anew\n{\nA\n}\n",
         "line 2: a map built whole numbers its messages in their order: none is given anew"},
        {"map 1 whole\noption fix.rps_helper\n", "a whole map names the disc's map it was written for: 'disc' and "
                                                 "its SHA-1"},
        {"map 1 whole\n" + kDisc + "option fix.rps_helper\n", "line 3: a whole map is not added under a setting"},
        {"map 1 whole\n" + kDisc + "expect @4 End\n",
         "line 3: a whole map gives every script itself, and expects or detours none of the disc's"},
        {"map 1 whole\n" + kDisc + "encounters from 2\n", "line 3: a whole map keeps the disc map's encounters"},
        {"map 800 from 1\nexpect @4 End\n",
         "line 2: a map made from a disc map has none of its instructions to expect or detour"},
        {"map 800 over 1\noption fix.rps_helper\n", "line 2: a map of its own is not added under a setting"},
        {"map 1\nencounters from 2\n", "line 2: only a map of its own takes another map's encounters"},
    };
    // The text is printed with a mismatch, since many cases share the loop and several sentences
    // begin alike.
    for (const auto& [text, error] : cases)
        EXPECT_EQ(readMapMod(text).error(), error) << text;
}

TEST(MapModReader, DropsOnlyOneCarriageReturnAtALinesEnd)
{
    const Result<MapMod> mod = readMapMod("map 1\r\nPart1:\r\r\n");
    ASSERT_OK(mod);
    // The first newline is what remains of the `map 1` line. Of the two carriage returns after
    // `Part1:` the one next to the newline goes and the other stays in the script.
    EXPECT_EQ(mod->scriptText, "\nPart1:\r\n");

    // "}" and a carriage return is a line of the text, not its end.
    EXPECT_EQ(readMapMod("map 1\nmessage a\n{\n}\r\r\n}\n").error(), "line 4: a character or a mark the messages lack");
}

TEST(MapModReader, TakesItsOwnLinesOutOfTheScriptText)
{
    // Mixes the lines the reader takes with those it leaves: an `entrance` without a number
    // belongs to the scripts, while `entrance 3` gives a disc entrance anew. The last line has no
    // newline of its own.
    const std::string text = "map 1\r\n" + kDisc +
                             "entrance x 1 z 2 layer 0 camera 0 facing 0\n"
                             "entrance 3 x -2 z 0x10 layer 1 camera keep facing 4\n"
                             "expect @0x1F4 If  var[002]   == #1 else @0x20\n"
                             "detour @12 to Part1 Jump @0x40 ; a comment\n"
                             "message Greeting\n{\nWell met\nHello\n}\n"
                             "message msg0x05 anew size 20 3\n{\nAgain\n}\n"
                             "message Borrowed from event 4 message 2 page 3\n"
                             "Part1:\r\n"
                             "    Jump @0x0040";
    const Result<MapMod> mod = readMapMod(text);
    ASSERT_OK(mod);

    EXPECT_EQ(mod->scriptText, "\n\nentrance x 1 z 2 layer 0 camera 0 facing 0\n\n\n\n\n\n\n\n"
                               "\n\n\n\n\n\nPart1:\n    Jump @0x0040\n");
    // The one newline more is the one the reader puts after the unended last line.
    EXPECT_EQ(std::ranges::count(mod->scriptText, '\n'), std::ranges::count(text, '\n') + 1);

    ASSERT_EQ(mod->entrances.size(), 1u);
    EXPECT_EQ(mod->entrances[0].entrance, 3u);
    // x and z take two bytes each, low byte first: -2 is FE FF and 0x10 is 10 00. Layer, camera
    // and facing follow in a byte each, with `keep` written as 255.
    EXPECT_EQ(mod->entrances[0].bytes, (Bytes{0xFE, 0xFF, 0x10, 0, 1, 255, 4}));

    ASSERT_EQ(mod->patches.size(), 2u);
    // 0x1F4 is 500.
    EXPECT_EQ(mod->patches[0].offset, 500);
    // Spaces are folded to one, so an instruction compares equal however its writer spaced it.
    EXPECT_EQ(mod->patches[0].instruction, "If var[002] == #1 else @0x20");
    // An empty label is what tells an expectation from a detour in the shared list.
    EXPECT_EQ(mod->patches[0].label, "");
    EXPECT_EQ(mod->patches[1].line, 6u);
    EXPECT_EQ(mod->patches[1].label, "Part1");
    // The comment after the semicolon is gone, and so is the space before it.
    EXPECT_EQ(mod->patches[1].instruction, "Jump @0x40");

    ASSERT_EQ(mod->messages.size(), 3u);
    // The newline before the closing brace ends the last line and is no part of the message.
    EXPECT_EQ(decodeGameText(mod->messages[0].text), "Well met\nHello");
    // No size was given, so the reader measured one from the text.
    EXPECT_NE(mod->messages[0].windowSize, 0);
    EXPECT_TRUE(mod->messages[1].anew);
    EXPECT_EQ(mod->messages[1].anewNumber, 5u);
    // Width sits in the low byte and lines in the high byte: 20 + 3 * 256 = 788.
    EXPECT_EQ(mod->messages[1].windowSize, 20 | 3 << 8);
    const DiscMessageRef expected{.line = 16, .fromMap = false, .source = 4, .message = 2, .page = 3};
    ASSERT_TRUE(mod->messages[2].disc);
    EXPECT_EQ(mod->messages[2].disc->line, expected.line);
    EXPECT_EQ(mod->messages[2].disc->source, expected.source);
    EXPECT_EQ(mod->messages[2].disc->page, expected.page);
    // A borrowed message keeps only the reference to the disc's message, and no words.
    EXPECT_TRUE(mod->messages[2].text.empty());
}

TEST(MapModReader, AsksForASizeWhereTheMeasuredWindowIsTooLarge)
{
    const std::string wide(160, 'W');
    EXPECT_EQ(readMapMod("map 1\nmessage Wide\n{\n" + wide + "\n}\n").error(),
              "line 5: the message is wider or taller than a window's size can say: give its size");
    // A size that is given is taken as it stands: the same letters pass with a width of 255.
    const Result<MapMod> sized = readMapMod("map 1\nmessage Wide size 255 4\n{\n" + wide + "\n}\n");
    ASSERT_OK(sized);
    EXPECT_EQ(sized->messages[0].windowSize, 255 | 4 << 8);
    EXPECT_EQ(readMapMod("map 1\nmessage Odd\n{\n\x01\n}\n").error(),
              "line 4: a character or a mark the messages lack");
}

} // namespace corvath::test
