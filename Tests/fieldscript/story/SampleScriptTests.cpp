#include "Formats/DiscBuilder.h"
#include "Formats/OpenedDisc.h"
#include "Game/Maps.h"
#include "Game/SampleGame.h"
#include "field/map/EventScriptImage.h"
#include "field/map/FieldArchive.h"
#include "field/map/MapArchive.h"
#include "fieldscript/text/Assembler.h"
#include "fieldscript/text/Disassembler.h"
#include "kernel/pad/PadButtons.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/font/MessageFont.h"
#include "text/tables/MessageTable.h"

#include <gmock/gmock.h>

#include <regex>

namespace corvath::test {

namespace {

struct SampleMap {
    u32 map;
    MapArchive archive;
};

/// Every field map the sample game's disc holds, in the order of their numbers. A map whose archive is on the disc
/// but does not load is a failure, not a map left out.
std::vector<SampleMap> sampleFieldMaps()
{
    sample::DiscBuilder builder;
    sample::addSampleGame(builder);
    const sample::OpenedDisc disc = builder.open();
    std::vector<SampleMap> maps;
    for (u32 map = 0; map < kFieldMapCount; ++map) {
        Result<MapArchive> archive = readFieldMap(disc.image, disc.index, map);
        if (archive.ok())
            maps.push_back({map, std::move(*archive)});
        else if (readFieldFile(disc.image, disc.index, fieldArchiveFile(map)).ok())
            ADD_FAILURE() << archive.error();
    }
    return maps;
}

} // namespace

TEST(SampleScripts, EveryMapsListingAssemblesBackIntoItsOwnBytes)
{
    std::vector<u32> maps;
    for (const auto& [map, archive] : sampleFieldMaps()) {
        maps.push_back(map);
        const EventScriptImage image = parseEventScriptSection(archive.scriptBytes).value();
        const Result<AssembledScript> listed = assembleFieldScript(disassembleFieldScript(image));
        ASSERT_TRUE(listed.ok()) << map << ": " << listed.error();
        EXPECT_TRUE(parseEventScriptSection(buildScriptImage(*listed).value()).value() == image) << map;
    }
    EXPECT_THAT(maps,
                testing::IsSupersetOf({static_cast<u32>(sample::kSquareMap), static_cast<u32>(sample::kCottageMap)}));
}

// A face button is a mark that the window draws as the key or the button in hand; its name in plain words would
// tell a keyboard player nothing.
TEST(SampleMessages, NameNoFaceButtonInPlainWords)
{
    const std::regex plainButton{"(^|[^{\\w])(circle|triangle)\\b|\\bpress(es)? (cross|square)\\b", std::regex::icase};
    std::vector<u32> maps;
    for (const auto& [map, archive] : sampleFieldMaps()) {
        maps.push_back(map);
        const MessageTable table = parseMessageTable(archive.messageBytes).value();
        for (const MessageEntry& entry : listMessageEntries(table)) {
            const std::string text = decodeGameText(entry.text);
            EXPECT_FALSE(std::regex_search(text, plainButton)) << "map " << map << ": " << text;
        }
    }
    EXPECT_THAT(maps, testing::Contains(static_cast<u32>(sample::kLookoutMap)));
}

// The watchman lends his glass with one face button in his words: the one that puts the glass down again, which in
// the programs' order of the pad's bits is 0x0040.
TEST(SampleMessages, TheWatchmanNamesTheButtonThatPutsTheGlassDown)
{
    constexpr u16 kPutsTheGlassDown = 0x0040;
    sample::DiscBuilder builder;
    sample::addSampleGame(builder);
    const sample::OpenedDisc disc = builder.open();
    const MapArchive lookout = readFieldMap(disc.image, disc.index, sample::kLookoutMap).value();
    const MessageEntry lends = listMessageEntries(parseMessageTable(lookout.messageBytes).value()).at(0);
    std::vector<u16> named;
    for (const GlyphCode code : listGlyphCodes(lends.text))
        for (const FaceButtonPicture& button : kFaceButtonPictures)
            if (button.glyph == code)
                named.push_back(toGameOrder(PadButtons::fromBits(u16(1u << button.button))).bits());
    EXPECT_EQ(named, std::vector<u16>{kPutsTheGlassDown}) << decodeGameText(lends.text);
}

} // namespace corvath::test
