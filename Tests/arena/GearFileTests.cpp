/*
 * Exercises the reading of gear files, from raw bytes to parsed structure, textures and pictures.
 * The parser cases build a valid sample in memory, overwrite a few bytes, parse it again and
 * compare either the error sentence or the fields read. The disc cases pack such bytes into an
 * image, because the checks that hang on a gear's number lie in readSkirrowGearFile and not in the
 * parser. The texture case skips the parser and fills a SkirrowGearFile by hand, so that its
 * rectangles and pixels can be worked out from known bytes.
 */
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Game/Arena.h"
#include "Support/Results.h"
#include "arena/data/SkirrowFiles.h"
#include "arena/data/SkirrowGearFile.h"
#include "arena/data/SkirrowPictures.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "graphics/model/MdlModel.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace corvath {
namespace {

using sample::require;

/// The sample's gear file, and the places in it that a case damages.
struct GearFixture {
    // Must stay declared ahead of parsed, whose initialiser reads it.
    Bytes bytes = sample::makeArenaGearFile(sample::ArenaGear::Bramble);
    // Parsed once from the undamaged bytes and not refreshed by set(), so event offsets taken from
    // it still hold while a case damages the file.
    SkirrowGearFile parsed = require(parseSkirrowGearFile(bytes));

    SkirrowGearHeader header() const { return loadAt<SkirrowGearHeader>(bytes, 0); }
    // Skips the four bytes ahead of the table, then one word per animation, so animation 3's word
    // stands at animations + 16. That word is itself an offset from the file's start.
    u32 animationOffset(s32 a) const { return loadAt<u32>(bytes, header().animations + 4 + 4 * a); }
    size_t jointAt(s32 j) const { return header().hierarchy + 4 + sizeof(SkirrowGearJointEntry) * j; }
    size_t eventAt(s32 e) const { return parsed.events[e].fileOffset; }

    // T decides how many bytes are overwritten, so callers name it: a bare 1 would be an int and
    // spill over the bytes beside it. The offset is not checked; the value must fit within bytes.
    template <typename T>
    void set(size_t offset, T value)
    {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }
};

struct DamageCase {
    const char* name;
    std::function<void(GearFixture&)> damage;
    const char* sentence;
};

TEST(SkirrowGearFile, EveryDamageIsRefusedWithItsSentence)
{
    // The first two cases mark the header's size: at 39 bytes it is cut, at 40 it is whole but
    // leads past the end. The sample's joints run from 0 to 10, so 11 is the first one lacking.
    // The special move's byte counts from motion 18: a byte of 18 gives 36, one past the last.
    const std::vector<DamageCase> cases{
        {"39 bytes", [](GearFixture& g) { g.bytes.resize(39); }, "a gear file is shorter than its header"},
        {"40 bytes", [](GearFixture& g) { g.bytes.resize(40); }, "a gear file's header points past it"},
        {"word 7", [](GearFixture& g) { g.set<u32>(28, 1); }, "a gear file's header points past it"},
        {"model past the end", [](GearFixture& g) { g.set<u32>(4, static_cast<u32>(g.bytes.size())); },
         "a gear file's header points past it"},
        {"parent is itself", [](GearFixture& g) { g.set<s16>(g.jointAt(3), 3); },
         "a gear file's joint hangs from one that does not come before it"},
        {"odd animation", [](GearFixture& g) { g.set<u32>(g.header().animations + 4, 1); },
         "a gear animation lies at an odd offset, which the program's step would take for its end"},
        {"channel code 9", [](GearFixture& g) { g.set<u8>(g.animationOffset(0) + 8, 9); },
         "a gear animation's channel drives nothing the program binds"},
        {"channel joint 11", [](GearFixture& g) { g.set<u8>(g.animationOffset(0) + 9, 11); },
         "a gear animation's channel drives a joint the hierarchy lacks"},
        {"key stream at the end",
         [](GearFixture& g) {
             // The stream's offset counts from its animation, so size - a points exactly at the
             // file's end, the first place that is refused; one byte less is accepted in a later
             // test.
             const u32 a = g.animationOffset(0);
             g.set<u16>(a + 10, static_cast<u16>(g.bytes.size() - a));
         },
         "a gear animation's keyed channel starts past its file"},
        {"negative channels", [](GearFixture& g) { g.set<s16>(g.animationOffset(1) + 6, -1); },
         "a gear animation's channels run past its file"},
        {"move's motion 36", [](GearFixture& g) { g.set<u8>(g.header().modeTableEnd + 4 * 5, 18); },
         "a gear file's special move starts a motion past the program's 36"},
        {"body joint 11", [](GearFixture& g) { g.set<u8>(g.header().body, 11); },
         "a gear file's body lies on a joint it lacks"},
        {"body vertex 999", [](GearFixture& g) { g.set<u16>(g.header().body + 8, 999); },
         "a gear file's body lies on a vertex its joint's part lacks"},
        {"hidden joint without a part",
         [](GearFixture& g) {
             g.set<u8>(g.header().body + 14, 1);
             // Joint 20 lies past the sample's last joint, and gets the same refusal as one that
             // has no part.
             g.set<u8>(g.header().body + 52, 20);
         },
         "a gear file hides a joint without a part"},
        {"event list index bit 15", [](GearFixture& g) { g.set<u16>(g.header().body + 52 + 2 * 3, 0x8002); },
         "a gear animation's event list runs past its file"},
        {"event kind 6", [](GearFixture& g) { g.set<u8>(g.eventAt(0), 6); },
         "a gear animation's event is of no kind the program runs"},
        {"event joint 11", [](GearFixture& g) { g.set<u8>(g.eventAt(0) + 2, 11); },
         "a gear animation's event names a joint the hierarchy lacks"},
        {"event vertex 999", [](GearFixture& g) { g.set<u16>(g.eventAt(0) + 6, 999); },
         "a gear animation's event names a vertex its joint's part lacks"},
        {"hidden joint 11",
         [](GearFixture& g) {
             g.set<u8>(g.eventAt(0), 4);
             // This kind takes its joint from the event's second byte, while the blow cases above
             // put theirs in the third.
             g.set<u8>(g.eventAt(0) + 1, 11);
         },
         "a gear animation's event hides or shows a joint the hierarchy lacks"},
        {"linked effect 3",
         [](GearFixture& g) {
             g.set<u8>(g.eventAt(0), 2);
             // The byte holds 32 plus the effect's number: 35 gives 3, and 34 gives 2, the last
             // one accepted.
             g.set<u8>(g.eventAt(0) + 1, 35);
         },
         "a gear animation's event starts a linked effect the program has no value for"},
    };
    for (const DamageCase& c : cases) {
        // A new sample for each case, since damage left from the case before could be refused
        // first and hide this one's sentence.
        GearFixture gear;
        c.damage(gear);
        EXPECT_EQ(parseSkirrowGearFile(gear.bytes).error(), c.sentence) << c.name;
    }
}

TEST(SkirrowGearFile, AMotionPastAShortModeTableReadsOnIntoTheFlagTable)
{
    GearFixture gear;
    // A table that starts one entry later holds 35; the last motion's entry is then the flag table's first two bytes.
    gear.set<u32>(20, gear.header().modeTableStart + 2);
    // The end word is untouched and the start moves up by one entry of two bytes, so 36 entries
    // become 35. Entry 35 then lies 70 bytes past the new start, exactly where the flags begin.
    const u32 flags = gear.header().modeTableEnd;
    const Result<SkirrowGearFile> file = parseSkirrowGearFile(gear.bytes);
    ASSERT_OK(file);
    EXPECT_EQ(file->modes.size(), 35u);
    EXPECT_EQ(file->modeOf(35).mode, gear.bytes[flags]);
    EXPECT_EQ(file->modeOf(35).rate, gear.bytes[flags + 1]);
    EXPECT_EQ(file->modeOf(1u << 30).rate, 0) << "bytes past the file read as 0";
}

TEST(SkirrowGearFile, KeepsWhatItReadsAndSharesEventsBetweenTheirLists)
{
    GearFixture gear;
    const SkirrowGearFile& file = gear.parsed;
    EXPECT_EQ(file.animationCount(), 36);
    EXPECT_EQ(file.modes.size(), 36u);
    EXPECT_EQ(file.bodyOffset, gear.header().body);
    EXPECT_EQ(file.bytes, gear.bytes);
    // The right fist's plain blow is one event, named by every motion that swings it.
    size_t spans = 0;
    for (const auto& list : file.eventSpans)
        spans += list.size();
    // More list entries than events means that at least two entries name the same event; without
    // sharing, the two numbers would be equal.
    EXPECT_LT(file.events.size(), spans);
    EXPECT_EQ(file.events[0].kind, SkirrowEventKind::Blow);
    EXPECT_EQ(file.eventSpans[3][0].firstFrame, 5);
    EXPECT_EQ(file.eventSpans[3][0].lastFrame, 9);
    // A keyed channel keeps the offset of its stream from the file's start.
    const u32 animation = gear.animationOffset(3);
    // The file stores the stream's offset from its animation, in the u16 at byte 10. Parsing adds
    // the animation's own offset, so a decoder can index the file's bytes directly.
    EXPECT_EQ(file.animations[3].keyedChannels[0].value, animation + loadAt<u16>(gear.bytes, animation + 10));
}

TEST(SkirrowGearFile, AcceptsWhatThePlayersLooseReadingsAllow)
{
    // The code's top bit is ignored, and the move's motion 35 is the last there is.
    GearFixture high;
    const u8 code = loadAt<u8>(high.bytes, high.animationOffset(3) + 8);
    high.set<u8>(high.animationOffset(3) + 8, static_cast<u8>(code | 0x80));
    // 17 + 18 is motion 35, one less than the value refused above.
    high.set<u8>(high.header().modeTableEnd + 4 * 5, 17);
    const auto parsed = parseSkirrowGearFile(high.bytes);
    ASSERT_OK(parsed);
    // high.parsed was made before the writes, so this sets the code with its top bit beside the
    // plain one.
    EXPECT_EQ(parsed->animations[3].keyedChannels[0].kind, high.parsed.animations[3].keyedChannels[0].kind);

    // An absent animation is empty; a stream that starts on the last byte runs on as zeros; linked effect 2 is
    // the last one.
    GearFixture loose;
    // An offset of 0 marks the animation absent. Its slot stays in the list, so the numbers of its
    // neighbours do not shift.
    loose.set<u32>(loose.header().animations + 4 + 4 * 5, 0);
    const u32 a = loose.animationOffset(0);
    loose.set<u16>(a + 10, static_cast<u16>(loose.bytes.size() - 1 - a));
    loose.set<u8>(loose.eventAt(0), 2);
    loose.set<u8>(loose.eventAt(0) + 1, 34);
    const auto looseParsed = parseSkirrowGearFile(loose.bytes);
    ASSERT_OK(looseParsed);
    EXPECT_FALSE(looseParsed->present[5]);
    EXPECT_EQ(looseParsed->animations[5].length, 0);
    EXPECT_TRUE(looseParsed->present[4]);
}

TEST(SkirrowGearFile, GearThirteenMustHaveTheJointThatCarriesVorrasksPart)
{
    sample::DiscBuilder builder;
    const Bytes bramble = sample::makeArenaGearFile(sample::ArenaGear::Bramble);
    // The same bytes go in under two gear numbers, so a different result can come only from the
    // number: gear 13 needs a joint 12 and the sample stops at 10. Gear 1 gets no file, which has
    // to come back as an error.
    builder.addFile(kSkirrowGearDirectory, skirrowGearFileNumber(kVorraskGear), sample::packLzss(bramble));
    builder.addFile(kSkirrowGearDirectory, skirrowGearFileNumber(0), sample::packLzss(bramble));
    const sample::OpenedDisc disc = builder.open();
    EXPECT_EQ(readSkirrowGearFile(disc.image, disc.index, kVorraskGear).error(),
              "gear 13's file lacks joint 12, below which it carries Vorrask's part");
    EXPECT_OK(readSkirrowGearFile(disc.image, disc.index, 0));
    EXPECT_EQ(readSkirrowGearFile(disc.image, disc.index, 1).error(), "the disc lacks Skirrow's file 49/3");
}

/// Gear 13's part hangs at the joint after the file's, which its motions show at every start: its events may name
/// that joint and the part's vertices, and no other gear's may.
TEST(SkirrowGearFile, GearThirteensEventsMayNameTheJointOfItsAttachedPart)
{
    MdlPart horn;
    // Events number a part's vertices from 1, so with four of them 4 names the last and 5 is
    // refused.
    horn.vertices.resize(4);
    const auto show = [](GearFixture& g) {
        g.set<u8>(g.eventAt(0), static_cast<u8>(SkirrowEventKind::ShowJoint));
        g.set<u8>(g.eventAt(0) + 1, 11);
    };
    // Leaves the event's kind as the blow it was; just the joint and the vertex change.
    const auto pointAt = [](u16 vertex) {
        // Captured by value, because the returned function outlives this call and its parameter.
        return [vertex](GearFixture& g) {
            g.set<u8>(g.eventAt(0) + 2, 11);
            g.set<u16>(g.eventAt(0) + 4, vertex);
        };
    };
    for (const auto& [damage, sentence] : std::vector<std::pair<std::function<void(GearFixture&)>, const char*>>{
             {show, "a gear animation's event hides or shows a joint the hierarchy lacks"},
             {pointAt(4), "a gear animation's event names a joint the hierarchy lacks"},
         }) {
        GearFixture gear;
        damage(gear);
        EXPECT_EQ(parseSkirrowGearFile(gear.bytes).error(), sentence);
        // The same bytes pass once the part is given, since joint 11 is then the one it hangs at.
        EXPECT_OK(parseSkirrowGearFile(gear.bytes, &horn));
    }
    GearFixture past;
    pointAt(5)(past);
    EXPECT_EQ(parseSkirrowGearFile(past.bytes, &horn).error(),
              "a gear animation's event names a vertex its joint's part lacks");

    GearFixture shown;
    show(shown);
    sample::DiscBuilder builder;
    builder.addFile(kSkirrowGearDirectory, skirrowGearFileNumber(0), sample::packLzss(shown.bytes));
    const sample::OpenedDisc disc = builder.open();
    // The part is handed over here too, but for gear 0: the reader must not let it count, or a
    // gear that never carries the part could name its joint.
    EXPECT_EQ(readSkirrowGearFile(disc.image, disc.index, 0, &horn).error(),
              "a gear animation's event hides or shows a joint the hierarchy lacks");
}

/// A gear file whose texture section holds two pictures and an unknown kind, and whose colour block is counted.
SkirrowGearFile texturedGear()
{
    SkirrowGearFile gear;
    ByteWriter out;
    out.fill(16);
    gear.textureOffset = 16;
    // The section opens with its count and twelve filler bytes, 16 in all, so the first record
    // starts at byte 32.
    out.write<u32>(3);
    out.fill(12);
    // A record takes 20 bytes: the kind, four filler bytes, x, y, width, height, and two pixels
    // for its 2 x 1 size.
    for (const u32 kind : {0x1100u, 0x1101u, 0x1102u}) {
        out.write<u32>(kind);
        out.fill(4);
        out.write<u16>(10);
        out.write<u16>(20);
        out.write<s16>(2);
        out.write<s16>(1);
        out.write<u16>(0x1234);
        out.write<u16>(0x5678);
    }
    // Three records end at 32 + 3 x 20 = 92. From there three runs follow without gaps: 512 bytes
    // for 256 palette colours, 484 for the emblem and 256 for a block of 16 x 8 words.
    gear.colourBlockOffset = static_cast<u32>(out.size());
    out.fill(512);
    // Each emblem byte is its own index modulo 256, so a pixel read back tells which bytes it came
    // from.
    for (int i = 0; i < 22 * 22; ++i)
        out.write<u8>(static_cast<u8>(i));
    out.fill(256);
    gear.bytes = out.take();
    return gear;
}

TEST(SkirrowGearFile, TexturesGoToTheSidesPlacesUntilAKindThatIsNone)
{
    const SkirrowGearFile gear = texturedGear();
    // The first kind has its x moved to the side's place and keeps its y; the second does the
    // reverse. The file's x of 10 becomes 970 or 906, and its y of 20 becomes 531 or 530.
    for (const auto& [slot, x, y] : {std::tuple{0, 970, 531}, {1, 906, 530}}) {
        const auto textures = readSkirrowGearTextures(gear, slot);
        ASSERT_OK(textures);
        // Two of the three counted records: the unknown kind ends the reading without an error.
        ASSERT_EQ(textures->size(), 2u);
        EXPECT_EQ((*textures)[0].rect, (VramRect{static_cast<s16>(x), 20, 2, 1}));
        EXPECT_EQ((*textures)[1].rect, (VramRect{10, static_cast<s16>(y), 2, 1}));
        EXPECT_EQ((*textures)[0].pixels, (std::vector<u16>{0x1234, 0x5678}));
    }
    SkirrowGearFile cut = texturedGear();
    // Record 0 starts at 32 and its four bytes of pixels at 48, so 51 bytes leave out the last
    // one.
    cut.bytes.resize(16 + 16 + 16 + 3);
    EXPECT_EQ(readSkirrowGearTextures(cut, 0).error(), "a gear file's texture 0 runs past it");

    // Side 0's emblem is mirrored.
    const SkirrowGearPictures right = require(readSkirrowGearPictures(gear, 1));
    const SkirrowGearPictures left = require(readSkirrowGearPictures(gear, 0));
    // Eleven wide, because VRAM counts words of 16 bits and each holds two of a row's 22 bytes.
    EXPECT_EQ(right.emblem.rect, (VramRect{912, 256, 11, 22}));
    EXPECT_EQ(right.emblem.pixels[0], 0x0100);
    // Row 0 reversed begins with bytes 21 and 20, the first in the low half of the word.
    EXPECT_EQ(left.emblem.pixels[0], 21 | 20 << 8);
    EXPECT_EQ(left.palette.rect, (VramRect{0, 502, 256, 1}));
    EXPECT_EQ(right.block.rect, (VramRect{928, 264, 16, 8}));
}

} // namespace
} // namespace corvath
