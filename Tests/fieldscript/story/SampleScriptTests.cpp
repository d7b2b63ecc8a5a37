#include "Formats/DiscBuilder.h"
#include "Formats/OpenedDisc.h"
#include "Game/Maps.h"
#include "Game/SampleGame.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "fieldscript/text/Assembler.h"
#include "fieldscript/text/Disassembler.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/MessageTable.h"

#include <gmock/gmock.h>

#include <regex>

namespace corvath::test {

TEST(SampleScripts, EveryMapsListingAssemblesBackIntoItsOwnBytes)
{
    sample::DiscBuilder builder;
    sample::addSampleGame(builder);
    const sample::OpenedDisc disc = builder.open();
    std::vector<u32> maps;
    for (u32 map = 0; map < kFieldMapCount; ++map) {
        const Result<MapArchive> archive = readFieldMap(disc.image, disc.index, map);
        if (archive.failed())
            continue;
        maps.push_back(map);
        const EventScriptImage image = parseEventScriptSection(archive->scriptBytes).value();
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
    sample::DiscBuilder builder;
    sample::addSampleGame(builder);
    const sample::OpenedDisc disc = builder.open();
    const std::regex plainButton{"(^|[^{\\w])(circle|triangle)\\b|\\bpress(es)? (cross|square)\\b", std::regex::icase};
    std::vector<u32> maps;
    for (u32 map = 0; map < kFieldMapCount; ++map) {
        const Result<MapArchive> archive = readFieldMap(disc.image, disc.index, map);
        if (archive.failed())
            continue;
        maps.push_back(map);
        const MessageTable table = parseMessageTable(archive->messageBytes).value();
        for (const MessageEntry& entry : listMessageEntries(table)) {
            const std::string text = decodeGameText(entry.text);
            EXPECT_FALSE(std::regex_search(text, plainButton)) << "map " << map << ": " << text;
        }
    }
    EXPECT_THAT(maps, testing::Contains(static_cast<u32>(sample::kLookoutMap)));
}

} // namespace corvath::test
