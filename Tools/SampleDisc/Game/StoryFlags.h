// The sample game's story, as the flags that its scripts set and test and the story values it steps to. A flag F
// is bit F & 15 of script variable F >> 4, so the first sixteen share variable 0x1F0.
#pragma once

#include "base/Types.h"

#include <string>

namespace sample {

using namespace corvath;

enum class StoryFlag : u16 {
    ChestOpened = 0x1F00,
    KeeperTold = 0x1F01, ///< He told of the well.
    WrenAboard = 0x1F02, ///< Wren rides the guardian.
    HoundCame = 0x1F03,  ///< The iron hound has come at the guardian.
    BanditMet = 0x1F04,  ///< The bandit on the meadow's road has fought the party.
    GardenSeen = 0x1F08, ///< The hero has taken the garden in.
    PlanGiven = 0x1F09,  ///< The gardener has given the keeper's plan of the valley.
    HeroNamed = 0x1F0A,  ///< The hero has signed the keeper's guest book with a name of her own.
    BramJoined = 0x1F0B, ///< Bram, who waited in the garden, has joined the friends.
};

/// The story value (script variable 0) that the shepherd's fire steps on to as it sends the party on to the second
/// disc: where the game's own first disc ends, and so where the Menu lets a Disc 2 expansion take over.
inline constexpr u16 kSecondDiscStory = 249;
/// The story value once the party wakes at the valley's end: one past the disc change's, so that a save made there is
/// named after the valley, while the save for the road, made by the fire and waking there, is named after the fire.
inline constexpr u16 kValleysEndStory = kSecondDiscStory + 1;
/// The story value while the beaten party lies on the shepherd's patch, where a save is named after his fire; it goes
/// back to the new game's as the party walks home. It stays in the new game's chapter and in its era of the world map.
inline constexpr u16 kNewGameStory = 0;
inline constexpr u16 kByTheFireStory = 1;

constexpr u32 storyVariable(StoryFlag flag)
{
    return static_cast<u16>(flag) >> 4;
}

constexpr u16 storyBit(StoryFlag flag)
{
    return static_cast<u16>(1u << (static_cast<u16>(flag) & 15));
}

/// Whether the flag is set among a map's script variables, as `FieldState::variables`.
template <typename Variables>
bool hasStoryFlag(const Variables& variables, StoryFlag flag)
{
    return (variables.at(storyVariable(flag)) & storyBit(flag)) != 0;
}

/// As script text gives it: "0x1F00".
std::string flagText(StoryFlag flag);

} // namespace sample
