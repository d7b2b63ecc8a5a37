#include "Formats/DiscBuilder.h"
#include "Formats/OpenedDisc.h"
#include "Game/Maps.h"
#include "Game/SampleGame.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "fieldscript/text/Assembler.h"
#include "fieldscript/text/Disassembler.h"

#include <gmock/gmock.h>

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

} // namespace corvath::test
