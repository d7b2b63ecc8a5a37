#include "field/support/TestMap.h"

#include "Formats/BuildError.h"
#include "Formats/FieldArchiveWriter.h"
#include "Formats/LzssPacker.h"
#include "Formats/SpriteWriter.h"
#include "Formats/TimWriter.h"
#include "Game/SampleGame.h"
#include "field/state/FieldActor.h"
#include "fieldscript/text/Assembler.h"

#include <algorithm>

namespace corvath::test {

namespace {

constexpr s32 kScriptsRun = 4;
constexpr u32 kFirstPartySpriteFile = 5;
constexpr u32 kPartySpriteCount = 36;
constexpr s16 kCameraReach = 8000;
constexpr s8 kGravity = 24; // Three quarters of a unit in a tick.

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

Walkmesh makeTestWalkmesh(const TestMap& map)
{
    // The camera follows the leader only over triangles that have this attribute.
    std::vector<u32> attributes = map.attributeWords;
    attributes.push_back(static_cast<u32>(FloorFlag::Blocking));
    const sample::FloorFace everywhere = sample::floorRectangle(
        -kCameraReach, -kCameraReach, kCameraReach, kCameraReach, 0, static_cast<u8>(attributes.size() - 1));
    return {{sample::makeWalkmeshLayer(map.floor), sample::makeWalkmeshLayer({everywhere})}, attributes};
}

MapPoint nearFirstCorner(const sample::FloorFace& face)
{
    const ShortVector corner = face.corners[0];
    const ShortVector across = face.corners[1] + face.corners[2] - corner - corner;
    return {wrap16(corner.x + across.x / 32), corner.y, wrap16(corner.z + across.z / 32)};
}

/// A sprite's script sets its speed, in eighths of a unit.
sample::SpriteAnimationArt moving(s32 unitsPerTick)
{
    return {.script = sample::SpriteScript()
                          .op(SpriteOp::SetSpeed, 8 * unitsPerTick)
                          .step(SpriteStep::NextInList, 4)
                          .op(SpriteOp::Restart)};
}

/// It tells the field of its landing with the value 1.
sample::SpriteAnimationArt jumping()
{
    return {.script = sample::SpriteScript()
                          .op(SpriteOp::SetFallSpeed, -96)
                          .step(SpriteStep::NextInList, 1)
                          .op(SpriteOp::WaitWhileRising)
                          .op(SpriteOp::WaitUntilLanded)
                          .op(SpriteOp::SetOwnerByte, 1)
                          .step(SpriteStep::Wait, 4)
                          .op(SpriteOp::Stop)};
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
    art.animations[kWalkAnimation] = art.animations[kFloorAnimation] = moving(kTestWalkSpeed);
    art.animations[kRunAnimation] = moving(2 * kTestWalkSpeed);
    art.animations[kJumpAnimation] = jumping();
    for (sample::SpriteAnimationArt& animation : art.animations)
        animation.gravity = kGravity;
    art.paletteSets = {std::vector<Colour15>(16)};
    return sample::writeSpriteFile(art);
}

FieldArchive makeTestArchive(const TestMap& map)
{
    const AssembledScript script = assembleWhole(map.script);

    FieldArchive archive = sample::makeEmptyFieldArchive();
    archive.actorDefinitions.assign(*script.actorCount, {{SlotFlag::Sprite, SlotFlag::Present}, {}, {}});
    archive.actorDefinitions[0].position = nearFirstCorner(map.floor.front());
    for (const auto& [actor, place] : map.places)
        archive.actorDefinitions.at(actor).position = place;
    archive.section(MapSection::Scripts) = sample::require(buildScriptImage(script));
    archive.section(MapSection::Walkmesh) = sample::writeWalkmesh(makeTestWalkmesh(map));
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
