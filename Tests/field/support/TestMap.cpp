/*
 * Turns the description of a test map into a field archive, and a list of them into a disc. The
 * archive starts empty and is filled section by section from the assembled script, the floor and
 * the tables. One small made-up figure serves as each map sprite and each party sprite.
 */
#include "field/support/TestMap.h"

#include "Formats/BuildError.h"
#include "Formats/FieldArchiveWriter.h"
#include "Formats/LzssPacker.h"
#include "Formats/MapWriter.h"
#include "Formats/SpriteWriter.h"
#include "Formats/TimWriter.h"
#include "Game/Figures.h"
#include "Game/SampleGame.h"
#include "disc/files/GameDirectories.h"
#include "field/state/FieldActor.h"

#include <algorithm>

namespace corvath::test {

namespace {

constexpr u32 kFirstPartySpriteFile = 5;
constexpr u32 kPartySpriteCount = 36;
// Four times the default floor's reach, so the camera's layer extends well past the ground that
// actors walk on.
constexpr s16 kCameraReach = 8000;
constexpr s8 kGravity = 24; // Three quarters of a unit in a tick.

// A sixteenth of the way from the first corner to the middle of the opposite edge, so inside the
// face and not on its rim. With x and z corners (-2000, -2000), (2000, -2000) and (-2000, 2000),
// across is (4000, 4000) and the point (-1875, -1875). The height is the corner's own.
MapPoint nearFirstCorner(const sample::FloorFace& face)
{
    const ShortVector corner = face.corners[0];
    const ShortVector across = face.corners[1] + face.corners[2] - corner - corner;
    return {wrap16(corner.x + across.x / 32), corner.y, wrap16(corner.z + across.z / 32)};
}

/// A sprite's script sets its speed, in eighths of a unit.
sample::SpriteAnimationArt moving(s32 unitsPerTick)
{
    // Walking at 4 units gives a speed of 32, and running at 8 gives 64.
    return {.script = SpriteScript()
                          .op(SpriteOp::SetSpeed, 8 * unitsPerTick)
                          .step(SpriteStep::NextInList, 4)
                          .op(SpriteOp::Restart)};
}

} // namespace

Bytes testSpriteFile()
{
    sample::SpriteArt art;
    // The offsets put the figure's origin at the middle of its bottom edge: x runs from -8 to 8, y
    // from -32 to 0.
    art.frames = {{.parts = {{.cell = sample::SpriteTexels{0, 0, 16, 32}, .x = -8, .y = -32, .prefixes = {}}},
                   .heightA = 32,
                   .heightB = 32,
                   .width = 16}};
    // All eight slots get the standing cycle first, so those not replaced below still hold a valid
    // animation.
    art.animations.assign(8, sample::SpriteAnimationArt::cycle({{1}}, 4));
    art.animations[kWalkAnimation] = art.animations[kFloorAnimation] = moving(kTestWalkSpeed);
    art.animations[kRunAnimation] = moving(2 * kTestWalkSpeed);
    art.animations[kJumpAnimation] = sample::jumpingAnimation({{1}});
    // Has to follow the assignments above, which replace whole animations and would drop a gravity
    // set earlier.
    for (sample::SpriteAnimationArt& animation : art.animations)
        animation.gravity = kGravity;
    art.paletteSets = {std::vector<Colour15>(16)};
    return sample::writeSpriteFile(art);
}

FieldArchive makeTestArchive(const TestMap& map)
{
    const AssembledScript script = sample::assembleMapScript(map.script);

    FieldArchive archive = sample::makeEmptyFieldArchive();
    archive.actorDefinitions.assign(script.actorCount, {{SlotFlag::Sprite, SlotFlag::Present}, {}, {}});
    // Needs at least one floor face.
    archive.actorDefinitions[0].position = nearFirstCorner(map.floor.front());
    // Runs after the corner is set, so a place given for actor 0 wins. A number beyond the
    // script's actors makes at() throw.
    for (const auto& [actor, place] : map.places)
        archive.actorDefinitions.at(actor).position = place;
    archive.section(MapSection::Scripts) = sample::require(buildScriptImage(script));
    archive.section(MapSection::Walkmesh) = sample::writeWalkmesh(
        sample::withCameraLayer({sample::makeWalkmeshLayer(map.floor)}, map.attributeWords, kCameraReach));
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
    // Files 5 to 40 all hold the same bytes, packed once.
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
