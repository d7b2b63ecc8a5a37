/*
 * Checks the translation between the game's text bytes and readable UTF-8 with control codes in
 * braces, along with counting, measuring and paging of those bytes and the Shift-JIS pairs of
 * ASCII characters. Most tests compare literal bytes with literal text in one or both directions;
 * a random test demands that decoding and encoding restore the same bytes. A zero ends a text,
 * except where it is an argument or the second byte of a code.
 */
#include "TextFixtures.h"
#include "text/codec/AsciiGlyphs.h"
#include "text/codec/GameText.h"

#include <random>

namespace corvath::test {
namespace {

TEST(Codec, CharactersAndMarksGoBothWays)
{
    // Byte 15 opens a control: its number follows, then its arguments, so {table 12 05} is 15, 3,
    // 0x12, 5. A control without a name is written {x1A}, and a code without a character as its
    // own digits. In the last case 15 has only the end after it and stands alone.
    const std::pair<std::string, Bytes> cases[] = {
        {"", {0}},
        {" +/09AZ[]=az!?", {0x10, 0x11, 0x15, 0x16, 0x1F, 0x20, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x56, 0x57, 0x60, 0}},
        {"０☆※－＜『「ぁんァジ", {0x61, 0x6D, 0x71, 0x7E, 0x80, 0x84, 0x92, 0x93, 0xE5, 0xE6, 0xFD, 0}},
        {"スワヲー", {0xFE, 0x00, 0xFE, 0x36, 0xFE, 0x37, 0xFE, 0x3C, 0}},
        {"\n{page}\n{page}{more}", {1, 2, 1, 2, 3, 0}},
        {"{Circle}{Square}{Triangle}{Cross}{box}", {0x6E, 0x6F, 0x70, 0x7F, 0xFF, 0xFF, 0}},
        {"{wait 3C}{speed 00}{close 01}{table 12 05}", {15, 0, 0x3C, 15, 1, 0, 15, 2, 1, 15, 3, 0x12, 5, 0}},
        {"{item}{name 80}{weapon 02}{table24 03}", {15, 4, 15, 5, 0x80, 15, 6, 2, 15, 7, 3, 0}},
        {"{table25 04}{number 00}{digits 01}{mark 09}", {15, 8, 4, 15, 9, 0, 15, 10, 1, 15, 11, 9, 0}},
        {"{signed 02}{auto 1E}{delay 03}{button 07}", {15, 12, 2, 15, 13, 30, 15, 14, 3, 15, 15, 7, 0}},
        {"{x1A}{04}{82}{FE41}{FF00}", {15, 0x1A, 4, 0x82, 0xFE, 0x41, 0xFF, 0, 0}},
        {"{0F}", {15, 0}},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(decodeGameTextWith(bytes, fullTextCodec()), text);
        EXPECT_EQ(encodeGameTextWith(text, fullTextCodec()), bytes) << text;
    }
    // Encoding takes more spellings than decoding writes: one digit, small letters, or {01} for a
    // line break.
    EXPECT_EQ(encodeGameText("{wait 3}{wait 3c}{01}"), (Bytes{15, 0, 3, 15, 0, 0x3C, 1, 0}));
}

TEST(Codec, RefusesWhatStandsForNothing)
{
    // Names are case-sensitive, each argument needs one space and one or two digits, and {00}
    // would end the text early.
    for (const char* text : {"{", "}", "{}", "$", "あ", "\xE3\x81", "{00}", "{1234}", "{x0F}", "{Page}", "{wait}",
                             "{wait 123}", "{wait  3}", "{wait 3 }", "{wait g}", "{item 1}", "{table 1}", "{-1}"})
        EXPECT_FALSE(encodeGameText(text)) << text;
}

TEST(Codec, AnyTextEncodesBackToItsBytes)
{
    std::mt19937 random(1);
    for (int round = 0; round < 3000; ++round) {
        // Makes controls and two-byte codes common: a third of the bytes are 15 or 0xFE, and half
        // of the rest lie below 18.
        Bytes text(random() % 24);
        for (u8& byte : text)
            byte = random() % 3 == 0 ? 15 + random() % 2 * 239 : random() % 2 ? random() % 18 : random();
        // Four zeros complete a code cut off at the end and still leave a terminator; the count
        // then drops what lies past it.
        text.insert(text.end(), 4, 0);
        text.resize(countGameTextBytes(text));
        for (const GameTextCodec* codec : {&basicTextCodec(), &fullTextCodec()})
            ASSERT_EQ(encodeGameTextWith(decodeGameTextWith(text, *codec), *codec), text);
    }
}

TEST(Codec, TheLastPairingWinsBothWays)
{
    // A copy, since the function hands out a shared codec.
    GameTextCodec codec = basicTextCodec();
    // B moves here from 0x21, which is left without a character, and A loses its code.
    codec.set(0x20, "B");
    EXPECT_EQ(decodeGameTextWith(Bytes{0x20, 0x21}, codec), "B{21}");
    EXPECT_FALSE(codec.codeOf("A"));
    EXPECT_TRUE(codec.erase(0x20));
    EXPECT_EQ(codec.characterOf(0x20), "");
    EXPECT_EQ(codec.codeOf("B")->glyph, 0x20);
}

TEST(GameText, IsCountedListedAndMeasuredCodeByCode)
{
    EXPECT_EQ(countGameTextBytes(Bytes{0x41, 0x42}), 2u);
    // The zeros of {number 00} and FE00 do not end the text; the third does, and is counted.
    EXPECT_EQ(countGameTextBytes(Bytes{15, 9, 0, 0xFE, 0, 0, 0x42}), 6u);
    EXPECT_THAT(listGlyphCodes(gameText("A{wait 20}{04}\nス{box}")), ElementsAre(0x20, 0xFE00, 0xFFFF));
    EXPECT_EQ(measureGameText(Bytes{2}), (TextSize{0, 1}));
    EXPECT_EQ(measureGameText(gameText("AAA\nぁぁ")), (TextSize{6, 2}));
    // A narrow glyph counts 2 and a wide one 3, so the widest line is 2 + 2 + 3. Height is that of
    // the tallest page, not the sum.
    EXPECT_EQ(measureGameText(gameText("A{name 20}\nA{page}\nA?０\nA")), (TextSize{7, 2}));
    EXPECT_EQ(measureGameTextWith(gameText("AB"), {{0x20, 3}}), (TextSize{5, 1}));
}

TEST(GameText, PagesAreCutAndJoined)
{
    const Bytes text = gameText("A{wait 02}{page}\nB{page}\nC");
    // Pages count from 1, and the mark between two pages belongs to neither.
    EXPECT_EQ(extractTextPages(text, 2, 2), gameText("B"));
    EXPECT_EQ(extractTextPages(text, 1, 2), gameText("A{wait 02}{page}\nB"));
    EXPECT_FALSE(extractTextPages(text, 4, 9));
    EXPECT_EQ(appendTextPages(text, Bytes{0x23}), gameText("A{wait 02}{page}\nB{page}\nC{page}\nD"));
}

TEST(AsciiGlyphs, FullWidthPairsAreThoseOfShiftJis)
{
    const TemporaryFolder folder;
    const std::string pairs =
        folder.run("printf '　，．：？！／’”（）［］＋－＝％＃＆０９ＡＺａｚ' | iconv -f UTF-8 -t CP932");
    const std::string ascii = " ,.:?!/'\"()[]+-=%#&09AZaz";
    // Each character must give two bytes, or the indices below would drift.
    ASSERT_EQ(pairs.size(), 2 * ascii.size());
    for (size_t index = 0; index < ascii.size(); ++index) {
        const ShiftJisPair pair{u8(pairs[2 * index]), u8(pairs[2 * index + 1])};
        EXPECT_EQ(fullWidthToAscii(pair.lead, pair.trail), ascii[index]);
        EXPECT_EQ(asciiToFullWidth(ascii[index]), pair);
    }
    EXPECT_EQ(fullWidthToGlyph(0x82, 0x60), 0x20);
    EXPECT_FALSE(fullWidthToGlyph(0x81, 0x45));
    EXPECT_FALSE(asciiToGlyph('<'));
}

} // namespace
} // namespace corvath::test
