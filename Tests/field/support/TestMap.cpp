#include "field/support/TestMap.h"

#include "Formats/BuildError.h"
#include "Formats/FieldArchiveWriter.h"
#include "Formats/LzssPacker.h"
#include "Formats/SpriteWriter.h"
#include "Formats/TimWriter.h"
#include "Game/SampleGame.h"
#include "fieldscript/text/Assembler.h"

#include <algorithm>

namespace corvath::test {

namespace {

constexpr s32 kScriptsRun = 4;
constexpr u32 kFirstPartySpriteFile = 5;
constexpr u32 kPartySpriteCount = 36;
constexpr s16 kCameraReach = 8000;

AssembledScript assembleWhole(const std::string& text)
{
    // Offset 0 means "no script", so none may begin there.
    const char* opening = text.find("entrances") == std::string::npos ? "End\n" : "";
    AssembledScript script = sample::require(assembleFieldScript(opening + text + "\nEnd\njustEnds:\nEnd\n"));

    s32 count = script.actorCount.value_or(1);
    for (const ScriptStart& start : script.scripts)
        count = std::max(count, start.actor + 1);
    script.actorCount = count;
    for (s32 actor = 0; actor < count; ++actor)
        for (s32 entry = 0; entry < kScriptsRun; ++entry)
            if (std::ranges::none_of(script.scripts,
                                     [&](const ScriptStart& s) { return s.actor == actor && s.script == entry; }))
                script.scripts.push_back({actor, entry, *script.findLabel("justEnds")});
    return script;
}

} // namespace

Bytes testSpriteFile()
{
    sample::SpriteArt art;
    art.frames = {{.parts = {{.cell = sample::SpriteTexels{0, 0, 16, 32}, .x = -8, .y = -32, .prefixes = {}}},
                   .heightA = 32,
                   .heightB = 32,
                   .width = 16}};
    art.animations.assign(8, sample::SpriteAnimationArt::cycle({{1}}, 4));
    art.paletteSets = {std::vector<Colour15>(16)};
    return sample::writeSpriteFile(art);
}

FieldArchive makeTestArchive(const TestMap& map)
{
    const AssembledScript script = assembleWhole(map.script);
    const Walkmesh walkmesh{
        {sample::makeWalkmeshLayer(map.floor),
         sample::makeWalkmeshLayer({sample::floorRectangle(-kCameraReach, -kCameraReach, kCameraReach, kCameraReach)})},
        map.attributeWords};

    FieldArchive archive = sample::makeEmptyFieldArchive();
    archive.actorDefinitions.assign(*script.actorCount, {SlotFlag::Sprite, {}, {}});
    for (const auto& [actor, place] : map.places)
        archive.actorDefinitions.at(actor).position = place;
    archive.section(MapSection::Scripts) = sample::require(buildScriptImage(script));
    archive.section(MapSection::Walkmesh) = sample::writeWalkmesh(walkmesh);
    archive.section(MapSection::Sprites) = sample::writeSectionedFile(std::vector(4, testSpriteFile()));
    archive.section(MapSection::Messages) = sample::writeMessageTable(map.messages);
    archive.section(MapSection::Zones) = sample::writeMapZones(map.zones);
    if (map.edit)
        map.edit(archive);
    return archive;
}

sample::DiscBuilder fieldDisc(const std::vector<TestMap>& maps)
{
    sample::DiscBuilder disc;
    sample::addBootData(disc);
    const Bytes partySprite = sample::packLzss(testSpriteFile());
    for (u32 sprite = 0; sprite < kPartySpriteCount; ++sprite)
        disc.addFile(kFieldDirectory, kFirstPartySpriteFile + sprite, partySprite);
    for (const TestMap& map : maps) {
        disc.addFile(kFieldDirectory, fieldArchiveFile(map.number), sample::writeFieldArchive(makeTestArchive(map)));
        disc.addFile(kFieldDirectory, fieldTextureFile(map.number),
                     sample::writeVramStream({{.rect = {0, 480, 16, 1}, .pixels = std::vector<u16>(16)}}));
    }
    return disc;
}

} // namespace corvath::test
