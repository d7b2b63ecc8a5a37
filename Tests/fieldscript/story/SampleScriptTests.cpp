#include "Formats/DiscBuilder.h"
#include "Formats/OpenedDisc.h"
#include "Game/Maps.h"
#include "Game/SampleGame.h"
#include "field/map/MapArchive.h"
#include "fieldscript/code/EventScriptImage.h"
#include "fieldscript/text/Assembler.h"
#include "fieldscript/text/Disassembler.h"

#include <gmock/gmock.h>

namespace corvath::test {

TEST(SampleScripts, EveryMapsListingAssemblesBackIntoItsOwnBytes)
{
    sample::DiscBuilder builder;
    sample::addSampleGame(builder);
    const sample::OpenedDisc disc = builder.open();
    for (const s32 map : {sample::kSquareMap, sample::kCottageMap}) {
        const MapArchive archive = readFieldMap(disc.image, disc.index, static_cast<u32>(map)).value();
        const EventScriptImage image = parseEventScriptSection(archive.scriptBytes).value();
        const Result<AssembledScript> listed = assembleFieldScript(disassembleFieldScript(image));
        ASSERT_TRUE(listed.ok()) << map << ": " << listed.error();
        EXPECT_TRUE(parseEventScriptSection(buildScriptImage(*listed).value()).value() == image) << map;
    }
}

} // namespace corvath::test
