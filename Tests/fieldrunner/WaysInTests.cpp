// Wherever the sample's party comes onto a map (by a door or a gate, from the world map, from a lost battle, at the
// disc change, or where a saved game goes on), it stands on open ground: its leader's whole body on the floor, off
// the fences and walls at the floor's edges and out of every body that stops him, a well or a talker.
#include "Game/Maps.h"
#include "field/actors/ActorMovement.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "field/map/MapFixes.h"
#include "field/map/Walkmesh.h"
#include "field/state/ActorFlags.h"
#include "field/state/ScriptVariables.h"
#include "field/support/HeardSong.h"
#include "field/support/RunningField.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/settings/FixSettings.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

/// A figure's radius: the body that must stand clear of the floor's edges and of other bodies.
constexpr s32 kBodyRadius = 16;

/// Every map of the sample on which the party walks; the start and the title's map show it hidden, and nobody walks
/// there.
constexpr s32 kMaps[] = {sample::kSquareMap,   sample::kCottageMap,  sample::kMeadowMap,   sample::kClosingMap,
                         sample::kHomewardMap, sample::kLampYardMap, sample::kShrineMap,   sample::kBeaconMap,
                         sample::kLookoutMap,  sample::kLandingMap,  sample::kFarShoreMap, sample::kBayMap,
                         sample::kCoveMap,     sample::kReefMap,     sample::kGardenMap,   sample::kFallenMap,
                         sample::kStonesMap,   sample::kStrandMap};

/// Empty when the body stands on open ground, else what it stands in.
std::string whereItStandsIn(FieldState& state, const FieldActor& leader)
{
    const WalkmeshLayer& floor = state.map.walkmesh->layers.at(static_cast<size_t>(leader.walkmeshLayer));
    for (s32 turn = 0; turn < kFullTurn; turn += kFullTurn / 16) {
        const s32 x = leader.x() + (kBodyRadius * rcos(turn) >> 12), z = leader.z() + (kBodyRadius * rsin(turn) >> 12);
        if (!floor.locate(x, z))
            return concat("the floor's edge at (", x, ", ", z, ")");
    }
    for (size_t actor = 0; actor < state.actors.size(); ++actor) {
        const FieldActor& other = state.actors[actor];
        const ActorSlot& slot = state.actorSlots.at(actor);
        if (&other == &leader || !slot.isPresent() || slot.isHidden() || other.flags.has(ActorFlag::NoContacts) ||
            other.flags.has(ActorFlag::PartyCharacter))
            continue;
        const bool inside = other.flags.has(ActorFlag::Box)
                                ? insideActorBox(other, leader.x(), leader.z(), -1)
                                : actorDistance(other, leader) < other.collisionSizes.radius + kBodyRadius;
        if (inside)
            return concat("actor ", actor, "'s body");
    }
    return {};
}

TEST(WaysIn, EveryWayInOfTheSampleLeavesTheLeaderOnOpenGround)
{
    const sample::DiscBuilder disc = sampleGameDisc();
    int checked = 0;
    for (const s32 map : kMaps) {
        RunningField field(disc, static_cast<u32>(map));
        HeardSong music;
        field.sound.music = &music;
        // The ways in that the map's table holds, which ends where its records stop being plausible ones, as the
        // listing reads it; a saved game goes on by the last, where the leader last stood, which is here where the
        // first puts him.
        field.kernel.gameState.setVariable(kEntranceVariable, 0);
        ASSERT_OK(field.start()) << "map " << map;
        const EventScriptImage& image = *field.state().map.scriptImage;
        const auto plausible = [&](s32 way) {
            const std::optional<Entrance> entrance = image.entrance(way);
            return entrance && std::abs(entrance->x) <= 12287 && std::abs(entrance->z) <= 12287 && entrance->layer <= 3;
        };
        s32 ways = 0;
        while (plausible(ways + 1))
            ++ways;
        const Entrance first = *image.entrance(0);
        for (s32 way = 0; way <= ways; ++way) {
            SCOPED_TRACE(concat("map ", map, ", way in ", way));
            GameState& game = field.kernel.gameState;
            game.setVariable(kEntranceVariable, static_cast<u16>(way));
            game.setVariable(static_cast<u32>(FieldVariable::LeaderX) / 2, static_cast<u16>(first.x));
            game.setVariable(static_cast<u32>(FieldVariable::LeaderZ) / 2, static_cast<u16>(first.z));
            ASSERT_OK(field.start());
            const Entrance entrance = way == ways ? first : *field.state().map.scriptImage->entrance(way);
            const FieldActor& leader = field.leader();
            EXPECT_EQ(leader.x(), entrance.x);
            EXPECT_EQ(leader.z(), entrance.z);
            EXPECT_EQ(whereItStandsIn(field.state(), leader), "");
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

// The game mends the scripts of a few maps of its own by their numbers; the sample's maps of those numbers keep their
// code out of the bytes that the mends rewrite, with every fix on.
TEST(WaysIn, TheGamesOwnMendsLeaveEverySampleMapsScriptsAsTheyAre)
{
    const sample::OpenedDisc disc = sampleGameDisc().open();
    FieldFixes everyFix;
    for (bool* fix :
         {&everyFix.hotelCountsWholeParty, &everyFix.shipSoundsAtTheirVolume, &everyFix.memoryAmbienceFades})
        *fix = true;
    for (const s32 map : kMaps) {
        const MapArchive archive = readFieldMap(disc.image, disc.index, static_cast<u32>(map)).value();
        EventScriptImage image = parseEventScriptSection(archive.scriptBytes).value();
        const std::vector<u8> built(image.bytecode().begin(), image.bytecode().end());
        applyMapScriptFixes(static_cast<u32>(map), image, everyFix);
        EXPECT_TRUE(std::ranges::equal(image.bytecode(), built)) << "map " << map;
    }
}

} // namespace
} // namespace corvath::test
