// The actors of the sample game's maps, by the numbers that their scripts and the field give them. Every map begins
// with the same four, and its own follow in the order in which the map places them; its scenery comes last.
#pragma once

#include "base/Types.h"

#include <string>

namespace sample {

using namespace corvath;

/// On every map: the director, which shows nothing, the three friends who start in the party, the leader first, and
/// Bram, who walks with them once he is in the party and waits out of sight while he is not.
enum CommonActor : u8 { Director, Leader, SecondMember, ThirdMember, FourthMember, FirstOwnActor };

namespace square {
enum Actor : u8 {
    Child = FirstOwnActor,
    Chest,
    CottageDoor,
    Guardian,
    Lantern,
    LampPost,
    Greeter,
    MeadowGate,
    Shopkeeper,
    /// Shows nothing and stops nobody: it stands in the well, whose curb the floor's kerb keeps walkers off. It keeps
    /// its number, which the actors after it would otherwise take.
    Well,
    /// Show nothing: how far Cross reaches each of them (`talkReachScripts`).
    ChildReach,
    ChestReach,
    GreeterReach,
    ShopkeeperReach,
    /// Shows nothing: how far out from the cottage's door Cross takes the hero through it.
    CottageDoorReach
};
}

namespace cottage {
enum Actor : u8 {
    Keeper = FirstOwnActor,
    SquareDoor,
    GardenDoor,
    /// Shows nothing: how far out from the garden's door Cross takes the hero through it. The first talked to wins,
    /// and the guest book's table stands beside the door's way: a hero who faces the door there goes through it.
    GardenDoorReach,
    GuestBook,
    Waiting,
    KeeperReach,
    GuestBookReach,
    WaitingReach
};
}

namespace meadow {
enum Actor : u8 {
    Shepherd = FirstOwnActor,
    SquareGate,
    Bandit,
    Warden,
    EastRoad,
    ShepherdReach,
    BanditReach,
    WardenReach
};
}

namespace fallen {
enum Actor : u8 { Shepherd = FirstOwnActor, WayHome, ShepherdReach };
}

namespace shore {
enum Actor : u8 { WayHome = FirstOwnActor, Stones, Challenger, IslandWay, ChallengerReach };
}

namespace homeward {
enum Actor : u8 { WayHome = FirstOwnActor, YardGate, ShrineGate };
}

namespace lampyard {
enum Actor : u8 {
    WayBack = FirstOwnActor,
    Lamplighter,
    /// Shows nothing: how far Cross reaches the lamplighter.
    LamplighterReach
};
}

namespace shrine {
enum Actor : u8 { WayBack = FirstOwnActor, Knight };
}

namespace beacon {
enum Actor : u8 { Keeper = FirstOwnActor, DownPath, KeeperReach };
}

namespace lookout {
enum Actor : u8 { Watchman = FirstOwnActor, Spyglass, DownPath, Ferryman, WatchmanReach, FerrymanReach };
}

namespace landing {
/// The far shore's fisher, the bay's sailor, the cove's fisher and the reef's watcher stand where the landing stage's
/// pilot does; the reef's wader stands across from the watcher, and the bay's rower across from the sailor.
enum Actor : u8 {
    WayBack = FirstOwnActor,
    Pilot,
    Wader,
    Fisher = Pilot,
    Sailor = Pilot,
    Watcher = Pilot,
    Rower = Wader
};
} // namespace landing

namespace garden {
enum Actor : u8 {
    Gardener = FirstOwnActor,
    Glass,
    Gate,
    Brazier,
    Smith,
    Bram,
    GardenerReach,
    /// The first talked to wins. The smith stands a step in front of the glass and to its west, and a hero below
    /// either who faces him or it faces the other too: the glass's reach, first, stands east of it and ends short of
    /// the ground below the smith, where his own reach answers.
    GlassReach,
    SmithReach,
    BramReach
};
}

/// As script text names an actor's script: "actor 5 script 2:".
std::string scriptOf(u8 actor, int script);
/// As script text names an actor: "actor8".
std::string actorName(u8 actor);

} // namespace sample
