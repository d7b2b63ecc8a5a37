// A field map for a test, made from script text. What is not given is a flat floor and plain figures.
#pragma once

#include "Formats/DiscBuilder.h"
#include "Formats/MessageWriter.h"
#include "Formats/WalkmeshWriter.h"
#include "field/map/FieldArchive.h"

#include <functional>

namespace corvath::test {

/// Makes actor 1 the leader, steered by the pad. Actor 0 is left to the map's own scripts.
inline const std::string kLeaderScript = R"(
actor 1 script 0:
    SetPartyCharacter #0
    End
actor 1 script 1:
    PlayerControl
)";

inline constexpr s16 kTestFloorReach = 2000;
/// Units in a tick; running is twice as fast.
inline constexpr s32 kTestWalkSpeed = 4;

struct TestMap {
    /// It needs no `actors` line, and any of an actor's scripts 0 to 3 that it leaves out just ends.
    std::string script = kLeaderScript;
    /// Where actors start, by number. Otherwise actor 0 keeps to a corner, and the others start at the origin.
    std::map<u32, MapPoint> places{};
    u32 number = 1;

    std::vector<sample::FloorFace> floor{
        sample::floorRectangle(-kTestFloorReach, -kTestFloorReach, kTestFloorReach, kTestFloorReach)};
    std::vector<u32> attributeWords{0};
    std::vector<MapZone> zones{};
    std::vector<sample::Message> messages{"Hello."};

    /// Has the last word on the archive: models, more layers, other definitions.
    std::function<void(FieldArchive&)> edit{};
};

/// A figure that stands, walks, runs and jumps. It is map sprites 0 to 3 and every party sprite.
Bytes testSpriteFile();

FieldArchive makeTestArchive(const TestMap& map);

/// A disc that boots, with these maps and the party's sprites.
sample::DiscBuilder fieldDisc(const std::vector<TestMap>& maps);

} // namespace corvath::test
