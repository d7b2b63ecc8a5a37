// Who is in the party, which actors play them, and the trail on which they follow the leader.
#pragma once

#include "field/state/FieldActor.h"
#include "kernel/state/StateBlock.h"

namespace corvath {

/// The leader as he was in one tick in which he moved.
struct TrailEntry {
    ActorFlags flags;
    ShortVector position{};
    s16 floorY = 0; ///< His sprite's height word.
    s16 animation = 0;
    u16 facing = 0;
    std::array<s16, 4> layerTriangles{};
    LongVector steps{}; ///< Of his sprite.
    LongVector floorNormal{};
    FloorWord floorWord;
    u8 layer = 0;
    u16 analogPace = 256;
};

/// A ring that is written downward: the newest entry lies just above `trailWrite`.
struct LeaderTrail {
    static constexpr u32 kLength = 32;

    std::array<TrailEntry, kLength> entries{};
    u32 trailWrite = 0;
    std::array<u32, 2> trailRead{}; ///< For party slots 1 and 2.
    bool trailWritten = false;      ///< In this tick.
};

/// A member whose sprite file PartyAddWait has still to read.
struct PartyJoin {
    u8 character = 0;
    u8 slot = 0;
    u32 sprite = 0;
};

struct FieldParty {
    /// The slot of a character, searching no further than the first empty one; -1 for none.
    s32 partySlotOf(u32 character) const
    {
        for (u32 slot = 0; slot < kPartySize && partyCharacters[slot] != kNoCharacter; ++slot)
            if (partyCharacters[slot] == character)
                return static_cast<s32>(slot);
        return -1;
    }

    u8 leader = 0; ///< The controlled actor.
    PartySlots partySlots{kNoActor, kNoActor, kNoActor};
    PartySlots partyCharacters{kNoCharacter, kNoCharacter, kNoCharacter};

    u8 partyGearMode = 0; ///< Not 0 where the party's gears stand by: the pilots' first map sprite.
    PartySlots parkedGearActors{kNoActor, kNoActor, kNoActor};
    u16 gearModeOverride = 255;  ///< Unless 255, it is `leaderGearForm`.
    bool leaderGearForm = false; ///< Set where nobody may board or leave a gear.

    bool partyChanging = false; ///< `joining` waits.
    PartyJoin joining;

    bool partyActorsPaused = false; ///< A script walks the party; its own scripts rest.
    bool followersOff = false;
    bool followTight = false;
    bool followersStand = false; ///< The player steers someone outside the party.
    u16 snapParty = 0;
    u32 savedLeaderFlags = 0; ///< His status word from before WalkLeaderTo.
};

} // namespace corvath
